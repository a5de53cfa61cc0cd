/*
 * Converts the program's track and waypoint text to OziExplorer's layouts and back, and appends
 * landing pins in the waypoint layout. The four file conversions share one path: Read_Source loads
 * the text, a callback turns its lines into output held in memory, and Finish_Conversion takes
 * that output at the end. A line that does not read is noted in the Conversion_Result and the run
 * goes on. Both line parsers cut fields with Split_Commas and check coordinates with
 * Read_Position. Pins go another way, one line at a time through Append_Pin_Line, which also
 * updates the program state.
 */
#include "ozi_files.h"

#include "core/date_time.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/time_base.h"
#include "formats/igc_records.h"

#include <array>
#include <cmath>

namespace qv {

namespace {

// Marks "no altitude" in a feet field. Both parsers test for it before converting, since -777 ft
// would otherwise become about -237 m.
constexpr int Missing_Feet = -777;
constexpr double Feet = 0.3048;

// The fields of a line between its commas, blanks around each kept.
template <std::size_t N>
std::size_t Split_Commas(std::string_view line, std::array<std::string_view, N>& fields) {
    // n counts the fields filled and stops at N, so text past the N-th field is dropped and the
    // count never shows it. An empty line still gives one empty field, so fields[0] is set for any
    // input.
    std::size_t n = 0;
    std::size_t at = 0;
    while (n < N) {
        const std::size_t comma = line.find(',', at);
        fields[n++] = line.substr(at, comma == std::string_view::npos ? line.npos : comma - at);
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return n;
}

// Where the n-th comma-separated field starts (0-based); npos when the line
// has fewer fields.
std::size_t Field_Start(std::string_view line, int n) {
    // Steps past n commas, so n = 7 lands just after the seventh one, at the eighth field. Unlike
    // Split_Commas this lets a caller take the rest of the line with its commas.
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find(',', at);
        if (at == std::string_view::npos) return at;
        ++at;
    }
    return at;
}

std::optional<Lat_Lon> Read_Position(std::string_view lat, std::string_view lon) {
    const std::optional<double> a = Strict_Number(lat);
    const std::optional<double> o = Strict_Number(lon);
    if (!a || !o || !On_Globe({*a, *o})) return std::nullopt;
    return Lat_Lon{*a, *o};
}

// "14-Jul-05" (a two-digit year by the program's one rule, IGC_Full_Year;
// four digits are taken as they stand) and "23:30:00", as UTC GPS seconds.
std::optional<Long> Parse_Plt_Time(std::string_view date, std::string_view time) {
    const std::string day_text = Trim(date);
    std::optional<Date_Time> day = Parse_Date(day_text);
    const std::optional<Date_Time> clock = Parse_Time(time);
    if (!day || !clock) return std::nullopt;
    // The characters after the last dash decide: "14-Jul-05" has 9 with the dash at 6, leaving 2,
    // so the year goes through IGC_Full_Year; "14-Jul-2005" leaves 4 and keeps its year.
    const std::size_t dash = day_text.rfind('-');
    if (dash != std::string::npos && day_text.size() - dash - 1 <= 2) {
        Date_Parts p = Split_Date(*day);
        p.Year = IGC_Full_Year(p.Year);
        day = Make_Date(p.Year, p.Month, p.Day);
    }
    // The offset of 0 keeps the time in UTC, matching the 0 that Append_Ozi_Track_Line passes when
    // writing.
    return Local_Date_To_Seconds(Combine_Date_Time(*clock, *day), 0);
}

// Lets the conversions run without a list: a null pointer means nothing is listed.
void Add(Message_List* list, const std::string& line) {
    if (list) list->Add(line);
}

} // namespace

std::string Ozi_Track_Header(const std::string& source) {
    return "QV track to OZI Track Point File Version " + std::to_string(Program_Version.Major) +
           "." + std::to_string(Program_Version.Minor) +
           "\r\nWGS84\r\nAltitude is in feet\r\nReserved 3\r\n0,2,16711680," + source +
           ",0,0,2,8421376\r\n";
}

std::string TdateTime(Date_Time utc) {
    // Seconds divided by 86400 give days. 2005-07-14 11:00:00 is day 38547 plus 39600 / 86400,
    // written "38547.4583333".
    return Format_Pattern(static_cast<double>(utc.Seconds) / 86400.0, "0.0000000");
}

std::string Ozi_Track_Line(const Track_Line& fix) {
    std::string line;
    Append_Ozi_Track_Line(line, fix);
    return line;
}

// Adds to the caller's string rather than returning a new one, so a whole track grows in one
// buffer. The field order must stay the one Parse_Ozi_Track_Line reads.
void Append_Ozi_Track_Line(std::string& line, const Track_Line& fix) {
    // The general number form, never with an exponent (plain decimals).
    line += ' ';
    Append_Plain_Double(line, fix.Lat);
    line += ',';
    Append_Plain_Double(line, fix.Lon);
    line += fix.New_Segment == 1 ? ",1," : ",0,";
    // Whole feet; a number wider than the field keeps all its digits.
    const double feet = fix.Altitude > 0 ? Round_Half_Even(fix.Altitude / Feet) : Missing_Feet;
    line += Format_At(Format_Long(static_cast<int64_t>(feet)), 8);
    // The day number, date and time below all come from this one value, so they cannot disagree
    // beyond the day number's rounding.
    const Date_Time utc = Seconds_To_Local_Date(fix.Fix_Time, 0);
    line += ", ";
    line += TdateTime(utc);
    line += ", ";
    line += Format_Date_Time(utc, "dd-MMM-yy");
    line += ", ";
    line += Format_Date_Time(utc, "hh:nn:ss");
    line += "\r\n";
}

// On failure why points to a fixed text for the caller's note; on success it is left untouched.
// Five fields are enough because the day number in the fifth can stand in for the date and time
// texts.
std::optional<Track_Line> Parse_Ozi_Track_Line(std::string_view line, const char*& why) {
    // latitude, longitude, segment code, feet, day number, date, time
    std::array<std::string_view, 7> f;
    const std::size_t n = Split_Commas(line, f);
    if (n < 5) {
        why = "not a track point line (fewer than five fields)";
        return std::nullopt;
    }
    const std::optional<Lat_Lon> position = Read_Position(f[0], f[1]);
    if (!position) {
        why = "no latitude and longitude on the globe";
        return std::nullopt;
    }
    Track_Line fix;
    fix.Lat = position->Lat;
    fix.Lon = position->Lon;
    const std::optional<double> code = Strict_Number(f[2]);
    // Only a code of exactly 1 starts a segment; an unreadable or different code counts as 0 and
    // does not reject the line.
    fix.New_Segment = code && *code == 1 ? 1 : 0;
    const std::string feet_text = Trim(f[3]);
    // An empty altitude field and -777 both leave fix.Altitude at its initial value, while text
    // that is not a number rejects the whole line.
    if (!feet_text.empty()) {
        const std::optional<double> feet = Strict_Number(feet_text);
        if (!feet) {
            why = "an altitude that is no number";
            return std::nullopt;
        }
        if (*feet != Missing_Feet) fix.Altitude = static_cast<Single>(*feet * Feet);
    }
    // The date and time texts when the line has them, else the day number.
    std::optional<Long> seconds;
    if (n >= 7) seconds = Parse_Plt_Time(f[5], f[6]);
    if (!seconds) {
        const std::optional<double> days = Strict_Number(f[4]);
        // The limit keeps the product well inside the integer range and also turns away a NaN.
        // Rounding restores the second lost to seven decimals: 0.4583333 * 86400 is 39599.997,
        // which becomes 39600, or 11:00:00.
        if (days && std::fabs(*days) < 1e6)
            seconds = Local_Date_To_Seconds(
                Date_Time{static_cast<int64_t>(std::llround(*days * 86400.0))}, 0);
    }
    if (!seconds) {
        why = "no time that reads";
        return std::nullopt;
    }
    fix.Fix_Time = *seconds;
    return fix;
}

Conversion_Result Track_File_To_Ozi(const std::string& track_path, const std::string& plt_path,
                                    Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(track_path, result);
    if (!text) return result;
    // Fix lines are gathered apart from the header because the point count stands before them in
    // the file and is known only after the last fix.
    std::string fixes;
    fixes.reserve(text->size() * 2);
    For_Each_Track_Fix(*text, track_path, result, [&](const Track_Line& fix) {
        const std::size_t start = fixes.size();
        Append_Ozi_Track_Line(fixes, fix);
        ++result.Records;
        if (list) {
            list->Add(Format_Double(fix.Lat) + "," + Format_Double(fix.Lon) + "," +
                      Format_Long(fix.New_Segment));
            // Lists just the line appended in this call; the 2 taken off is its CR LF.
            list->Add(fixes.substr(start, fixes.size() - start - 2));
        }
    });
    std::string out = Ozi_Track_Header(track_path);
    // The sixth header line, following the five from Ozi_Track_Header. Ozi_To_Track_File counts on
    // exactly six.
    out += " " + Format_Long(result.Records) + " \r\n";
    out += fixes;
    Finish_Conversion(result, track_path, plt_path, out, "track lines");
    return result;
}

Conversion_Result Ozi_To_Track_File(const std::string& plt_path, const std::string& track_path,
                                    Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(plt_path, result);
    if (!text) return result;
    std::string out;
    out.reserve(text->size());
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        if (line.size() > 4096) { // no fix line is this long: never list it
            Note_Skipped(result, plt_path, number, "a line far too long for a track point");
            return;
        }
        Add(list, std::string(line));
        // The five lines of Ozi_Track_Header and the point count are listed above but never
        // parsed.
        if (number <= 6) return;
        const char* why = "";
        std::optional<Track_Line> fix = Parse_Ozi_Track_Line(line, why);
        if (!fix) {
            Note_Skipped(result, plt_path, number, why);
            return;
        }
        // Tests the records written, not the line number, so when the first lines after the header
        // are skipped the mark still goes to the first fix that reads.
        if (result.Records == 0) fix->New_Segment = 1; // a track starts a segment
        Append_Track_Line(out, *fix);
        ++result.Records;
        Add(list, Format_Double(fix->Lat) + " " + Format_Double(fix->Lon) + " " +
                      Format_Long(fix->Fix_Time));
    });
    Finish_Conversion(result, plt_path, track_path, out, "track points");
    return result;
}

