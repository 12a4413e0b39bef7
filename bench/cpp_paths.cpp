// Each path twice, statement for statement: the C one as a front end in C
// writes it (indices, graph->nodes[index] for the flag), the C++ one as a
// front end on qorgraph.hpp writes it (handles, constant(), Op codes).
#include "cpp_paths.h"

#include "fixture.h"
#include "operands.h"

namespace {

constexpr int PATH_LINE = 3;

// Wraps around the name list, so term 257 gets names[1]. The list must hold at least
// BENCH_SHAPE_NAMES entries, and the pointer is good only while its string lives unchanged. As the
// count is a power of two and `i` is unsigned, the remainder costs a mask, not a division.
const char* PathName(const std::vector<std::string>& names, uint32_t i) {
    return names[i % BENCH_SHAPE_NAMES].c_str();
}

// The C fold loops, written once over how they reach the graph: `graphOf`
// answers it from a register or reads it from the front end's state.
template <typename GraphOf>
unsigned long CIntegerFolds(GraphOf graphOf, uint32_t folds) {
    // Stays 0 when `folds` is 0, an index that no operand or result has.
    unsigned long result = 0;
    for (uint32_t i = 0; i < folds; ++i) {
        const unsigned long left =
            SnodeInteger(graphOf(), BENCH_INTEGER_LEFTS[i % BENCH_OPERAND_VALUES], PATH_LINE);
        // Both operands need this flag before the operation is built, or it would make an ordinary
        // operator node instead of folding. The record is reached by index through the graph
        // again, so no pointer into the array is held across a call that adds a node.
        graphOf()->nodes[left].flags |= SNODE_CONSTANT;
        const unsigned long right = SnodeInteger(graphOf(), BENCH_INTEGER_RIGHT, PATH_LINE);
        graphOf()->nodes[right].flags |= SNODE_CONSTANT;
        // Only the last index is kept, but each fold leaves three nodes behind. On a freshly reset
        // graph the first result is node 3 and the second node 6.
        result = BuildBinaryOperation(graphOf(), OP_ADD, left, right);
    }
    return result;
}

template <typename GraphOf>
unsigned long CRealFolds(GraphOf graphOf, uint32_t folds) {
    unsigned long result = 0;
    for (uint32_t i = 0; i < folds; ++i) {
        // Unlike the integer loop, this hands over the address of the operand, not its value, so
        // the shared operands must stay in place and unchanged while the nodes are in use.
        const unsigned long left =
            SnodeReal(graphOf(), &benchRealLefts[i % BENCH_OPERAND_VALUES], PATH_LINE);
        graphOf()->nodes[left].flags |= SNODE_CONSTANT;
        const unsigned long right = SnodeReal(graphOf(), &benchRealRight, PATH_LINE);
        graphOf()->nodes[right].flags |= SNODE_CONSTANT;
        result = BuildBinaryOperation(graphOf(), OP_MULTIPLY, left, right);
    }
    return result;
}

} // namespace

// Writing each record once brings its memory in before any timing starts. The caller owns the
// returned Graph and has nothing to delete by hand.
qorgraph::Graph BenchCppTouchedGraph(uint32_t records) {
    qorgraph::Graph graph(records + 2);
    for (uint32_t i = 0; i < records; ++i)
        graph.add(qorgraph::NodeType::Identifier, 1);
    // Drops the nodes but leaves the touched array for the caller to fill.
    graph.reset();
    return graph;
}

// Builds a left-leaning chain: the sum so far is the left operand of the next operation. With
// `terms` = 2 the nodes are a, b, a + b, c, (a + b) + c, five in all. Term 0 is made before the
// loop, so `terms` counts operations, and 0 gives a lone identifier. The leaves carry no constant
// flag, so nothing folds.
unsigned long BenchCSum(_sgraph* graph, uint32_t terms, const std::vector<std::string>& names) {
    unsigned long sum = SnodeIdentifier(graph, PathName(names, 0), PATH_LINE);
    for (uint32_t i = 1; i <= terms; ++i)
        sum = BuildBinaryOperation(graph, OP_ADD, sum,
                                   SnodeIdentifier(graph, PathName(names, i), PATH_LINE));
    return sum;
}

