// The KML and GPX writers on a 10-hour flight at 1 s (36,000 B records),
// and the whole post-download fan-out of one pilot (IGC file, its two
// copies, KML, KMZ and GPX) written to a temporary task folder.
#include "core/date_time.h"
#include "core/program_state.h"
#include "core/track_file.h"
#include "formats/gpx_writer.h"
#include "formats/igc_export.h"
#include "formats/igc_reader.h"
#include "formats/kml_writer.h"
#include "formats/synthetic_igc.h"

#include "bench_clock.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int Fixes = 36000;

using qv::bench::Fixed_Clock;

// Takes the fixes of one iteration and scales them up by the number run: 36,000 fixes over 10
// iterations in 2 s make 180,000 fixes/s, kIsRate doing the division by time. Call it after the
// timing loop, when the iteration count is final.
void Report(benchmark::State& state, long fixes) {
    state.counters["fixes/s"] =
        benchmark::Counter(static_cast<double>(fixes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    // Only the last iteration's count gets here, so a shortfall in an earlier one would go unseen.
    if (fixes != Fixes) state.SkipWithError("not every fix was written");
}

void BM_IGC_To_KML(benchmark::State& state) {
    const std::string igc = qv::test::Synthetic_IGC(Fixes, true);
    qv::Track_Colour_Picker colours;
    std::string kml;
    long fixes = 0;
    for (auto _ : state) {
        // Emptied, not built anew: a cleared string in practice keeps its capacity, so later
        // iterations can reuse the buffer.
        kml.clear();
        fixes = qv::Write_IGC_KML(igc, kml, "Pilot7TASK03", "Pilot7TASK03", "JOHN SMITH", colours)
                    .Fixes;
        benchmark::DoNotOptimize(kml.data());
    }
    Report(state, fixes);
}
BENCHMARK(BM_IGC_To_KML)->Unit(benchmark::kMillisecond);

void BM_IGC_To_GPX(benchmark::State& state) {
    const std::string igc = qv::test::Synthetic_IGC(Fixes, true);
    qv::Program_State s;
    s.Comp_ID = "CAPE05";
    std::string gpx;
    long fixes = 0;
    for (auto _ : state) {
        gpx.clear();
        fixes = qv::Write_IGC_GPX(s, igc, gpx, "JOHN SMITH", "IGC", 7).Fixes;
        benchmark::DoNotOptimize(gpx.data());
    }
    Report(state, fixes);
}
BENCHMARK(BM_IGC_To_GPX)->Unit(benchmark::kMillisecond);

void BM_Fan_Out(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process number keeps two runs at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("qv_bench_fan_out_" + std::to_string(::getpid()));
    fs::create_directories(dir / "task");
    std::string track;
    // Prepared before the loop, so the making and reading of the synthetic flight are not in the
    // measured time.
    qv::Convert_IGC_Text_To_Track(qv::test::Synthetic_IGC(Fixes, true), track);
    const std::string track_path = (dir / "trk0.csv").string();
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the loop uses it.
    std::ofstream(track_path, std::ios::binary) << track;
    qv::Program_State s;
    s.Task_Loaded = qv::True_Flag;
    s.Comp_ID = "CAPE05";
    s.Task_Number = 3;
    s.Task_Date = qv::Make_Date(2005, 7, 25);
    s.Task_Directory = (dir / "task").string();
    s.Current_Pilot.Pilot_Number = 7;
    s.IGC_Long_Name_Copy = s.IGC_Short_Name_Copy = s.Create_KML = s.Create_GPX = "Y";
    Fixed_Clock clock;
    qv::Services services;
    // Services keeps a bare pointer, so the clock must outlive it; declared earlier, it is
    // destroyed later.
    services.clock = &clock;
    qv::IGC_Writer writer(s, clock);
    qv::Track_Colour_Picker colours;
    std::size_t failures = 0;
    for (auto _ : state)
        failures += qv::CSVtoTaskxxIGC(s, services, writer, colours, track_path).size();
    // Cleared away before the failures are looked at, so a failed step does not leave the folder
    // behind.
    fs::remove_all(dir);
    if (failures) state.SkipWithError("a step of the fan-out failed");
}
BENCHMARK(BM_Fan_Out)->Unit(benchmark::kMillisecond);

} // namespace
