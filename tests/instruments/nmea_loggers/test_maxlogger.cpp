// The MaxLogger window against a simulated MaxLogger: opening (the
// competition's time zone stays), Activate and Deactivate, the IGC download
// at the chosen speed into the received, per-flight and track files, a
// flight paused or cut off, an "S" line, the erase confirmation, and one
// download end to end over a pseudo-terminal.
#include "core/files.h"
#include "formats/igc_reader.h"
#include "instruments/nmea_loggers/maxlogger.h"
#include "logger_window_fixture.h"
#include "pmlr_fixture.h"
#include "support/igc_logger_simulator.h"
#include "support/pty_instrument.h"

#include <QLineEdit>

namespace qv {
namespace {

using test::Has_Line_In;
using test::IGC_Logger_Simulator;
using test::Logger_Windows;

// Two flights; the first crosses midnight UTC.
constexpr const char* Flight1 = "AMXL0001\r\n"
                                "HFDTE150605\r\n"
                                "B2359595128941N01307742EA000000112100\r\n"
                                "B0000015128950N01307750EA001000112200\r\n";
// It has no HFDTE line, so its fix can be dated only from the flight before. Its G line is the
// sole one in the two flights, which lets the transfer run through both before a G record ends it.
constexpr const char* Flight2 = "AMXL0002\r\n"
                                "B1122335128941N01307742EA000000112100\r\n"
                                "G0123456789\r\n";

// Simulator and window set for one test. sim is declared before w because w is built with a
// reference to it, and members are destroyed in reverse order, so sim also outlives w.
struct Rig {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::MaxLogger};
    Logger_Windows w{sim, true};
    // The time zone is put into the state before the window opens, so a window that changed it on
    // opening would be noticed. Tests may still replace sim.Flight before they start the download.
    explicit Rig(Integer time_zone = 5) {
        sim.Flight = std::string(Flight1) + Flight2;
        w.state.Time_Zone = time_zone;
        w.Open("MaxLogger");
    }
    // The common base class covers push buttons such as trkdownload as well as speed choices such
    // as baud192.
    QAbstractButton* Button(const char* name) {
        return w.Control<QAbstractButton>("MaxLogger", name);
    }
    void Activate() { w.Click("MaxLogger", "Activate"); }
    std::string Work(const char* name) {
        return Read_File(w.state.Work_Directory + "/" + name).value_or("<none>");
    }
};

TEST(MaxLoggerWindow, OpeningKeepsTheTimeZoneAndActivateUnlocksTheDownload) {
    // -3 differs from the rig's usual 5, and both the state and the text field must show it after
    // opening.
    Rig r(-3);
    EXPECT_EQ(r.w.state.Time_Zone, -3);
    EXPECT_EQ(r.w.Control<QLineEdit>("MaxLogger", "Text2")->text(), "-3");
    EXPECT_FALSE(r.Button("trkdownload")->isEnabled());
    EXPECT_FALSE(r.Button("eraseflash")->isEnabled());
    r.Activate();
    EXPECT_TRUE(r.sim.On);
    EXPECT_TRUE(r.Button("trkdownload")->isEnabled());
    EXPECT_TRUE(r.Button("eraseflash")->isEnabled());
    EXPECT_EQ(r.w.host.Window("MaxLogger")->windowTitle(),
              " MaxLogger activated for Track Download");
    r.w.Click("MaxLogger", "deact");
    EXPECT_FALSE(r.sim.On);
    EXPECT_FALSE(r.Button("trkdownload")->isEnabled());
}

TEST(MaxLoggerWindow, ALoggerThatDoesNotAnswerIsNotSwitchedOn) {
    Rig r;
    r.sim.Silent = true; // nothing attached that answers
    r.Activate();
    EXPECT_FALSE(r.Button("trkdownload")->isEnabled());
    EXPECT_FALSE(r.Button("eraseflash")->isEnabled());
    EXPECT_EQ(r.w.host.Window("MaxLogger")->windowTitle(),
              " Press Activate to switch on the MaxLogger");
    EXPECT_EQ(r.w.Control<QLabel>("MaxLogger", "Label1")->text().toStdString(),
              " No reply from the MaxLogger ");
    // The count is asserted first because the next line indexes the list. Only the text up to the
    // blank after the colon, 30 characters, is compared.
    ASSERT_EQ(r.w.prompter.Texts().size(), 1u);
    EXPECT_EQ(r.w.prompter.Texts()[0].substr(0, 30), " No reply from the MaxLogger: ");
}

TEST(MaxLoggerDownload, ALoggerThatAnsweredButSendsNoLineHasNoTrackPoints) {
    // Get Track is open only once the logger has answered its activation:
    // a download that then brings no line goes to the pilot-file store,
    // which says so.
    Rig r;
    // The activation is still answered; only the flight text is empty, so Activate unlocks the
    // download and the failure comes later.
    r.sim.Flight.clear();
    r.Activate();
    r.w.prompter.Answer_Input("7").Answer_Input("PILOT");
    r.w.Click("MaxLogger", "trkdownload");
    EXPECT_TRUE(Has_Line_In(r.w.Lines("MaxLogger"), " No flight came from the MaxLogger"));
    const auto texts = r.w.prompter.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), " There are no Track points"), texts.end());
    EXPECT_FALSE(Read_File(r.w.state.Task_Directory + "/IGC/7TASK1.IGC"));
}

