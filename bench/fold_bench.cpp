// Folding: BuildBinaryOperation on two constant operands beside doing the
// same work directly (compute, check, intern, make the node with the typed
// constructor). The operands are made and flagged inside the loop in both,
// as a front end makes them.
#include "bench.h"

#include <cmath>
#include <cstring>

namespace {

// Folds per iteration; each makes two operands and one result.
constexpr uint32_t kFoldOperations = 100'000;
constexpr uint32_t kFoldNodes = 3 * kFoldOperations;
constexpr int kFoldLine = 21;
// Distinct left operands each case cycles through (a power of two), so that
// the results are a handful of pooled entries in both columns.
constexpr uint32_t kFoldValues = 8;
// Room for a concatenation of the two longest operand texts.
constexpr size_t kFoldTextRoom = 64;

const int kIntegers[kFoldValues] = {1, 2, 3, 5, 8, 13, 21, 34};
constexpr int kIntegerRight = 2;

// Operand records and texts, writable because the constructors take them so.
REAL64 realLefts[kFoldValues] = {{1.5, 1, 1}, {2.5, 1, 1}, {3.5, 1, 1}, {4.5, 1, 1},
                                 {5.5, 1, 1}, {6.5, 1, 1}, {7.5, 1, 1}, {8.5, 1, 1}};
REAL64 realRight = {2.25, 1, 2};

char textLefts[kFoldValues][8] = {"abc", "de", "fghi", "j", "klmno", "pq", "rst", "uvwx"};
char textRight[] = "yz ";

// Gives a literal node the constant flag, as the front end does.
unsigned long FoldConstant(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags |= SNODE_CONSTANT;
    return node;
}

// The folded result node: what the direct computation also makes.
unsigned long FoldResult(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags = SNODE_CONSTANT;
    return node;
}

unsigned long FoldIntegers(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left =
        FoldConstant(graph, SnodeInteger(graph, kIntegers[i % kFoldValues], kFoldLine));
    *right = FoldConstant(graph, SnodeInteger(graph, kIntegerRight, kFoldLine));
    return left;
}

unsigned long FoldReals(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left =
        FoldConstant(graph, SnodeReal(graph, &realLefts[i % kFoldValues], kFoldLine));
    *right = FoldConstant(graph, SnodeReal(graph, &realRight, kFoldLine));
    return left;
}

unsigned long FoldTexts(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left =
        FoldConstant(graph, SnodeString(graph, textLefts[i % kFoldValues], kFoldLine));
    *right = FoldConstant(graph, SnodeString(graph, textRight, kFoldLine));
    return left;
}

unsigned long DirectIntegerAdd(_sgraph* graph, unsigned long left, unsigned long right) {
    int sum;
    const auto a = static_cast<int>(SnodeAt(graph, left).value);
    const auto b = static_cast<int>(SnodeAt(graph, right).value);
    if (__builtin_add_overflow(a, b, &sum))
        return 0;
    return FoldResult(graph, SnodeInteger(graph, sum, SnodeAt(graph, left).line));
}

const REAL64* FoldReal(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value);
}

unsigned long DirectRealMultiply(_sgraph* graph, unsigned long left, unsigned long right) {
    const REAL64* a = FoldReal(graph, left);
    const REAL64* b = FoldReal(graph, right);
    REAL64 product;
    product.value = a->value * b->value;
    if (!std::isfinite(product.value))
        return 0;
    product.digits = -1;
    product.decimals = static_cast<int16_t>(a->decimals + b->decimals);
    auto* pooled =
        reinterpret_cast<REAL64*>(MPAlloc(reinterpret_cast<char*>(&product), sizeof product));
    return FoldResult(graph, SnodeReal(graph, pooled, SnodeAt(graph, left).line));
}

unsigned long DirectTextAdd(_sgraph* graph, unsigned long left, unsigned long right) {
    const auto* a = reinterpret_cast<const char*>(SnodeAt(graph, left).value);
    const auto* b = reinterpret_cast<const char*>(SnodeAt(graph, right).value);
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    char sum[kFoldTextRoom];
    if (lengthA + lengthB >= sizeof sum)
        return 0;
    std::memcpy(sum, a, lengthA);
    std::memcpy(sum + lengthA, b, lengthB + 1);
    char* pooled = MPAlloc(sum, static_cast<unsigned long>(lengthA + lengthB + 1));
    return FoldResult(graph, SnodeStringRaw(graph, pooled, SnodeAt(graph, left).line));
}

using FoldOperands = unsigned long (*)(_sgraph*, uint32_t, unsigned long*);
using FoldDirect = unsigned long (*)(_sgraph*, unsigned long, unsigned long);

// A fold through the library; the first result is checked to be a constant
// of `type`, so the case never measures the unfolded path by mistake.
void FoldLibrary(benchmark::State& state, FoldOperands operands, int op, NODETYPE type) {
    _sgraph* graph = BenchTouchedGraph(kFoldNodes);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < kFoldOperations; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                benchmark::DoNotOptimize(BuildBinaryOperation(graph, op, left, right));
            }
        });
        if (SnodeAt(graph, 3).type != type || SnodeAt(graph, 3).flags != SNODE_CONSTANT)
            state.SkipWithError("the operation did not fold");
        SgraphReset(graph);
    }
    BenchItems(state, kFoldOperations);
    SgraphDelete(graph);
}

void FoldDirectly(benchmark::State& state, FoldOperands operands, FoldDirect direct) {
    _sgraph* graph = BenchTouchedGraph(kFoldNodes);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < kFoldOperations; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                benchmark::DoNotOptimize(direct(graph, left, right));
            }
        });
        SgraphReset(graph);
    }
    BenchItems(state, kFoldOperations);
    SgraphDelete(graph);
}

void FoldUnits(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK_CAPTURE(FoldLibrary, int_add, FoldIntegers, OP_ADD, NODE_INTEGER)
    ->Name("fold/int_add/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, int_add, FoldIntegers, DirectIntegerAdd)
    ->Name("fold/int_add/direct")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldLibrary, real_mul, FoldReals, OP_MULTIPLY, NODE_REAL)
    ->Name("fold/real_mul/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, real_mul, FoldReals, DirectRealMultiply)
    ->Name("fold/real_mul/direct")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldLibrary, string_add, FoldTexts, OP_ADD, NODE_STRING)
    ->Name("fold/string_add/BuildBinaryOperation")
    ->Apply(FoldUnits);
BENCHMARK_CAPTURE(FoldDirectly, string_add, FoldTexts, DirectTextAdd)
    ->Name("fold/string_add/direct")
    ->Apply(FoldUnits);
