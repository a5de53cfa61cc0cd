// Results of the distance tasks: "O" (start and turnpoints, then open
// distance), "A" (the same, then distance along an axis), "F" (free
// distance) and "H" (free distance along an axis). Each display turns what
// the open or free scan left in Current_Pilot into the pilot's Distance and
// shows its reasoning as data, like the goal walk (result_walk.h).
//
// The axis runs from the take-off row's centre towards the centre of the
// row at Axis_End_Index, in plain degree coordinates. A fix scores along it
// only forwards: its foot point on the axis must lie on the axis end's side
// of the take-off; a fix behind the take-off scores 0, and an axis without
// length scores 0.
#pragma once

#include "core/program_state.h"
#include "result_walk.h"

#include <optional>

namespace qv {

// The axis as plain-degree unit direction from take-off towards the axis
// end; nullopt when the axis has no length (or no axis end row is set).
std::optional<Lat_Lon> Axis_Direction(const Program_State& state);

// How far the point's foot on the axis lies along it from take-off, in
// plane degrees (negative behind the take-off). direction from Axis_Direction.
double Axis_Position(const Program_State& state, const Lat_Lon& direction, const Lat_Lon& point);

// The distance credited along the axis for Furthest_Point, in km: the
// great-circle distance from take-off to its foot point, 0 behind the
// take-off or without an axis. Draws the construction (a black line one
// degree along the axis, cyan lines take-off to foot and foot to point).
double Get_Projected_Distance(const Program_State& state, Walk_Display& display);

// "O" and "A": the rows walked up to the last target, then the straight
// distance from take-off to the furthest point (for "A" along the axis).
Walk_Display Show_Open_Score(Program_State& state, Race_Pilot_Data* race);
// "F": the distance from take-off to the fix furthest from it.
Walk_Display Show_Free_Score(Program_State& state, Race_Pilot_Data* race);
// "H": the distance along the axis.
Walk_Display Show_Axis_Score(Program_State& state, Race_Pilot_Data* race);

} // namespace qv
