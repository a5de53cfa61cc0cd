// A whole task scored the way the score_task driver scores it: 150 pilot
// track files of 36,000 fixes each (ten hours at one fix a second) against a
// goal race, every pilot through the course and then on the move until the
// end of the track. Reported: fixes per second and the seconds for the whole
// task, on one thread and on several (each thread its own copy of the state).
//
// The files are made once, in a temporary folder, before the first run:
// a few different flights, each filed under many pilot numbers.
#include "core/geodesy.h"
#include "scoring/synthetic_flights.h"
#include "tools/score_task.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using namespace qv;
using synthetic::Flight;
using synthetic::Offset;

constexpr int Pilots = 150;
constexpr int Fixes_Per_Track = 36000;
constexpr int Distinct_Flights = 6;

const Lat_Lon To{-25.705, 28.189}, B02{-25.642, 28.083}, B03{-25.551, 28.114}, B04{-25.587, 28.333},
    G10{-25.654, 28.218};

// One fix a second at about 36 km/h (0.01 km a fix).
int Steps_To(const Lat_Lon& from, const Lat_Lon& to) {
    return std::max(1, static_cast<int>(Get_Distance(from, to) / 0.01));
}

Flight Make_Flight(int variant) {
    Flight f(To, synthetic::Local(12, 20));
    f.Stay(30, 1).Fly(0, -0.2, 60, 1);
    for (const Lat_Lon& p : {B02, B03, B04})
        f.Fly_To(p, Steps_To(f.Where(), p), 1, 50.0f);
    // Then on the move, back and forth south of the last turnpoint, never
    // near the goal, until the track is full.
    const Lat_Lon a = Offset(B04, -3.0 - variant, 2.0), b = Offset(a, 0, 3.0 + 0.5 * variant);
    bool to_b = true;
    while (static_cast<int>(f.Fixes().size()) < Fixes_Per_Track) {
        const Lat_Lon target = to_b ? b : a;
        const int left = Fixes_Per_Track - static_cast<int>(f.Fixes().size());
        f.Fly_To(target, std::min(left, Steps_To(f.Where(), target)), 1, to_b ? 30.0f : -30.0f);
        to_b = !to_b;
    }
    return f;
}

struct Bench_Task {
    tools::Scratch_Folder folder, scratch;
    Program_State loaded;
    long long fixes = 0;

    Bench_Task() {
        const std::string comp = Join(folder.Path(), "PTA006");
        // The day runs late so that every fix of the ten hours is scored.
        std::string ini = synthetic::Task_Ini("G", 1);
        for (const auto& [from, to] : {std::pair{"CUT_OFF_TIME=18:00", "CUT_OFF_TIME=23:00"},
                                       std::pair{"STOP_FLYING=18:30", "STOP_FLYING=23:30"},
                                       std::pair{"GOAL_CLOSES=17:30", "GOAL_CLOSES=23:00"}})
            ini.replace(ini.find(from), std::string(from).size(), to);
        const std::string task =
            synthetic::Write_Task(comp, 1, ini,
                                  synthetic::Task_Csv({{"TO  ", "  ", "T01   ", To, 0.4},
                                                       {"1   ", "SS", "B02   ", B02, 5.0},
                                                       {"2   ", "  ", "B03   ", B03, 0.4},
                                                       {"3   ", "  ", "B04   ", B04, 0.4},
                                                       {"GOAL", "ES", "G10   ", G10, 0.4}}));
        std::vector<std::string> made;
        for (int v = 0; v < Distinct_Flights; ++v) {
            synthetic::Write_Track(task, v + 1, Make_Flight(v));
            made.push_back(Join(task, "PILOTDATA/" + Format_Pattern(v + 1, "00000") + "TRK.csv"));
        }
        for (int pilot = Distinct_Flights + 1; pilot <= Pilots; ++pilot) {
            const std::string name =
                Join(task, "PILOTDATA/" + Format_Pattern(pilot, "00000") + "TRK.csv");
            std::error_code ec;
            std::filesystem::create_hard_link(made[pilot % Distinct_Flights], name, ec);
            if (ec) std::filesystem::copy_file(made[pilot % Distinct_Flights], name);
        }
        fixes = static_cast<long long>(Pilots) * Fixes_Per_Track;
        std::string error;
        if (!tools::Load_Task(loaded, comp, 1, scratch.Path(), error))
            throw std::runtime_error(error);
        // The benchmark means something only while the pilots really fly the
        // course and every fix is read: taken off, started, both turnpoints.
        Program_State probe = loaded;
        const File_Score score =
            Score_Track_File_Fixed(probe, probe.Pilotdata_Directory, "00001TRK.csv");
        const std::string line = tools::Result_Line(probe, score);
        if (score.End != Scan_End::Track_End || !probe.Current_Pilot.Takeoff_Ok ||
            probe.Current_Pilot.SS_State < 0 || probe.Current_Pilot.Turnpoints_Done != 2)
            throw std::runtime_error("the benchmark's pilot does not fly the course: " + line);
    }
};

Bench_Task& Task() {
    static Bench_Task task;
    return task;
}

void BM_Score_Task(benchmark::State& state) {
    Bench_Task& task = Task();
    const auto threads = static_cast<unsigned>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto lines = tools::Score_Task_Folder(task.loaded, threads);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (lines.size() != Pilots) state.SkipWithError("not every pilot was scored");
        benchmark::DoNotOptimize(lines);
    }
    const double per_run = seconds / static_cast<double>(state.iterations());
    state.counters["fixes_per_second"] = static_cast<double>(task.fixes) / per_run;
    state.counters["total_seconds"] = per_run;
    state.counters["fixes"] = static_cast<double>(task.fixes);
}

BENCHMARK(BM_Score_Task)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
