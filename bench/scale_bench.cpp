// Scaling: the cost per node of building, cloning and resetting a graph of
// 10,000 to 10,000,000 nodes. The graph is a parser's long sum a + b + c + ...
// (an IDENTIFIER and an OPERATOR per term, through BuildBinaryOperation);
// every array is touched before the first timed iteration, so what is left
// is the work per node and the caches it falls out of.
#include "bench.h"

#include <cstring>

namespace {

constexpr int kScaleLine = 77;
// Distinct names of the identifiers (a power of two).
constexpr uint32_t kScaleNames = 256;
constexpr uint32_t kScaleNameSeed = 13;

// Terms of a sum of about `nodes` nodes, and the nodes it really takes.
uint32_t ScaleTerms(uint32_t nodes) {
    return nodes / 2;
}
uint32_t ScaleNodes(uint32_t terms) {
    return 2 * terms + 1;
}

// Builds the sum of `terms` terms; answers its root.
unsigned long ScaleBuild(_sgraph* graph, uint32_t terms, const std::vector<std::string>& names) {
    auto name = [&](uint32_t i) { return const_cast<char*>(names[i % kScaleNames].c_str()); };
    unsigned long sum = SnodeIdentifier(graph, name(0), kScaleLine);
    for (uint32_t i = 1; i <= terms; ++i)
        sum = BuildBinaryOperation(graph, OP_ADD, sum, SnodeIdentifier(graph, name(i), kScaleLine));
    return sum;
}

void ScaleBuildCase(benchmark::State& state) {
    const uint32_t terms = ScaleTerms(static_cast<uint32_t>(state.range(0)));
    const std::vector<std::string> names = BenchNames(kScaleNames, kScaleNameSeed);
    _sgraph* graph = BenchTouchedGraph(ScaleNodes(terms));
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(ScaleBuild(graph, terms, names)); });
        SgraphReset(graph);
    }
    BenchItems(state, ScaleNodes(terms));
    SgraphDelete(graph);
}

void ScaleCloneCase(benchmark::State& state) {
    const uint32_t terms = ScaleTerms(static_cast<uint32_t>(state.range(0)));
    const std::vector<std::string> names = BenchNames(kScaleNames, kScaleNameSeed);
    _sgraph* source = BenchTouchedGraph(ScaleNodes(terms));
    const unsigned long root = ScaleBuild(source, terms, names);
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
    const std::vector<std::string> names = BenchNames(kScaleNames, kScaleNameSeed);
    _sgraph* graph = BenchTouchedGraph(ScaleNodes(terms));
    for (auto _ : state) {
        ScaleBuild(graph, terms, names);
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
    const std::vector<_snode> source(records, BenchRecord(NODE_IDENTIFIER, kScaleLine));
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
