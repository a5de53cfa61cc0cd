// Reads a pilot track file for a scan: the whole file at once, then one
// fix after the other, in place (no allocation per fix).
#pragma once

#include "core/track_file.h"

#include <string>

namespace qv {

class Track_Reader {
  public:
    // Reads directory/file_name (the name matched without regard to case).
    // False when the file cannot be found or read.
    bool Open(const std::string& directory, const std::string& file_name);
    // Takes the text of a track file as it stands (for tests and tools).
    void Open_Text(std::string text);

    // True when no fix is left; blank lines are passed over.
    bool At_End();
    // The next line as a fix. False, with the reader left at that line, when
    // the line is no track line (corrupted data). Call only when !At_End().
    bool Read(Track_Line& fix);

  private:
    std::string text_;
    size_t pos_ = 0;
};

} // namespace qv
