/*
 * Checks the walk that turns a scanned pilot's state into a score: Show_Cyl3_Score goes down the
 * task rows, stops at the first point that was not made in order, and adds up the legs flown. No
 * track is read here. Goal_Task builds a task and a pilot who made everything, each test spoils a
 * few fields of that state, and the walk then writes the distance and counts back into the same
 * state and returns the lines, boxes, captions and map marks to show. Because the fields are set
 * by hand, a test that spoils one must also set those that go with it, such as the closest
 * distance to a missed point.
 */
#include "scoring/result_walk.h"

#include "core/date_time.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"

#include "synthetic_flights.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

// Used both to build the times and as the task's own zone. The two must agree, or the clock times
// in the expected lines, such as 12:10:00, would come out shifted.
constexpr Integer Zone = 2;

// All times of the fixture fall on one local day, so the differences between them are plain clock
// differences.
Long Local(int h, int m, int s = 0) {
    return *Local_Date_To_Seconds(Make_Date(2005, 10, 22, h, m, s), Zone);
}

// The leg is handed in, not worked out from the positions, and the index is the row's place in the
// table it goes into, so the same point carries different indexes in the two tables of Goal_Task.
Task_Point Row(const std::string& label, const std::string& marker, Lat_Lon at, double leg,
               Integer index) {
    return synthetic::Hand_Row(label, marker, at, leg, index);
}

// Take-off, start, three turnpoints and goal; legs given by hand so the
// expected distances are plain sums. The turnpoint table leaves the start
// out, as the loader does in a COMP_TYPE "N" competition.
Program_State Goal_Task() {
    Program_State s;
    s.Time_Zone = Zone;
    s.Task_Type = "G";
    s.ES_Is_Goal = "N";
    s.Use_Closest_Distance = "Y";
    s.Min_Goal_Speed = 0;
    s.SS_Used = True_Flag;
    // The radius shows up in the second figure of a missed start: missed by 3 with a radius of 1.0
    // gives "or 2".
    s.SS_Radius = 1.0;
    // The positions do not fit the legs exactly, but they still matter wherever the walk measures
    // for itself, as with a start crossed too late or a miss measured from the landing.
    const Lat_Lon to{-25.0, 28.0}, ss{-25.0, 28.01}, t1{-25.0, 28.1}, t2{-25.1, 28.1},
        t3{-25.1, 28.2}, goal{-25.1, 28.25};
    s.Task_Row_Table[0] = Row("TO  ", "  ", to, 0, 0);
    // The start's leg of 1 is not part of the score: a full flight is 10 + 12 + 8 + 5 = 35, not
    // 36.
    s.Task_Row_Table[1] = Row("SS  ", "SS", ss, 1, 1);
    s.Task_Row_Table[2] = Row("1   ", "  ", t1, 10, 2);
    s.Task_Row_Table[3] = Row("2   ", "  ", t2, 12, 3);
    s.Task_Row_Table[4] = Row("3   ", "  ", t3, 8, 4);
    s.Task_Row_Table[5] = Row("GOAL", "  ", goal, 5, 5);
    s.Task_Row_Last = 5;
    s.Task_Row_Count = 6;
    // Without the start, each later point sits one place lower than in the row table: turnpoint 2
    // is entry 2 here but row 3 above. The pilot's accepted flags, reach times and closest
    // distances go by the row number.
    s.Turnpoint_Table[0] = Row("TO  ", "  ", to, 0, 0);
    s.Turnpoint_Table[1] = Row("1   ", "  ", t1, 10, 1);
    s.Turnpoint_Table[2] = Row("2   ", "  ", t2, 12, 2);
    s.Turnpoint_Table[3] = Row("3   ", "  ", t3, 8, 3);
    s.Turnpoint_Table[4] = Row("GOAL", "  ", goal, 5, 4);
    s.Turnpoint_Count = 3;

    // A pilot who made everything in order and in time.
    Pilot_State& p = s.Current_Pilot;
    p.Pilot_Number = 27;
    p.Takeoff_Ok = True_Flag;
    p.Takeoff_Time = Local(12, 0);
    p.Takeoff_Date = Seconds_To_Local_Date(p.Takeoff_Time, Zone);
    p.SS_State = 1;
    p.SS_Crossed = True_Flag;
    p.SS_Crossing_Time = Local(12, 10);
    p.SS_Crossing_Point = {-25.0, 28.02};
    // A figure far beyond any leg stands for a point never approached. A case that makes the pilot
    // miss a turnpoint or the goal has to put a real closest distance in its place, since the
    // credit is the leg less that distance.
    for (int i = 0; i < 10; ++i)
        p.Closest_Distance[i] = 99999;
    // Rows 1 and 2 are the start and turnpoint 1. The fix below lies 0.004 degrees west of
    // turnpoint 1, which is about 0.4 km at this latitude.
    p.Closest_Distance[2] = p.Closest_Distance[1] = 0.4;
    p.Closest_Fix[2] = p.Closest_Fix[1] = {-25.0, 28.096};
    // The first two entries are padding, so that the index is the row number. Rows 2 to 4 are
    // reached at 12:20, 12:30 and 12:40; the times must rise strictly, as a point reached in the
    // same second as the one before counts as missed.
    const int times[] = {0, 0, 20, 30, 40};
    for (int i = 2; i <= 4; ++i) {
        p.Turnpoint_Accepted[i] = True_Flag;
        p.Turnpoint_Reach_Time[i] = Local(12, times[i]);
    }
    p.In_Goal = True_Flag;
    p.Goal_In_Time = True_Flag;
    p.Goal_Time = Local(13, 0);
    p.Goal_Date = Seconds_To_Local_Date(p.Goal_Time, Zone);
    p.Goal_Speed = 40;
    // Half a minute past the hour on purpose: from 12:00:00 to 13:00:30 is 60.5 minutes, and the
    // duration line is expected to say 61.
    p.Landing_Time = Local(13, 0, 30);
    p.Max_Altitude = 2500;
    p.Min_Altitude = 850;
    p.Max_Lift = 3.5;
    p.Max_Sink = -2.25;
    return s;
}

