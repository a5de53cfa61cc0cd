// The distance scans read real track files of a real task folder, through
// the same path as the scoring window (scan, then the result display).
#include "scoring/open_scan.h"

#include "core/geodesy.h"
#include "scoring/score_file.h"
#include "support/doubles.h"
#include "synthetic_flights.h"
#include "tools/score_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {
namespace {

// Positions go through the track file's text and come back to within its
// 15 significant digits.
void Expect_Near(const Lat_Lon& a, const Lat_Lon& b) {
    EXPECT_NEAR(a.Lat, b.Lat, 1e-12);
    EXPECT_NEAR(a.Lon, b.Lon, 1e-12);
}

using synthetic::Flight;
using synthetic::Local;
using synthetic::Offset;

const Lat_Lon Takeoff{-25.7, 28.2};
const Lat_Lon Turnpoint_1 = Offset(Takeoff, 10, 0);
const Lat_Lon Open_Turnpoint = Offset(Turnpoint_1, 0, 10);

// The start at the take-off, turnpoint 1 10 km north, then the open
// turnpoint or the axis end.
std::vector<synthetic::Row_Spec> Start_Turnpoint_And(const std::string& label, Lat_Lon last) {
    return {{"TO  ", "SS", "T01   ", Takeoff, 0.4},
            {"1   ", "  ", "B01   ", Turnpoint_1, 0.4},
            {label, "ES", "B02   ", last, 0.4}};
}

class Distance_Task : public testing::Test {
  protected:
    // Writes the task, loads it and scores pilot 1's track.
    File_Score Score(const std::string& type, const std::vector<synthetic::Row_Spec>& rows,
                     const Flight& flight) {
        const std::string dir = synthetic::Write_Task(comp_.Str(), 1, synthetic::Task_Ini(type, 1),
                                                      synthetic::Task_Csv(rows));
        synthetic::Write_Track(dir, 1, flight);
        std::string error;
        EXPECT_TRUE(tools::Load_Task(state_, comp_.Str(), 1, scratch_.Str(), error)) << error;
        state_.Current_Pilot.Pilot_Number = 1;
        return Score_Track_File_Fixed(state_, state_.Pilotdata_Directory, "00001TRK.csv", &asked_);
    }

    // Stands at take-off, then takes off eastwards (or westwards) at 36 km/h.
    static Flight Take_Off(Long when, double east_km = 0.2) {
        Flight f(Takeoff, when);
        f.Stay(2, 20).Fly(0, east_km, 1, 20);
        return f;
    }

    // A take-off row marked "SS" is the start cylinder, entered from outside:
    // comes in from 1 km west at 36 km/h.
    static Flight Enter_Start(Long when) {
        Flight f(Offset(Takeoff, 0, -1), when);
        f.Fly_To(Takeoff, 5, 20);
        return f;
    }

    static std::vector<synthetic::Row_Spec> Axis_Rows(Lat_Lon end) {
        return {{"TO  ", "  ", "T01   ", Takeoff, 0.4}, {"AXIS", "  ", "B09   ", end, 0.4}};
    }

    test::Temp_Dir comp_, scratch_;
    Program_State state_;
    std::vector<std::string> asked_;
};

TEST_F(Distance_Task, AlongTheAxisScoresTheDistanceToTheFurthestFix) {
    Flight f = Take_Off(Local(11, 30));
    f.Fly(0, 30, 150, 10).Stay(3, 60);
    const File_Score score = Score("H", Axis_Rows(Offset(Takeoff, 0, 40)), f);
    EXPECT_EQ(score.End, Scan_End::Track_End);
    const Lat_Lon furthest{f.Where()};
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, furthest), 1e-9);
    EXPECT_NEAR(state_.Current_Pilot.Distance, 30.2, 0.01);
    Expect_Near(state_.Current_Pilot.Furthest_Point, furthest);
    // The fixes that count widen the map's box.
    EXPECT_GE(state_.Map_Bounds.Max.Lon, furthest.Lon);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(Distance_Task, AtRightAnglesToTheAxisScoresZero) {
    Flight f = Take_Off(Local(11, 30));
    f.Fly_To(Takeoff, 1, 20).Fly(30, 0, 150, 10);
    Score("H", Axis_Rows(Offset(Takeoff, 0, 40)), f);
    EXPECT_NEAR(state_.Current_Pilot.Furthest_From_Takeoff, 30, 0.01);
    EXPECT_NEAR(state_.Current_Pilot.Distance, 0.0, 1e-9);
}

