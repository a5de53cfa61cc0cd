// The crossing tests as one table: each row two fixes (km north and east of
// the point's centre at 0 N 0 E), the point's radius, the GPS tolerance and
// the time step, with the result, the crossing time it records and the
// flags it leaves.
#include "scoring/crossing_tests.h"

#include "scan_fixture.h"
#include "scoring/flight_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace qv {
namespace {

using test::At_Km;
using test::Scan_Fixture;

// Picks four things for a table row: the task row built by Row_For, the check called by Run_Test,
// the time field read by Recorded_Time and, for Goal_Line, the switch from goal cylinder to goal
// line. A new value needs a branch in each of the three functions.
enum class Kind {
    Takeoff,
    SS_Entry,
    SS_Exit,
    Turnpoint,
    Goal_Cylinder,
    Goal_Line,
    ES_Entry,
    ES_Exit
};

// How the radius is chosen: as given, or from the fixes themselves so that
// a crossing falls exactly on a rounding half or divides zero by zero.
enum class Radius { Given, Half_Previous_Distance, Current_Distance };

// Offsets are signed: north and east are positive, so {-0.3, 0.1} lies 300 m south and 100 m east
// of the centre.
struct Pos {
    double North = 0, East = 0;
};

using Setup = void (*)(Scan_Fixture&, Task_Point&);

// The table fills this by position, so a field added or moved in the middle shifts the values of
// the rows. The fields with a default stand last so that rows can leave them out.
struct Crossing_Case {
    const char* name;
    Kind kind;
    Pos previous, current;
    // Also the step between the previous fix and the second previous one, so the three fixes are
    // evenly spaced in time.
    Long dt;
    // Used as it stands only under Radius::Given; the other two rules overwrite it.
    double radius;
    double g;
    double speed;         // km/h of the current fix
    int at_h, at_m, at_s; // local time of the current fix
    // What the check returns, which need not agree with the flags. At the goal point the line
    // check returns false although In_Goal is set, and an end of speed section entered at 17:31
    // returns true with no flag set.
    bool result;
    // Without a value the recorded time is not looked at, which is not the same as expecting none.
    // With 5 and a fix at 13:00:00 the crossing must be recorded at 12:59:55.
    std::optional<Long> time_back; // the crossing time recorded, seconds before the fix
    // Compared as one string, so the names must come in the order of Flags_Set with one blank
    // between them.
    const char* flags;             // the flags that end up set (all others clear)
    const char* line = "";         // a line the test must have written
    Radius rule = Radius::Given;
    // Stands for the fixes seen so far. It decides some rows: a start with 0 is refused, and a
    // turnpoint passed between two sparse fixes counts with 4 but not with 3.
    Long fix_count = 5;
    // Runs after the pilot is reset and the row is built, so it can override both.
    Setup setup = nullptr;
};

// Makes the take-off row the start as well. At 12:00, before the start opens at 12:30, only the
// take-off counts; at 13:45 with a default time of 13:30 the start is taken too and marked as
// defaulted.
void Start_On_Takeoff_Row(Scan_Fixture&, Task_Point& row) {
    row.Marker = "SS";
}
// A start later than this is set back to it. The table's fix at 13:45 is therefore recorded at
// 13:30, which is where its 15 * 60 seconds come from.
void Default_Start_At_1330(Scan_Fixture& f, Task_Point& row) {
    f.Set_Time(f.state.SS_Default_Crossing_Time, f.state.SS_Default_Crossing_Time_Seconds, 13, 30);
    (void)row;
}
void Start_On_Takeoff_Row_Default_1330(Scan_Fixture& f, Task_Point& row) {
    Start_On_Takeoff_Row(f, row);
    Default_Start_At_1330(f, row);
}
// With the check off, a fix 5 km out at speed 0 still gives a take-off, timed at the opening of
// the window: 11:00 for a fix at 13:00, hence 2 * 3600 seconds back.
void No_Takeoff_Check(Scan_Fixture& f, Task_Point&) {
    f.state.Check_For_Takeoff = "N";
}
// The start is marked as taken beforehand, so another crossing must leave SS_Crossed clear and
// SS_State as it was.
void First_Start_Only_Taken(Scan_Fixture& f, Task_Point&) {
    f.state.First_SS_Only = "Y";
    f.state.Current_Pilot.SS_State = 1;
}
// The goal cylinder check then returns true even 8 km out, without setting In_Goal.
// Separate_ES_Reached is the counterpart: there the goal itself still has to be reached.
void ES_Already_Reached(Scan_Fixture& f, Task_Point&) {
    f.state.Current_Pilot.ES_State = 1;
}
// A separate end-of-speed-section row before the goal, already reached.
void Separate_ES_Reached(Scan_Fixture& f, Task_Point&) {
    f.state.ES_Is_Goal = "N";
    f.state.Current_Pilot.ES_State = 1;
}

// clang-format off
const Crossing_Case Cases[] = {
    // Take-off: row radius 0.4, g 0.004, MIN_SPEED 5, window 11:00-14:00.
    {"takeoff at R+g", Kind::Takeoff, {0, 0}, {0.404 - 1e-9, 0}, 20, 0.4, 0.004, 5.0, 13, 0, 0,
     true, 0, "Takeoff_Ok", " Take off 2006-01-15 13:00:00 Speed 5"},
    {"takeoff a metre further out", Kind::Takeoff, {0, 0}, {0.405, 0}, 20, 0.4, 0.004, 5.0, 13, 0, 0,
     false, std::nullopt, ""},
    {"takeoff below MIN_SPEED", Kind::Takeoff, {0, 0}, {0.1, 0}, 20, 0.4, 0.004, 4.9, 13, 0, 0,
     false, std::nullopt, "", " within  takeoff area "},
    {"takeoff before the window", Kind::Takeoff, {0, 0}, {0.1, 0}, 20, 0.4, 0.004, 20, 10, 59, 59,
     false, std::nullopt, "", " within  takeoff area "},
    {"takeoff with the start before its window", Kind::Takeoff, {0, 0}, {0.1, 0}, 20, 0.4, 0.004, 20,
     12, 0, 0, true, 0, "Takeoff_Ok", "", Radius::Given, 5, Start_On_Takeoff_Row},
    {"takeoff with the start after the default time", Kind::Takeoff, {0, 0}, {0.1, 0}, 20, 0.4, 0.004,
     20, 13, 45, 0, true, 0, "Takeoff_Ok SS_State SS_Defaulted", "", Radius::Given, 5,
     Start_On_Takeoff_Row_Default_1330},
    {"no takeoff check", Kind::Takeoff, {0, 0}, {5, 0}, 20, 0.4, 0.004, 0, 13, 0, 0,
     true, 2 * 3600, "Takeoff_Ok", " No Take off check 2006-01-15 11:00:00 Speed 0", Radius::Given, 5,
     No_Takeoff_Check},

    // Start entered from outside: R 2, g 0.
    {"start entered", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 13, 0, 0,
     true, 5, "SS_Crossed SS_State", " Seconds since crossing SS 5"},
    {"start half a second back rounds up", Kind::SS_Entry, {1.0, 0}, {0, 0}, 1, 0, 0, 40, 13, 0, 0,
     true, 1, "SS_Crossed SS_State", " decimal seconds since crossing 0.5",
     Radius::Half_Previous_Distance},
    {"start 4.49 s back rounds down", Kind::SS_Entry, {2.551, 0}, {1.551, 0}, 10, 2, 0, 40, 13, 0, 0,
     true, 4, "SS_Crossed SS_State", " Seconds since crossing SS 4"},
    {"start at the first fix", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 13, 0, 0,
     false, std::nullopt, "", "", Radius::Given, 0},
    {"start before its window", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 12, 29, 50,
     false, 5, "SS_Crossed", " too early? before  506255400"},
    {"start after its close", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 14, 30, 10,
     false, 5, "SS_Crossed", " too late? 2006-01-15 14:30:05 after 2006-01-15 14:30:00"},
    {"start after the default time", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 13, 45, 0,
     true, 15 * 60, "SS_Crossed SS_State SS_Defaulted",
     " pilot after default open time, set to   506259000", Radius::Given, 5, Default_Start_At_1330},
    {"start with no radial travel", Kind::SS_Entry, {1.0, 0}, {1.0, 0}, 20, 0, 0, 40, 13, 0, 0,
     true, 0, "SS_Crossed SS_State", " decimal seconds since crossing 0", Radius::Current_Distance},
    {"second start with FIRST_SS_ONLY", Kind::SS_Entry, {2.3, 0}, {1.9, 0}, 20, 2, 0, 40, 13, 0, 0,
     false, std::nullopt, "SS_State", "", Radius::Given, 5, First_Start_Only_Taken},

    // Start left from inside: R 2, g 0.
    {"start left", Kind::SS_Exit, {1.9, 0}, {2.3, 0}, 20, 2, 0, 40, 13, 0, 0,
     true, 15, "SS_Crossed SS_State", " radial distance outside SS is 2.3"},
    {"start left exactly at its close", Kind::SS_Exit, {1.9, 0}, {2.3, 0}, 20, 2, 0, 40, 14, 30, 15,
     true, 15, "SS_Crossed SS_State"},
    {"start left after its close", Kind::SS_Exit, {1.9, 0}, {2.3, 0}, 20, 2, 0, 40, 14, 31, 0,
     false, 15, "SS_Crossed"},
    {"start cylinder entered while the start is left from inside", Kind::SS_Exit, {2.3, 0}, {1.9, 0},
     20, 2, 0, 40, 13, 0, 0, false, std::nullopt, ""},

    // Turnpoint: R 0.4, g 0.004; the second previous fix continues the last step back.
    {"turnpoint at R+g", Kind::Turnpoint, {1, 0}, {0.404 - 1e-9, 0}, 20, 0.4, 0.004, 40, 13, 0, 0,
     true, std::nullopt, ""},
    {"turnpoint between sparse fixes", Kind::Turnpoint, {-0.6, 0}, {0.6, 0}, 20, 0.4, 0.004, 40,
     13, 0, 0, true, std::nullopt, "", "", Radius::Given, 4},
    {"turnpoint between sparse fixes before the fifth fix", Kind::Turnpoint, {-0.6, 0}, {0.6, 0}, 20,
     0.4, 0.004, 40, 13, 0, 0, false, std::nullopt, "", "", Radius::Given, 3},

    // Goal cylinder: R 0.4, g 0.004, goal closes 17:30.
    {"goal cylinder", Kind::Goal_Cylinder, {1.0, 0}, {0.2, 0}, 20, 0.4, 0.004, 40, 16, 0, 0,
     true, 5, "ES_State In_Goal Goal_In_Time Landed", " seconds since crossing goal radius 5"},
    {"goal cylinder within g outside R", Kind::Goal_Cylinder, {0.602, 0}, {0.402, 0}, 100, 0.4, 0.004,
     40, 16, 0, 0, true, 0, "ES_State In_Goal Goal_In_Time Landed"},
    // The crossing always lies between the two fixes, after the previous one.
    {"goal cylinder already holding the previous fix", Kind::Goal_Cylinder, {0.3, 0}, {0.1, 0}, 20,
     0.4, 0.004, 40, 16, 0, 0, true, 0, "ES_State In_Goal Goal_In_Time Landed"},
    {"goal cylinder left outwards", Kind::Goal_Cylinder, {0.1, 0}, {0.3, 0}, 20, 0.4, 0.004, 40,
     16, 0, 0, true, 0, "ES_State In_Goal Goal_In_Time Landed"},
    {"goal edge just after the previous fix", Kind::Goal_Cylinder, {0.4001, 0}, {0, 0}, 20, 0.4,
     0.004, 40, 16, 0, 0, true, 19, "ES_State In_Goal Goal_In_Time Landed"},
    {"goal cylinder after a separate ES, not reached", Kind::Goal_Cylinder, {9, 0}, {8, 0}, 20, 0.4,
     0.004, 40, 16, 0, 0, false, std::nullopt, "ES_State", "", Radius::Given, 5,
     Separate_ES_Reached},
    {"goal cylinder after a separate ES, reached", Kind::Goal_Cylinder, {1.0, 0}, {0.2, 0}, 20, 0.4,
     0.004, 40, 16, 0, 0, true, 5, "ES_State In_Goal Goal_In_Time Landed", "", Radius::Given, 5,
     Separate_ES_Reached},
    {"goal half a second back rounds to even", Kind::Goal_Cylinder, {1.0, 0}, {0, 0}, 1, 0, 0.004,
     40, 16, 0, 0, true, 0, "ES_State In_Goal Goal_In_Time Landed", "", Radius::Half_Previous_Distance},
    {"goal 1.5 s back rounds to even", Kind::Goal_Cylinder, {1.0, 0}, {0, 0}, 3, 0, 0.004,
     40, 16, 0, 0, true, 2, "ES_State In_Goal Goal_In_Time Landed", "", Radius::Half_Previous_Distance},
    {"goal with both fixes at one place", Kind::Goal_Cylinder, {0.1, 0}, {0.1, 0}, 20, 0.4, 0.004,
     0, 16, 0, 0, true, 0, "ES_State In_Goal Goal_In_Time Landed"},
    {"goal cylinder after it closed", Kind::Goal_Cylinder, {1.0, 0}, {0.2, 0}, 20, 0.4, 0.004, 40,
     17, 30, 5, true, 5, "ES_State In_Goal Landed"},
    {"goal cylinder once the ES is reached", Kind::Goal_Cylinder, {9, 0}, {8, 0}, 20, 0.4, 0.004, 40,
     16, 0, 0, true, std::nullopt, "ES_State", "", Radius::Given, 5, ES_Already_Reached},

    // Goal line: R 0.4, g 0.004, the axis pointing south (the last leg came from the south).
    {"goal line crossed", Kind::Goal_Line, {-0.3, 0.1}, {0.1, 0.1}, 20, 0.4, 0.004, 72, 16, 0, 0,
     true, 5, "In_Goal Goal_In_Time Landed", " full seconds since crossing 5"},
    {"goal line crossed the wrong way", Kind::Goal_Line, {0.1, 0.1}, {-0.3, 0.1}, 20, 0.4, 0.004, 72,
     16, 0, 0, false, std::nullopt, ""},
    {"goal line crossed beyond its end", Kind::Goal_Line, {-0.3, 0.5}, {0.1, 0.5}, 20, 0.4, 0.004, 72,
     16, 0, 0, false, std::nullopt, ""},
    {"goal line at the goal point", Kind::Goal_Line, {-0.3, 0}, {0, 0}, 20, 0.4, 0.004, 72,
     16, 0, 0, false, 0, "In_Goal Goal_In_Time Landed", " Got to Goal at 506268000"},
    {"goal line with no step", Kind::Goal_Line, {0, 0.1}, {0, 0.1}, 20, 0.4, 0.004, 0,
     16, 0, 0, true, 0, "In_Goal Goal_In_Time Landed", " seconds since crossing 0"},
    {"goal line after it closed", Kind::Goal_Line, {-0.3, 0.1}, {0.1, 0.1}, 20, 0.4, 0.004, 72,
     17, 30, 5, true, 5, "In_Goal Landed", " Crossing Goal Line at 2006-01-15 17:30:00"},

    // End of speed section: R 2, g 0, ES time 17:30.
    {"ES entered", Kind::ES_Entry, {2.5, 0}, {1.895, 0}, 20, 2, 0, 36, 16, 0, 0,
     true, 10, "ES_State ES_In_Time", " Seconds since crossing ES 10"},
    {"ES entered after the ES time", Kind::ES_Entry, {2.5, 0}, {1.895, 0}, 20, 2, 0, 36, 17, 31, 0,
     true, std::nullopt, ""},
    {"ES entered exactly at its close", Kind::ES_Entry, {2.5, 0}, {1.895, 0}, 20, 2, 0, 36, 17, 30,
     10, true, 10, "ES_State ES_In_Time"},
    {"ES entered just too late", Kind::ES_Entry, {2.5, 0}, {1.895, 0}, 20, 2, 0, 36, 17, 30, 15,
     false, 10, "ES_State"},
    {"ES entered with no speed", Kind::ES_Entry, {2.5, 0}, {1.895, 0}, 20, 2, 0, 0, 16, 0, 0,
     true, 0, "ES_State ES_In_Time"},
    {"ES left", Kind::ES_Exit, {1.9, 0}, {2.205, 0}, 20, 2, 0, 36, 16, 0, 0,
     true, 20, "ES_State ES_In_Time", " distance outside of ES is 2.205"},
    {"ES left at its close", Kind::ES_Exit, {1.9, 0}, {2.205, 0}, 20, 2, 0, 36, 17, 30, 0,
     true, 20, "ES_State ES_In_Time"},
    {"ES left a second after its close", Kind::ES_Exit, {1.9, 0}, {2.205, 0}, 20, 2, 0, 36, 17, 30,
     1, false, std::nullopt, ""},
    {"ES left from within g of the edge", Kind::ES_Exit, {1.998, 0}, {2.5, 0}, 20, 2, 0.004, 36,
     16, 0, 0, false, std::nullopt, ""},
};
// clang-format on

Task_Point Row_For(const Scan_Fixture& f, Kind kind) {
    // Builds the row that suits the kind, centred at 0 N 0 E where the offsets of Pos start. The
    // radius is left to the caller. Windows come from the fixture's state, so the clock times in
    // the table are to be read against that state.
    const Program_State& s = f.state;
    Task_Point row;
    row.Position = Lat_Lon{0, 0};
    switch (kind) {
    case Kind::Takeoff:
        row.Label = "TO  ";
        row.Open_Time = s.Takeoff_Window_Opens_Seconds;
        row.Close_Time = s.Takeoff_Window_Closes_Seconds;
        break;
    case Kind::SS_Entry:
    case Kind::SS_Exit:
        row.Label = "1   ";
        row.Marker = "SS";
        // "O" is a cylinder approached from outside and entered, "I" one left from inside. The end
        // of speed section rows below use the same letters.
        row.Approach = kind == Kind::SS_Entry ? "O" : "I";
        row.Open_Time = s.SS_Time_Open_Seconds;
        row.Close_Time = s.SS_Time_Close_Seconds;
        break;
    // A turnpoint gets no window: its check is tried on distance and fix count alone.
    case Kind::Turnpoint:
        row.Label = "2   ";
        break;
    case Kind::Goal_Cylinder:
    case Kind::Goal_Line:
        row.Label = "GOAL";
        row.Close_Time = s.Goal_Closes_Seconds;
        break;
    case Kind::ES_Entry:
    case Kind::ES_Exit:
        row.Label = "3   ";
        row.Marker = "ES";
        row.Approach = kind == Kind::ES_Entry ? "O" : "I";
        // Only the close is set, at 17:30. An entry is judged by its crossing: a fix at 17:30:10
        // less 10 s is just in time, one at 17:30:15 gives 17:30:05 and is too late. An exit is
        // judged by the fix itself, so 17:30:01 is already refused.
        row.Close_Time = s.ES_Time_Seconds;
        break;
    }
    return row;
}

// Calls the check directly and so bypasses the choice by label and marker that Check_Target makes;
// the dispatch test further down covers that choice.
bool Run_Test(Scan_Context& ctx, Kind kind, const Task_Point& row) {
    switch (kind) {
    case Kind::Takeoff:
        return Check_Takeoff(ctx, row);
    case Kind::SS_Entry:
        return Check_SS_Entry(ctx, row);
    case Kind::SS_Exit:
        return Check_SS_Exit(ctx, row);
    case Kind::Turnpoint:
        return Check_Turnpoint(ctx, row);
    case Kind::Goal_Cylinder:
        return Check_Goal_Cylinder(ctx, row);
    case Kind::Goal_Line:
        return Check_Goal_Area(ctx, row);
    case Kind::ES_Entry:
        return Check_ES_Entry(ctx, row);
    case Kind::ES_Exit:
        return Check_ES_Exit(ctx, row);
    }
    // Reached by no named kind, but a function with a result must not run off its end.
    return false;
}

// Each kind has its own field. A turnpoint records no time, so a turnpoint row that gave a
// time_back would fail at the ASSERT_TRUE in the table test.
std::optional<Long> Recorded_Time(const Pilot_State& p, Kind kind) {
    switch (kind) {
    case Kind::Takeoff:
        return p.Takeoff_Time;
    case Kind::SS_Entry:
    case Kind::SS_Exit:
        return p.SS_Crossing_Time;
    case Kind::Goal_Cylinder:
    case Kind::Goal_Line:
        return p.Goal_Time;
    case Kind::ES_Entry:
    case Kind::ES_Exit:
        return p.ES_Reach_Time;
    case Kind::Turnpoint:
        return std::nullopt;
    }
    return std::nullopt;
}

// Lists the flags in a fixed order so that one comparison finds both a flag that is missing and
// one that should not be there.
std::string Flags_Set(const Pilot_State& p) {
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!out.empty()) out += ' ';
        out += name;
    };
    add(p.Takeoff_Ok, "Takeoff_Ok");
    add(p.SS_Crossed, "SS_Crossed");
    // Compared with 1, not merely with zero: a start refused for its window leaves SS_State at -1,
    // which must not show up as set.
    add(p.SS_State == 1, "SS_State");
    add(p.SS_Defaulted, "SS_Defaulted");
    add(p.ES_State == 1, "ES_State");
    add(p.ES_In_Time, "ES_In_Time");
    add(p.In_Goal, "In_Goal");
    add(p.Goal_In_Time, "Goal_In_Time");
    add(p.Landed, "Landed");
    return out;
}

