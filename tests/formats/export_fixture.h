// A competition with a loaded task for the KML, GPX and fan-out tests:
// competition CAP (three letters, so its id carries three blanks), task 3
// of 25 July 2005, race to goal, zone UTC+2, a task file of four rows and a
// turnpoint file of three; the fixture flight and track of
// tests/data/formats/export; golden files beside them. Helpers for the
// outside checkers.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/program_state.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace qv::test {

struct Export_Competition {
    Temp_Dir dir;
    Program_State state;
    Test_Services t;

    Export_Competition() {
        dir.Copy_Fixture("formats/export", "comp");
        state.Comp_Directory = dir.File("comp");
        state.Task_Directory = dir.File("comp/task");
        state.Turnpoint_File = dir.File("comp/turnpoints.csv");
        state.Comp_ID = "CAP   ";
        state.Task_Number = 3;
        state.Task_Date = Make_Date(2005, 7, 25);
        state.Task_Type = "R";
        state.Time_Zone = 2;
        state.Task_Loaded = True_Flag;
        state.Comp_Loaded = True_Flag;
        t.clock.Current = Make_Date(2005, 7, 26, 9, 0, 0);
    }
    std::string File(const std::string& relative) const { return dir.File(relative); }
    std::string Read(const std::string& relative) const { return dir.Read(relative); }
};

inline std::string Fixture(const std::string& name) {
    const std::optional<std::string> text = Read_File(Test_Data("formats/export/" + name));
    return text ? *text : std::string();
}

// Compares with a golden file of tests/data/formats/export byte for byte; a
// difference leaves what was written in the test's temporary folder for
// review.
inline void Expect_Golden(const std::string& actual, const std::string& golden) {
    const std::string expected = Fixture("golden/" + golden);
    EXPECT_FALSE(expected.empty()) << "no golden file " << golden;
    if (actual != expected) {
        const std::string path = ::testing::TempDir() + "/" + golden + ".actual";
        std::ofstream(path, std::ios::binary) << actual;
        ADD_FAILURE() << golden << " differs; the text written is in " << path;
    }
}

// The output of a command and its exit status; -1 when it did not run.
struct Command_Output {
    int Status = -1;
    std::string Text;
};

inline Command_Output Run_Command(const std::string& command) {
    Command_Output out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.Text.append(buffer, n);
    const int status = ::pclose(pipe);
    out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline bool Have_Tool(const std::string& tool) {
    return Run_Command("command -v " + tool).Status == 0;
}

inline std::string Quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// xmllint --noout: "" when the file is well formed, else what it said.
inline std::string Xmllint(const std::string& path, const std::string& options = "") {
    const Command_Output out = Run_Command("xmllint --noout " + options + " " + Quoted(path));
    return out.Status == 0 ? std::string()
                           : out.Text + " (status " + std::to_string(out.Status) + ")";
}

// The number of track points gpsbabel reads from the file (format kml or
// gpx), written out again as unicsv lines; -1 when it failed.
inline int Gpsbabel_Points(const std::string& format, const std::string& path) {
    const Command_Output out =
        Run_Command("gpsbabel -t -i " + format + " -f " + Quoted(path) + " -o unicsv -F -");
    if (out.Status != 0) return -1;
    int lines = 0;
    for (char c : out.Text)
        lines += c == '\n';
    return lines - 1; // the header line
}

#define QV_NEED_TOOL(tool)                                                                         \
    if (!::qv::test::Have_Tool(tool)) GTEST_SKIP() << tool " is not installed"

} // namespace qv::test