TEST_F(Distance_Task, FlyingBackwardsAlongTheAxisDoesNotScore) {
    Flight f = Take_Off(Local(11, 30), -0.2);
    f.Fly(0, -25, 150, 10);
    Score("H", Axis_Rows(Offset(Takeoff, 0, 40)), f);
    EXPECT_EQ(state_.Current_Pilot.Distance, 0.0);
}

TEST_F(Distance_Task, AxisScoresTheFixFurthestAlongTheAxisNotTheFixFurthestAway) {
    // 40 km north-north-east (5 km along the axis), back, then 15 km east
    // along the axis: the far fix would score 5 km projected afterwards.
    Flight f = Take_Off(Local(11, 30));
    f.Fly_To(Offset(Takeoff, 40, 5), 200, 10).Fly_To(Takeoff, 200, 10).Fly(0, 15, 75, 10);
    Score("H", Axis_Rows(Offset(Takeoff, 0, 40)), f);
    EXPECT_NEAR(state_.Current_Pilot.Furthest_From_Takeoff,
                Get_Distance(Takeoff, Offset(Takeoff, 40, 5)), 1e-9);
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, Offset(Takeoff, 0, 15)), 1e-6);
}

TEST_F(Distance_Task, AxisOfNoLengthScoresZero) {
    Flight f = Take_Off(Local(11, 30));
    f.Fly(0, 30, 150, 10);
    const File_Score score = Score("H", Axis_Rows(Takeoff), f);
    EXPECT_EQ(state_.Current_Pilot.Distance, 0.0);
    EXPECT_EQ(score.Display.Lines.back(), " Pilot 1 scores 0.000 kms ");
}

TEST_F(Distance_Task, FreeDistanceCountsOnlyFixesAfterTakeoff) {
    // The logger runs on the drive up: 25 km away before the take-off.
    Flight f(Offset(Takeoff, -25, 0), Local(11, 0));
    f.Fly_To(Takeoff, 50, 30).Stay(2, 20).Fly(0, 0.2, 1, 20).Fly(8, 9, 100, 10);
    const File_Score score = Score("F", {{"TO  ", "SS", "T01   ", Takeoff, 0.4}}, f);
    EXPECT_TRUE(state_.Current_Pilot.Takeoff_Ok);
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, f.Where()), 1e-9);
    EXPECT_EQ(score.Display.Lines.back(),
              Format_Pattern(Get_Distance(Takeoff, f.Where()), "##0.000") + " kms ");
}

TEST_F(Distance_Task, FreeDistanceWithoutTakeoffScoresZero) {
    Flight f(Offset(Takeoff, 3, 0), Local(11, 30));
    f.Fly(0, 20, 100, 10);
    Score("F", {{"TO  ", "SS", "T01   ", Takeoff, 0.4}}, f);
    EXPECT_FALSE(state_.Current_Pilot.Takeoff_Ok);
    EXPECT_EQ(state_.Current_Pilot.Distance, 0.0);
}

TEST_F(Distance_Task, OpenDistanceCountsFromTheLastTargetOn) {
    const auto rows = Start_Turnpoint_And("OPEN", Open_Turnpoint);
    // Started at the take-off (inside the start window); a detour 25 km
    // south before the first turnpoint does not count.
    Flight f = Enter_Start(Local(13, 0));
    f.Fly(-25, 0, 125, 10)
        .Fly_To(Turnpoint_1, 175, 10)
        .Fly_To(Open_Turnpoint, 50, 10)
        .Fly(0, 5, 25, 10);
    const File_Score score = Score("O", rows, f);
    const Pilot_State& p = state_.Current_Pilot;
    EXPECT_TRUE(p.Past_Last_Target);
    EXPECT_EQ(p.SS_State, 1);
    EXPECT_NEAR(p.Distance, Get_Distance(Takeoff, f.Where()), 1e-9);
    EXPECT_NEAR(p.Furthest_From_Turnpoint, Get_Distance(Open_Turnpoint, f.Where()), 1e-9);
    Expect_Near(p.Furthest_Point, f.Where());
    int ticked = 0;
    for (const auto& b : score.Display.Boxes)
        ticked += b.Kind == Verdict_Kind::Turnpoint && b.Ticked;
    EXPECT_EQ(ticked, 2);
    // The landing is the last fix read.
    Expect_Near(p.Landing_Point, f.Where());
    EXPECT_EQ(p.Landing_Time, f.When());
}

