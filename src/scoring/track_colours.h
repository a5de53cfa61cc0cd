// The colours in which the scans draw the track on the task map
// (0x00BBGGRR): black below 10 km/h, blue above 10, green above 30, yellow
// above 50; red outside the flying time, at a landing and at a stop;
// magenta above the ceiling and for the goal line. The speed-limit colours
// are settings (MIN_SPEED_COLOR, MAX_SPEED_COLOR).
#pragma once

#include "core/types.h"

namespace qv {

constexpr Long Colour_Black = 0x000000;
constexpr Long Colour_Red = 0x0000FF;
constexpr Long Colour_Green = 0x00FF00;
constexpr Long Colour_Yellow = 0x00FFFF;
constexpr Long Colour_Blue = 0xFF0000;
constexpr Long Colour_Magenta = 0xFF00FF;

} // namespace qv
