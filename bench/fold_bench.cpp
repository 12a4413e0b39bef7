// Folding: BuildBinaryOperation on two constant operands beside doing the
// same work directly (direct.cpp). The operands are made and flagged inside
// the loop in both, as a front end makes them.
#include "bench.h"

#include <cstring>

namespace {

// Room for a concatenation of the two longest operand texts.
constexpr size_t FOLD_TEXT_ROOM = 64;

// The STRING + STRING fold written out: join on the stack, intern, make the
// node with the folder's own constructor, which converts no characters.
unsigned long DirectTextAdd(_sgraph* graph, unsigned long left, unsigned long right) {
    const auto* a = reinterpret_cast<const char*>(SnodeAt(graph, left).value);
    const auto* b = reinterpret_cast<const char*>(SnodeAt(graph, right).value);
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    char sum[FOLD_TEXT_ROOM];
    if (lengthA + lengthB >= sizeof sum)
        return 0;
    std::memcpy(sum, a, lengthA);
    std::memcpy(sum + lengthA, b, lengthB + 1);
    char* pooled = MPAlloc(sum, static_cast<unsigned long>(lengthA + lengthB + 1));
    const unsigned long node = SnodeStringRaw(graph, pooled, SnodeAt(graph, left).line);
    SnodeAt(graph, node).flags = SNODE_CONSTANT;
    return node;
}

// Folds per iteration; each makes two operands and one result.
constexpr uint32_t FOLD_OPERATIONS = 100'000;
constexpr uint32_t FOLD_NODES = BENCH_FOLD_NODES_EACH * FOLD_OPERATIONS;

// A fold through the library; the first result is checked to be a constant
// of `type`, so the case never measures the unfolded path by mistake.
void FoldLibrary(benchmark::State& state, BenchFoldOperands operands, int op, NODETYPE type) {
    _sgraph* graph = BenchTouchedGraph(FOLD_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < FOLD_OPERATIONS; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                benchmark::DoNotOptimize(BuildBinaryOperation(graph, op, left, right));
            }
        });
        if (SnodeAt(graph, 3).type != type || SnodeAt(graph, 3).flags != SNODE_CONSTANT)
            state.SkipWithError("the operation did not fold");
        SgraphReset(graph);
    }
    BenchItems(state, FOLD_OPERATIONS);
    SgraphDelete(graph);
}

void FoldDirectly(benchmark::State& state, BenchFoldOperands operands, BenchFoldDirect direct) {
    _sgraph* graph = BenchTouchedGraph(FOLD_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < FOLD_OPERATIONS; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                benchmark::DoNotOptimize(direct(graph, left, right));
            }
        });
        SgraphReset(graph);
    }
    BenchItems(state, FOLD_OPERATIONS);
    SgraphDelete(graph);
}

void FoldUnits(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK_CAPTURE(FoldLibrary, int_add, BenchIntegers, OP_ADD, NODE_INTEGER)
    ->Name("fold/int_add/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, int_add, BenchIntegers, BenchDirectIntegerAdd)
    ->Name("fold/int_add/direct")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldLibrary, real_mul, BenchReals, OP_MULTIPLY, NODE_REAL)
    ->Name("fold/real_mul/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, real_mul, BenchReals, BenchDirectRealMultiply)
    ->Name("fold/real_mul/direct")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldLibrary, string_add, BenchTexts, OP_ADD, NODE_STRING)
    ->Name("fold/string_add/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, string_add, BenchTexts, DirectTextAdd)
    ->Name("fold/string_add/direct")
    ->Apply(FoldUnits);