// The fixes differ in position, time and speed only; the remaining fields are the same for every
// fix.
Track_Fix Fix_At(Pos p, Long t, double speed) {
    const Lat_Lon ll = At_Km(p.North, p.East);
    return Track_Fix{ll.Lat, ll.Lon, t, 1000.0f, speed, 0.0};
}

TEST(Crossing_Tests, Table) {
    for (const Crossing_Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps state and written lines of one case out of the next.
        Scan_Fixture f;
        Program_State& s = f.state;
        s.GPS_Error = c.g;
        s.Min_Speed = 5;
        s.Use_Cyl_ES = c.kind == Kind::Goal_Line ? "N" : "Y";
        s.Takeoff_Point.Open_Time = s.Takeoff_Window_Opens_Seconds;
        // Has to come before c.setup, because some setups write SS_State or ES_State into the
        // pilot that is reset here.
        Reset_Pilot_Score(s);
        f.ctx.vars.Fix_Count = c.fix_count;
        // One degree south of the goal, so the line itself runs east and west through the centre.
        // A step from 0.3 km south to 0.1 km north crosses it the right way; at 0.1 km east it
        // hits the line, at 0.5 km east it passes beyond the 0.4 km end.
        s.Crossing_Axis = Lat_Lon{-1, 0};

        const Long t = f.Local(c.at_h, c.at_m, c.at_s);
        s.Current_Fix = Fix_At(c.current, t, c.speed);
        s.Previous_Fix = Fix_At(c.previous, t - c.dt, c.speed);
        // Extends the last step backwards in a straight line. With the previous fix at -0.6 and
        // the current one at 0.6, the one before lies at 2 * -0.6 - 0.6 = -1.8.
        const Pos back{2 * c.previous.North - c.current.North,
                       2 * c.previous.East - c.current.East};
        s.Second_Previous_Fix = Fix_At(back, t - 2 * c.dt, c.speed);

        Task_Point row = Row_For(f, c.kind);
        row.Radius = c.radius;
        // Taken from the measured distance, not written as 0.5, so that the edge falls exactly
        // halfway. A 1 s step then gives 0.5 s, which the start rounds up to 1 and the goal rounds
        // to the even 0; a 3 s step gives 1.5 s, which the goal rounds to 2.
        if (c.rule == Radius::Half_Previous_Distance)
            row.Radius = Get_Distance(Position_Of(s.Previous_Fix), row.Position) / 2;
        // Both fixes of that case are at the same place, so the way past the edge and the way
        // travelled are both zero. The crossing must then be the time of the fix.
        if (c.rule == Radius::Current_Distance)
            row.Radius = Get_Distance(Position_Of(s.Current_Fix), row.Position);
        if (c.setup) c.setup(f, row);

        EXPECT_EQ(Run_Test(f.ctx, c.kind, row), c.result);
        const Pilot_State& p = s.Current_Pilot;
        if (c.time_back) {
            // Stops the whole table, not just this case, since reading an empty optional in the
            // next line would be undefined.
            ASSERT_TRUE(Recorded_Time(p, c.kind).has_value());
            // For a start or a goal cylinder the time back is the share of the step beyond the
            // edge: from 2.3 to 1.9 km with radius 2 in 20 s it is 0.1 / 0.4 * 20 = 5. The end of
            // speed section goes by the speed instead: 36 km/h is 0.01 km/s, so 0.105 km past the
            // edge is about 10.5 s, recorded as 10.
            EXPECT_EQ(t - *Recorded_Time(p, c.kind), *c.time_back);
        }
        EXPECT_EQ(Flags_Set(p), c.flags);
        if (*c.line) {
            std::ostringstream all;
            for (const auto& l : f.analist.Lines)
                all << "\n  [" << l << "]";
            // The whole line has to match, leading blanks included. The message lists what was
            // written, because a missing line is mostly a differently formatted one.
            EXPECT_NE(std::find(f.analist.Lines.begin(), f.analist.Lines.end(), c.line),
                      f.analist.Lines.end())
                << "missing [" << c.line << "] in" << all.str();
        }
    }
}

