// The Garmin packet link: opening the window's port, reading one packet
// byte by byte (DLE/ETX framing with byte stuffing, the checksum), and the
// decoders of the numbers inside received packets.
//
// Each wait for a byte is bounded: a receiver that stops answering ends the
// receive with result 0 and a line naming the port. After a bad frame the
// next receive re-synchronises on the next DLE that starts a frame, so one
// broken packet never swallows the rest of the stream.
#pragma once

#include "core/seams.h"
#include "core/types.h"
#include "garmin_packets.h"
#include "instruments/serial/comm_port.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace qv {
struct Program_State;
}

namespace qv::garmin {

// What one Garmin window's operations reach. On a worker thread these are
// the forwarding seams of serial_job.h.
struct Garmin_Services {
    Prompter* prompter = nullptr;
    Message_List* lstTask = nullptr;   // the main window's list
    Message_List* lstGPSWpt = nullptr; // the window's waypoint list
    Message_List* lstGPSTrk = nullptr; // the window's track list
    Clock* clock = nullptr;
    // The window's status label lblGPS, in red.
    std::function<void(const std::string&)> Set_Status_Red;
    // A label of the window by its control name ("lblGPS", "curwpt").
    std::function<void(const std::string& control, const std::string& text)> Set_Label;
    // The window's caption.
    std::function<void(const std::string&)> Set_Caption;
    std::string Comp_Directory;

    // Each does nothing where the window has no such control or prompter.
    void Label(const std::string& control, const std::string& text) const {
        if (Set_Label) Set_Label(control, text);
    }
    void Box(const std::string& text) const {
        if (prompter) prompter->Message_Box(text, Buttons::OK, "QV");
    }
};

// A line into a list the window may not have.
inline void Add_Line(Message_List* list, const std::string& line) {
    if (list) list->Add(line);
}

// The port of a window's Garmin port index, read from the program state on
// the GUI thread before a transfer starts.
struct Garmin_Port {
    Integer Comm_Number = 0; // Garmin_Comports(Port_Index)
    std::string Device;      // what COM n maps to
    Integer Buffer_Size = 0; // Garmin_Buffer_Size
};
Garmin_Port Garmin_Port_For(const Program_State& state, Integer port_index);

// Why the last receive gave 0.
enum class Receive_Error {
    None,
    Not_Garmin, // the first byte was no DLE
    Bad_Frame,  // stuffing, checksum or trailer wrong, or the packet cut short
    Timeout,    // no packet began in time
    Port,       // the port is not open
};

class Garmin_Link {
  public:
    Garmin_Link(Comm_Port& port, Garmin_Services services);

    // The window's Garmin port (0..8).
    Integer Port_Index = 0;
    // After a receive: 1 the DLE, 2 the id, 3 the size, 4.. the data, then
    // the checksum, DLE and ETX, all without stuffing.
    std::array<uint8_t, 1025> Garmin_Receive_Buffer{};
    uint8_t Received_Packet_Id = 0;
    Integer Received_Packet_Size = 0;

    // How long a packet may take to begin, and a byte inside it to follow.
    int Reply_Timeout_Ms = 5000;
    int Byte_Timeout_Ms = 1000;

    // Opens COM comm_number (on device) at "9600,N,8,1" without handshaking
    // and an input buffer of buffer_size bytes; on failure shows the box and
    // returns false.
    bool Open_Garmin_Port(Integer comm_number, const std::string& device, Integer buffer_size);
    bool Open_Garmin_Port(const Garmin_Port& port) {
        return Open_Garmin_Port(port.Comm_Number, port.Device, port.Buffer_Size);
    }
    void Close_Garmin_Port();
    // One whole byte sequence; false when the port could not send it.
    bool Write(std::string_view bytes);

    // The next received byte, waiting at most timeout_ms.
    std::optional<uint8_t> Read_Garmin_Byte(int timeout_ms);
    // 1 on a stuffing error, else 0 (see the .cpp).
    int Unstuff_Garmin_Byte(int i);
    // The id of one complete, well-formed packet, or 0.
    int Receive_Garmin_Packet();
    // Receive_Garmin_Packet, answering a bad frame with a NAK of its id and
    // reading the receiver's repeat, up to naks times.
    int Receive_Garmin_Packet_Nak_Bad(int naks = 3);
    Receive_Error Last_Error() const { return error_; }

    Integer Decode_Garmin_Int16(int i) const;
    Long Decode_Garmin_Long(int i) const;
    Single Decode_Garmin_Float(int i) const;

    Comm_Port& Port() { return port_; }
    const Garmin_Services& Services() const { return services_; }

  private:
    enum class Read { Ok, Timeout, Closed };
    Read Read_At(int i, int timeout_ms);
    int Fail(Receive_Error e);
    int Timed_Out(Read r, bool first_byte);
    // The line that says the port closed under a transfer.
    void Lost_Connection();

    Comm_Port& port_;
    Garmin_Services services_;
    Receive_Error error_ = Receive_Error::None;
    // False after a bad frame: the next receive skips to a frame start.
    bool in_sync_ = true;
    // The id after a DLE that ended a bad frame: the next packet's start.
    std::optional<uint8_t> pending_id_;
    // The last unstuffing found the packet cut short, not badly stuffed.
    bool cut_short_ = false;
};

// Degrees from Garmin's signed 32-bit semicircles.
constexpr double Semicircles_To_Degrees(Long semicircles) {
    return static_cast<double>(semicircles) * (180.0 / 2147483648.0);
}

} // namespace qv::garmin
