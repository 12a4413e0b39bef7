// What the symbol-table files share: the growth rule and how an item's node
// gives its name. Nodes are reached only by index through the table's graph,
// so nothing here survives a move of the node array.
#ifndef QORGRAPH_STABLE_INTERNAL_H
#define QORGRAPH_STABLE_INTERNAL_H

#include <qorgraph/symtab.h>

#include "graph/graph_internal.h"
#include "graph/checked.h"
#include "graph/registry.h"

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

// The checked build's look at a table that holds items before export `where`
// uses it: its items name nodes of its graph's current unit, not of one
// before the graph's last reset or of a graph since deleted.
inline void StableCheckCurrent(const char* where, const _stable* table) {
    if (!SGRAPH_CHECKED || table->count <= table->start)
        return;
    const StableStanding standing = StableRegistryStanding(table);
    if (standing == StableStanding::FROM_BEFORE_RESET)
        QorFail(where, "table holds items from before its graph's last reset");
    if (standing == StableStanding::FROM_DELETED_GRAPH)
        QorFail(where, "table holds items of a graph since deleted");
}

// The checked build's look at table `table` before export `where` follows
// its graph: the table and its graph exist, and its items are of the graph's
// current unit.
inline void StableCheck(const char* where, const _stable* table) {
    SgraphCheckPointer(where, table, "table");
    if (table->count > table->start)
        SgraphCheckPointer(where, table->graph, "table's graph");
    StableCheckCurrent(where, table);
}

// The checked build's look at item `index` before export `where` reads its
// node.
inline void SitemCheck(const char* where, _stable* table, uint32_t index) {
    const uint32_t node = table->items[index].node;
    if (SGRAPH_CHECKED && node >= table->graph->count)
        QorFail(where, "item %lu names node %lu, not a node in use (count %lu)",
                static_cast<unsigned long>(index), static_cast<unsigned long>(node),
                static_cast<unsigned long>(table->graph->count));
}

// The same before it also reads the right child of an ALIAS node, to learn
// the alias's name.
inline void SitemCheckNamed(const char* where, _stable* table, uint32_t index) {
    SitemCheck(where, table, index);
    _sgraph* graph = table->graph;
    const uint32_t node = table->items[index].node;
    if (SGRAPH_CHECKED && SnodeAt(graph, node).type == NODE_ALIAS)
        SnodeCheckLink(where, graph, node, "right link", SnodeAt(graph, node).right);
}

// True for a node whose value word is a name (an IDENTIFIER, a function's or
// a class's name, ...), as opposed to a literal text or no text at all.
inline bool StableNameType(uint8_t type) {
    return NodeValueWord(type) == ValueWord::TEXT && type != NODE_STRING &&
           type != NODE_MACROSTRING;
}

// The checked build's look at node `node`, whose name export `where` reads:
// `what` (the node given, or an item's node) carries a name, not null.
inline void StableCheckName(const char* where, _sgraph* graph, uint32_t node, const char* what) {
    if (!SGRAPH_CHECKED)
        return;
    const _snode& record = SnodeAt(graph, node);
    if (!StableNameType(record.type))
        QorFail(where, "%s %lu is of type %s, not one whose value word is a name", what,
                static_cast<unsigned long>(node), NodeTypeDisplayName(record.type));
    if (record.value == 0)
        QorFail(where, "%s %lu (%s) has a NULL name", what, static_cast<unsigned long>(node),
                NodeTypeDisplayName(record.type));
}

#pragma GCC visibility pop

#endif // QORGRAPH_STABLE_INTERNAL_H
