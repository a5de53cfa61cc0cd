// The Compeo and Competino windows driven offscreen through their named
// controls, against the simulated instrument: on the fake port with the
// virtual clock, and once end to end over a pseudo-terminal through the
// real serial port.
#include "brauniger_window_fixture.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "core/ui_shell_fixture.h"
#include "instruments/brauniger/ui/brauniger_windows.h"
#include "support/brauniger_simulator.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace qv::test {
namespace {

using brauniger::Brauniger_Window;

// The controls are looked up by their Qt object names, so those names are part of what the tests
// rely on: a renamed control makes findChild return null.
TEST(BraunigerWindows, ShowTheirControlsAndTheInstructions) {
    Window_Shell shell;
    Brauniger_Window* compeo = shell.Open("Compeo");
    ASSERT_TRUE(compeo);
    EXPECT_EQ(From_Q(compeo->windowTitle()), "Braeuniger COMPEO Serial Interface ");
    EXPECT_EQ(From_Q(compeo->findChild<QGroupBox*>("Srint")->title()),
              " Braeuniger Compeo Serial Communication Interface  ");
    EXPECT_EQ(From_Q(compeo->findChild<QGroupBox*>("frmsend")->title()),
              "Send Turnpoints to Compeo");
    const std::pair<const char*, const char*> buttons[] = {
        {"cofast", "Compatible"},
        {"gafast", "COMPEO"},
        {"crpilid", "Create a Pilot ID "},
        {"NewScore", "Score"},
        {"pbrsnp", "Request Serial Number"},
        {"reqwpt", "Request Waypoint List"},
        {"reqrte", "Request Route"},
        {"saveset", "Save COMPEO Interface Settings"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = compeo->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(From_Q(b->text()), caption);
    }
    // The route button is shown but cannot be pressed.
    EXPECT_FALSE(compeo->findChild<QPushButton*>("reqrte")->isEnabled());
    // No settings file has been written in this test, so 1 is the port taken by default.
    EXPECT_EQ(From_Q(compeo->findChild<QLineEdit*>("serialport")->text()), "1");
    const std::vector<std::string> instructions{
        " On your PC set the Serial Port to 57600, 8, None, 1",
        " and Xon/Xoff ",
        " For a track download ",
        " Switch on your COMPEO WITHOUT the cable plugged in",
        " Switch COMPEO to Menu / Flightmemory ",
        " and select a flight ",
        " Make sure the beep sound is active on the COMPEO",
        " Plug in the cable into the COMPEO ",
        " Then press either the Score1 or Score2 button ",
        " If there is problems, try COMPEO2 Menu Option instead",
        " Check , change, the COMx port settings in your hardware",
        " try  a USB serial port ",
        " To improve CPU speed there is no visual feedback",
        " COMPEO sends data too fast for slower computers",
        " Wait for the 2nd beep to indicate that download is finished",
        " ",
        " For sending Turnpoints to the COMPEO / COMPEO ",
        " Main setup menu / Waypoints  and Sound On ",
        " for every waypoint sent, the device makes a beep",
        " Afterwards use the Esc and Waypoints again ",
        " to see the updated list ",
        " make sure you do not reach the 200 waypoints limit"};
    EXPECT_EQ(List_Lines(compeo->findChild<QListWidget*>("List1")), instructions);

    Brauniger_Window* competino = shell.Open("Competino");
    ASSERT_TRUE(competino);
    EXPECT_NE(competino, static_cast<Brauniger_Window*>(compeo));
    EXPECT_EQ(From_Q(competino->windowTitle()),
              "FLYTEC 5020 / Braeuniger COMPETINO Serial Interface ");
    EXPECT_EQ(From_Q(competino->findChild<QPushButton*>("saveset")->text()),
              "Save COMPETINO Interface Settings");
    const auto lines = List_Lines(competino->findChild<QListWidget*>("List1"));
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[3], " Switch on your COMPETINO WITHOUT the cable plugged in");
    EXPECT_EQ(lines[16], " For sending Turnpoints to the COMPETINO / Competino ");
    // One instance each.
    EXPECT_EQ(shell.Open("Compeo"), compeo);

    Window_Shell::Click(compeo, "NewScore");
    EXPECT_TRUE(shell.host.Window("Compeo2"));
    // A double click on the window itself closes it. The events still queued are run before the
    // host is asked, so that the closing has taken full effect.
    QTest::mouseDClick(compeo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.host.Window("Compeo"));
}

// The windows are registered with the host before the shell starts. An entry must open the window
// of its name and also leave that instrument's colour in the shared state.
TEST(BraunigerWindows, TheMainMenuEntriesOpenThemInTheInstrumentColour) {
    Shell s;
    Register_Brauniger_Windows(s.host);
    s.Start();
    const std::tuple<const char*, const char*, Long> entries[] = {
        {"mnuCOMPEO", "Compeo", 0xC0E0FF},
        {"mnuCompetino", "Competino", 0xC0F0EE},
        {"mnuGalileo", "Galileo", 0xCEE0FF}};
    for (const auto& [entry, window, colour] : entries) {
        s.Click(entry);
        EXPECT_TRUE(qobject_cast<Brauniger_Window*>(s.host.Window(window))) << window;
        EXPECT_EQ(s.state.Instrument_Colour, colour);
    }
    for (const auto& [entry, window] :
         {std::pair{"mnuTRKONLY", "Competino2"}, std::pair{"mnuCOMPEOTRK", "Compeo2"}}) {
        s.Click(entry);
        EXPECT_TRUE(s.host.Window(window)) << window;
        // inherits compares the class name as text, namespaces included, so renaming or moving the
        // class breaks this line when the test runs and not when it is compiled.
        EXPECT_TRUE(s.host.Window(window)->inherits("qv::brauniger::Brauniger_Track_Window"));
    }
}

TEST(BraunigerWindows, PortSettingsAreReadAndSavedInTheirOwnSections) {
    Window_Shell shell;
    // Written before the window is opened, because the port number is read on opening.
    shell.dir.Write("prog/qv.ini", "[COMPEO]\r\nCOMPEO_COMPORT=4\r\nCOMPEO_BUFFER_SIZE=1024\r\n");
    Brauniger_Window* compeo = shell.Open("Compeo");
    EXPECT_EQ(compeo->Port_Number, 4);
    // The 1024 in the file is not taken over: the window works with 32760, and the save below
    // writes that value back.
    EXPECT_EQ(compeo->Buffer_Size, 32760);
    auto* port = compeo->findChild<QLineEdit*>("serialport");
    EXPECT_EQ(From_Q(port->text()), "4");
    port->setText("7");
    EXPECT_EQ(compeo->Port_Number, 7);
    // A text that is no number leaves the last good port in force, here the 7 typed before. Typing
    // takes effect at once, without a save.
    port->setText("seven");
    EXPECT_EQ(compeo->Port_Number, 7);
    port->setText("5");
    Window_Shell::Click(compeo, "saveset");
    // The save goes to two files, the program's settings and those of the competition TEST12, and
    // both must hold the same port and buffer size.
    for (const std::string& file :
         {shell.state.Program_Ini_File, shell.dir.File("prog/inifiles/TEST12.ini")}) {
        EXPECT_EQ(Read_Ini_Value(file, "COMPEO", "COMPEO_COMPORT", ""), "5") << file;
        EXPECT_EQ(Read_Ini_Value(file, "COMPEO", "COMPEO_BUFFER_SIZE", ""), "32760") << file;
    }
    const auto lines = List_Lines(compeo->findChild<QListWidget*>("List1"));
    EXPECT_EQ(lines[lines.size() - 2], "Using " + shell.state.Program_Ini_File);

    // Without a section of its own the Competino window takes port 1, and
    // its save makes the section.
    Brauniger_Window* competino = shell.Open("Competino");
    EXPECT_EQ(competino->Port_Number, 1);
    Window_Shell::Click(competino, "saveset");
    EXPECT_EQ(Read_Ini_Value(shell.state.Program_Ini_File, "COMPETINO", "COMPETINO_COMPORT", ""),
              "1");
    EXPECT_EQ(
        Read_Ini_Value(shell.state.Program_Ini_File, "COMPETINO", "COMPETINO_BUFFER_SIZE", ""),
        "32760");
    // The Competino's save wrote port 1 to its own section of the same file. The Compeo's 5 must
    // survive it.
    EXPECT_EQ(Read_Ini_Value(shell.state.Program_Ini_File, "COMPEO", "COMPEO_COMPORT", ""), "5");
}

// The same waypoints are fetched twice: by the button, which files them and leaves the current
// pilot at 0, and by the search, which files them and sets pilot 42.
TEST(BraunigerWindows, WaypointListAndFindIdSetThePilotOnlyWhenSearching) {
    Window_Shell shell;
    shell.sim.Waypoints = {Launch, Pilot_42};
    Brauniger_Window* compeo = shell.Open("Compeo");
    // The click returns while the transfer is still under way. Results may be looked at only after
    // Wait, which also lets the buttons be enabled again.
    Window_Shell::Click(compeo, "reqwpt");
    // No second transfer can start on the same port meanwhile.
    EXPECT_FALSE(compeo->findChild<QPushButton*>("reqwpt")->isEnabled());
    EXPECT_FALSE(compeo->findChild<QPushButton*>("gafast")->isEnabled());
    compeo->Wait();
    EXPECT_TRUE(compeo->findChild<QPushButton*>("reqwpt")->isEnabled());
    const std::string file = shell.dir.Read("work/COMPEO_wpt.csv");
    EXPECT_EQ(file, "\"A01   \",45.51,6.51,1234,\"LAUNCH                                  \"\r\n"
                    "\"TEST12\",49,98,42,\"TEST1200042 ALPHA                       \"\r\n");
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_EQ(shell.sim.Host_Bytes, "$PBRWPS,*38\r\n");

    // The track-download window asks a Competino window that is not open.
    ASSERT_FALSE(shell.host.Window("Competino"));
    // The search opens the window it needs but does not show it, and has finished when it returns,
    // so no Wait is needed here.
    ASSERT_TRUE(Find_Brauniger_Pilot(shell.host, "Competino"));
    auto* competino = qobject_cast<Brauniger_Window*>(shell.host.Window("Competino"));
    ASSERT_TRUE(competino);
    EXPECT_FALSE(competino->isVisible());
    EXPECT_EQ(competino->Find_Mode, -1);
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 42);
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Name, Fixed(" ALPHA", 20));
    EXPECT_EQ(From_Q(competino->windowTitle()), "Found Pilot 42 " + Fixed(" ALPHA", 20));
    // The file is named after the model, so the Competino's list does not overwrite the Compeo's.
    EXPECT_TRUE(Is_File(shell.dir.File("work/COMPETINO_wpt.csv")));
    // A window name that is not one of these instruments is answered with false.
    EXPECT_FALSE(Find_Brauniger_Pilot(shell.host, "Cylinder_Not_Brauniger"));
}