TEST_F(Distance_Task, OpenDistanceMissingATurnpointScoresToItsClosestFix) {
    const auto rows = Start_Turnpoint_And("OPEN", Open_Turnpoint);
    Flight f = Enter_Start(Local(13, 0));
    const Lat_Lon short_of_tp1 = Offset(Turnpoint_1, -2, 0);
    f.Fly_To(short_of_tp1, 50, 10).Fly(0, 20, 100, 10);
    Score("O", rows, f);
    EXPECT_FALSE(state_.Current_Pilot.Past_Last_Target);
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, short_of_tp1), 1e-9);
}

TEST_F(Distance_Task, AxisAfterTheTargetsScoresAlongTheAxis) {
    const auto rows = Start_Turnpoint_And("AXIS", Offset(Takeoff, 0, 40));
    Flight f = Enter_Start(Local(13, 0));
    f.Fly_To(Turnpoint_1, 50, 10).Fly(0, 20, 100, 10);
    const File_Score score = Score("A", rows, f);
    EXPECT_EQ(state_.Axis_End_Index, 2);
    // The axis runs east from take-off: the foot of the last fix lies on the
    // take-off's latitude.
    const double expected = Get_Distance(Takeoff, {Takeoff.Lat, f.Where().Lon});
    EXPECT_NEAR(state_.Current_Pilot.Distance, expected, 1e-9);
    EXPECT_EQ(score.Display.Lines.back(), Format_Pattern(expected, "##0.000") + " kms ");
}

TEST_F(Distance_Task, ScoringStopsAtTheCutOffTime) {
    // Cut-off at 18:00: the first fix after it ends the scan and is not scored.
    Flight f = Take_Off(Local(13, 0));
    f.Fly(0, 10, 50, 10).Fly(0, 30, 30, 600);
    const File_Score score = Score("F", {{"TO  ", "SS", "T01   ", Takeoff, 0.4}}, f);
    EXPECT_EQ(score.End, Scan_End::Cut_Off);
    EXPECT_TRUE(state_.Current_Pilot.Stopped_At_Cut_Off);
    Lat_Lon last_in_time;
    for (const auto& fix : f.Fixes())
        if (fix.Fix_Time <= Local(18, 0)) last_in_time = {fix.Lat, fix.Lon};
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, last_in_time), 1e-9);
}

TEST_F(Distance_Task, StopFlyingStopsFromTheSecondAfterIt) {
    // Stop flying at 18:30 (the cut-off moved later): a fix at 18:30:00 is
    // scored, the one a second later ends the scan.
    for (const bool one_more : {false, true}) {
        SCOPED_TRACE(one_more ? "a fix a second after" : "the last fix at the time");
        Flight f = Take_Off(Local(13, 0));
        f.Fly(0, 20, 329, 60, 658);
        ASSERT_EQ(f.When(), Local(18, 30));
        const Lat_Lon at_stop = f.Where();
        if (one_more) f.Fly(0, 0.05, 1, 1);
        std::string ini = synthetic::Task_Ini("F", 1);
        ini.replace(ini.find("CUT_OFF_TIME=18:00"), 18, "CUT_OFF_TIME=19:00");
        const std::string dir = synthetic::Write_Task(
            comp_.Str(), 1, ini, synthetic::Task_Csv({{"TO  ", "SS", "T01   ", Takeoff, 0.4}}));
        synthetic::Write_Track(dir, 1, f);
        Program_State state;
        std::string error;
        ASSERT_TRUE(tools::Load_Task(state, comp_.Str(), 1, scratch_.Str(), error)) << error;
        state.Current_Pilot.Pilot_Number = 1;
        const File_Score score =
            Score_Track_File_Fixed(state, state.Pilotdata_Directory, "00001TRK.csv");
        EXPECT_EQ(score.End, one_more ? Scan_End::Stop_Flying : Scan_End::Track_End);
        EXPECT_EQ(state.Current_Pilot.Stopped_At_Stop_Flying, one_more ? True_Flag : False_Flag);
        EXPECT_NEAR(state.Current_Pilot.Distance, Get_Distance(Takeoff, at_stop), 1e-9);
    }
}

