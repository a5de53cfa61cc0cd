// The computer's side of the $PMLR link as the Log_It and MLR windows carry
// it out: opening the port at a baud, ending a session, reading text
// replies and binary frames, and the track and waypoint downloads.
//
// Each window's operation makes its own link on the transfer's thread. The
// two loggers differ only in where their messages go and in a few texts, so
// one link serves both, told which logger it talks to.
//
// Every wait is bounded: a byte that does not come within Byte_Timeout_Ms
// ends the read, so a logger that stops sending ends the transfer instead
// of holding the window.
#pragma once

#include "pmlr_codec.h"

#include "core/seams.h"
#include "instruments/serial/comm_port.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::pmlr {

enum class Logger { Log_It, MLR };

// How long the link waits for one byte. The loggers send their frames
// back to back; a pause this long means the logger has stopped.
inline constexpr int Byte_Timeout_Ms = 3000;
// Bytes passed over in search of a frame's start byte.
inline constexpr int Start_Search_Limit = 10000;
// Attempts at the DEBUT frame after a transfer command.
inline constexpr int Debut_Attempts = 50;
// Frames of one download after its DEBUT: twice what the fullest memory
// sends (32767 fixes, the most the program counts, 56 to a frame). A line
// that goes on sending past it is no logger's transfer.
inline constexpr int Block_Frame_Limit = 2 * (INT16_MAX / 56 + 1);

// Where the link's words go: the window's list, its status label (red for
// a communication error), its message boxes.
struct Link_Seams {
    Message_List* list = nullptr;
    Prompter* prompter = nullptr;
    std::function<void(const std::string& text, bool red)> status;
    // The MLR's second label: the waypoint being sent or received.
    std::function<void(const std::string& text)> label2;
};

enum class Frame_Status {
    Ok,
    No_Start, // no 0x8B within the search limit
    Too_Long, // no CR LF within 1024 bytes
    Too_Many, // a data frame claiming more entries than a frame holds
    Bad_End,  // a data frame whose entries are not followed by CR LF
    Timeout,  // the logger stopped sending
};

// A frame as read: Bytes[0] is its start byte (position 1 of the frame).
struct Frame {
    Frame_Status Status = Frame_Status::Ok;
    std::string Bytes;
    bool Ok() const { return Status == Frame_Status::Ok; }
    int Length() const { return static_cast<int>(Bytes.size()); }
    // The type byte (position 5): 'D', 'F' or 0 for data; -1 when missing.
    int Type() const { return Bytes.size() >= 5 ? static_cast<uint8_t>(Bytes[4]) : -1; }
    // count characters from a 1-based position ("" past the end).
    std::string Text(std::size_t position, std::size_t count) const;
    // The entry count of a data frame (position 6).
    int Entries() const { return Bytes.size() >= 6 ? static_cast<uint8_t>(Bytes[5]) : 0; }
};

// "36 24 $": a byte as its decimal value, its hexadecimal value and the
// character, as the windows list bytes.
std::string Byte_Line(uint8_t b);

// How a download ended.
enum class Outcome {
    Complete,   // FIN (or the MLR's end of the first track) reached
    No_Debut,   // no DEBUT frame: the logger sent no transfer
    Incomplete, // a frame failed or the logger stopped after DEBUT
    No_Port,    // the port could not be opened
    No_Reply,   // not one byte came after the transfer command
    Endless,    // frames past Block_Frame_Limit: the transfer was ended
};

struct Track_Download {
    Outcome Result = Outcome::No_Debut;
    // The track file's lines, CR LF each.
    std::string Track_Text;
    Integer Fixes = 0;
};

struct Waypoint_Download {
    Outcome Result = Outcome::No_Debut;
    std::vector<Waypoint_Record> Waypoints;
};

class Link {
  public:
    Link(Logger logger, Comm_Port& port, Clock& clock, Link_Seams seams);

    // The port's number (COM n), its device and the receive buffer size.
    void Set_Port(int number, std::string device, int buffer_size);

