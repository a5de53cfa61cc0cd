// The IGC reader and writer on a 10-hour flight at 1 s (36,000 B records),
// with CR LF and with LF line ends. Bytes are the IGC file's bytes.
#include "core/date_time.h"
#include "core/program_state.h"
#include "formats/igc_reader.h"
#include "formats/igc_writer.h"
#include "formats/synthetic_igc.h"

#include "bench_clock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Fixes = 36000;

using qv::bench::Fixed_Clock;

// Both figures are for one iteration and are multiplied here by the iterations run. The size is
// that of the IGC text, whether it was the input (reader) or the output (writer).
void Report(benchmark::State& state, std::size_t igc_bytes, long fixes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(igc_bytes));
    state.counters["fixes/s"] =
        benchmark::Counter(static_cast<double>(fixes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_Convert_IGC_To_Track(benchmark::State& state) {
    // Argument 1 gives CR LF line ends, 0 gives LF. The LF text is a byte shorter per line, so
    // compare the two runs by fixes/s rather than by bytes.
    const std::string igc = qv::test::Synthetic_IGC(Fixes, state.range(0) != 0);
    std::string track;
    long fixes = 0;
    for (auto _ : state) {
        track.clear();
        fixes = qv::Convert_IGC_Text_To_Track(igc, track).Fixes;
        benchmark::DoNotOptimize(track.data());
    }
    if (fixes != Fixes) state.SkipWithError("not every fix was read");
    Report(state, igc.size(), fixes);
}
BENCHMARK(BM_Convert_IGC_To_Track)->ArgName("crlf")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CSVtoIGC(benchmark::State& state) {
    std::string track;
    // The writer's input comes from the reader, once and outside the timed loop.
    qv::Convert_IGC_Text_To_Track(qv::test::Synthetic_IGC(Fixes, true), track);
    qv::Program_State s;
    s.Task_Loaded = qv::True_Flag;
    s.Comp_ID = "CAPE05";
    s.Task_Number = 3;
    s.Turnpoint_Count = 2;
    s.Time_Zone = 2;
    Fixed_Clock clock;
    qv::IGC_Writer writer(s, clock);
    std::string igc;
    long fixes = 0;
    for (auto _ : state) {
        igc.clear();
        fixes = writer.Write_IGC_Text(track, igc, nullptr).Fixes;
        benchmark::DoNotOptimize(igc.data());
    }
    if (fixes != Fixes) state.SkipWithError("not every fix was written");
    // The text is cleared at the start of an iteration, not at its end, so it still holds the last
    // output here and its size is one flight's bytes.
    Report(state, igc.size(), fixes);
}
BENCHMARK(BM_CSVtoIGC)->Unit(benchmark::kMillisecond);

} // namespace