TEST_F(Distance_Task, TrackEndingAtTakeoffScoresZeroAlongTheAxis) {
    // Nothing after the take-off fix: the furthest point is the take-off
    // itself, never a point left from elsewhere.
    Score("H", Axis_Rows(Offset(Takeoff, 0, 40)), Take_Off(Local(11, 30)));
    EXPECT_TRUE(state_.Current_Pilot.Takeoff_Ok);
    EXPECT_EQ(state_.Current_Pilot.Furthest_Point, Takeoff);
    EXPECT_EQ(state_.Current_Pilot.Distance, 0.0);
}

TEST_F(Distance_Task, RefusedFirstSegmentStartsTheChaseAgain) {
    // Segment 1 makes every target; the operator refuses it. Segment 2 makes
    // them again and goes 3 km further east than segment 1 went.
    const auto rows = Start_Turnpoint_And("OPEN", Open_Turnpoint);
    Flight f = Enter_Start(Local(12, 40));
    f.Fly_To(Turnpoint_1, 50, 10).Fly_To(Open_Turnpoint, 50, 10).Fly(0, 1, 5, 10);
    f.New_Segment(Offset(Takeoff, 0, -1), Local(13, 30)).Fly_To(Takeoff, 5, 20);
    f.Fly_To(Turnpoint_1, 50, 10).Fly_To(Open_Turnpoint, 50, 10).Fly(0, 4, 20, 10);
    synthetic::Write_Task(comp_.Str(), 1, synthetic::Task_Ini("O", 1), synthetic::Task_Csv(rows));
    synthetic::Write_Track(Join(comp_.Str(), "TASK01"), 1, f);
    std::string error;
    ASSERT_TRUE(tools::Load_Task(state_, comp_.Str(), 1, scratch_.Str(), error)) << error;
    state_.Multi_Track = "N";
    test::Test_Services seams;
    seams.prompter.Answer_Message(Answer::No).Answer_Message(Answer::Yes);
    No_Drawing map;
    Scan_Context ctx{state_, seams.list, seams.services, map};
    const File_Score score =
        Score_Track_File(ctx, state_.Pilotdata_Directory, "00001TRK.csv", nullptr);
    EXPECT_TRUE(seams.prompter.Script_Empty());
    // The second segment took the start and both targets again.
    EXPECT_EQ(state_.Current_Pilot.SS_State, 1);
    int ticked = 0;
    for (const auto& b : score.Display.Boxes)
        ticked += b.Kind == Verdict_Kind::Turnpoint && b.Ticked;
    EXPECT_EQ(ticked, 2);
    EXPECT_TRUE(state_.Current_Pilot.Past_Last_Target);
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, f.Where()), 1e-9);
}

TEST_F(Distance_Task, AnUnreadableLineEndsTheScanAsCorruptData) {
    // The scan stops at a line that is no track line and scores what came
    // before.
    Flight f = Take_Off(Local(11, 30));
    f.Fly(0, 10, 50, 10);
    const Lat_Lon before = f.Where();
    const std::string good = f.Text();
    const std::string no_position =
        "-25.9,garbage," + std::to_string(f.When() + 10) + ",0,1500\r\n";
    f.Fly(0, 10, 50, 10);
    const std::string text = good + no_position + f.Text().substr(good.size());
    synthetic::Write_Task(comp_.Str(), 1, synthetic::Task_Ini("F", 1),
                          synthetic::Task_Csv({{"TO  ", "SS", "T01   ", Takeoff, 0.4}}));
    Write_File_Atomic(Join(comp_.Str(), "TASK01/PILOTDATA/00001TRK.csv"), text);
    std::string error;
    ASSERT_TRUE(tools::Load_Task(state_, comp_.Str(), 1, scratch_.Str(), error)) << error;
    const File_Score score =
        Score_Track_File_Fixed(state_, state_.Pilotdata_Directory, "00001TRK.csv", &asked_);
    EXPECT_EQ(score.End, Scan_End::Corrupt_Data);
    EXPECT_EQ(asked_, std::vector<std::string>{" Track data file corrupted ? "});
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, before), 1e-9);
}

