/*
 * Times a single Get_Distance call per iteration.
 */
#include "core/geodesy.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Get_Distance(benchmark::State& state) {
    qv::Lat_Lon p{-25.7461, 28.1881}, q{-26.2041, 28.0473};
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(qv::Get_Distance(p, q));
        // A billionth of a degree each time, so successive calls do not get the same input.
        p.Lat += 1e-9;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Get_Distance);

} // namespace
