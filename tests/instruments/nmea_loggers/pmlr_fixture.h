// A logger operation on the fake port with the virtual clock, a simulated
// logger behind it, scripted seams, and a competition in a temporary
// folder (work folder, task 1 with its PILOTDATA folder).
#pragma once

#include "instruments/nmea_loggers/logger_job.h"
#include "instruments/nmea_loggers/pmlr_link.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/pmlr_simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qv::test {

// An instrument that sends these bytes all at once, just after the port
// has opened.
class Pmlr_Byte_Stream : public Simulated_Instrument {
  public:
    explicit Pmlr_Byte_Stream(std::string bytes) : bytes_(std::move(bytes)) {}
    void Receive(std::string_view bytes, int64_t) override { Host += bytes; }
    std::string Take_Due(int64_t now_us) override {
        return now_us >= 1000 ? std::exchange(bytes_, {}) : std::string();
    }
    std::optional<int64_t> Next_Due() const override {
        return bytes_.empty() ? std::nullopt : std::optional<int64_t>(1000);
    }
    std::string Host;

  private:
    std::string bytes_;
};

struct Pmlr_Fixture {
    Pmlr_Fixture(Simulated_Instrument& instrument, pmlr::Logger logger)
        : port(instrument, seams.clock),
          link(logger, port, seams.clock,
               pmlr::Link_Seams{&list, &seams.prompter,
                                [this](const std::string& s, bool red) {
                                    status.push_back(red ? "red:" + s : s);
                                },
                                [this](const std::string& s) { label2.push_back(s); }}),
          job{state, seams.services, link, seams.prompter, list, seams.clock, {}, {}} {
        namespace fs = std::filesystem;
        state.Comp_ID = "COMP01";
        state.Comp_Directory = dir.File("comp");
        state.Work_Directory = dir.File("work");
        state.Task_Directory = dir.File("comp/TASK01");
        state.Turnpoint_File = dir.File("comp/COMP01.csv");
        state.Task_Number = 1;
        state.Auto_Mode = "Y";
        state.Use_Waypoints = "N";
        fs::create_directories(state.Work_Directory);
        fs::create_directories(state.Task_Directory + "/PILOTDATA");
        link.Set_Port(1, "/dev/simulated", 1024);
        job.caption = [this](const std::string& c) { captions.push_back(c); };
    }
    void Load_Task() { state.Task_Loaded = True_Flag; }
    // The message boxes shown, in order (not the input boxes).
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& a : seams.prompter.Log)
            if (a.Kind == "message") texts.push_back(a.Text);
        return texts;
    }
    std::string Read(const std::string& path) const {
        return dir.Read(std::filesystem::relative(path, dir.Path()).string());
    }

    Test_Services seams;
    Temp_Dir dir;
    Program_State state;
    Memory_Message_List list;
    std::vector<std::string> status;
    std::vector<std::string> label2;
    std::vector<std::string> captions;
    Fake_Port port;
    pmlr::Link link;
    Logger_Job job;
};

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace qv::test