TEST_F(Distance_Task, FixesOnTheGreenwichMeridianAreRealPositions) {
    // A free-distance flight from just west of Greenwich eastwards: the fix
    // at longitude 0 counts like any other, and the flight goes on past it.
    const Lat_Lon takeoff{51.0, -0.002};
    Flight f(takeoff, Local(11, 30));
    f.Stay(2, 20).Fly_To({51.0, 0.0}, 1, 20).Fly(0, 10, 20, 20);
    const std::string dir =
        synthetic::Write_Task(comp_.Str(), 1, synthetic::Task_Ini("F", 1),
                              synthetic::Task_Csv({{"TO  ", "  ", "T01   ", takeoff, 0.4}}));
    synthetic::Write_Track(dir, 1, f);
    ASSERT_NE(f.Text().find(",0,"), std::string::npos);
    std::string error;
    ASSERT_TRUE(tools::Load_Task(state_, comp_.Str(), 1, scratch_.Str(), error)) << error;
    const File_Score score =
        Score_Track_File_Fixed(state_, state_.Pilotdata_Directory, "00001TRK.csv", &asked_);
    EXPECT_NE(score.End, Scan_End::Corrupt_Data);
    EXPECT_TRUE(asked_.empty());
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(takeoff, f.Where()), 1e-9);
    EXPECT_GT(state_.Current_Pilot.Distance, 10.0);
}

TEST_F(Distance_Task, FreeDriversAskForAPilotNumberTheFileNameDoesNotGive) {
    Flight f = Take_Off(Local(11, 30));
    f.Fly(0, 12, 60, 10);
    const std::string dir =
        synthetic::Write_Task(comp_.Str(), 1, synthetic::Task_Ini("H", 1),
                              synthetic::Task_Csv(Axis_Rows(Offset(Takeoff, 0, 40))));
    Write_File_Atomic(Join(dir, "PILOTDATA/pilotTRK.csv"), f.Text());
    std::string error;
    ASSERT_TRUE(tools::Load_Task(state_, comp_.Str(), 1, scratch_.Str(), error)) << error;
    test::Test_Services seams;
    No_Drawing map;
    Scan_Context ctx{state_, seams.list, seams.services, map};

    // No answer: nothing is scanned.
    seams.prompter.Answer_Input(std::string(""));
    state_.Current_Pilot.Distance = 7;
    EXPECT_FALSE(Score_Axis_Track(ctx, state_.Pilotdata_Directory, "pilotTRK.csv", nullptr));
    ASSERT_EQ(seams.prompter.Log.size(), 1u);
    EXPECT_EQ(seams.prompter.Log[0].Text, "PTA006 Enter Pilot Number");
    EXPECT_EQ(seams.prompter.Log[0].Title, " Pilot Number Required");
    EXPECT_EQ(state_.Current_Pilot.Distance, 7);

    // A number, rounded: the track is scored along the axis for that pilot.
    seams.prompter.Answer_Input(std::string("12.6"));
    const auto score = Score_Axis_Track(ctx, state_.Pilotdata_Directory, "pilotTRK.csv", nullptr);
    ASSERT_TRUE(score);
    EXPECT_EQ(state_.Current_Pilot.Pilot_Number, 13);
    EXPECT_NEAR(state_.Current_Pilot.Distance, Get_Distance(Takeoff, f.Where()), 1e-9);
    EXPECT_EQ(score->Display.Lines.back(),
              " Pilot 13 scores " + Format_Pattern(state_.Current_Pilot.Distance, "##0.000") +
                  " kms ");
}

