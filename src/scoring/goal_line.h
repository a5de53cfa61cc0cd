// The goal line of a goal-line task: the line through the end of the speed
// section perpendicular to the last leg, as long as the goal radius on
// either side. Kept in Goal_Point's vectors (Goal_Line): Vector_1 the unit
// direction of the last leg, Vector_2 and Vector_3 its two ends. All in raw
// degrees: neither the direction nor the half length is corrected for the
// convergence of the meridians.
#pragma once

#include "core/program_state.h"
#include "scan_context.h"

namespace qv {

// es: the end-of-speed-section position (the centre of the line); previous:
// the task point before it. Draws the two halves of the line in magenta on
// the map when one is given.
void Set_Goal_Line(Program_State& state, const Lat_Lon& es, const Lat_Lon& previous,
                   Track_Drawing* map = nullptr);

} // namespace qv
