/*
 * Turns the first line of each waypoint pair in a CompeGPS file into a record of the program's
 * waypoint file. CompeGPS_To_Waypoint_File walks the lines, holds a pair's first line until its
 * second arrives, then has Parse_CompeGPS_Waypoint cut out the fields and CompeGPS_Waypoint_Record
 * lay them out. Records gather in memory and are written once at the end, so the first bad field
 * decides how many waypoints are kept.
 */
#include "compegps_files.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/text.h"

namespace qv {

namespace {

// Columns first .. first + count - 1 (1-based) of line, shorter where the
// line ends sooner.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t count) {
    // substr throws when it starts past the end, so a short line is answered with an empty view
    // first. With eight characters, columns 4 to 9 give the five that exist.
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

char Column(std::string_view line, std::size_t at) {
    // A missing letter counts as a blank, which the parser takes as north or east.
    return line.size() >= at ? line[at - 1] : ' ';
}

} // namespace

std::optional<CompeGPS_Waypoint> Parse_CompeGPS_Waypoint(std::string_view line, const char*& why) {
    CompeGPS_Waypoint wp;
    wp.Id = Fixed(Columns(line, 4, 6), 6);
    const std::optional<double> lat = Strict_Number(Columns(line, 13, 13));
    if (!lat) {
        why = "the latitude (columns 13-25) is no number";
        return std::nullopt;
    }
    const std::optional<double> lon = Strict_Number(Columns(line, 29, 13));
    if (!lon) {
        why = "the longitude (columns 29-41) is no number";
        return std::nullopt;
    }
    const std::optional<double> alt = Strict_Number(Columns(line, 64, 6));
    if (!alt) {
        why = "the altitude (columns 64-69) is no number";
        return std::nullopt;
    }
    wp.Latitude = Column(line, 27) == 'S' ? -*lat : *lat;
    wp.Longitude = Column(line, 43) == 'W' ? -*lon : *lon;
    if (!On_Globe({wp.Latitude, wp.Longitude})) {
        why = "the position is off the globe";
        return std::nullopt;
    }
    wp.Altitude = static_cast<Single>(*alt);
    return wp;
}

std::string CompeGPS_Waypoint_Record(const CompeGPS_Waypoint& wp) {
    Record_Writer w;
    w.Text(wp.Id).Number(wp.Latitude).Number(wp.Longitude).Single_Number(wp.Altitude).Text(wp.Id);
    return w.Line();
}

Conversion_Result CompeGPS_To_Waypoint_File(const std::string& compe_path,
                                            const std::string& waypoint_path, Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(compe_path, result);
    if (!text) return result;
    if (Would_Replace_Source(result, compe_path, waypoint_path)) return result;
    std::string out;
    std::string_view first;
    Long first_number = 0;
    bool pending = false;
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        // Returning ends this call, not the walk, so after a problem the remaining lines are
        // passed over here.
        if (number <= 2 || !result.Problem.empty()) return;
        if (!pending) {
            first = line;
            first_number = number;
            pending = true;
            return;
        }
        pending = false; // the second line of a pair is not read
        const char* why = "";
        // Parsing waits for the second line, so a pair cut short yields no record even when its
        // first line would read. The message uses first_number, the line that was parsed, not the
        // current one.
        const std::optional<CompeGPS_Waypoint> wp = Parse_CompeGPS_Waypoint(first, why);
        if (!wp) {
            result.Problem =
                " Stopped at line " + Format_Long(first_number) + " of " + compe_path + ": " + why;
            return;
        }
        out += CompeGPS_Waypoint_Record(*wp);
        ++result.Records;
        if (list)
            list->Add(wp->Id + " " + Format_Double(wp->Latitude) + " " +
                      Format_Double(wp->Longitude) + " " + Format_Single(wp->Altitude) + " ");
    });
    if (pending && result.Problem.empty())
        result.Problem = " Stopped at line " + Format_Long(first_number) + " of " + compe_path +
                         ": the waypoint's second line is missing";
    if (result.Records == 0) {
        // Nothing to keep: no empty file is left, and the list says why.
        if (!result.Problem.empty()) result.Skipped.push_back(result.Problem);
        // The specific reason has moved to Skipped by now, because this general one overwrites it.
        result.Problem = " No waypoints could be read from " + compe_path + ": nothing written";
        return result;
    }
    if (!Write_File_Atomic(waypoint_path, out)) {
        result.Problem = " Could not write " + waypoint_path;
    } else if (!result.Problem.empty()) {
        // The output exists here but is partial, so Problem stays set and says how many waypoints
        // it holds.
        result.Problem +=
            "; the " + Format_Long(result.Records) + " waypoints before it are in " + waypoint_path;
    }
    return result;
}

} // namespace qv
