// What the Google Benchmark cases share beside the fixtures: timing of the
// measured region only and the per-item count that the summary divides by.
#ifndef QORGRAPH_BENCH_BENCH_H
#define QORGRAPH_BENCH_BENCH_H

#include "fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Name of the counter that holds the items one iteration handles; the summary
// divides an iteration's time by it.
#define BENCH_ITEMS_COUNTER "items"

// Every case registers with manual time: only the region inside BenchTimed
// counts, so resets and refills between iterations cost nothing and need no
// PauseTiming (whose own cost would show at the small sizes).
template <typename Work>
void BenchTimed(benchmark::State& state, Work&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
}

// Records that each iteration handled `items` nodes, folds, lookups or marks.
inline void BenchItems(benchmark::State& state, double items) {
    state.counters[BENCH_ITEMS_COUNTER] = items;
}

#endif // QORGRAPH_BENCH_BENCH_H
