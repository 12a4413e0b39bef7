// The fold of 1 + 2, or of 1.5 * 2.25 with `real`, made `count` times (1,000
// unless given): the program in which callgrind.sh counts the instructions of
// BuildBinaryOperation. Every fold is checked, so the count is never that of
// an unfolded path. The REAL product is the same every time, so after the
// first fold its record is a hit in the pool, as in qortime's REAL fold.
#include <qorgraph.h>

#include "graph/graph_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long DEFAULT_FOLDS = 1000;
// More folds than this would not fit the graph's 32-bit counters.
constexpr long MOST_FOLDS = 100'000'000;
constexpr int LINE = 12;

REAL64 realLeft = {1.5, -1, 1};
REAL64 realRight = {2.25, -1, 2};
constexpr double REAL_PRODUCT = 3.375;

unsigned long OnceConstant(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags |= SNODE_CONSTANT;
    return node;
}

bool FoldedIntegers(_sgraph* graph) {
    const unsigned long left = OnceConstant(graph, SnodeInteger(graph, 1, LINE));
    const unsigned long right = OnceConstant(graph, SnodeInteger(graph, 2, LINE));
    const unsigned long sum = BuildBinaryOperation(graph, OP_ADD, left, right);
    return SnodeAt(graph, sum).type == NODE_INTEGER && SnodeAt(graph, sum).value == 3;
}

bool FoldedReals(_sgraph* graph) {
    const unsigned long left = OnceConstant(graph, SnodeReal(graph, &realLeft, LINE));
    const unsigned long right = OnceConstant(graph, SnodeReal(graph, &realRight, LINE));
    const unsigned long product = BuildBinaryOperation(graph, OP_MULTIPLY, left, right);
    if (SnodeAt(graph, product).type != NODE_REAL)
        return false;
    REAL64 folded;
    std::memcpy(&folded, reinterpret_cast<const void*>(SnodeAt(graph, product).value),
                sizeof folded);
    return folded.value == REAL_PRODUCT;
}

} // namespace

int main(int argc, char** argv) {
    const long folds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : DEFAULT_FOLDS;
    const bool reals = argc > 2 && std::strcmp(argv[2], "real") == 0;
    if (folds < 1 || folds > MOST_FOLDS || (argc > 2 && !reals) || argc > 3) {
        std::fprintf(stderr, "usage: fold_once [folds, 1 to %ld] [real]\n", MOST_FOLDS);
        return 2;
    }
    MemPoolInit();
    // Room for every operand and result: the array never grows meanwhile.
    _sgraph* graph = Sgraph(static_cast<unsigned int>(3 * folds + 2));
    for (long i = 0; i < folds; ++i) {
        if (!(reals ? FoldedReals(graph) : FoldedIntegers(graph))) {
            std::fprintf(stderr, "fold_once: %s did not fold\n", reals ? "1.5 * 2.25" : "1 + 2");
            return 1;
        }
    }
    SgraphDelete(graph);
    MemPoolDelete();
    std::printf("%ld folds of %s\n", folds, reals ? "1.5 * 2.25" : "1 + 2");
    return 0;
}