std::string Ozi_Waypoint_Line(const std::string& name, const Lat_Lon& position,
                              const std::string& comment) {
    // The fields fall where Parse_Ozi_Waypoint_Line looks for them: name third, position fourth
    // and fifth, comment eighth. The date and time are constants, and no altitude is written.
    std::string line = "WP,D," + Fixed(name, 6) + " , ";
    Append_Plain_Double(line, position.Lat);
    line += " , ";
    Append_Plain_Double(line, position.Lon);
    line += ",01/01/2003,12:00:00," + Fixed(comment, 40) + "\r\n";
    return line;
}

// Fills waypoint only once the position has passed, and then sets name, position, comment and
// altitude together, so a caller may reuse one record for many lines.
Ozi_Line_Kind Parse_Ozi_Waypoint_Line(std::string_view line, Waypoint_Record& waypoint,
                                      const char*& why) {
    std::array<std::string_view, 15> f;
    const std::size_t n = Split_Commas(line, f);
    if (Equals_Ignore_Case(Trim(f[0]), "Datum")) return Ozi_Line_Kind::Datum;
    // Set ahead of the tests so that a line matching neither layout falls through to the end with
    // its reason in place.
    why = "not a waypoint line";
    if (n >= 8 && Trim(f[0]) == "WP" && Trim(f[1]) == "D") {
        // WP, D, name, latitude, longitude, date, time, comment (the rest)
        const std::optional<Lat_Lon> position = Read_Position(f[3], f[4]);
        if (!position) {
            why = "no latitude and longitude on the globe";
            return Ozi_Line_Kind::Unknown;
        }
        waypoint.Name = Fixed(f[2], 6);
        waypoint.Position = *position;
        // Takes everything from the eighth field on, so commas inside the comment survive. The n
        // >= 8 test guarantees seven commas; without it Field_Start could return npos and substr
        // would throw.
        waypoint.Comment = Fixed(line.substr(Field_Start(line, 7)), 40);
        waypoint.Altitude = 0;
        return Ozi_Line_Kind::Waypoint;
    }
    // OziExplorer's own: number, name, latitude, longitude, day number,
    // symbol, ..., description (11th), ..., altitude in feet (15th).
    const std::optional<double> number = Strict_Number(f[0]);
    // A whole number in the first field identifies OziExplorer's numbered layout, so a title or
    // other header text there is not taken for a waypoint.
    if (n >= 4 && number && *number == std::floor(*number)) {
        const std::optional<Lat_Lon> position = Read_Position(f[2], f[3]);
        if (!position) {
            why = "no latitude and longitude on the globe";
            return Ozi_Line_Kind::Unknown;
        }
        waypoint.Name = Fixed(Trim(f[1]), 6);
        waypoint.Position = *position;
        waypoint.Comment = Fixed(n >= 11 ? Trim(f[10]) : std::string(), 40);
        waypoint.Altitude = 0;
        if (n >= 15) {
            const std::optional<double> feet = Strict_Number(f[14]);
            // 4000 ft * 0.3048 is 1219.2 and is stored as 1219 m. A missing, unreadable or -777
            // field leaves the 0 set above.
            if (feet && *feet != Missing_Feet)
                waypoint.Altitude = static_cast<Single>(Round_Half_Even(*feet * Feet));
        }
        return Ozi_Line_Kind::Waypoint;
    }
    return Ozi_Line_Kind::Unknown;
}

