/*
 * Checks how a pilot's distance is scored in free-distance tasks, in tasks projected on an axis
 * and in open tasks that start with turnpoints. Axis_Task builds a small program state by hand,
 * and Open_Task starts from it and replaces the rows with a start, two turnpoints and a last row.
 * Each test adjusts the pilot's fields, calls a scoring function, then reads the result from two
 * places: the distance left in Current_Pilot, and the text lines, marks and boxes in the returned
 * Walk_Display. Fields must be set before the call, since scoring reads them and also writes some
 * back.
 */
#include "scoring/open_results.h"

#include "core/date_time.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"

#include "synthetic_flights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

const Lat_Lon Takeoff{-25.7, 28.2};

Task_Point Row(const std::string& label, const std::string& marker, Lat_Lon at, double leg,
               Integer index) {
    return synthetic::Hand_Row(label, marker, at, leg, index);
}

// A free-distance task along an axis pointing east from the take-off.
Program_State Axis_Task(const std::string& type, Lat_Lon axis_end = {-25.7, 28.7}) {
    Program_State s;
    s.Task_Type = type;
    s.Use_Closest_Distance = "Y";
    s.Task_Row_Table[0] = Row("TO  ", "  ", Takeoff, 0, 0);
    s.Task_Row_Table[1] = Row("AXIS", "  ", axis_end, 0, 1);
    s.Task_Row_Last = 1;
    // Must agree with the row that holds the axis end, here row 1. Open_Task puts a turnpoint in
    // that row and therefore resets this index.
    s.Axis_End_Index = 1;
    Pilot_State& p = s.Current_Pilot;
    p.Pilot_Number = 5;
    p.Takeoff_Ok = True_Flag;
    p.Takeoff_Date = Make_Date(2006, 1, 15, 11, 30);
    return s;
}

struct Axis_Case {
    std::string Name;
    Lat_Lon Furthest;
    double Expected; // km; < 0: Get_Distance from take-off to the point itself
};

// Expected distances follow from projecting in plain latitude and longitude degrees. The axis
// points due east, so the foot point keeps the take-off latitude and takes the longitude of the
// furthest point.
class Axis_Projection : public testing::TestWithParam<Axis_Case> {};

