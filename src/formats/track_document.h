// What the KML and GPX track writers give back, and the one way both write
// a track document from a source file: read whole, built in memory, written
// whole through a temporary file.
#pragma once

#include "core/files.h"
#include "core/program_state.h"
#include "formats/export_sources.h"
#include "formats/igc_reader.h"

#include <optional>
#include <string>

namespace qv {

struct Track_Document_Result {
    bool Written = false; // false: the source could not be read or the document not written
    Long Fixes = 0;       // track points written
    bool Complete = true; // false: a broken record ended the track early
    Long Stop_Line = 0;   // the source's line that ended it (1-based)
    std::string Reason;   // what was wrong with that line
    std::string Problem;  // when not Written: which file and why, for the operator
};

// Why a track file's line ended a document.
inline constexpr const char* Not_A_Track_Line = "not a track line";

// " Only 120 fixes were read: the file stops at line 131 (a broken B
// record)", for a document that ended early, as the reader says it; ""
// for a whole one.
inline std::string Describe_Early_End(const Track_Document_Result& result) {
    if (result.Complete) return "";
    IGC_Read_Result read;
    read.Fixes = result.Fixes;
    read.Complete = false;
    read.Stop_Line = result.Stop_Line;
    read.Reason = result.Reason;
    return Describe_Partial_Read(read);
}

// write(source_text, out) appends the document to out and gives the result
// without Written, which is set here once the document is on disk.
template <class Write>
Track_Document_Result Write_Track_Document(const std::string& source_path, const std::string& path,
                                           Write write) {
    Track_Document_Result result;
    const std::optional<std::string> source = Read_File(source_path);
    if (!source) {
        result.Problem = " Could not read " + source_path;
        return result;
    }
    std::string out;
    result = write(*source, out);
    result.Written = Write_Document(path, out, result.Problem);
    return result;
}

} // namespace qv