// Today's task layouts through the scans and the result walk, each course
// flown where it stands and again shifted 180 degrees east, so that it
// straddles the 180th meridian instead of Greenwich: the verdicts, lines
// and distances must not change.
struct Layout_Case {
    const char* Name;
    const char* Type;
    bool Separate_ES = false; // ES_IS_GOAL "N"
    bool Goal_Line = false;   // USE_CYL_ES "N"
    std::vector<synthetic::Row_Spec> Rows;
    Flight Track;
    Scan_End End;
    bool In_Goal;
    double Distance;                               // km; the landing or last fix as flown
    const char* Line = "";                         // a line the result walk must show
    std::optional<Lat_Lon> Landing = std::nullopt; // where a landing out is seen
    bool No_Landing_Test = false;                  // MAX_NON_MOVE 0
};

// A course near Greenwich, its take-off at (-25.7, -0.05).
const Lat_Lon Origin{-25.7, -0.05};
Lat_Lon At(double north_km, double east_km) {
    return Offset(Origin, north_km, east_km);
}

// Enters the start around the take-off from 1 km west at 36 km/h.
Flight Started(Long when) {
    Flight f(At(0, -1), when);
    f.Fly_To(Origin, 5, 20);
    return f;
}

std::vector<Layout_Case> Layout_Cases() {
    const Long t = Local(13, 0);
    // Take-off (start), turnpoint 10 km north, an end of speed section of
    // 1 km 5 km east of it and a goal cylinder 3 km further east.
    const std::vector<synthetic::Row_Spec> es_then_goal = {
        {"TO  ", "SS", "T01   ", Origin, 0.4},
        {"1   ", "  ", "B01   ", At(10, 0), 0.4},
        {"ES  ", "ES", "B02   ", At(10, 5), 1.0},
        {"GOAL", "  ", "B03   ", At(10, 8), 0.4}};
    Flight both = Started(t), es_only = Started(t), goal_only = Started(t);
    both.Fly_To(At(10, 0), 50, 10).Fly_To(At(10, 8), 40, 10);
    es_only.Fly_To(At(10, 0), 50, 10).Fly_To(At(10, 5), 25, 10).Fly_To(At(5, 5), 25, 10);
    goal_only.Fly_To(At(10, 0), 50, 10).Fly_To(At(12, 5), 25, 10).Fly_To(At(10, 8), 25, 10);
    // A goal cylinder of 2 km around the last turnpoint.
    Flight around = Started(t);
    around.Fly_To(At(10, 0), 50, 10).Fly_To(At(10, 5), 25, 10).Fly_To(At(10, 5.5), 5, 10);
    // A goal line of 1 km each side, 10 km east of the turnpoint, crossed
    // 0.45 km north of the goal point.
    Flight line = Started(t);
    line.Fly_To(At(10, 0), 50, 10).Fly_To(At(10.5, 11), 55, 10);
    // The same line crossed the wrong way: round its north end, then back
    // west across it 0.3 km north of the goal point.
    Flight backwards = Started(t);
    backwards.Fly_To(At(10, 0), 50, 10).Fly_To(At(12, 12), 60, 10).Fly_To(At(10.3, 11), 10, 10);
    backwards.Fly_To(At(10.3, 9), 10, 10);
    // Free distance along an axis 40 km east; flown 30 km.
    Flight axis(Origin, Local(11, 30));
    axis.Stay(2, 20).Fly(0, 0.2, 1, 20).Fly(0, 30, 150, 10);
    // Lands 20 km out, stands 200 s, then is driven 20 km on.
    Flight driven(Origin, Local(11, 30));
    driven.Stay(2, 20).Fly(0, 0.2, 1, 20).Fly(0, 20, 100, 10).Stay(10, 20).Fly(0, 20, 40, 30);
    Flight open_driven(Origin, Local(11, 30));
    open_driven.Stay(2, 20).Fly(0, 0.2, 1, 20).Fly_To(At(10, 0), 50, 10);
    open_driven.Fly_To(At(10, 10), 50, 10).Fly(0, 5, 25, 10);
    open_driven.Stay(10, 20).Fly(0, 20, 40, 30);

    // Take-off (start), turnpoint 10 km north and a goal line 10 km east of it.
    const std::vector<synthetic::Row_Spec> goal_line = {{"TO  ", "SS", "T01   ", Origin, 0.4},
                                                        {"1   ", "  ", "B01   ", At(10, 0), 0.4},
                                                        {"GOAL", "ES", "B02   ", At(10, 10), 1.0}};
    const double to_es_goal = Get_Distance(Origin, At(10, 0)) + Get_Distance(At(10, 0), At(10, 8));
    return {
        {"ESThenGoalThroughBoth", "G", true, false, es_then_goal, both, Scan_End::In_Goal, true,
         to_es_goal, " Got to Goal "},
        {"ESThenGoalThroughESOnly", "G", true, false, es_then_goal, es_only, Scan_End::Track_End,
         false, -1, " Missed Goal "},
        {"ESThenGoalThroughGoalOnly", "G", true, false, es_then_goal, goal_only,
         Scan_End::Track_End, false, -1, ""},
        {"GoalCylinderAroundTheLastTurnpoint",
         "G",
         false,
         false,
         {{"TO  ", "SS", "T01   ", Origin, 0.4},
          {"1   ", "  ", "B01   ", At(10, 0), 0.4},
          {"2   ", "  ", "B02   ", At(10, 5), 0.4},
          {"GOAL", "ES", "B03   ", At(10, 5.5), 2.0}},
         around,
         Scan_End::In_Goal,
         true,
         -1,
         " Got to Goal "},
        {"GoalLine", "G", false, true, goal_line, line, Scan_End::In_Goal, true,
         Get_Distance(Origin, At(10, 0)) + Get_Distance(At(10, 0), At(10, 10)), " Got to Goal "},
        {"GoalLineCrossedTheWrongWay", "G", false, true, goal_line, backwards, Scan_End::Track_End,
         false, -1, " Missed Goal "},
        {"AxisFlownAlong",
         "H",
         false,
         false,
         {{"TO  ", "  ", "T01   ", Origin, 0.4}, {"AXIS", "  ", "B09   ", At(0, 40), 0.4}},
         axis,
         Scan_End::Track_End,
         false,
         Get_Distance(Origin, At(0, 30.2)),
         ""},
        {"FreeDistanceLandedThenDriven",
         "F",
         false,
         false,
         {{"TO  ", "SS", "T01   ", Origin, 0.4}},
         driven,
         Scan_End::Landed,
         false,
         Get_Distance(Origin, At(0, 20.2)),
         "",
         At(0, 20.2)},
        // With the landing test switched off the whole track is flight.
        {"FreeDistanceDrivenWithoutLandingTest",
         "F",
         false,
         false,
         {{"TO  ", "SS", "T01   ", Origin, 0.4}},
         driven,
         Scan_End::Track_End,
         false,
         Get_Distance(Origin, At(0, 40.2)),
         "",
         std::nullopt,
         true},
        {"OpenDistanceLandedThenDriven",
         "O",
         false,
         false,
         {{"TO  ", "  ", "T01   ", Origin, 0.4},
          {"1   ", "  ", "B01   ", At(10, 0), 0.4},
          {"OPEN", "  ", "B02   ", At(10, 10), 0.4}},
         open_driven,
         Scan_End::Landed,
         false,
         -1,
         "",
         At(10, 15)},
    };
}

