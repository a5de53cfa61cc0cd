// The WenLog window against a simulated WenLog: the IGC download (whole,
// with pauses, cut off, silent), the H records that set the pilot and the
// time zone, the "$PWEN" commands, the mode and time-zone boxes, the IGC
// file built from the binary download's fixes, and one IGC download end to
// end over a pseudo-terminal.
#include "core/files.h"
#include "core/text.h"
#include "core/track_file.h"
#include "formats/igc_reader.h"
#include "instruments/nmea_loggers/wenlog.h"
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

// A whole flight of nine lines: the pilot number 42, the time zone +2, three fixes one second
// apart from 14:05:09, each with the same pressure and GNSS altitude, and the security record. The
// line after that record is part of what the logger sends and must be kept in the downloaded file.
constexpr const char* Flight = "AXXX001 WENLOG\r\n"
                               "HFDTE150605\r\n"
                               "HFCID00042\r\n"
                               "HFTZN+02\r\n"
                               "B1405092544797S02811030EA0152301523\r\n"
                               "B1405102544800S02811040EA0152401524\r\n"
                               "B1405112544810S02811050EA0152501525\r\n"
                               "G0123456789ABCDEF\r\n"
                               "LXXX after the security record\r\n";

// A WenLog window, already open, on the fake port with a logger that holds Flight. sim comes
// before w, whose constructor is given it. The time zone is set before the window opens, because
// opening copies it into the time-zone box; a test that changes it later finds "0" still in the
// box.
struct Rig {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::WenLog};
    Logger_Windows w{sim, true};
    Rig() {
        sim.Flight = Flight;
        w.state.Time_Zone = 0;
        w.Open("WenLog");
    }
    // A missing file gives a text that no test expects, so it cannot pass for an empty file and
    // shows up by name in a failure.
    std::string Work(const char* name) {
        return Read_File(w.state.Work_Directory + "/" + name).value_or("<none>");
    }
    std::vector<std::string> Lines() { return w.Lines("WenLog"); }
};

// The track that the IGC reader makes of a flight. The tests compare the download with it, so the
// window and the reader have to agree on every fix.
std::string Track_Of(const std::string& igc) {
    std::string track;
    Convert_IGC_Text_To_Track(igc, track);
    return track;
}

TEST(WenLogIGC, WholeFlightIsWrittenFiledAndCopied) {
    // A pause inside a line, shorter than the logger's byte timeout, is
    // waited out: the line is not cut there.
    for (const std::size_t pause_at : {std::string::npos, std::size_t{60}}) {
        Rig r;
        // Byte 60 lies inside the first B record, which starts at byte 51 after the four header
        // lines of 16, 13, 12 and 10 bytes. npos means no pause.
        r.sim.Pause_At = pause_at;
        // In microseconds: the logger is quiet for two seconds.
        r.sim.Pause_Us = 2'000'000;
        r.w.Click("WenLog", "IGC");
        EXPECT_EQ(r.Work("wenlog.igc"), Flight);
        EXPECT_EQ(r.Work("wenlog.csv"), Track_Of(Flight));
        // The pilot number comes from the HFCID line and the time zone, which Rig set to 0, from
        // the HFTZN line.
        EXPECT_EQ(r.w.state.Current_Pilot.Pilot_Number, 42);
        EXPECT_EQ(r.w.state.Time_Zone, 2);
        EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00042TRK.csv"),
                  Track_Of(Flight));
        // The IGC file has the pilot number without leading zeros, where the track file above has
        // it in five digits.
        EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/IGC/42TASK1.IGC"), Flight);
        const auto lines = r.Lines();
        // The last of these is a line with nothing but a count: the flight has nine lines, and for
        // a silent logger the list shows 0.
        for (const char* l : {" G done", " Found Pilot Number 42", " Found Timezone offset 2", "9"})
            EXPECT_TRUE(Has_Line_In(lines, l)) << l;
        ASSERT_FALSE(r.sim.Commands.empty());
        EXPECT_EQ(r.sim.Commands.back(), "$PBRIGC,*");
        // The IGC command has to go out after the host has switched to 57600.
        EXPECT_EQ(r.sim.Command_Bauds.back(), 57600);
        // The simulator keeps the $PMLR commands in a list of their own. The last of them is the
        // one that ends a transfer.
        EXPECT_EQ(r.sim.Pmlr.Commands.back(), "$PMLR,06,00,02A9");
        for (const auto& e : r.sim.Host_Errors)
            ADD_FAILURE() << e;
    }
}

