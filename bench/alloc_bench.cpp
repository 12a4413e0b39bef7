// Node allocation: Snode beside push_back of the same record into a vector,
// once into memory already touched (the steady state of a front end that
// resets its graph between units) and once growing from nothing (first-touch
// page faults dominate both there).
#include "bench.h"

namespace {

// Nodes handed out per iteration.
constexpr uint32_t ALLOC_NODES = 10'000'000;
// Line number given to every node; any value does.
constexpr int ALLOC_LINE = 12;
// The capacity the growing graph starts from, the smallest there is.
constexpr unsigned int ALLOC_FIRST_CAPACITY = 2;

void AllocResetSnode(benchmark::State& state) {
    _sgraph* graph = BenchTouchedGraph(ALLOC_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < ALLOC_NODES; ++i)
                Snode(graph, NODE_IDENTIFIER, ALLOC_LINE);
        });
        SgraphReset(graph);
    }
    BenchItems(state, ALLOC_NODES);
    SgraphDelete(graph);
}

void AllocResetVector(benchmark::State& state) {
    std::vector<_snode> nodes(ALLOC_NODES);
    nodes.clear();
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < ALLOC_NODES; ++i)
                nodes.push_back(BenchRecord(NODE_IDENTIFIER, ALLOC_LINE));
        });
        benchmark::DoNotOptimize(nodes.data());
        nodes.clear();
    }
    BenchItems(state, ALLOC_NODES);
}

void AllocGrowSnode(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            _sgraph* graph = Sgraph(ALLOC_FIRST_CAPACITY);
            for (uint32_t i = 0; i < ALLOC_NODES; ++i)
                Snode(graph, NODE_IDENTIFIER, ALLOC_LINE);
            SgraphDelete(graph);
        });
    }
    BenchItems(state, ALLOC_NODES);
}

void AllocGrowVector(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            std::vector<_snode> nodes;
            for (uint32_t i = 0; i < ALLOC_NODES; ++i)
                nodes.push_back(BenchRecord(NODE_IDENTIFIER, ALLOC_LINE));
            benchmark::DoNotOptimize(nodes.data());
        });
    }
    BenchItems(state, ALLOC_NODES);
}

} // namespace

BENCHMARK(AllocResetSnode)
    ->Name("alloc/reset/Snode")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AllocResetVector)
    ->Name("alloc/reset/vector")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AllocGrowSnode)->Name("alloc/grow/Snode")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AllocGrowVector)
    ->Name("alloc/grow/vector")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