// Padded to six digits, so that a colour of 255 reads 0000FF and can be compared as text.
std::string Hex(Long c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
    return buf;
}

// One box as "control(number) row:r ticked|unticked [hidden] colour caption".
std::string Describe(const Verdict_Box& b) {
    std::string s = b.Control;
    if (b.Number) s += "(" + std::to_string(b.Number) + ")";
    s += " row:" + std::to_string(b.Row) + (b.Ticked ? " ticked" : " unticked");
    if (!b.Visible) s += " hidden";
    // "keep" marks a box for which the walk gives no colour, which is different from giving it
    // black (000000).
    s += " " + (b.Colour ? Hex(*b.Colour) : std::string("keep")) + " [" + b.Caption + "]";
    return s;
}

std::vector<std::string> Describe(const std::vector<Verdict_Box>& boxes) {
    std::vector<std::string> out;
    for (const auto& b : boxes)
        out.push_back(Describe(b));
    return out;
}

const std::vector<std::string> Extremes = {" Max Altitude 2500", " Min Altitude 850",
                                           " Max Lift 3.5", " Max Sink -2.25",
                                           " Duration  61 minutes"};

// Takes the lines by value, so the caller's list stays as it was. It fits only cases with a valid
// take-off, because the extremes include the duration.
std::vector<std::string> With_Extremes(std::vector<std::string> lines) {
    lines.insert(lines.end(), Extremes.begin(), Extremes.end());
    return lines;
}

// One spoiled flight and everything the walk should report for it. Change is applied to a fresh
// Goal_Task, Done is expected in both turnpoint counters, and Lines and Boxes must match in full
// and in order, so an extra line or box fails the case too.
struct Walk_Case {
    std::string Name;
    std::function<void(Program_State&)> Change;
    double Distance;
    Integer Done;
    std::vector<std::string> Lines;
    std::vector<std::string> Boxes;
};

// The start crossed at (-25, 28.05), after its window closed: the miss is
// measured from there to turnpoint 1.
const double Late_Start_Miss = Get_Distance({-25.0, 28.05}, {-25.0, 28.1});

