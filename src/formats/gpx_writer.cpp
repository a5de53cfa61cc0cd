/*
 * Builds GPX documents by appending text, in document order, to one string. Head writes everything
 * up to the first waypoint or track, the element helpers add the body, and each builder ends by
 * closing what is still open, so the pieces fit together only in that order. The two flight
 * builders are fed fix by fix through a scanner's callback and hand its stop line and reason back
 * to their caller. The task and turnpoint exports take their rows from the program state, write
 * the finished string to disk and report the outcome through the prompter when there is one.
 */
#include "gpx_writer.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "core/xml_text.h"
#include "formats/export_sources.h"
#include "formats/igc_records.h"

namespace qv {

namespace {

// Selects the description and the author name in Head. The turnpoint export passes Track too,
// since its description carries no task number.
enum class Head_Form { Track, Task };

// Closes metadata but leaves gpx open, so the caller goes straight on with wpt or trk elements and
// has to write the closing gpx tag itself.
void Head(std::string& out, const Program_State& state, Head_Form form) {
    // The encoding declared here must stay in step with Append_XML_Latin1, which writes the names
    // and descriptions; changing one alone would garble letters beyond ASCII.
    out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
           "<gpx version=\"1.1\" creator=\"QV ";
    Append_XML_Latin1(out, Project_Web_Address);
    out += "\"\r\n"
           "xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
           "xmlns=\"http://www.topografix.com/GPX/1/1\" xsi:schemaLocation = "
           "\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
           "<metadata>\r\n<name>";
    Append_XML_Latin1(out, Fixed(state.Comp_ID, 6));
    out += "</name>\r\n";
    if (form == Head_Form::Track) {
        out += "<desc>Turnpoints  created by QV ";
    } else {
        out += "<desc>Turnpoints Task";
        Append_Long(out, state.Task_Number);
        out += " created by QV ";
    }
    Append_XML_Latin1(out, Project_Web_Address);
    out += " </desc>\r\n<author>\r\n<name>";
    out += form == Head_Form::Track ? std::string("Vemorrel") : Day_Month_Year(state.Task_Date);
    out += "</name>\r\n<link href=\"";
    Append_XML_Latin1(out, Project_Web_Address);
    out += "\">  <text>GPSQV</text>   </link>\r\n</author>\r\n</metadata>\r\n";
}

// "yyyy-mm-ddThh:mm:ssZ" of GPS seconds, taken as UTC. The date part is
// worked out again only when the day changes.
class UTC_Time_Text {
  public:
    void Append(std::string& out, Long gps_seconds) {
        const Date_Time t = Seconds_To_Local_Date(gps_seconds, 0);
        // Integer division rounds toward zero, so negative seconds are shifted first to round
        // down. For -1 this gives (-1 - 86399) / 86400 = -1, and the second of the day below
        // becomes -1 + 86400 = 86399, that is 23:59:59 of the day before.
        const int64_t day = t.Seconds >= 0 ? t.Seconds / 86400 : (t.Seconds - 86399) / 86400;
        // Fixes of one flight mostly share a day, so the calendar work is skipped while the day
        // number stays the same. This needs one object kept for the whole track.
        if (day != day_) {
            day_ = day;
            const Date_Parts d = Civil_From_Days(day + Zero_Day);
            char* p = date_;
            Digits(p, d.Year, 4);
            *p++ = '-';
            Digits(p, d.Month, 2);
            *p++ = '-';
            Digits(p, d.Day, 2);
            *p++ = 'T';
        }
        // Lies in 0 to 86399 because day was rounded down, so the hour is at most 23 and two
        // digits suffice.
        const auto s = static_cast<int>(t.Seconds - day * 86400);
        char time[9];
        char* p = time;
        Digits(p, s / 3600, 2);
        *p++ = ':';
        Digits(p, s / 60 % 60, 2);
        *p++ = ':';
        Digits(p, s % 60, 2);
        *p++ = 'Z';
        // Neither buffer ends in a zero character, so the lengths are given: 11 for the date with
        // its "T", 9 for the time with its "Z".
        out.append(date_, 11);
        out.append(time, 9);
    }