TEST(WenLogIGC, RealFlightsConvertAsTheIGCReaderReadsThem) {
    // The last is a GNSS-only recorder's: zero pressure altitudes, so its
    // fixes take their GNSS altitudes.
    for (const char* name :
         {"times_going_back.igc", "several_fixes_per_second.igc", "hs_hfdtedate_gnss_only.igc"}) {
        // As a logger sends them: CR LF line ends.
        const std::string file =
            Read_File(std::string(QV_TEST_DATA) + "/formats/" + name).value_or("");
        // An assertion, since a missing data file reads as empty and an empty flight would make
        // the comparisons below meaningless.
        ASSERT_FALSE(file.empty()) << name;
        std::string flight;
        for (const char c : file) {
            // A line feed gets a carriage return before it unless it already has one, so a file
            // with either kind of line end comes out as CR LF and none is doubled.
            if (c == '\n' && (flight.empty() || flight.back() != '\r')) flight += '\r';
            flight += c;
        }
        Rig r;
        // No task is loaded for these flights, and only the files in the work directory are
        // compared.
        r.w.state.Task_Loaded = False_Flag;
        r.sim.Flight = flight;
        r.w.Click("WenLog", "IGC");
        EXPECT_EQ(r.Work("wenlog.igc"), flight) << name;
        EXPECT_EQ(r.Work("wenlog.csv"), Track_Of(flight)) << name;
        if (std::string_view(name).find("gnss") != std::string_view::npos) {
            // The end of a track line is the new-segment flag and the altitude. The pressure
            // altitude of this fix is zero, so the 231 has to be its GNSS altitude.
            EXPECT_NE(r.Work("wenlog.csv").find(",1,231\r\n"), std::string::npos);
        }
    }
}

// A logger whose pressure sensor gave up part way: from then on each fix
// takes its GNSS altitude, as the IGC reader and the KML and GPX files have
// it, not 0 for the rest of the flight.
TEST(WenLogIGC, AFixWithoutPressureAltitudeTakesItsGnssAltitude) {
    // Each B record ends in the pressure altitude and the GNSS altitude, five digits each. The
    // first fix has 1500 and 1520, the other two have 0 with 1530 and 1540.
    const std::string flight = "AXXX\r\nHFDTE271226\r\n"
                               "B1000004530000N00700000EA0150001520\r\n"
                               "B1000014530000N00700000EA0000001530\r\n"
                               "B1000024530000N00700000EA0000001540\r\n";
    Rig r;
    r.w.state.Task_Loaded = False_Flag;
    r.sim.Flight = flight;
    r.w.Click("WenLog", "IGC");
    const std::string track = r.Work("wenlog.csv");
    EXPECT_EQ(track, Track_Of(flight));
    const std::vector<std::string> lines = Split_Lines(track);
    ASSERT_EQ(lines.size(), 3u);
    // The first fix keeps its pressure altitude although it also has a GNSS altitude of 1520; the
    // GNSS value is taken where the pressure altitude is 0.
    const std::vector<Single> heights = {1500, 1530, 1540};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Parse_Track_Line(lines[i])->Altitude, heights[i]) << lines[i];
}

TEST(WenLogIGC, AFlightCutOffIsReportedAndNotFiled) {
    Rig r;
    r.sim.Stop_At = std::string(Flight).find("B140510") + 10;
    // Queued for the box that reports the broken download, which opens while the click is being
    // handled.
    r.w.prompter.Answer_Message(Answer::OK);
    r.w.Click("WenLog", "IGC");
    const std::string flight(Flight);
    // The five whole lines are kept in the work file, and the started sixth line is dropped
    // instead of being written half.
    EXPECT_EQ(r.Work("wenlog.igc"), flight.substr(0, flight.find("B140510")));
    // Pilot number 42 had already arrived with the header, so the names of both files were known.
    // They are still not written.
    EXPECT_FALSE(std::filesystem::exists(r.w.state.Task_Directory + "/PILOTDATA/00042TRK.csv"));
    EXPECT_FALSE(std::filesystem::exists(r.w.state.Task_Directory + "/IGC/42TASK1.IGC"));
    ASSERT_EQ(r.w.prompter.Texts().size(), 1u);
    EXPECT_NE(
        r.w.prompter.Texts()[0].find("did not arrive whole (the logger stopped inside line 6)"),
        std::string::npos);
}

