/*
 * Turns Aircotec .pwc and .tnc files into track files and passes the result on for scoring. A
 * window's entry point asks for the file, derives the track path, runs the conversion and decides
 * whether the fixes go to the pilot-file store. The conversion reads the whole file, splits it
 * into lines and feeds them to one of two decoders, which share a Conversion that gathers the
 * result, the track text and the list lines. A decoder stops at the first line it cannot use, and
 * the fixes gathered until then are still written.
 */
#include "topnav_converters.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/pilot_files.h"
#include "core/time_base.h"
#include "formats/file_conversion.h"
#include "formats/igc_converters.h"
#include "topnav_fields.h"
#include "topnav_records.h"

#include <algorithm>

namespace qv::aircotec {

namespace {

// The lines of a converter's file. The header is taken by its known length
// when it has one (its binary bytes may hold a CR or LF), the other lines
// end at CR LF, LF or CR.
class Topnav_Lines {
  public:
    Topnav_Lines(std::string text, std::string_view marker, int header_length)
        : text_(std::move(text)) {
        // Line ends at the end of the file would otherwise come back as empty lines, which the
        // decoders would refuse as bad records.
        while (!text_.empty() && (text_.back() == '\r' || text_.back() == '\n'))
            text_.pop_back();
        // The fixed length is used only when the marker, the size and a CR LF in the right place
        // all agree; otherwise the header is split like the other lines. The size is tested before
        // the second compare because compare throws when its start lies beyond the text.
        const auto n = static_cast<size_t>(header_length);
        if (text_.compare(0, marker.size(), marker) == 0 && text_.size() >= n &&
            text_.compare(n - 2, 2, "\r\n") == 0)
            header_end_ = n;
    }
    // The next line, nullopt at the end of the file.
    std::optional<std::string_view> Next() {
        if (pos_ >= text_.size()) return std::nullopt;
        // Counts the lines handed out, so after the end of the file Number() still gives the last
        // line read. A header taken by its length counts as one line even if its bytes hold line
        // ends.
        ++number_;
        if (pos_ == 0 && header_end_ > 0) {
            pos_ = header_end_;
            // Leaves out the header's CR LF, as the other lines come without theirs. The views
            // point into text_, so they are good only while this object lives.
            return std::string_view(text_).substr(0, header_end_ - 2);
        }
        const Line_Span span = Line_At(text_, pos_);
        pos_ = span.Next;
        return std::string_view(text_).substr(span.Begin, span.End - span.Begin);
    }
    Long Number() const { return number_; }

  private:
    std::string text_;
    size_t header_end_ = 0;
    size_t pos_ = 0;
    Long number_ = 0;
};

// What one conversion gathers. It is filled by position in Convert_File, so the order of the
// fields matters.
struct Conversion {
    Topnav_File_Result r;
    Track_Text track;
    Message_List& list;
    Integer time_zone;

