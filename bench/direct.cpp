// Folding's operands, and what each fold does when written out directly:
// compute, check, intern, make the node with the typed constructor. The
// operands are made and flagged for each fold, as a front end makes them.
#include "fixture.h"
#include "operands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FOLD_LINE = 21;

char textLefts[BENCH_OPERAND_VALUES][8] = {"abc", "de", "fghi", "j", "klmno", "pq", "rst", "uvwx"};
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

const REAL64* FoldReal(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value);
}

} // namespace

unsigned long BenchIntegers(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left = FoldConstant(
        graph, SnodeInteger(graph, BENCH_INTEGER_LEFTS[i % BENCH_OPERAND_VALUES], FOLD_LINE));
    *right = FoldConstant(graph, SnodeInteger(graph, BENCH_INTEGER_RIGHT, FOLD_LINE));
    return left;
}

unsigned long BenchReals(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left =
        FoldConstant(graph, SnodeReal(graph, &benchRealLefts[i % BENCH_OPERAND_VALUES], FOLD_LINE));
    *right = FoldConstant(graph, SnodeReal(graph, &benchRealRight, FOLD_LINE));
    return left;
}

unsigned long BenchTexts(_sgraph* graph, uint32_t i, unsigned long* right) {
    const unsigned long left =
        FoldConstant(graph, SnodeString(graph, textLefts[i % BENCH_OPERAND_VALUES], FOLD_LINE));
    *right = FoldConstant(graph, SnodeString(graph, textRight, FOLD_LINE));
    return left;
}

unsigned long BenchDirectIntegerAdd(_sgraph* graph, unsigned long left, unsigned long right) {
    int sum;
    const auto a = static_cast<int>(SnodeAt(graph, left).value);
    const auto b = static_cast<int>(SnodeAt(graph, right).value);
    if (__builtin_add_overflow(a, b, &sum))
        return 0;
    return FoldResult(graph, SnodeInteger(graph, sum, SnodeAt(graph, left).line));
}

namespace {

// A REAL result of `value` on the left operand's line: none when it is not
// finite, else the pooled record as the folder makes it.
unsigned long FoldRealResult(_sgraph* graph, unsigned long left, double value, int16_t decimals) {
    if (!std::isfinite(value))
        return 0;
    REAL64 result;
    result.value = value;
    result.digits = -1;
    result.decimals = decimals;
    auto* pooled =
        reinterpret_cast<REAL64*>(MPAlloc(reinterpret_cast<char*>(&result), sizeof result));
    return FoldResult(graph, SnodeReal(graph, pooled, SnodeAt(graph, left).line));
}

} // namespace

unsigned long BenchDirectRealMultiply(_sgraph* graph, unsigned long left, unsigned long right) {
    const REAL64* a = FoldReal(graph, left);
    const REAL64* b = FoldReal(graph, right);
    return FoldRealResult(graph, left, a->value * b->value,
                          static_cast<int16_t>(a->decimals + b->decimals));
}

unsigned long BenchDirectRealAdd(_sgraph* graph, unsigned long left, unsigned long right) {
    const REAL64* a = FoldReal(graph, left);
    const REAL64* b = FoldReal(graph, right);
    return FoldRealResult(graph, left, a->value + b->value, std::max(a->decimals, b->decimals));
}
