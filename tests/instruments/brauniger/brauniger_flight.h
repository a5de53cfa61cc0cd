// A flight as a Brauniger instrument sends it: IGC text with its header,
// one B record a second from a start time (passing midnight when it starts
// late), a negative altitude among them, and the closing G record.
#pragma once

#include "formats/igc_reader.h"
#include "formats/igc_records.h"

#include <cstdio>
#include <string>

namespace qv::test {

inline std::string Brauniger_Flight(int fixes, int start_seconds = 11 * 3600) {
    std::string igc = "ABRA0001 Braeuniger Compeo\r\nHFDTE150726\r\nHFPLTPILOT:TEST PILOT\r\n";
    igc.reserve(igc.size() + static_cast<size_t>(fixes) * 37 + 64);
    for (int i = 0; i < fixes; ++i) {
        const int t = (start_seconds + i) % 86400;
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
        igc += 'B';
        igc += time;
        Append_IGC_Latitude(igc, 45.5 + i * 0.0001);
        Append_IGC_Longitude(igc, -6.25 - i * 0.0001);
        igc += 'A';
        Append_IGC_Altitude(igc, static_cast<Single>(i == 1 ? -12 : 800 + i % 1000));
        Append_IGC_Altitude(igc, static_cast<Single>(850 + i % 1000));
        igc += "\r\n";
    }
    igc += "LBRA end of flight\r\nG3A5F0C9B1D2E4F60\r\n";
    return igc;
}

// The track file the IGC reader makes of the IGC text.
inline std::string Track_Of(const std::string& igc) {
    std::string out;
    Convert_IGC_Text_To_Track(igc, out);
    return out;
}

} // namespace qv::test
