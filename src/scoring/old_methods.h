// The two older ways of scoring a goal task, kept beside the goal-task scan
// and its result walk:
//
// - method 1, Scan_Track_Fixed_Order: the take-off, then the start, then the
//   turnpoints strictly one after the other, then the goal;
// - method 2, Scan_Track_Any_Order: every fix is tested against the take-off,
//   the start, every turnpoint not yet reached and the goal, in any order
//   (even before the take-off is accepted).
//
// Both work on the single task points and the turnpoint table rather than
// the task rows: Takeoff_Point, SS_Point, ES_Point (around which the goal is
// judged, as a cylinder or as a goal line and area), Goal_Point (its radius,
// scan range and the goal line the task map computed into its vectors),
// Turnpoint_Table entries 1 to Turnpoint_Count and Leg_Distances.
//
// Indexes: here the per-point arrays of Current_Pilot belong to the
// turnpoint table: Turnpoint_Accepted(i), Turnpoint_Reach_Time(i),
// Closest_Distance(i) and Closest_Fix(i) are turnpoint i's (1 to
// Turnpoint_Count) and Closest_Distance / Closest_Fix(Turnpoint_Count + 1)
// the goal's. The closest distances are plain distances to the centre.
//
// After either scan, Show_Old_Score walks the turnpoint table and gives what
// the scoring window shows, as data. Nothing here touches a window.
#pragma once

#include "core/program_state.h"
#include "core/types.h"
#include "goal_scan.h"
#include "result_walk.h"
#include "scan_context.h"

#include <limits>
#include <string>

namespace qv {

// The task map's captions during the two scans.
std::string Fixed_Order_Caption(const Program_State& state);
std::string Any_Order_Caption(const Program_State& state);

// Scans folder/file_name. The pilot number is taken from the file name
// ("nnnnnTRK.csv"). The scan keeps its counters and the score snapshot of
// the segment choice in ctx.vars. It ends at the goal, at a corrupted line,
// at the operator's answers (cut-off, stop flying, a refused later segment)
// or at the end of the file; it detects no landing, ceiling or standstill.
Scan_End Scan_Track_Fixed_Order(Scan_Context& ctx, const std::string& folder,
                                const std::string& file_name);
Scan_End Scan_Track_Any_Order(Scan_Context& ctx, const std::string& folder,
                              const std::string& file_name);

// What the old result display shows: the walk's display plus the caption
// and colour the Accept button takes.
struct Old_Score_Display : Walk_Display {
    std::string Accept_Caption;
    Long Accept_Colour = Button_Face_Colour;
    friend bool operator==(const Old_Score_Display&, const Old_Score_Display&) = default;
};

// Once a turnpoint is missed, no later turnpoint and no goal may count: the
// walk's time of the last point accepted becomes a time after every fix a
// 32-bit GPS second can hold.
constexpr Long Never_Accepted_Time = std::numeric_limits<Long>::max();

// The result display of both methods. Reads only the score state (and sets
// Distance, Turnpoints_Done, Reference_Point, Target_Index and
// Closest_To_Target afresh), so it may run again after the operator's
// overrides. race may be null (no RACE installed).
Old_Score_Display Show_Old_Score(Program_State& state, Race_Pilot_Data* race);

// ---- the per-fix tests of the two scans ----
// They read Current_Fix (with its speed), Previous_Fix, Second_Previous_Fix
// and ctx.vars.Fix_Count, and write Current_Pilot and the analysis list.

// The take-off area (Takeoff_Point radius + GPS_ERROR, the edge inside), in
// the take-off window, at MIN_SPEED or more. The closest approach to
// turnpoint k is kept on the way; k is always 1.
void Check_Takeoff_Old(Scan_Context& ctx, Integer k);
// The start cylinder entered ("O") or left ("I") between two fixes that both
// lie in the start window; the crossing time is set back by the depth past
// the edge at the fix's speed. Never at the first fix, nor after a start
// when FIRST_SS_ONLY is "Y". Also keeps the closest approach to turnpoint k.
void Check_SS_Entry_Old(Scan_Context& ctx, Integer k);
void Check_SS_Exit_Old(Scan_Context& ctx, Integer k);
// Turnpoint i reached when the fix (or, from the fifth fix on, the point
// interpolated from the last three) lies strictly within its radius +
// GPS_ERROR; the reach time is the current fix's.
void Check_Turnpoint_Old(Scan_Context& ctx, Integer i);
void Mark_Turnpoint_Reached_Old(Program_State& state, Integer i);
// USE_CYL_ES "Y": the goal cylinder around ES_Point; otherwise the goal
// area and line.
void Check_Goal_Old(Scan_Context& ctx);
void Check_Goal_Cylinder_Old(Scan_Context& ctx);
void Check_Goal_Area_Old(Scan_Context& ctx);
// Has the current fix, c km from the goal point, crossed the goal line
// (Goal_Point.Vector_1 the direction of the last leg)? True when it lies
// within GPS_ERROR of the line or on the other side of it from the previous
// fix; c then becomes its distance from the line.
bool Check_Goal_Line_Old(const Program_State& state, double& c);

// A fix after the cut-off time: with AUTO_SCORE "N" the operator decides
// (Yes scores up to here, No carries on, Cancel gives a zero score); with
// any other AUTO_SCORE it stops at once. True = stop the scan here.
bool Check_Cut_Off_Old(Scan_Context& ctx);
// A fix after the stop-flying time: the operator carries on (Yes), scores up
// to here (No) or gives a zero score (Cancel). True = stop the scan here.
bool Check_Stop_Flying_Old(Scan_Context& ctx);

} // namespace qv
