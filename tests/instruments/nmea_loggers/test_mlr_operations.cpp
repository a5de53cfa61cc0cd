// The MLR's operations against the simulated receiver: the track filed
// under the pilot its identification waypoint names, the waypoint list
// with and without that waypoint, and the uploads as exact $GPWPL
// sentences.
#include "core/files.h"
#include "core/pilot_id.h"
#include "instruments/nmea_loggers/logit.h"
#include "instruments/nmea_loggers/mlr.h"
#include "instruments/nmea_loggers/mlr_upload.h"
#include "instruments/serial/nmea_sentence.h"
#include "pmlr_fixture.h"

#include <filesystem>

namespace qv {
namespace {

using pmlr::Logger;
using test::Contains;
using test::Pmlr_Simulator;
using test::Sim_Raw;
using test::Sim_Track;
using test::Sim_Waypoint;
namespace fs = std::filesystem;

// Runs the MLR operations directly, without their window, against a simulated receiver. Mlr_Test
// supplies the job and its surroundings; a test fills the simulator with fixes and waypoints,
// queues the operator's answers, calls one operation and then looks at the files, the messages and
// what the simulator received. A waypoint named COMP01 ties the two halves together: read back, it
// names the pilot a track belongs to, and the uploads can send it. Load_Task has to come before an
// operation that is meant to file a track. The constructor sets the speed to 19200, which a test
// may change before the call.
struct Mlr_Test : test::Pmlr_Fixture {
    explicit Mlr_Test(Pmlr_Simulator& sim) : Pmlr_Fixture(sim, Logger::MLR) {
        job.settings.Baud = 19200;
        fs::create_directories(state.Comp_Directory);
    }
};

// Pads a comment to the 40 characters it takes in a sentence; a longer text would be cut to 40.
std::string Pad40(std::string s) {
    s.resize(40, ' ');
    return s;
}

// The identification waypoint of pilot 17 as the receiver holds it.
Sim_Waypoint Pilot_17(const Program_State& state) {
    // Works on a copy, so pilot 17 does not end up in the test's own state, where the tests expect
    // to see the number only after it was read from the receiver.
    Program_State s = state;
    s.Current_Pilot.Pilot_Number = 17;
    const Waypoint_Record wp = Build_Pilot_ID_Waypoint(s);
    // The receiver holds altitudes in tenths of a metre, so 170 comes back as 17 in the waypoint
    // file, matching the pilot number.
    return {wp.Name, 0, Sim_Raw(wp.Position.Lat), Sim_Raw(wp.Position.Lon), 170};
}

TEST(MlrScoreTrack, TheIdentificationWaypointNamesThePilotTheTrackIsFiledUnder) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Fixes = Sim_Track(60);
    Mlr_Test t(sim);
    // The waypoints can be set only after t exists, because Pilot_17 reads its state. An ordinary
    // turnpoint comes first, so the search must go past it.
    sim.Waypoints = {{"TP01", 0, Sim_Raw(45.5), Sim_Raw(6.25), 12345}, Pilot_17(t.state)};
    t.Load_Task();
    Mlr_Score_Track(t.job);
    EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, 17);
    const std::string found = "Found Pilot 17 " + std::string(20, ' ');
    EXPECT_EQ(t.captions, std::vector<std::string>{found});
    EXPECT_TRUE(Contains(t.list.Lines, found));
    const std::string track = t.Read(Mlr_Track_File(t.state));
    // One line for each of the 60 fixes.
    EXPECT_EQ(std::count(track.begin(), track.end(), '\n'), 60);
    EXPECT_EQ(t.Read(t.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), track);
    // Two transfers, the track and then the waypoints, both at the speed of the job.
    EXPECT_EQ(sim.Transfer_Bauds, (std::vector<int>{19200, 19200}));
    // No IGC file (nor any other export) is made from an MLR track.
    EXPECT_TRUE(t.seams.exports.Tracks.empty());
    // The positions pass through the receiver's whole-number units, so 45.5 returns as
    // 45.4999999701977. Altitude 12345 in tenths becomes 1234, and the comment repeats it in five
    // digits, filled with blanks to 40 characters.
    EXPECT_EQ(t.Read(Mlr_Waypoint_File(t.state)),
              "\"TP01  \",45.4999999701977,6.2499999627471,1234,\"01234 " + std::string(34, ' ') +
                  "\"\r\n" + "\"COMP01\",42.0000000111759,91.9999999646097,17,\"00017 " +
                  std::string(34, ' ') + "\"\r\n");
}

TEST(MlrScoreTrack, WithoutTheIdentificationWaypointTheStoreAsksForThePilot) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Fixes = Sim_Track(5);
    sim.Waypoints = {{"TP01", 0, Sim_Raw(45.5), Sim_Raw(6.25), 0}};
    Mlr_Test t(sim);
    t.Load_Task();
    // With no COMP01 among the waypoints the pilot remains unknown, so the number and name are
    // asked for; 23 then names the filed track.
    t.seams.prompter.Answer_Input("23").Answer_Input("SMITH");
    Mlr_Score_Track(t.job);
    EXPECT_TRUE(t.captions.empty());
    EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, 23);
    EXPECT_TRUE(fs::exists(t.state.Task_Directory + "/PILOTDATA/00023TRK.csv"));
}

