// The Log_It's operations against the simulated logger: the pilot number
// from its identity, the first track filed under the pilot and handed to
// the exports, a broken transfer filed nowhere, the pilot ID written and read
// back, the erase confirmed or not.
#include "core/files.h"
#include "instruments/nmea_loggers/logit.h"
#include "pmlr_fixture.h"

#include <filesystem>

namespace qv {
namespace {

using pmlr::Logger;
using test::Contains;
using test::Pmlr_Simulator;
using test::Sim_Track;
namespace fs = std::filesystem;

// Each test here sets up a simulated logger with its identity, fixes and faults, builds this
// fixture on it, calls one operation with t.job and then reads the traces it left: message boxes,
// list lines, files and the commands the simulator received. The simulator is declared before the
// fixture because the fixture is built on it. Answers for the operator have to be queued before
// the operation runs, and a download is filed and exported only if Load_Task was called first. The
// pilot in t.state links the steps: the identity sets it and the file names follow from it.
struct Logit_Test : test::Pmlr_Fixture {
    explicit Logit_Test(Pmlr_Simulator& sim) : Pmlr_Fixture(sim, Logger::Log_It) {
        // A speed the logger has a transfer command for. A test that wants another one sets it
        // after the fixture is built.
        job.settings.Baud = 38400;
    }
};

TEST(LogitIdentity, ThePilotNumberComesFromTheIdentityOfThisCompetition) {
    struct Case {
        const char* what;
        std::string name, options;
        // 0 stands for "no pilot number found", so the checks below also use it as a flag.
        Integer pilot;
        std::vector<std::string> boxes;
    };
    // The name has to start with the ID of the competition, COMP01, and the number is read from
    // the options: "   42  " gives 42. A wrong competition is told in a box, an unreadable number
    // is not.
    const std::vector<Case> cases{
        {"this competition", "COMP01ABC", "   42  ", 42, {}},
        {"another competition",
         "COMP02ABC",
         "   42  ",
         0,
         {"COMP02 does not match the COMP_ID to be used COMP01"}},
        {"letters for a number", "COMP01ABC", "ABCDE  ", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim;
        sim.Id_Name = c.name;
        sim.Id_Options = c.options;
        // Two stray bytes, 01 and 3F, come before the "$" and must not spoil the identity.
        sim.Noise_Before_Identity = "\x01?";
        Logit_Test t(sim);
        // A number left from an earlier pilot. It tells a refused identity, which leaves the 9
        // alone, from one that clears the number.
        t.state.Current_Pilot.Pilot_Number = 9;
        EXPECT_EQ(Identify_Logit_Pilot(t.job), c.pilot != 0);
        EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, c.pilot ? c.pilot : 9);
        EXPECT_EQ(t.Boxes(), c.boxes);
        EXPECT_EQ(Contains(t.list.Lines, "Found Pilot Number 42"), c.pilot != 0);
        // The score download starts from 0 when the identity gives none.
        Logit_Score_Track(t.job);
        // The 9 that survived the refused identity above has to be gone now, or the next track
        // would be filed under the earlier pilot.
        EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, c.pilot);
    }
    // What the list shows of an identity read: the bytes before the "$".
    Pmlr_Simulator sim;
    sim.Noise_Before_Identity = "\x01?";
    Logit_Test t(sim);
    Logit_Receive_ID(t.job);
    // A line gives the byte as decimal, hex and character: "?" is 63, hex 3F. The "$" that ends
    // the noise is listed as well.
    EXPECT_EQ(t.list.Lines.at(0), "1 1 \x01");
    EXPECT_EQ(t.list.Lines.at(1), "63 3F ?");
    EXPECT_EQ(t.list.Lines.at(2), "36 24 $");
    EXPECT_TRUE(Contains(t.list.Lines, "B9 is COMP01ABC"));
    EXPECT_TRUE(Contains(t.list.Lines, "C10  is    42     "));
    EXPECT_TRUE(Contains(t.list.Lines, "DEF19 is FW 2.10 1998-04-01 "));
}

TEST(LogitScoreTrack, TheTrackIsFiledUnderThePilotAndHandedToTheExports) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(130);
    Logit_Test t(sim);
    t.Load_Task();
    Logit_Score_Track(t.job);
    const std::string work = t.Read(Logit_Track_File(t.state));
    // One line for each fix, so a lost or doubled fix changes the count.
    EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 130);
    // The filed copy is the work file byte for byte, and its name has the pilot number 42 filled
    // up to five digits.
    EXPECT_EQ(t.Read(t.state.Task_Directory + "/PILOTDATA/00042TRK.csv"), work);
    EXPECT_EQ(t.seams.host.Windows.at(0).Name, "Cylinder");
    // The exports are given the path of the work file, not that of the copy in PILOTDATA.
    EXPECT_EQ(t.seams.exports.Tracks, std::vector<std::string>{Logit_Track_File(t.state)});
    EXPECT_TRUE(t.Boxes().empty());
}