TEST(WenLogIGC, ASilentLoggerListsTheProblemLines) {
    Rig r;
    r.sim.Silent = true;
    r.w.Click("WenLog", "IGC");
    const auto lines = r.Lines();
    for (const char* l : {" Problem  establishing a communication ", " Is the Logger switched on?",
                          " Is the COM1 Port correct ?", "0"})
        EXPECT_TRUE(Has_Line_In(lines, l)) << l;
    EXPECT_TRUE(std::filesystem::is_empty(r.w.state.Task_Directory + "/PILOTDATA"));
}

// The zone is set to 7 beforehand, so a line that is refused can be told from one that is taken:
// UTC is not a number and 20 is out of range, and both leave the 7. Spaces around the number are
// accepted. The message gives the zone in force, also when the line was refused.
TEST(WenLogIGC, TimeZoneLineTakesOnlyAnOffsetACompetitionCanHave) {
    const struct {
        const char* line;
        Integer zone;
    } cases[] = {{"HFTZN+02", 2}, {"HFTZN -5 ", -5}, {"HFTZNUTC", 7}, {"HFTZN+20", 7}};
    for (const auto& c : cases) {
        Rig r;
        r.w.state.Time_Zone = 7;
        r.w.state.Task_Loaded = False_Flag;
        r.sim.Flight = std::string("HFDTE150605\r\n") + c.line + "\r\nG00\r\n";
        r.w.Click("WenLog", "IGC");
        EXPECT_EQ(r.w.state.Time_Zone, c.zone) << c.line;
        EXPECT_TRUE(Has_Line_In(r.Lines(), " Found Timezone offset " + std::to_string(c.zone)));
    }
}

TEST(WenLogCommands, TimeZoneStoreAndGet) {
    // The offset is sent with a sign and two digits, and zero counts as positive: 0 goes out as
    // +00 and -5 as -05.
    for (const auto& [zone, sent] :
         {std::pair{0, "$PWEN,SETTMZ,+00,*"}, std::pair{-5, "$PWEN,SETTMZ,-05,*"},
          std::pair{10, "$PWEN,SETTMZ,+10,*"}}) {
        Rig r;
        r.w.state.Time_Zone = zone;
        r.w.Click("WenLog", "StoreGMT");
        // The whole list is compared, so one click sends this one command and no other.
        EXPECT_EQ(r.sim.Commands, std::vector<std::string>{sent});
        EXPECT_TRUE(r.sim.Host_Errors.empty());
    }
    Rig r;
    r.sim.Time_Zone_Text = "+03";
    r.w.Click("WenLog", "GetTMZ");
    EXPECT_EQ(r.w.state.Time_Zone, 3);
    // The reply changes the program's time zone but not the box, which still shows the 0 it was
    // opened with.
    EXPECT_EQ(r.w.Control<QLineEdit>("WenLog", "Text2")->text(), "0"); // keeps its text
    // A reply that is no number leaves the time zone as it was, at 3 from the reply before.
    r.sim.Time_Zone_Text = "XX";
    r.w.Click("WenLog", "GetTMZ");
    EXPECT_EQ(r.w.state.Time_Zone, 3);
}

