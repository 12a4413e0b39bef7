// The pool cases of bench/pool_cases.h on Google Benchmark: every operation of
// both pools at 1,000 to 4,000,000 strings, each beside its standard
// container (pool/<case>/library/<size> and pool/<case>/std/<size>). Each
// iteration is one side's round, timed by the side itself.
#include "bench.h"
#include "pool_cases.h"

#include <iterator>
#include <memory>

namespace {

// The names of the largest size, drawn once; each size takes a prefix.
const std::vector<std::string>& PoolNames() {
    static const std::vector<std::string> names =
        BenchNames(std::end(BENCH_POOL_SIZES)[-1], BENCH_POOL_NAME_SEED);
    return names;
}

void PoolSide(benchmark::State& state, BenchPoolSide side) {
    const auto count = static_cast<size_t>(state.range(0));
    const BenchPoolKeys keys = BenchPoolKeysOf(PoolNames(), count);
    for (auto _ : state)
        state.SetIterationTime(side(keys));
    BenchItems(state, static_cast<double>(count));
}

// Registered before main runs, as BENCHMARK does, one name per case and side.
const bool registered = [] {
    for (size_t c = 0; c < BENCH_POOL_CASE_COUNT; ++c) {
        const BenchPoolCase& poolCase = BENCH_POOL_CASES[c];
        const std::pair<const char*, BenchPoolSide> sides[] = {{"library", poolCase.library},
                                                               {"std", poolCase.baseline}};
        for (const auto& [kind, side] : sides) {
            const std::string name = std::string("pool/") + poolCase.name + "/" + kind;
            auto* bench = benchmark::RegisterBenchmark(name.c_str(), PoolSide, side);
            for (const uint32_t size : BENCH_POOL_SIZES)
                bench->Arg(size);
            bench->UseManualTime()->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
