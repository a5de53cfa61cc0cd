/*
 * Checks the per-fix measures of a scan directly, with no track file read: the score reset, speed
 * and climb, the speed limits with their colours, the ceiling and the stationary check. A test
 * writes its settings and fixes into the state of a Scan_Fixture, calls the function under test
 * and reads the result back from that same state, mostly from Current_Pilot, and from the lines
 * collected in analist. Order matters: the task is set before Reset_Pilot_Score, which takes
 * distances and start data from it, and the reset comes before measuring, because it puts the
 * altitude extremes at values that the first fix replaces.
 */
#include "scoring/flight_measures.h"

#include "core/date_time.h"
#include "scan_fixture.h"
#include "scoring/track_colours.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::At_Km;
using test::Scan_Fixture;

// Replaces the whole fix, so a speed or climb left from an earlier step goes back to zero. A test
// that needs a speed must set it after this call.
void Put_Fix(Track_Fix& fix, double north_km, double east_km, Long t, Single altitude) {
    const Lat_Lon p = At_Km(north_km, east_km);
    fix = Track_Fix{p.Lat, p.Lon, t, altitude, 0.0, 0.0};
}

// Every field of a score state set to something a scan could leave behind.
Pilot_State Used_Score(Long t) {
    // Apart from what the reset keeps, the values must differ from those it leaves behind, or a
    // field it forgets would go unnoticed. A field added to Pilot_State needs a line here too,
    // otherwise the test says nothing about its reset.
    Pilot_State p;
    const Lat_Lon somewhere{-25.7, 28.2};
    const Track_Fix fix{-25.7, 28.2, t, 1500.0f, 42.0, 1.5};
    p.Pilot_Number = 12;
    p.Pilot_Name = "Previous Pilot      ";
    p.Distance = 55.5;
    p.Cursor_Point = Lat_Lon{-25.1, 28.1};
    p.Cursor_Scored = True_Flag;
    p.Landing_Point = somewhere;
    p.Landing_DM = Lat_Lon_To_Deg_Min(somewhere);
    p.Landing_Date = Make_Date(2006, 1, 14, 16, 0, 0);
    p.Landing_Time = t;
    p.Landed = p.Airborne = p.Takeoff_Ok = p.SS_Crossed = p.SS_Defaulted = True_Flag;
    p.Missed_By = 2.5;
    p.SS_State = 1;
    p.SS_Crossing_Point = somewhere;
    p.SS_Crossing_Time = t;
    p.ES_State = 1;
    p.ES_Crossing_Point = somewhere;
    p.ES_Reach_Time = t;
    p.ES_In_Time = p.In_Goal = p.Goal_In_Time = p.Past_Last_Target = True_Flag;
    p.Goal_Speed = 44.0;
    p.Turnpoints_Done = p.Turnpoints_Reached = p.Turnpoints_In_Order = 4;
    p.Turnpoint_Accepted.fill(True_Flag);
    p.Turnpoint_Reached.fill(True_Flag);
    p.Turnpoint_Reach_Time.fill(t);
    p.Takeoff_Time = t;
    p.Takeoff_Date = p.Goal_Date = Make_Date(2006, 1, 14, 12, 0, 0);
    p.Goal_Time = t;
    p.First_Track = p.Last_Track = 2;
    p.Closest_Distance.fill(0.5);
    p.Closest_Fix.fill(somewhere);
    p.Closest_To_Target = 0.5;
    p.Reference_Point = somewhere;
    p.Target_Index = 5;
    p.Furthest_From_Turnpoint = p.Furthest_From_Takeoff = 30.0;
    p.Furthest_Point = somewhere;
    p.Last_Turnpoint_Index = 3;
    p.Above_Ceiling = p.Too_Fast = p.Too_Slow = True_Flag;
    p.Stopped_At_Stop_Flying = p.Stopped_At_Cut_Off = p.Special_Score = True_Flag;
    p.Cut_Off_Fix = p.Stop_Flying_Fix = fix;
    p.Race_Pilot_Id = 105;
    p.Problem_Text = "no track";
    // Filled by position: reordering the members of Leading_State changes what is set here.
    p.Leading = Leading_State{57000.0, True_Flag, True_Flag, t, t, t, True_Flag, 0.4, t};
    p.Min_Altitude = 800.0f;
    p.Max_Altitude = 2500.0f;
    p.Max_Altitude_Point = p.Min_Altitude_Point = p.Max_Lift_Point = p.Max_Sink_Point = somewhere;
    p.Max_Lift = 4.0;
    p.Max_Sink = -3.0;
    return p;
}

