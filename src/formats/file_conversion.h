// What every track and waypoint file converter gives back: how many records
// it read, the lines it passed over (each named by file and line number)
// and, when nothing could be converted, why. A converter writes its output
// whole, and only when it read at least one record, so a file it cannot
// read leaves no file behind.
#pragma once

#include "core/files.h"
#include "core/track_file.h"
#include "core/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct Conversion_Result {
    Long Records = 0;
    // " Skipped line 12 of C:\flights\a.plt: no latitude" ..., the first
    // Max_Listed_Skips of them; Skipped_Count counts them all.
    std::vector<std::string> Skipped;
    Long Skipped_Count = 0;
    // Why nothing was written ("" when the output was written).
    std::string Problem;
    bool Written() const { return Problem.empty(); }
};

inline constexpr std::size_t Max_Listed_Skips = 50;

// Notes a passed-over line: " Skipped line <n> of <path>: <why>".
void Note_Skipped(Conversion_Result& result, const std::string& path, Long line,
                  std::string_view why);

// Writes out whole to out_path when at least one record was read;
// otherwise, or when the write fails, sets result.Problem. The source is
// never overwritten by its own conversion.
void Finish_Conversion(Conversion_Result& result, const std::string& source_path,
                       const std::string& out_path, std::string_view out, std::string_view what);

// True, with result.Problem set, when out_path is the source file itself.
bool Would_Replace_Source(Conversion_Result& result, const std::string& source_path,
                          const std::string& out_path);

// The output path for a source file: its extension (from the last "." of
// the file name on; none when the name has none) replaced by ending
// ("flight.gd" with "TRK.csv" gives "flightTRK.csv").
std::string Replace_Extension(const std::string& source, std::string_view ending);

// The source file's text; nullopt, with result.Problem set, when it
// cannot be read.
std::optional<std::string> Read_Source(const std::string& path, Conversion_Result& result);

// Calls f(line number, line) for every line of text (line ends CR LF, LF
// or CR), without copying a line.
template <class F> void For_Each_Line(std::string_view text, F f) {
    Long number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Line_Span span = Line_At(text, at);
        f(++number, text.substr(span.Begin, span.End - span.Begin));
        at = span.Next;
    }
}

// Calls f(fix) for every line of a track file's text that is a track line
// (which puts it on the globe); every other line is noted in result as
// skipped (source_path names the file) and passed over.
template <class F>
void For_Each_Track_Fix(std::string_view text, const std::string& source_path,
                        Conversion_Result& result, F f) {
    For_Each_Line(text, [&](Long number, std::string_view line) {
        const std::optional<Track_Line> fix = Parse_Track_Line(line);
        if (!fix) {
            Note_Skipped(result, source_path, number, "not a track line");
            return;
        }
        f(*fix);
    });
}

// Lists result's skipped lines and its problem, if any, in list order.
class Message_List;
void List_Conversion(const Conversion_Result& result, Message_List& list);

} // namespace qv