TEST(WenLogCommands, PilotNumberQueryAndPut) {
    Rig r;
    r.w.Click("WenLog", "QueryPilNr");
    EXPECT_EQ(r.w.state.Current_Pilot.Pilot_Number, 42);
    EXPECT_TRUE(Has_Line_In(r.Lines(), "Pilot Number is 42"));

    // Put is confirmed by reading the number back.
    r.w.prompter.Answer_Message(Answer::Yes)
        .Answer_Input("1234567")
        .Answer_Input("smith")
        .Answer_Message(Answer::OK);
    r.w.Click("WenLog", "PutPilNr");
    // The answer of seven digits is cut to its first five, 1234567 becoming 12345.
    EXPECT_EQ(r.sim.Pilot_Number, 12345);
    // The name is stored in capitals and filled with spaces to 20 characters.
    EXPECT_EQ(r.w.state.Current_Pilot.Pilot_Name, Fixed("SMITH", 20));
    EXPECT_TRUE(Has_Line_In(r.sim.Commands, "$PWEN,SETPNR,12345,*"));
    EXPECT_EQ(r.w.prompter.Texts().back(), "Pilot Number set and Track memory erased");

    // A logger that keeps its old number is not reported as set.
    r.sim.Ignore_Pilot = true;
    r.w.prompter.Answer_Message(Answer::Yes)
        .Answer_Input("123")
        .Answer_Input("x")
        .Answer_Message(Answer::OK);
    r.w.Click("WenLog", "PutPilNr");
    // A short number is filled with zeros to five digits for the logger, while the message to the
    // operator shows it as 123.
    EXPECT_TRUE(Has_Line_In(r.sim.Commands, "$PWEN,SETPNR,00123,*"));
    EXPECT_NE(r.w.prompter.Texts().back().find("did not confirm pilot number 123"),
              std::string::npos);

    // An empty answer sends nothing.
    const auto sent = r.sim.Commands.size();
    // The question is answered with Yes, so the empty number is what stops the command. The count
    // taken before the click shows that not even a query is sent.
    r.w.prompter.Answer_Message(Answer::Yes).Answer_Input("");
    r.w.Click("WenLog", "PutPilNr");
    EXPECT_EQ(r.sim.Commands.size(), sent);
}