    // Opens the port at baud ("baud,N,8,1"), waiting bytes discarded
    // unless kept; a
    // port that cannot be opened gives the message box "COM n not
    // available. Change the COM Port." and false.
    bool Open_Logger_Port(int baud, bool keep_input = false);
    // Back to 4800 and the end command; every error passed over.
    void End_Pmlr_Session();
    // End_Pmlr_Session, then the port closed.
    void Close_Logger_Port();
    // The text and CR LF; false when the port is closed or it failed.
    bool Send(std::string_view text);
    // Sends a command after which the logger answers at baud, and takes
    // the line to that speed. What has come at the new speed by the time
    // the port is there is kept: a logger that answers at once has its
    // first frame in it.
    bool Switch_Speed(std::string_view command, int baud);
    // Bytes received since the last transfer command (or speed switch).
    long Bytes_Received() const { return received_; }
    // The window's Stop: once it is set, every read gives nothing, so the
    // operation ends as at a silent line; Stopped() then says why.
    void Set_Stop(const std::atomic<bool>* stop) { stop_ = stop; }
    bool Stopped() const { return stopped_; }
    bool Is_Open() const { return port_.Is_Open(); }

    std::optional<uint8_t> Read_Serial_Byte();
    // Bytes that have arrived and are not yet read.
    int Bytes_Waiting();
    // One text reply, from its "$" to CR LF (the text without CR LF);
    // nullopt when none came whole. The Log_It lists every byte before the
    // "$" and the sentence; quiet reads list nothing.
    std::optional<std::string> Read_Nmea_Sentence(bool quiet = false);
    // The Log_It's first frame: to its first CR LF, entries not counted.
    Frame Read_First_Pmlr_Frame();
    // A frame with a data frame's entries read by their count.
    Frame Read_Pmlr_Frame(int entry_size);

    // The track transfer at baud into text lines; Fixes counts them. For
    // the MLR the download also ends where the point numbers start again
    // (the logger's next track).
    Track_Download Download_Pmlr_Track(int baud, Integer time_zone);
    // The MLR's waypoint transfer.
    Waypoint_Download Download_Pmlr_Waypoints(int baud);
    // True when the logger's track memory holds no fix: a track transfer
    // at 4800 that goes from DEBUT straight to FIN. nullopt when the
    // logger did not answer with a transfer.
    std::optional<bool> Track_Memory_Empty();

    // The window's status label.
    void Status(const std::string& text, bool red = false);
    void Label2(const std::string& text) {
        if (seams_.label2) seams_.label2(text);
    }

  private:
    void List(const std::string& line);
    // Log_It lists, MLR shows in its status label.
    void Say(const std::string& text);
    bool Find_Start(Frame& frame);
    void Read_To_Line_End(Frame& frame);
    std::optional<uint8_t> Next_Byte();
    void Push_Back(uint8_t b) { pushed_ = b; }
    void Start_Transfer(std::optional<std::string_view> command, int baud);
    // Reads frames until a DEBUT, at most Debut_Attempts of them; false
    // when none came. The waypoint list's attempts each wait half a second
    // and are counted in the status label.
    bool Find_Debut(int entry_size, const char* found_text, bool waypoints);
    // The frames after the DEBUT up to the FIN: each data frame goes to
    // on_data, which returns false where the block ends early; the other
    // frames are listed (debut_line, fin_line, or as unknown).
    Outcome Read_Block(int entry_size, const char* debut_line, const char* fin_line,
                       const std::function<bool(const Frame&)>& on_data);
    void Frame_Failed(const Frame& frame);
    // A frame of a type the block does not hold, listed with its type byte.
    void List_Unknown_Type(int type);

    Logger logger_;
    Comm_Port& port_;
    Clock& clock_;
    Link_Seams seams_;
    int number_ = 1;
    std::string device_;
    int buffer_size_ = 1024;
    std::optional<uint8_t> pushed_;
    long received_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    bool stopped_ = false;
};

} // namespace qv::pmlr
