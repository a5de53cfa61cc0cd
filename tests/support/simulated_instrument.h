// What a simulated instrument offers the ports that carry it: the fake port
// in process (fake_port.h) and the far end of a pseudo-terminal
// (pty_instrument.h). Times are microseconds on the carrier's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::test {

class Simulated_Instrument {
  public:
    virtual ~Simulated_Instrument() = default;
    // Bytes from the host, all of them arrived at time now_us.
    virtual void Receive(std::string_view bytes, int64_t now_us) = 0;
    // The reply bytes due by now_us, taken from the instrument.
    virtual std::string Take_Due(int64_t now_us) = 0;
    // When the next reply byte is due; nullopt while the instrument has
    // nothing to send.
    virtual std::optional<int64_t> Next_Due() const = 0;
    // The speed the host's end of the line is set to, told whenever it may
    // have changed; an instrument that switches speeds compares it with its
    // own (bytes sent at another speed arrive garbled).
    virtual void Line_Baud(int baud) { (void)baud; }
};

} // namespace qv::test
