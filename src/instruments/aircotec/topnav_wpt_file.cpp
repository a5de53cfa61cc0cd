/*
 * Turns turnpoint lines into the tab-separated lines of a .wpt file, in the form either instrument
 * expects. Prepare_Wpt_Lines drives it: each line is parsed, formatted by Wpt_File_Line and
 * inserted at its sorted place. It works on strings only, so reading the input and writing to the
 * path from Wpt_Output_Path are left to the caller.
 */
#include "topnav_wpt_file.h"

#include "core/numbers.h"
#include "core/text.h"
#include "core/track_file.h"

#include <algorithm>
#include <cmath>

namespace qv::aircotec {

namespace {

constexpr char TAB = '\t';

// v with at least width digits, zeros in front.
std::string Digits(long long v, int width) {
    return Format_Pattern(static_cast<double>(v), std::string(static_cast<size_t>(width), '0'));
}

// Degrees, minutes and seconds, truncated. Worked in whole seconds so that
// minutes and seconds never reach 60; the tolerance (far below a second)
// keeps a value such as 18.2, stored as 18.19999..., from showing 18 11 59.
struct Dms {
    long long D, M, S;
};
// The sign is dropped here and the callers show it as a letter. 18.2 gives 65520 seconds, hence 18
// degrees, 1092 % 60 = 12 minutes and 0 seconds.
Dms To_Dms(double value) {
    const auto seconds = static_cast<long long>(std::floor(std::fabs(value) * 3600.0 + 1e-6));
    return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

// Folds A to Z only, whatever the locale. Being unsigned, bytes above 127 sort after the ASCII
// letters and not before them.
unsigned char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}
bool Less_Ignoring_Case(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

} // namespace

void Blanks_To_Underscores(std::string& text) {
    std::replace(text.begin(), text.end(), ' ', '_');
}

// "G01ABC" gives "G1______" and "T05ABC" gives "05______", both leaving id unchanged. For other
// first letters the caller's id itself gets underscores for blanks, which Wpt_File_Line relies on
// when it takes the code from id.
std::string Make_XC_Trainer_Id(std::string& id) {
    const std::string six = Fixed(id, 6);
    if (six[0] == 'G' || six[0] == 'L') return std::string{six[0], six[2]} + "______";
    if (six[0] == 'T') return six.substr(1, 2) + "______";
    Blanks_To_Underscores(id);
    return id;
}

std::string Format_Wpt_Latitude(double latitude) {
    const Dms d = To_Dms(latitude);
    return std::string(latitude < 0 ? "S" : "N") + TAB + Digits(d.D, 2) + Digits(d.M, 2) +
           Digits(d.S, 2);
}

// Two is the least number of degree digits, not a fixed width: 9.5 gives "093000" and 118.5 gives
// "1183000".
std::string Format_Wpt_Longitude(double longitude) {
    const Dms d = To_Dms(longitude);
    return std::string(longitude < 0 ? "W" : "E") + TAB + Digits(d.D, 2) + Digits(d.M, 2) +
           Digits(d.S, 2);
}

std::string Wpt_File_Line(const Waypoint_Record& wp, Wpt_Instrument instrument,
                          std::string_view country, std::string_view marker) {
    std::string id = Fixed(wp.Name, 6);
    std::string shown; // the id as the instrument shows it
    if (instrument == Wpt_Instrument::Top_Navigator) {
        Blanks_To_Underscores(id);
        shown = id.substr(0, 3) + "_";
    } else {
        shown = Make_XC_Trainer_Id(id).substr(0, 2) + "__";
    }
    const auto metres = static_cast<long long>(std::floor(wp.Altitude));
    // The code is the altitude in tens of metres, or the last three characters of the id when the
    // altitude is 0. "G01ABC" at 1234 m becomes "G01_123____" for the Top Navigator and
    // "G1__123____" for the other instrument, 11 characters either way.
    const std::string code =
        wp.Altitude != 0
            ? Digits(static_cast<long long>(std::floor(wp.Altitude / 10.0)), 3).substr(0, 3)
            : id.substr(3, 3);
    // 85 metres is written "85" for the Top Navigator and "0085" for the other.
    const std::string altitude =
        instrument == Wpt_Instrument::Top_Navigator ? std::to_string(metres) : Digits(metres, 4);
    return shown + code + "____" + TAB + std::string(country) + TAB + std::string(marker) + TAB +
           Format_Wpt_Latitude(wp.Position.Lat) + TAB + Format_Wpt_Longitude(wp.Position.Lon) +
           TAB + altitude + TAB + "M";
}

// The lines must already be in this order. Equal ones are kept, the new one after the old, so they
// stay in file order.
void Insert_Sorted(std::vector<std::string>& lines, std::string line) {
    lines.insert(std::upper_bound(lines.begin(), lines.end(), line, Less_Ignoring_Case),
                 std::move(line));
}

std::vector<std::string> Prepare_Wpt_Lines(const std::vector<std::string>& file,
                                           Wpt_Instrument instrument, std::string_view country,
                                           std::string_view marker) {
    std::vector<std::string> lines;
    for (const std::string& text : file) {
        if (Trim(text).empty()) continue;
        const std::optional<Waypoint_Record> wp = Parse_Waypoint_Line(text);
        // The first line that is no waypoint ends the list; those before it are kept.
        if (!wp) break;
        Insert_Sorted(lines, Wpt_File_Line(*wp, instrument, country, marker));
    }
    return lines;
}

std::string Wpt_Output_Path(const std::string& input, Wpt_Instrument instrument) {
    // Takes the last four characters to be the extension: "task.txt" gives "task.wpt" or
    // "task_xct.wpt". A shorter input leaves only the ending.
    const std::string stem = input.size() >= 4 ? input.substr(0, input.size() - 4) : std::string();
    return stem + (instrument == Wpt_Instrument::Top_Navigator ? ".wpt" : "_xct.wpt");
}

} // namespace qv::aircotec
