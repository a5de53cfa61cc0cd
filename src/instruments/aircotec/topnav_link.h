// The Top Navigator serial link and record layer, which every transfer of
// the AircotecTN window is made of: opening and closing the port, reading
// records that end in CR LF into the fixed receive buffer, building packets
// in the fixed send buffer with their XOR check byte, waiting for the
// instrument's reply, and the pause between header attempts.
//
// Binary fields stay intact. A record whose layout has a fixed length is
// read to that length (a CR LF inside a binary field does not end it);
// only records without one end at the first CR LF. The port receives with
// no software handshake: with XON/XOFF on, the serial driver would take
// every 11h and 13h byte of a binary field as flow control and drop it.
// The host only listens during a download and reads as fast as the line
// brings the bytes, so the instrument never has to be paused. The
// instrument's own XON and XOFF bytes then reach the readers as data: they
// are passed over where no field can hold them (before a record's first
// byte, within its leading text fields, and anywhere in a reply frame).
//
// Every wait is bounded (by the Clock): an instrument that stops sending
// ends the read with -1 and Last_Error Timeout.
#pragma once

#include "core/seams.h"
#include "core/types.h"
#include "instruments/serial/comm_port.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qv::aircotec {

// What the link reaches. On a worker thread these are the forwarding seams
// of serial_job.h.
struct Topnav_Services {
    Prompter* prompter = nullptr;
    Message_List* List1 = nullptr; // the window's list
    Clock* clock = nullptr;
    // The window's two status lines; may be empty.
    std::function<void(const std::string&)> Set_Label1;
    std::function<void(const std::string&)> Set_Label2;
};

// A record that starts with Prefix (empty: any record) is Length bytes
// long, CR LF included: a CR LF before that does not end it (Length 0: no
// known length). Its positions 1 to Text_Upto are text fields (hexadecimal
// or decimal digits, letters), which never hold an XON or XOFF byte.
struct Known_Length {
    std::string_view Prefix;
    int Length = 0;
    int Text_Upto = 1;
};

constexpr char XON = 0x11;
constexpr char XOFF = 0x13;

enum class Record_Error {
    None,
    Too_Long, // 1024 bytes without an end
    Timeout,  // the instrument stopped sending
    Port,     // the port is not open
};

constexpr int Receive_Limit = 1024;
constexpr int Send_Size = 33;

class Topnav_Link {
  public:
    Topnav_Link(Comm_Port& port, Topnav_Services services);

    // The window's members the link uses.
    Integer Port_Number = 1;
    std::string Device; // what COM Port_Number maps to
    Long Baud_Rate = 19200;
    Integer Buffer_Size = 1024;
    Integer Pause_Count = 1;

    // Index 0 is never written; the record's first byte is at index 1.
    std::array<char, Receive_Limit + 1> Receive_Buffer{};
    Integer Record_Length = 0;
    std::array<uint8_t, Send_Size> Send_Buffer{};

    // The first byte of a download may take a while: the operator presses
    // the instrument's send button after ours. Within a transfer the bytes
    // follow one another closely.
    int First_Byte_Timeout_Ms = 60000;
    int Byte_Timeout_Ms = 5000;
    int Reply_Timeout_Ms = 10000;
    // One round of the retry pause.
    double Retry_Round_Seconds = 1.0;

    // At Baud_Rate ",N,8,1"; false (after the box) when it did not open.
    bool Open_Topnav_Port();
    // For the PWC downloads: 19200, 57600 and 115200 baud; any other rate
    // leaves the port's settings as they are.
    bool Open_Pwc_Port();
    // Closing a port that is not open is harmless.
    void Close_Topnav_Port();

    // Reads one record into Receive_Buffer; its length, CR LF included, or
    // -1 (too long, timed out, port closed: see Last_Error). The first
    // byte may take first_byte_timeout_ms (Byte_Timeout_Ms when negative).
    int Read_Topnav_Record(std::span<const Known_Length> known = {},
                           int first_byte_timeout_ms = -1);
    Record_Error Last_Error() const { return error_; }
    // The last record's bytes, CR LF included; positions count from 1.
    std::string_view Record() const {
        return {Receive_Buffer.data() + 1, static_cast<size_t>(Record_Length)};
    }

    // The codes of the first count characters of text at index + 1 to
    // index + count.
    void Put_Packet_Text(int index, int count, std::string_view text);
    // Check byte (XOR of offsets 2..last) at last + 1, then CR LF; the rest
    // of the buffer is cleared, so no earlier packet's bytes go out with a
    // shorter one; all 33 bytes are written. False when they were not sent.
    bool Send_Topnav_Packet(int last);
    // Waits (bounded) for the instrument's reply and reads it by its frame:
    // "@@", two characters, the check byte, CR LF. Padding (zero bytes, as
    // the instrument answers in a whole 33-byte buffer) and flow-control
    // bytes around and in it are passed over, so the next wait waits for
    // the next reply. True when a frame came; it is then Reply().
    bool Wait_Topnav_Reply();
    const std::string& Reply() const { return reply_; }
    // Pause_Count + 1 rounds on the clock.
    void Pause_Topnav_Retry();

    Comm_Port& Port() { return port_; }
    const Topnav_Services& Services() const { return services_; }
    void Add(const std::string& line) const;
    void Box(const std::string& text) const;

  private:
    bool Open_With(bool set_settings, const std::string& setup_failure);
    bool Held_Open(std::span<const Known_Length> known) const;
    // Whether the record's position (from 1) is a text field by its layout.
    bool Text_Position(std::span<const Known_Length> known, int position) const;

    Comm_Port& port_;
    Topnav_Services services_;
    Record_Error error_ = Record_Error::None;
    std::string reply_;
};

} // namespace qv::aircotec
