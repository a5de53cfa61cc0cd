// The coordinate texts of Gardown waypoint and track lines. Every Gardown
// writer of the program uses these two, and so does the landing pin
// waypoint file, so that its lines read back as Gardown waypoints.
#pragma once

#include <string>

namespace qv {

// "N" (0 or more) or "S", whole degrees "00", a blank, minutes "00.0000":
// 11 characters, "S33 30.0000" for -33.5. Minutes are rounded to four
// decimals; minutes that round to 60 carry into the degrees (33.999999999
// is "N34 00.0000"), so no text ever shows 60 minutes.
std::string Format_Gardown_Latitude(double latitude);
// A blank, "E" (0 or more) or "W", whole degrees "000", a blank, minutes
// "00.0000": 13 characters, " E018 15.0000" for 18.25.
std::string Format_Gardown_Longitude(double longitude);

} // namespace qv