std::vector<Walk_Case> Cases() {
    const std::string to_ok = "tocheck row:0 ticked 00FF00 [TO Accepted]";
    const std::string ss_ok = "sscheck row:1 ticked 00FF00 [SS OK]";
    const std::string ss_missed = "sscheck row:1 unticked 0000FF [Missed SS ]";
    // The number in brackets is the turnpoint's, while the row is one higher because the start
    // takes row 1.
    const std::string tp1 = "tpcheck(1) row:2 ticked 00FF00 [ TP 1 accepted]";
    const std::string tp2 = "tpcheck(2) row:3 ticked 00FF00 [ TP 2 accepted]";
    const std::string tp3 = "tpcheck(3) row:4 ticked 00FF00 [ TP 3 accepted]";
    const std::vector<std::string> made_all = {" Took off 2005-10-22 12:00:00",
                                               " START of Speed Section OK at ",
                                               "2005-10-22 12:10:00",
                                               " Accepted Turnpoint 1",
                                               " Accepted Turnpoint 2",
                                               " Accepted Turnpoint 3",
                                               " Got to Goal "};
    // Joins the lines of the walk to the closing lines of the case and adds the extremes, which
    // come after the score line.
    auto then = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return With_Extremes(a);
    };
    return {
        {"GoalInTime",
         [](Program_State&) {},
         35.0,
         3,
         then(made_all, {" Goal Time 2005-10-22 13:00:00", " Pilot 27 scores 35.000 kms "}),
         {to_ok, ss_ok, tp1, tp2, tp3, "goalcheck row:5 ticked 00FF00 [ In GOAL in Time]",
          "goaltimecheck row:5 ticked 00FF00 []"}},
        {"GoalLate",
         [](Program_State& s) { s.Current_Pilot.Goal_In_Time = False_Flag; },
         35.0,
         3,
         then(made_all, {" In Goal but out of Time ", " Pilot 27 scores 35.000 kms "}),
         {to_ok, ss_ok, tp1, tp2, tp3, "goalcheck row:5 ticked 00FFFF [In Goal out of Time]",
          "goaltimecheck row:5 unticked keep []"}},
        {"MissedTurnpoint2ByKnownDistance",
         [](Program_State& s) {
             // Index 3 is the row of turnpoint 2. Turnpoint 3 stays accepted, yet it earns
             // nothing: the walk ends at the first miss with 10 + (12 - 4.5) = 17.5 km and one
             // turnpoint done.
             s.Current_Pilot.Turnpoint_Accepted[3] = False_Flag;
             s.Current_Pilot.Closest_Distance[3] = 4.5;
             s.Current_Pilot.Closest_Fix[3] = {-25.06, 28.1};
             s.Current_Pilot.In_Goal = s.Current_Pilot.Goal_In_Time = False_Flag;
         },
         10.0 + (12.0 - 4.5),
         1,
         then({" Took off 2005-10-22 12:00:00", " START of Speed Section OK at ",
               "2005-10-22 12:10:00", " Accepted Turnpoint 1", " Missed TP 2",
               " Using closest track point ", " BY 4.500 KMS "},
              {" Pilot 27 scores 17.500 kms "}),
         {to_ok, ss_ok, tp1, "tpcheck(2) row:3 unticked 0000FF [Missed TP2]"}},
        {"Turnpoint2InTheSameSecondAsTurnpoint1",
         [](Program_State& s) {
             // Both turnpoints are now reached at 12:20:00. Turnpoint 2 keeps its accepted flag,
             // so it is the time alone that makes it a miss, and the score is 10 + (12 - 0.4) =
             // 21.6 km.
             s.Current_Pilot.Turnpoint_Reach_Time[3] = s.Current_Pilot.Turnpoint_Reach_Time[2];
             s.Current_Pilot.Closest_Distance[3] = 0.4;
         },
         10.0 + (12.0 - 0.4),
         1,
         then({" Took off 2005-10-22 12:00:00", " START of Speed Section OK at ",
               "2005-10-22 12:10:00", " Accepted Turnpoint 1", " Missed TP 2",
               " Using closest track point ", " BY 0.400 KMS "},
              {" Pilot 27 scores 21.600 kms "}),
         {to_ok, ss_ok, tp1, "tpcheck(2) row:3 unticked 0000FF [Missed TP2]"}},
        {"MissedStart",
         [](Program_State& s) {
             // With no crossing at all, the miss is the closest distance kept for the start's row.
             // It is taken off the first leg, 10 - 3 = 7 km, and the accepted turnpoints behind
             // the start are not looked at.
             Pilot_State& p = s.Current_Pilot;
             p.SS_State = -1;
             p.SS_Crossed = False_Flag;
             p.Closest_Distance[1] = 3.0;
             p.Closest_Fix[1] = {-25.0, 28.07};
             p.In_Goal = p.Goal_In_Time = False_Flag;
         },
         10.0 - 3.0,
         0,
         With_Extremes({" Took off 2005-10-22 12:00:00", " Missed SS by 3 kms ", " or 2",
                        " Pilot 27 scores 7.000 kms "}),
         {to_ok, ss_missed}},
        // No take-off: no flight, so no duration line (the take-off time is 0).
        {"NoTakeoff",
         [](Program_State& s) {
             // The turnpoints and the start are still marked as made, but the walk ends at the
             // take-off box. The extremes are written out below because With_Extremes would add
             // the duration line.
             s.Current_Pilot.Takeoff_Ok = False_Flag;
             s.Current_Pilot.Takeoff_Time = 0;
             s.Current_Pilot.In_Goal = s.Current_Pilot.Goal_In_Time = False_Flag;
         },
         0.0,
         0,
         {" Not in Take Off area ", " Pilot 27 scores 0.000 kms ", " Max Altitude 2500",
          " Min Altitude 850", " Max Lift 3.5", " Max Sink -2.25"},
         {"tocheck row:0 unticked 0000FF [TO Invalid]"}},
        // A goal time in the very second of the last turnpoint is not after it.
        {"GoalInTheSecondOfTheLastTurnpoint",
         [](Program_State& s) {
             // In_Goal stays set, so only the time, 12:40 for both, turns the goal into a miss.
             // All three turnpoints keep their legs: 30 + (5 - 0.5) = 34.5 km.
             s.Current_Pilot.Goal_Time = s.Current_Pilot.Turnpoint_Reach_Time[4];
             s.Current_Pilot.Closest_Distance[5] = 0.5;
         },
         30.0 + (5.0 - 0.5),
         3,
         then({" Took off 2005-10-22 12:00:00", " START of Speed Section OK at ",
               "2005-10-22 12:10:00", " Accepted Turnpoint 1", " Accepted Turnpoint 2",
               " Accepted Turnpoint 3", " Missed Goal ", " by 0.5 kms"},
              {" Pilot 27 scores 34.500 kms "}),
         {to_ok, ss_ok, tp1, tp2, tp3, "goalcheck row:5 unticked 0000FF [Missed Goal]",
          "goaltimecheck row:5 unticked hidden keep []"}},
        {"StartCrossedOutsideItsWindow",
         [](Program_State& s) {
             // Unlike in MissedStart, the start was crossed, so the miss is measured from the
             // crossing point, about 5 km from turnpoint 1. The closest distance of 0.4 is left in
             // place: a walk that used it would score 9.6 km instead of about 5.
             Pilot_State& p = s.Current_Pilot;
             p.SS_State = -1;
             p.SS_Crossed = True_Flag;
             p.SS_Crossing_Point = {-25.0, 28.05};
             p.In_Goal = p.Goal_In_Time = False_Flag;
         },
         10.0 - Late_Start_Miss,
         0,
         With_Extremes(
             {" Took off 2005-10-22 12:00:00", " Crossed SS out of time window ",
              " Missed SS by " + Format_Double(Late_Start_Miss) + " kms ",
              " or " + Format_Double(Late_Start_Miss - 1.0),
              " Pilot 27 scores " + Format_Pattern(10.0 - Late_Start_Miss, "##0.000") + " kms "}),
         {to_ok, ss_missed}},
    };
}