// The operator ticks Debug once the download is under way (Get Track
// clears the flag when it starts).
struct Debug_Ticked_During_Download : test::Simulated_Instrument {
    IGC_Logger_Simulator& sim;
    Maxlogger_Session& session;
    Debug_Ticked_During_Download(IGC_Logger_Simulator& s, Maxlogger_Session& m)
        : sim(s), session(m) {}
    // Passes the bytes on first and then looks for the download command in this one call's bytes.
    // The command has to arrive in one piece to be recognised; the flag is then set after Get
    // Track has cleared it and before the first flight byte is taken.
    void Receive(std::string_view bytes, int64_t now_us) override {
        sim.Receive(bytes, now_us);
        if (bytes.find("$PMXL,IGC,") != std::string_view::npos) session.Debug = true;
    }
    // This and the two methods below hand straight through to the simulator, so its timing and
    // speed are the same as without the wrapper.
    std::string Take_Due(int64_t now_us) override { return sim.Take_Due(now_us); }
    std::optional<int64_t> Next_Due() const override { return sim.Next_Due(); }
    void Line_Baud(int baud) override { sim.Line_Baud(baud); }
};

TEST(MaxLoggerDownload, TheDebugFileTracesEveryLineAndPause) {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::MaxLogger};
    sim.Flight = "AMXL0001\r\nHFDTE150605\r\nB1122335128941N01307742EA000000112100\r\nG1\r\n";
    // Get Track is called directly here, without the window's Activate, so the simulator has to be
    // switched on by hand.
    sim.On = true;
    Maxlogger_Session session;
    Debug_Ticked_During_Download ticked(sim, session);
    test::Pmlr_Fixture f(ticked, pmlr::Logger::Log_It);
    f.job.settings.Baud = 4800;
    Maxlogger_Get_Track(f.job, session);
    // The flight date as seconds since 1989-12-31: 5645 days times 86400 is 487728000. The fix at
    // 11:22:33 adds 40953.
    const std::string date = std::to_string(5645 * 86400);
    // Gives one trace line for each received byte, the closing CR and LF included. The cast to
    // uint8_t keeps a char above 127 from becoming a negative number where char is signed.
    auto bytes = [](const std::string& line) {
        std::vector<std::string> out;
        for (const char c : line + "\r\n")
            out.push_back(pmlr::Byte_Line(static_cast<uint8_t>(c)));
        return out;
    };
    std::vector<std::string> want;
    // Appends the whole trace of one received line: its bytes, its length, its text and then what
    // the processing wrote. The calls below must follow the order of the lines in sim.Flight,
    // since each adds to the end of want.
    auto line = [&](const std::string& text, std::vector<std::string> after) {
        want.push_back(" Get  Record");
        for (const std::string& b : bytes(text))
            want.push_back(b);
        // The length counts one of the two line-end bytes: AMXL0001 has 8 characters and is
        // reported as 9, although ten bytes were traced before it.
        want.push_back("MAXLOGGER Bytes " + std::to_string(text.size() + 1));
        want.push_back(text);
        want.push_back(" Process IGC");
        for (const std::string& a : after)
            want.push_back(a);
        want.push_back("IGC_OUT");
    };
    line("AMXL0001", {" AMXL"});
    line("HFDTE150605", {" HRecord", " Flight date is 150605"});
    // 5128941N is 51 degrees 28.941 minutes, and 28.941 / 60 gives 51.48235; 01307742E is 13
    // degrees 7.742 minutes, or 13.1290333333333.
    line("B1122335128941N01307742EA000000112100",
         {" BRecord", std::to_string(5645 * 86400 + 40953) + " " + date,
          "51.48235 13.1290333333333"});
    line("G1", {});
    for (const char* end : {" and end of xfer ", "Waste Time", "Waste Time", " closeit"})
        want.push_back(end);
    std::string text;
    for (const std::string& l : want)
        text += l + "\r\n";
    // The complete file is compared, so a trace line too many or out of order fails as well as a
    // missing one.
    EXPECT_EQ(Read_File(Maxlogger_Debug_File(f.state)), text);
    // The list gets "Get record " and each byte with a blank in front.
    EXPECT_TRUE(test::Contains(f.list.Lines, "Get record "));
    // The letter A is shown as decimal 65, hexadecimal 41 and the character itself.
    EXPECT_TRUE(test::Contains(f.list.Lines, " 65 41 A"));
}

