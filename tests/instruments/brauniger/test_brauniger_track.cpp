// The event-driven track download windows Compeo2 and Competino2 driven
// offscreen through their named controls, against the simulated instrument
// sending its flight as IGC text: on the fake port with the virtual clock,
// with the faults a cable and an instrument give, and once end to end over
// a pseudo-terminal through the real serial port.
#include "brauniger_flight.h"
#include "brauniger_window_fixture.h"
#include "core/date_time.h"
#include "core/files.h"
#include "core/pilot_files.h"
#include "formats/igc_reader.h"
#include "instruments/brauniger/ui/brauniger_track_window.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QLineEdit>

namespace qv::test {
namespace {

using brauniger::Brauniger_Track_Window;

// A press of GETTRK sends the request, the simulator's flight text comes back through the port
// into work/COMPEO.igc, and a press of score turns that file into track lines and the task's
// copies. The shell holds the simulator, program state, prompter and temporary directory that a
// test shares with its window, so faults, settings and older files must be in place before GETTRK
// is pressed. Wait then lets the download end before button, files and messages are checked. One
// test calls Hand_On_Track directly, without a window, and the last one runs in real time, so it
// polls the Score button with a time limit instead.
struct Track_Shell : Window_Shell {
    using Window_Shell::Window_Shell;
    Brauniger_Track_Window* Open_Track(const std::string& name) {
        // The cast gives null when the opened window is of another class, which is why the first
        // test asserts the pointer before using it.
        return qobject_cast<Brauniger_Track_Window*>(host.Open_Window(name));
    }
};

// Looks the button up by object name. The result is null if the window has no such child, and
// callers use it unchecked.
QPushButton* Score_Button(QWidget* w) {
    return w->findChild<QPushButton*>("score");
}

TEST(BraunigerTrackWindows, ShowTheirControlsInTheirOwnTexts) {
    Track_Shell shell;
    Brauniger_Track_Window* compeo2 = shell.Open_Track("Compeo2");
    ASSERT_TRUE(compeo2);
    EXPECT_EQ(From_Q(compeo2->windowTitle()), "FLYTEC 5030  Compeo Galileo Track download");
    EXPECT_EQ(From_Q(compeo2->findChild<QPushButton*>("GETTRK")->text()),
              " Get Track from Compeo/5030 ");
    EXPECT_EQ(From_Q(compeo2->findChild<QLabel*>("Label2")->text()),
              " Compeo/5030 Sound must be switched on  ");
    EXPECT_EQ(From_Q(compeo2->findChild<QPushButton*>("saveset")->text()),
              "Save COMPEO Interface Settings");
    EXPECT_FALSE(Score_Button(compeo2)->isEnabled());
    EXPECT_EQ(From_Q(Score_Button(compeo2)->text()), " score ");
    EXPECT_TRUE(compeo2->findChild<QPushButton*>("cmdExit"));
    // Opening a window that is already open hands back the same object, not a second one.
    EXPECT_EQ(shell.Open_Track("Compeo2"), compeo2);

    // Written before Competino2 is opened, because the port shown in its text field comes from
    // this file: 3 here.
    shell.dir.Write("prog/qv.ini", "[COMPETINO]\r\nCOMPETINO_COMPORT=3\r\n");
    Brauniger_Track_Window* competino2 = shell.Open_Track("Competino2");
    ASSERT_TRUE(competino2);
    EXPECT_EQ(From_Q(competino2->windowTitle()), "Competino / Compeo Track download");
    EXPECT_EQ(From_Q(competino2->findChild<QLineEdit*>("txtCommPort")->text()), "3");
    competino2->findChild<QLineEdit*>("txtCommPort")->setText("5");
    Window_Shell::Click(competino2, "saveset");
    // Saving must reach both the program's ini file and the competition's own, or the two would
    // disagree about the port.
    for (const std::string& file :
         {shell.state.Program_Ini_File, shell.dir.File("prog/inifiles/TEST12.ini")}) {
        EXPECT_EQ(Read_Ini_Value(file, "COMPETINO", "COMPETINO_COMPORT", ""), "5") << file;
        // The buffer size was not in the ini file written above, so saving also fills in a value
        // the user did not give.
        EXPECT_EQ(Read_Ini_Value(file, "COMPETINO", "COMPETINO_BUFFER_SIZE", ""), "32760");
    }
    Window_Shell::Click(competino2, "cmdExit");
    // The host is asked for the window only after pending events have run, since closing may
    // finish in the event loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.host.Window("Competino2"));
}

// Each way the flight can arrive: whether scoring is offered, what the IGC
// file in the work directory then holds, and the track file Score makes.
TEST(BraunigerTrackWindows, FlightArrivesWholeOrIsReportedAndNotOffered) {
    const std::string flight = Brauniger_Flight(200);
    // Searching from 2000 finds a line well inside the flight. The match starts at the CR, so
    // adding 10 skips CR and LF and lands eight characters into a B record, where a pause or cut
    // leaves a partial line.
    const size_t mid_line = flight.find("\r\nB", 2000) + 10;
    // A row's Fault changes the simulator before the download. B_Records of -1 means that the
    // count in the message is not checked, as for the flights that break off mid-line.
    struct Row {
        const char* Name;
        std::function<void(Brauniger_Simulator&)> Fault;
        bool Offered;
        int B_Records; // reported when not offered
    } rows[] = {
        {"in chunks", [](Brauniger_Simulator&) {}, true, 0},
        {"byte by byte with XOFF before each line",
         [](Brauniger_Simulator& s) {
             s.Igc_Chunk = 1;
             s.Igc_Xoff = true;
         },
         true, 0},
        {"a short pause mid-line",
         [&](Brauniger_Simulator& s) {
             // Three seconds of silence on the virtual clock must be survived, while the sixty
             // seconds of the next row must end the download. The limit for a stalled line
             // therefore lies between them.
             s.Igc_Pause_At = mid_line;
             s.Igc_Pause_Us = 3000000;
         },
         true, 0},
        {"a line stopped for good",
         [&](Brauniger_Simulator& s) {
             s.Igc_Pause_At = mid_line;
             s.Igc_Pause_Us = 60000000;
         },
         false, -1},
        {"without its G record", [](Brauniger_Simulator& s) { s.Igc_Without_G = true; }, false,
         200},
        {"cut off mid-line", [&](Brauniger_Simulator& s) { s.Igc_Cut_At = mid_line; }, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row gets a new shell, because faults stay set on the simulator and files stay in
        // the directory.
        Track_Shell shell;
        row.Fault(shell.sim);
        shell.sim.Igc_Flight = flight;
        // An older flight under the same name shows whether a failed download leaves the file
        // alone and a good one replaces it.
        shell.dir.Write("work/COMPEO.igc", "the previous pilot's flight\r\n");
        Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
        Window_Shell::Click(w, "GETTRK");
        // Read before Wait: the button names the target file as soon as the download has started,
        // not when it ends.
        EXPECT_EQ(test::Shown_Text(w->findChild<QPushButton*>("GETTRK")->text()),
                  "using " + shell.dir.File("work/COMPEO.igc"));
        w->Wait();
        // The two digits after the asterisk are the XOR of the characters between $ and *: for
        // "PBRIGC," this gives hexadecimal 21. The request goes out once, whatever the fault.
        EXPECT_EQ(shell.sim.Host_Bytes, "$PBRIGC,*21\r\n");
        EXPECT_EQ(Score_Button(w)->isEnabled(), row.Offered);
        // No .part file may be left behind, whether the flight was accepted or refused.
        EXPECT_FALSE(Is_File(shell.dir.File("work/COMPEO.igc.part")));
        if (!row.Offered) {
            EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), "the previous pilot's flight\r\n");
            ASSERT_EQ(shell.prompter.Log.size(), 1u);
            const std::string text = shell.prompter.Log[0].Text;
            // A missing G record is the reason given for all three refused rows, also when the
            // flight stopped in the middle of a B record.
            EXPECT_NE(text.find("no G record"), std::string::npos) << text;
            if (row.B_Records >= 0) {
                EXPECT_NE(text.find(std::to_string(row.B_Records) + " B records"),
                          std::string::npos)
                    << text;
            }
            // The window's label repeats the message, so the reason stays readable after the box
            // is closed.
            EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label2")->text()), text);
            continue;
        }
        EXPECT_EQ(From_Q(Score_Button(w)->text()), " Download complete, press here to score");
        // The label counts lines of the file: 200 B records and five others, the G record among
        // them. Line_Count below is 200 because scoring counts fixes only.
        EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label2")->text()), "205");
        EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), flight);
        Window_Shell::Click(w, "score");
        EXPECT_EQ(shell.dir.Read("work/COMPEO_trk.csv"), Track_Of(flight));
        EXPECT_EQ(w->Line_Count, 200);
        EXPECT_EQ(From_Q(w->findChild<QPushButton*>("GETTRK")->text()),
                  " Score Track from Compeo/5030");
        EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label2")->text()),
                  " Rename to pilot id and analyze");
        // The text after << is evaluated only if the expectation fails. The log then has an entry,
        // so front() is valid.
        EXPECT_TRUE(shell.prompter.Log.empty()) << shell.prompter.Texts().front();
    }
}

