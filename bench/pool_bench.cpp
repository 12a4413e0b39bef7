// Interning: MPAlloc beside an unordered_set of string views over an arena
// (BenchArena), the interning a front end would write with the standard library. Hits look
// up strings already pooled; misses fill an empty pool. The pool's 4,099
// buckets never grow, so at 64,000 strings its chains are about 16 long.
#include "bench.h"

namespace {

// Seeds of the names and of the lookup order, fixed so every run is the same.

// Each name with its terminating zero, as the folder interns texts.
unsigned long PoolLength(const std::string& name) {
    return static_cast<unsigned long>(name.size() + 1);
}

// Leaves the process-wide pool empty, as the other cases expect it.
void PoolRestart() {
    MemPoolDelete();
    MemPoolInit();
}

void PoolHitMPAlloc(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> names = BenchNames(count, BENCH_POOL_NAME_SEED);
    const std::vector<const std::string*> order = BenchShuffled(names, BENCH_POOL_ORDER_SEED);
    PoolRestart();
    for (const std::string& name : names)
        MPAlloc(const_cast<char*>(name.c_str()), PoolLength(name));
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (const std::string* name : order)
                benchmark::DoNotOptimize(
                    MPAlloc(const_cast<char*>(name->c_str()), PoolLength(*name)));
        });
    }
    BenchItems(state, static_cast<double>(count));
    PoolRestart();
}

void PoolHitSet(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> names = BenchNames(count, BENCH_POOL_NAME_SEED);
    const std::vector<const std::string*> order = BenchShuffled(names, BENCH_POOL_ORDER_SEED);
    BenchArena set;
    for (const std::string& name : names)
        BenchArenaIntern(set, name.c_str(), PoolLength(name));
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (const std::string* name : order)
                benchmark::DoNotOptimize(BenchArenaIntern(set, name->c_str(), PoolLength(*name)));
        });
    }
    BenchItems(state, static_cast<double>(count));
}

void PoolMissMPAlloc(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> names = BenchNames(count, BENCH_POOL_NAME_SEED);
    const std::vector<const std::string*> order = BenchShuffled(names, BENCH_POOL_ORDER_SEED);
    for (auto _ : state) {
        PoolRestart();
        BenchTimed(state, [&] {
            for (const std::string* name : order)
                benchmark::DoNotOptimize(
                    MPAlloc(const_cast<char*>(name->c_str()), PoolLength(*name)));
        });
    }
    BenchItems(state, static_cast<double>(count));
    PoolRestart();
}

void PoolMissSet(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> names = BenchNames(count, BENCH_POOL_NAME_SEED);
    const std::vector<const std::string*> order = BenchShuffled(names, BENCH_POOL_ORDER_SEED);
    for (auto _ : state) {
        BenchArena set;
        BenchTimed(state, [&] {
            for (const std::string* name : order)
                benchmark::DoNotOptimize(BenchArenaIntern(set, name->c_str(), PoolLength(*name)));
        });
    }
    BenchItems(state, static_cast<double>(count));
}

// The string counts of every pool case.
void PoolSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(4000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(PoolHitMPAlloc)->Name("pool/hit/MPAlloc")->Apply(PoolSizes);
BENCHMARK(PoolHitSet)->Name("pool/hit/unordered_set")->Apply(PoolSizes);
BENCHMARK(PoolMissMPAlloc)->Name("pool/miss/MPAlloc")->Apply(PoolSizes);
BENCHMARK(PoolMissSet)->Name("pool/miss/unordered_set")->Apply(PoolSizes);
