// The checked build's registry of graphs and tables (registry.h), in two open
// tables of host memory, each released when it empties.
#include "registry.h"

#if defined(QOR_CHECKED)

#include "util/open_table.h"

#include <cstdint>

namespace {

struct RegistrySlot {
    const void* record; // nullptr: an empty slot
    uint64_t first;     // a graph: its creation's epoch; a table: its first held item's
    uint64_t current;   // a graph: its last reset's (or creation's) epoch
};

// Slots of a registry's first table.
constexpr uint32_t REGISTRY_FIRST_SLOTS = 16;

// The last epoch handed out; 0 is none.
uint64_t lastEpoch = 0;
OpenTable<RegistrySlot> graphs{};
OpenTable<RegistrySlot> tables{};

// The high half of a Fibonacci product: the records' low bits are their
// alignment, alike for all of them.
uint32_t RegistryHash(const void* record) {
    const uint64_t bits = reinterpret_cast<uintptr_t>(record);
    return static_cast<uint32_t>((bits * 0x9E3779B97F4A7C15u) >> 32);
}

bool OpenSlotEmpty(const RegistrySlot& slot) {
    return slot.record == nullptr;
}

uint32_t OpenSlotHash(const RegistrySlot& slot) {
    return RegistryHash(slot.record);
}

// The slot of `record`, or the empty slot where it would go; the table is
// created on first use.
RegistrySlot* RegistryFind(OpenTable<RegistrySlot>& table, const void* record) {
    if (table.slots == nullptr)
        OpenTableCreate(table, REGISTRY_FIRST_SLOTS);
    return OpenTableProbe(table, RegistryHash(record),
                          [record](const RegistrySlot& slot) { return slot.record == record; });
}

void RegistrySet(OpenTable<RegistrySlot>& table, const void* record, uint64_t first,
                 uint64_t current) {
    RegistrySlot* slot = RegistryFind(table, record);
    const bool added = OpenSlotEmpty(*slot);
    *slot = {record, first, current};
    if (added)
        OpenTableFilled(table);
}

void RegistryRemove(OpenTable<RegistrySlot>& table, const void* record) {
    if (table.slots == nullptr)
        return;
    RegistrySlot* slot = RegistryFind(table, record);
    if (!OpenSlotEmpty(*slot))
        OpenTableRemove(table, slot);
    if (table.used == 0)
        OpenTableDestroy(table);
}

// The slot of a registered record; nullptr when there is none.
const RegistrySlot* RegistryGet(OpenTable<RegistrySlot>& table, const void* record) {
    if (table.slots == nullptr)
        return nullptr;
    const RegistrySlot* slot = RegistryFind(table, record);
    return OpenSlotEmpty(*slot) ? nullptr : slot;
}

} // namespace

void SgraphRegistryCreated(const _sgraph* graph) {
    ++lastEpoch;
    RegistrySet(graphs, graph, lastEpoch, lastEpoch);
}

void SgraphRegistryReset(const _sgraph* graph) {
    const RegistrySlot* slot = RegistryGet(graphs, graph);
    const uint64_t created = slot != nullptr ? slot->first : lastEpoch + 1;
    ++lastEpoch;
    RegistrySet(graphs, graph, created, lastEpoch);
}

void SgraphRegistryDeleted(const _sgraph* graph) {
    RegistryRemove(graphs, graph);
}

void StableRegistryFilled(const _stable* table) {
    const RegistrySlot* graph = RegistryGet(graphs, table->graph);
    // Items added while the graph is gone are outdated at once.
    RegistrySet(tables, table, graph != nullptr ? graph->current : 0, 0);
}

void StableRegistryEmptied(const _stable* table) {
    RegistryRemove(tables, table);
}

StableStanding StableRegistryStanding(const _stable* table) {
    const RegistrySlot* held = RegistryGet(tables, table);
    const RegistrySlot* graph = RegistryGet(graphs, table->graph);
    if (held == nullptr)
        return StableStanding::CURRENT; // items written past Sitem: nothing is known of them
    const uint64_t filled = held->first;
    if (graph == nullptr || filled < graph->first)
        return StableStanding::FROM_DELETED_GRAPH;
    return filled == graph->current ? StableStanding::CURRENT : StableStanding::FROM_BEFORE_RESET;
}

#endif // QOR_CHECKED
