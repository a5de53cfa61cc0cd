// The Log_It and MLR windows offscreen, driven through their named
// controls, their transfers going to the simulated logger on the fake port.
#include "core/files.h"
#include "core/ini_file.h"
#include "core/pilot_id.h"
#include "logger_window_fixture.h"

#include <QLineEdit>
#include <QRadioButton>

namespace qv {
namespace {

using test::Logger_Windows;
using test::Pmlr_Simulator;
using test::Sim_Raw;
using test::Sim_Track;

TEST(LogItWindow, OpensWithItsSettingsAndScoresTheFirstTrack) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(70);
    // With true the transfers go to the simulator over the fake port, and no device is needed.
    Logger_Windows w(sim, true);
    Logger_Window* window = w.Open("LogIt");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(From_Q(window->windowTitle()), "Log_It ");
    const auto lines = w.Lines("LogIt");
    // An assertion, because the lines are indexed below and a shorter list would be read past its
    // end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Changing baudrate with USB serial does not work sometimes");
    EXPECT_EQ(lines[2], " Reading LOG_IT  " + w.state.Program_Ini_File);
    EXPECT_TRUE(w.Control<QRadioButton>("LogIt", "Baud384")->isChecked());
    EXPECT_EQ(w.Control<QLineEdit>("LogIt", "serialport")->text(), "1");
    EXPECT_EQ(w.Control<QLineEdit>("LogIt", "Buftext")->text(), "1024");

    auto* score = w.Control<QPushButton>("LogIt", "rcvfromlogit");
    // The direct click returns with the transfer still under way, which lets the test see the
    // buttons disabled. Wait_For_Transfer then brings it to its end before the results are read.
    score->click();
    // No second operation while the first runs.
    EXPECT_FALSE(score->isEnabled());
    EXPECT_FALSE(w.Control<QPushButton>("LogIt", "eraseflash")->isEnabled());
    window->Wait_For_Transfer();
    EXPECT_TRUE(score->isEnabled());
    EXPECT_EQ(sim.Transfer_Bauds, std::vector<int>{38400});
    const auto work = Read_File(w.state.Work_Directory + "/logittrk.csv");
    ASSERT_TRUE(work);
    EXPECT_EQ(std::count(work->begin(), work->end(), '\n'), 70);
    // The filed track must be the work file byte for byte, under the pilot number 42 in five
    // digits.
    EXPECT_EQ(Read_File(w.state.Task_Directory + "/PILOTDATA/00042TRK.csv"), work);
    // The exports after the download: the IGC file with every fix and its
    // security record.
    const auto igc = Read_File(w.state.Task_Directory + "/IGC/00042TASK01.IGC");
    ASSERT_TRUE(igc);
    std::size_t fixes = 0;
    // Fixes in an IGC file are the lines that start with B. Searching for the line feed as well
    // keeps a B inside a line from being counted, and each search starts one character past the
    // last hit so that it moves on.
    for (std::size_t at = igc->find("\nB"); at != std::string::npos; at = igc->find("\nB", at + 1))
        ++fixes;
    EXPECT_EQ(fixes, 70u);
    // The security record is a line that starts with G.
    EXPECT_NE(igc->find("\r\nG"), std::string::npos);
    EXPECT_TRUE(test::Has_Line_In(w.Lines("LogIt"), " end of a track log xfer"));
}

TEST(LogItWindow, ABaudOfNoneOfTheFourLeavesEveryOptionClearAndSendsNoTransfer) {
    Pmlr_Simulator sim;
    Logger_Windows w(sim, true);
    // Written before Open, which reads it. Neither value is usable: 9600 has no option button and
    // x is no port number.
    w.dir.Write("prog/qv.ini", "[LOG_IT]\r\nLOG_IT_BAUDRATE=9600\r\nLOG_IT_COMPORT=x\r\n");
    w.Open("LogIt");
    // The control names are matched as they are spelled here, capitals included.
    for (const char* b : {"baud48", "baud192", "Baud384", "Baud576"})
        EXPECT_FALSE(w.Control<QRadioButton>("LogIt", b)->isChecked()) << b;
    EXPECT_EQ(w.Control<QLineEdit>("LogIt", "serialport")->text(), "1"); // "x" kept the port
    w.Click("LogIt", "rcvfromlogit");
    // With no option chosen there is no speed to transfer at, so the click must not start the
    // logger sending.
    EXPECT_TRUE(sim.Transfer_Bauds.empty());
}

TEST(LogItWindow, TheSaveButtonWritesTheBoxesIntoBothSettingsFiles) {
    Pmlr_Simulator sim;
    Logger_Windows w(sim, true);
    w.Open("LogIt");
    w.Control<QLineEdit>("LogIt", "serialport")->setText("3");
    w.Control<QLineEdit>("LogIt", "Buftext")->setText("4096");
    // The box goes back to 4096, its last accepted text, and that is the value saved below.
    w.Control<QLineEdit>("LogIt", "Buftext")->setText("70000"); // too wide: kept
    w.Control<QRadioButton>("LogIt", "baud192")->click();
    w.Control<QPushButton>("LogIt", "saveset")->click();
    // One click has to write both files, the program's own settings and the competition's, with
    // the same three values.
    for (const std::string file : {"prog/qv.ini", "prog/inifiles/COMP01.ini"}) {
        SCOPED_TRACE(file);
        const std::string path = w.dir.File(file);
        EXPECT_EQ(Read_Ini_Value(path, "LOG_IT", "LOG_IT_COMPORT", ""), "3");
        EXPECT_EQ(Read_Ini_Value(path, "LOG_IT", "LOG_IT_BAUDRATE", ""), "19200");
        EXPECT_EQ(Read_Ini_Value(path, "LOG_IT", "LOG_IT_BUFFER_SIZE", ""), "4096");
    }
}

TEST(LogItWindow, EraseFlashAsksAndSaysWhetherTheLoggerIsClear) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(5);
    Logger_Windows w(sim, true);
    w.Open("LogIt");
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    w.prompter.Answer_Message(Answer::Yes);
    w.Click("LogIt", "eraseflash");
    EXPECT_TRUE(sim.Erased);
    EXPECT_EQ(w.prompter.Texts().back(), "Tracklog cleared");
}

