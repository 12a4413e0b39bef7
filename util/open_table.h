// An open-addressed hash table in host memory: linear probing, a power of two
// of slots, doubled before it is more than three quarters full, and removal
// by shifting later slots back, so no marker of a removed slot is ever left.
// The library keeps three kinds of them: the pools' index over the bytes of
// their strings, the checked walk's colours of the nodes it has reached, and
// the checked build's registry of graphs and tables.
//
// A slot type is a plain record whose value-initialised form ({}) is empty;
// it comes with two overloads found by argument-dependent lookup,
// `OpenSlotEmpty(const Slot&)` and `OpenSlotHash(const Slot&)` (the full
// 32-bit hash of what it holds). The table compares nothing itself: a probe
// is given the hash and a predicate that tells the slot it looks for.
#ifndef QORGRAPH_UTIL_OPEN_TABLE_H
#define QORGRAPH_UTIL_OPEN_TABLE_H

#include "host/alloc.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>

#pragma GCC visibility push(hidden)

// The table doubles before more than this share of its slots is in use
// (numerator over denominator), which keeps a probe to a few slots.
constexpr uint32_t OPEN_TABLE_LOAD_NUMERATOR = 3;
constexpr uint32_t OPEN_TABLE_LOAD_DENOMINATOR = 4;
// The most slots a table may have: the slot index and the mask stay 32-bit.
constexpr uint64_t OPEN_TABLE_MOST_SLOTS = uint64_t{1} << 31;

template <typename Slot>
struct OpenTable {
    Slot* slots;   // `mask + 1` slots, each empty or holding one item
    uint32_t mask; // slots - 1
    uint32_t used; // slots that are not empty
};

template <typename Slot>
Slot* OpenTableSlotsNew(uint64_t count) {
    Slot* slots = HostAllocArray<Slot>(count);
    std::fill_n(slots, count, Slot{});
    return slots;
}

// An empty table of `slots` slots, a power of two.
template <typename Slot>
void OpenTableCreate(OpenTable<Slot>& table, uint32_t slots) {
    QOR_ASSERT(slots != 0 && (slots & (slots - 1)) == 0);
    table.slots = OpenTableSlotsNew<Slot>(slots);
    table.mask = slots - 1;
    table.used = 0;
}

template <typename Slot>
void OpenTableDestroy(OpenTable<Slot>& table) {
    ndbgfree(table.slots);
    table = OpenTable<Slot>{};
}

// The slot for which `matches` holds, or the empty slot where it would go.
// The load rule keeps an empty slot, so the probe ends. Always inline: a
// pool's hit is little more than this loop, and a call that passes the
// predicate through memory costs a third of it.
template <typename Slot, typename Matches>
__attribute__((always_inline)) inline Slot* OpenTableProbe(const OpenTable<Slot>& table,
                                                           uint32_t hash, Matches matches) {
    QOR_ASSERT(table.used <= table.mask);
    for (uint32_t i = hash & table.mask;; i = (i + 1) & table.mask) {
        Slot* slot = &table.slots[i];
        if (OpenSlotEmpty(*slot) || matches(*slot))
            return slot;
    }
}

// Twice the slots, each item moved to its place in them. A table past the
// most slots is asked for as the impossible size, which fails loudly.
template <typename Slot>
void OpenTableGrow(OpenTable<Slot>& table) {
    const uint64_t count = (uint64_t{table.mask} + 1) * 2;
    Slot* slots = OpenTableSlotsNew<Slot>(count > OPEN_TABLE_MOST_SLOTS ? UINT64_MAX : count);
    const auto mask = static_cast<uint32_t>(count - 1);
    for (uint64_t old = 0; old <= table.mask; ++old) {
        const Slot& slot = table.slots[old];
        if (OpenSlotEmpty(slot))
            continue;
        uint32_t i = OpenSlotHash(slot) & mask;
        while (!OpenSlotEmpty(slots[i]))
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
void OpenTableFilled(OpenTable<Slot>& table) {
    ++table.used;
    const uint64_t slots = uint64_t{table.mask} + 1;
    if (uint64_t{table.used} * OPEN_TABLE_LOAD_DENOMINATOR > slots * OPEN_TABLE_LOAD_NUMERATOR)
        OpenTableGrow(table);
}

// Empties `slot` and moves later slots of its probe run back into the gap,
// so that every item stays reachable from its home slot.
template <typename Slot>
void OpenTableRemove(OpenTable<Slot>& table, Slot* slot) {
    QOR_ASSERT(!OpenSlotEmpty(*slot) && table.used != 0);
    auto gap = static_cast<uint32_t>(slot - table.slots);
    for (uint32_t i = (gap + 1) & table.mask; !OpenSlotEmpty(table.slots[i]);
         i = (i + 1) & table.mask) {
        const uint32_t home = OpenSlotHash(table.slots[i]) & table.mask;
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

#endif // QORGRAPH_UTIL_OPEN_TABLE_H