// What a goal or end-of-speed-section crossing hands to the leading
// bookkeeping, and what a start outside its window leaves behind.
TEST(Crossing_Tests, GoalAndEndOfSpeedSectionReachTheLeading) {
    // Three ways into goal: through the cylinder, across the line, and onto the goal point itself,
    // which the line check handles apart from a crossing.
    struct Goal_Kind {
        const char* name;
        bool line;
        Pos previous, current;
    } kinds[] = {{"cylinder", false, {1.0, 0}, {0.2, 0}},
                 {"line", true, {-0.3, 0.1}, {0.1, 0.1}},
                 {"goal point", true, {-0.3, 0}, {0, 0}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Scan_Fixture f;
        Program_State& s = f.state;
        s.Use_Cyl_ES = k.line ? "N" : "Y";
        s.ES_Is_Goal = "Y";
        // A stale end-of-speed-section time must not reach the leading.
        Reset_Pilot_Score(s);
        // Set after the reset, so it is still there when the row is checked. If the leading were
        // told before the new time was stored, it would get 12345 and the comparison of
        // Lead_ES_Time would fail.
        s.Current_Pilot.ES_Reach_Time = 12345;
        f.ctx.vars.Fix_Count = 5;
        s.Crossing_Axis = Lat_Lon{-1, 0};
        const Long t = f.Local(16, 0);
        s.Current_Fix = Fix_At(k.current, t, 72);
        s.Previous_Fix = Fix_At(k.previous, t - 20, 72);
        Task_Point goal = Row_For(f, k.line ? Kind::Goal_Line : Kind::Goal_Cylinder);
        goal.Radius = 0.4;
        // The result is not compared, as it differs between the kinds: the goal point leaves the
        // row pending although the pilot is in goal.
        Check_Target(f.ctx, goal);
        const Pilot_State& p = s.Current_Pilot;
        EXPECT_EQ(p.In_Goal, True_Flag);
        EXPECT_EQ(p.Leading.ES_Reached, True_Flag);
        EXPECT_EQ(p.Leading.Lead_ES_Time, p.ES_Reach_Time);
        // The cylinder keeps the fix's time as its end of speed section; the
        // line takes its crossing time.
        EXPECT_EQ(p.ES_Reach_Time, k.line ? p.Goal_Time : t);
        // The pilot lands at the centre of the goal, not at the fix, which for the cylinder is 0.2
        // km further north.
        EXPECT_EQ(p.Landing_Point, goal.Position);
    }
}

TEST(Crossing_Tests, RejectedStartKeepsItsCrossingAndLeading) {
    Scan_Fixture f;
    Program_State& s = f.state;
    Reset_Pilot_Score(s);
    f.ctx.vars.Fix_Count = 5;
    // The crossing is 5 s earlier, at 12:29:45, and so 15 s before the start opens at 12:30.
    const Long t = f.Local(12, 29, 50);
    s.Current_Fix = Fix_At({1.9, 0}, t, 40);
    s.Previous_Fix = Fix_At({2.3, 0}, t - 20, 40);
    Task_Point row = Row_For(f, Kind::SS_Entry);
    row.Radius = 2;
    // Without a tolerance the edge is exactly at 2 km, which the 5 s below rely on.
    s.GPS_Error = 0;
    // The row stays pending, so a later crossing can still become the start, yet the refused
    // crossing is recorded in full.
    EXPECT_EQ(Check_Target(f.ctx, row), Row_Pending);
    const Pilot_State& p = s.Current_Pilot;
    EXPECT_EQ(p.SS_Crossed, True_Flag);
    EXPECT_EQ(p.SS_State, -1);
    EXPECT_EQ(p.SS_Crossing_Time, t - 5);
    // The point kept is the fix after the crossing, at 1.9 km, while the time is worked back to
    // the edge at 2 km.
    EXPECT_EQ(p.SS_Crossing_Point, At_Km(1.9, 0));
    EXPECT_EQ(p.Leading.Lead_Active, True_Flag);
    EXPECT_EQ(p.Leading.Lead_SS_Time, t - 5);

    // A start after the default time is set back, but the leading keeps the
    // real crossing.
    Scan_Fixture g;
    // The row from the first fixture is used again below; its window fits because both fixtures
    // begin with the same times.
    g.Set_Time(g.state.SS_Default_Crossing_Time, g.state.SS_Default_Crossing_Time_Seconds, 13, 0);
    Reset_Pilot_Score(g.state);
    g.ctx.vars.Fix_Count = 5;
    g.state.GPS_Error = 0;
    const Long u = g.Local(13, 20);
    g.state.Current_Fix = Fix_At({1.9, 0}, u, 40);
    g.state.Previous_Fix = Fix_At({2.3, 0}, u - 20, 40);
    EXPECT_EQ(Check_Target(g.ctx, row), Row_Reached);
    // The crossing was at 13:19:55. The score gets the default 13:00, the leading the real time,
    // so the two fields must differ by 1195 s.
    EXPECT_EQ(g.state.Current_Pilot.SS_Crossing_Time, g.Local(13, 0));
    EXPECT_EQ(g.state.Current_Pilot.Leading.Lead_SS_Time, u - 5);
}

// Which test a row gets, by its label and marker.
TEST(Check_Target, ChoosesTheTestByLabelAndMarker) {
    struct Dispatch {
        const char* label;
        const char* marker;
        const char* cyl_es;
        const char* es_is_goal;
        int expected; // with the current fix at the row's centre
    } rows[] = {
        {"TO  ", "  ", "Y", "Y", Row_Counted}, // take-off (speed 40 in the window)
        {"3   ", "  ", "Y", "Y", Row_Counted}, // turnpoint
        {"OPEN", "ES", "Y", "Y", Row_Counted}, // open row: turnpoint test despite the marker
        {"GOAL", "  ", "Y", "Y", Row_Reached}, // goal cylinder
        {"GOAL", "  ", "N", "Y", Row_Pending}, // goal line: at the point, in goal but not reached
        {"4   ", "ES", "Y", "Y", Row_Reached}, // ES counted as goal: goal cylinder
        {"4   ", "ES", "Y", "N", Row_Pending}, // ES entry: the previous fix was inside too
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.label) + r.marker + r.cyl_es + r.es_is_goal);
        Scan_Fixture f;
        Program_State& s = f.state;
        s.Use_Cyl_ES = r.cyl_es;
        s.ES_Is_Goal = r.es_is_goal;
        Reset_Pilot_Score(s);
        f.ctx.vars.Fix_Count = 5;
        const Long t = f.Local(13, 0);
        s.Current_Fix = Fix_At({0, 0}, t, 40);
        // Already inside the 0.4 km radius. The goal cylinder accepts that, whereas an end of
        // speed section entered from outside needs a previous fix beyond the edge; this is what
        // tells the two ES rows apart.
        s.Previous_Fix = Fix_At({0.1, 0}, t - 20, 40);
        Task_Point row;
        row.Label = r.label;
        row.Marker = r.marker;
        row.Approach = "O";
        row.Radius = 0.4;
        // One window from 11:00 to 17:30 serves the whole table. The fix at 13:00 lies well inside
        // it, so the results depend on the chosen check and not on the time.
        row.Open_Time = f.Local(11, 0);
        row.Close_Time = f.Local(17, 30);
        EXPECT_EQ(Check_Target(f.ctx, row), r.expected);
    }
}

