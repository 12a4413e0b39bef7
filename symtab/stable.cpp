// The symbol table's record: creation, appending with growth, reset and
// deletion.
#include "stable_internal.h"

#include "host/alloc.h"
#include "util/assert.h"

#include <algorithm>

void StableGrow(_stable* table, unsigned int step) {
    table->items = HostGrowArray(table->items, table->capacity, step);
    table->maxindex = table->capacity - 1;
}

extern "C" {

// The slots are left uninitialised: only 1 .. count - 1 are ever read.
QOR_API _stable* QOR_CALL Stable(unsigned int size, _sgraph* graph) {
    size = std::max(size, STABLE_MIN_SIZE);
    auto* table = HostAllocRecord<_stable>();
    table->items = HostAllocArray<_sitem>(size);
    table->graph = graph;
    table->start = 1;
    table->maxindex = size - 1;
    table->count = 1;
    table->capacity = size;
    return table;
}

// Grows before the last slot is filled, as the graph does with its nodes.
QOR_API void QOR_CALL Sitem(_stable* table, unsigned long node, unsigned long flags) {
    SgraphCheckPointer(__func__, table, "table");
    StableCheckCurrent(__func__, table);
    if (SGRAPH_CHECKED && table->count <= table->start)
        StableRegistryFilled(table);
    // Growth keeps a slot beyond the last item: the count never passes the
    // last index, and that index is the capacity's last slot.
    QOR_ASSERT(table->count <= table->maxindex && table->maxindex == table->capacity - 1);
    if (table->count == table->maxindex)
        StableGrow(table, STABLE_GROW_STEP);
    _sitem& item = table->items[table->count++];
    item.node = static_cast<uint32_t>(node);
    item.flags = static_cast<uint32_t>(flags);
}

// The array is kept for the next unit; the nodes keep their marks.
QOR_API void QOR_CALL StableReset(_stable* table) {
    SgraphCheckPointer(__func__, table, "table");
    StableRegistryEmptied(table);
    table->start = 1;
    table->count = 1;
}

// The graph belongs to the front end and is left alone.
QOR_API void QOR_CALL StableDelete(_stable* table) {
    SgraphCheckPointer(__func__, table, "table");
    StableRegistryEmptied(table);
    ndbgfree(table->items);
    ndbgfree(table);
}

} // extern "C"
