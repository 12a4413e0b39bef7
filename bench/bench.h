// What the benchmark cases share: timing of the measured region only, the
// per-item count that the summary divides by, graphs whose array is already
// touched, and reproducible identifier-like names.
#ifndef QORGRAPH_BENCH_BENCH_H
#define QORGRAPH_BENCH_BENCH_H

#include <qorgraph.h>

#include "graph/graph_internal.h"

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

// A graph with room for `records` nodes after node 0 without growth, each of
// them written once and then reset: the array a front end meets from its
// second compiled unit on.
_sgraph* BenchTouchedGraph(uint32_t records);

// `count` distinct identifier-like names, 4 to 12 bytes of mixed-case letters,
// digits and underscores, the same for the same seed on every run.
std::vector<std::string> BenchNames(size_t count, uint32_t seed);

// The names of `names` in an order drawn from `seed`: lookups do not walk the
// pool in the order it was filled.
std::vector<const std::string*> BenchShuffled(const std::vector<std::string>& names, uint32_t seed);

// The record that Snode writes, for the baselines that store it themselves.
inline _snode BenchRecord(uint8_t type, int line) {
    _snode record{};
    record.type = type;
    record.line = static_cast<uint16_t>(line);
    return record;
}

#endif // QORGRAPH_BENCH_BENCH_H