// The scans take their distances through a memo of sphere points: the
// distances must be exactly those of Get_Distance, however the positions
// repeat and however many the memo has had to forget.
TEST(Distance_Memo, GivesExactlyTheDistancesOfGetDistance) {
    // One memo serves all the rounds, so later distances are asked of a memo already filled by
    // earlier ones.
    Distance_Memo memo;
    std::vector<Lat_Lon> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(Lat_Lon{-25.7 + 0.013 * i * (i % 3), 28.2 - 0.007 * i});
    points.push_back(Lat_Lon{0.0, -0.0});
    points.push_back(Lat_Lon{-0.0, 0.0});
    for (size_t k = 0; k < 2000; ++k) {
        // There are 42 points. This index steps through 0, 7, 14, 21, 28 and 35 again and again,
        // while the other one jumps with the square of k (3, 4, 7, 12 and so on), which mixes
        // repeated positions with changing partners.
        const Lat_Lon& a = points[(k * 7) % points.size()];
        const Lat_Lon& b = points[(k * k + 3) % points.size()];
        // Compared without a tolerance: a remembered distance has to be the same double, or a fix
        // right at an edge could be judged differently.
        ASSERT_EQ(memo.Distance(a, b), Get_Distance(a, b)) << k;
        ASSERT_EQ(memo.Distance(a, b), Get_Distance(a, b)) << k; // remembered
    }
}

} // namespace
} // namespace qv
