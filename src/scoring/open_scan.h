// The scans of the distance tasks.
//
// "O" and "A": Scan_Open_Track chases the task rows in order like the
// goal-task scan up to the last target row, and from then on keeps the
// furthest distance reached from the last turnpoint and from the take-off.
// For "A" (and "H") the last task row is the end of the axis, not a target.
// "F" and "H": Scan_Free_Track waits for the take-off and then keeps the
// furthest distance from the take-off.
//
// Along an axis the fix kept as Furthest_Point is the one whose foot on the
// axis lies furthest along it from the take-off towards the axis end (the
// one that scores most), not the fix furthest from the take-off.
// Furthest_From_Takeoff stays the greatest straight distance.
//
// Both scans ask the operator about segments, the cut-off and the stop-flying
// time (whatever USE_DATE holds), widen Map_Bounds over the fixes that count,
// draw the track, and stop at a landing by the goal-task scan's own test
// (Check_Stationary while airborne, MAX_NON_MOVE 0 switching it off): the
// landing, or else the last fix read, is the pilot's end point.
#pragma once

#include "goal_scan.h"
#include "scan_context.h"

#include <limits>
#include <optional>
#include <string>

namespace qv {

// Keeps the furthest point of a distance scan.
struct Furthest_Tracker {
    std::optional<Lat_Lon> Axis; // unit direction of the axis; none for "O" and "F"
    double Best_Along = -std::numeric_limits<double>::infinity();
    // The furthest distances start again from 0 at the take-off centre.
    void Restart(Program_State& state);
};

// A tracker for the loaded task's type (the axis from Axis_End_Index).
Furthest_Tracker Make_Furthest_Tracker(const Program_State& state);

// With USE_DATE "Y" only fixes inside the flying time count. A fix that
// counts widens Map_Bounds and may become the furthest point.
void Update_Furthest_From_Turnpoint(Program_State& state, Furthest_Tracker& tracker);
void Update_Furthest_From_Takeoff(Program_State& state, Furthest_Tracker& tracker);
// Widens Map_Bounds to take in Current_Fix.
void Update_Track_Box(Program_State& state);

// The task map's captions during the scans.
std::string Open_Scan_Caption(const Program_State& state);
std::string Free_Scan_Caption(const Program_State& state);

Scan_End Scan_Open_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name);
Scan_End Scan_Free_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name);

} // namespace qv