TEST(LogitScoreTrack, WithoutATaskTheTrackStaysInTheWorkFolder) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(3);
    Logit_Test t(sim);
    Logit_Score_Track(t.job);
    EXPECT_EQ(t.Read(Logit_Track_File(t.state)).size() > 0, true);
    // Load_Task was not called, so the track has no task to belong to. It is still downloaded, but
    // no window is opened and no export runs.
    EXPECT_FALSE(fs::exists(t.state.Task_Directory + "/PILOTDATA/00042TRK.csv"));
    EXPECT_TRUE(t.seams.host.Windows.empty());
    EXPECT_TRUE(t.seams.exports.Tracks.empty());
}

TEST(LogitScoreTrack, ATrackTheOperatorDoesNotFileIsNotExported) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(3);
    Logit_Test t(sim);
    t.Load_Task();
    // With "N" the operator is asked before the track is filed under the pilot of the identity.
    // The Cancel queued below refuses it.
    t.state.Auto_Mode = "N";
    t.seams.prompter.Answer_Message(Answer::Cancel); // " Use Pilot ID 42"
    Logit_Score_Track(t.job);
    EXPECT_FALSE(fs::exists(t.state.Task_Directory + "/PILOTDATA/00042TRK.csv"));
    EXPECT_TRUE(t.seams.exports.Tracks.empty());
}

TEST(LogitScoreTrack, ALoggerThatStopsMidTransferFilesNothing) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(130);
    sim.Inject(Pmlr_Simulator::Fault::Stop, 2);
    Logit_Test t(sim);
    t.Load_Task();
    Logit_Score_Track(t.job);
    const std::string path = Logit_Track_File(t.state);
    // The box carries the path of the work file, so the operator can find the part that did
    // arrive.
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{Download_Broken_Message("Log_It", path)});
    EXPECT_FALSE(fs::exists(t.state.Task_Directory + "/PILOTDATA/00042TRK.csv"));
    EXPECT_TRUE(t.seams.exports.Tracks.empty());
    // What arrived stays for the operator.
    const std::string work = t.Read(path);
    // 112 of the 130 fixes came in before the stop. The broken track is kept in the work folder
    // but goes neither to PILOTDATA nor to the exports.
    EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 112);
}

TEST(LogitScoreTrack, NoDebutStillGoesToTheStoreWhichFindsNoTrackPoints) {
    Pmlr_Simulator sim;
    Logit_Test t(sim);
    // Set after the constructor, which would otherwise put 38400 back.
    t.job.settings.Baud = 9600; // no transfer command for it
    t.Load_Task();
    Logit_Score_Track(t.job);
    EXPECT_TRUE(Contains(t.Boxes(), " There are no Track points"));
    // No transfer command reached the simulator, so the box above comes from the store looking at
    // a track without points.
    EXPECT_TRUE(sim.Transfer_Bauds.empty());
    EXPECT_TRUE(t.seams.exports.Tracks.empty());
}

TEST(LogitScoreTrack, ALoggerThatNeverAnswersIsSaidAndNothingIsAsked) {
    Pmlr_Simulator sim;
    sim.Silent = true;
    Logit_Test t(sim);
    t.Load_Task();
    Logit_Score_Track(t.job);
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{No_Reply_Message("Log_It", t.job.settings.Port)});
    // No pilot number or name asked, no NO_TRACK record for an invented pilot.
    EXPECT_EQ(t.seams.prompter.Log.size(), 1u);
    EXPECT_TRUE(Contains(t.list.Lines, " no reply from the logger "));
    EXPECT_FALSE(fs::exists(t.state.Comp_Directory + "/qvlog.csv"));
    // fs::is_empty throws when the folder does not exist, so this check relies on Load_Task having
    // made PILOTDATA.
    EXPECT_TRUE(fs::is_empty(t.state.Task_Directory + "/PILOTDATA"));
}

TEST(LogitScoreTrack, ALoggerThatAnswersAtOnceAfterTheSpeedChangeKeepsItsDebut) {
    // Three downloads in a row, each DEBUT sent the moment the command is in.
    Pmlr_Simulator sim;
    // Without a delay the DEBUT can be waiting before the host starts to read. Input thrown away
    // after the command went out would take the DEBUT with it.
    sim.Reply_Delay_Us = 0;
    sim.Fixes = Sim_Track(80);
    Logit_Test t(sim);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The same link serves the three rounds, so anything one download leaves behind would show
        // in the next.
        const pmlr::Track_Download d = t.link.Download_Pmlr_Track(38400, 0);
        EXPECT_EQ(d.Result, pmlr::Outcome::Complete);
        EXPECT_EQ(d.Fixes, 80);
    }
}

