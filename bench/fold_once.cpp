// The fold of 1 + 2, made `count` times (1,000 unless given): the program
// in which callgrind.sh counts the instructions of BuildBinaryOperation.
// Every fold is checked, so the count is never that of an unfolded path.
#include <qorgraph.h>

#include "graph/graph_internal.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long DEFAULT_FOLDS = 1000;
// More folds than this would not fit the graph's 32-bit counters.
constexpr long MOST_FOLDS = 100'000'000;
constexpr int LINE = 12;

unsigned long OnceConstant(_sgraph* graph, int value) {
    const unsigned long node = SnodeInteger(graph, value, LINE);
    SnodeAt(graph, node).flags |= SNODE_CONSTANT;
    return node;
}

} // namespace

int main(int argc, char** argv) {
    const long folds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : DEFAULT_FOLDS;
    if (folds < 1 || folds > MOST_FOLDS) {
        std::fprintf(stderr, "usage: fold_once [folds, 1 to %ld]\n", MOST_FOLDS);
        return 2;
    }
    MemPoolInit();
    // Room for every operand and result: the array never grows meanwhile.
    _sgraph* graph = Sgraph(static_cast<unsigned int>(3 * folds + 2));
    for (long i = 0; i < folds; ++i) {
        const unsigned long left = OnceConstant(graph, 1);
        const unsigned long right = OnceConstant(graph, 2);
        const unsigned long sum = BuildBinaryOperation(graph, OP_ADD, left, right);
        if (SnodeAt(graph, sum).type != NODE_INTEGER || SnodeAt(graph, sum).value != 3) {
            std::fprintf(stderr, "fold_once: 1 + 2 did not fold to INTEGER 3\n");
            return 1;
        }
    }
    SgraphDelete(graph);
    MemPoolDelete();
    std::printf("%ld folds of 1 + 2\n", folds);
    return 0;
}
