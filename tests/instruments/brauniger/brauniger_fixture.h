// A Brauniger link on the fake port with the virtual clock and scripted
// seams.
#pragma once

#include "instruments/brauniger/brauniger_link.h"
#include "support/brauniger_simulator.h"
#include "support/doubles.h"
#include "support/fake_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace qv::test {

// An instrument that sends these chunks of bytes at their times
// (microseconds on the virtual clock), whatever the host says.
class Scripted_Stream : public Simulated_Instrument {
  public:
    struct Chunk {
        int64_t Due_Us;
        std::string Bytes;
    };
    explicit Scripted_Stream(std::vector<Chunk> chunks) : chunks_(chunks.begin(), chunks.end()) {}
    void Receive(std::string_view bytes, int64_t) override { Host += bytes; }
    // Hands over every chunk due by now_us, joined, and removes it. Only the front is looked at,
    // so chunks must be given in time order: with chunks at 1000 and 300000, a call at 2000
    // returns just the first.
    std::string Take_Due(int64_t now_us) override {
        std::string due;
        while (!chunks_.empty() && chunks_.front().Due_Us <= now_us) {
            due += chunks_.front().Bytes;
            chunks_.pop_front();
        }
        return due;
    }
    // Nothing is due once the script has run out; an empty script is silence from the start.
    std::optional<int64_t> Next_Due() const override {
        if (chunks_.empty()) return std::nullopt;
        return chunks_.front().Due_Us;
    }
    // Keeps what the host sent; it has no effect on the script's timing.
    std::string Host;

  private:
    std::deque<Chunk> chunks_;
};

struct Link_Fixture {
    explicit Link_Fixture(Simulated_Instrument& instrument,
                          const brauniger::Brauniger_Model& model = brauniger::Compeo_Model)
        : port(instrument, seams.clock) {
        brauniger::Brauniger_Services s;
        s.prompter = &seams.prompter;
        s.List1 = &List1;
        s.clock = &seams.clock;
        s.Set_Label = [this](const std::string& t) { labels.push_back(t); };
        s.Set_Caption = [this](const std::string& t) { captions.push_back(t); };
        link = std::make_unique<brauniger::Brauniger_Link>(port, model, s);
        link->Device = "/dev/simulated";
    }

    // Declared before port because port takes its clock on construction. The link comes last, so
    // it is destroyed first, while the port, list and label stores it uses still exist.
    Test_Services seams;
    Memory_Message_List List1;
    std::vector<std::string> labels, captions;
    Fake_Port port;
    std::unique_ptr<brauniger::Brauniger_Link> link;
};

} // namespace qv::test
