// The constant value bridge: constant nodes into the runtime's constant
// objects and numeric outcomes back into nodes. Used by the operator folders.
#ifndef QORGRAPH_FOLD_BRIDGE_H
#define QORGRAPH_FOLD_BRIDGE_H

#include "fold/conobject.h"

#include <qorgraph/graph.h>

#include <new>

#pragma GCC visibility push(hidden)

// The working object in `storage`, whatever init last made of it.
inline ConObject* ConSlot(ConStorage& storage) {
    return reinterpret_cast<ConObject*>(storage.bytes);
}

// `object` after an init has made a new object in its storage.
inline ConObject* ConLive(ConObject* object) {
    return std::launder(object);
}

// Each converter answers 1 when `node` has the converter's type and
// `storage` now holds its object (type word set), else 0 with `storage`
// untouched. The object refers to the node's text; it copies nothing.
int NodeToStringObject(_sgraph* graph, unsigned long node, ConObject* storage);
int NodeToLogicObject(_sgraph* graph, unsigned long node, ConObject* storage);
// INTEGER into an integer object (no digit count), REAL into a float object
// with its record's value and counts.
int NodeToNumericObject(_sgraph* graph, unsigned long node, ConObject* storage);

// A new constant node (flag word exactly SNODE_CONSTANT) at `line` for the
// numeric `object`: INTEGER for an integer object, else REAL pointing at an
// interned REAL64 record. Answers its index.
unsigned long ObjectToNumericNode(ConObject* object, _sgraph* graph, int line);

#pragma GCC visibility pop

#endif // QORGRAPH_FOLD_BRIDGE_H