TEST(BraunigerTrackWindows, ASilentInstrumentIsWaitedForVisiblyAndSaidToBeSilent) {
    Track_Shell shell;
    shell.sim.Silent = true;
    Brauniger_Track_Window* w = shell.Open_Track("Competino2");
    Window_Shell::Click(w, "GETTRK");
    auto* label2 = w->findChild<QLabel*>("Label2");
    // Checked before Wait, while the instrument is still being waited for. Wait then lets the
    // virtual clock reach the time limit, and the label changes to the final message.
    EXPECT_EQ(From_Q(label2->text()), " Waiting for the flight from the COMPETINO ...");
    w->Wait();
    const std::string said = " No reply from the instrument: select a flight on it and try again";
    EXPECT_EQ(shell.prompter.Texts(), std::vector<std::string>{said});
    EXPECT_EQ(From_Q(label2->text()), said);
    EXPECT_FALSE(Score_Button(w)->isEnabled());
    EXPECT_FALSE(w->Receiving());
}

// A line of the flight is kept up to 1,023 characters (without its CR LF);
// a longer one is no IGC line and ends the download unoffered.
TEST(BraunigerTrackWindows, ALineOf1023CharactersIsKeptAndOneOf1024EndsTheDownload) {
    for (const size_t length : {size_t{1023}, size_t{1024}}) {
        SCOPED_TRACE(length);
        Track_Shell shell;
        const std::string flight = Brauniger_Flight(20);
        // The match starts at the CR, so adding 2 gives the position of the first B itself. The
        // long line goes in there as a complete line between the header and the fixes.
        const size_t first_b = flight.find("\r\nB") + 2;
        // The letter L counts towards the length, hence length - 1 fill characters: 1 + 1022 =
        // 1023 for the line that is kept.
        shell.sim.Igc_Flight = flight.substr(0, first_b) + "L" + std::string(length - 1, 'X') +
                               "\r\n" + flight.substr(first_b);
        shell.dir.Write("work/COMPEO.igc", "the previous pilot's flight\r\n");
        Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
        Window_Shell::Click(w, "GETTRK");
        w->Wait();
        const bool kept = length == 1023;
        EXPECT_EQ(Score_Button(w)->isEnabled(), kept);
        EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"),
                  kept ? shell.sim.Igc_Flight : "the previous pilot's flight\r\n");
        // The line that is too long gives exactly one message, and the kept one gives none.
        EXPECT_EQ(shell.prompter.Log.size(), kept ? 0u : 1u);
    }
}

