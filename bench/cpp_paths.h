// The common paths of a front end (a parser's sum, folds, a clone) written
// twice, through the C interface and through qorgraph.hpp, in one file with
// one set of flags, so that their ratio is what the C++ interface costs.
#ifndef QORGRAPH_BENCH_CPP_PATHS_H
#define QORGRAPH_BENCH_CPP_PATHS_H

#include <qorgraph.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A Graph whose array has room for `records` nodes and was touched, as
// BenchTouchedGraph makes one for C.
qorgraph::Graph BenchCppTouchedGraph(uint32_t records);

// A C front end's state, holding its graph as a C++ one holds its Graph:
// reached through a reference, so each call reads the graph from memory.
struct BenchCState {
    _sgraph* graph;
};

// The parser's sum of `terms` identifiers (BenchSum), through each interface:
// C with the graph in a register, C with the graph in the front end's state
// (as qorfold keeps it), C++.
unsigned long BenchCSum(_sgraph* graph, uint32_t terms, const std::vector<std::string>& names);
unsigned long BenchCStateSum(BenchCState& state, uint32_t terms,
                             const std::vector<std::string>& names);
unsigned long BenchCppSum(qorgraph::Graph& graph, uint32_t terms,
                          const std::vector<std::string>& names);

// `folds` folds of two constant operands made for each (INTEGER + INTEGER or
// REAL * REAL), through each interface: C with the graph in a register, C with
// the graph in the front end's state, C++; answers the last result's index.
// Every path answers an index, as the C one does, so that neither side
// writes a handle to memory on each step.
unsigned long BenchCIntegerFolds(_sgraph* graph, uint32_t folds);
unsigned long BenchCStateIntegerFolds(BenchCState& state, uint32_t folds);
unsigned long BenchCppIntegerFolds(qorgraph::Graph& graph, uint32_t folds);
unsigned long BenchCRealFolds(_sgraph* graph, uint32_t folds);
unsigned long BenchCStateRealFolds(BenchCState& state, uint32_t folds);
unsigned long BenchCppRealFolds(qorgraph::Graph& graph, uint32_t folds);

// A clone of `root` of `source` into `target`, through each interface.
unsigned long BenchCClone(_sgraph* source, unsigned long root, _sgraph* target);
unsigned long BenchCppClone(qorgraph::Node root, qorgraph::Graph& target);

#endif // QORGRAPH_BENCH_CPP_PATHS_H
