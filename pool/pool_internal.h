// What the two pools share inside the library: their entry records, the
// chains made of them, the index beside the chains, and read-only access to
// a bucket's chain.
#ifndef QORGRAPH_POOL_INTERNAL_H
#define QORGRAPH_POOL_INTERNAL_H

#include "pool_chain.h"
#include "pool_table.h"

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// One string of the interning pool, as a bucket head inside the bucket array
// or as an overflow entry of its own. `data` is null while the entry is free
// (a head that never held a string, or a string MPFree released; `length` is
// then 0). The length is kept at size_t so that every length the exported
// functions accept is stored exactly; on 32-bit targets that is 32 bits, and
// on 64-bit ones the record is no larger, since padding filled that room.
struct _mpentry {
    size_t length;  // bytes in the copy
    char* data;     // the pooled copy, or null while free
    _mpentry* next; // the next overflow entry of the bucket, or null
};

// One string of the keyed pool with its value, laid out like _mpentry. The
// value is kept at pointer width so that a 64-bit front end loses nothing.
struct _aslentry {
    size_t length;   // bytes in the copy
    char* data;      // the pooled copy, or null in a head never filled
    uintptr_t value; // the value given with the string
    _aslentry* next; // the next overflow entry of the bucket, or null
};

static_assert(sizeof(unsigned long) <= sizeof(size_t), "every length fits an entry");

// No entry: the end of a list or a heap.
constexpr uint32_t POOL_NO_ENTRY = UINT32_MAX;

// The interning pool's index. Every entry has a number: a head the number
// of its bucket, an overflow entry the next number when it is appended. So
// within a chain the numbers rise in chain order, and "first in the chain"
// is "smallest number", whatever order the entries were filled in.
//
// One slot per distinct live string: the copy and length of its first live
// entry (a hit reads nothing else) and that entry's number.
struct _mpslot {
    char* data;     // the first live copy, or null in an empty slot
    size_t length;  // its length
    uint32_t hash;  // PoolKeyHash of the bytes
    uint32_t first; // number of the first live entry of these bytes
};

// What the index knows of one entry. A live entry is on the list of the live
// entries of its bytes, in chain order; a free one is in its bucket's heap of
// free entries, ordered by number.
struct _mpnode {
    _mpentry* entry; // the entry this record describes
    uint32_t link;   // live: the next live equal entry; free: the heap's left child
    uint32_t second; // live: the last of the list (kept at its first); free: right child
};

// Per bucket: the chain's last entry, for an append without a walk, and the
// number at the root of its free entries' heap (POOL_NO_ENTRY when the chain
// has none).
struct _mpbucket {
    _mpentry* last;
    uint32_t holes;
};

struct _mpindex {
    _pooltable<_mpslot> table;
    _mpnode* nodes;        // by entry number
    uint32_t nodeCount;    // numbers handed out
    uint32_t nodeCapacity; // records `nodes` has room for
    _mpbucket* buckets;    // POOL_BUCKET_COUNT of them
};

// The keyed pool's index: entries are never released, and a head is free
// only while its chain is empty, so the first entry of a string stays its
// first for good and a duplicate changes nothing here.
struct _aslslot {
    _aslentry* entry; // the first entry of the string, or null in an empty slot
    uint32_t hash;    // PoolKeyHash of the bytes
};

struct _aslindex {
    _pooltable<_aslslot> table;
    _aslentry** tails; // per bucket, the chain's last entry
};

inline bool PoolSlotEmpty(const _mpslot& slot) {
    return slot.data == nullptr;
}

inline bool PoolSlotMatch(const _mpslot& slot, const char* data, size_t length) {
    return PoolMatch(slot.data, slot.length, data, length);
}

inline bool PoolSlotEmpty(const _aslslot& slot) {
    return slot.entry == nullptr;
}

inline bool PoolSlotMatch(const _aslslot& slot, const char* data, size_t length) {
    return PoolMatch(slot.entry->data, slot.entry->length, data, length);
}

// What the open table asks of a slot: both pools keep the full hash in it.
inline bool OpenSlotEmpty(const _mpslot& slot) {
    return PoolSlotEmpty(slot);
}

inline uint32_t OpenSlotHash(const _mpslot& slot) {
    return slot.hash;
}

inline bool OpenSlotEmpty(const _aslslot& slot) {
    return PoolSlotEmpty(slot);
}

inline uint32_t OpenSlotHash(const _aslslot& slot) {
    return slot.hash;
}

// The head of `bucket`'s chain in the interning pool, or null while the pool
// is not initialised. For inspection only.
const _mpentry* MemPoolBucket(uint32_t bucket);

// The head of `bucket`'s chain in the keyed pool, or null while the pool is
// not initialised. For inspection only.
const _aslentry* AslPoolBucket(uint32_t bucket);

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_INTERNAL_H