TEST(MlrScoreTrack, WithoutATaskNoWaypointsAreFetchedAndNothingFiled) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Fixes = Sim_Track(5);
    Mlr_Test t(sim);
    Mlr_Score_Track(t.job);
    // The one entry is the track's transfer; fetching the waypoints would have added a second.
    EXPECT_EQ(sim.Transfer_Bauds, std::vector<int>{19200});
    EXPECT_TRUE(t.seams.host.Windows.empty());
}

TEST(MlrTrackOnly, AStoppedTransferIsSaidAndFiledNowhere) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Fixes = Sim_Track(100);
    sim.Inject(Pmlr_Simulator::Fault::Stop, 1);
    Mlr_Test t(sim);
    // Replaces the constructor's 19200, and the simulator's record below shows the transfer at
    // 38400.
    t.job.settings.Baud = 38400;
    t.Load_Task();
    Mlr_Track_Only(t.job);
    // The message names the track file, so what did arrive can be looked up there, while the pilot
    // folder stays empty.
    EXPECT_EQ(t.Boxes(),
              std::vector<std::string>{Download_Broken_Message("MLR", Mlr_Track_File(t.state))});
    EXPECT_TRUE(fs::is_empty(t.state.Task_Directory + "/PILOTDATA"));
    EXPECT_EQ(sim.Transfer_Bauds, std::vector<int>{38400});
}

TEST(MlrScoreTrack, AReceiverThatNeverAnswersIsSaidAndNothingIsAsked) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    sim.Silent = true;
    Mlr_Test t(sim);
    t.Load_Task();
    Mlr_Score_Track(t.job);
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{No_Reply_Message("MLR", t.job.settings.Port)});
    // The one logged entry is the message box itself.
    EXPECT_EQ(t.seams.prompter.Log.size(), 1u); // no pilot number asked
    EXPECT_TRUE(Contains(t.list.Lines, " no reply from the logger "));
    EXPECT_TRUE(fs::is_empty(t.state.Task_Directory + "/PILOTDATA"));
}

TEST(MlrScoreTrack, AReceiverThatAnswersAtOnceAfterTheSpeedChangeKeepsItsDebut) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    // With no delay the first reply bytes are on the line directly after the command that changes
    // the speed. Losing any of them would show as a missing fix or an unknown pilot.
    sim.Reply_Delay_Us = 0;
    sim.Fixes = Sim_Track(60);
    Mlr_Test t(sim);
    sim.Waypoints = {Pilot_17(t.state)};
    t.Load_Task();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Mlr_Score_Track(t.job);
        EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, 17);
        const std::string track = t.Read(Mlr_Track_File(t.state));
        EXPECT_EQ(std::count(track.begin(), track.end(), '\n'), 60);
        EXPECT_EQ(t.Read(t.state.Task_Directory + "/PILOTDATA/00017TRK.csv"), track);
        // Removed so that the next round's comparison needs a newly filed copy and cannot pass on
        // the old one.
        fs::remove(t.state.Task_Directory + "/PILOTDATA/00017TRK.csv");
    }
}

TEST(MlrWaypoints, QueryModeAloneLooksForThePilot) {
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query);
        Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
        Mlr_Test t(sim);
        // 50 waypoints: two frames.
        for (int i = 0; i < 50; ++i)
            sim.Waypoints.push_back({"WP" + std::to_string(i), 0, Sim_Raw(46), Sim_Raw(7), 0});
        // Added last, so the pilot is found only if the second frame is read as well.
        sim.Waypoints.push_back(Pilot_17(t.state));
        EXPECT_EQ(Download_Mlr_Waypoints(t.job, query), pmlr::Outcome::Complete);
        const std::string file = t.Read(Mlr_Waypoint_File(t.state));
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 51);
        // Without query mode the same 51 waypoints are written to the file, but the pilot number
        // stays 0.
        EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, query ? 17 : 0);
        EXPECT_EQ(t.label2.size(), 51u);
    }
}