TEST(WenLogWindow, OpeningModesAndTimeZoneBox) {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::WenLog};
    Logger_Windows w{sim, true};
    w.state.Current_Pilot.Pilot_Number = 9;
    w.state.Time_Zone = -3;
    w.Open("WenLog");
    // Opening the window clears the pilot number, so a number left from an earlier pilot cannot be
    // used for the next download. The time zone is kept.
    EXPECT_EQ(w.state.Current_Pilot.Pilot_Number, 0);
    auto* zone = w.Control<QLineEdit>("WenLog", "Text2");
    EXPECT_EQ(zone->text(), "-3");
    zone->setText("20"); // no competition's offset
    // The box may hold a text the program does not accept; the time zone then stays at its last
    // good value.
    EXPECT_EQ(w.state.Time_Zone, -3);
    zone->setText("4");
    EXPECT_EQ(w.state.Time_Zone, 4);

    // QAbstractButton is the common base of push buttons and radio buttons, so one lookup serves
    // both kinds.
    auto control = [&](const char* name) { return w.Control<QAbstractButton>("WenLog", name); };
    // A speed other than 38400 is chosen first, so that the check below shows the MLR mode itself
    // moving the choice to 38400.
    control("baud192")->click();
    control("MLRopt")->click();
    for (const char* name : {"rcvid", "sendid", "eraseflash", "baud48", "baud576"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    EXPECT_TRUE(control("Baud384")->isChecked());
    // Commands leave the MLR mode's buttons as the mode has them.
    w.Click("WenLog", "StoreGMT");
    EXPECT_FALSE(control("rcvid")->isEnabled());
    control("LOGITopt")->click();
    for (const char* name : {"rcvid", "sendid", "eraseflash", "baud48", "baud576"})
        EXPECT_TRUE(control(name)->isEnabled()) << name;
    // Going back to the Log_It mode enables the buttons again but does not bring back the speed
    // chosen before.
    EXPECT_TRUE(control("Baud384")->isChecked());
}

TEST(WenLogWindow, NmeaMonitorRunsUntilStopOrClose) {
    for (const bool by_close : {false, true}) {
        Rig r;
        auto* start = r.w.Control<QPushButton>("WenLog", "ReadNMEA");
        auto* stop = r.w.Control<QPushButton>("WenLog", "StopNMEA");
        EXPECT_FALSE(stop->isEnabled());
        // Clicked directly, because the monitor runs until it is stopped and a click that waited
        // for its end would not return.
        start->click();
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_FALSE(start->isEnabled());
        auto* window = qobject_cast<Logger_Window*>(r.w.host.Window("WenLog"));
        EXPECT_TRUE(window->Transfer_Running());
        if (by_close) {
            window->close(); // returns once the monitor has ended
        } else {
            // The click asks the monitor to end. The start button is looked at after the wait,
            // when the monitor has really ended.
            stop->click();
            window->Wait_For_Transfer();
            EXPECT_TRUE(start->isEnabled());
        }
        // The window and its buttons are used here after close(), so closing must leave the window
        // object in existence.
        EXPECT_FALSE(window->Transfer_Running());
        EXPECT_FALSE(stop->isEnabled());
    }
}

TEST(WenLogNumbers, OutOfRangeNumbersAreRefusedBeforeTheyAreCast) {
    // A reply past 32 bits is no number the logger gives.
    EXPECT_EQ(Wenlog_Whole_Number("3333333333"), std::nullopt);
    // One below the smallest 32-bit number. The next line has the largest one, with a leading
    // space, a plus sign and a line end, all of which are accepted.
    EXPECT_EQ(Wenlog_Whole_Number("-2147483649"), std::nullopt);
    EXPECT_EQ(Wenlog_Whole_Number(" +2147483647\r\n"), 2147483647);
    EXPECT_EQ(Wenlog_Whole_Number("1e18"), std::nullopt);
    // An altitude the five digits cannot hold is held to them; one below
    // zero (or not a number) is 0.
    struct Case {
        Single altitude;
        // The validity letter and then the altitude twice, first as pressure and then as GNSS
        // altitude, with five digits each.
        std::string fields; // columns 25-35
    };
    // The letter follows the altitude given and not the digits written: -5 is written as 00000 and
    // keeps its A, while an altitude of exactly 0 gives V. 1e18 is held to 99999.
    for (const Case& c : std::vector<Case>{{1e18f, "A9999999999"},
                                           {-5.0f, "A0000000000"},
                                           {1523.4f, "A0152301523"},
                                           {0.0f, "V0000000000"}}) {
        std::string igc;
        // 487778709 in the track file's seconds is 14:05:09 on 15 June 2005. The latitude -25.5 is
        // 25 degrees 30 minutes south and the longitude 28.25 is 28 degrees 15 minutes east, in
        // thousandths of a minute.
        Append_Wenlog_B_Record(igc, Track_Line{-25.5, 28.25, 487778709, 0, c.altitude});
        EXPECT_EQ(igc, "B140509" + std::string("2530000S02815000E") + c.fields + "\r\n")
            << c.altitude;
    }
}

TEST(WenLogBinary, IGCFileFromTheFixesInUTC) {
    Rig r;
    r.w.state.Time_Zone = 2; // the IGC file stays in UTC
    // This download is given the pilot by the operator, number first and then name, and the track
    // is filed under that number.
    r.w.prompter.Answer_Input("17").Answer_Input("PILOT");
    using test::Sim_Raw;
    const int32_t t = 802879509; // 2005-06-15 14:05:09 UTC since 1980-01-06
    // Altitudes are in tenths of a metre, 15230 being 1523 m. The third fix is a day and two
    // seconds after the first, so the file has to cross a date. Its longitude is less than one
    // degree west, so the degrees are 0 and west must come from the sign of the whole value.
    r.sim.Pmlr.Fixes = {{1, t, Sim_Raw(-25.7466203), Sim_Raw(28.1838417), 15230, 1},
                        {2, t + 1, Sim_Raw(-25.7466203), Sim_Raw(28.1838417), 0, 0},
                        {3, t + 86402, Sim_Raw(-25.25123), Sim_Raw(-0.4567), 1000, 1}};
    r.w.Click("WenLog", "down");
    // The binary download writes WenLog.igc and WenLog.csv, and the IGC download wenlog.igc and
    // wenlog.csv. Where file names are case-sensitive these are different files.
    EXPECT_EQ(r.Work("WenLog.igc"),
              Read_File(std::string(QV_TEST_DATA) + "/nmea_loggers/wenlog_binary.igc"));
    const std::string track = r.Work("WenLog.csv");
    EXPECT_EQ(std::count(track.begin(), track.end(), '\n'), 3);
    EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), track);
    EXPECT_EQ(r.sim.Pmlr.Transfer_Bauds, std::vector<int>{38400});
}

