// The goal-task scan of a 10-hour track at one fix a second (36,000 fixes,
// read from its track file) against a ten-row task. Reports fixes per
// second and the allocations made per fix (the scan should make none: a
// handful per scan, for the file and the few analysis lines).
#include "scoring/goal_scan.h"

#include "core/track_file.h"
#include "scoring/allocation_counter.h"
#include "scoring/scan_task.h"

#include "bench_prompter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace qv;

constexpr int Fixes = 36000;

// Answers every question with Yes (none is expected: USE_DATE is "N").
using bench::Silent_Prompter;

// A ten-row goal race (take-off, start cylinder round it left from inside,
// seven turnpoints 30 km apart, goal with the end of speed section), and a
// track that flies it in ten hours at one fix a second, weaving and
// climbing and gliding as it goes, and reaches goal at its last fix.
struct Bench_Task {
    Program_State state;
    std::filesystem::path dir;
    std::string name = "00042TRK.csv";

    Bench_Task() {
        test::Set_Task_Day(state);
        state.Use_Date = "N";
        state.SS_From_Inside_Or_Outside = "I";
        test::Set_Time(state, state.SS_Time_Open, state.SS_Time_Open_Seconds, 11, 0);
        test::Set_Time(state, state.ES_Time, state.ES_Time_Seconds, 23, 0);
        test::Set_Time(state, state.Goal_Closes, state.Goal_Closes_Seconds, 23, 0);
        test::Set_Task(state, {{"TO", "", "T01", 0, 0},
                               {"1", "SS", "T01", 0, 0, 5},
                               {"2", "", "B02", 30, 0},
                               {"3", "", "B03", 30, 30},
                               {"4", "", "B04", 0, 30},
                               {"5", "", "B05", -30, 30},
                               {"6", "", "B06", -30, 0},
                               {"7", "", "B07", -30, -30},
                               {"8", "", "B08", 0, -30},
                               {"GOAL", "ES", "G01", 30, -30, 1}});
        dir = std::filesystem::temp_directory_path() /
              ("qv-bench-scan-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << Track();
    }
    ~Bench_Task() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Track() const {
        struct Km {
            double n, e;
        };
        // Along the turnpoints to 1.01 km short of the goal; the last fix,
        // 20 s later, is inside it.
        const std::vector<Km> path = {{0, 0},   {30, 0},    {30, 30}, {0, 30},     {-30, 30},
                                      {-30, 0}, {-30, -30}, {0, -30}, {28.99, -30}};
        std::vector<double> lengths;
        double total = 0;
        for (size_t i = 1; i < path.size(); ++i) {
            lengths.push_back(std::hypot(path[i].n - path[i - 1].n, path[i].e - path[i - 1].e));
            total += lengths.back();
        }
        const int steps = Fixes - 2;
        const Long start = test::Local(state, 11, 0);
        std::string text;
        text.reserve(static_cast<size_t>(Fixes) * 48);
        auto add = [&](Km at, Long t, double altitude, int segment) {
            const Lat_Lon p = test::At_Km(at.n, at.e);
            text += Format_Track_Line(
                Track_Line{p.Lat, p.Lon, t, segment, static_cast<Single>(altitude)});
        };
        add(path[0], start, 1000, 1);
        int k = 0;
        for (size_t leg = 0; leg + 1 < path.size(); ++leg) {
            const int leg_steps = leg + 2 == path.size()
                                      ? steps - k
                                      : static_cast<int>(std::lround(steps * lengths[leg] / total));
            const Km a = path[leg], b = path[leg + 1];
            const double un = (b.n - a.n) / lengths[leg], ue = (b.e - a.e) / lengths[leg];
            for (int j = 1; j <= leg_steps; ++j) {
                ++k;
                const double f = static_cast<double>(j) / leg_steps;
                // Weave across the course line, less so near the turnpoints.
                const double weave = 0.2 * std::sin(k / 120.0) * std::sin(3.14159265 * f);
                const Km at{a.n + (b.n - a.n) * f - ue * weave, a.e + (b.e - a.e) * f + un * weave};
                add(at, start + k, 1800 + 700 * std::sin(k / 900.0), 0);
            }
        }
        add(Km{29.1, -30}, start + k + 20, 1100, 0);
        return text;
    }
};

void BM_Scan_Goal_Track(benchmark::State& st) {
    Bench_Task task;
    Program_State& state = task.state;
    Memory_Message_List analist, lst;
    Silent_Prompter prompter;
    Services services;
    services.prompter = &prompter;
    services.lstTask = &lst;
    test::Counting_Track_Drawing map;
    Scan_Context ctx{state, analist, services, map};
    const std::string dir = task.dir.string();

    long allocations = 0;
    Scan_End end = Scan_End::Track_End;
    for (auto _ : st) {
        test::Allocation_Scope counting;
        end = Scan_Goal_Track(ctx, dir, task.name);
        allocations = counting.Stop();
        benchmark::DoNotOptimize(state.Current_Pilot);
    }
    if (end != Scan_End::In_Goal || ctx.vars.Fix_Count != Fixes)
        st.SkipWithError(("the track did not reach goal at its last fix: end " +
                          std::to_string(static_cast<int>(end)) + " after " +
                          std::to_string(ctx.vars.Fix_Count) + " fixes; " +
                          (analist.Lines.empty() ? "" : analist.Lines.back()))
                             .c_str());
    st.SetItemsProcessed(st.iterations() * Fixes);
    st.counters["fixes_per_second"] = benchmark::Counter(
        static_cast<double>(Fixes), benchmark::Counter::kIsIterationInvariantRate);
    st.counters["allocations_per_scan"] = static_cast<double>(allocations);
    st.counters["allocations_per_fix"] = static_cast<double>(allocations) / Fixes;
    st.counters["analysis_lines"] = static_cast<double>(analist.Lines.size());
}
BENCHMARK(BM_Scan_Goal_Track)->Unit(benchmark::kMillisecond);

} // namespace
