// The interning pool: one process-wide hash set of byte strings that answers
// the same copy for equal bytes, so that nodes can point at texts and
// real-number records none of them owns.
//
// The chains are the order of record; the index beside them answers what a
// walk of the chain would, without the walk: the first live equal entry in
// chain order, the first free entry of a chain, the chain's last entry.
#include "pool_internal.h"

#include "util/assert.h"

#include <qorgraph/pool.h>

namespace {

// Entry records the index has room for at first: the heads and as many
// overflow entries again.
constexpr uint32_t MEMPOOL_FIRST_NODES = 2 * POOL_BUCKET_COUNT;

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_mpentry* memPoolBuckets = nullptr;
_mpindex memPoolIndex{};

// The heap of free entries, ordered by number (a skew heap: two links per
// record, no balance to keep, logarithmic in the free entries on average).
// Merges along the right spines and swaps the children on the way down.
uint32_t MemPoolHolesMerge(uint32_t a, uint32_t b) {
    _mpnode* nodes = memPoolIndex.nodes;
    uint32_t root = POOL_NO_ENTRY;
    uint32_t* link = &root;
    while (a != POOL_NO_ENTRY && b != POOL_NO_ENTRY) {
        if (b < a)
            std::swap(a, b);
        *link = a;
        _mpnode& node = nodes[a];
        const uint32_t right = node.second;
        node.second = node.link;
        link = &node.link;
        a = right;
    }
    *link = a != POOL_NO_ENTRY ? a : b;
    return root;
}

void MemPoolHolePush(uint32_t bucket, uint32_t number) {
    _mpnode& node = memPoolIndex.nodes[number];
    node.link = POOL_NO_ENTRY;
    node.second = POOL_NO_ENTRY;
    _mpbucket& record = memPoolIndex.buckets[bucket];
    record.holes = MemPoolHolesMerge(record.holes, number);
}

// Takes the first free entry of the bucket's chain; there must be one.
uint32_t MemPoolHolePop(uint32_t bucket) {
    _mpbucket& record = memPoolIndex.buckets[bucket];
    const uint32_t first = record.holes;
    QOR_ASSERT(first != POOL_NO_ENTRY);
    const _mpnode& node = memPoolIndex.nodes[first];
    QOR_ASSERT(node.entry->data == nullptr);
    record.holes = MemPoolHolesMerge(node.link, node.second);
    return first;
}

// A number for a new overflow entry. The records double as they fill; the
// last number is never handed out (it means no entry), and a pool that would
// need it asks for the impossible size, which fails loudly.
uint32_t MemPoolNodeNew(_mpentry* entry) {
    _mpindex& index = memPoolIndex;
    if (index.nodeCount == index.nodeCapacity) {
        const uint64_t grown = std::min<uint64_t>(uint64_t{index.nodeCapacity} * 2, POOL_NO_ENTRY);
        index.nodes =
            HostReallocArray(index.nodes, grown == index.nodeCapacity ? UINT64_MAX : grown);
        index.nodeCapacity = static_cast<uint32_t>(grown);
    }
    index.nodes[index.nodeCount].entry = entry;
    return index.nodeCount++;
}

// Appends a new overflow entry holding the bytes to the bucket's chain.
uint32_t MemPoolAppend(uint32_t bucket, const char* data, size_t length) {
    _mpentry* entry = PoolNewEntry<_mpentry>(data, length);
    _mpbucket& record = memPoolIndex.buckets[bucket];
    record.last->next = entry;
    record.last = entry;
    return MemPoolNodeNew(entry);
}

// The slot of these bytes, or the empty one where they would go.
_mpslot* MemPoolProbe(uint32_t hash, const char* data, size_t length) {
    return PoolTableProbe(memPoolIndex.table, hash, data, length);
}

// Files entry `number`, just filled with the bytes, in the index: a string of
// its own in the empty `slot`, or, when equal bytes are live already, first
// (a refilled head lies before every other entry) or last (an append lies
// behind all of them) in their list.
void MemPoolIndexLive(_mpslot* slot, uint32_t hash, uint32_t number) {
    _mpnode* nodes = memPoolIndex.nodes;
    _mpnode& node = nodes[number];
    node.link = POOL_NO_ENTRY;
    node.second = number;
    if (PoolSlotEmpty(*slot)) {
        *slot = {node.entry->data, node.entry->length, hash, number};
        PoolTableFilled(memPoolIndex.table);
        return;
    }
    _mpnode& first = nodes[slot->first];
    // Only a refilled head comes before the live copies: it is the chain's first.
    QOR_ASSERT(number > slot->first || number < POOL_BUCKET_COUNT);
    if (number < slot->first) {
        node.link = slot->first;
        node.second = first.second;
        slot->first = number;
        slot->data = node.entry->data;
    } else {
        nodes[first.second].link = number;
        first.second = number;
    }
}

int MemPoolIndexCreate() {
    _mpindex& index = memPoolIndex;
    PoolTableCreate(index.table);
    index.nodes = HostAllocArray<_mpnode>(MEMPOOL_FIRST_NODES);
    index.nodeCapacity = MEMPOOL_FIRST_NODES;
    index.nodeCount = POOL_BUCKET_COUNT;
    index.buckets = HostAllocArray<_mpbucket>(POOL_BUCKET_COUNT);
    // Every head starts free: each chain's only entry, last and first hole.
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        index.nodes[bucket] = {&memPoolBuckets[bucket], POOL_NO_ENTRY, POOL_NO_ENTRY};
        index.buckets[bucket] = {&memPoolBuckets[bucket], bucket};
    }
    return 1;
}