TEST(BraunigerTrackWindows, ScoreIdentifiesThePilotFilesTheTrackAndCopiesTheIgcFile) {
    Track_Shell shell;
    shell.Load_Task();
    shell.sim.Waypoints = {Launch, Pilot_42};
    // The start is second 86,380 of the day, twenty seconds before midnight. At one fix a second,
    // 20 of the 50 fixes fall before midnight and 30 after it.
    const std::string flight = Brauniger_Flight(50, 23 * 3600 + 59 * 60 + 40);
    shell.sim.Igc_Flight = flight;
    // A pilot left over from an earlier download. Pressing GETTRK must clear the number to 0, or
    // this flight could be filed under pilot 7.
    shell.state.Current_Pilot.Pilot_Number = 7;
    Brauniger_Track_Window* w = shell.Open_Track("Competino2");
    Window_Shell::Click(w, "GETTRK");
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 0);
    // Score while the port is still open: the receive ends there.
    while (!Score_Button(w)->isEnabled())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Wait is not called first, so Score is pressed at the first moment it is enabled. The number
    // 42 then comes from the pilot waypoint in the simulated instrument's list.
    Window_Shell::Click(w, "score");
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 42);
    // The instrument's window asked for its waypoint list after the flight.
    EXPECT_EQ(shell.sim.Host_Bytes, "$PBRIGC,*21\r\n$PBRWPS,*38\r\n");
    const std::string track = shell.dir.Read("comp/task3/PILOTDATA/00042TRK.csv");
    EXPECT_EQ(track, Track_Of(flight));
    // Midnight passed: the times go on into the next day.
    EXPECT_EQ(Split_Lines(track).size(), 50u);
    // The IGC copy has the pilot number without leading zeros, while the track file pads it to
    // five digits. The copy must equal the received text byte for byte.
    EXPECT_EQ(shell.dir.Read("comp/task3/IGC/42TASK3.IGC"), flight);
    EXPECT_NE(shell.dir.Read("comp/qvlog.csv").find("COMPETINO_DOWNLOAD"), std::string::npos);
    EXPECT_TRUE(shell.host.Window("Cylinder"));
    EXPECT_EQ(From_Q(w->findChild<QPushButton*>("GETTRK")->text()),
              " Score Track from Compeo/Competino ");
}