TEST(MaxLoggerDownload, FlightsToFilesWithTheBaudSwitch) {
    // A pause inside a line, shorter than the byte timeout, is waited out.
    for (const std::size_t pause_at : {std::string::npos, std::size_t{30}}) {
        Rig r;
        // npos leaves the transfer without a pause. Position 30 lies in the first B record, as the
        // two lines before it take 10 and 13 bytes.
        r.sim.Pause_At = pause_at;
        r.sim.Pause_Us = 2'500'000;
        // The speed is chosen before the download starts; Transfer_Baud below shows that the
        // transfer really ran at it.
        r.Button("baud192")->click();
        r.Activate();
        r.w.prompter.Answer_Input("7").Answer_Input("PILOT");
        r.w.Click("MaxLogger", "trkdownload");
        for (const auto& e : r.sim.Host_Errors)
            ADD_FAILURE() << e;
        EXPECT_EQ(r.sim.Transfer_Baud, 19200);
        // Comparing the whole list fixes the order and rules out extra commands: the logger is
        // switched off last, after the transfer.
        EXPECT_EQ(r.sim.Commands,
                  (std::vector<std::string>{"$PMXL,ON", "$PMXL,STA", "$PMXL,IGC,2", "$PMXL,OFF"}));
        EXPECT_EQ(r.Work("maxlogger.igc"), std::string(Flight1) + Flight2);
        // The received text is cut where an AMXL line begins a new flight, so the two files joined
        // give maxlogger.igc again. The line AMXL0001 leads to the name AMXL01.igc.
        EXPECT_EQ(r.Work("AMXL01.igc"), Flight1);
        EXPECT_EQ(r.Work("AMXL02.igc"), Flight2);
        // 2005-06-15 is 5645 days after 1989-12-31; the second fix is past
        // midnight, on the next day; the second flight, without a date line
        // of its own, keeps the date but not the first one's midnight. A fix
        // with pressure altitude 0 takes its GNSS altitude (1121 m).
        const Long day = 5645 * 86400;
        // 23:59:59 is second 86399 of the day and 00:00:01 on the next day is 86401. The 1 or 0
        // after the time marks the first fix of a flight, hence 1, 0, 1. The second fix has
        // pressure altitude 00100 and GNSS altitude 01122, and the pressure value 100 is taken.
        // The rig's time zone of 5 shifts none of these times.
        EXPECT_EQ(r.Work("maxlogger.csv"),
                  "51.48235,13.1290333333333," + std::to_string(day + 86399) + ",1,1121\r\n" +
                      "51.4825,13.1291666666667," + std::to_string(day + 86401) + ",0,100\r\n" +
                      "51.48235,13.1290333333333," + std::to_string(day + 40953) + ",1,1121\r\n");
        // The pilot number is padded to five digits in the track file's name but stands plain in
        // the IGC file's name.
        EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00007TRK.csv"),
                  r.Work("maxlogger.csv"));
        EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/IGC/7TASK1.IGC"), r.Work("maxlogger.igc"));
        EXPECT_FALSE(r.Button("trkdownload")->isEnabled()); // a new Activate is needed
        EXPECT_EQ(r.w.state.Time_Zone, 5);
    }
}