  private:
    // Fills from the right, which gives leading zeros (7 in width 2 becomes "07"), and moves p
    // past the field so that calls can be chained. Digits beyond width are dropped, and value must
    // not be negative.
    static void Digits(char*& p, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        p += width;
    }
    // No real day number equals this start value, so the first Append fills date_ before it is
    // used.
    int64_t day_ = INT64_MIN;
    char date_[11] = {};
};

// The altitude is formatted once and used for both ele and geoidheight, so the two cannot differ.
// The caller must have a trkseg open.
void Track_Point(std::string& out, UTC_Time_Text& times, double lat, double lon, Single altitude,
                 Long gps_seconds) {
    out += "<trkpt lat=\"";
    Append_Plain_Double(out, lat);
    out += "\" lon=\"";
    Append_Plain_Double(out, lon);
    out += "\"> <ele>";
    std::string height; // short enough to stay in the string itself
    Append_Plain_Single(height, altitude);
    out += height;
    out += "</ele> <time>";
    times.Append(out, gps_seconds);
    out += "</time> <geoidheight>";
    out += height;
    out += "</geoidheight></trkpt>\r\n";
}

// Closes a segment as well as trk and gpx, so it is right only while a trkseg is open.
constexpr std::string_view Track_End = "    </trkseg>\r\n  </trk>\r\n </gpx>\r\n";

// Writes only the start tag; the caller adds the content and the matching end tag. The element
// name goes out unescaped, so it has to be a plain literal such as "wpt".
void Lat_Lon_Attributes(std::string& out, const char* element, const Lat_Lon& p) {
    out += '<';
    out += element;
    out += " lat=\"";
    Append_Plain_Double(out, p.Lat);
    out += "\" lon=\"";
    Append_Plain_Double(out, p.Lon);
    out += "\">";
}

// The task's waypoints (TASK2.GPX), one per row.
void Task_Waypoints(std::string& out, const std::vector<Task_File_Row>& rows) {
    for (const Task_File_Row& row : rows) {
        Lat_Lon_Attributes(out, "wpt", row.Position);
        out += " <name>\"";
        Append_XML_Latin1(out, row.Label);
        out += "\"</name> <desc>";
        Append_XML_Latin1(out, row.Description);
        out += "</desc><sym>Circle</sym></wpt>\r\n";
    }
}

// The task as a track.
void Task_Track(std::string& out, const Program_State& state,
                const std::optional<std::vector<Task_File_Row>>& rows) {
    out += "<trk>\r\n<name>Task";
    Append_Long(out, state.Task_Number);
    out += "</name>\r\n<type>";
    Append_XML_Latin1(out, state.Task_Type);
    out += "</type>\r\n<trkseg>\r\n";
    // Without rows the segment is still opened and closed, so the document stays well formed.
    if (rows)
        for (const Task_File_Row& row : *rows) {
            Lat_Lon_Attributes(out, "trkpt", row.Position);
            out += "</trkpt>\r\n";
        }
    out += "</trkseg>\r\n</trk>\r\n";
}

// With points set, the waypoints go in front of the same track and the file is TASK2.GPX instead
// of TASK.GPX. The loaded-task check comes first, so without a task no file is touched.
void Export_Task_Document(const Program_State& state, const Services& services, bool points) {
    if (!Task_Loaded_Or_Say(state, services)) return;
    const std::string path = Resolve(state.Task_Directory, points ? "TASK2.GPX" : "TASK.GPX");
    std::string out;
    Head(out, state, Head_Form::Task);
    const auto rows = Read_Task_Rows(state, services);
    // The schema puts waypoints before tracks.
    if (points) {
        if (const auto again = Read_Task_Rows(state, services)) Task_Waypoints(out, *again);
    }
    Task_Track(out, state, rows);
    out += points ? "    </gpx>\r\n" : "</gpx>\r\n";
    if (!Write_Document(path, out)) {
        if (services.prompter)
            services.prompter->Message_Box(" Could not write " + path, Buttons::OK, "QV");
        return;
    }
    if (services.prompter)
        services.prompter->Message_Box((points ? "GPX" : "GPX ") + path + " created ", Buttons::OK,
                                       "QV");
}

} // namespace

GPX_Result Write_IGC_GPX(const Program_State& state, std::string_view igc, std::string& out,
                         std::string_view track_name, std::string_view track_type,
                         Long track_number) {
    // Only a capacity guess to avoid repeated copying while points are appended: 100000 bytes of
    // source reserve room for 302048 more. A longer document still grows as usual.
    out.reserve(out.size() + igc.size() * 3 + 2048);
    Head(out, state, Head_Form::Track);
    out += "<trk>\r\n<name>";
    Append_XML_Latin1(out, track_name);
    out += "</name>\r\n<number>";
    Append_Long(out, track_number);
    out += "</number>\r\n<type>";
    Append_XML_Latin1(out, track_type);
    out += "</type>\r\n<trkseg>\r\n";
    UTC_Time_Text times;
    // The callback appends each fix while the scan runs, so the segment must be open before this
    // call and Track_End may follow only after it. A scan that stops early leaves the earlier
    // points in the document.
    const IGC_Scan_Result scan = Scan_IGC_Track(igc, [&](const IGC_Track_Fix& fix) {
        Track_Point(out, times, fix.Latitude, fix.Longitude, fix.Altitude, fix.Fix_Time);
    });
    out += Track_End;
    // The first field is true even for an incomplete scan; how far the reading got is told by the
    // fields taken from scan.
    return GPX_Result{true, scan.Fixes, scan.Complete, scan.Stop_Line, scan.Reason, {}};
}

GPX_Result Write_Track_GPX(const Program_State& state, std::string_view track, std::string& out) {
    out.reserve(out.size() + track.size() * 3 + 2048);
    Head(out, state, Head_Form::Track);
    out += "<trk>\r\n";
    GPX_Result result{true, 0, true, 0, {}, {}};
    UTC_Time_Text times;
    result.Complete = Scan_Track_Text(
        track,
        [&](const Track_Line& fix) {
            // The first fix opens a segment whatever its flag, so no point ever stands outside
            // one. Later a flag of 1 closes the running segment and opens the next: flags 0, 0, 1,
            // 0 give two segments of two points each.
            if (result.Fixes == 0 || fix.New_Segment == 1) {
                if (result.Fixes > 0) out += "</trkseg>\r\n";
                out += "<trkseg>\r\n";
            }
            Track_Point(out, times, fix.Lat, fix.Lon, fix.Altitude, fix.Fix_Time);
            // Counted after the point is written, because the tests above rely on zero meaning
            // that no segment is open yet.
            ++result.Fixes;
        },
        &result.Stop_Line);
    // The scanner reports only the line at which it stopped, so the reason is filled in here.
    if (!result.Complete) result.Reason = Not_A_Track_Line;
    // Without fixes no trkseg was opened, so the ending must not close one.
    out += result.Fixes > 0 ? Track_End : std::string_view("  </trk>\r\n </gpx>\r\n");
    return result;
}

GPX_Result Convert_IGC_To_GPX(const Program_State& state, const std::string& igc_path,
                              const std::string& gpx_path, std::string_view, std::string_view,
                              std::string_view track_name, std::string_view track_type,
                              Long track_number) {
    // The lambda only builds the text; the paths go to Write_Track_Document. The text functions
    // therefore work without any file.
    return Write_Track_Document(igc_path, gpx_path, [&](const std::string& igc, std::string& out) {
        return Write_IGC_GPX(state, igc, out, track_name, track_type, track_number);
    });
}

GPX_Result Convert_Track_To_GPX(const Program_State& state, const std::string& track_path,
                                const std::string& gpx_path) {
    return Write_Track_Document(track_path, gpx_path,
                                [&](const std::string& track, std::string& out) {
                                    return Write_Track_GPX(state, track, out);
                                });
}

void Export_Task_GPX(const Program_State& state, const Services& services) {
    Export_Task_Document(state, services, false);
}

void Export_Task2_GPX(const Program_State& state, const Services& services) {
    Export_Task_Document(state, services, true);
}

void Export_Turnpoints_GPX(const Program_State& state, const Services& services) {
    const std::string id = Fixed(state.Comp_ID, 6);
    // The competition ID becomes a file name, so it is checked first. The path stays empty when
    // the name does not pass or no competition folder is set.
    const std::string path = Is_Safe_File_Name(id + ".GPX") && !state.Comp_Directory.empty()
                                 ? Resolve(state.Comp_Directory, id + ".GPX")
                                 : std::string();
    const std::optional<std::vector<Waypoint_Record>> turnpoints = Read_Turnpoints(state);
    std::string out;
    Head(out, state, Head_Form::Track);
    if (turnpoints)
        for (const Waypoint_Record& tp : *turnpoints) {
            Lat_Lon_Attributes(out, "wpt", tp.Position);
            out += " <ele>";
            Append_Plain_Single(out, tp.Altitude);
            out += "</ele> <name>\"";
            Append_XML_Latin1(out, tp.Name);
            out += "\"</name> <desc>";
            Append_XML_Latin1(out, tp.Comment);
            out += "</desc><sym>Square</sym></wpt>\r\n";
        }
    out += "</gpx>\r\n";
    // Unreadable turnpoints are tested before the write, so a document holding nothing but the
    // head never replaces an earlier file.
    if (!turnpoints || !Write_Document(path, out)) {
        if (services.prompter)
            services.prompter->Message_Box(
                " Problem with turnpoint data file conversion to GPX using \n\r" +
                    state.Turnpoint_File,
                Buttons::OK, "QV");
        return;
    }
    if (services.prompter)
        services.prompter->Message_Box("GPX  " + path + " created ", Buttons::OK, "QV");
}

} // namespace qv