// Releases every overflow entry, its copy and then its record, in the order
// the entries were made rather than chain by chain. The host handed out
// their blocks in that order, so the release walks its memory forward; chain
// by chain it jumps across the whole pool at every entry, which at a million
// strings is an order of magnitude slower (docs/performance.md, the teardown).
void MemPoolReleaseEntries() {
    const _mpindex& index = memPoolIndex;
    for (uint32_t number = POOL_BUCKET_COUNT; number < index.nodeCount; ++number) {
        _mpentry* entry = index.nodes[number].entry;
        ndbgfree(entry->data);
        ndbgfree(entry);
    }
}

void MemPoolIndexDestroy() {
    PoolTableDestroy(memPoolIndex.table);
    ndbgfree(memPoolIndex.nodes);
    ndbgfree(memPoolIndex.buckets);
    memPoolIndex = _mpindex{};
}

} // namespace

const _mpentry* MemPoolBucket(uint32_t bucket) {
    return PoolBucketAt(memPoolBuckets, bucket);
}

extern "C" {

QOR_API int QOR_CALL MemPoolInit(void) {
    return PoolCreate(memPoolBuckets) && MemPoolIndexCreate();
}

QOR_API int QOR_CALL MemPoolDelete(void) {
    if (memPoolBuckets != nullptr) {
        MemPoolReleaseEntries();
        MemPoolIndexDestroy();
    }
    return PoolDestroyHeads(memPoolBuckets);
}

// The folder's way to intern. A hit allocates nothing. A miss takes the first
// free entry of the chain (the head before any released overflow entry), so
// alternating MPAlloc and MPFree does not lengthen the chain; only a chain
// without holes gets a new overflow entry. Before MemPoolInit the pool is
// created first. A hit reads one slot of the index and the copy.
QOR_API char* QOR_CALL MPAlloc(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        MemPoolInit();
    const uint32_t hash = PoolKeyHash(data, length);
    _mpslot* slot = MemPoolProbe(hash, data, length);
    if (!PoolSlotEmpty(*slot))
        return slot->data;
    const uint32_t bucket = MemPoolHash(data, length);
    uint32_t number;
    if (memPoolIndex.buckets[bucket].holes != POOL_NO_ENTRY) {
        number = MemPoolHolePop(bucket);
        PoolFill(memPoolIndex.nodes[number].entry, data, length);
    } else {
        number = MemPoolAppend(bucket, data, length);
    }
    char* copy = memPoolIndex.nodes[number].entry->data;
    MemPoolIndexLive(slot, hash, number);
    return copy;
}

// A lookup that never adds; a pool not yet created holds nothing.
QOR_API char* QOR_CALL MemPoolGet(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return nullptr;
    const _mpslot* slot = MemPoolProbe(PoolKeyHash(data, length), data, length);
    return slot->data;
}

// Adds a copy even when equal bytes are pooled already: the older copy stays
// in front and keeps being answered unless it sits behind a free head, which
// the new copy fills. Before MemPoolInit the pool is created first.
QOR_API int QOR_CALL MemPoolInsert(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        MemPoolInit();
    const uint32_t bucket = MemPoolHash(data, length);
    uint32_t number = bucket;
    if (memPoolBuckets[bucket].data == nullptr) {
        // A free head is the chain's first entry, so the top of its heap.
        [[maybe_unused]] const uint32_t top = MemPoolHolePop(bucket);
        QOR_ASSERT(top == bucket);
        PoolFill(&memPoolBuckets[bucket], data, length);
    } else {
        number = MemPoolAppend(bucket, data, length);
    }
    const uint32_t hash = PoolKeyHash(data, length);
    MemPoolIndexLive(MemPoolProbe(hash, data, length), hash, number);
    return 1;
}

// Releases the first copy of equal bytes; the entry stays in its chain as a
// hole, so nothing behind it moves, and the next live equal entry, if any,
// is answered from now on. Unknown bytes, or no pool, change nothing.
QOR_API void QOR_CALL MPFree(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return;
    _mpslot* slot = MemPoolProbe(PoolKeyHash(data, length), data, length);
    if (PoolSlotEmpty(*slot))
        return;
    // `data` may be the very copy released here: its bucket is read first.
    const uint32_t bucket = MemPoolHash(data, length);
    const uint32_t number = slot->first;
    const _mpnode node = memPoolIndex.nodes[number];
    ndbgfree(node.entry->data);
    node.entry->data = nullptr;
    node.entry->length = 0;
    if (node.link != POOL_NO_ENTRY) {
        _mpnode& next = memPoolIndex.nodes[node.link];
        next.second = node.second;
        slot->first = node.link;
        slot->data = next.entry->data;
    } else {
        PoolTableRemove(memPoolIndex.table, slot);
    }
    MemPoolHolePush(bucket, number);
}

} // extern "C"