TEST(BraunigerTrackWindows, AnUnidentifiedPilotsCopyNeverReplacesAnothersFile) {
    Track_Shell shell;
    shell.Load_Task();
    shell.state.Auto_Mode = "Y";
    // Pilot number 0 stands for an unidentified pilot, so two such flights would claim the same
    // file name.
    shell.dir.Write("comp/task3/IGC/0TASK3.IGC", "another unknown pilot\r\n");
    shell.sim.Igc_Flight = Brauniger_Flight(10);
    Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
    Window_Shell::Click(w, "GETTRK");
    w->Wait();
    // The answer is queued before Score is pressed, because the question comes up during that
    // click. With no number given, the track is still made in the work directory.
    shell.prompter.Answer_Input(std::nullopt); // no pilot number given
    Window_Shell::Click(w, "score");
    EXPECT_EQ(shell.dir.Read("comp/task3/IGC/0TASK3.IGC"), "another unknown pilot\r\n");
    EXPECT_EQ(shell.dir.Read("work/COMPEO_trk.csv"), Track_Of(shell.sim.Igc_Flight));
}

// The task's copies of a flight: into the IGC folder as the competition
// has it (a folder from Windows may be spelt "igc"), and for a pilot nobody
// identified never over another unknown pilot's files.
TEST(BraunigerTrackCopies, FindTheIgcFolderWhateverItsCaseAndKeepAnotherUnknownPilotsFiles) {
    Track_Shell shell;
    // The folder is made in lower case on purpose. On a case-sensitive file system a search for
    // "IGC" alone would miss it.
    std::filesystem::create_directories(shell.dir.Path() / "comp/task3/igc");
    shell.state.Task_Directory = shell.dir.File("comp/task3");
    shell.state.Task_Number = 3;
    const std::string flight = Brauniger_Flight(5);
    shell.dir.Write("work/COMPEO.igc", flight);
    const std::string igc = shell.dir.File("work/COMPEO.igc");
    // Builds the name of the second, dated copy. For pilot 42 it ends in "-TEST12-TASK3-42.IGC".
    auto dated = [&](int pilot) {
        return "comp/task3/igc/" + Format_Date_Time(shell.state.Task_Date, "yyyy-mm-dd") +
               "-TEST12-TASK3-" + std::to_string(pilot) + ".IGC";
    };

    shell.state.Current_Pilot.Pilot_Number = 42;
    brauniger::Hand_On_Track(shell.state, shell.services, "COMPEO_DOWNLOAD", "", 5, igc, true);
    EXPECT_EQ(shell.dir.Read("comp/task3/igc/42TASK3.IGC"), flight);
    EXPECT_EQ(shell.dir.Read(dated(42)), flight);

    // Both names are taken in advance, since the plain and the dated copy must each be held back
    // for pilot 0. For pilot 42 above, both were written.
    shell.dir.Write("comp/task3/igc/0TASK3.IGC", "another unknown pilot\r\n");
    shell.dir.Write(dated(0), "another unknown pilot, dated\r\n");
    shell.state.Current_Pilot.Pilot_Number = 0;
    brauniger::Hand_On_Track(shell.state, shell.services, "COMPEO_DOWNLOAD", "", 5, igc, true);
    EXPECT_EQ(shell.dir.Read("comp/task3/igc/0TASK3.IGC"), "another unknown pilot\r\n");
    EXPECT_EQ(shell.dir.Read(dated(0)), "another unknown pilot, dated\r\n");
}

