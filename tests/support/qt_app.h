// For tests of windows: one QApplication for the test process, offscreen.
// Use in a test file that defines its own main:
//   int main(int argc, char** argv) { return qv::test::Run_Qt_Tests(argc, argv); }
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace qv::test {

inline int Run_Qt_Tests(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The same on one offscreen screen of the given size (a laptop's 1366x768):
// the windows see it as the screen they open on.
inline int Run_Qt_Tests_On_Screen(int argc, char** argv, int width, int height) {
    // One file per test process: the tests run side by side, and a file
    // another process is writing reads as a broken configuration.
    const std::string config = ::testing::TempDir() + "qv_offscreen_screen_" +
                               std::to_string(::getpid()) + ".json";
    FILE* f = std::fopen(config.c_str(), "w");
    if (f) {
        std::fprintf(f,
                     "{\"screens\": [{\"name\": \"Laptop\", \"x\": 0, \"y\": 0, \"width\": %d, "
                     "\"height\": %d, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}",
                     width, height);
        std::fflush(f);
    }
    // Qt reads the platform's arguments as Latin-1, so a temporary folder
    // named in other letters would not be found: the file is named by its
    // open descriptor, whose name is plain ASCII.
    const bool by_descriptor = f && ::access("/proc/self/fd", F_OK) == 0;
    const std::string name =
        by_descriptor ? "/proc/self/fd/" + std::to_string(::fileno(f)) : config;
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + name).c_str(), 1);
    const int result = Run_Qt_Tests(argc, argv);
    if (f) std::fclose(f);
    std::remove(config.c_str());
    return result;
}

} // namespace qv::test