TEST_P(Axis_Projection, ScoresTheFootPointForwardsOnly) {
    const Axis_Case& c = GetParam();
    Program_State s = Axis_Task("H");
    s.Current_Pilot.Furthest_Point = c.Furthest;
    s.Current_Pilot.Furthest_From_Takeoff = Get_Distance(Takeoff, c.Furthest);
    Show_Axis_Score(s, nullptr);
    // The negative marker suits points lying on the axis, where foot and point coincide.
    // PastTheAxisEnd uses it too: 28.9 lies beyond the end at 28.7, yet the full distance counts,
    // so the end gives a direction and not a limit.
    const double expected = c.Expected < 0 ? Get_Distance(Takeoff, c.Furthest) : c.Expected;
    EXPECT_NEAR(s.Current_Pilot.Distance, expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Axis_Projection,
    testing::Values(Axis_Case{"OnTheAxis", {-25.7, 28.5}, -1},
                    Axis_Case{"AtRightAngles", {-25.4, 28.2}, 0.0},
                    Axis_Case{"BehindTheTakeoff", {-25.7, 27.9}, 0.0},
                    Axis_Case{"BehindAndOff", {-25.5, 27.95}, 0.0},
                    // Off the axis: the foot point on it, not the point itself.
                    Axis_Case{"OffTheAxis", {-25.6, 28.4}, Get_Distance(Takeoff, {-25.7, 28.4})},
                    Axis_Case{"PastTheAxisEnd", {-25.7, 28.9}, -1}),
    [](const auto& info) { return info.param.Name; });

// With both ends on the take-off the axis has no direction to project on, and the result must be a
// plain zero. The 30 is set by hand and does not match the point; it shows that the furthest
// distance is still printed as stored.
TEST(Axis_Projection_Edges, AxisWithoutLengthScoresZero) {
    Program_State s = Axis_Task("H", Takeoff);
    s.Current_Pilot.Furthest_Point = {-25.7, 28.5};
    s.Current_Pilot.Furthest_From_Takeoff = 30;
    const Walk_Display d = Show_Axis_Score(s, nullptr);
    EXPECT_EQ(s.Current_Pilot.Distance, 0.0);
    EXPECT_EQ(d.Lines,
              (std::vector<std::string>{" Took off 2006-01-15 11:30:00", "Furthest distance ", "30",
                                        "Projected distance ", "0", " Pilot 5 scores 0.000 kms "}));
}

TEST(Axis_Projection_Edges, DrawsTheConstruction) {
    Program_State s = Axis_Task("H");
    s.Current_Pilot.Furthest_Point = {-25.6, 28.4};
    Walk_Display d;
    // Called directly, so the display holds the marks of the construction alone and their order
    // can be checked by index.
    Get_Projected_Distance(s, d);
    ASSERT_EQ(d.Marks.size(), 3u);
    EXPECT_EQ(d.Marks[0].Colour, Walk_Black);
    EXPECT_EQ(d.Marks[0].To, (Lat_Lon{-25.7, 29.2})); // one degree along the axis
    EXPECT_EQ(d.Marks[1].To, d.Marks[2].To);          // both cyan lines meet at the foot
    EXPECT_NEAR(d.Marks[1].To.Lat, -25.7, 1e-12);
    EXPECT_NEAR(d.Marks[1].To.Lon, 28.4, 1e-12);
}

TEST(Free_Score, TakeoffDecidesBetweenTheFurthestDistanceAndZero) {
    Program_State s = Axis_Task("F");
    s.Current_Pilot.Furthest_From_Takeoff = 42.125;
    Walk_Display d = Show_Free_Score(s, nullptr);
    EXPECT_EQ(s.Current_Pilot.Distance, 42.125);
    EXPECT_EQ(d.Lines.back(), "42.125 kms ");
    EXPECT_EQ(d.Marks.size(), 2u); // the furthest point and its line

    // The same state is used again, so the 42.125 from the first call is still in Distance and
    // must be overwritten with zero.
    s.Current_Pilot.Takeoff_Ok = False_Flag;
    d = Show_Free_Score(s, nullptr);
    EXPECT_EQ(s.Current_Pilot.Distance, 0.0);
    EXPECT_EQ(d.Lines, (std::vector<std::string>{" Not in Take Off area ", " Pilot 5 scores ",
                                                 "0.000 kms "}));
    EXPECT_TRUE(d.Marks.empty());
}

// Take-off (the start), turnpoints 1 and 2, then the open turnpoint.
Program_State Open_Task(const std::string& type) {
    Program_State s = Axis_Task(type);
    s.Task_Row_Table[0] = Row("TO  ", "SS", Takeoff, 0, 0);
    s.Task_Row_Table[1] = Row("1   ", "  ", {-25.7, 28.3}, 10, 1);
    s.Task_Row_Table[2] = Row("2   ", "  ", {-25.6, 28.3}, 11, 2);
    s.Task_Row_Table[3] = Row(type == "A" ? "AXIS" : "OPEN", "  ", {-25.6, 28.5}, 20, 3);
    s.Task_Row_Last = 3;
    // Show_Open_Score has to find the axis end itself; the axis test below expects this to become
    // 3.
    s.Axis_End_Index = -1;
    Pilot_State& p = s.Current_Pilot;
    p.Takeoff_Ok = False_Flag; // the take-off row is the start
    p.SS_State = 1;
    // Real GPS seconds: with the start on the take-off row no take-off time
    // is accepted, and the turnpoints must come after 99999999.
    p.SS_Crossing_Time = 500000000;
    // A large starting value for every turnpoint, so a test of a missed one lowers just the entry
    // it needs.
    for (int i = 0; i < 10; ++i)
        p.Closest_Distance[i] = 99999;
    for (int i = 1; i <= 3; ++i) {
        p.Turnpoint_Accepted[i] = True_Flag;
        // Gives 500000100, 500000200 and 500000300: after the start and in task order.
        p.Turnpoint_Reach_Time[i] = 500000000 + 100 * i;
    }
    p.Past_Last_Target = True_Flag;
    p.Furthest_From_Turnpoint = 7.5;
    p.Furthest_Point = {-25.55, 28.7};
    p.Furthest_From_Takeoff = Get_Distance(Takeoff, p.Furthest_Point);
    return s;
}

// The printed total and the score differ on purpose. The legs 10 + 11 + 20 give 41, and 7.5 of
// free distance makes 48.5, but Distance takes the straight line from the take-off to the furthest
// point.
TEST(Open_Score, AllTargetsMadeScoresTheStraightDistanceFromTakeoff) {
    Program_State s = Open_Task("O");
    const Walk_Display d = Show_Open_Score(s, nullptr);
    const double straight = Get_Distance(Takeoff, {-25.55, 28.7});
    EXPECT_DOUBLE_EQ(s.Current_Pilot.Distance, straight);
    const std::vector<std::string> expected = {
        " START of Speed Section OK at ",
        Format_General_Date(Seconds_To_Local_Date(500000000, 0)),
        " Accepted Turnpoint 1",
        " Accepted Turnpoint 2",
        " Accepted Turnpoint 3",
        " SS and all TP done",
        " kms up to final turnpoint ",
        "41",
        " kms in free distance ",
        "7.5",
        " Pilot total kms 48.5",
        " Pilot 5 scores to take off ",
        Format_Pattern(straight, "##0.000") + " kms "};
    EXPECT_EQ(d.Lines, expected);
}

TEST(Open_Score, MissedTurnpointScoresToItsClosestFix) {
    Program_State s = Open_Task("O");
    // A reference into the state, so the checks after the call see what scoring wrote.
    // Furthest_Point is among it: the closest fix to the missed turnpoint replaces the point set
    // by Open_Task.
    Pilot_State& p = s.Current_Pilot;
    p.Turnpoint_Accepted[2] = False_Flag;
    p.Past_Last_Target = False_Flag;
    p.Closest_Distance[2] = 3;
    p.Closest_Fix[2] = {-25.65, 28.31};
    const Walk_Display d = Show_Open_Score(s, nullptr);
    EXPECT_DOUBLE_EQ(p.Distance, Get_Distance(Takeoff, {-25.65, 28.31}));
    EXPECT_EQ(p.Furthest_Point, (Lat_Lon{-25.65, 28.31}));
    // Index 3 follows the start line, its date and the line for turnpoint 1.
    EXPECT_EQ(d.Lines[3], " Missed TP 2");
}

TEST(Open_Score, AxisKindScoresTheProjectionAndSkipsTheAxisEnd) {
    Program_State s = Open_Task("A");
    const Walk_Display d = Show_Open_Score(s, nullptr);
    EXPECT_EQ(s.Axis_End_Index, 3);
    // The axis runs from the take-off to the axis end at (-25.6, 28.5).
    const double ux = 0.1, uy = 0.3, len = std::sqrt(ux * ux + uy * uy);
    // Projects the furthest point, offset (0.15, 0.5) degrees from the take-off, on the axis (0.1,
    // 0.3). The dot product 0.165 over the squared length 0.1 is 1.65, so the foot lies at offset
    // (0.165, 0.495), again past the axis end.
    const double along = (0.15 * ux + 0.5 * uy) / len;
    const Lat_Lon foot{Takeoff.Lat + along * ux / len, Takeoff.Lon + along * uy / len};
    EXPECT_NEAR(s.Current_Pilot.Distance, Get_Distance(Takeoff, foot), 1e-9);
    // Turnpoints 1 and 2 have boxes; the axis end none.
    int turnpoint_boxes = 0;
    // Counts by kind, so boxes drawn for other reasons do not affect the result.
    for (const auto& b : d.Boxes)
        turnpoint_boxes += b.Kind == Verdict_Kind::Turnpoint;
    EXPECT_EQ(turnpoint_boxes, 2);
}

} // namespace
} // namespace qv
