// What the symbol-table files share: the growth rule and how an item's node
// gives its name. Nodes are reached only by index through the table's graph,
// so nothing here survives a move of the node array.
#ifndef QORGRAPH_STABLE_INTERNAL_H
#define QORGRAPH_STABLE_INTERNAL_H

#include <qorgraph/symtab.h>

#include "graph/graph_internal.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// Item slots the array grows by when it is full.
constexpr unsigned int STABLE_GROW_STEP = 32;
// The smallest size with which the growth rule fires before an overrun:
// slot 0 is never used, so the first item needs slot 1.
constexpr unsigned int STABLE_MIN_SIZE = 2;

// Enlarges the item array by `step` slots; the items keep their indices.
void StableGrow(_stable* table, unsigned int step);

// The zero-terminated name in the value word of node `index`.
inline const char* SnodeName(_sgraph* graph, uint32_t index) {
    return reinterpret_cast<const char*>(SnodeAt(graph, index).value);
}

// True for an ALIAS node whose right child is an IDENTIFIER: the alias takes
// that identifier's name. An ALIAS without one was given by a macro.
inline bool SnodeIsNamedAlias(_sgraph* graph, uint32_t index) {
    const _snode& node = SnodeAt(graph, index);
    return node.type == NODE_ALIAS && SnodeAt(graph, node.right).type == NODE_IDENTIFIER;
}

#pragma GCC visibility pop

#endif // QORGRAPH_STABLE_INTERNAL_H
