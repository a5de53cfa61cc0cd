#include "gardown_files.h"

#include "core/date_time.h"
#include "core/gardown_text.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/time_base.h"

namespace qv {

namespace {

bool Is_Digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Hemisphere letter, degree_digits degrees, the seven minute characters
// starting minutes_at after the letter.
std::optional<double> Read_Coordinate(std::string_view line, std::size_t& at, char positive,
                                      char negative, std::size_t degree_digits,
                                      std::size_t minutes_at, std::size_t width, double limit) {
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at >= line.size()) return std::nullopt;
    const char hemisphere = line[at];
    if (hemisphere != positive && hemisphere != negative) return std::nullopt;
    if (at + minutes_at + 7 > line.size()) return std::nullopt;
    const std::string_view degrees = line.substr(at + 1, degree_digits);
    const std::optional<double> minutes = Strict_Number(line.substr(at + minutes_at, 7));
    if (!Is_Digits(degrees) || !minutes || *minutes < 0 || *minutes >= 60) return std::nullopt;
    const double value = std::stod(std::string(degrees)) + *minutes / 60.0;
    if (value > limit) return std::nullopt;
    at += width;
    return hemisphere == negative ? -value : value;
}

int Month_Number(std::string_view name) {
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (Equals_Ignore_Case(name, Months[i])) return i + 1;
    return 0;
}

// Read_Gardown_Time: day 37-38, month 33-35, year 49-52, hh:mm:ss from 40,
// as UTC.
std::optional<Long> Read_Gardown_Time(std::string_view line) {
    if (line.size() < 52) return std::nullopt;
    const int month = Month_Number(line.substr(32, 3));
    const std::string_view day = line.substr(36, 2), year = line.substr(48, 4);
    if (month == 0 || !Is_Digits(day) || !Is_Digits(year) || line[41] != ':' || line[44] != ':')
        return std::nullopt;
    const std::optional<Date_Time> date =
        Parse_Date(std::string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                   std::string(day));
    const std::optional<Date_Time> time = Parse_Time(line.substr(39, 8));
    if (!date || !time) return std::nullopt;
    return Local_Date_To_Seconds(Combine_Date_Time(*time, *date), 0);
}

char First_Mark(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return c;
    return '\0';
}

void Add(Message_List* list, const std::string& line) {
    if (list) list->Add(line);
}

std::string Without_Line_End(const std::string& line) {
    return line.substr(0, line.size() - 2);
}

} // namespace

std::optional<double> Read_Gardown_Latitude(std::string_view line, std::size_t& at) {
    return Read_Coordinate(line, at, 'N', 'S', 2, 4, 11, 90);
}

std::optional<double> Read_Gardown_Longitude(std::string_view line, std::size_t& at) {
    return Read_Coordinate(line, at, 'E', 'W', 3, 5, 13, 180);
}

std::string Gardown_Track_Line(const Track_Line& fix) {
    std::string line;
    Append_Gardown_Track_Line(line, fix);
    return line;
}

void Append_Gardown_Track_Line(std::string& out, const Track_Line& fix) {
    out += "T  ";
    out += Format_Gardown_Latitude(fix.Lat);
    out += Format_Gardown_Longitude(fix.Lon);
    out += "     ";
    out += Format_Date_Time(Seconds_To_Local_Date(fix.Fix_Time, 0), "MMM dd hh:nn:ss yyyy");
    out += "\r\n";
}

std::optional<Track_Line> Parse_Gardown_Track_Line(std::string_view line, const char*& why) {
    std::size_t at = line.find('T') + 1;
    const std::optional<double> lat = Read_Gardown_Latitude(line, at);
    const std::optional<double> lon = lat ? Read_Gardown_Longitude(line, at) : std::nullopt;
    if (!lat || !lon) {
        why = "no latitude and longitude that read";
        return std::nullopt;
    }
    const std::optional<Long> time = Read_Gardown_Time(line);
    if (!time) {
        why = "no date and time that read";
        return std::nullopt;
    }
    Track_Line fix;
    fix.Lat = *lat;
    fix.Lon = *lon;
    fix.Fix_Time = *time;
    return fix;
}

std::string Gardown_Waypoint_Line(const std::string& name, const Lat_Lon& position,
                                  std::string_view comment) {
    return "W  " + Fixed(name, 6) + " " + Format_Gardown_Latitude(position.Lat) +
           Format_Gardown_Longitude(position.Lon) + " " + std::string(comment) + "\r\n";
}

std::optional<Waypoint_Record> Parse_Gardown_Waypoint_Line(std::string_view line,
                                                           const char*& why) {
    why = "no latitude and longitude that read";
    if (line.size() < 34) return std::nullopt;
    std::size_t at = 10;
    const std::optional<double> lat = Read_Gardown_Latitude(line, at);
    const std::optional<double> lon = lat ? Read_Gardown_Longitude(line, at) : std::nullopt;
    if (!lat || !lon) return std::nullopt;
    Waypoint_Record wp;
    wp.Name = Fixed(line.substr(3, 6), 6);
    wp.Position = {*lat, *lon};
    wp.Comment = Fixed(line.size() > 35 ? line.substr(35) : std::string_view(), 40);
    wp.Altitude = 0;
    return wp;
}