unsigned long BenchCStateSum(BenchCState& state, uint32_t terms,
                             const std::vector<std::string>& names) {
    unsigned long sum = SnodeIdentifier(state.graph, PathName(names, 0), PATH_LINE);
    for (uint32_t i = 1; i <= terms; ++i)
        sum = BuildBinaryOperation(state.graph, OP_ADD, sum,
                                   SnodeIdentifier(state.graph, PathName(names, i), PATH_LINE));
    return sum;
}

unsigned long BenchCppSum(qorgraph::Graph& graph, uint32_t terms,
                          const std::vector<std::string>& names) {
    using qorgraph::caller_keeps;
    // caller_keeps says that the text outlives its use by the graph, so `names` must not change or
    // go away before the nodes do.
    qorgraph::Node sum = graph.identifier(caller_keeps(PathName(names, 0)), PATH_LINE);
    for (uint32_t i = 1; i <= terms; ++i)
        sum = graph.binary(qorgraph::Op::Add, sum,
                           graph.identifier(caller_keeps(PathName(names, i)), PATH_LINE));
    return sum.index();
}

unsigned long BenchCIntegerFolds(_sgraph* graph, uint32_t folds) {
    // Captures the pointer by value, so the loop can hold it in a register.
    return CIntegerFolds([graph] { return graph; }, folds);
}

unsigned long BenchCStateIntegerFolds(BenchCState& state, uint32_t folds) {
    // Captures the state by reference, so each of the five graphOf() calls in a fold goes through
    // `state` for the graph.
    return CIntegerFolds([&state] { return state.graph; }, folds);
}

unsigned long BenchCppIntegerFolds(qorgraph::Graph& graph, uint32_t folds) {
    qorgraph::Node result;
    for (uint32_t i = 0; i < folds; ++i) {
        // constant() flags the node and hands its handle back, which joins the two C statements,
        // make and flag, into one expression.
        const qorgraph::Node left =
            graph.integer(BENCH_INTEGER_LEFTS[i % BENCH_OPERAND_VALUES], PATH_LINE).constant();
        const qorgraph::Node right = graph.integer(BENCH_INTEGER_RIGHT, PATH_LINE).constant();
        result = graph.binary(qorgraph::Op::Add, left, right);
    }
    return result.index();
}

unsigned long BenchCRealFolds(_sgraph* graph, uint32_t folds) {
    return CRealFolds([graph] { return graph; }, folds);
}

unsigned long BenchCStateRealFolds(BenchCState& state, uint32_t folds) {
    return CRealFolds([&state] { return state.graph; }, folds);
}

unsigned long BenchCppRealFolds(qorgraph::Graph& graph, uint32_t folds) {
    using qorgraph::caller_keeps;
    qorgraph::Node result;
    for (uint32_t i = 0; i < folds; ++i) {
        // caller_keeps wraps an address here, the same one that the C loop passes to SnodeReal, so
        // both sides refer to the same operand values.
        const qorgraph::Node left =
            graph.real(caller_keeps(&benchRealLefts[i % BENCH_OPERAND_VALUES]), PATH_LINE)
                .constant();
        const qorgraph::Node right =
            graph.real(caller_keeps(&benchRealRight), PATH_LINE).constant();
        result = graph.binary(qorgraph::Op::Multiply, left, right);
    }
    return result.index();
}

unsigned long BenchCClone(_sgraph* source, unsigned long root, _sgraph* target) {
    return SgraphClone(source, root, target);
}

// Takes the handle by value and answers an index, so its result has the same form as
// BenchCClone's.
unsigned long BenchCppClone(qorgraph::Node root, qorgraph::Graph& target) {
    return target.clone(root).index();
}
