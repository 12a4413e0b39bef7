// The node-type name table: the display names of the 68 node types in code
// order, closed by a terminator entry (code 0, null name).
#ifndef QORGRAPH_GRAPH_NODETYPE_H
#define QORGRAPH_GRAPH_NODETYPE_H

#include <qorgraph/graph.h>

struct NodeTypeName {
    int code;
    const char* name;
};

// Entries: one per code, then the terminator.
constexpr unsigned NODETYPE_TABLE_ENTRIES = NODETYPE_COUNT + 1;
extern const NodeTypeName NodeTypeNames[NODETYPE_TABLE_ENTRIES];

// The display name the dump shows for a type code: the table's entry for
// 0..67, "?" for any other code (the table is never read past its end).
const char* NodeTypeDisplayName(unsigned type);

#endif // QORGRAPH_GRAPH_NODETYPE_H