    // Returns false so that a decoder can note the reason and give up in a single return
    // statement.
    bool Stop(Long line, const std::string& why) {
        r.Stop_Line = line;
        r.Reason = why;
        return false;
    }
    bool Add(Long line, Date_Time local, const Topnav_Fix& fix) {
        // The 0 stands where the serial downloads pass their GPS to UTC offset, so no such offset
        // is applied to a file's times.
        if (!track.Add(local, time_zone, 0, fix)) return Stop(line, "a time outside GPS seconds");
        const std::optional<Long> s = Local_Date_To_Seconds(local, time_zone);
        list.Add(Format_Double(fix.Lat) + " " + Format_Double(fix.Lon) + " " + Format_Long(*s) +
                 " " + Format_Long(fix.Altitude));
        return true;
    }
    Topnav_File_Result Finish(const std::string& track_path) {
        // Runs after a stopped conversion too, so the track file then holds the fixes before the
        // bad line.
        r.Fixes = track.Lines();
        if (!Write_File_Atomic(track_path, track.Text())) {
            r.Complete = false;
            // With no file on disk there is nothing to score, and a count of 0 keeps the caller
            // from handing the path to the store.
            r.Fixes = 0;
            r.Reason = "the track file could not be written";
        }
        return r;
    }
};

bool Convert_Pwc(Topnav_Lines& lines, Conversion& c) {
    const auto first = lines.Next();
    if (!first) return c.Stop(1, "the file is empty");
    c.list.Add(std::string(*first));
    // Listed before the header is parsed, so that the operator sees the raw fields even when they
    // turn out not to be valid.
    c.list.Add(" Date " + std::string(Get_Record_Text(*first, 13, 6)));
    c.list.Add(" TO Time " + std::string(Get_Record_Text(*first, 19, 6)));
    const auto header = Parse_Pwc_Header(*first);
    if (!header) return c.Stop(1, "no PWC header with a date and time");
    c.list.Add(Format_General_Date(Date_Only(header->Start)));
    // The end of the file is the normal end here, as this decoder looks for no end mark. A header
    // without records gives a complete conversion with no fixes.
    while (const auto line = lines.Next()) {
        c.list.Add(std::string(*line));
        const auto rec = Parse_Pwc_Record(*line);
        if (!rec) return c.Stop(lines.Number(), "no PWC fix record");
        // Records are numbered from 0, so the number due equals the count of fixes already added:
        // after three fixes it is 3. A gap or a repeat stops the conversion, because the fix's
        // time is worked out from this number.
        if (rec->Number != c.track.Lines())
            return c.Stop(lines.Number(), "record number " + Format_Long(rec->Number) + " where " +
                                              Format_Long(c.track.Lines()) + " was due");
        if (!c.Add(lines.Number(), Pwc_Fix_Time(*header, rec->Number), rec->Fix)) return false;
    }
    return true;
}

bool Convert_Tnc(Topnav_Lines& lines, Conversion& c) {
    const auto first = lines.Next();
    if (!first) return c.Stop(1, "the file is empty");
    c.list.Add(std::string(*first));
    // An end mark in place of the header counts as a complete file without fixes.
    if (first->substr(0, 4) == "@EOF") return true;
    c.list.Add(" Date " + std::string(Get_Record_Text(*first, 16, 6)));
    c.list.Add(" TO Time " + std::string(Get_Record_Text(*first, 22, 4)));
    c.list.Add(" Landed " + std::string(Get_Record_Text(*first, 26, 4)));
    // The 0 is the number of hours to add. The downloads may pass a time zone here; a file's times
    // are taken as they stand, and the clock below gets the same 0.
    const auto header = Parse_Tnc_Header(*first, 0);
    if (!header) return c.Stop(1, "no TNC header with a date and time");
    c.list.Add(Format_General_Date(header->Date));
    // A running clock: each time line sets it and each fix takes the next time from it, so
    // Next_Fix has to be called once per fix and in file order.
    Tnc_Times times(*header, 0);
    // Blocks of one time line and up to 30 fix lines, then "@EOF".
    while (true) {
        const auto time_line = lines.Next();
        // Unlike a PWC file, this one has to say where it ends. Running out of lines means that
        // the file was cut off.
        if (!time_line) return c.Stop(lines.Number(), "the file ends without @EOF");
        c.list.Add(std::string(*time_line));
        if (time_line->substr(0, 4) == "@EOF") return true;
        const auto t = Parse_Tnc_Time(*time_line);
        if (!t) return c.Stop(lines.Number(), "no TNC time line");
        times.Time_Record(*t);
        // After 30 fixes the next line has to be a time line or @EOF. The end mark may also come
        // earlier, inside a block.
        for (int k = 0; k < 30; ++k) {
            const auto line = lines.Next();
            if (!line) return c.Stop(lines.Number(), "the file ends without @EOF");
            c.list.Add(std::string(*line));
            if (line->substr(0, 4) == "@EOF") return true;
            const auto fix = Parse_Tnc_Fix(*line);
            if (!fix) return c.Stop(lines.Number(), "no TNC fix line");
            if (!c.Add(lines.Number(), times.Next_Fix(), *fix)) return false;
        }
    }
}

Topnav_File_Result Convert_File(const std::string& path, const std::string& track_path,
                                Integer time_zone, Message_List& list, bool pwc) {
    Conversion c{{}, {}, list, time_zone};
    const std::optional<std::string> text = Read_File(path);
    if (!text) {
        c.Stop(0, "the file cannot be read");
        return c.r;
    }
    // The two formats' markers differ only in case, and the comparison is exact, so a file of the
    // other format does not get its header taken by length.
    Topnav_Lines lines(*text, pwc ? "@tn" : "@TN", pwc ? Pwc_Header_Length : Tnc_Header_Length);
    c.r.Complete = pwc ? Convert_Pwc(lines, c) : Convert_Tnc(lines, c);
    return c.Finish(track_path);
}

std::string Convert_And_Hand_On(Program_State& state, const Services& services, Message_List& list,
                                bool pwc) {
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = services.prompter->Open_File(
        "", state.Comp_Directory, pwc ? " pwc Files|*.pwc" : " tnc Files|*.tnc");
    if (!chosen || chosen->empty()) return "";
    const std::string track = Beside_With_Ending(*chosen, ".csv");
    const std::string caption = " Writing to " + track;
    list.Add(track);
    Conversion_Result replace;
    // Tested before the conversion writes, since a chosen file that already bears the track's name
    // would be overwritten by its own result.
    if (Would_Replace_Source(replace, *chosen, track)) {
        list.Add(replace.Problem);
        return caption;
    }
    const Topnav_File_Result r = pwc ? Pwc_File_To_Track(*chosen, track, state.Time_Zone, list)
                                     : Tnc_File_To_Track(*chosen, track, state.Time_Zone, list);
    if (!r.Complete) {
        // The line is named only when one stopped the conversion; a file that could not be read
        // gives just its path and the reason.
        const std::string said =
            (r.Stop_Line > 0 ? " Line " + Format_Long(r.Stop_Line) + " of " + *chosen + ": "
                             : " " + *chosen + ": ") +
            r.Reason + "; " + Format_Long(r.Fixes) + " fixes converted";
        list.Add(said);
        // The question is put only when there are fixes and a loaded task to score them in. Any
        // answer but Yes keeps the track file and ends here, without handing it on.
        if (r.Fixes > 0 && state.Task_Loaded == True_Flag &&
            services.prompter->Message_Box(
                said + ". Score the fixes that were read?", Buttons::Yes_No,
                pwc ? "AIRCOTEC PWC Format to csv" : "AIRCOTEC TNC Format to csv") != Answer::Yes)
            return caption;
    }
    if (r.Fixes <= 0) return caption;
    state.Current_Pilot.Pilot_Number = 0;
    // The count is capped before it is narrowed to Integer: 40000 fixes are passed as 32767. The
    // track file itself keeps them all.
    if (state.Task_Loaded == True_Flag)
        Store_Pilot_Files(state, services, pwc ? "PWC2CSV" : "TNC2CSV", track,
                          static_cast<Integer>(std::min<Long>(r.Fixes, 32767)), "");
    return caption;
}

} // namespace

Topnav_File_Result Pwc_File_To_Track(const std::string& pwc_path, const std::string& track_path,
                                     Integer time_zone, Message_List& list) {
    return Convert_File(pwc_path, track_path, time_zone, list, true);
}

Topnav_File_Result Tnc_File_To_Track(const std::string& tnc_path, const std::string& track_path,
                                     Integer time_zone, Message_List& list) {
    return Convert_File(tnc_path, track_path, time_zone, list, false);
}

std::string Convert_Pwc_File(Program_State& state, const Services& services, Message_List& list) {
    return Convert_And_Hand_On(state, services, list, true);
}

std::string Convert_Tnc_File(Program_State& state, const Services& services, Message_List& list) {
    return Convert_And_Hand_On(state, services, list, false);
}

} // namespace qv::aircotec
