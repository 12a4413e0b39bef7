// The checked build (QOR_CHECKED): each export checks the preconditions that
// the library leaves to its caller and reports a broken one as one line,
// `qorgraph: <export>: <what is wrong>`, before it aborts. In other builds
// every check here is empty and costs nothing. Only what a call follows is
// checked: a value it merely stores (a link, an index in a value word) is
// checked where a later call follows it. Under AddressSanitizer the checked
// build also poisons the records between the count and the capacity, so a
// read past the count is reported where it happens.
#ifndef QORGRAPH_GRAPH_CHECKED_H
#define QORGRAPH_GRAPH_CHECKED_H

#include "util/assert.h"

#include <qorgraph/graph.h>

#include <cstdint>

#if defined(QOR_CHECKED)
#if defined(__SANITIZE_ADDRESS__)
#define QOR_POISON_FREE_RECORDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_POISON_FREE_RECORDS 1
#endif
#endif
#endif

#if defined(QOR_POISON_FREE_RECORDS)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#pragma GCC visibility push(hidden)

#if defined(QOR_CHECKED)
constexpr bool SGRAPH_CHECKED = true;
#else
constexpr bool SGRAPH_CHECKED = false;
#endif

// `pointer`, a graph or table the export `where` follows, is not null.
inline void SgraphCheckPointer(const char* where, const void* pointer, const char* what) {
    if (SGRAPH_CHECKED && pointer == nullptr)
        QorFail(where, "%s is NULL", what);
}

inline void SgraphCheck(const char* where, const _sgraph* graph) {
    SgraphCheckPointer(where, graph, "graph");
}

// `node`, an argument the export reads as a node, names a node in use.
inline void SnodeCheckInUse(const char* where, const _sgraph* graph, unsigned long node,
                            const char* what) {
    if (SGRAPH_CHECKED && node >= graph->count)
        QorFail(where, "%s %lu is not a node in use (count %lu)", what, node,
                static_cast<unsigned long>(graph->count));
}

// The link `link` of node `from`, which the export follows to `to`, leads
// to a record that was handed out.
inline void SnodeCheckLink(const char* where, const _sgraph* graph, unsigned long from,
                           const char* link, unsigned long to) {
    if (SGRAPH_CHECKED && to >= graph->count)
        QorFail(where, "the %s of node %lu leads to %lu, a record never handed out (count %lu)",
                link, from, to, static_cast<unsigned long>(graph->count));
}

// Brent's cycle finding over a walk along one kind of link: constant memory,
// and a walk that returns to a member is caught within twice the length of
// the chain up to the cycle and round it.
struct SnodeChainWatch {
    unsigned long mark;
    unsigned long power;
    unsigned long steps;
};

inline SnodeChainWatch SnodeChainWatchFrom(unsigned long start) {
    return {start, 1, 0};
}

// True when the walk that has reached `node` has met it before.
inline bool SnodeChainWatchReturns(SnodeChainWatch& watch, unsigned long node) {
    if (node == watch.mark)
        return true;
    if (++watch.steps == watch.power) {
        watch.mark = node;
        watch.power *= 2;
        watch.steps = 0;
    }
    return false;
}

// Which links a walk over a sub-graph follows: cloning follows every node
// reference; re-folding follows the operands of OPERATOR nodes and reads the
// name node of a call.
enum class SgraphWalk : uint8_t { CLONE, REFOLD };

// Checks, before export `where` walks the sub-graph from `root` in `graph`,
// that every link the walk follows leads to a record handed out and that no
// path returns to a node on it (the walk would never end). Costs the
// distinct nodes reached, in host memory released before it returns.
void SgraphCheckWalk(const char* where, _sgraph* graph, unsigned long root, SgraphWalk walk);

// ---- free records under AddressSanitizer ------------------------------------

// Moves the end of the accessible records from index `from` to index `to`;
// the records from there to the capacity are poisoned.
inline void SgraphAnnotate(const _sgraph* graph, uint32_t from, uint32_t to) {
#if defined(QOR_POISON_FREE_RECORDS)
    // The annotation needs an 8-aligned start, which every host block has.
    QOR_ASSERT(reinterpret_cast<uintptr_t>(graph->nodes) % 8 == 0);
    __sanitizer_annotate_contiguous_container(graph->nodes, graph->nodes + graph->capacity,
                                              graph->nodes + from, graph->nodes + to);
#else
    static_cast<void>(graph);
    static_cast<void>(from);
    static_cast<void>(to);
#endif
}

// After the array was made: the free records become poisoned.
inline void SgraphPoisonFree(const _sgraph* graph) {
    SgraphAnnotate(graph, graph->capacity, graph->count);
}

// Before the array goes to the host's reallocation or release, whose
// allocator expects plain memory.
inline void SgraphUnpoisonFree(const _sgraph* graph) {
    SgraphAnnotate(graph, graph->count, graph->capacity);
}

// A free record below the capacity that a link call reads or writes, as the
// link calls may.
inline void SnodeUnpoisonFree(const _sgraph* graph, unsigned long node) {
#if defined(QOR_POISON_FREE_RECORDS)
    if (node >= graph->count)
        ASAN_UNPOISON_MEMORY_REGION(graph->nodes + node, sizeof(_snode));
#else
    static_cast<void>(graph);
    static_cast<void>(node);
#endif
}

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_CHECKED_H
