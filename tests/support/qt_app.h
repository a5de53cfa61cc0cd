// For tests of windows: one QApplication for the test process, offscreen.
// Use in a test file that defines its own main:
//   int main(int argc, char** argv) { return qv::test::Run_Qt_Tests(argc, argv); }
#pragma once

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace qv::test {

inline int Run_Qt_Tests(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace qv::test