TEST(MaxLoggerDownload, AGnssOnlyFlightTakesItsGnssAltitudes) {
    // A real GNSS-only recorder's file (zero pressure altitudes), sent with
    // CR LF line ends; the transfer ends at its first G record.
    const std::string file =
        Read_File(std::string(QV_TEST_DATA) + "/formats/hs_hfdtedate_gnss_only.igc").value_or("");
    ASSERT_FALSE(file.empty());
    std::string flight;
    // Puts a CR before each LF. The stored file must have bare LF line ends, or the lines would
    // get two CRs.
    for (const char c : file) {
        if (c == '\n') flight += '\r';
        flight += c;
    }
    // g is the start of the first G line: the search finds the line end before it and +2 steps
    // over CR and LF. The file must contain such a line. received then reaches to the end of that
    // line, including its CR LF.
    const std::size_t g = flight.find("\r\nG") + 2;
    const std::string received = flight.substr(0, flight.find("\r\n", g) + 2);
    Rig r;
    // The simulator holds the complete file, so the comparison with received below also shows that
    // nothing after the first G record is kept.
    r.sim.Flight = flight;
    r.Activate();
    r.w.prompter.Answer_Input("7").Answer_Input("PILOT");
    r.w.Click("MaxLogger", "trkdownload");
    EXPECT_EQ(r.Work("maxlogger.igc"), received);
    std::string track;
    // The expected track comes from the program's own converter, so the comparison shows that the
    // download gives the same track as converting the text. The search for altitude 231 checks a
    // value that does not depend on the converter.
    Convert_IGC_Text_To_Track(received, track);
    EXPECT_EQ(r.Work("maxlogger.csv"), track);
    EXPECT_NE(track.find(",1,231\r\n"), std::string::npos);
    EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00007TRK.csv"), track);
}