TEST(Reset_Pilot_Score, NothingOfTheLastFlightRemains) {
    Scan_Fixture f;
    f.Set_Task(
        {{"TO", "", "T01", 0, 0}, {"1", "SS", "B01", 10, 0, 5}, {"GOAL", "ES", "G01", 30, 0}});
    // The reset starts Goal_Speed one above this minimum, hence 31.0 in the expected state.
    f.state.Min_Goal_Speed = 30.0;
    f.state.Goal_Area_Entered = True_Flag;
    // Must come before the reset, as it overwrites the whole pilot state.
    f.state.Current_Pilot = Used_Score(f.Local(15, 0));
    Reset_Pilot_Score(f.state);

    // What a score looks like before the first fix: only the pilot's
    // identity, the RACE id and the problem note stay; a score up to the
    // cursor is gone with the rest.
    Pilot_State expected;
    expected.Pilot_Number = 12;
    expected.Pilot_Name = "Previous Pilot      ";
    expected.Race_Pilot_Id = 105;
    expected.Problem_Text = "no track";
    // The two extremes start crossed over, the minimum very high and the maximum very low, so that
    // the first real altitude replaces both.
    expected.Min_Altitude = 99999.0f;
    expected.Max_Altitude = -99999.0f;
    expected.Goal_Speed = 31.0;
    // -1 stands for a start not yet taken; it becomes 1 once the start is crossed.
    expected.SS_State = -1;
    expected.ES_State = -1;
    // Larger than a distance in any task here, so the first measured approach counts as the
    // closest.
    expected.Closest_Distance.fill(99999.0);
    expected.Closest_To_Target = 99999.0;
    // The degrees and minutes are converted from the zeroed landing point, not just left at their
    // default.
    expected.Landing_DM = Lat_Lon_To_Deg_Min(Lat_Lon{});
    expected.Leading.Best_Remaining = f.state.Speed_Section_Distance;
    EXPECT_EQ(f.state.Current_Pilot, expected);
    // This flag belongs to the scan state and not to the pilot, so the comparison above does not
    // cover it.
    EXPECT_EQ(f.state.Goal_Area_Entered, False_Flag);
}

TEST(Reset_Pilot_Score, WithoutTakeoffCheckThePilotIsAirborneAtTheWindowOpening) {
    Scan_Fixture f;
    f.state.Check_For_Takeoff = "N";
    f.Set_Task(
        {{"TO", "SS", "T01", 0, 0, 3}, {"1", "", "B01", 10, 0}, {"GOAL", "ES", "G01", 20, 0}});
    // The used score carries 15:00 times, so a take-off or start time of 11:00 below can only come
    // from the reset.
    f.state.Current_Pilot = Used_Score(f.Local(15, 0));
    Reset_Pilot_Score(f.state);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Airborne, True_Flag);
    EXPECT_EQ(p.Takeoff_Ok, True_Flag);
    EXPECT_EQ(p.Takeoff_Time, f.Local(11, 0));
    EXPECT_EQ(p.Takeoff_Date, Make_Date(2006, 1, 15, 11, 0, 0));
    // The start is on the take-off row: taken at the opening, leading started.
    EXPECT_EQ(p.SS_State, 1);
    EXPECT_EQ(p.SS_Crossing_Time, f.Local(11, 0));
    EXPECT_EQ(p.Leading.Lead_Active, True_Flag);
    EXPECT_EQ(p.Leading.Lead_SS_Time, f.Local(11, 0));
    EXPECT_EQ(p.Leading.Lead_Sum, 0.0);
    // Nothing is flown yet at the opening: the sum is zero and the whole speed section still
    // remains.
    EXPECT_DOUBLE_EQ(p.Leading.Best_Remaining, f.state.Speed_Section_Distance);
    EXPECT_EQ(p.Leading.ES_Reached, False_Flag);
}

