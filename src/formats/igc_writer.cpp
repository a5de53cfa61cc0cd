/*
 * Builds IGC text line by line: each step fills IGC_Line, and a print call appends it with CR LF,
 * in most steps adding its bytes to the sums. Write_IGC_Text points out_ at the output and clears
 * the sums, then writes header, declaration and fixes, and closes with a G record made from the
 * pilot's name and the sums. The print, header and declaration methods write through out_, so they
 * work only during that call. CSVtoIGC adds the file reading and writing.
 */
#include "igc_writer.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "formats/igc_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

// The sign comes on top of the width: -5 at width 4 gives "-0005". A longer number is not cut: 123
// at width 2 stays "123".
std::string Zero_Padded(Long value, std::size_t width) {
    std::string digits = Format_Long(value < 0 ? -static_cast<int64_t>(value) : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

} // namespace

void IGC_Writer::Print_Line() {
    *out_ += IGC_Line;
    *out_ += "\r\n";
}

void IGC_Writer::Print_Summed_Line() {
    // Unsigned arithmetic wraps where a signed sum would overflow. "AB" adds 65 + 66 = 131; the
    // line end is not counted.
    uint32_t sum = static_cast<uint32_t>(Line_Sum);
    for (unsigned char c : IGC_Line)
        sum += c;
    Line_Sum = static_cast<Long>(sum);
    Print_Line();
    Running_Sum = static_cast<Long>(static_cast<uint32_t>(Running_Sum) + sum);
    Line_Sum = 0;
}

void IGC_Writer::Write_IGC_Header() {
    for (const char* line : {"AVEM", "HFDTM100GPSDATUM: WGS84", "HFFTYFRTYPE: VEM , QV"}) {
        IGC_Line = line;
        Print_Summed_Line();
    }
}

void IGC_Writer::Write_IGC_Declaration() {
    const Program_State& s = state_;
    IGC_Line = "C" + Format_IGC_Date(s.Task_Date) + Format_IGC_Time(s.Takeoff_Window_Opens) +
               Format_IGC_Date(clock_.Now()) + Zero_Padded(s.Task_Number, 4) +
               Zero_Padded(s.Turnpoint_Count, 2) + "TASK" + Zero_Padded(s.Task_Number, 2);
    Print_Summed_Line();
    auto point_line = [this](const Task_Point& p, const char* label) {
        IGC_Line = "C" + Format_IGC_Latitude(p.Position.Lat) +
                   Format_IGC_Longitude(p.Position.Lon) + label + p.Waypoint_Name;
    };
    point_line(s.Takeoff_Point, "TAKEOFF-");
    Print_Summed_Line();
    point_line(s.SS_Point, "START-");
    Print_Summed_Line();
    // Slot 0 is not written, and the last usable index is the size less one: a count of 5 with a
    // table of 4 gives turnpoints 1 to 3. An empty table gives -1 and no lines.
    const int count =
        std::min<int>(s.Turnpoint_Count, static_cast<int>(s.Turnpoint_Table.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        point_line(s.Turnpoint_Table[static_cast<std::size_t>(i)], "");
        // These bytes enter neither sum; summing them would change the G record.
        Print_Line();
    }
    point_line(s.ES_Point, "FINISH-");
    Print_Summed_Line();
    point_line(s.Goal_Point, "LANDING-");
    Print_Summed_Line();
}

IGC_Write_Result IGC_Writer::Write_IGC_Text(std::string_view track_text, std::string& out,
                                            Message_List* list) {
    IGC_Write_Result result;
    out_ = &out;
    Line_Sum = 0;
    Running_Sum = 0;
    out.reserve(out.size() + track_text.size() + 1024);
    const bool task = state_.Task_Loaded == True_Flag;

    Write_IGC_Header();
    if (task) Write_IGC_Declaration();
    IGC_Line = "HOSIT" + state_.Comp_ID;
    if (task) IGC_Line += "-" + Format_Long(state_.Task_Number);
    Print_Summed_Line();
    const std::string zone_line = "HFTZN" + Format_Long(state_.Time_Zone);

    const char* p = track_text.data();
    const char* const end = p + track_text.size();
    Long line_number = 0;
    // Every reader needs a date before the first timed B record: a track
    // whose first fixes carry no new-segment flag (a wrapped Garmin track
    // log) or no time gets its date line at the first fix with a time.
    bool dated = false;
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!eol) eol = end;
        ++line_number;
        std::string_view line(p, static_cast<std::size_t>(eol - p));
        p = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::optional<Track_Line> fix = Parse_Track_Line(line);
        if (!fix) {
            result.Complete = false;
            result.Stop_Line = line_number;
            result.Reason = "not a track line";
            out_ = nullptr;
            return result;
        }
        std::optional<Date_Time> utc;
        // -1 marks a fix without a time: utc stays empty and the B record gets "000000".
        if (fix->Fix_Time != -1) utc = Seconds_To_Local_Date(fix->Fix_Time, 0);
        // A time above 0 also guarantees that utc is set before it is dereferenced. A flight that
        // passes midnight within a segment gets no new date line; IGC_Fix_Clock adds the day when
        // the file is read back.
        if (fix->Fix_Time > 0 && (fix->New_Segment == 1 || !dated)) {
            dated = true;
            IGC_Line = "HFDTE" + Format_IGC_Date(*utc);
            Print_Summed_Line();
            IGC_Line = zone_line;
            Print_Summed_Line();
        }
        IGC_Line.assign(1, 'B');
        Append_IGC_Time(IGC_Line, utc);
        Append_IGC_Latitude(IGC_Line, fix->Lat);
        Append_IGC_Longitude(IGC_Line, fix->Lon);
        IGC_Line += 'A';
        Append_IGC_Altitude(IGC_Line, fix->Altitude);
        // The track has one height, so it fills both the pressure and the GNSS field: 1234.7 gives
        // "0123401234".
        Append_IGC_Altitude(IGC_Line, fix->Altitude);
        Print_Summed_Line();
        if (list) list->Add(IGC_Line);
        ++result.Fixes;
    }
    out += IGC_G_Record(state_.Current_Pilot.Pilot_Name, Running_Sum, Line_Sum);
    out += "\r\n";
    out_ = nullptr;
    return result;
}

IGC_Write_Result IGC_Writer::CSVtoIGC(const std::string& track_path, const std::string& igc_path,
                                      Message_List* list) {
    const std::optional<std::string> track = Read_File(track_path);
    IGC_Write_Result result;
    std::string out;
    if (track) {
        result = Write_IGC_Text(*track, out, list);
    } else {
        result.Complete = false;
        result.Reason = "the track file could not be read";
    }
    // Runs after a failed read or an early stop too, so an existing IGC file gives way to the
    // empty or partial text.
    if (!Write_File_Atomic(igc_path, out)) {
        result.Complete = false;
        result.Reason = "the IGC file could not be written";
    }
    return result;
}

} // namespace qv
