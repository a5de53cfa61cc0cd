// The one serial layer every instrument uses. Protocols are written
// against Comm_Port as plain sequential code; Qt_Serial_Port is the port of
// the running program, tests put a simulated instrument behind a fake one.
//
// A port is configured (number, settings, handshaking, buffer, input
// length and mode), opened, read and written, and closed. Nothing here
// waits without an end: Wait_For_Input takes a timeout, and the helpers
// below measure their deadlines on the Clock.
#pragma once

#include "core/seams.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class Handshaking { None = 0, XOn_XOff = 1 };
enum class Input_Mode { Text = 0, Binary = 1 };

// Receive events with the codes the instrument windows test.
namespace Comm_Event {
constexpr int Receive = 2;
constexpr int CTS = 3;
constexpr int DSR = 4;
constexpr int CD = 5;
constexpr int Ring = 6;
constexpr int End_Of_File = 7;
constexpr int Break = 1001;
constexpr int Frame = 1004;
constexpr int Overrun = 1006;
constexpr int Receive_Overflow = 1008;
constexpr int Parity = 1009;
constexpr int Transmit_Full = 1010;
constexpr int DCB = 1011;
} // namespace Comm_Event

// The text a window shows for an event code; "" for data received and
// for codes it does not know.
std::string_view Comm_Event_Text(int code);

// "9600,N,8,1": baud, parity (N, E, O, M, S), data bits, stop bits.
struct Port_Settings {
    int Baud = 9600;
    char Parity = 'N';
    int Data_Bits = 8;
    double Stop_Bits = 1;
    friend bool operator==(const Port_Settings&, const Port_Settings&) = default;
};
std::optional<Port_Settings> Parse_Port_Settings(std::string_view text);

// The receive buffer when a setting gives none (a missing key reads as 0).
constexpr int Default_In_Buffer_Size = 1024;

// The device a port number names unless a setting says otherwise: COMn on
// Windows, /dev/ttyS<n-1> elsewhere.
std::string Default_Comm_Device(int number);
// The device for COM n: the [SERIAL] key COM<n> of the program settings
// file when it is set (USB adapters such as /dev/ttyUSB0), else the default.
std::string Comm_Port_Device(const std::string& program_ini_file, int number);

class Comm_Port {
  public:
    virtual ~Comm_Port() = default;

    // Set before opening. The number is the COM n the windows know; the
    // device is what it maps to. False for a number below 1.
    bool Set_Comm_Port(int number, std::string device);
    int Comm_Port_Number() const { return number_; }
    const std::string& Device() const { return device_; }
    // "COM 3 (/dev/ttyUSB0)": how messages name the port.
    std::string Port_Name() const;
    // False when the text is not a setting the port understands; the
    // previous settings then stay.
    bool Set_Settings(std::string_view text);
    const Port_Settings& Settings() const { return settings_; }
    void Set_Handshaking(Handshaking h) { handshaking_ = h; }
    Handshaking Get_Handshaking() const { return handshaking_; }
    // 0 or less gives the default of 1024.
    void Set_In_Buffer_Size(int bytes);
    int In_Buffer_Size() const { return in_buffer_size_; }
    // Most bytes one Input gives; 0 takes everything waiting.
    void Set_Input_Len(int n) { input_len_ = n < 0 ? 0 : n; }
    int Input_Len() const { return input_len_; }
    void Set_Input_Mode(Input_Mode m) { input_mode_ = m; }
    Input_Mode Get_Input_Mode() const { return input_mode_; }

    // nullopt when the port is open, else why not, naming the port.
    virtual std::optional<std::string> Open() = 0;
    // Closing a closed port is harmless.
    virtual void Close() = 0;
    // False too once the device has gone (an adapter pulled out, a line
    // hung up): the port closes itself then.
    virtual bool Is_Open() const = 0;
    // Bytes waiting; 0 on a closed port.
    virtual int In_Buffer_Count() = 0;
    // Throws away what is waiting.
    virtual void Discard_Input() = 0;
    // Takes at most max waiting bytes without waiting ("" when none).
    virtual std::string Read(int max) = 0;
    // At most Input_Len waiting bytes (all of them with 0). In text mode
    // the bytes are the characters (Latin-1).
    std::string Input() { return Read(input_len_ == 0 ? In_Buffer_Count() : input_len_); }
    // Sends the bytes whole, as they are (a text goes out one byte per
    // character). False on a closed port or when they could not be sent
    // within the time their transmission takes plus a margin.
    virtual bool Output(std::string_view bytes) = 0;
    // Returns as soon as more bytes wait than did at the call (true) or when
    // timeout_ms has passed (false). The only place a port waits; it hands
    // the time to the operating system instead of polling.
    virtual bool Wait_For_Input(int timeout_ms) = 0;

    // Receive events: called with an event code on the port's own thread.
    void Set_On_Comm(std::function<void(int code)> handler) { on_comm_ = std::move(handler); }

  protected:
    void Raise_Comm_Event(int code) {
        if (on_comm_) on_comm_(code);
    }

  private:
    int number_ = 0;
    std::string device_;
    Port_Settings settings_;
    Handshaking handshaking_ = Handshaking::None;
    int in_buffer_size_ = Default_In_Buffer_Size;
    int input_len_ = 0;
    Input_Mode input_mode_ = Input_Mode::Text;
    std::function<void(int)> on_comm_;
};

// Milliseconds a byte takes on the wire at these settings (start, data,
// parity and stop bits).
double Byte_Time_Ms(const Port_Settings& settings);

// One byte, waiting at most timeout_ms by the clock; nullopt when none came
// in time or the port is closed.
std::optional<uint8_t> Read_Byte(Comm_Port& port, Clock& clock, int timeout_ms);

} // namespace qv