TEST(Calc_Fix_Speed, SpeedClimbAndExtremes) {
    Scan_Fixture f;
    Reset_Pilot_Score(f.state);
    Put_Fix(f.state.Previous_Fix, 0, 0, 1000, 1000.0f);
    Put_Fix(f.state.Current_Fix, 1, 0, 1010, 1020.0f);
    // 1 km in 10 s is 0.1 km/s, times 3600 gives 360 km/h; 20 m gained in the same 10 s is a climb
    // of 2 m/s.
    EXPECT_NEAR(Calc_Fix_Speed(f.state), 360.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.state.Current_Fix.Vario, 2.0);
    // A reference, so the checks further down see what the later calls change.
    const Pilot_State& p = f.state.Current_Pilot;
    // After a reset the first fix sets both altitude extremes.
    EXPECT_EQ(p.Max_Altitude, 1020.0f);
    EXPECT_EQ(p.Min_Altitude, 1020.0f);
    EXPECT_EQ(p.Max_Lift, 2.0);
    EXPECT_EQ(p.Max_Lift_Point, At_Km(1, 0));
    // Equal times count as one second.
    f.state.Current_Fix.Fix_Time = 1000;
    // Both fixes are now at time 1000: 1 km in the one counted second is 3600 km/h, and 990 - 1000
    // m is a sink of 10 m/s. 990 also becomes the new minimum, while the maximum stays at 1020.
    f.state.Current_Fix.Altitude = 990.0f;
    EXPECT_NEAR(Calc_Fix_Speed(f.state), 3600.0, 1e-8);
    EXPECT_DOUBLE_EQ(f.state.Current_Fix.Vario, -10.0);
    EXPECT_EQ(p.Max_Sink, -10.0);
    EXPECT_EQ(p.Min_Altitude, 990.0f);
    EXPECT_EQ(p.Max_Altitude, 1020.0f);
    // Times 4,000,000,000 s apart (more than 32 bits): a slow step forward,
    // not a negative speed and climb.
    Put_Fix(f.state.Previous_Fix, 0, 0, -2000000000, 1000.0f);
    // Each time fits in a signed 32-bit number but their difference does not: it would wrap to
    // -294,967,296 and turn both results negative.
    Put_Fix(f.state.Current_Fix, 1, 0, 2000000000, 1400.0f);
    EXPECT_NEAR(Calc_Fix_Speed(f.state), 3600.0 / 4e9, 1e-12);
    EXPECT_DOUBLE_EQ(f.state.Current_Fix.Vario, 400.0 / 4e9);
}

// One fix to check, by speed and time, with the segment colour, flags and output expected for it.
struct Speed_Case {
    double speed;
    Long after_noon; // seconds after 12:00 local
    Long colour;
    bool too_slow, too_fast;
    const char* line; // the line written, "" for none
};

