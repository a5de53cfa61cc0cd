// A generated flight shaped like a real one: a logger's A and H records, an
// I record, 1 Hz B records of a climbing and gliding pilot with the GNSS
// altitude beside the pressure altitude and one extension, and a G record.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace qv::test {

inline std::string Synthetic_IGC(int fixes, bool crlf) {
    const char* eol = crlf ? "\r\n" : "\n";
    std::string text;
    text.reserve(static_cast<std::size_t>(fixes) * 40 + 1024);
    for (const char* h : {"AXCT7d3f2a1b", "HFDTE250705", "HFFXA035",
                          "HFPLTPILOTINCHARGE:John Smith", "HFGTYGLIDERTYPE:Gecko 155",
                          "HFDTM100GPSDATUM:WGS-1984", "HFFTYFRTYPE:Flytec,6030", "I013636SIU"}) {
        text += h;
        text += eol;
    }
    double lat = -33.85, lon = 18.45;
    for (int i = 0; i < fixes; ++i) {
        const int t = 36000 + i;
        lat -= 0.00011 + 0.00004 * std::sin(i / 97.0);
        lon += 0.00013 + 0.00005 * std::cos(i / 61.0);
        const int alt = 1200 + static_cast<int>(800 * std::sin(i / 900.0));
        const double alat = std::fabs(lat), alon = std::fabs(lon);
        const int lat_thousandths = static_cast<int>((alat - std::trunc(alat)) * 60000);
        const int lon_thousandths = static_cast<int>((alon - std::trunc(alon)) * 60000);
        char line[96];
        std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dS%03d%05dEA%05d%05d%d%s",
                      t / 3600 % 24, t / 60 % 60, t % 60, static_cast<int>(alat), lat_thousandths,
                      static_cast<int>(alon), lon_thousandths, alt, alt + 37, i % 10, eol);
        text += line;
    }
    text += "G8c2a4f0e1d3b5a7968c2a4f0e1d3b5a79";
    text += eol;
    return text;
}

} // namespace qv::test