TEST(BraunigerWindows, AWaypointListThatNeverComesIsSaidInTheWindow) {
    Window_Shell shell;
    shell.sim.Silent = true;
    Brauniger_Window* competino = shell.Open("Competino");
    auto* stop = competino->findChild<QPushButton*>("cmdStop");
    ASSERT_TRUE(stop);
    Window_Shell::Click(competino, "reqwpt");
    // While it waits, Stop is at hand.
    EXPECT_TRUE(stop->isEnabled());
    competino->Wait();
    EXPECT_FALSE(stop->isEnabled());
    const std::string said = " No waypoint list came from the COMPETINO on COM 1: is it "
                             "connected, switched on and in Menu mode?";
    // The message is the sole line left: the instructions shown on opening are gone once a request
    // has been made.
    EXPECT_EQ(List_Lines(competino->findChild<QListWidget*>("List1")),
              std::vector<std::string>{said});
    EXPECT_EQ(From_Q(competino->findChild<QLabel*>("Label1")->text()), said);
    // The missing answer is told in the window itself, without a message box to dismiss.
    EXPECT_TRUE(shell.prompter.Log.empty());
    EXPECT_EQ(shell.dir.Read("work/COMPETINO_wpt.csv"), "");
}

TEST(BraunigerWindows, TurnpointUploadThenThePilotIdWaypointWithItsLogs) {
    Window_Shell shell;
    Brauniger_Window* compeo = shell.Open("Compeo");
    // The answers are queued before the click, in the order of the questions: yes to the waypoint,
    // the pilot number, the name. They are used up while the first Wait runs.
    shell.prompter.Answer_Message(Answer::Yes).Answer_Input("42").Answer_Input("alpha");
    Window_Shell::Click(compeo, "gafast");
    compeo->Wait(); // the upload, then the question and the pilot's questions
    compeo->Wait(); // the identification waypoint
    ASSERT_EQ(shell.sim.Uploaded.size(), 3u);
    // Degrees and decimal minutes: 45.51 is 45 degrees and 0.51 x 60 = 30.600 minutes, written
    // 4530.600. Longitude has three digits of degrees, so 6.51 becomes 00630.600.
    EXPECT_EQ(shell.sim.Uploaded[0],
              Sim_Sentence("PBRWPR,4530.600,N,00630.600,E,,A01              ,1234"));
    // Digit sum 6: 44 N, 94 E.
    EXPECT_EQ(shell.sim.Uploaded[2],
              Sim_Sentence("PBRWPR,4400.000,N,09400.000,E,,TEST1200042 ALPHA,0042"));
    EXPECT_EQ(shell.prompter.Texts()[0], " Add a Pilot ID Waypoint now?");
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 42);
    const std::string activity = shell.dir.Read("comp/qvlog.csv");
    EXPECT_NE(activity.find("CREATE_PILOTID"), std::string::npos);
    EXPECT_NE(activity.find("COMPEO_UPLOAD"), std::string::npos);
    EXPECT_NE(shell.dir.Read("comp/xref.csv").find("\"COMPEO\""), std::string::npos);
    EXPECT_EQ(From_Q(compeo->findChild<QLabel*>("Label1")->text()),
              "$PBRWPR,4400.000,N,09400.000,E,,TEST1200042 ALPHA,0042*");
    // Every one-second pause came from the virtual clock.
    EXPECT_EQ(shell.fake_clock.Pauses, (std::vector<double>{1.0, 1.0, 1.0}));

    // No to the question: nothing more is sent and nothing logged.
    Window_Shell no;
    Brauniger_Window* competino = no.Open("Competino");
    no.prompter.Answer_Message(Answer::No);
    Window_Shell::Click(competino, "cofast");
    competino->Wait();
    // One Wait is enough here, as refusing the question starts no second transfer. The two
    // turnpoints have still gone out.
    EXPECT_EQ(no.sim.Uploaded.size(), 2u);
    EXPECT_FALSE(Is_File(no.dir.File("comp/qvlog.csv")));
    EXPECT_EQ(From_Q(competino->findChild<QLabel*>("Label1")->text()), " Send 002 Waypoints ");
}

