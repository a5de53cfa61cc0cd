/*
 * Turns settings text into Port_Settings, maps port numbers to device names and reads single bytes
 * against a deadline. Settings text goes through Set_Settings to Parse_Port_Settings, which hands
 * back a complete value or nothing, so a Comm_Port does not hold half of a new setting. Read_Byte
 * works only through the virtual calls of Comm_Port and the Clock, so it serves a real port and a
 * simulated one alike.
 */
#include "comm_port.h"

#include "core/ini_file.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qv {

std::string_view Comm_Event_Text(int code) {
    switch (code) {
    case Comm_Event::Break:
        return "Break received";
    case Comm_Event::Frame:
        return "Framing error";
    case Comm_Event::Overrun:
        return "Overrun error";
    case Comm_Event::Receive_Overflow:
        return "Receive Buffer overflow";
    case Comm_Event::Parity:
        return "Parity Error";
    case Comm_Event::Transmit_Full:
        return "Transmit Buffer full";
    case Comm_Event::DCB:
        return "DCB error";
    case Comm_Event::CD:
        return "Carrier Detect changed state";
    case Comm_Event::CTS:
        return "Clear To Send (CTS) changed state";
    case Comm_Event::DSR:
        return "Data Set Ready (DSR) changed state";
    case Comm_Event::Ring:
        return "Ring Indicator (RI) changed state";
    case Comm_Event::End_Of_File:
        return "EOF received";
    default:
        return "";
    }
}

namespace {

std::string_view Trim_Blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> Whole_Number(std::string_view s) {
    s = Trim_Blanks(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole field: "8x" stops at the x and is refused. An empty field
    // or a value too large for int comes back as an error code.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<Port_Settings> Parse_Port_Settings(std::string_view text) {
    std::array<std::string_view, 4> field;
    size_t n = 0;
    while (true) {
        const size_t comma = text.find(',');
        // Tested before the store, so a fifth field, even the empty one after the last comma of
        // "9600,N,8,1,", is refused instead of being written past the array.
        if (n == field.size()) return std::nullopt;
        field[n++] = Trim_Blanks(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (n != 4) return std::nullopt;
    constexpr std::array bauds{110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                               19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};
    Port_Settings s;
    const auto baud = Whole_Number(field[0]);
    if (!baud || std::find(bauds.begin(), bauds.end(), *baud) == bauds.end()) return std::nullopt;
    s.Baud = *baud;
    if (field[1].size() != 1) return std::nullopt;
    // Clearing bit 0x20 makes an ASCII letter upper case, so 'n' (0x6E) becomes 'N' (0x4E) and
    // both spellings store the same value.
    s.Parity = static_cast<char>(field[1][0] & ~0x20);
    if (std::string_view("NEOMS").find(s.Parity) == std::string_view::npos) return std::nullopt;
    const auto bits = Whole_Number(field[2]);
    if (!bits || *bits < 5 || *bits > 8) return std::nullopt;
    s.Data_Bits = *bits;
    // Compared as text, so "1.0" or "2.0" is refused.
    if (field[3] == "1")
        s.Stop_Bits = 1;
    else if (field[3] == "1.5")
        s.Stop_Bits = 1.5;
    else if (field[3] == "2")
        s.Stop_Bits = 2;
    else
        return std::nullopt;
    return s;
}

std::string Default_Comm_Device(int number) {
#ifdef _WIN32
    return "COM" + std::to_string(number);
#else
    return "/dev/ttyS" + std::to_string(number - 1);
#endif
}

std::string Comm_Port_Device(const std::string& program_ini_file, int number) {
    const std::string set =
        Read_Ini_Value(program_ini_file, "SERIAL", "COM" + std::to_string(number), "");
    // A key that is present but empty gives the same empty string as a missing one, and both fall
    // back to the default device.
    return set.empty() ? Default_Comm_Device(number) : set;
}

bool Comm_Port::Set_Comm_Port(int number, std::string device) {
    if (number < 1) return false;
    number_ = number;
    device_ = std::move(device);
    return true;
}

std::string Comm_Port::Port_Name() const {
    return "COM " + std::to_string(number_) + " (" + device_ + ")";
}

bool Comm_Port::Set_Settings(std::string_view text) {
    const auto s = Parse_Port_Settings(text);
    if (!s) return false;
    settings_ = *s;
    return true;
}

void Comm_Port::Set_In_Buffer_Size(int bytes) {
    in_buffer_size_ = bytes <= 0 ? Default_In_Buffer_Size : bytes;
}

double Byte_Time_Ms(const Port_Settings& s) {
    // The leading 1 is the start bit. At 9600,N,8,1 this makes 1 + 8 + 0 + 1 = 10 bits, about 1.04
    // ms a byte.
    const double bits = 1 + s.Data_Bits + (s.Parity == 'N' ? 0 : 1) + s.Stop_Bits;
    return bits * 1000.0 / s.Baud;
}

std::optional<uint8_t> Read_Byte(Comm_Port& port, Clock& clock, int timeout_ms) {
    // Fixed once, so wake-ups that bring no byte do not extend the wait.
    const int64_t deadline = clock.Monotonic_Ms() + timeout_ms;
    while (true) {
        // Asked again on each round, because a port can close itself during the wait below.
        if (!port.Is_Open()) return std::nullopt;
        if (port.In_Buffer_Count() > 0) {
            const std::string b = port.Read(1);
            if (!b.empty()) return static_cast<uint8_t>(b[0]);
        }
        const int64_t left = deadline - clock.Monotonic_Ms();
        // Comes after the buffer test, so a timeout of 0 still takes a byte that is already
        // waiting.
        if (left <= 0) return std::nullopt;
        port.Wait_For_Input(static_cast<int>(left));
    }
}

} // namespace qv
