// One download per logger window end to end: the window's button, its
// transfer job, the Qt serial port on a pseudo-terminal, and the simulated
// logger on the far end, which sees the host switch the line to the
// transfer speed and back.
#include "core/files.h"
#include "core/pilot_id.h"
#include "instruments/nmea_loggers/logit.h"
#include "logger_window_fixture.h"
#include "support/pty_instrument.h"

namespace qv {
namespace {

using test::Logger_Windows;
using test::Pmlr_Simulator;
using test::Pty_Instrument;
using test::Sim_Raw;
using test::Sim_Track;

// The simulated logger with the pseudo-terminal that connects it to the host. sim is declared
// before pty because members are built in the order of their declaration and pty's constructor is
// given sim.
struct Pty_Case {
    Pmlr_Simulator sim;
    Pty_Instrument pty;
    explicit Pty_Case(Pmlr_Simulator::Kind kind) : sim(kind), pty(sim, 4800) {
        pty.Follow_Line_Speed = true;
    }
};

TEST(LoggerPty, LogItDownloadsAt38400AndFilesTheTrack) {
    Pty_Case c(Pmlr_Simulator::Kind::Log_It);
    // Where the system gives no pseudo-terminal the device name is empty, and the test is skipped
    // instead of failing.
    if (c.pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
    c.sim.Fixes = Sim_Track(150);
    c.pty.Start();
    // With false and a device path the window opens the pseudo-terminal through the Qt serial port
    // instead of the fake port.
    Logger_Windows w(c.sim, false, c.pty.Device());
    w.Open("LogIt");
    w.Click("LogIt", "rcvfromlogit");
    // The pseudo-terminal is stopped before the simulator's records are compared, so nothing
    // drives the simulator while they are read.
    c.pty.Stop();
    EXPECT_EQ(c.sim.Transfer_Bauds, std::vector<int>{38400});
    for (const auto& e : c.sim.Host_Errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(c.sim.Commands.back(), "$PMLR,06,00,02A9");
    EXPECT_EQ(c.sim.Baud(), 4800);
    const auto work = Read_File(w.state.Work_Directory + "/logittrk.csv");
    ASSERT_TRUE(work);
    EXPECT_EQ(std::count(work->begin(), work->end(), '\n'), 150);
    // The file is named by the pilot number in five digits, 42 giving 00042. A missing file reads
    // as no value and so differs from the work file, which is known to exist here.
    EXPECT_EQ(Read_File(w.state.Task_Directory + "/PILOTDATA/00042TRK.csv"), work);
    EXPECT_TRUE(w.prompter.Texts().empty());
}

TEST(LoggerPty, MlrDownloadsTrackAndWaypointsAt38400) {
    Pty_Case c(Pmlr_Simulator::Kind::MLR);
    if (c.pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
    c.sim.Fixes = Sim_Track(80);
    c.pty.Start();
    Logger_Windows w(c.sim, false, c.pty.Device());
    // The settings are written before Open because the window reads its speed and port as it
    // opens.
    w.dir.Write("prog/qv.ini",
                "[SERIAL]\r\nCOM1=" + c.pty.Device() + "\r\n[MLR]\r\nMLR_BAUDRATE=38400\r\n");
    // The number is set in a copy of the state. The window's own state does not have it, so the 17
    // found after the download can only have come from the logger's waypoint.
    Program_State s = w.state;
    s.Current_Pilot.Pilot_Number = 17;
    const Waypoint_Record id = Build_Pilot_ID_Waypoint(s);
    c.sim.Waypoints = {{id.Name, 0, Sim_Raw(id.Position.Lat), Sim_Raw(id.Position.Lon), 170}};
    w.Open("MLR");
    w.Click("MLR", "rapidtrack");
    c.pty.Stop();
    // Two transfers, one for the waypoints and one for the track, each with its own switch to
    // 38400.
    EXPECT_EQ(c.sim.Transfer_Bauds, (std::vector<int>{38400, 38400}));
    for (const auto& e : c.sim.Host_Errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(w.state.Current_Pilot.Pilot_Number, 17);
    const auto work = Read_File(w.state.Work_Directory + "/mlrtrk.csv");
    ASSERT_TRUE(work);
    EXPECT_EQ(std::count(work->begin(), work->end(), '\n'), 80);
    EXPECT_EQ(Read_File(w.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), work);
}

TEST(LoggerPty, StopEndsATransferWithoutEndAndFilesNothing) {
    Pty_Case c(Pmlr_Simulator::Kind::Log_It);
    if (c.pty.Device().empty()) GTEST_SKIP() << "no pseudo-terminal";
    c.sim.Endless = true; // frames for minutes
    c.pty.Start();
    Logger_Windows w(c.sim, false, c.pty.Device());
    w.Open("LogIt");
    auto* stop = w.Control<QPushButton>("LogIt", "cmdStop");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());
    // Clicked directly and not through w.Click, so that the test has control again while the
    // transfer is still running and can press Stop.
    w.Control<QPushButton>("LogIt", "rcvfromlogit")->click();
    EXPECT_TRUE(stop->isEnabled());
    // Real time, because this transfer runs over a real line: the logger gets a moment to start
    // sending before Stop is pressed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop->click();
    // Stop asks the transfer to end; the buttons, the message and the files are settled once the
    // transfer has been waited for.
    qobject_cast<Logger_Window*>(w.host.Window("LogIt"))->Wait_For_Transfer();
    c.pty.Stop();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(w.prompter.Texts(), std::vector<std::string>{Download_Stopped_Message("Log_It")});
    EXPECT_TRUE(std::filesystem::is_empty(w.state.Task_Directory + "/PILOTDATA"));
    // The logger was told to end its transfer.
    EXPECT_EQ(c.sim.Commands.back(), "$PMLR,06,00,02A9");
}

} // namespace
} // namespace qv

// Qt widgets need an application object before the first of them is built, so the tests are run
// through Run_Qt_Tests.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
