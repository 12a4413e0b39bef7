// The checked build's registry of the graphs and symbol tables alive, by the
// address of their records, so that the public records keep their layout.
// Each graph's creation and each reset takes a number no earlier one had (an
// epoch); a table notes the epoch of its graph when its first held item was
// added. A table whose noted epoch is not its graph's current one holds items
// of an earlier unit: from before the graph's last reset, or of a graph since
// deleted (whose record's address a new graph may have taken). In every other
// build each call here is empty.
#ifndef QORGRAPH_GRAPH_REGISTRY_H
#define QORGRAPH_GRAPH_REGISTRY_H

#include <qorgraph/graph.h>
#include <qorgraph/symtab.h>

#pragma GCC visibility push(hidden)

// What the registry says of a table that holds items.
enum class StableStanding { CURRENT, FROM_BEFORE_RESET, FROM_DELETED_GRAPH };

#if defined(QOR_CHECKED)
void SgraphRegistryCreated(const _sgraph* graph);
void SgraphRegistryReset(const _sgraph* graph);
void SgraphRegistryDeleted(const _sgraph* graph);
void StableRegistryFilled(const _stable* table);
void StableRegistryEmptied(const _stable* table);
StableStanding StableRegistryStanding(const _stable* table);
#else
inline void SgraphRegistryCreated(const _sgraph*) {}
inline void SgraphRegistryReset(const _sgraph*) {}
inline void SgraphRegistryDeleted(const _sgraph*) {}
inline void StableRegistryFilled(const _stable*) {}
inline void StableRegistryEmptied(const _stable*) {}
inline StableStanding StableRegistryStanding(const _stable*) {
    return StableStanding::CURRENT;
}
#endif

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_REGISTRY_H