// The operator raises the debug level once the binary download is under
// way (the download starts at 0).
struct Debug_Raised_During_Download : test::Simulated_Instrument {
    // sim and debug are references to objects of the test, which must outlive this one. debug is
    // the same object the running download reads.
    IGC_Logger_Simulator& sim;
    Wenlog_Debug& debug;
    int level;
    Debug_Raised_During_Download(IGC_Logger_Simulator& s, Wenlog_Debug& d, int l)
        : sim(s), debug(d), level(l) {}
    // The logger gets the bytes first, and then the level is raised if the track command is among
    // them. The command has to arrive within one call to be recognised.
    void Receive(std::string_view bytes, int64_t now_us) override {
        sim.Receive(bytes, now_us);
        if (bytes.find("$PMLR,24,02,") != std::string_view::npos) debug = level;
    }
    // Everything else is passed straight to the simulator, so timing and speed are those of the
    // logger itself.
    std::string Take_Due(int64_t now_us) override { return sim.Take_Due(now_us); }
    std::optional<int64_t> Next_Due() const override { return sim.Next_Due(); }
    void Line_Baud(int baud) override { sim.Line_Baud(baud); }
};

TEST(WenLogBinary, TheDebugLevelsListEveryByteAndFrame) {
    const test::Sim_Fix fix = test::Sim_Track(1)[0];
    const std::string debut = test::Sim_Debut_Frame(), fin = test::Sim_Fin_Frame(),
                      data = test::Sim_Data_Frame(test::Sim_Fix_Bytes(fix), 1);
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::WenLog};
        sim.Pmlr.Fixes = {fix};
        Wenlog_Debug debug{0};
        Debug_Raised_During_Download raised(sim, debug, level);
        test::Pmlr_Fixture f(raised, pmlr::Logger::Log_It);
        f.job.settings.Baud = 38400;
        // Called directly with the fixture's job, without a window, so that the list holds the
        // download's own lines and nothing else.
        Wenlog_Binary_Download(f.job, debug);
        // The list expected is built up in the order in which the download handles the frames:
        // DEBUT, data, FIN, and then the search for another DEBUT.
        std::vector<std::string> want{"Using $PMLR,24,02,0101,0399"};
        // Reading a frame lists each byte on a line of its own and then the length. The spelling
        // of the length line is the program's and has to match.
        auto read = [&](const std::string& frame) {
            for (const char c : frame)
                want.push_back(pmlr::Byte_Line(static_cast<uint8_t>(c)));
            want.push_back(" lenght " + std::to_string(frame.size()));
        };
        // Both levels list the whole frame again; level 2 adds the three characters from offset 4,
        // where a frame's word begins.
        auto after_read = [&](const std::string& frame) {
            want.push_back(frame);
            if (level == 2) want.push_back(frame.substr(4, 3));
        };
        // The type is listed as a number: 68 for the D of DEBUT, 70 for the F of FIN and 0 for a
        // data frame.
        auto dispatch = [&](int type) {
            want.push_back(" cc 1");
            want.push_back(" b1 " + std::to_string(type));
        };
        read(debut);
        want.push_back("Found a DEBUT ? DEBUT");
        dispatch('D');
        want.push_back("Debut ");
        want.push_back("1"); // the link's own line: the data frame's entry count
        read(data);
        after_read(data);
        dispatch(0);
        want.push_back("<the fix>");
        read(fin);
        after_read(fin);
        want.push_back("found Fin ");
        dispatch('F');
        want.push_back(" FIN ");
        want.push_back(" lenght 0"); // the logger has no more to send
        want.push_back(" No more DEBUT, done ");
        want.push_back(" and end of xfer ");
        // An assertion, since the line of the fix is taken from the real list by its position in
        // the expected one.
        ASSERT_EQ(f.list.Lines.size(), want.size());
        const auto at = std::find(want.begin(), want.end(), "<the fix>") - want.begin();
        // The text of this line is not fixed by this test: it is copied from the real list so that
        // the whole lists can be compared, and only its start, the point number 1, is checked.
        want[at] = f.list.Lines[at];
        EXPECT_EQ(f.list.Lines[at].substr(0, 2), "1 ");
        EXPECT_EQ(f.list.Lines, want);
    }
}

// The exports a filed download hands on.
struct Recording_Exports : Download_Exports {
    std::vector<std::string> Tracks;
    // Each call is kept, so a test sees both the path handed on and how often it was.
    void After_Download(const std::string& track_path) override { Tracks.push_back(track_path); }
};

