// The Galileo window driven offscreen through its named controls against
// the simulated instrument on the fake port with the virtual clock: its
// settings and Delay, the slow and fast uploads, the pilot-ID waypoint, and
// the polled downloads Score1 and Score2.
#include "brauniger_flight.h"
#include "brauniger_window_fixture.h"
#include "core/files.h"
#include "formats/igc_reader.h"
#include "instruments/brauniger/brauniger_track.h"
#include "instruments/brauniger/ui/galileo_window.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QLineEdit>

namespace qv::test {
namespace {

using brauniger::Galileo;

// Drives the Galileo window through its buttons and fields and checks what reached the simulated
// instrument, the files, the list and the virtual clock. Galileo_Shell adds typed access to the
// window and its list to the shared window fixture. A test sets up the simulator and queues the
// operator's answers before the click, then calls Wait before it checks a transfer's results. The
// download tests cover both outcomes: a whole flight is saved, converted and filed for the pilot,
// while an incomplete one leaves the earlier files and the task folders untouched.
struct Galileo_Shell : Window_Shell {
    Galileo* Open_Galileo() { return qobject_cast<Galileo*>(host.Open_Window("Galileo")); }
    std::vector<std::string> List(Galileo* w) {
        return List_Lines(w->findChild<QListWidget*>("List1"));
    }
    bool Listed(Galileo* w, const std::string& line) {
        const auto l = List(w);
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

TEST(GalileoWindow, ItsOwnControlsAndSettingsWithTheDelay) {
    Galileo_Shell shell;
    // The settings are read as the window opens, so the ini file has to be there first.
    shell.dir.Write(
        "prog/qv.ini",
        "[COMPEO]\r\nCOMPEO_COMPORT=2\r\nCOMPEO_DELAY=2\r\nCOMPEO_BUFFER_SIZE=4096\r\n");
    Galileo* w = shell.Open_Galileo();
    ASSERT_TRUE(w);
    EXPECT_EQ(From_Q(w->windowTitle()), "old Braeuniger Galileo / COMPEO  Serial Interface -");
    EXPECT_EQ(w->Port_Number, 2);
    EXPECT_EQ(w->Pause_Count, 2);
    // The pause is one second more than the count, so COMPEO_DELAY=2 gives 3.0.
    EXPECT_EQ(w->Pause_Seconds, 3.0);
    EXPECT_EQ(w->Buffer_Size, 4096); // not forced to 32760 here
    EXPECT_EQ(From_Q(w->findChild<QLineEdit*>("delaytext")->text()), "1");
    EXPECT_EQ(From_Q(w->findChild<QLineEdit*>("Buftext")->text()), "4096");
    EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label1")->text()),
              " Outdated code, use COMPEO  or COMPETINO instead ");
    EXPECT_FALSE(w->findChild<QPushButton*>("NewScore"));
    EXPECT_FALSE(w->findChild<QPushButton*>("reqrte")->isEnabled());
    EXPECT_EQ(From_Q(w->findChild<QPushButton*>("rqtrk")->text()), "Score1");
    EXPECT_EQ(shell.List(w).size(), 23u);
    EXPECT_EQ(shell.List(w)[12], " Or try the WenLog interface ");

    // Delay 0 pauses one second, a negative one not at all.
    w->findChild<QLineEdit*>("delaytext")->setText("0");
    EXPECT_EQ(w->Pause_Seconds, 1.0);
    w->findChild<QLineEdit*>("delaytext")->setText("-3");
    // The sum is not clipped at zero: -3 + 1 leaves -2.0, which means no pause.
    EXPECT_EQ(w->Pause_Seconds, -2.0);
    w->findChild<QLineEdit*>("delaytext")->setText("x");
    // Text that is no number is ignored and the last good count, -3, stays.
    EXPECT_EQ(w->Pause_Count, -3);
    w->findChild<QLineEdit*>("delaytext")->setText("4");
    Window_Shell::Click(w, "saveset");
    // Saving writes the same values to the program's ini file and to the one named after the
    // competition ID. The delay is the 4 just typed, while port and buffer size are as loaded.
    for (const std::string& file :
         {shell.state.Program_Ini_File, shell.dir.File("prog/inifiles/TEST12.ini")}) {
        EXPECT_EQ(Read_Ini_Value(file, "COMPEO", "COMPEO_DELAY", ""), "4") << file;
        EXPECT_EQ(Read_Ini_Value(file, "COMPEO", "COMPEO_BUFFER_SIZE", ""), "4096") << file;
        EXPECT_EQ(Read_Ini_Value(file, "COMPEO", "COMPEO_COMPORT", ""), "2") << file;
    }
}

TEST(GalileoWindow, UploadsPauseByTheDelaySlowOrFast) {
    // The flag picks the sentence expected: true for the form with name and altitude fields, false
    // for the short form that ends at the code.
    const std::pair<const char*, bool> buttons[] = {
        {"sendGwpt", true}, {"gafast", true}, {"sendwpt", false}, {"cofast", false}};
    for (const auto& [button, compeo] : buttons) {
        SCOPED_TRACE(button);
        Galileo_Shell shell;
        Galileo* w = shell.Open_Galileo();
        w->findChild<QLineEdit*>("delaytext")->setText("2");
        Window_Shell::Click(w, button);
        w->Wait();
        ASSERT_EQ(shell.sim.Uploaded.size(), 2u);
        // The position goes out in degrees and minutes: 45.51 is 45 degrees and 0.51 * 60 = 30.6
        // minutes, so 4530.600. The altitude 1234.7 is cut to 1234, not rounded.
        EXPECT_EQ(shell.sim.Uploaded[0],
                  Sim_Sentence(compeo ? "PBRWPR,4530.600,N,00630.600,E,,A01              ,1234"
                                      : "PBRWPR,4530.600,N,00630.600,E,A01   "));
        EXPECT_EQ(shell.sim.Upload_Times[1] - shell.sim.Upload_Times[0], 3000000);
        // The last sentence is followed by a pause too, so two uploads give two pauses.
        EXPECT_EQ(shell.fake_clock.Pauses, (std::vector<double>{3.0, 3.0}));
        EXPECT_TRUE(shell.prompter.Log.empty()); // no pilot-ID question here
    }
}

TEST(GalileoWindow, SerialNumberAnswerIsListedUnderItsOneHeading) {
    Galileo_Shell shell;
    Galileo* w = shell.Open_Galileo();
    Window_Shell::Click(w, "pbrsnp");
    w->Wait();
    EXPECT_EQ(shell.sim.Host_Bytes, "$PBRSNP,*21\r\n");
    // The whole list is compared, so whatever it showed on opening must be gone. The answer is
    // listed without its line end.
    EXPECT_EQ(shell.List(w), (std::vector<std::string>{" Serial Number and Pilot Name ",
                                                       "$PBRSNP,COMPEO,04711,JOHN SMITH*" +
                                                           Sim_Checksum(shell.sim.Serial_Answer)}));
}

// The waypoint list without a pilot search, read with the patience of the
// window's Delay: an instrument that answers slowly is read to its end.
TEST(GalileoWindow, WaypointListAtTheDelaysPaceWithoutPilotSearch) {
    Galileo_Shell shell;
    shell.sim.Waypoints = {Launch, Pilot_42};
    // The default Delay of 1 pauses two seconds, so the first answer comes only after more than
    // one such pause, and each further sentence keeps the reader waiting again.
    shell.sim.Reply_Delay_Us = 3500000;
    shell.sim.Sentence_Gap_Us = 1500000;
    // Pilot_42 is in the instrument's list, so a pilot search would replace this 7; that it is
    // still 7 at the end shows none was made.
    shell.state.Current_Pilot.Pilot_Number = 7;
    Galileo* w = shell.Open_Galileo();
    Window_Shell::Click(w, "reqwpt");
    w->Wait();
    EXPECT_EQ(shell.sim.Host_Bytes, "$PBRWPS,*38\r\n");
    EXPECT_EQ(shell.dir.Read("work/COMPEO_wpt.csv"),
              "\"A01   \",45.51,6.51,1234,\"LAUNCH                                  \"\r\n"
              "\"TEST12\",49,98,42,\"TEST1200042 ALPHA                       \"\r\n");
    EXPECT_EQ(shell.List(w).size(), 2u);
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 7);
    EXPECT_EQ(From_Q(w->windowTitle()), "old Braeuniger Galileo / COMPEO  Serial Interface -");
}

TEST(GalileoWindow, PilotIdWaypointCarriesWhatThePilotSearchReads) {
    Galileo_Shell shell;
    Galileo* w = shell.Open_Galileo();
    shell.prompter.Answer_Input("42").Answer_Input("alpha");
    Window_Shell::Click(w, "crpilid");
    w->Wait();
    ASSERT_EQ(shell.sim.Uploaded.size(), 1u);
    // The name field joins the competition ID TEST12, the pilot number padded to five digits and
    // the name in capitals; the altitude field carries the number again as 0042.
    EXPECT_EQ(shell.sim.Uploaded[0],
              Sim_Sentence("PBRWPR,4400.000,N,09400.000,E,,TEST1200042 ALPHA,0042"));
    EXPECT_EQ(shell.fake_clock.Pauses, (std::vector<double>{2.0, 2.0}));
    EXPECT_NE(shell.dir.Read("comp/qvlog.csv").find("CREATE_PILOTID"), std::string::npos);
}

TEST(GalileoWindow, Score1PollsTheFlightFilesItAndMatchesTheIgcReader) {
    Galileo_Shell shell;
    shell.Load_Task();
    const std::string flight = Brauniger_Flight(120, 23 * 3600 + 59 * 30);
    // Lines after the G record are not read.
    shell.sim.Igc_Flight = flight + "LAFTER THE G RECORD\r\n";
    // Seven bytes at a time breaks the lines across reads, so the download has to join them.
    shell.sim.Igc_Chunk = 7;
    shell.sim.Igc_Pause_At = 1000;
    shell.sim.Igc_Pause_Us = 15000000; // within 11 pauses of two seconds
    Galileo* w = shell.Open_Galileo();
    shell.prompter.Answer_Input("42").Answer_Input("alpha");
    Window_Shell::Click(w, "rqtrk");
    w->Wait();
    EXPECT_EQ(shell.sim.Host_Bytes, "$PBRIGC,*21\r\n");
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), flight);
    EXPECT_EQ(shell.dir.Read("work/COMPEO_trk.csv"), Track_Of(flight));
    EXPECT_EQ(shell.dir.Read("comp/task3/PILOTDATA/00042TRK.csv"), Track_Of(flight));
    EXPECT_EQ(shell.dir.Read("comp/task3/IGC/42TASK3.IGC"), flight);
    // Two copies go to the IGC folder: the short name checked above, and one long name with the
    // competition and task in it.
    int long_names = 0;
    for (const auto& e : std::filesystem::directory_iterator(shell.dir.File("comp/task3/IGC")))
        long_names += e.path().filename().string().find("-TEST12-TASK3-") != std::string::npos;
    EXPECT_EQ(long_names, 1);
    const std::vector<std::string> listed = shell.List(w);
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4),
              (std::vector<std::string>{"buffer size used 1024", " Using COM Port 1",
                                        "Using " + shell.dir.File("work/COMPEO_trk.csv"),
                                        " Closing files "}));
    EXPECT_TRUE(shell.Listed(w, "Done "));
    // HFDTE150726 is read as day, month, year: 15 July 2026.
    EXPECT_TRUE(shell.Listed(w, " Flight date is 2026-07-15"));
    // Counts all lines, not just fixes: 3 header lines, 120 B records, the L line and the G record
    // make 125.
    EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label1")->text()), " received 125");
}

