// What the loggers that hand their flights over as IGC text share: reading
// the text line by line off the link, and turning its lines into track
// lines while they arrive, with the IGC rules of the formats library (B
// fields, HFDTE dates and two-digit years, fixes past midnight).
#pragma once

#include "pmlr_link.h"

#include "core/track_file.h"
#include "formats/igc_records.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The longest IGC line a logger may send, CR LF included.
inline constexpr int IGC_Line_Limit = 1024;
// The most lines a download takes: a flight of 55 hours at one fix a
// second. A line that sends on past it (a GPS's NMEA output on the port)
// is ended there.
inline constexpr int IGC_Download_Line_Limit = 200000;

enum class IGC_Line_Status {
    Line,     // a whole line up to its CR LF
    Silent,   // nothing came at a line boundary: the logger has finished
    Cut,      // the logger stopped inside a line
    Too_Long, // no CR LF within the limit
};

struct IGC_Text_Line {
    IGC_Line_Status Status = IGC_Line_Status::Silent;
    // The line without its CR LF (the bytes so far when it was cut).
    std::string Text;
};

// One line: every byte waited for within the link's byte timeout, so a
// logger that pauses between or inside lines is waited for, and one that
// has stopped ends the read. A CR not followed by LF stays in the line.
// The first byte may take silent_waits byte timeouts (a logger that is
// still preparing its answer).
IGC_Text_Line Read_IGC_Text_Line(pmlr::Link& link, int silent_waits = 1);

// Turns the lines of a download into track lines as they arrive. A new
// segment starts at the first fix after a flight date (WenLog) or after an
// A record (MaxLogger, which sends several flights one after the other).
class IGC_Track_Builder {
  public:
    enum class Segments { At_Date, At_A_Record };
    explicit IGC_Track_Builder(Segments segments) : segments_(segments) {}

    enum class Kind { Other, Fix, Broken_Fix, Date, Bad_Date };
    // Reads one line (without its line end); a fix is appended to track
    // (CR LF) and kept in Last().
    Kind Add_Line(std::string_view line, std::string& track);
    const Track_Line& Last() const { return last_; }
    Long Fixes() const { return fixes_; }
    // Seconds from 1989-12-31 to the flight date of the last HFDTE line.
    Long Date_Offset() const { return date_offset_; }

  private:
    Segments segments_;
    IGC_Fix_Clock clock_;
    IGC_B_Fix b_;
    Track_Line last_;
    Long date_offset_ = 0;
    Long fixes_ = 0;
    int new_segment_ = 1;
};

} // namespace qv