TEST(WenLogBinary, EveryTransferOfTheMemoryGoesIntoOneTrackThenTheExports) {
    Rig r;
    Recording_Exports exports;
    // The services hold a pointer to this object, so it has to exist for as long as downloads run.
    r.w.services.exports = &exports;
    r.w.prompter.Answer_Input("17").Answer_Input("PILOT");
    // Two tracks in the memory: the second follows the first's FIN.
    r.sim.Pmlr.Fixes = test::Sim_Track(3);
    std::string second;
    // The second track has the same point numbers as the first but a start time of its own.
    for (const auto& f : test::Sim_Track(2, 1, 890000000))
        second += test::Sim_Fix_Bytes(f);
    // These frames follow the first track's data, and the FIN that the simulator sends at the end
    // then closes the second track. That makes the two FIN lines counted below.
    r.sim.Pmlr.After_Data =
        test::Sim_Fin_Frame() + test::Sim_Debut_Frame() + test::Sim_Data_Frame(second, 2);
    r.w.Click("WenLog", "down");
    const std::string track = r.Work("WenLog.csv");
    EXPECT_EQ(std::count(track.begin(), track.end(), '\n'), 5);
    // A track line has five fields and so four commas: 5 * 4 = 20 shows that no line is broken or
    // run into another.
    EXPECT_EQ(std::count(track.begin(), track.end(), ','), 20);
    const auto lines = r.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " FIN "), 2);
    EXPECT_TRUE(Has_Line_In(lines, " No more DEBUT, done "));
    EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), track);
    // Two tracks were in the memory, but the exports are called once, with the one file that holds
    // both.
    EXPECT_EQ(exports.Tracks, std::vector<std::string>{r.w.state.Work_Directory + "/WenLog.csv"});
}

TEST(WenLogBinary, ATransferBrokenOffIsNotFiled) {
    Rig r;
    r.sim.Pmlr.Fixes = test::Sim_Track(120);
    // The logger stops at the second data frame, so 56 of the 120 fixes have arrived. They are not
    // filed, since a part of a track could be taken for the whole.
    r.sim.Pmlr.Inject(test::Pmlr_Simulator::Fault::Stop, 1);
    r.w.prompter.Answer_Message(Answer::OK);
    r.w.Click("WenLog", "down");
    EXPECT_TRUE(Has_Line_In(r.Lines(), " Not a complete sentence "));
    EXPECT_TRUE(std::filesystem::is_empty(r.w.state.Task_Directory + "/PILOTDATA"));
    ASSERT_EQ(r.w.prompter.Texts().size(), 1u);
}

// More fixes than a 16-bit count holds, on a present-day date (ten-digit
// GPS seconds): every one is filed, in order.
TEST(WenLogBinary, AFullMemoryOf32768FixesIsFiledWhole) {
    constexpr int Fixes = 32768;
    Rig r;
    r.w.prompter.Answer_Input("17").Answer_Input("PILOT");
    // The logger counts from 6 January 1980, ten years before QV's GPS
    // seconds: 1,481,100,800 there is 1,166,000,000 (December 2026) here.
    r.sim.Pmlr.Fixes = test::Sim_Track(Fixes, 1, 1481100800);
    r.w.Click("WenLog", "down");
    const std::string track = r.Work("WenLog.csv");
    const std::vector<std::string> lines = Split_Lines(track);
    // An assertion, because the first and last lines are used below and an empty list has neither.
    ASSERT_EQ(lines.size(), static_cast<size_t>(Fixes));
    const std::optional<Track_Line> first = Parse_Track_Line(lines.front());
    const std::optional<Track_Line> last = Parse_Track_Line(lines.back());
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->Fix_Time, 1166000000);
    // The fixes are one second apart, so the last is 32767 seconds after the first, at 1166032767.
    // Had a fix been lost or moved, the number of lines or this time would be wrong.
    EXPECT_EQ(last->Fix_Time, 1166000000 + Fixes - 1);
    EXPECT_EQ(Read_File(r.w.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), track);
}