// Score1 ends at the G record. A GPS sentence whose "$" was lost starts
// with G too: it is no G record, and the flight after it is read whole
// (a GPS on the instrument's port is not taken for a flight that ended).
TEST(GalileoWindow, Score1TakesNoSentenceStartingWithGForTheGRecord) {
    Galileo_Shell shell;
    shell.Load_Task();
    const std::string flight = Brauniger_Flight(30);
    // Looking for the line break as well skips the capital B's inside the header lines; adding 2
    // steps over the break to the B itself. The foreign sentence therefore lands between the
    // header and the first fix.
    const size_t first_b = flight.find("\r\nB") + 2;
    const std::string sent = flight.substr(0, first_b) +
                             "GPGGA,123519,4807.038,N,01131.000,E*47\r\n" + flight.substr(first_b);
    shell.sim.Igc_Flight = sent;
    Galileo* w = shell.Open_Galileo();
    shell.prompter.Answer_Input("42").Answer_Input("alpha");
    Window_Shell::Click(w, "rqtrk");
    w->Wait();
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), sent);
}

TEST(GalileoWindow, DownloadsThatAreNotWholeAreSaidAndHandedOnToNobody) {
    // One way for a download to fail: the button that starts it, the change made to the simulator
    // and the line the list must show, or null when that line is not checked.
    struct Row {
        const char* Name;
        const char* Button;
        std::function<void(Brauniger_Simulator&)> Fault;
        const char* Listed;
    } rows[] = {
        {"Score2 without a G record", "Score2",
         [](Brauniger_Simulator& s) { s.Igc_Without_G = true; },
         " Incomplete download (the instrument stopped sending): 30 B records received, no G "
         "record. The flight is not scored."},
        {"Score1 cut off", "rqtrk", [](Brauniger_Simulator& s) { s.Igc_Cut_At = 700; }, nullptr},
        {"a line with no end", "rqtrk",
         [](Brauniger_Simulator& s) { s.Igc_Flight.insert(300, std::string(1500, 'X')); },
         " Incomplete download (exceeding IGC RECORD limit): 6 B records received, no G record. "
         "The flight is not scored."},
        {"no reply", "Score2", [](Brauniger_Simulator& s) { s.Igc_Flight.clear(); },
         " and select a flight "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Galileo_Shell shell;
        shell.Load_Task();
        // The header takes 64 bytes and each B record 37, so the 1500 X's inserted at byte 300
        // fall in the seventh record: (300 - 64) / 37 is about 6.4, hence the 6 B records
        // reported.
        shell.sim.Igc_Flight = Brauniger_Flight(30);
        // Applied after the flight is set, as two of the faults edit that text.
        row.Fault(shell.sim);
        // Score1 and Score2 save to different files, so both are filled beforehand to show that a
        // failed download overwrites neither.
        shell.dir.Write("work/COMPEO.igc", "kept\r\n");
        shell.dir.Write("work/COMPEO2.igc", "kept\r\n");
        Galileo* w = shell.Open_Galileo();
        Window_Shell::Click(w, row.Button);
        w->Wait();
        EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), "kept\r\n");
        EXPECT_EQ(shell.dir.Read("work/COMPEO2.igc"), "kept\r\n");
        EXPECT_TRUE(std::filesystem::is_empty(shell.dir.File("comp/task3/IGC")));
        EXPECT_TRUE(std::filesystem::is_empty(shell.dir.File("comp/task3/PILOTDATA")));
        // An incomplete flight must be dropped before the operator is asked for a pilot.
        EXPECT_TRUE(shell.prompter.Log.empty());
        if (row.Listed) {
            EXPECT_TRUE(shell.Listed(w, row.Listed)) << shell.List(w).back();
        }
    }
}

