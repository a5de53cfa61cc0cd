// The task listing: the lines of the Task_Info window, and the distances
// that scoring reads, worked out while the task is listed. The task load
// runs it after a successful read (task_loader.h); this is the only place
// where these distances are computed.
//
// List_Task_Info writes:
//   - Leg_Distances, and Leg_Distance, Scan_Range and Cumulative_Distance
//     of turnpoint-table entries 1 to Turnpoint_Count + 1 (the turnpoints,
//     then the goal or open point);
//   - Leg_Distance and Scan_Range of Goal_Point for a goal task ("G");
//   - Task_Distance: take-off along the turnpoints to the task's last point;
//   - every task row's Section_Distance and Speed_Section_Distance.
// The legs of the turnpoint table run from entry to entry (take-off first).
// The final leg runs to the task's own last point: the goal row, else the
// open row, else the last task row (an axis end; the take-off itself for a
// free-distance task of one row).
// A turnpoint whose leg is shorter than its radius is scanned within its
// radius, every other within SCAN_RANGE; the last entry likewise, but with
// 1.0 km when the final leg is shorter than the last point's radius.
#pragma once

#include "program_state.h"

#include <string>
#include <vector>

namespace qv {

// The Task_Info lines of the loaded task, in order, with the distances set
// as said above (Set_Remaining_Distances and its lines included).
std::vector<std::string> List_Task_Info(Program_State& state);

// Each task row's Section_Distance := the km of speed section flown up to
// that row (the row legs from the row after the SS row up to and including
// the ES row; 0 before and after), Speed_Section_Distance := the whole sum.
// Without an SS row everything is 0; without an ES row the sum runs to the
// last row.
void Calc_Speed_Section_Distance(Program_State& state);

// Turns each row's Section_Distance into the km still to fly to the end of
// the speed section (Speed_Section_Distance - the km flown); one line per
// row: the label's 4 characters, " ", the marker's 2, " ", the new value.
// Rows before the speed section and after its end get the whole section.
std::vector<std::string> Set_Remaining_Distances(Program_State& state);

// The four coordinate lines of a point: " NS -25.5", " S25 30.000",
// " EW 28.25", " E028 15.000".
std::vector<std::string> List_Task_Point_Coordinates(const Task_Point& point);

// A date-time as one line: the date, and the time of day when it is not
// midnight.
std::string List_Task_Date(Date_Time date);

} // namespace qv