Conversion_Result Track_File_To_Gardown(const std::string& track_path, const std::string& gd_path,
                                        Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(track_path, result);
    if (!text) return result;
    std::string out(Gardown_Datum_Line);
    out += "\r\n";
    For_Each_Track_Fix(*text, track_path, result, [&](const Track_Line& fix) {
        if (fix.New_Segment == 1) {
            out += Gardown_New_Track;
            out += "\r\n";
            Add(list, std::string(Gardown_New_Track));
        }
        const std::size_t start = out.size();
        Append_Gardown_Track_Line(out, fix);
        ++result.Records;
        if (list) {
            std::string shown = out.substr(start, out.size() - start - 2);
            shown.erase(27, 1); // the list shows four blanks before the month
            list->Add(shown);
        }
    });
    Finish_Conversion(result, track_path, gd_path, out, "track lines");
    return result;
}

Conversion_Result Gardown_To_Track_File(const std::string& gd_path, const std::string& track_path,
                                        Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(gd_path, result);
    if (!text) return result;
    std::string out;
    int flag = 1;
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        const char mark = First_Mark(line);
        if (mark == '\0' || line.substr(0, Gardown_Datum_Line.size()) == Gardown_Datum_Line) return;
        if (mark == 'N') {
            flag = 1;
            return;
        }
        const char* why = "not a Gardown track line";
        std::optional<Track_Line> fix;
        if (mark == 'T') fix = Parse_Gardown_Track_Line(line, why);
        if (!fix) {
            Note_Skipped(result, gd_path, number, why);
            return;
        }
        fix->New_Segment = flag;
        flag = 0;
        Append_Track_Line(out, *fix);
        ++result.Records;
        Add(list, Format_Double(fix->Lat) + " " + Format_Double(fix->Lon) + " " +
                      Format_Long(fix->Fix_Time) + " " + Format_Long(fix->New_Segment) + " 0");
    });
    Finish_Conversion(result, gd_path, track_path, out, "track points");
    return result;
}

namespace {

template <class Row, class Parse, class Line, class Where>
Conversion_Result To_Gardown_Waypoints(const std::string& source_path, const std::string& gd_path,
                                       Message_List* list, const char* not_read, Parse parse,
                                       Where position, Line make_line) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(source_path, result);
    if (!text) return result;
    std::string out;
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        const std::optional<Row> row = parse(line);
        if (!row || !On_Globe(position(*row))) {
            Note_Skipped(result, source_path, number, row ? "a position off the globe" : not_read);
            return;
        }
        const std::string written = make_line(*row);
        out += written;
        ++result.Records;
        Add(list, Without_Line_End(written));
    });
    Finish_Conversion(result, source_path, gd_path, out, "waypoints");
    return result;
}

} // namespace

Conversion_Result Waypoint_File_To_Gardown(const std::string& waypoint_path,
                                           const std::string& gd_path, Message_List* list) {
    return To_Gardown_Waypoints<Waypoint_Record>(
        waypoint_path, gd_path, list, "not a waypoint record", &Parse_Waypoint_Line,
        [](const Waypoint_Record& wp) { return wp.Position; },
        [](const Waypoint_Record& wp) {
            return Gardown_Waypoint_Line(wp.Name, wp.Position, Fixed(wp.Comment, 40));
        });
}

Conversion_Result Task_File_To_Gardown(const std::string& task_path, const std::string& gd_path,
                                       Message_List* list) {
    return To_Gardown_Waypoints<Task_File_Row>(
        task_path, gd_path, list, "not a task row", &Parse_Task_File_Row,
        [](const Task_File_Row& row) { return row.Position; },
        [](const Task_File_Row& row) {
            return Gardown_Waypoint_Line(row.Name, row.Position, row.Description);
        });
}

Conversion_Result Gardown_To_Waypoint_File(const std::string& gd_path,
                                           const std::string& waypoint_path, Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(gd_path, result);
    if (!text) return result;
    std::string out;
    For_Each_Line(*text, [&](Long number, std::string_view line) {
        const char mark = First_Mark(line);
        if (mark == '\0' || line.substr(0, Gardown_Datum_Line.size()) == Gardown_Datum_Line) return;
        const char* why = "not a Gardown waypoint line";
        std::optional<Waypoint_Record> wp;
        if (mark == 'W' && line[0] == 'W') wp = Parse_Gardown_Waypoint_Line(line, why);
        if (!wp) {
            Note_Skipped(result, gd_path, number, why);
            return;
        }
        out += Format_Waypoint_Line(*wp);
        ++result.Records;
        Add(list, wp->Name + " " + Format_Double(wp->Position.Lat) + " " +
                      Format_Double(wp->Position.Lon) + " 0 " + wp->Comment);
    });
    Finish_Conversion(result, gd_path, waypoint_path, out, "waypoints");
    return result;
}

} // namespace qv
