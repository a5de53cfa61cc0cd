// The Brauniger windows end to end over a pseudo-terminal through the real
// serial port: a turnpoint file with empty lines, a flight whose G line
// has no line end, and a GPS receiver's endless stream on the instrument's
// port, ended by the window's Stop.
#include "brauniger_flight.h"
#include "brauniger_window_fixture.h"
#include "instruments/brauniger/ui/galileo_window.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QLabel>

namespace qv::test {
namespace {

using brauniger::Brauniger_Window;

struct Pty_Shell : Window_Shell {
    Pty_Shell() : Window_Shell(true) {}
    // The windows' COM 1 is the pseudo-terminal of the instrument.
    std::unique_ptr<Pty_Instrument> Attach(Simulated_Instrument& instrument) {
        auto pty = std::make_unique<Pty_Instrument>(instrument, 57600);
        if (!pty->Device().empty())
            dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty->Device() + "\r\n");
        pty->Start();
        return pty;
    }
    std::vector<std::string> List(QWidget* w) {
        return List_Lines(w->findChild<QListWidget*>("List1"));
    }
};

// Lets the window run until its list holds at least n lines.
bool Wait_For_Lines(Pty_Shell& shell, QWidget* w, size_t n) {
    return QTest::qWaitFor([&] { return shell.List(w).size() >= n; }, 20000);
}

TEST(BraunigerPty, EveryTurnpointAfterAnEmptyLineReachesTheInstrument) {
    Pty_Shell shell;
    // As "CREATE Turnpoint file" leaves it, with a turnpoint added later.
    shell.dir.Write("comp/TEST12.csv", "\"A01   \",45.51,6.51,1234.7,\"LAUNCH\"\r\n\r\n"
                                       "\"B02   \",-33.925,-18.4,12.9,\"\"\r\n");
    const auto pty = shell.Attach(shell.sim);
    ASSERT_FALSE(pty->Device().empty()) << "no pseudo-terminal";
    Brauniger_Window* w = shell.Open("Competino");
    shell.prompter.Answer_Message(Answer::No);
    Window_Shell::Click(w, "cofast");
    w->Wait();
    pty->Stop();
    EXPECT_EQ(shell.sim.Uploaded,
              (std::vector<std::string>{Sim_Sentence("PBRWPR,4530.600,N,00630.600,E,A01   "),
                                        Sim_Sentence("PBRWPR,3355.500,S,01824.000,W,B02   ")}));
    EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label1")->text()), " Send 002 Waypoints ");
    EXPECT_EQ(shell.prompter.Texts(), std::vector<std::string>{" Add a Pilot ID Waypoint now?"});
    EXPECT_TRUE(shell.sim.Host_Errors.empty());
}

TEST(BraunigerPty, Score1HandsOnAFlightWhoseGLineHasNoLineEnd) {
    Pty_Shell shell;
    shell.Load_Task();
    const std::string flight = Brauniger_Flight(60);
    // The instrument stops after the G line's last character.
    shell.sim.Igc_Flight = flight.substr(0, flight.size() - 2);
    const auto pty = shell.Attach(shell.sim);
    ASSERT_FALSE(pty->Device().empty()) << "no pseudo-terminal";
    auto* w = qobject_cast<brauniger::Galileo*>(shell.host.Open_Window("Galileo"));
    shell.prompter.Answer_Input("42").Answer_Input("alpha");
    Window_Shell::Click(w, "rqtrk");
    w->Wait();
    pty->Stop();
    // The partial G line is neither written nor counted; the flight is filed.
    const std::string without_g = flight.substr(0, flight.rfind("G3A5F"));
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), without_g);
    EXPECT_EQ(shell.dir.Read("comp/task3/PILOTDATA/00042TRK.csv"), Track_Of(flight));
    EXPECT_EQ(shell.dir.Read("comp/task3/IGC/42TASK3.IGC"), without_g);
    EXPECT_EQ(From_Q(w->findChild<QLabel*>("Label1")->text()), " received 64");
}

TEST(BraunigerPty, StopEndsAGpsStreamOnTheInstrumentsPort) {
    struct Row {
        const char* Window;
        const char* Button;
        const char* Said; // the list's last line begins so
    } rows[] = {
        {"Compeo", "reqwpt", " Stopped: 0 waypoints received"},
        {"Galileo", "rqtrk", " Incomplete download (it was stopped): 0 B records received"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Window);
        Pty_Shell shell;
        shell.Load_Task();
        Nmea_Stream_Simulator gps;
        const auto pty = shell.Attach(gps);
        ASSERT_FALSE(pty->Device().empty()) << "no pseudo-terminal";
        auto* w = qobject_cast<Brauniger_Window*>(shell.host.Open_Window(row.Window));
        auto* stop = w->findChild<QPushButton*>("cmdStop");
        ASSERT_TRUE(stop);
        EXPECT_FALSE(stop->isEnabled());
        Window_Shell::Click(w, row.Button);
        if (std::string_view(row.Window) == "Compeo") {
            // Ten of the receiver's sentences shown.
            ASSERT_TRUE(Wait_For_Lines(shell, w, 10));
        } else {
            // Until the first lines are in the IGC file's place.
            ASSERT_TRUE(QTest::qWaitFor([&] { return gps.Sent >= 2000; }, 20000));
        }
        // The receiver goes quiet as Stop is pressed, so that the far end
        // of the line can be stopped after it.
        gps.Off = true;
        Window_Shell::Click(w, "cmdStop");
        w->Wait();
        pty->Stop();
        EXPECT_FALSE(w->Busy());
        EXPECT_FALSE(stop->isEnabled());
        const std::vector<std::string> listed = shell.List(w);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.back().rfind(row.Said, 0), 0u) << listed.back();
        EXPECT_TRUE(std::filesystem::is_empty(shell.dir.File("comp/task3/PILOTDATA")));
    }
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
