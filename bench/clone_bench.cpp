// Cloning: SgraphClone of a balanced expression tree (in both layouts) and of
// a long list, beside two baselines: memcpy of the same records (a copy that
// follows no link and renumbers nothing) and the walk that reads the same
// nodes in the clone's order through the same kind of stack and copies
// nothing (shapes.cpp), the clone's real floor. The target's array is
// touched beforehand.
#include "bench.h"

#include <cstring>

namespace {

// Nodes of the tree and members of the list.
constexpr uint32_t CLONE_NODES = 1'000'000;

using CloneBuilder = unsigned long (*)(_sgraph*, uint32_t, const std::vector<std::string>&);

// The source graph a case clones, and its first node.
struct CloneSource {
    _sgraph* graph;
    unsigned long root;
};

CloneSource CloneMake(CloneBuilder build) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_CLONE_NAME_SEED);
    _sgraph* graph = Sgraph(CLONE_NODES + 2);
    return {graph, build(graph, CLONE_NODES, names)};
}

void CloneSgraphClone(benchmark::State& state, CloneBuilder build) {
    const CloneSource source = CloneMake(build);
    _sgraph* target = BenchTouchedGraph(CLONE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            benchmark::DoNotOptimize(SgraphClone(source.graph, source.root, target));
        });
        if (target->count != CLONE_NODES + 1)
            state.SkipWithError("the copy does not have as many nodes as its source");
        SgraphReset(target);
    }
    BenchItems(state, CLONE_NODES);
    SgraphDelete(target);
    SgraphDelete(source.graph);
}

void CloneWalk(benchmark::State& state, CloneBuilder build) {
    const CloneSource source = CloneMake(build);
    for (auto _ : state) {
        uint32_t visited = 0;
        BenchTimed(state, [&] { visited = BenchWalk(source.graph, source.root); });
        if (visited != CLONE_NODES)
            state.SkipWithError("the walk did not read every node");
    }
    BenchItems(state, CLONE_NODES);
    SgraphDelete(source.graph);
}

void CloneMemcpy(benchmark::State& state, CloneBuilder build) {
    const CloneSource source = CloneMake(build);
    std::vector<_snode> target(CLONE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            std::memcpy(target.data(), &SnodeAt(source.graph, 1), CLONE_NODES * sizeof(_snode));
            benchmark::ClobberMemory();
        });
    }
    BenchItems(state, CLONE_NODES);
    SgraphDelete(source.graph);
}

void CloneUnits(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(CloneSgraphClone, tree, BenchTreeChildrenFirst)
    ->Name("clone/tree/SgraphClone")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneWalk, tree, BenchTreeChildrenFirst)
    ->Name("clone/tree/walk")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneMemcpy, tree, BenchTreeChildrenFirst)
    ->Name("clone/tree/memcpy")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneSgraphClone, tree_copy, BenchTreeParentsFirst)
    ->Name("clone/tree_copy/SgraphClone")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneWalk, tree_copy, BenchTreeParentsFirst)
    ->Name("clone/tree_copy/walk")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneMemcpy, tree_copy, BenchTreeParentsFirst)
    ->Name("clone/tree_copy/memcpy")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneSgraphClone, list, BenchList)
    ->Name("clone/list/SgraphClone")
    ->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneWalk, list, BenchList)->Name("clone/list/walk")->Apply(CloneUnits);
BENCHMARK_CAPTURE(CloneMemcpy, list, BenchList)->Name("clone/list/memcpy")->Apply(CloneUnits);
