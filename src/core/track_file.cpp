#include "track_file.h"

#include "numbers.h"
#include "records.h"
#include "text.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace qv {

namespace {

// The track reader runs over every fix of every track file of a task, so it
// reads the line in place: no copies, no allocation, no locale.

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

void Skip_Blanks(const char*& p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
}

// After a field: blanks, then the comma before the next field, or the end
// of the line after the last one.
bool End_Field(const char*& p, const char* end, bool last) {
    Skip_Blanks(p, end);
    if (last) return p == end;
    if (p < end && *p == ',') {
        ++p;
        return true;
    }
    return false;
}

// A plain decimal number (no "inf", "nan" or hex), blanks before it allowed.
template <class T> bool Read_Real(const char*& p, const char* end, T& value) {
    Skip_Blanks(p, end);
    // One sign at most: "+-25.705" is no number.
    const char* q = p;
    if (p < end && *p == '+')
        q = ++p;
    else if (p < end && *p == '-')
        ++q;
    if (q == end || !(Is_Digit(*q) || *q == '.')) return false;
    auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc()) return false;
    p = result.ptr;
    return true;
}

// A whole number; one written with decimals or an exponent is rounded half
// to even, as reading it into a whole-number variable does.
bool Read_Whole(const char*& p, const char* end, int32_t& value) {
    Skip_Blanks(p, end);
    const char* start = p;
    if (p < end && *p == '+' && ++p < end && *p == '-') return false;
    auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc() &&
        (result.ptr == end || (*result.ptr != '.' && *result.ptr != 'e' && *result.ptr != 'E'))) {
        p = result.ptr;
        return true;
    }
    p = start;
    double real = 0.0;
    if (!Read_Real(p, end, real)) return false;
    auto whole = To_Long(real);
    if (!whole) return false;
    value = *whole;
    return true;
}

} // namespace

bool On_Globe(const Lat_Lon& p) {
    return p.Lat >= -90 && p.Lat <= 90 && p.Lon >= -180 && p.Lon <= 180;
}

void Append_Track_Line(std::string& out, const Track_Line& fix) {
    // Built in place: a track is written a line per fix.
    char line[4 * 64 + 8];
    char* p = line;
    p += Write_General(p, fix.Lat, 15);
    *p++ = ',';
    p += Write_General(p, fix.Lon, 15);
    *p++ = ',';
    p = std::to_chars(p, p + 24, fix.Fix_Time).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 24, fix.New_Segment).ptr;
    *p++ = ',';
    p += Write_General(p, static_cast<double>(fix.Altitude), 7);
    *p++ = '\r';
    *p++ = '\n';
    out.append(line, p);
}

std::string Format_Track_Line(const Track_Line& fix) {
    std::string line;
    Append_Track_Line(line, fix);
    return line;
}

std::optional<Track_Line> Parse_Track_Line(std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (end > p && (end[-1] == '\n' || end[-1] == '\r'))
        --end;
    Track_Line fix;
    int32_t segment = 0;
    if (!Read_Real(p, end, fix.Lat) || !End_Field(p, end, false) || //
        !Read_Real(p, end, fix.Lon) || !End_Field(p, end, false) ||
        !Read_Whole(p, end, fix.Fix_Time) || !End_Field(p, end, false) ||
        !Read_Whole(p, end, segment) || !End_Field(p, end, false) ||
        !Read_Real(p, end, fix.Altitude) || !End_Field(p, end, true))
        return std::nullopt;
    // A position off the Earth is no fix: no writer could put it in its
    // format (an IGC minute field would overflow).
    if (!On_Globe({fix.Lat, fix.Lon})) return std::nullopt;
    fix.New_Segment = segment;
    return fix;
}

std::string Format_Waypoint_Line(const Waypoint_Record& wp) {
    return Record_Writer()
        .Text(Fixed(wp.Name, 6))
        .Number(wp.Position.Lat)
        .Number(wp.Position.Lon)
        .Single_Number(wp.Altitude)
        .Text(Fixed(wp.Comment, 40))
        .Line();
}

std::optional<Waypoint_Record> Parse_Waypoint_Line(std::string_view line) {
    std::vector<Record_Field> fields = Read_Record(line);
    if (fields.size() != 5) return std::nullopt;
    auto lat = fields[1].Strict();
    auto lon = fields[2].Strict();
    auto altitude = fields[3].Strict();
    if (!lat || !lon || !altitude) return std::nullopt;
    Waypoint_Record wp;
    wp.Name = Fixed(fields[0].Text, 6);
    wp.Position = Lat_Lon{*lat, *lon};
    wp.Altitude = static_cast<Single>(*altitude);
    wp.Comment = Fixed(fields[4].Text, 40);
    return wp;
}

} // namespace qv