TEST(LogitSendPilotID, WritesTheIdentityAndReadsItBack) {
    struct Case {
        const char* what;
        // No value means that the operator cancels the question for the number.
        std::optional<std::string> number;
        bool ignore;
        std::string sent; // "" when nothing is sent
        std::vector<std::string> boxes;
    };
    // The name is filled up to three characters behind COMP01, so "Jo" becomes "Jo ". The number
    // stands right in five places with two blanks after it, so 7 becomes "    7  ".
    const std::vector<Case> cases{
        {"stored", "7", false, "$PMLR,IDGPS,01,COMP01Jo ,    7  *00", {}},
        {"not stored",
         "7",
         true,
         "$PMLR,IDGPS,01,COMP01Jo ,    7  *00",
         {" The Log_It did not confirm the pilot ID: it may not hold it.\r\n Send it again. "}},
        {"cancelled", std::nullopt, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim;
        sim.Ignore_Id_Write = c.ignore;
        Logit_Test t(sim);
        // No task is loaded here, so the test makes the folder itself: qvlog.csv and xref.csv are
        // written there.
        fs::create_directories(t.state.Comp_Directory);
        // The number is asked first and the name second, and the answers are used up in that
        // order.
        t.seams.prompter.Answer_Input(c.number).Answer_Input("Jo");
        Logit_Send_Pilot_ID(t.job);
        const bool sent = Contains(sim.Commands, c.sent);
        EXPECT_EQ(sent, !c.sent.empty());
        // A missing match on an empty text proves little, so each command is searched for an
        // identity write of any content.
        if (c.sent.empty()) {
            for (const auto& cmd : sim.Commands)
                EXPECT_EQ(cmd.find("IDGPS"), std::string::npos);
        }
        EXPECT_EQ(t.Boxes(), c.boxes);
        if (!c.ignore && !c.sent.empty()) {
            EXPECT_EQ(sim.Id_Name, "COMP01Jo ");
            EXPECT_EQ(sim.Id_Options, "    7  ");
        }
        // Logged in every case.
        const auto log = Read_File(t.state.Comp_Directory + "/qvlog.csv");
        // Stops the test here on a missing log, because the next line dereferences it.
        ASSERT_TRUE(log);
        EXPECT_NE(log->find("CREATE_PILOTID"), std::string::npos);
        EXPECT_TRUE(fs::exists(t.state.Comp_Directory + "/xref.csv"));
    }
}

TEST(LogitEraseFlash, TracklogClearedOnlyWhenTheLoggerIsFoundEmpty) {
    struct Case {
        const char* what;
        Answer answer;
        bool ignore;
        std::vector<std::string> boxes;
    };
    const std::string ask = "Do you want to clear the track log memory in the Log_It?";
    // The question is itself a box, so it leads each list. The success text may follow only a
    // logger found empty, not merely a command sent.
    const std::vector<Case> cases{
        {"cleared", Answer::Yes, false, {ask, "Tracklog cleared"}},
        {"not cleared",
         Answer::Yes,
         true,
         {ask, " The Log_It did not confirm that its track log is clear.\r\n Erase it again "
               "before the flight. "}},
        {"not wanted", Answer::No, false, {ask}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim;
        sim.Fixes = Sim_Track(5);
        sim.Ignore_Erase = c.ignore;
        Logit_Test t(sim);
        t.seams.prompter.Answer_Message(c.answer);
        Logit_Erase_Flash(t.job);
        EXPECT_EQ(t.Boxes(), c.boxes);
        // The command goes out on Yes even if the logger then ignores it. Only the state of the
        // simulator tells the two Yes cases apart.
        EXPECT_EQ(Contains(sim.Commands, std::string(pmlr::Erase_Command)),
                  c.answer == Answer::Yes);
        EXPECT_EQ(sim.Erased, c.answer == Answer::Yes && !c.ignore);
        // The logger has to be at 4800 at the end of each case, also after a No or an erase that
        // was not confirmed.
        EXPECT_EQ(sim.Baud(), 4800);
    }
    // A port that cannot be opened asks nothing and clears nothing.
    Pmlr_Simulator sim;
    Logit_Test t(sim);
    // No answer is queued, and the single box shows that the port is tried before the question is
    // put.
    t.port.Fail_Open = "busy";
    Logit_Erase_Flash(t.job);
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{"COM 1 not available. Change the COM Port."});
}

} // namespace
} // namespace qv
