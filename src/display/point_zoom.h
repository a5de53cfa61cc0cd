// The point zoom view's picture and rules: one task point (Zoom_Target)
// and its surroundings out to twice its radius, in degrees of latitude
// (y) and scaled longitude (x: one unit the same ground distance on both
// axes), with the rings, the grid, the GPS error rings, the pilot's fixes
// inside the area with time stamps and speed colours, interpolated points,
// possible turn circles between sparse fixes and the waypoints the pilot
// marked on the task day. The window FixedZoom only shows these.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "view_picture.h"

#include <optional>
#include <string>

namespace qv {

inline constexpr const char* Point_Zoom_First_Caption = "Zoom";

// " ZOOM AREA IS name TASK n RACE_Task_ID n Pilot n name(20)".
std::string Point_Zoom_Caption(const Program_State& state);
// Centre plus and minus twice the radius on both axes, in degrees.
View_Scale Point_Zoom_Scale(const Program_State& state);

// The whole view, in drawing order. lstTask gets the waypoint lines,
// analist the warnings of the speed checks.
View_Sketch Draw_Point_Zoom(Program_State& state, Message_List& lstTask, Message_List& analist);

// The turning speed box: the text shown for Turning_Speed (m/s), the next
// whole km/h up (7 m/s shows 26; 26 / 3.6 shows 26 again), at least two
// digits; and Turning_Speed from the text (7 m/s when it
// is no number; empty means "20"; only the first two characters count).
std::string Turning_Speed_Text(Single turning_speed);
// The text the box holds after its rule ran on it ("20" for an empty one),
// and the speed it gives.
struct Turning_Speed_Entry {
    std::string Text;
    Single Speed = 7.0f;
};
Turning_Speed_Entry Read_Turning_Speed(const std::string& text);

} // namespace qv