// A GPS receiver on the port sends lines for ever: the download ends
// beyond the longest flight, keeps the last one and scores nothing.
TEST(GalileoWindow, AStreamWithoutEndStopsBeyondTheLongestFlight) {
    Galileo_Shell shell;
    shell.Load_Task();
    shell.dir.Write("work/COMPEO.igc", "kept\r\n");
    Nmea_Stream_Simulator gps;
    // Built directly rather than by the host, whose windows get ports wired to shell.sim, so
    // Form_Load has to be called by hand. gps is declared first and so outlives the window that
    // reads from it.
    brauniger::Galileo w(shell.host.Context(), [&] {
        return std::unique_ptr<Comm_Port>(new Fake_Port(gps, shell.fake_clock));
    });
    w.Form_Load();
    Window_Shell::Click(&w, "rqtrk");
    w.Wait();
    EXPECT_GT(gps.Sent.load(), brauniger::Igc_Max_Bytes);
    EXPECT_LT(gps.Sent.load(), brauniger::Igc_Max_Bytes + 64 * 1024);
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), "kept\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(shell.dir.File("comp/task3/PILOTDATA")));
    const std::string said = List_Lines(w.findChild<QListWidget*>("List1")).back();
    // rfind at position 0 tests for a prefix, leaving the rest of the message open. The receiver's
    // lines hold no B records, hence the 0.
    EXPECT_EQ(said.rfind(" Incomplete download (more than 8 MiB, more than any flight: is another "
                         "device on the port?): 0 B records received",
                         0),
              0u)
        << said;
}

