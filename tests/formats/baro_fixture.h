// Barograph (AVC ".cmp") files for the altimeter merge tests, written from
// the file's layout: samples, two "-1111" markers, the local start date
// and time, nine lines not read and the interval.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qv::test {

inline std::string Baro_File(const std::vector<int>& altitudes, int day, int month, int year,
                             int hour, int minute, int interval) {
    std::string text;
    char line[32];
    for (int a : altitudes) {
        std::snprintf(line, sizeof line, "%4d\r\n", a);
        text += line;
    }
    text += "-1111\r\n-1111\r\n";
    std::snprintf(line, sizeof line, "%02d\r\n%02d\r\n%04d\r\n%02d\r\n%02d\r\n", day, month, year,
                  hour, minute);
    text += line;
    for (int i = 0; i < 9; ++i)
        text += "0\r\n";
    std::snprintf(line, sizeof line, "%02d\r\n", interval);
    return text + line;
}

} // namespace qv::test
