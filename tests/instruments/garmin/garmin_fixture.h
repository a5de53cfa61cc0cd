// A Garmin link on the fake port with the virtual clock and scripted seams.
#pragma once

#include "instruments/garmin/garmin_link.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/garmin_simulator.h"

#include <gtest/gtest.h>

#include <map>

namespace qv::test {

// An instrument that sends these bytes all at once, just after the port
// has opened (and thrown away what waited).
class Byte_Stream : public Simulated_Instrument {
  public:
    explicit Byte_Stream(std::string bytes) : bytes_(std::move(bytes)) {}
    void Receive(std::string_view bytes, int64_t) override { Host += bytes; }
    std::string Take_Due(int64_t now_us) override {
        return now_us >= 1 ? std::exchange(bytes_, {}) : std::string();
    }
    std::optional<int64_t> Next_Due() const override {
        return bytes_.empty() ? std::nullopt : std::optional<int64_t>(1);
    }
    std::string Host;

  private:
    std::string bytes_;
};

struct Link_Fixture {
    explicit Link_Fixture(Simulated_Instrument& instrument) : port(instrument, seams.clock) {
        services.prompter = &seams.prompter;
        services.lstTask = &seams.list;
        services.lstGPSWpt = &lstGPSWpt;
        services.lstGPSTrk = &lstGPSTrk;
        services.Set_Label = [this](const std::string& control, const std::string& text) {
            labels[control] = text;
            label_texts[control].push_back(text);
        };
        services.Set_Caption = [this](const std::string& c) { captions.push_back(c); };
        services.clock = &seams.clock;
        services.Set_Status_Red = [this](const std::string& s) { status.push_back(s); };
        services.Comp_Directory = comp.Str();
        link = std::make_unique<garmin::Garmin_Link>(port, services);
    }
    bool Open() { return link->Open_Garmin_Port(1, "/dev/simulated", 1024); }
    // The message boxes shown, in order.
    std::vector<std::string> Boxes() const { return seams.prompter.Texts(); }

    Test_Services seams;
    Memory_Message_List lstGPSWpt, lstGPSTrk;
    std::vector<std::string> status;
    std::map<std::string, std::string> labels;                   // the last text of each label
    std::map<std::string, std::vector<std::string>> label_texts; // every text, in order
    std::vector<std::string> captions;
    Temp_Dir comp;
    Fake_Port port;
    garmin::Garmin_Services services;
    std::unique_ptr<garmin::Garmin_Link> link;
};

} // namespace qv::test