TEST(Check_Fix_Speed, ColoursAndLimits) {
    // With limits of 5 and 80, speeds outside them take the configured colour, raise a flag and
    // write a line; those between only choose a colour. A speed of 0.5 is reported as 0.0, while 3
    // is reported as 3.0. The last two rows lie one second outside the flying time, at 18:30:01
    // and 10:59:59, and there even a speed beyond the limits is not reported.
    const Speed_Case cases[] = {
        {0.5, 0, 0x123456, true, false, "SPEED is 0.0 2006-01-15 12:00:00 506253600"},
        {15, 0, Colour_Blue, false, false, ""},
        {35, 0, Colour_Green, false, false, ""},
        {60, 0, Colour_Yellow, false, false, ""},
        {85, 0, 0x654321, false, true, "SPEED is 85.0 2006-01-15 12:00:00 506253600"},
        {3, 0, 0x123456, true, false, "SPEED is 3.0 2006-01-15 12:00:00 506253600"},
        // After stop flying (18:30) and before the take-off window: red, no flag.
        {85, 6 * 3600 + 30 * 60 + 1, Colour_Red, false, false, ""},
        {0.5, -3600 - 1, Colour_Red, false, false, ""},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, since flags and written lines would otherwise carry over to
        // the next one.
        Scan_Fixture f;
        f.state.Min_Speed = 5;
        f.state.Max_Speed = 80;
        f.state.Min_Speed_Color = 0x123456;
        f.state.Max_Speed_Color = 0x654321;
        f.state.Stop_Flying_Seconds = f.Local(18, 30);
        f.state.Cut_Off_Time_Seconds = f.Local(18, 30);
        Reset_Pilot_Score(f.state);
        f.state.Current_Fix.Fix_Time = f.Local(12, 0) + c.after_noon;
        f.state.Current_Fix.Speed = c.speed;
        Check_Fix_Speed(f.state, f.analist);
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(f.state.Segment_Colour, c.colour);
        EXPECT_EQ(f.state.Current_Pilot.Too_Slow != 0, c.too_slow);
        EXPECT_EQ(f.state.Current_Pilot.Too_Fast != 0, c.too_fast);
        if (*c.line)
            EXPECT_EQ(f.analist.Lines, std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(f.analist.Lines.empty());
    }
}

TEST(Check_Ceiling, OnlyAboveTheCeiling) {
    Scan_Fixture f;
    f.state.Check_For_Ceiling = "Y";
    f.state.Ceiling_Altitude = 4500;
    Reset_Pilot_Score(f.state);
    // A known colour, so that the check at exactly 4500 can show it was left alone.
    f.state.Segment_Colour = Colour_Black;
    f.state.Current_Fix.Fix_Time = f.Local(13, 5, 9);
    // The ceiling itself is still allowed; only an altitude above it counts.
    f.state.Current_Fix.Altitude = 4500.0f;
    Check_Ceiling(f.state, f.analist);
    EXPECT_EQ(f.state.Current_Pilot.Above_Ceiling, False_Flag);
    EXPECT_EQ(f.state.Segment_Colour, Colour_Black);
    f.state.Current_Fix.Altitude = 4501.4f;
    Check_Ceiling(f.state, f.analist);
    EXPECT_EQ(f.state.Current_Pilot.Above_Ceiling, True_Flag);
    EXPECT_EQ(f.state.Segment_Colour, Colour_Magenta);
    // The altitude is written without decimals, 4501.4 as 4501. The last number counts seconds:
    // 13:05:09 is 3909 s after noon, and 506253600 + 3909 = 506257509.
    EXPECT_EQ(f.analist.Lines,
              std::vector<std::string>{"Altitude is 4501 2006-01-15 13:05:09 506257509"});
    // Switched off: nothing, however high.
    f.state.Check_For_Ceiling = "N";
    f.state.Current_Fix.Altitude = 9000.0f;
    Check_Ceiling(f.state, f.analist);
    // Lines accumulate over the calls, so the one line is still that of the 4501.4 m fix.
    EXPECT_EQ(f.analist.Lines.size(), 1u);
}

// A fix stationary against the previous one (same place, same height) dt
// seconds later, 2 km from the take-off.
void Stationary_Step(Scan_Fixture& f, Long dt, Single climb = 0.0f) {
    // Each step builds on the time and altitude of the one before, so the current fix has to be at
    // the 2 km point already; from elsewhere the step would be a movement.
    f.state.Previous_Fix = f.state.Current_Fix;
    Put_Fix(f.state.Current_Fix, 2, 0, f.state.Previous_Fix.Fix_Time + dt,
            f.state.Previous_Fix.Altitude + climb);
    f.state.Current_Fix.Speed = 0.0;
}

// A pilot well past the launch with a point reached beyond the take-off row, so that standing
// still counts as a landing and not as a fresh start.
struct Landing_Fixture : Scan_Fixture {
    Landing_Fixture() {
        Set_Task({{"TO", "", "T01", 0, 0}, {"1", "", "B01", 10, 0}, {"GOAL", "", "G01", 20, 0}});
        // Still means slower than 5 with a height change below 0.5; a landing needs more than 180
        // s of that without a break.
        state.Max_Non_Move = 180;
        state.Min_Speed = 5;
        state.Min_Height_Diff = 0.5;
        // The points are marked as reached after the reset, which would clear them.
        Reset_Pilot_Score(state);
        // The take-off and turnpoint 1 reached.
        state.Current_Pilot.Turnpoints_Reached = 2;
        state.Current_Pilot.Turnpoint_Reached[0] = state.Current_Pilot.Turnpoint_Reached[1] =
            True_Flag;
        Put_Fix(state.Current_Fix, 2, 0, Local(15, 0), 1200.0f);
    }
};

TEST(Check_Stationary, LandsWhenStillForLongerThanMaxNonMove) {
    Landing_Fixture f;
    // The caller owns the count and passes it to every check, which adds to it or sets it back.
    Integer counter = 0;
    for (int i = 0; i < 3; ++i) {
        Stationary_Step(f, 60);
        EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    }
    EXPECT_EQ(counter, 180); // 180 is not more than 180
    Stationary_Step(f, 60);
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Landed);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Landed, True_Flag);
    // Four steps of 60 s from 15:00. The landing is timed at the fix that passes the limit, not at
    // the first still one.
    EXPECT_EQ(p.Landing_Time, f.Local(15, 4));
    EXPECT_EQ(p.Landing_Date, Make_Date(2006, 1, 15, 15, 4, 0));
    EXPECT_EQ(p.Landing_Point, At_Km(2, 0));
    EXPECT_EQ(f.state.Segment_Colour, Colour_Red);
    // The 240 seconds include the step that passed the limit. 2 km north at 111.194926642 km per
    // degree is 0.0179864 degrees, or 1.079186 minutes.
    const std::vector<std::string> lines = {
        "Over 240 seconds the track points show pilot stationary",
        " time 2006-01-15 15:04:00",
        " GPS time 506264640",
        " Pilot has landed and gets scored up to here",
        " No movement at 0Deg 0 E0Deg 1.079186 N",
        " Set Max Non Move higher or 0 ",
        " to suppress stationary checking",
    };
    EXPECT_EQ(f.analist.Lines, lines);
}