TEST(BraunigerWindows, ClosingDuringAnUploadLetsItEndAndAsksNothingMore) {
    Window_Shell shell;
    Brauniger_Window* compeo = shell.Open("Compeo");
    Window_Shell::Click(compeo, "cofast");
    // There is no Wait after the click. Both turnpoints are out when close returns, so closing
    // itself waits for the running transfer, and the question that normally follows an upload is
    // dropped.
    compeo->close();
    EXPECT_EQ(shell.sim.Uploaded.size(), 2u);
    EXPECT_TRUE(shell.prompter.Log.empty());
}

TEST(BraunigerWindows, SerialNumberButtonListsTheAnswer) {
    Window_Shell shell;
    Brauniger_Window* compeo = shell.Open("Compeo");
    Window_Shell::Click(compeo, "pbrsnp");
    compeo->Wait();
    const auto lines = List_Lines(compeo->findChild<QListWidget*>("List1"));
    // Two heading lines and then the answer, whose checksum is worked out here from the
    // simulator's own text.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Response from COMPEO ");
    EXPECT_EQ(lines[2], "$PBRSNP,COMPEO,04711,JOHN SMITH*" + Sim_Checksum(shell.sim.Serial_Answer));
}

TEST(BraunigerWindows, WaypointListOverAPseudoTerminalThroughTheRealSerialPort) {
    Window_Shell shell(true);
    shell.sim.Waypoints = {Launch, Pilot_42};
    shell.sim.Split = {1};
    // 100000 microseconds, a tenth of a second in the middle of the second sentence. The reader
    // must bridge this gap and not take it for the end of the list.
    shell.sim.Split_Pause_Us = 100000;
    Pty_Instrument pty(shell.sim, 57600);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    // Ties port number 1, the default when there is no COMPEO section, to the pseudo-terminal's
    // device. It must be in the file before the search opens the port.
    shell.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
    pty.Start();
    ASSERT_TRUE(Find_Brauniger_Pilot(shell.host, "Compeo"));
    // The instrument is stopped before the simulator's errors are read below, so that they no
    // longer change.
    pty.Stop();
    // The text after the check is evaluated only on failure, when the log holds at least one
    // message to show.
    EXPECT_TRUE(shell.prompter.Log.empty()) << shell.prompter.Texts().front();
    EXPECT_EQ(shell.dir.Read("work/COMPEO_wpt.csv"),
              "\"A01   \",45.51,6.51,1234,\"LAUNCH                                  \"\r\n"
              "\"TEST12\",49,98,42,\"TEST1200042 ALPHA                       \"\r\n");
    EXPECT_EQ(shell.state.Current_Pilot.Pilot_Number, 42);
    EXPECT_TRUE(shell.sim.Host_Errors.empty());
}

} // namespace
} // namespace qv::test

// Qt widgets need an application object before the first of them is made, so the tests are started
// through this helper and not by the stock main of the test library.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
