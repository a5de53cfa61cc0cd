/*
 * Turns IGC text into track file text in two stages: the B record scan collects fixes in a vector,
 * then each fix is appended as one track line. The file conversion puts these stages between
 * reading the whole IGC file and one atomic write. The scan's outcome travels up in the result, so
 * fixes read before a broken line still reach the track file.
 */
#include "igc_reader.h"

#include "core/files.h"
#include "core/track_file.h"
#include "formats/igc_records.h"

#include <cstring>
#include <utility>

namespace qv {

IGC_Read_Result Read_IGC_Fixes(std::string_view text, std::vector<IGC_Fix>& fixes) {
    IGC_Read_Result result;
    // An estimate only: a B record of 35 columns and a one-byte line end take 36 bytes, so 3600
    // bytes reserve room for 101 more fixes.
    fixes.reserve(fixes.size() + text.size() / 36 + 1);
    const std::size_t first = fixes.size();

    IGC_Scan_Result scan =
        Scan_IGC_B_Records(text, [&](const IGC_B_Fix& b, Long fix_time, bool new_segment) {
            IGC_Fix& fix = fixes.emplace_back();
            fix.Latitude = b.Latitude;
            fix.Longitude = b.Longitude;
            fix.Fix_Time = fix_time;
            fix.New_Segment = new_segment ? 1 : 0;
            fix.Altitude = IGC_Fix_Altitude(b);
        });
    result.Complete = scan.Complete;
    result.Stop_Line = scan.Stop_Line;
    result.Reason = std::move(scan.Reason);
    result.Fixes = static_cast<Long>(fixes.size() - first);
    return result;
}

IGC_Read_Result Convert_IGC_Text_To_Track(std::string_view text, std::string& out) {
    // One buffer of fixes per thread, reused, so a conversion allocates
    // nothing per fix and, once warm, nothing at all.
    thread_local std::vector<IGC_Fix> fixes;
    // Needed because the read appends: without it, the previous conversion's fixes would come
    // first in this track.
    fixes.clear();
    IGC_Read_Result result = Read_IGC_Fixes(text, fixes);
    out.reserve(out.size() + fixes.size() * 48);
    Track_Line line;
    for (const IGC_Fix& f : fixes) {
        line.Lat = f.Latitude;
        line.Lon = f.Longitude;
        line.Fix_Time = f.Fix_Time;
        line.New_Segment = f.New_Segment;
        line.Altitude = f.Altitude;
        Append_Track_Line(out, line);
    }
    return result;
}

IGC_Read_Result Convert_IGC_To_Track(const std::string& igc_path, const std::string& track_path) {
    const std::optional<std::string> text = Read_File(igc_path);
    if (!text) {
        IGC_Read_Result result;
        result.Opened = false;
        result.Complete = false;
        result.Reason = "the file could not be read";
        return result;
    }
    std::string out;
    IGC_Read_Result result = Convert_IGC_Text_To_Track(*text, out);
    if (!Write_File_Atomic(track_path, out)) {
        result.Complete = false;
        result.Written = false;
        result.Fixes = 0;
        result.Reason = "the track file could not be written";
    }
    return result;
}

std::string Describe_Partial_Read(const IGC_Read_Result& result) {
    std::string text = " Only " + std::to_string(result.Fixes) + " fixes were read: ";
    // Line numbers start at 1, so 0 means no line is to blame and the reason stands alone.
    if (result.Stop_Line > 0)
        text += "the file stops at line " + std::to_string(result.Stop_Line) + " (" +
                result.Reason + ")";
    else
        text += result.Reason;
    return text;
}

} // namespace qv