// The position moved east by shift degrees, in -180..180.
Lat_Lon Shifted(Lat_Lon p, double shift) {
    const double lon = p.Lon + shift;
    return {p.Lat, lon > 180.0 ? lon - 360.0 : lon};
}

struct Layout_Result {
    File_Score Score;
    Pilot_State Pilot;
    std::vector<std::string> Asked;
};

Layout_Result Score_Layout(const Layout_Case& c, double shift) {
    test::Temp_Dir comp, scratch;
    std::vector<synthetic::Row_Spec> rows = c.Rows;
    for (auto& r : rows)
        r.At = Shifted(r.At, shift);
    std::string ini = synthetic::Task_Ini(c.Type, 1);
    auto set = [&ini](const std::string& from, const std::string& to) {
        ini.replace(ini.find(from), from.size(), to);
    };
    if (c.Separate_ES) set("ES_IS_GOAL=Y", "ES_IS_GOAL=N");
    if (c.Goal_Line) set("USE_CYL_ES=Y", "USE_CYL_ES=N");
    if (c.No_Landing_Test) set("MAX_NON_MOVE=180", "MAX_NON_MOVE=0");
    const std::string dir = synthetic::Write_Task(comp.Str(), 1, ini, synthetic::Task_Csv(rows));
    std::string track;
    for (Track_Line fix : c.Track.Fixes()) {
        const Lat_Lon at = Shifted({fix.Lat, fix.Lon}, shift);
        fix.Lat = at.Lat;
        fix.Lon = at.Lon;
        track += Format_Track_Line(fix);
    }
    Write_File_Atomic(Join(dir, "PILOTDATA/00001TRK.csv"), track);
    Layout_Result r;
    Program_State state;
    std::string error;
    EXPECT_TRUE(tools::Load_Task(state, comp.Str(), 1, scratch.Str(), error)) << error;
    state.Current_Pilot.Pilot_Number = 1;
    r.Score = Score_Track_File_Fixed(state, state.Pilotdata_Directory, "00001TRK.csv", &r.Asked);
    r.Pilot = state.Current_Pilot;
    return r;
}