Conversion_Result Waypoint_File_To_Ozi(const std::string& waypoint_path,
                                       const std::string& ozi_path, Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(waypoint_path, result);
    if (!text) return result;
    std::string out(Ozi_Datum_Line);
    out += "\r\n";
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        const std::optional<Waypoint_Record> wp = Parse_Waypoint_Line(line);
        // Positions are checked before writing because Parse_Ozi_Waypoint_Line refuses one off the
        // globe when the file is read back.
        if (!wp || !On_Globe(wp->Position)) {
            Note_Skipped(result, waypoint_path, number,
                         wp ? "a position off the globe" : "not a waypoint record");
            return;
        }
        const std::string written = Ozi_Waypoint_Line(wp->Name, wp->Position, wp->Comment);
        out += written;
        ++result.Records;
        Add(list, written.substr(0, written.size() - 2));
    });
    Finish_Conversion(result, waypoint_path, ozi_path, out, "waypoints");
    return result;
}

Conversion_Result Ozi_To_Waypoint_File(const std::string& ozi_path,
                                       const std::string& waypoint_path, Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(ozi_path, result);
    if (!text) return result;
    std::string out;
    // One record serves all lines; it is used only after a Waypoint result, when the parser has
    // set each member written here.
    Waypoint_Record wp;
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        const char* why = "";
        switch (Parse_Ozi_Waypoint_Line(line, wp, why)) {
        case Ozi_Line_Kind::Datum:
            return;
        case Ozi_Line_Kind::Unknown:
            Note_Skipped(result, ozi_path, number, why);
            return;
        case Ozi_Line_Kind::Waypoint:
            out += Format_Waypoint_Line(wp);
            ++result.Records;
            Add(list, wp.Name + " " + Format_Double(wp.Position.Lat) + " " +
                          Format_Double(wp.Position.Lon) + " " + wp.Comment);
            return;
        }
    });
    Finish_Conversion(result, ozi_path, waypoint_path, out, "waypoints");
    return result;
}

