// Fixtures of the GPX, OziExplorer and Gardown tests: tests/data/formats/map
// holds a track file, a waypoint file, a task file, other programs' GPX
// documents and the writers' golden files.
#pragma once

#include "core/files.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

} // namespace qv::test
