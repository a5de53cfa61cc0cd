// The two line layouts every track and waypoint file of the system uses.
//   track line:    latitude,longitude,gps_seconds,new_segment(1/0),altitude
//   waypoint line: "name  ",latitude,longitude,altitude,"comment (40)"
#pragma once

#include "files.h"
#include "text.h"
#include "types.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// True for a position on the globe (latitude within 90, longitude within
// 180 degrees); a reader refuses, and a writer leaves out and notes, a
// record that is not.
bool On_Globe(const Lat_Lon& position);

struct Track_Line {
    double Lat = 0.0;
    double Lon = 0.0;
    Long Fix_Time = 0;
    int New_Segment = 0;
    Single Altitude = 0.0f;
    friend bool operator==(const Track_Line&, const Track_Line&) = default;
};

// With CR LF.
std::string Format_Track_Line(const Track_Line& fix);
// The same line appended to out, for writers of whole tracks.
void Append_Track_Line(std::string& out, const Track_Line& fix);
// nullopt for a line that is not a track line: not exactly five fields, a
// field that is not wholly a plain decimal number, a time outside 32 bits,
// a latitude beyond 90 degrees or a longitude beyond 180.
// Blanks around fields are allowed; a time or segment flag written with
// decimals is rounded half to even.
std::optional<Track_Line> Parse_Track_Line(std::string_view line);

// Calls on_fix(const Track_Line&) for each line of a track file's text,
// blank lines passed over, up to the first line that is no track line;
// false when such a line stopped the reading, and its 1-based number then in
// *stop_line when given.
template <class On_Fix>
bool Scan_Track_Text(std::string_view text, On_Fix&& on_fix, Long* stop_line = nullptr) {
    Long number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Line_Span span = Line_At(text, at);
        at = span.Next;
        ++number;
        const std::string_view line = text.substr(span.Begin, span.End - span.Begin);
        if (Trim(line).empty()) continue;
        const std::optional<Track_Line> fix = Parse_Track_Line(line);
        if (!fix) {
            if (stop_line) *stop_line = number;
            return false;
        }
        on_fix(static_cast<const Track_Line&>(*fix));
    }
    return true;
}

// With CR LF. Name padded or cut to 6, comment to 40.
std::string Format_Waypoint_Line(const Waypoint_Record& wp);
// Texts come back at their fixed length; nullopt unless there are exactly
// five fields and the three numbers are wholly numbers.
std::optional<Waypoint_Record> Parse_Waypoint_Line(std::string_view line);

} // namespace qv
