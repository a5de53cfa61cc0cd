// Crossing tests: does the current fix complete the task row being chased?
// Take-off, start of speed section entered or left, turnpoint cylinder,
// goal cylinder, goal line, end of speed section entered or left. On
// success a test records the times and points the result walk and the
// leading bookkeeping need, and each explains its reasoning in the
// analysis list.
//
// Notation: t = Current_Fix.Fix_Time, tp = Previous_Fix.Fix_Time, dt = t - tp,
// d(fix) = distance of the fix from the row's centre, R = the row's radius,
// g = GPS_ERROR. The tests read ctx.vars.Fix_Count (0 at the first fix) and,
// for the goal line, state.Crossing_Axis. Interpolated crossing times never
// divide by zero: fixes at the same place or with no speed give the fix's
// own time.
#pragma once

#include "scan_context.h"

namespace qv {

// Inside R + g of the take-off row within the take-off window at MIN_SPEED or
// more; at once with CHECK_FOR_TAKEOFF "N". A take-off row marked "SS" takes
// the start with the take-off when it falls in the start window.
bool Check_Takeoff(Scan_Context& ctx, const Task_Point& row);
// Start taken by entering (from outside) or leaving (from inside) the start
// cylinder, the crossing time interpolated back (whole seconds, half up)
// and inside the start window. The entry test caps a start after
// SS_DEFAULT_CROSSING_TIME to that time (SS_Defaulted).
bool Check_SS_Entry(Scan_Context& ctx, const Task_Point& row);
bool Check_SS_Exit(Scan_Context& ctx, const Task_Point& row);
// The current fix, or from the fifth fix on the point interpolated between
// the last fixes, within R + g.
bool Check_Turnpoint(Scan_Context& ctx, const Task_Point& row);
// Within R + g of the goal: in goal, the goal time interpolated back to the
// radius (halves to even); true at once when the end of speed section was
// already reached.
bool Check_Goal_Cylinder(Scan_Context& ctx, const Task_Point& row);
// The goal line: within R of the goal point and across the line through the
// goal perpendicular to state.Crossing_Axis (a fix within g of the goal point
// itself is in goal at its own time).
bool Check_Goal_Area(Scan_Context& ctx, const Task_Point& row);
// The goal time of a line crossing, interpolated back along the last step.
void Calc_Goal_Line_Time(Scan_Context& ctx, const Task_Point& row);
// End of speed section entered / left by the ES time; the crossing time
// from the depth past the edge at the fix's speed (whole seconds, down).
bool Check_ES_Entry(Scan_Context& ctx, const Task_Point& row);
bool Check_ES_Exit(Scan_Context& ctx, const Task_Point& row);

// What Check_Target reports for a row.
constexpr int Row_Pending = -1; // still open at this fix
constexpr int Row_Reached = 0;  // a start, end of speed section or goal reached
constexpr int Row_Counted = 1;  // a take-off, turnpoint, open or axis row reached and counted

// Chooses the test for a row from its label and marker and runs it.
int Check_Target(Scan_Context& ctx, const Task_Point& row);

} // namespace qv