TEST(MaxLoggerDownload, AnUnidentifiedFlightKeepsAnotherUnknownPilotsCopy) {
    Rig r;
    // Without a pilot number the number is 0, so this is the very name the download would use for
    // its own copy.
    const std::string other = r.w.state.Task_Directory + "/IGC/0TASK1.IGC";
    std::filesystem::create_directories(r.w.state.Task_Directory + "/IGC");
    ASSERT_TRUE(Write_File_Atomic(other, "another unknown pilot\r\n"));
    r.Activate();
    r.w.prompter.Answer_Input(""); // nobody: the pilot-number question is left empty
    r.w.Click("MaxLogger", "trkdownload");
    EXPECT_EQ(r.w.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_EQ(r.Work("maxlogger.igc"), std::string(Flight1) + Flight2);
    EXPECT_EQ(Read_File(other), "another unknown pilot\r\n");
    // Nor is a dated copy made under the name every unknown pilot shares.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.w.state.Task_Directory + "/IGC"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(MaxLoggerDownload, ACutFlightIsReportedAndNotFiled) {
    Rig r;
    r.sim.Stop_At = std::string(Flight1).size() + 20;
    r.Activate();
    r.w.prompter.Answer_Message(Answer::OK);
    r.w.Click("MaxLogger", "trkdownload");
    EXPECT_EQ(r.Work("maxlogger.igc"), std::string(Flight1) + "AMXL0002\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(r.w.state.Task_Directory + "/PILOTDATA"));
    // A single prompt means that no pilot was asked for: the message about the cut flight is all
    // the operator sees.
    ASSERT_EQ(r.w.prompter.Texts().size(), 1u);
    EXPECT_NE(
        r.w.prompter.Texts()[0].find("did not arrive whole (the logger stopped inside line 6)"),
        std::string::npos);
    EXPECT_FALSE(r.sim.On); // switched off all the same
}

TEST(MaxLoggerDownload, AnSLineEndsTheTransferAtOnce) {
    Rig r;
    // The AMXL line behind the "S" line must not show up in maxlogger.igc, which proves that
    // reading ended there.
    r.sim.Flight = "SNO FLIGHT\r\nAMXL\r\n";
    // No task is loaded, and accordingly no pilot answers are queued.
    r.w.state.Task_Loaded = False_Flag;
    r.Activate();
    r.w.Click("MaxLogger", "trkdownload");
    EXPECT_EQ(r.Work("maxlogger.igc"), "SNO FLIGHT\r\n");
    EXPECT_EQ(r.Work("maxlogger.csv"), "");
}

TEST(MaxLoggerCommands, EraseIsConfirmedOrReportedAndStatusIsListed) {
    for (const bool ignore : {false, true}) {
        Rig r;
        r.sim.Ignore_Erase = ignore;
        r.Activate();
        // Yes goes to the question before erasing, OK to the message that reports the result; that
        // message is the last text in both cases.
        r.w.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::OK);
        r.w.Click("MaxLogger", "eraseflash");
        EXPECT_EQ(r.w.prompter.Texts().back(),
                  ignore ? " Not sure if that memory erase worked" : "Track memory erased");
        if (ignore) {
            EXPECT_TRUE(Has_Line_In(r.w.Lines("MaxLogger"),
                                    " timeout while waiting for erase confirmation"));
        }
        EXPECT_TRUE(r.Button("trkdownload")->isEnabled());
    }
    Rig r;
    r.Activate();
    r.w.Click("MaxLogger", "status");
    const auto lines = r.w.Lines("MaxLogger");
    for (const char* l : {" status requested ", "MAXLOGGER V1.2", "FLIGHTS 2"})
        EXPECT_TRUE(Has_Line_In(lines, l)) << l;
}

TEST(MaxLoggerPty, DownloadEndToEnd) {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::MaxLogger};
    test::Pty_Instrument pty(sim, 4800);
    // A machine without pseudo-terminals skips the test, since the download through the simulated
    // port is covered above.
    if (pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
    // The terminal starts at 4800 and the transfer runs at 38400, so it must follow the change of
    // speed; this is set before Start().
    pty.Follow_Line_Speed = true;
    sim.Flight = std::string(Flight1) + Flight2;
    pty.Start();
    Logger_Windows w(sim, false, pty.Device());
    w.Open("MaxLogger");
    w.Click("MaxLogger", "Activate");
    w.prompter.Answer_Input("7").Answer_Input("PILOT");
    w.Click("MaxLogger", "trkdownload");
    pty.Stop();
    for (const auto& e : sim.Host_Errors)
        ADD_FAILURE() << e;
    // No speed button was clicked, so this is the speed the window uses when left alone.
    EXPECT_EQ(sim.Transfer_Baud, 38400);
    EXPECT_EQ(Read_File(w.state.Work_Directory + "/maxlogger.igc"), std::string(Flight1) + Flight2);
    EXPECT_TRUE(Read_File(w.state.Task_Directory + "/PILOTDATA/00007TRK.csv"));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