TEST(MlrUpload, SendsTheTurnpointsAsGpwplSentencesAndSkipsLookAlikes) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Mlr_Test t(sim);
    test::Temp_Dir& d = t.dir;
    d.Write("comp/COMP01.csv", "\"ALPS01\",45.5,6.25,1200,\"Fiesch, take*off\"\r\n"
                               "\"PILOTID\",50,100,0,\"x\"\r\n"
                               "\"COMP01\",49,99,17,\"00017 x\"\r\n"
                               "\"-OLD\",1,1,0,\"x\"\r\n"
                               "not a record\r\n"
                               "\"CAPE\",-33.925,-18.4,0,\"\"\r\n");
    // Three warnings, then no identification waypoint.
    t.seams.prompter.Answer_Message(Answer::OK)
        .Answer_Message(Answer::OK)
        .Answer_Message(Answer::OK)
        .Answer_Message(Answer::No);
    Mlr_Upload_Waypoints(t.job);
    // The comment's comma and "*" would add a field and end the sentence.
    const std::string c1 =
        "$GPWPL,4530.000,N,00615.000,E,ALPS010Fiesch  take off" + std::string(24, ' ');
    // 33.925 degrees south is 33 degrees 55.500 minutes, and 18.4 west is 18 degrees 24.000
    // minutes. The name is filled to six characters, then come a zero and the empty comment as 40
    // blanks.
    const std::string c2 = "$GPWPL,3355.500,S,01824.000,W,CAPE  0" + std::string(40, ' ');
    ASSERT_EQ(sim.Uploads.size(), 2u);
    EXPECT_EQ(sim.Uploads[0], c1 + "*" + Compute_Nmea_Checksum(c1 + "*"));
    EXPECT_EQ(sim.Uploads[1], c2 + "*" + Compute_Nmea_Checksum(c2 + "*"));
    EXPECT_TRUE(sim.Host_Errors.empty());
    const auto boxes = t.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].substr(0, 53), "You got a PILOTID waypoint in the turnpoint data file");
    EXPECT_EQ(boxes[1].substr(0, 51), "You got a waypoint with a fixed pilotnumber called ");
    EXPECT_EQ(boxes[2].substr(0, 50), "You got a -XXX waypoint in the turnpoint data file");
    EXPECT_EQ(boxes[3], " Add a Pilot ID Waypoint now?");
    EXPECT_TRUE(Contains(t.list.Lines, " Line 5 is no turnpoint record: not sent "));
    // Half a second after each sentence.
    EXPECT_EQ(std::count(t.seams.clock.Pauses.begin(), t.seams.clock.Pauses.end(), 0.5), 2);
    // No identification waypoint, nothing logged.
    EXPECT_FALSE(fs::exists(t.state.Comp_Directory + "/qvlog.csv"));
}

TEST(MlrUpload, TheIdentificationWaypointFollowsWhenWanted) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Mlr_Test t(sim);
    // The only record is a look-alike that is skipped after a warning, so the single upload must
    // be the waypoint built from the answers 17 and Jones.
    t.dir.Write("comp/COMP01.csv", "\"COMP01\",49,99,17,\"00017 x\"\r\n");
    t.seams.prompter.Answer_Message(Answer::OK)
        .Answer_Message(Answer::Yes)
        .Answer_Input("17")
        .Answer_Input("Jones");
    Mlr_Upload_Waypoints(t.job);
    ASSERT_EQ(sim.Uploads.size(), 1u);
    // The comment carries the number in five digits and the name in capitals.
    const std::string id = "$GPWPL,4200.000,N,09200.000,E,COMP010" + Pad40("00017 JONES") + "*";
    EXPECT_EQ(sim.Uploads[0], id + Compute_Nmea_Checksum(id));
    const auto log = Read_File(t.state.Comp_Directory + "/qvlog.csv");
    ASSERT_TRUE(log);
    // The log entry belongs to the identification waypoint: the upload that declined it left no
    // qvlog.csv.
    EXPECT_NE(log->find("CREATE_PILOTID"), std::string::npos);
    EXPECT_EQ(t.state.Current_Pilot.Pilot_Number, 17);
}

TEST(MlrUpload, AMissingTurnpointFileSendsNothing) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Mlr_Test t(sim);
    Mlr_Upload_Waypoints(t.job);
    // The fixture has not written the turnpoint file, so the upload stops at this message.
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{t.state.Turnpoint_File + " not found?"});
    EXPECT_TRUE(sim.Uploads.empty());
}

TEST(MlrPilotId, SendsTheIdentificationWaypointAlone) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Mlr_Test t(sim);
    t.seams.prompter.Answer_Input("5").Answer_Input("Li");
    Mlr_Send_Pilot_ID(t.job);
    ASSERT_EQ(sim.Uploads.size(), 1u);
    // The first 37 characters end just before the comment. Pilot 5 is at 45 north, 95 east and
    // pilot 17 at 42 north, 92 east, so the position depends on the number.
    EXPECT_EQ(sim.Uploads[0].substr(0, 37), "$GPWPL,4500.000,N,09500.000,E,COMP010");
    EXPECT_EQ(sim.Commands.back(), pmlr::End_Command);
}

TEST(MlrRequestId, ReadsTheSixRepliesAndEndsTheSession) {
    Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
    Mlr_Test t(sim);
    Mlr_Request_ID(t.job, pmlr::Identity_1_Command);
    // Index 0 holds a command sent before the request. at() throws if fewer commands arrived,
    // which fails the test instead of reading past the end.
    EXPECT_EQ(sim.Commands.at(1), pmlr::Identity_1_Command);
    EXPECT_EQ(sim.Commands.at(2), pmlr::End_Command);
    EXPECT_FALSE(sim.Next_Due()); // all six read
}

} // namespace
} // namespace qv
