// Fixtures of the GPX, OziExplorer and Gardown tests: tests/data/formats/map
// holds a track file, a waypoint file, a task file, other programs' GPX
// documents and the writers' golden files.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/text.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

inline std::string Map_Data(const std::string& name) {
    return Test_Data("formats/map/" + name);
}

// Byte for byte against golden/<golden>; a difference leaves what was
// written in the test's temporary folder for review.
inline void Expect_Map_Golden(const std::string& actual, const std::string& golden) {
    const std::optional<std::string> expected = Read_File(Map_Data("golden/" + golden));
    if (!expected || actual != *expected) {
        const std::string path = ::testing::TempDir() + "/" + golden + ".actual";
        std::ofstream(path, std::ios::binary) << actual;
        ADD_FAILURE() << golden << " differs or is missing; the text written is in " << path;
    }
}

// Seconds of a UTC date and time, as track files hold them.
inline Long UTC(int y, int mo, int d, int h, int mi, int s) {
    return *Local_Date_To_Seconds(Make_Date(y, mo, d, h, mi, s), 0);
}

// The fixes of a track file's text; every line must read.
inline std::vector<Track_Line> Track_Lines(const std::string& text) {
    std::vector<Track_Line> lines;
    for (const std::string& line : Split_Lines(text))
        lines.push_back(*Parse_Track_Line(line));
    return lines;
}

} // namespace qv::test
