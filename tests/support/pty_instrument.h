// A simulated instrument on the far end of a pseudo-terminal (openpty, raw
// mode), so the host side talks through the real serial layer. A thread of
// its own feeds the instrument the host's bytes and writes its replies at
// the pace of the baud rate, byte by byte, as a real line would; host bytes
// count as arrived once their own wire time has passed. Built with no baud
// rate (Full_Speed) the line has no wire time: replies go out as fast as the
// pty takes them, which is what the tests use to prove behaviour quickly.
#pragma once

#include "simulated_instrument.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace qv::test {

class Pty_Instrument {
  public:
    // The instrument is used only on the pty's thread between Start and
    // Stop (or destruction).
    static constexpr int Full_Speed = 0;
    Pty_Instrument(Simulated_Instrument& instrument, int baud);
    ~Pty_Instrument();
    Pty_Instrument(const Pty_Instrument&) = delete;
    Pty_Instrument& operator=(const Pty_Instrument&) = delete;

    // The device the host opens ("/dev/pts/7"); empty when no pty could be
    // made.
    const std::string& Device() const { return device_; }
    // Set before Start for an instrument that switches speed: the replies
    // then go at the speed the host set on the line, and the instrument is
    // told that speed (Line_Baud) as it changes.
    bool Follow_Line_Speed = false;
    void Start();
    // Returns once the host's bytes so far have reached the instrument and
    // its replies have gone out.
    void Stop();
    // Bytes that crossed the line either way.
    int64_t Bytes_Exchanged() const { return bytes_.load(); }
    double Byte_Time_Us() const { return byte_us_; }

  private:
    void Run();

    Simulated_Instrument& instrument_;
    bool full_speed_;
    double byte_us_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string device_;
    std::thread thread_;
    std::atomic<int64_t> bytes_{0};
};

} // namespace qv::test
