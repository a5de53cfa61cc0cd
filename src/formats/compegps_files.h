// CompeGPS waypoint files, read into the program's waypoint file layout
// (the layout of the competition's turnpoint file). CompeGPS writes two
// header lines, then a pair of lines per waypoint; only the first line of
// a pair is read, by its fixed columns (1-based):
//    4-9  id (blank-filled when the line is shorter)
//   13-25 latitude, decimal degrees     27 "S" for south
//   29-41 longitude, decimal degrees    43 "W" for west
//   64-69 altitude, metres
#pragma once

#include "core/seams.h"
#include "core/types.h"
#include "formats/file_conversion.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct CompeGPS_Waypoint {
    std::string Id; // six characters
    double Latitude = 0.0;
    double Longitude = 0.0;
    Single Altitude = 0.0f;
};

// The waypoint of a pair's first line; nullopt, with why, when a field
// does not read as a number.
std::optional<CompeGPS_Waypoint> Parse_CompeGPS_Waypoint(std::string_view line, const char*& why);

// The output record: id, latitude, longitude, altitude, and the id again
// as the comment (six characters each, trailing blanks kept); CR LF.
std::string CompeGPS_Waypoint_Record(const CompeGPS_Waypoint& wp);

// COMPE2QV_WPT: converts the file, listing each waypoint as id, latitude,
// longitude and altitude. A field that does not read, or a last pair cut
// short, ends the conversion there with Problem naming the file and line;
// the waypoints before it are written all the same.
Conversion_Result CompeGPS_To_Waypoint_File(const std::string& compe_path,
                                            const std::string& waypoint_path, Message_List* list);

} // namespace qv
