// The Magellan window opened from the main menu, offscreen, driven through
// its named controls; its track download end to end through the real serial
// layer (QSerialPort) to the simulated receiver on a pseudo-terminal.
#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "instruments/nmea_loggers/ui/magellan.h"
#include "instruments/nmea_loggers/ui/magellan_windows.h"
#include "magellan_fixture.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qv::test {
namespace {

// Drives the Magellan window through its controls, once for its settings and then for a whole, a
// stopped and a failed transfer. The shell lays out the folders and qv.ini, registers the windows
// and starts; a test then opens the window from the menu and clicks controls by name. For real
// traffic a simulated receiver sits behind a pseudo-terminal whose device path is written into
// qv.ini, so the terminal must exist before the shell does. A click returns while the transfer is
// still running: Wait_For_Transfer and then Flush_Events must come before results are checked.
struct Magellan_Shell : Shell {
    // The extra text follows the work directory line in qv.ini, so it has to begin with its own
    // section header. Folders and ini are written before Start(), which brings the shell up on
    // them.
    explicit Magellan_Shell(const std::string& extra) {
        Copy_Comp();
        std::filesystem::create_directories(dir.Path() / "comp/TASK03/PILOTDATA");
        std::filesystem::create_directories(dir.Path() / "prog/inifiles");
        Write_Ini(Qv_Ini(Comp(), "Y", "QV_WORK_DIRECTORY=" + Cwd() + "\r\n" + extra));
        Register_Magellan_Windows(host);
        // The program's exports after a download, as main() wires them.
        Register_Formats_Windows(host);
        services.exports = &exports;
        Start();
    }
    // Default member initialisers run before the constructor body, so the pointer given to
    // services refers to a finished object although this line stands below the constructor.
    CSV2IGC_Exports exports{host.Context()};
    // Each call clicks the menu item again, so tests call it once and keep the pointer. The cast
    // gives null when the window is absent or of another class, which the callers assert on.
    Magellan* Window() {
        Click("mnuMagellan");
        return qobject_cast<Magellan*>(host.Window("Magellan"));
    }
    // With the default type it serves to ask whether a control exists at all, as the loop over
    // names does.
    template <class T = QWidget> T* Get(const char* name) { return Control<T>("Magellan", name); }
};

TEST(MagellanWindow, OpensFromTheMenuWithItsSettings) {
    Magellan_Shell s("[Magellan]\r\nMAGELLAN_BAUDRATE=19200\r\n");
    Magellan* w = s.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(From_Q(w->windowTitle()), "Magellan ");
    // The ini text names a speed but neither port nor buffer size: the port is then the first
    // entry of Garmin_Comports and the size 1024.
    EXPECT_EQ(w->Settings(),
              (magellan::Magellan_Settings{s.state.Garmin_Comports[0], 19200, 1024}));
    EXPECT_TRUE(s.Get<QRadioButton>("baud192")->isChecked());
    EXPECT_FALSE(s.Get<QRadioButton>("baud48")->isChecked());
    EXPECT_EQ(From_Q(s.Get<QLineEdit>("Buftext")->text()), "1024");
    EXPECT_EQ(test::Shown_Text(s.Get<QPushButton>("saveset")->text()),
              " Save Magellan Com Settings into " + s.state.Program_Ini_File);
    const std::vector<std::string> lines = List_Lines(s.Get<QListWidget>("List1"));
    EXPECT_EQ(lines.front(), " Set your Magellan to 4800 baud");
    EXPECT_TRUE(Has_Line(lines, " MAGELLAN_BAUDRATE is 19200"));
    for (const char* name : {"gettrack", "getwpt", "upld", "pilotid", "saveset", "baud96",
                             "Baud576", "serialport", "Label1"})
        EXPECT_NE(s.Get(name), nullptr) << name;
    EXPECT_TRUE(Unreachable_Controls(w).empty());

    // A changed port and baud rate are saved to qv.ini and the settings copy.
    s.Get<QLineEdit>("serialport")->setText("7");
    // Text that is no number must not reach the file: the saved MAGELLAN_BUFFER_SIZE below is
    // still 1024, while the port and speed set beside it do change.
    s.Get<QLineEdit>("Buftext")->setText("not a number");
    s.Get<QRadioButton>("baud96")->click();
    s.Get<QPushButton>("saveset")->click();
    for (const std::string& file : {s.Ini(), s.dir.File("prog/inifiles/SHELL3.ini")}) {
        SCOPED_TRACE(file);
        const std::string text = Read_File(file).value_or("");
        // One search string holds all three keys, so they must follow the section header directly
        // and in this order. A file that is missing reads as empty text and fails here too.
        const std::size_t at = text.find("[Magellan]\r\nMAGELLAN_BAUDRATE=9600\r\n"
                                         "MAGELLAN_COMPORT=7\r\nMAGELLAN_BUFFER_SIZE=1024\r\n");
        EXPECT_NE(at, std::string::npos) << text;
    }
}

TEST(MagellanWindow, ScoresATrackEndToEndOverAPseudoTerminal) {
    Magellan_Simulator sim;
    sim.Track = Fixture_Track();
    sim.Corrupt_Data = 3; // one sentence damaged on the line, sent again
    sim.Resend_After_Us = 2000000;
    Pty_Instrument pty(sim, 19200);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    // COM4 is mapped to the terminal's device path, which is known only once pty has been built;
    // MAGELLAN_COMPORT=4 then picks that entry.
    Magellan_Shell s("[SERIAL]\r\nCOM4=" + pty.Device() +
                     "\r\n[Magellan]\r\nMAGELLAN_COMPORT=4\r\nMAGELLAN_BAUDRATE=19200\r\n");
    ASSERT_TRUE(s.state.Task_Loaded);
    pty.Start();
    Magellan* w = s.Window();
    ASSERT_NE(w, nullptr);
    // The answers are queued before the click because the questions come up during the work it
    // starts. Pilot number 12 is what gives the names 00012TRK.csv and 00012TASK03.IGC below.
    s.prompter.Answer_Input("12").Answer_Input("SMITH");
    s.Get<QPushButton>("gettrack")->click();
    EXPECT_FALSE(s.Get<QPushButton>("getwpt")->isEnabled()); // no second transfer meanwhile
    // First the transfer has to finish, then the events it left behind are delivered, so that the
    // buttons, list and label show the final state.
    w->Wait_For_Transfer();
    Flush_Events();
    pty.Stop();
    EXPECT_TRUE(s.Get<QPushButton>("getwpt")->isEnabled());

    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so an empty list does no harm.
    EXPECT_TRUE(sim.Host_Errors.empty()) << sim.Host_Errors.front();
    // At least the damaged one again (a busy machine may answer another late).
    EXPECT_GE(sim.Data_Sent, 8);
    EXPECT_EQ(Read_File(s.dir.File("cwd/MagellanTrk.csv")).value_or(""), Fixture_Track_File());
    EXPECT_EQ(Read_File(s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv")).value_or(""),
              Fixture_Track_File());
    // The IGC file dates each segment: the first fix carries its flag.
    const auto igc = Read_File(s.dir.File("comp/TASK03/IGC/00012TASK03.IGC"));
    ASSERT_TRUE(igc);
    EXPECT_NE(igc->find("HFDTE221005"), std::string::npos) << *igc;
    // In the B record, 120000 is the time, 4807038S is 48 degrees 07.038 minutes south and
    // 01131000E is 11 degrees 31.000 minutes east.
    EXPECT_NE(igc->find("B1200004807038S01131000E"), std::string::npos) << *igc;
    EXPECT_NE(igc->find("B0000204809000S01133000E"), std::string::npos) << *igc;
    EXPECT_NE(s.host.Window("Cylinder"), nullptr);
    const std::vector<std::string> lines = List_Lines(s.Get<QListWidget>("List1"));
    EXPECT_TRUE(Has_Line(lines, " and end of xfer "));
    EXPECT_TRUE(Has_Line(lines, " damaged sentence, asking again "));
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});
    // The status line shows the last sentence read: TOFF's acknowledgement.
    EXPECT_EQ(From_Q(s.Get<QLabel>("Label1")->text()), "$PMGNCSM,69*6A");
}