TEST(Check_Stationary, MovementOrAClimbRestartsTheCount) {
    Landing_Fixture f;
    Integer counter = 0;
    Stationary_Step(f, 60);
    Stationary_Step(f, 60);
    // Only the last pair of fixes is compared, so two steps with a single check add 60 and not
    // 120.
    Check_Stationary(f.state, f.analist, counter);
    EXPECT_EQ(counter, 60);
    // A climb of exactly MIN_HEIGHT_DIFF is not stationary.
    Stationary_Step(f, 60, 0.5f);
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    EXPECT_EQ(counter, 0);
    // A climb of 0.25 is below the 0.5 limit, so the pilot counts as still and the count begins
    // again from zero.
    Stationary_Step(f, 60, 0.25f);
    Check_Stationary(f.state, f.analist, counter);
    EXPECT_EQ(counter, 60);
    Stationary_Step(f, 60);
    f.state.Current_Fix.Speed = 5.0; // moving at MIN_SPEED
    Check_Stationary(f.state, f.analist, counter);
    EXPECT_EQ(counter, 0);
    // Switched off: the counter shows -1 and nothing is ever detected.
    f.state.Max_Non_Move = 0;
    Stationary_Step(f, 6000);
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    EXPECT_EQ(counter, -1);
}

TEST(Check_Stationary, LongGapHoldsTheCounterInsteadOfWrapping) {
    Landing_Fixture f;
    // The same value at which the counter is held, so the count can reach this limit but not pass
    // it.
    f.state.Max_Non_Move = 32767;
    Integer counter = 0;
    Stationary_Step(f, 32000);
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    // 32000 + 36000 = 68000 would pass the limit; the count stops at 32767, which is not more than
    // 32767, so the pilot is still flying.
    Stationary_Step(f, 10 * 3600);
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    EXPECT_EQ(counter, 32767);
}

