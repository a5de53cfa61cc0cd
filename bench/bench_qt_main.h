// The main of a benchmark of windows or simulated instruments: the windows
// need an application, offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

namespace qv::bench {

inline int Run_Qt_Benchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A whole number from the environment, or fallback when unset or not positive.
inline int From_Env(const char* name, int fallback) {
    const char* set = std::getenv(name);
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : fallback;
}

} // namespace qv::bench
