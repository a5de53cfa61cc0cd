// The Magellan command link: NMEA-style sentences both ways over one serial
// port. The PC sends "$PMGNCMD," commands; with the handshake on (HANDON)
// the receiver answers each with "$PMGNCSM,<checksum of it>" and the PC
// answers every data sentence of a download the same way, echoing its two
// checksum digits. A sentence that arrives damaged is not answered, so the
// receiver sends it again; a command the receiver does not acknowledge is
// sent again. Both are bounded, as is every wait (on the Clock).
#pragma once

#include "core/seams.h"
#include "core/types.h"
#include "instruments/serial/comm_port.h"
#include "instruments/serial/nmea_sentence.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace qv::magellan {

// The window's link settings, section [Magellan] of the settings files.
struct Magellan_Settings {
    Integer Port = 0;
    Long Baud = 4800;
    Integer Buffer_Size = 1024;
    friend bool operator==(const Magellan_Settings&, const Magellan_Settings&) = default;
};
// Reads MAGELLAN_COMPORT, MAGELLAN_BAUDRATE and MAGELLAN_BUFFER_SIZE with the
// current values as defaults, listing each; a value that is no whole number
// of its type leaves the setting as it was.
void Read_Device_Settings(Magellan_Settings& settings, const std::string& path, Message_List& list);
// Writes the three keys (baud rate, port, buffer size in this order); false
// when the file could not be written.
bool Save_Device_Settings(const Magellan_Settings& settings, const std::string& path,
                          Message_List& list);

// The longest the receiver may stay silent when a byte is due. The slowest
// receivers take some seconds to answer VERSION.
constexpr int Reply_Wait_Ms = 6000;
// How often a command is sent, or a damaged sentence asked for, before the
// transfer stops.
constexpr int Max_Tries = 4;
// The longest sentence read; longer ones are cut off there.
constexpr int Sentence_Limit = 1024;

enum class Read_Status { Sentence, Too_Long, Silent };

struct Link_Seams {
    Prompter& prompter;
    Message_List& list; // the window's List1
    Clock& clock;
    std::function<void(const std::string&)> status; // the window's Label1
};

class Magellan_Link {
  public:
    Magellan_Link(Comm_Port& port, Link_Seams seams) : port_(port), seams_(std::move(seams)) {}

    // Closes the port and opens it again with the settings on device; a port
    // that cannot be opened shows "COM n not available. Change the COM
    // Port." and gives false.
    bool Open_Logger_Port(const Magellan_Settings& settings, const std::string& device);
    // text (from "$" to "*"), its checksum, CR LF as one output; false on a
    // closed port.
    bool Send_Magellan_Command(std::string_view text);
    // The command, then its acknowledgement read: sent again (up to tries
    // times in all) while none comes within the reply wait. Other sentences
    // that arrive meanwhile are dropped. False when it was never
    // acknowledged.
    bool Send_Magellan_Request(std::string_view text, int tries = Max_Tries);
    // "$PMGNCSM," + the stored checksum + "*".
    bool Ack_Magellan_Sentence();
    // Reads one sentence: bytes before "$" are dropped, it ends at CR LF.
    Read_Status Read_Nmea_Sentence(int wait_ms = Reply_Wait_Ms);

    // Stop_Magellan_Session, the port opened, VERSION answered, HANDON,
    // TON acknowledged. False (after its message) when the receiver cannot
    // be reached; the caller then runs Stop_Magellan_Session.
    bool Start_Magellan_Session(const Magellan_Settings& settings, const std::string& device);
    // TOFF (one try), HANDOFF, the port closed; failures are passed over.
    void Stop_Magellan_Session();

    // The last sentence read, from "$" through CR LF (or as far as it came).
    const std::string& Sentence() const { return sentence_; }
    // The two characters before its CR LF; two blanks when it did not end.
    const std::string& Stored_Checksum() const { return stored_checksum_; }
    // A whole sentence (to its CR LF, not one cut at the limit) whose "*hh"
    // is the checksum of its text.
    bool Sentence_Ok() const { return sentence_.ends_with("\r\n") && Nmea_Checksum_Ok(sentence_); }
    const Magellan_Settings& Settings() const { return settings_; }
    // The window's Stop: once it is set, every read gives nothing, so the
    // operation ends as at a silent line; Stopped() then says why.
    void Set_Stop(const std::atomic<bool>* stop) { stop_ = stop; }
    bool Stopped() const { return stopped_; }

  private:
    void Status(const std::string& s) {
        if (seams_.status) seams_.status(s);
    }
    Comm_Port& port_;
    Link_Seams seams_;
    Magellan_Settings settings_;
    std::string sentence_;
    std::string stored_checksum_ = "  ";
    const std::atomic<bool>* stop_ = nullptr;
    bool stopped_ = false;
};

} // namespace qv::magellan