std::string Ozi_Pin_Path(const Program_State& state) {
    if (state.Task_Directory.empty()) return "";
    return Resolve(state.Task_Directory, "oziPinfile.txt");
}

namespace {

// Appends line to the pin file; Pilotdata_Directory follows the task only
// when the file took it.
bool Append_Pin_Line(Program_State& state, const std::string& line) {
    const std::string path = Ozi_Pin_Path(state);
    // A relative path is refused because it would depend on the working directory. The append
    // comes last in the test, so any failure returns before the state is changed.
    if (path.empty() || !fs::path(path).is_absolute() || !Append_Text(path, line)) return false;
    state.Pilotdata_Directory = Resolve(state.Task_Directory, "PILOTDATA");
    return true;
}

} // namespace

// Appends rather than replaces, so pins already in the file stay and a second call adds another
// datum line.
bool Start_Ozi_Pin_File(Program_State& state) {
    return Append_Pin_Line(state, std::string(Ozi_Datum_Line) + "\r\n");
}

bool Add_Ozi_Pin(Program_State& state, const Lat_Lon& position) {
    const Pilot_State& pilot = state.Current_Pilot;
    const std::string comment =
        pilot.In_Goal != False_Flag ? " GOT-TO-GOAL " : Format_General_Date(pilot.Landing_Date);
    // Ozi_Waypoint_Line brings the comment to 40 characters and the name to 6. Pilot 42 is first
    // padded to "    42", which already fits that width.
    return Append_Pin_Line(
        state, Ozi_Waypoint_Line(Format_At(Format_Long(pilot.Pilot_Number), 6), position, comment));
}

void Ozi_Pin_Writer::Add_Ozi_Pin(Program_State& state, const Lat_Lon& point) {
    // The qv:: prefix is needed: the member's own name hides the free function, and an unqualified
    // call would recurse.
    qv::Add_Ozi_Pin(state, point);
}

} // namespace qv
