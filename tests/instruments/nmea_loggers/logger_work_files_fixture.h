// Every logger download on a disk that fills up or in a work folder QV
// may not write in, end to end over a pseudo-terminal: the download files
// nothing, the track filed before stays, and the operator is told which
// file could not be written and why, never that what arrived is kept.
// (Two test programs, one for each kind of failure, so that each stays
// short: every download waits out the logger's real silence at its end.)
#pragma once

#include "core/files.h"
#include "logger_window_fixture.h"
#include "support/full_disk.h"
#include "support/igc_logger_simulator.h"
#include "support/pty_instrument.h"
#include "support/read_only_folder.h"

#include <functional>
#include <memory>

namespace qv::test {

// A flight of 80 fixes for the loggers that send IGC text, pilot 42.
inline std::string Igc_Flight(const char* first) {
    std::string f = std::string(first) + "HFDTE150605\r\nHFCID00042\r\n";
    for (int i = 0; i < 80; ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "B14%02d%02d4630000N00715000EA0150001500\r\n", i / 60, i % 60);
        f += b;
    }
    return f + "G0123456789\r\n";
}

struct Window_Case {
    const char* window;
    const char* button;
    // The logger, with more to send than 2 KiB of work file takes.
    std::function<std::unique_ptr<test::Simulated_Instrument>()> make;
    bool activate = false;
};

inline std::vector<Window_Case> Cases() {
    return {
        {"LogIt", "rcvfromlogit",
         [] {
             auto s = std::make_unique<Pmlr_Simulator>(Pmlr_Simulator::Kind::Log_It);
             s->Fixes = Sim_Track(60);
             return s;
         }},
        {"MLR", "onlytrack",
         [] {
             auto s = std::make_unique<Pmlr_Simulator>(Pmlr_Simulator::Kind::MLR);
             s->Fixes = Sim_Track(60);
             return s;
         }},
        {"WenLog", "down",
         [] {
             auto s = std::make_unique<IGC_Logger_Simulator>(IGC_Logger_Simulator::Kind::WenLog);
             s->Pmlr.Fixes = Sim_Track(60);
             return s;
         }},
        {"WenLog", "IGC",
         [] {
             auto s = std::make_unique<IGC_Logger_Simulator>(IGC_Logger_Simulator::Kind::WenLog);
             s->Flight = Igc_Flight("AXXX001 WENLOG\r\n");
             return s;
         }},
        {"MaxLogger", "trkdownload",
         [] {
             auto s = std::make_unique<IGC_Logger_Simulator>(IGC_Logger_Simulator::Kind::MaxLogger);
             s->Flight = Igc_Flight("AMXL0001\r\n");
             return s;
         },
         true},
    };
}

// Every download with the work folder on a full disk (full) or read-only.
inline void Expect_Nothing_Filed_When_A_Work_File_Cannot_Be_Written(bool full) {
    const std::string earlier = "46.5,7.25,700000000,1,1500\r\n46.5001,7.25,700000001,0,1501\r\n";
    for (const Window_Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.window) + " " + c.button + (full ? " full disk" : " read-only"));
        const auto sim = c.make();
        Pty_Instrument pty(*sim, 4800);
        if (pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
        pty.Follow_Line_Speed = true;
        pty.Start();
        Logger_Windows w(*sim, false, pty.Device());
        const std::string filed = w.state.Task_Directory + "/PILOTDATA/00042TRK.csv";
        w.dir.Write("comp/TASK01/PILOTDATA/00042TRK.csv", earlier);
        // The last download's work files: another pilot's track.
        for (const char* name :
             {"logittrk.csv", "mlrtrk.csv", "WenLog.csv", "wenlog.csv", "maxlogger.csv"})
            w.dir.Write(std::string("work/") + name, "45.1,6.1,600000000,1,900\r\n");
        w.Open(c.window);
        if (c.activate) w.Click(c.window, "Activate");
        // Were it filed: pilot 42, and Yes to replacing the earlier file.
        w.prompter.Answer_Input("42").Answer_Input("PILOT").Answer_Message(Answer::Yes);
        {
            std::unique_ptr<Full_Disk> disk;
            std::unique_ptr<Read_Only_Folder> folder;
            if (full)
                disk = std::make_unique<Full_Disk>(2 * 1024);
            else
                folder = std::make_unique<Read_Only_Folder>(w.state.Work_Directory);
            w.Click(c.window, c.button);
        }
        pty.Stop();
        EXPECT_EQ(Read_File(filed), earlier);
        EXPECT_EQ(std::distance(
                      std::filesystem::directory_iterator(w.state.Task_Directory + "/PILOTDATA"),
                      std::filesystem::directory_iterator()),
                  1);
        const auto texts = w.prompter.Texts();
        const std::string why = full ? "(File too large)" : "(Permission denied)";
        const auto said = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find("could not write " + w.state.Work_Directory + "/") != std::string::npos &&
                   t.find(why) != std::string::npos;
        });
        EXPECT_NE(said, texts.end()) << (texts.empty() ? "" : texts.back());
        for (const std::string& t : texts) {
            EXPECT_EQ(t.find("arrived"), std::string::npos) << t;
            EXPECT_EQ(t.find("There are no Track points"), std::string::npos) << t;
        }
    }
}

} // namespace qv::test