class Goal_Walk : public testing::TestWithParam<Walk_Case> {};

TEST_P(Goal_Walk, DistanceCountsLinesAndVerdicts) {
    const Walk_Case& c = GetParam();
    Program_State s = Goal_Task();
    c.Change(s);
    const Walk_Display d = Show_Cyl3_Score(s, nullptr);
    EXPECT_NEAR(s.Current_Pilot.Distance, c.Distance, 1e-9);
    EXPECT_EQ(s.Current_Pilot.Turnpoints_Done, c.Done);
    EXPECT_EQ(s.Current_Pilot.Turnpoints_In_Order, c.Done);
    EXPECT_EQ(d.Lines, c.Lines);
    EXPECT_EQ(Describe(d.Boxes), c.Boxes);
    // The boxes stack down from the top of the column, one step apart.
    for (size_t i = 0; i < d.Boxes.size(); ++i)
        EXPECT_EQ(d.Boxes[i].Top, 4680.0f + 300.0f * static_cast<float>(i));

    // Walking again over the same state gives the same result.
    const Program_State after_first = s;
    // The second walk begins with the distance and counts the first one left behind. If it added
    // to them instead of starting afresh, 35 km would become 70.
    const Walk_Display again = Show_Cyl3_Score(s, nullptr);
    EXPECT_EQ(again, d);
    EXPECT_EQ(s.Current_Pilot, after_first.Current_Pilot);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Goal_Walk, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

TEST(Goal_Walk_Captions, GoalCaptionShowsTimesAndElapsed) {
    Program_State s = Goal_Task();
    const Walk_Display d = Show_Cyl3_Score(s, nullptr);
    // The last three figures are hours, minutes and seconds from the start crossing to the goal,
    // without leading zeros: 12:10:00 to 13:00:00 is 0 50 0.
    EXPECT_EQ(d.Map_Caption, " Pilot 27 got to Goal at13:00:00 crossed SS 12:10:00 0 50 0");
    // Over an hour the minutes are those of the hour begun.
    Program_State longer = Goal_Task();
    longer.Current_Pilot.Goal_Time = Local(13, 20, 5);
    // The goal time is held both as seconds and as a date, and the two have to be changed together
    // to describe the same moment.
    longer.Current_Pilot.Goal_Date = Seconds_To_Local_Date(longer.Current_Pilot.Goal_Time, Zone);
    EXPECT_EQ(Show_Cyl3_Score(longer, nullptr).Map_Caption,
              " Pilot 27 got to Goal at13:20:05 crossed SS 12:10:00 1 10 5");
    // In goal: no closest line; the start marker and the extremes' markers.
    std::vector<Map_Mark::Shape> shapes;
    for (const auto& m : d.Marks)
        shapes.push_back(m.Kind);
    EXPECT_EQ(shapes,
              (std::vector<Map_Mark::Shape>{Map_Mark::Shape::Point_Marker, Map_Mark::Shape::Line,
                                            Map_Mark::Shape::Text, Map_Mark::Shape::Text,
                                            Map_Mark::Shape::Text, Map_Mark::Shape::Text}));
    EXPECT_EQ(d.Marks[1].From, s.Task_Row_Table[1].Position);
    EXPECT_EQ(d.Marks[1].To, s.Current_Pilot.SS_Crossing_Point);
}

TEST(Goal_Walk_Captions, MissedPilotGetsScoreCaptionAndClosestLine) {
    Program_State s = Goal_Task();
    s.Current_Pilot.Turnpoint_Accepted[3] = False_Flag;
    s.Current_Pilot.Closest_Distance[3] = 4.5;
    s.Current_Pilot.Closest_Fix[3] = {-25.06, 28.1};
    s.Current_Pilot.In_Goal = s.Current_Pilot.Goal_In_Time = False_Flag;
    const Walk_Display d = Show_Cyl3_Score(s, nullptr);
    EXPECT_EQ(d.Map_Caption, " Pilot 27 scores 17.500 kms ");
    // The target is given as a row number, so 3 means turnpoint 2. The reference point moves to
    // the closest fix, and the line on the map joins that fix to the missed turnpoint.
    EXPECT_EQ(s.Current_Pilot.Target_Index, 3);
    EXPECT_EQ(s.Current_Pilot.Reference_Point, (Lat_Lon{-25.06, 28.1}));
    const Map_Mark& line = d.Marks[3];
    EXPECT_EQ(line.Kind, Map_Mark::Shape::Xor_Line);
    EXPECT_EQ(line.From, (Lat_Lon{-25.06, 28.1}));
    EXPECT_EQ(line.To, s.Task_Row_Table[3].Position);
}

// Measured from where the flight ended: the landing, or the cursor of a
// score up to the cursor.
TEST(Goal_Walk_Rules, LandingPointDecidesMissedByWhenClosestDistanceIsOff) {
    Program_State s = Goal_Task();
    s.Use_Closest_Distance = "N";
    s.Current_Pilot.Turnpoint_Accepted[3] = False_Flag;
    s.Current_Pilot.Closest_Distance[3] = 4.5;
    s.Current_Pilot.Landing_Point = {-25.0, 28.1};
    s.Current_Pilot.Cursor_Point = {-25.05, 28.1}; // left by no score up to the cursor
    Show_Cyl3_Score(s, nullptr);
    // Turnpoint 2 lies 0.1 degrees south of the landing, about 11 km, so this cannot be mistaken
    // for the closest distance of 4.5.
    EXPECT_DOUBLE_EQ(s.Current_Pilot.Missed_By, Get_Distance({-25.0, 28.1}, {-25.1, 28.1}));
    s.Current_Pilot.Cursor_Scored = True_Flag;
    Show_Cyl3_Score(s, nullptr);
    EXPECT_DOUBLE_EQ(s.Current_Pilot.Missed_By, Get_Distance({-25.05, 28.1}, {-25.1, 28.1}));
    // The flag is put back and the walk run once more, so that the checks below are about a score
    // measured from the landing.
    s.Current_Pilot.Cursor_Scored = False_Flag;
    Show_Cyl3_Score(s, nullptr);
    // The credited part of the leg still comes from the closest approach.
    EXPECT_NEAR(s.Current_Pilot.Distance, 10.0 + 7.5, 1e-9);
    // The reference point stays where the start left it.
    EXPECT_EQ(s.Current_Pilot.Reference_Point, (Lat_Lon{-25.0, 28.096}));
}

TEST(Goal_Walk_Rules, EndOfSpeedSectionRowIsPassedOverOrIsTheGoal) {
    Program_State s = Goal_Task();
    // Only the row table gets the marker; the turnpoint table still lists turnpoint 3 with its leg
    // of 8. The walk must leave that leg out, 10 + 12 + 5 = 27, and must not count the row as a
    // turnpoint.
    s.Task_Row_Table[4].Marker = "ES"; // turnpoint 3 becomes the end of speed section
    Walk_Display d = Show_Cyl3_Score(s, nullptr);
    EXPECT_NEAR(s.Current_Pilot.Distance, 10 + 12 + 5, 1e-9);
    EXPECT_EQ(s.Current_Pilot.Turnpoints_Done, 2);
    EXPECT_EQ(d.Boxes.size(), 6u); // TO, SS, TP1, TP2, goal, goal time

    // The same state now gives 10 + 12 + 8 = 30: the leg to the marked row counts, and the last
    // box is on row 4, so the goal row with its leg of 5 is not reached.
    s.ES_Is_Goal = "Y"; // now the ES row is judged as the goal and ends the walk
    d = Show_Cyl3_Score(s, nullptr);
    EXPECT_NEAR(s.Current_Pilot.Distance, 10 + 12 + 8, 1e-9);
    EXPECT_EQ(d.Boxes.back().Row, 4);
}

TEST(Goal_Walk_Rules, SlowGoalCrossingTurnsTheWindowRed) {
    Program_State s = Goal_Task();
    // Goal_Task leaves this limit at 0, which a speed of 40 cannot fall below. Here 7.5 is under
    // 50, which brings the warning but costs no distance.
    s.Min_Goal_Speed = 50;
    s.Current_Pilot.Goal_Speed = 7.5;
    const Walk_Display d = Show_Cyl3_Score(s, nullptr);
    EXPECT_EQ(d.Window_Back_Colour, Walk_Red);
    EXPECT_EQ(d.Window_Caption, " Pilot too slow when crossing goal line 007.50");
    EXPECT_NEAR(s.Current_Pilot.Distance, 35.0, 1e-9);
}

TEST(Goal_Walk_Rules, FlagLabels) {
    Program_State s = Goal_Task();
    s.Current_Pilot.Above_Ceiling = True_Flag;
    s.Current_Pilot.Too_Fast = True_Flag;
    s.Current_Pilot.Too_Slow = True_Flag;
    const Walk_Display d = Show_Cyl3_Score(s, nullptr);
    EXPECT_EQ(d.Ceiling_Caption, "Ceiling?");
    EXPECT_EQ(d.Speed_Caption, " Too Fast?  Too Slow? ");
}

// Stands in for the race data and notes each pilot number it is asked for, so a test can tell both
// whether and how often the walk called it.
struct Recording_Race : Race_Pilot_Data {
    std::vector<Integer> Asked;
    void Show_Pilot_Data(Integer n) override { Asked.push_back(n); }
};

TEST(Goal_Walk_Rules, RaceIsAskedOnlyWhenUsedThroughItsDatabase) {
    Program_State s = Goal_Task();
    Recording_Race race;
    s.Use_Race = "Y";
    s.Use_Race_XML_Or_DB = "X";
    Show_Cyl3_Score(s, &race);
    EXPECT_TRUE(race.Asked.empty());
    s.Use_Race_XML_Or_DB = "D";
    Show_Cyl3_Score(s, &race);
    s.Use_Race = "N";
    Show_Cyl3_Score(s, &race);
    // Three walks, one request: the first has the wrong source and the third has the race switched
    // off, so only the middle one may ask, and it asks for the pilot being scored.
    EXPECT_EQ(race.Asked, std::vector<Integer>{27});
}

} // namespace
} // namespace qv
