// Reading IGC flight files into the program's track file: one track line
// per B record, times in GPS seconds (B times and the HFDTE date are UTC,
// as the format prescribes; HFTZN is not read), up to the first G record.
#pragma once

#include "core/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct IGC_Fix {
    double Latitude = 0.0;
    double Longitude = 0.0;
    Long Fix_Time = 0;
    Integer New_Segment = 0;
    Single Altitude = 0.0f;
};

// What a read gives back besides its fixes. A read that stopped early is
// never the whole flight: Complete is false, Stop_Line the 1-based number
// of the line it stopped at and Reason what was wrong with it.
struct IGC_Read_Result {
    bool Opened = true;  // false: the IGC file could not be read
    bool Written = true; // false: the track file could not be written
    Long Fixes = 0;
    bool Complete = true;
    Long Stop_Line = 0;
    std::string Reason;
};

// The fixes of IGC text (appended to fixes), each with its height by
// IGC_Fix_Altitude, as the KML and GPX files take it. Line ends CR LF, LF or CR; a
// byte-order mark, NUL bytes and other records are passed over.
IGC_Read_Result Read_IGC_Fixes(std::string_view text, std::vector<IGC_Fix>& fixes);

// The same fixes as track file text appended to out.
IGC_Read_Result Convert_IGC_Text_To_Track(std::string_view text, std::string& out);

// Reads the IGC file and replaces the track file with its fixes (also when
// the read stopped early: what was read is kept). A file that cannot be
// read leaves the track file untouched.
IGC_Read_Result Convert_IGC_To_Track(const std::string& igc_path, const std::string& track_path);

// The operator's line for a read that stopped early:
// " Only 120 fixes were read: the file stops at line 131 (a broken B record)".
std::string Describe_Partial_Read(const IGC_Read_Result& result);

} // namespace qv
