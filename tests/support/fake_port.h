// A Comm_Port in process with a simulated instrument behind it and time
// from the virtual clock: a wait for input moves the clock to the moment
// the instrument's reply is due, or on to the end of the wait. Header-only
// so the support library needs no serial layer; a test that includes it
// links its instrument library, which brings qv_instruments_serial.
#pragma once

#include "doubles.h"
#include "instruments/serial/comm_port.h"
#include "simulated_instrument.h"

#include <algorithm>

namespace qv::test {

class Fake_Port : public Comm_Port {
  public:
    Fake_Port(Simulated_Instrument& instrument, Fake_Clock& clock)
        : instrument_(instrument), clock_(clock) {}

    // Set to make Open fail with this reason ("no such port", "busy").
    std::optional<std::string> Fail_Open;
    int Opens = 0;

    std::optional<std::string> Open() override {
        if (Fail_Open) return Port_Name() + ": " + *Fail_Open;
        open_ = true;
        ++Opens;
        instrument_.Line_Baud(Settings().Baud);
        return std::nullopt;
    }
    void Close() override { open_ = false; }
    bool Is_Open() const override { return open_; }
    int In_Buffer_Count() override {
        Pull();
        return open_ ? static_cast<int>(waiting_.size()) : 0;
    }
    void Discard_Input() override {
        Pull();
        waiting_.clear();
    }
    std::string Read(int max) override {
        Pull();
        if (!open_ || max <= 0) return {};
        const size_t n = std::min(waiting_.size(), static_cast<size_t>(max));
        std::string out = waiting_.substr(0, n);
        waiting_.erase(0, n);
        return out;
    }
    bool Output(std::string_view bytes) override {
        if (!open_) return false;
        instrument_.Receive(bytes, Now_Us());
        return true;
    }
    bool Wait_For_Input(int timeout_ms) override {
        const size_t before = waiting_.size();
        Pull();
        if (!open_) return false;
        if (waiting_.size() > before) return true;
        const auto due = instrument_.Next_Due();
        const int64_t end = Now_Us() + int64_t{timeout_ms} * 1000;
        if (due && *due <= end) {
            clock_.Ms = std::max(clock_.Ms, (*due + 999) / 1000);
            Pull();
            return waiting_.size() > before;
        }
        clock_.Ms += timeout_ms;
        return false;
    }

  private:
    int64_t Now_Us() const { return clock_.Ms * 1000; }
    void Pull() {
        if (open_) waiting_ += instrument_.Take_Due(Now_Us());
    }

    Simulated_Instrument& instrument_;
    Fake_Clock& clock_;
    bool open_ = false;
    std::string waiting_;
};

} // namespace qv::test