TEST(BraunigerTrackWindows, PortThatDoesNotOpenIsSaidAndNothingIsSent) {
    Track_Shell shell;
    Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
    // An empty port number makes opening fail. Wait must still return although no transfer is
    // running.
    w->findChild<QLineEdit*>("txtCommPort")->setText("");
    Window_Shell::Click(w, "GETTRK");
    w->Wait();
    EXPECT_EQ(shell.prompter.Texts(),
              std::vector<std::string>{"ERROR: serial port not initialized"});
    EXPECT_TRUE(shell.sim.Host_Bytes.empty());
    EXPECT_FALSE(Score_Button(w)->isEnabled());
}

// A port whose line reports a framing error once data has come.
class Framing_Error_Port : public Fake_Port {
  public:
    using Fake_Port::Fake_Port;
    std::string Read(int max) override {
        std::string bytes = Fake_Port::Read(max);
        // An empty read does not count, so the error comes only after real data. The flag is set
        // before the event is raised, so a handler that reads again from within it does not raise
        // a second one.
        if (!bytes.empty() && !raised_) {
            raised_ = true;
            Raise_Comm_Event(Comm_Event::Frame);
        }
        return bytes;
    }

  private:
    bool raised_ = false;
};

TEST(BraunigerTrackWindows, LineErrorsAreShownAndTheDownloadGoesOn) {
    Track_Shell shell;
    shell.sim.Igc_Flight = Brauniger_Flight(20);
    // Registered again before the window is opened, so that Compeo2 is given the port with the
    // error instead of the ordinary fake one.
    Register_Brauniger_Windows(shell.host, [&shell] {
        return std::unique_ptr<Comm_Port>(new Framing_Error_Port(shell.sim, shell.fake_clock));
    });
    Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
    Window_Shell::Click(w, "GETTRK");
    w->Wait();
    // One message for the one error, and the file below is still complete: a line error is
    // reported but does not end the receive.
    EXPECT_EQ(shell.prompter.Texts(), std::vector<std::string>{"Framing error"});
    EXPECT_TRUE(Score_Button(w)->isEnabled());
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), shell.sim.Igc_Flight);
}

TEST(BraunigerTrackWindows, FlightOverAPseudoTerminalThroughTheRealSerialPort) {
    Track_Shell shell(true);
    shell.sim.Igc_Flight = Brauniger_Flight(300);
    // A real pause of 0.2 seconds after the flight has begun, which the download must ride out on
    // the wall clock as it does on the virtual one.
    shell.sim.Igc_Pause_At = 5000;
    shell.sim.Igc_Pause_Us = 200000;
    Pty_Instrument pty(shell.sim, 57600);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    // The device name is known only once the pseudo-terminal exists, so the port setting is
    // written here, before the window is opened.
    shell.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
    pty.Start();
    Brauniger_Track_Window* w = shell.Open_Track("Compeo2");
    Window_Shell::Click(w, "GETTRK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Score_Button(w)->isEnabled(); }, 20000))
        << shell.prompter.Texts().size();
    Window_Shell::Click(w, "score");
    pty.Stop();
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), shell.sim.Igc_Flight);
    EXPECT_EQ(shell.dir.Read("work/COMPEO_trk.csv"), Track_Of(shell.sim.Igc_Flight));
    EXPECT_TRUE(shell.sim.Host_Errors.empty());
}

} // namespace
} // namespace qv::test

// Qt widgets need a QApplication, so the tests are started through Run_Qt_Tests and not from a
// plain test main.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
