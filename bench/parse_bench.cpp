// A parser's load: a long sum of identifiers, a + b + c + ..., each operator
// built through BuildBinaryOperation without folding (identifiers are not
// constants). Beside it the same nodes made with SnodeOperator and
// SnodeSetLeftRight (what the folding gate costs) and pushed into a vector
// (what a front end's own array would cost).
#include "bench.h"

namespace {

// Binary operations per iteration; each adds an IDENTIFIER and an OPERATOR.
constexpr uint32_t PARSE_OPERATIONS = 1'000'000;
// Nodes a sum of PARSE_OPERATIONS operations takes: the first identifier,
// then an identifier and an operator per operation.
constexpr uint32_t PARSE_NODES = 2 * PARSE_OPERATIONS + 1;
constexpr int PARSE_LINE = 40;

char* ParseName(const std::vector<std::string>& names, uint32_t i) {
    return const_cast<char*>(names[i % BENCH_SHAPE_NAMES].c_str());
}

void ParseBuildBinaryOperation(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(PARSE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            unsigned long sum = SnodeIdentifier(graph, ParseName(names, 0), PARSE_LINE);
            for (uint32_t i = 1; i <= PARSE_OPERATIONS; ++i) {
                const unsigned long term = SnodeIdentifier(graph, ParseName(names, i), PARSE_LINE);
                sum = BuildBinaryOperation(graph, OP_ADD, sum, term);
            }
            benchmark::DoNotOptimize(sum);
        });
        SgraphReset(graph);
    }
    BenchItems(state, PARSE_OPERATIONS);
    SgraphDelete(graph);
}

void ParseSnodeOperator(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(PARSE_NODES);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            unsigned long sum = SnodeIdentifier(graph, ParseName(names, 0), PARSE_LINE);
            for (uint32_t i = 1; i <= PARSE_OPERATIONS; ++i) {
                const unsigned long term = SnodeIdentifier(graph, ParseName(names, i), PARSE_LINE);
                const unsigned long op = SnodeOperator(graph, OP_ADD, PARSE_LINE);
                sum = SnodeSetLeftRight(graph, op, sum, term);
            }
            benchmark::DoNotOptimize(sum);
        });
        SgraphReset(graph);
    }
    BenchItems(state, PARSE_OPERATIONS);
    SgraphDelete(graph);
}

void ParseVector(benchmark::State& state) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    std::vector<_snode> nodes(PARSE_NODES + 1);
    for (auto _ : state) {
        nodes.resize(1);
        BenchTimed(state, [&] {
            const uint32_t sum = BenchSumRecords(nodes, PARSE_OPERATIONS, names);
            benchmark::DoNotOptimize(sum);
        });
        benchmark::DoNotOptimize(nodes.data());
    }
    BenchItems(state, PARSE_OPERATIONS);
}

} // namespace

BENCHMARK(ParseBuildBinaryOperation)
    ->Name("parse/BuildBinaryOperation")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSnodeOperator)
    ->Name("parse/SnodeOperator")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ParseVector)->Name("parse/vector")->UseManualTime()->Unit(benchmark::kMillisecond);