TEST(GalileoWindow, Score2ReadsToTheEndAndMakesOnlyTheFirstCopy) {
    Galileo_Shell shell;
    shell.Load_Task();
    const std::string flight = Brauniger_Flight(40);
    shell.sim.Igc_Flight = flight;
    Galileo* w = shell.Open_Galileo();
    shell.state.Current_Pilot.Pilot_Number = 9;
    shell.prompter.Answer_Input("9").Answer_Input("nine");
    Window_Shell::Click(w, "Score2");
    w->Wait();
    EXPECT_EQ(shell.dir.Read("work/COMPEO2.igc"), flight);
    EXPECT_EQ(shell.dir.Read("work/COMPEO2.csv"), Track_Of(flight));
    EXPECT_EQ(shell.dir.Read("comp/task3/PILOTDATA/00009TRK.csv"), Track_Of(flight));
    EXPECT_EQ(shell.dir.Read("comp/task3/IGC/9TASK3.IGC"), flight);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(shell.dir.File("comp/task3/IGC")))
        ++files;
    // Score1 leaves two files here, the short and the long name; Score2 must leave just the short
    // one.
    EXPECT_EQ(files, 1u);
    const std::vector<std::string> listed = shell.List(w);
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3),
              (std::vector<std::string>{"buffer size used 1024",
                                        "Using " + shell.dir.File("work/COMPEO2.igc"),
                                        " processing, wait .... "}));
    EXPECT_TRUE(shell.Listed(w, " to csv  " + shell.dir.File("work/COMPEO2.csv")));
    EXPECT_NE(shell.dir.Read("comp/qvlog.csv").find("COMPEO2CSV"), std::string::npos);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