TEST(MagellanWindow, StopEndsATransferWithoutEndAndFilesNothing) {
    Magellan_Simulator sim;
    sim.Track = Fixture_Track();
    sim.Endless = true; // the first point for ever
    Pty_Instrument pty(sim, 19200);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    Magellan_Shell s("[SERIAL]\r\nCOM4=" + pty.Device() +
                     "\r\n[Magellan]\r\nMAGELLAN_COMPORT=4\r\nMAGELLAN_BAUDRATE=19200\r\n");
    pty.Start();
    Magellan* w = s.Window();
    ASSERT_NE(w, nullptr);
    auto* stop = s.Get<QPushButton>("cmdStop");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());
    s.Get<QPushButton>("gettrack")->click();
    EXPECT_TRUE(stop->isEnabled());
    // Once the points are coming.
    for (int waited = 0; waited < 10000; waited += 10) {
        // The loop occupies the test's own thread, so waiting events must be delivered here for
        // the list to fill. It gives up after 1000 rounds of 10 ms, about ten seconds.
        Flush_Events();
        const auto lines = List_Lines(s.Get<QListWidget>("List1"));
        if (std::any_of(lines.begin(), lines.end(),
                        [](const std::string& l) { return l.rfind("0 ", 0) == 0; }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop->click();
    w->Wait_For_Transfer();
    Flush_Events();
    pty.Stop();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{" The transfer was stopped. The track was not filed. "});
    EXPECT_FALSE(Read_File(s.dir.File("cwd/MagellanTrk.csv")));
    // is_empty throws on a folder that does not exist; the shell's constructor has created this
    // one.
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.File("comp/TASK03/PILOTDATA")));
}

TEST(MagellanWindow, APortThatIsMissingIsSaidAndTheWindowStaysUsable) {
    Magellan_Shell s(
        "[SERIAL]\r\nCOM5=/dev/qv-no-such-port\r\n[Magellan]\r\nMAGELLAN_COMPORT=5\r\n");
    Magellan* w = s.Window();
    ASSERT_NE(w, nullptr);
    // Any button that starts a transfer would meet the missing device; afterwards it must be
    // enabled again so that the user can change the port and retry.
    s.Get<QPushButton>("pilotid")->click();
    w->Wait_For_Transfer();
    Flush_Events();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"COM 5 not available. Change the COM Port."});
    EXPECT_TRUE(s.Get<QPushButton>("pilotid")->isEnabled());
    // A double click on the background closes it.
    Mouse(w, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