TEST(MlrWindow, OpensInItsColourAndScoresThePilotItsWaypointNames) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Fixes = Sim_Track(30);
    Logger_Windows w(sim, true);
    // The pilot number is set in a copy of the state and used to build the waypoint. The window's
    // state is left alone, so the 17 in the title has to come from the logger.
    Program_State s = w.state;
    s.Current_Pilot.Pilot_Number = 17;
    const Waypoint_Record id = Build_Pilot_ID_Waypoint(s);
    sim.Waypoints = {{id.Name, 0, Sim_Raw(id.Position.Lat), Sim_Raw(id.Position.Lon), 170}};
    Logger_Window* window = w.Open("MLR");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->palette().color(window->backgroundRole()), Colour_Of(0xFFC0FF));
    EXPECT_EQ(test::Shown_Text(w.Control<QPushButton>("MLR", "saveset")->text()),
              " Save MLR Com Settings into " + w.state.Program_Ini_File);
    EXPECT_TRUE(w.Control<QRadioButton>("MLR", "baud192")->isChecked());
    EXPECT_FALSE(w.Control<QPushButton>("MLR", "nmeawpt")->isEnabled());
    const auto lines = w.Lines("MLR");
    ASSERT_GE(lines.size(), 10u);
    // Counted from the end, because the hint is the last ten lines of the list and what is listed
    // before it may vary.
    EXPECT_EQ(lines[lines.size() - 10],
              " For MLR Track Download make sure the Telephone Handle moves ");
    EXPECT_EQ(lines.back(), " Then use the RAPID MLR Download option ");

    w.Click("MLR", "rapidtrack");
    // The title ends in twenty spaces, which are part of the comparison.
    EXPECT_EQ(From_Q(window->windowTitle()), "Found Pilot 17 " + std::string(20, ' '));
    EXPECT_EQ(Read_File(w.state.Task_Directory + "/PILOTDATA/00017TRK.csv"),
              Read_File(w.state.Work_Directory + "/mlrtrk.csv"));
    EXPECT_FALSE(std::filesystem::exists(w.state.Task_Directory + "/IGC")); // no exports
    // This button stays disabled after the transfer, while the download button comes back. The end
    // of a transfer must not simply enable everything.
    EXPECT_FALSE(w.Control<QPushButton>("MLR", "nmeawpt")->isEnabled());
    EXPECT_TRUE(w.Control<QPushButton>("MLR", "rapidtrack")->isEnabled());
}

TEST(MlrWindow, UploadsTheTurnpointsFromItsButton) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Logger_Windows w(sim, true);
    w.state.Turnpoint_File = w.dir.File("comp/COMP01.csv");
    // The position is chosen to be easy to check in degrees and minutes: 45.5 degrees is 45
    // degrees 30 minutes, sent as 4530.000 N, and 6.25 degrees is 6 degrees 15 minutes, sent as
    // 00615.000 E.
    w.dir.Write("comp/COMP01.csv", "\"ALPS01\",45.5,6.25,1200,\"Summit\"\r\n");
    w.Open("MLR");
    w.prompter.Answer_Message(Answer::No);
    w.Click("MLR", "upld");
    // Checked with an assertion because the sentence is indexed on the next line.
    ASSERT_EQ(sim.Uploads.size(), 1u);
    // 36 characters reach exactly to the end of the turnpoint's name. What follows it in the
    // sentence is not compared.
    EXPECT_EQ(sim.Uploads[0].substr(0, 36), "$GPWPL,4530.000,N,00615.000,E,ALPS01");
    EXPECT_EQ(From_Q(w.Control<QLabel>("MLR", "Label2")->text()).substr(0, 10), "ALPS01 NS ");
}

} // namespace
} // namespace qv

// The windows built in these tests need Qt's application object, so the tests go through
// Run_Qt_Tests.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
