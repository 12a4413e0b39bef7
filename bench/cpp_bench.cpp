// The C++ interface (qorgraph.hpp) beside the C one on the common paths: a
// parser's sum, folds of constant operands and a clone, each written through
// both in cpp_paths.cpp. The figure is the C++ time over the C time.
#include "bench.h"
#include "cpp_paths.h"

namespace {

// Binary operations of the sum, folds, and nodes of the cloned tree.
constexpr uint32_t CPP_PARSE_OPERATIONS = 1'000'000;
// A sum of n operations takes n operator nodes and n + 1 identifier leaves, so 1'000'000
// operations need 2'000'001 records. A smaller figure would let the array grow inside the timed
// region.
constexpr uint32_t CPP_PARSE_NODES = 2 * CPP_PARSE_OPERATIONS + 1;
constexpr uint32_t CPP_FOLDS = 100'000;
constexpr uint32_t CPP_CLONE_NODES = 1'000'000;

// Names and graph are made once, before the loop, so an iteration times the building of nodes and
// nothing else.
void CppParseC(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(CPP_PARSE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            benchmark::DoNotOptimize(BenchCSum(graph, CPP_PARSE_OPERATIONS, names));
        });
        // Empties the graph for the next iteration, outside the timed region. Without it the
        // second sum would run past the 2'000'001 touched records and time growth as well.
        SgraphReset(graph);
    }
    BenchItems(state, CPP_PARSE_OPERATIONS);
    SgraphDelete(graph);
}

void CppParseCState(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    // Only the way to the graph differs from CppParseC: the pointer sits in a struct passed by
    // reference, as the C++ case passes its Graph.
    BenchCState front{BenchTouchedGraph(CPP_PARSE_NODES)};
    for (auto _ : state) {
        BenchTimed(state, [&] {
            benchmark::DoNotOptimize(BenchCStateSum(front, CPP_PARSE_OPERATIONS, names));
        });
        SgraphReset(front.graph);
    }
    BenchItems(state, CPP_PARSE_OPERATIONS);
    SgraphDelete(front.graph);
}

void CppParseCpp(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    // Declared after `names`, so it is destroyed first: its identifiers are made from text that
    // the caller promises to keep.
    qorgraph::Graph graph = BenchCppTouchedGraph(CPP_PARSE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            benchmark::DoNotOptimize(BenchCppSum(graph, CPP_PARSE_OPERATIONS, names));
        });
        graph.reset();
    }
    BenchItems(state, CPP_PARSE_OPERATIONS);
}

// The pointer is called once per iteration, not once per fold, so the indirect call is spread over
// 100'000 folds.
void CppFoldC(benchmark::State& state, unsigned long (*folds)(_sgraph*, uint32_t)) {
    // Two operands and a result per fold make 3 * 100'000 = 300'000 records.
    _sgraph* graph = BenchTouchedGraph(BENCH_FOLD_NODES_EACH * CPP_FOLDS);
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(folds(graph, CPP_FOLDS)); });
        SgraphReset(graph);
    }
    BenchItems(state, CPP_FOLDS);
    SgraphDelete(graph);
}

void CppFoldCpp(benchmark::State& state, unsigned long (*folds)(qorgraph::Graph&, uint32_t)) {
    qorgraph::Graph graph = BenchCppTouchedGraph(BENCH_FOLD_NODES_EACH * CPP_FOLDS);
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(folds(graph, CPP_FOLDS)); });
        graph.reset();
    }
    BenchItems(state, CPP_FOLDS);
}

// The source tree is made once, in a Graph, and cloned by both.
struct CppCloneSource {
    // Must stay declared before `root`, whose initializer builds the tree in this graph; members
    // are initialized in declaration order. The extra 2 leaves room for node 0 beside the tree.
    qorgraph::Graph graph{CPP_CLONE_NODES + 2};
    // The builder is the C one and answers an index, which node() turns into a handle. The cast to
    // 32 bits loses nothing for a tree of 1'000'000 nodes.
    qorgraph::Node root = graph.node(static_cast<uint32_t>(BenchTreeChildrenFirst(
        graph.c_graph(), CPP_CLONE_NODES, BenchNames(BENCH_SHAPE_NAMES, BENCH_CLONE_NAME_SEED))));
};

void CppCloneC(benchmark::State& state) {
    const CppCloneSource source;
    _sgraph* target = BenchTouchedGraph(CPP_CLONE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            benchmark::DoNotOptimize(
                BenchCClone(source.graph.c_graph(), source.root.index(), target));
        });
        // Only the copy is dropped; the source stays as it was, so each iteration clones the same
        // tree.
        SgraphReset(target);
    }
    BenchItems(state, CPP_CLONE_NODES);
    SgraphDelete(target);
}

// The root handle alone names what to clone, where the C call needs the source graph and an index.
void CppCloneCpp(benchmark::State& state) {
    const CppCloneSource source;
    qorgraph::Graph target = BenchCppTouchedGraph(CPP_CLONE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(BenchCppClone(source.root, target)); });
        target.reset();
    }
    BenchItems(state, CPP_CLONE_NODES);
}

void CppUnits(benchmark::internal::Benchmark* bench) {
    // Manual time is required here: BenchTimed reports through SetIterationTime, and the library
    // would otherwise go by its own clock, resets included.
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(CppParseC)->Name("cpp/parse/C")->Apply(CppUnits);
BENCHMARK(CppParseCState)->Name("cpp/parse/C_state")->Apply(CppUnits);
BENCHMARK(CppParseCpp)->Name("cpp/parse/C++")->Apply(CppUnits);
BENCHMARK_CAPTURE(CppFoldC, int_add, BenchCIntegerFolds)
    ->Name("cpp/fold/int_add/C")
    ->Apply(CppUnits);
BENCHMARK_CAPTURE(CppFoldCpp, int_add, BenchCppIntegerFolds)
    ->Name("cpp/fold/int_add/C++")
    ->Apply(CppUnits);
BENCHMARK_CAPTURE(CppFoldC, real_mul, BenchCRealFolds)
    ->Name("cpp/fold/real_mul/C")
    ->Apply(CppUnits);
BENCHMARK_CAPTURE(CppFoldCpp, real_mul, BenchCppRealFolds)
    ->Name("cpp/fold/real_mul/C++")
    ->Apply(CppUnits);
BENCHMARK(CppCloneC)->Name("cpp/clone/C")->Apply(CppUnits);
BENCHMARK(CppCloneCpp)->Name("cpp/clone/C++")->Apply(CppUnits);
