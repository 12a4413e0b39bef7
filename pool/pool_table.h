// The index both pools keep beside their chains: an open-addressed table over
// a strong hash of the bytes, one slot per distinct string, linear probing,
// doubled as it fills. A slot type has a `hash` field and overloads of
// PoolSlotEmpty and PoolSlotMatch; the table never compares anything else.
// The chains stay the order of record; the table only finds their entries
// without a walk.
#ifndef QORGRAPH_POOL_TABLE_H
#define QORGRAPH_POOL_TABLE_H

#include "pool_hash.h"

#include "host/alloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// Slots of a new table (a power of two). Starting smaller costs more than it
// saves: at 10,000 strings a start at 1,024 slots made a miss a quarter slower
// on x86_64 (the extra growths and the heap they leave).
constexpr uint32_t POOL_TABLE_FIRST_SLOTS = 4096;
// The table doubles before more than this share of its slots is in use
// (numerator over denominator), which keeps a probe to a few slots.
constexpr uint32_t POOL_TABLE_LOAD_NUMERATOR = 3;
constexpr uint32_t POOL_TABLE_LOAD_DENOMINATOR = 4;
// The most slots a table may have: the slot index and the mask stay 32-bit.
constexpr uint64_t POOL_TABLE_MOST_SLOTS = uint64_t{1} << 31;

template <typename Slot>
struct _pooltable {
    Slot* slots;   // `mask + 1` slots, empty or holding one string's slot
    uint32_t mask; // slots - 1
    uint32_t used; // slots that are not empty
};

template <typename Slot>
Slot* PoolSlotsNew(uint64_t count) {
    Slot* slots = HostAllocArray<Slot>(count);
    std::fill_n(slots, count, Slot{});
    return slots;
}

template <typename Slot>
void PoolTableCreate(_pooltable<Slot>& table) {
    table.slots = PoolSlotsNew<Slot>(POOL_TABLE_FIRST_SLOTS);
    table.mask = POOL_TABLE_FIRST_SLOTS - 1;
    table.used = 0;
}

template <typename Slot>
void PoolTableDestroy(_pooltable<Slot>& table) {
    ndbgfree(table.slots);
    table = _pooltable<Slot>{};
}

// The slot that holds these bytes, or the empty slot where they would go.
template <typename Slot>
Slot* PoolTableProbe(const _pooltable<Slot>& table, uint32_t hash, const char* data,
                     size_t length) {
    for (uint32_t i = hash & table.mask;; i = (i + 1) & table.mask) {
        Slot* slot = &table.slots[i];
        if (PoolSlotEmpty(*slot) || (slot->hash == hash && PoolSlotMatch(*slot, data, length)))
            return slot;
    }
}

// Twice the slots, each string moved to its place in them. A table past the
// most slots is asked for as the impossible size, which fails loudly.
template <typename Slot>
void PoolTableGrow(_pooltable<Slot>& table) {
    const uint64_t count = (uint64_t{table.mask} + 1) * 2;
    Slot* slots = PoolSlotsNew<Slot>(count > POOL_TABLE_MOST_SLOTS ? UINT64_MAX : count);
    const auto mask = static_cast<uint32_t>(count - 1);
    for (uint64_t old = 0; old <= table.mask; ++old) {
        const Slot& slot = table.slots[old];
        if (PoolSlotEmpty(slot))
            continue;
        uint32_t i = slot.hash & mask;
        while (!PoolSlotEmpty(slots[i]))
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    ndbgfree(table.slots);
    table.slots = slots;
    table.mask = mask;
}

// Counts the slot the caller has just filled, growing the table when it
// passes its load. Pointers to slots are stale afterwards.
template <typename Slot>
void PoolTableFilled(_pooltable<Slot>& table) {
    ++table.used;
    const uint64_t slots = uint64_t{table.mask} + 1;
    if (uint64_t{table.used} * POOL_TABLE_LOAD_DENOMINATOR > slots * POOL_TABLE_LOAD_NUMERATOR)
        PoolTableGrow(table);
}

// Empties `slot` and moves later slots of its probe run back into the gap,
// so that every string stays reachable from its home slot without markers
// of removed ones.
template <typename Slot>
void PoolTableRemove(_pooltable<Slot>& table, Slot* slot) {
    auto gap = static_cast<uint32_t>(slot - table.slots);
    for (uint32_t i = (gap + 1) & table.mask; !PoolSlotEmpty(table.slots[i]);
         i = (i + 1) & table.mask) {
        const uint32_t home = table.slots[i].hash & table.mask;
        // Moves back only when the gap lies on the way from its home to it.
        if (((i - home) & table.mask) >= ((i - gap) & table.mask)) {
            table.slots[gap] = table.slots[i];
            gap = i;
        }
    }
    table.slots[gap] = Slot{};
    --table.used;
}

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_TABLE_H
