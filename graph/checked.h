// The checked build (QOR_CHECKED): each export checks the preconditions that
// the library leaves to its caller and reports a broken one as one line,
// `qorgraph: <export>: <what is wrong>`, before it aborts. In other builds
// every check here is empty and costs nothing. Only what a call follows is
// checked: a value it merely stores (a link, an index in a value word) is
// checked where a later call follows it. The checks read the public records
// only, so every family's exports use them; the walk over a sub-graph
// (walk_check.h) and the poisoning of free records (poison.h) live apart.
#ifndef QORGRAPH_GRAPH_CHECKED_H
#define QORGRAPH_GRAPH_CHECKED_H

#include "util/assert.h"

#include <qorgraph/graph.h>

#include <cstdint>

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

// `pointer`, which export `where` writes after it may have created nodes,
// does not point into the node array, which creating a node may move.
inline void SgraphCheckOutsideArray(const char* where, const _sgraph* graph, const void* pointer,
                                    const char* what) {
    if (!SGRAPH_CHECKED)
        return;
    const auto at = reinterpret_cast<uintptr_t>(pointer);
    const auto begin = reinterpret_cast<uintptr_t>(graph->nodes);
    if (at >= begin && at - begin < uintptr_t{graph->capacity} * sizeof(_snode))
        QorFail(where, "%s points into node %lu of the node array, which the call may move", what,
                static_cast<unsigned long>((at - begin) / sizeof(_snode)));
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

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_CHECKED_H
