// The index both pools keep beside their chains: an open-addressed table
// (util/open_table.h) over a strong hash of the bytes, one slot per distinct
// string. A slot type has a `hash` field and overloads of PoolSlotEmpty and
// PoolSlotMatch; the table compares nothing else. The chains stay the order
// of record; the table only finds their entries without a walk.
#ifndef QORGRAPH_POOL_TABLE_H
#define QORGRAPH_POOL_TABLE_H

#include "pool_hash.h"

#include "util/open_table.h"

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// Slots of a new table (a power of two). Starting smaller costs more than it
// saves: a smaller start makes a miss slower at ten thousand strings, through
// the extra growths and the heap they leave (docs/performance.md).
constexpr uint32_t POOL_TABLE_FIRST_SLOTS = 4096;

template <typename Slot>
using _pooltable = OpenTable<Slot>;

template <typename Slot>
void PoolTableCreate(_pooltable<Slot>& table) {
    OpenTableCreate(table, POOL_TABLE_FIRST_SLOTS);
}

template <typename Slot>
void PoolTableDestroy(_pooltable<Slot>& table) {
    OpenTableDestroy(table);
}

// The slot that holds these bytes, or the empty slot where they would go.
template <typename Slot>
__attribute__((always_inline)) inline Slot*
PoolTableProbe(const _pooltable<Slot>& table, uint32_t hash, const char* data, size_t length) {
    return OpenTableProbe(table, hash, [hash, data, length](const Slot& slot) {
        return slot.hash == hash && PoolSlotMatch(slot, data, length);
    });
}

// Counts the slot the caller has just filled; pointers to slots are stale
// afterwards.
template <typename Slot>
void PoolTableFilled(_pooltable<Slot>& table) {
    OpenTableFilled(table);
}

template <typename Slot>
void PoolTableRemove(_pooltable<Slot>& table, Slot* slot) {
    OpenTableRemove(table, slot);
}

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_TABLE_H