TEST(Check_Stationary, StillAtTheTakeoffBeforeAnyPointStartsAfresh) {
    Landing_Fixture f;
    Pilot_State& p = f.state.Current_Pilot;
    // Only the take-off row reached (it always counts itself): ground
    // movement at launch that looked like a take-off.
    p.Turnpoints_Reached = 1;
    p.Turnpoints_Done = 1;
    p.Turnpoint_Reached[1] = False_Flag;
    p.Takeoff_Ok = p.Airborne = True_Flag;
    p.Takeoff_Time = f.Local(14, 0);
    // 0.3 km from the take-off point, close enough to count as being at launch, unlike the 2 km of
    // the fixture.
    Put_Fix(f.state.Current_Fix, 0.3, 0, f.Local(15, 0), 1200.0f);
    Integer counter = 0;
    // Three steps bring the count to 180, still within the limit; the fourth, below, makes it 240
    // and triggers the fresh start.
    for (int i = 0; i < 3; ++i) {
        f.state.Previous_Fix = f.state.Current_Fix;
        f.state.Current_Fix.Fix_Time += 60;
        f.state.Current_Fix.Speed = 0;
        EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    }
    f.state.Previous_Fix = f.state.Current_Fix;
    f.state.Current_Fix.Fix_Time += 60;
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Started_Afresh);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(p.Landed, False_Flag);
    EXPECT_EQ(p.Takeoff_Ok, False_Flag);
    EXPECT_EQ(p.Airborne, False_Flag);
    EXPECT_EQ(p.Takeoff_Time, 0);
    // Even the take-off row is no longer counted, so the chase begins again from the first row.
    EXPECT_EQ(p.Turnpoints_Reached, 0);
    EXPECT_TRUE(f.analist.Lines.empty());
}

TEST(Check_Stationary, TheTakeoffAreaIsJustAPlaceToFlyOver) {
    // Moving in the take-off area right after the take-off changes nothing.
    Landing_Fixture f;
    Pilot_State& p = f.state.Current_Pilot;
    p.Turnpoints_Reached = 1;
    p.Turnpoint_Reached[1] = False_Flag;
    f.state.Previous_Fix = f.state.Current_Fix;
    Put_Fix(f.state.Current_Fix, 0.3, 0, f.Local(15, 1), 1200.0f);
    // Above the minimum speed of 5, so this fix is a movement.
    f.state.Current_Fix.Speed = 18;
    Integer counter = 0;
    EXPECT_EQ(Check_Stationary(f.state, f.analist, counter), Stationary_Outcome::Flying);
    EXPECT_EQ(p.Turnpoints_Reached, 1);
    // After a point past the take-off row, standing still at launch is a landing.
    Landing_Fixture g;
    Put_Fix(g.state.Current_Fix, 0.3, 0, g.Local(15, 0), 1200.0f);
    // No check runs in this loop, so only its last pair of fixes, 60 s apart, matters.
    for (int i = 0; i < 4; ++i) {
        g.state.Previous_Fix = g.state.Current_Fix;
        g.state.Current_Fix.Fix_Time += 60;
    }
    // Stands in for the count that earlier checks would have built up: already past 180 before the
    // last 60 s are added.
    counter = 181;
    EXPECT_EQ(Check_Stationary(g.state, g.analist, counter), Stationary_Outcome::Landed);
}

} // namespace
} // namespace qv
