/*
 * Holds a whole track file in one string and walks a position through it: At_End moves to the next
 * line with content, Read parses that line and steps past it.
 */
#include "track_reader.h"

#include "core/files.h"
#include "core/paths.h"

#include <string_view>

namespace qv {

bool Track_Reader::Open(const std::string& directory, const std::string& file_name) {
    // Cleared first, so that after a failed Open the reader is empty and At_End is true.
    text_.clear();
    pos_ = 0;
    const auto path = Find_Existing(directory, file_name);
    if (!path || !Is_File(*path)) return false;
    auto text = Read_File(*path);
    if (!text) return false;
    text_ = std::move(*text);
    return true;
}

void Track_Reader::Open_Text(std::string text) {
    text_ = std::move(text);
    pos_ = 0;
}

bool Track_Reader::At_End() {
    // Pass over lines holding nothing but blanks and line ends of any kind.
    size_t p = pos_;
    while (p < text_.size()) {
        const char c = text_[p];
        if (c == '\n' || c == '\r') {
            // The position moves past line ends alone, so a line keeps its leading blanks for the
            // parser.
            pos_ = p + 1;
        } else if (c != ' ' && c != '\t') {
            return false;
        }
        ++p;
    }
    pos_ = text_.size();
    return true;
}

bool Track_Reader::Read(Track_Line& fix) {
    const Line_Span line = Line_At(text_, pos_);
    auto parsed =
        Parse_Track_Line(std::string_view(text_).substr(line.Begin, line.End - line.Begin));
    if (!parsed) return false;
    fix = *parsed;
    pos_ = line.Next;
    return true;
}

} // namespace qv
