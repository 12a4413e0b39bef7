// Scaling: the cost per node of building, cloning and resetting a graph of
// 10,000 to 10,000,000 nodes. The graph is a parser's long sum a + b + c + ...
// (an IDENTIFIER and an OPERATOR per term, through BuildBinaryOperation;
// shapes.cpp);
// every array is touched before the first timed iteration, so what is left
// is the work per node and the caches it falls out of.
#include "bench.h"

#include <cstring>

namespace {

// Distinct names of the identifiers (a power of two).
constexpr uint32_t SCALE_NAMES = 256;
constexpr uint32_t SCALE_NAME_SEED = 13;

// Terms of a sum of about `nodes` nodes, and the nodes it really takes.
uint32_t ScaleTerms(uint32_t nodes) {
    return nodes / 2;
}
uint32_t ScaleNodes(uint32_t terms) {
    return 2 * terms + 1;
}

void ScaleBuildCase(benchmark::State& state) {
    const uint32_t terms = ScaleTerms(static_cast<uint32_t>(state.range(0)));
    const std::vector<std::string> names = BenchNames(SCALE_NAMES, SCALE_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(ScaleNodes(terms));
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(BenchSum(graph, terms, names)); });
        SgraphReset(graph);
    }
    BenchItems(state, ScaleNodes(terms));
    SgraphDelete(graph);
}

void ScaleCloneCase(benchmark::State& state) {
    const uint32_t terms = ScaleTerms(static_cast<uint32_t>(state.range(0)));
    const std::vector<std::string> names = BenchNames(SCALE_NAMES, SCALE_NAME_SEED);
    _sgraph* source = BenchTouchedGraph(ScaleNodes(terms));
    const unsigned long root = BenchSum(source, terms, names);
    _sgraph* target = BenchTouchedGraph(ScaleNodes(terms));
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(SgraphClone(source, root, target)); });
        SgraphReset(target);
    }
    BenchItems(state, ScaleNodes(terms));
    SgraphDelete(target);
    SgraphDelete(source);
}

void ScaleResetCase(benchmark::State& state) {
    const uint32_t terms = ScaleTerms(static_cast<uint32_t>(state.range(0)));
    const std::vector<std::string> names = BenchNames(SCALE_NAMES, SCALE_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(ScaleNodes(terms));
    for (auto _ : state) {
        BenchSum(graph, terms, names);
        BenchTimed(state, [&] { SgraphReset(graph); });
    }
    BenchItems(state, ScaleNodes(terms));
    SgraphDelete(graph);
}

// The memory hierarchy's own spread: memcpy of as many records, between
// arrays already touched. A pass that touches every record cannot be flatter
// than this once its array leaves the caches.
void ScaleMemcpyCase(benchmark::State& state) {
    const auto records = static_cast<size_t>(state.range(0));
    const std::vector<_snode> source(records, BenchRecord(NODE_IDENTIFIER, 1));
    std::vector<_snode> target(records);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            std::memcpy(target.data(), source.data(), records * sizeof(_snode));
            benchmark::ClobberMemory();
        });
    }
    BenchItems(state, static_cast<double>(records));
}

// The sizes of every scaling case, in nodes.
void ScaleSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000);
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(ScaleBuildCase)->Name("scale/build")->Apply(ScaleSizes);
BENCHMARK(ScaleCloneCase)->Name("scale/clone")->Apply(ScaleSizes);
BENCHMARK(ScaleResetCase)->Name("scale/reset")->Apply(ScaleSizes);
BENCHMARK(ScaleMemcpyCase)->Name("scale/memcpy")->Apply(ScaleSizes);
