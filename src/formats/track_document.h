// What the KML and GPX track writers give back, and the one way both write
// a track document from a source file: read whole, built in memory, written
// whole through a temporary file.
#pragma once

#include "core/program_state.h"
#include "formats/export_sources.h"

#include <optional>
#include <string>

namespace qv {

struct Track_Document_Result {
    bool Written = false; // false: the source could not be read or the document not written
    Long Fixes = 0;       // track points written
    bool Complete = true; // false: a broken record ended the track early
};

// write(source_text, out) appends the document to out and gives the result
// without Written, which is set here once the document is on disk.
template <class Write>
Track_Document_Result Write_Track_Document(const std::optional<std::string>& source,
                                           const std::string& path, Write write) {
    Track_Document_Result result;
    if (!source) return result;
    std::string out;
    result = write(*source, out);
    result.Written = Write_Document(path, out);
    return result;
}

} // namespace qv
