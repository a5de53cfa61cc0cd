// NASA World Wind 1.3 layer files: the path index "pathlist.idx" and path
// package "pathlist.pkg" of an add-on folder, and the placename records
// "placenames.wwp" and list "placenames.wpl" of a turnpoint layer; and the
// scans that give their points and bounding box from the turnpoint file,
// a track file or an IGC flight file.
//
// All four files are little-endian, written byte by byte: int32 / int16
// two's complement, float32 / float64 IEEE 754 lowest byte first; a text
// is one length byte and its bytes (Latin-1 as held, no terminator).
//   pathlist.idx   int32 1, text entry name, float64 west, south, east,
//                  north, eight zero bytes                    (45 + n bytes)
//   pathlist.pkg   int32 count, uint8 3, then per point float64 latitude,
//                  float64 longitude, int16 altitude          (5 + 18 c)
//   placenames.wwp int32 count, then per turnpoint: text id (six, cut or
//                  blank-filled), float32 latitude, longitude, int32 1,
//                  text "comment", text the comment as read   (28 + m each)
//   placenames.wpl int32 1, text "placenames.wwp", float32 west, south,
//                  east, north                                (35 bytes)
#pragma once

#include "core/seams.h"
#include "core/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The layer's bounding box. A track or IGC scan starts from these values,
// so a source without fixes leaves them in the index.
struct WW_Box {
    double West = 99999;
    double South = 9999;
    double East = -99999;
    double North = -9999;
};
// The start values of the turnpoint box.
inline constexpr WW_Box Turnpoint_Box_Start{9999, 99999, -9999, -9999};

// Widens the box to a point (strict comparisons, each side on its own).
void Include_In_Box(WW_Box& box, double latitude, double longitude);

struct WW_Point {
    double Latitude = 0.0;
    double Longitude = 0.0;
    double Altitude = 0.0;
};

// The points of one source, and whether it read to its end.
struct WW_Path {
    std::vector<WW_Point> Points;
    bool Complete = true;
    Long Stop_Line = 0; // the line that stopped the reading
    std::string Reason;
};

struct WW_Turnpoint {
    std::string Id;
    double Latitude = 0.0;
    double Longitude = 0.0;
    double Altitude = 0.0;
    std::string Comment; // as read, trailing blanks included
};

// Little-endian byte writing.
void Put_Int32(std::string& out, int32_t value);
void Put_Int16(std::string& out, int16_t value);
void Put_Float(std::string& out, float value);
void Put_Double(std::string& out, double value);
// One length byte and the text; a text of more than 255 characters is cut
// to 255, so the length byte always tells the reader where it ends.
void Put_Text(std::string& out, std::string_view text);

// The file bodies.
std::string WW_Path_Index(std::string_view entry_name, const WW_Box& box);
// Altitudes rounded to whole metres (halves to even), held within int16.
std::string WW_Path_Package(const std::vector<WW_Point>& points);
std::string WW_Placenames(const std::vector<WW_Turnpoint>& turnpoints);
std::string WW_Placename_List(const WW_Box& box);

// The sources. A track file's records in order (segments joined; the
// reading stops at a line that is not a fix); the B records of an IGC
// file up to the first G record (heights by IGC_Fix_Altitude; the reading stops at
// a broken B record); the turnpoint file's records (one that does not
// read is passed over).
WW_Path Read_Track_Path(std::string_view track_text);
WW_Path Read_IGC_Path(std::string_view igc_text);
std::vector<WW_Turnpoint> Read_WW_Turnpoints(std::string_view turnpoint_text);

// Find_Track_Bounds / Find_IGC_Bounds: the box of the points.
WW_Box Find_Path_Bounds(const std::vector<WW_Point>& points);
// The turnpoint box, as the placename writer sets it.
WW_Box Find_Turnpoint_Bounds(const std::vector<WW_Turnpoint>& turnpoints);

// Each writes one file whole, replacing an older one; false on failure.
// Write_WW_Path_Index first makes the folder when it is missing.
bool Write_WW_Path_Index(const std::string& folder, std::string_view entry_name, const WW_Box& box);
bool Write_WW_Path_Package(const std::string& folder, const std::vector<WW_Point>& points);
// placenames.wwp and placenames.wpl in the Names folder; the box they
// set is returned in box.
bool Write_WW_Placenames(const std::string& names_folder,
                         const std::vector<WW_Turnpoint>& turnpoints, WW_Box& box);

} // namespace qv