TEST(WenLogCommands, EraseIsReportedOnlyWhenTheMemoryIsEmptyAfter) {
    for (const bool ignore : {false, true}) {
        Rig r;
        r.sim.Pmlr.Fixes = test::Sim_Track(5);
        r.sim.Pmlr.Ignore_Erase = ignore;
        // The first answer is for the question before the erase, the second for the box that
        // reports the result.
        r.w.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::OK);
        r.w.Click("WenLog", "eraseflash");
        // The simulator itself shows whether the memory was cleared. The message has to follow
        // from that and not from the command having been sent.
        EXPECT_EQ(r.sim.Pmlr.Erased, !ignore);
        const std::string said = r.w.prompter.Texts().back();
        if (ignore) {
            EXPECT_NE(said.find("did not confirm"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "Track memory erased");
        }
    }
}

TEST(WenLogCommands, DumpListsTheLinesAndTheDebugLevelAddsTheirLengths) {
    Rig r;
    r.w.Click("WenLog", "dumpit");
    EXPECT_EQ(r.sim.Commands, std::vector<std::string>{"$DUMPIT,*"});
    EXPECT_EQ(r.Lines(), r.sim.Dump_Lines);
    r.w.Control<QLineEdit>("WenLog", "idbugtxt")->setText("1");
    r.w.Click("WenLog", "dumpit");
    // Each dumped line has 16 characters and CR LF, 18 bytes. Both lines are waiting at first,
    // which gives 36, and 18 are left when the second is read.
    EXPECT_EQ(r.Lines(),
              (std::vector<std::string>{"MS Comm input buffer Byte count 36", " Bytes 18",
                                        r.sim.Dump_Lines[0], "MS Comm input buffer Byte count 18",
                                        " Bytes 18", r.sim.Dump_Lines[1]}));
    // Level 2: every byte, the one after the CR without " b1 is ".
    r.sim.Dump_Lines = {"AB"};
    r.w.Control<QLineEdit>("WenLog", "idbugtxt")->setText("2");
    r.w.Click("WenLog", "dumpit");
    // The line AB arrives as 4 bytes, each listed in decimal, in hex and as a character: A is 65
    // and 41. At level 2 the finished line is listed twice.
    EXPECT_EQ(r.Lines(),
              (std::vector<std::string>{"MS Comm input buffer Byte count 4", " b1 is 65 41 A",
                                        " b1 is 66 42 B", " b1 is 13 D \r", "10 A \n", " Bytes 4",
                                        "AB", "AB"}));
    r.sim.Dump_Lines = {"0000 FF FF FF FF", "0010 FF FF FF FF"};
    // A download starts at level 0 again.
    r.w.Click("WenLog", "IGC");
    r.w.Click("WenLog", "dumpit");
    // The plain lines alone show that the level is back at 0, although the box was last set to 2.
    EXPECT_EQ(r.Lines(), r.sim.Dump_Lines);
}

TEST(WenLogCommands, ReceiveIdListsTheThreeFields) {
    Rig r;
    r.w.Click("WenLog", "rcvid");
    // The command is listed first and then the three fields of the reply, with the spaces that pad
    // them kept.
    EXPECT_EQ(r.Lines(),
              (std::vector<std::string>{"$PMLR,26,01,01,0339", "B9 is COMP01ABC",
                                        "C10  is    42     ", "DEF19 is SN00004711FW 2.10 1"}));
}

TEST(WenLogPty, IGCDownloadEndToEnd) {
    IGC_Logger_Simulator sim{IGC_Logger_Simulator::Kind::WenLog};
    test::Pty_Instrument pty(sim, 4800);
    if (pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
    // Set before Start, so the simulated logger follows the line speed from the first byte on.
    pty.Follow_Line_Speed = true;
    sim.Flight = Flight;
    pty.Start();
    Logger_Windows w(sim, false, pty.Device());
    w.Open("WenLog");
    w.Click("WenLog", "IGC");
    pty.Stop();
    for (const auto& e : sim.Host_Errors)
        ADD_FAILURE() << e;
    // Exactly one command, and it arrives at 57600 although the line starts at 4800: the switch
    // has to work on the terminal itself and not just on the fake port.
    EXPECT_EQ(sim.Command_Bauds, std::vector<int>{57600});
    EXPECT_EQ(Read_File(w.state.Work_Directory + "/wenlog.igc"), Flight);
    EXPECT_EQ(Read_File(w.state.Task_Directory + "/PILOTDATA/00042TRK.csv"), Track_Of(Flight));
}

} // namespace
} // namespace qv

// As in the other window tests, Run_Qt_Tests takes the place of the stock main because widgets are
// built.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
