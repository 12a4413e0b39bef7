// What every timing program of bench/ shares, with or without Google
// Benchmark: graphs whose array is already touched, reproducible
// identifier-like names, the shapes that cloning is timed on, the walk that
// is a clone's floor, and the direct computations that folds are set against.
#ifndef QORGRAPH_BENCH_FIXTURE_H
#define QORGRAPH_BENCH_FIXTURE_H

#include <qorgraph.h>

#include "graph/graph_internal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The names the pool cases intern, and the order they look them up in, come
// from these seeds in both timing programs, so both time the same strings.
constexpr uint32_t BENCH_POOL_NAME_SEED = 7;
constexpr uint32_t BENCH_POOL_ORDER_SEED = 11;
// Distinct names of the clone shapes and the parser's sum (a power of two),
// and the seeds they are drawn with in both timing programs.
constexpr uint32_t BENCH_SHAPE_NAMES = 256;
constexpr uint32_t BENCH_SUM_NAME_SEED = 1;
constexpr uint32_t BENCH_CLONE_NAME_SEED = 3;

// Bytes of each chunk of BenchArena; a string never spans two.
constexpr size_t BENCH_ARENA_CHUNK = 64 * 1024;

// A graph with room for `records` nodes after node 0 without growth, each of
// them written once and then reset: the array a front end meets from its
// second compiled unit on.
_sgraph* BenchTouchedGraph(uint32_t records);

// `count` distinct identifier-like names, 4 to 12 bytes of mixed-case letters,
// digits and underscores, the same for the same seed on every run.
std::vector<std::string> BenchNames(size_t count, uint32_t seed);

// The names of `names` in an order drawn from `seed`: lookups do not walk the
// pool in the order it was filled.
std::vector<const std::string*> BenchShuffled(const std::vector<std::string>& names, uint32_t seed);

// The record that Snode writes, for the baselines that store it themselves.
inline _snode BenchRecord(uint8_t type, int line) {
    _snode record{};
    record.type = type;
    record.line = static_cast<uint16_t>(line);
    return record;
}

// Shapes to clone, each of `nodes` nodes made in `graph` from `names` (a
// power of two of them); each answers its first node:
// - a balanced tree of OPERATOR nodes over IDENTIFIER leaves, made children
//   first as a parser makes them;
// - the same tree laid out parents first, as a copy lays it out (a clone of
//   the parser's tree), so the walk of a clone reads it front to back;
// - IDENTIFIER nodes joined through next.
unsigned long BenchTreeChildrenFirst(_sgraph* graph, uint32_t nodes,
                                     const std::vector<std::string>& names);
unsigned long BenchTreeParentsFirst(_sgraph* graph, uint32_t nodes,
                                    const std::vector<std::string>& names);
unsigned long BenchList(_sgraph* graph, uint32_t nodes, const std::vector<std::string>& names);

// A parser's long sum a + b + c + ... of `terms` terms through
// BuildBinaryOperation (2 * terms + 1 nodes); answers its root.
unsigned long BenchSum(_sgraph* graph, uint32_t terms, const std::vector<std::string>& names);

// The same sum as a front end would keep it without the library: the same
// records appended to `records` (which holds node 0 and has room for the
// rest); answers the root's index.
uint32_t BenchSumRecords(std::vector<_snode>& records, uint32_t terms,
                         const std::vector<std::string>& names);

// The floor of a clone: reads every node reachable from `node` in the order
// SgraphClone copies them, following the same links with the same kind of
// explicit stack (allocated per call, as the clone's is), and copies nothing.
// Answers the nodes it read.
uint32_t BenchWalk(_sgraph* graph, unsigned long node);

// Folding's operands and their direct computation: `BenchFoldOperands`
// makes the constant operands of fold `i` (the left one answered, the right
// one in `right`), and `BenchFoldDirect` does what the fold does without the
// library's folder: compute, check, intern, make the node with the typed
// constructor. Each direct form answers 0 where the fold would refuse. (The
// STRING one needs the folder's internal constructor: qorbench has it.)
using BenchFoldOperands = unsigned long (*)(_sgraph*, uint32_t, unsigned long*);
using BenchFoldDirect = unsigned long (*)(_sgraph*, unsigned long, unsigned long);

unsigned long BenchIntegers(_sgraph* graph, uint32_t i, unsigned long* right);
unsigned long BenchReals(_sgraph* graph, uint32_t i, unsigned long* right);
unsigned long BenchTexts(_sgraph* graph, uint32_t i, unsigned long* right);
unsigned long BenchDirectIntegerAdd(_sgraph* graph, unsigned long left, unsigned long right);
unsigned long BenchDirectRealMultiply(_sgraph* graph, unsigned long left, unsigned long right);
unsigned long BenchDirectRealAdd(_sgraph* graph, unsigned long left, unsigned long right);

// The interning a front end would write with the standard library, which
// MPAlloc is set against: copies in arena chunks, a hash set of views over them.
struct BenchArena {
    std::vector<std::unique_ptr<char[]>> chunks;
    size_t used = BENCH_ARENA_CHUNK;
    std::unordered_set<std::string_view> views;
};

// The copy of equal bytes already interned, else a new copy: what MPAlloc does.
const char* BenchArenaIntern(BenchArena& set, const char* data, size_t length);

// Nodes a fold takes: two operands and the result.
constexpr uint32_t BENCH_FOLD_NODES_EACH = 3;

#endif // QORGRAPH_BENCH_FIXTURE_H