class Layouts : public testing::TestWithParam<Layout_Case> {};

TEST_P(Layouts, ScoreAlikeAtGreenwichAndAcrossTheDateLine) {
    const Layout_Case& c = GetParam();
    const Layout_Result here = Score_Layout(c, 0.0);
    const Pilot_State& p = here.Pilot;
    EXPECT_EQ(here.Score.End, c.End);
    EXPECT_EQ(p.In_Goal != False_Flag, c.In_Goal);
    EXPECT_TRUE(here.Asked.empty()) << here.Asked.front();
    if (c.Distance >= 0) {
        EXPECT_NEAR(p.Distance, c.Distance, 0.02);
    }
    if (*c.Line) {
        const auto& lines = here.Score.Display.Lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.Line), lines.end()) << c.Line;
    }
    if (c.Landing) {
        // The landing is the end point: the drive after it earns nothing.
        EXPECT_NEAR(p.Landing_Point.Lat, c.Landing->Lat, 1e-4);
        EXPECT_NEAR(p.Landing_Point.Lon, c.Landing->Lon, 1e-4);
        EXPECT_LT(Get_Distance(p.Furthest_Point, *c.Landing), 0.1);
    }
    if (p.In_Goal) {
        // The goal comes after the last point reached, and in its time.
        for (size_t i = 0; i <= 9; ++i) {
            if (p.Turnpoint_Accepted[i]) {
                EXPECT_GT(p.Goal_Time, p.Turnpoint_Reach_Time[i]);
            }
        }
        EXPECT_TRUE(p.Goal_In_Time);
    }
    if (c.Separate_ES && p.ES_State == 1) {
        // The end of the speed section keeps its own time, before the goal.
        EXPECT_TRUE(p.ES_In_Time);
        if (p.In_Goal) {
            EXPECT_LT(p.ES_Reach_Time, p.Goal_Time);
        }
    }

    // The same verdicts and times; the distances agree to the metre (the
    // system's stored degree factor makes a whole turn not quite 2 pi).
    const Layout_Result there = Score_Layout(c, 180.0);
    EXPECT_EQ(there.Score.End, here.Score.End);
    EXPECT_EQ(there.Pilot.In_Goal, p.In_Goal);
    EXPECT_EQ(there.Pilot.Goal_Time, p.Goal_Time);
    EXPECT_EQ(there.Pilot.ES_Reach_Time, p.ES_Reach_Time);
    EXPECT_EQ(there.Pilot.Landing_Time, p.Landing_Time);
    EXPECT_EQ(there.Pilot.Turnpoints_Done, p.Turnpoints_Done);
    EXPECT_NEAR(there.Pilot.Distance, p.Distance, 0.002);
    EXPECT_EQ(there.Score.Display.Boxes, here.Score.Display.Boxes);
    EXPECT_EQ(there.Score.Display.Lines.size(), here.Score.Display.Lines.size());
}

INSTANTIATE_TEST_SUITE_P(Today, Layouts, testing::ValuesIn(Layout_Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qv
