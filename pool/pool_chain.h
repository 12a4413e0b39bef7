// The bucket chains both pools are made of, written once over the entry type:
// a head inside the bucket array, then overflow entries of their own. An
// entry is free while its `data` is null (its `length` is then 0). `Entry`
// has the fields `length`, `data` and `next`; anything else it carries (the
// keyed pool's value) is the caller's to set.
#ifndef QORGRAPH_POOL_CHAIN_H
#define QORGRAPH_POOL_CHAIN_H

#include "pool_hash.h"

#include "host/alloc.h"
#include "util/assert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#pragma GCC visibility push(hidden)

// A pool-owned copy of `length` bytes. A zero-length string gets a block
// too, so that a filled entry is never mistaken for a free one.
inline char* PoolCopy(const char* data, size_t length) {
    auto* copy = static_cast<char*>(ndbgmalloc(std::max<size_t>(length, 1)));
    if (length != 0)
        std::memcpy(copy, data, length);
    return copy;
}

// True when the stored string equals the bytes asked for: the lengths first,
// the bytes only when those agree.
inline bool PoolMatch(const char* stored, size_t storedLength, const char* data, size_t length) {
    return storedLength == length && (length == 0 || std::memcmp(stored, data, length) == 0);
}

// Creates a pool's POOL_BUCKET_COUNT free heads in one block. An existing
// pool is kept with all its strings: a second client's Init must not drop
// copies that nodes already point at. 1 when created, 0 when it existed.
template <typename Entry>
int PoolCreate(Entry*& buckets) {
    if (buckets != nullptr)
        return 0;
    buckets = HostAllocArray<Entry>(POOL_BUCKET_COUNT);
    std::fill_n(buckets, POOL_BUCKET_COUNT, Entry{});
    return 1;
}

// The head of `bucket`'s chain, or null while the pool does not exist.
template <typename Entry>
const Entry* PoolBucketAt(const Entry* buckets, uint32_t bucket) {
    return buckets == nullptr ? nullptr : &buckets[bucket];
}

// Stores a copy of the bytes in a free entry, keeping its place in the chain.
template <typename Entry>
void PoolFill(Entry* entry, const char* data, size_t length) {
    QOR_ASSERT(entry->data == nullptr);
    entry->data = PoolCopy(data, length);
    entry->length = length;
}

// A new overflow entry holding a copy of the bytes, not yet linked. Every
// string of a bucket after its head costs two blocks: this record and its copy.
template <typename Entry>
Entry* PoolNewEntry(const char* data, size_t length) {
    auto* entry = HostAllocRecord<Entry>();
    *entry = Entry{};
    PoolFill(entry, data, length);
    return entry;
}

// Releases the overflow entries from `first` to the end of its chain, each
// copy and then its record, last entry first. A chain may be as long as the
// strings of a bucket: it is reversed in place and then released front to
// back, without a recursion as deep as the chain.
template <typename Entry>
void PoolFreeChain(Entry* first) {
    Entry* reversed = nullptr;
    while (first != nullptr) {
        Entry* next = first->next;
        first->next = reversed;
        reversed = first;
        first = next;
    }
    while (reversed != nullptr) {
        Entry* next = reversed->next;
        ndbgfree(reversed->data);
        ndbgfree(reversed);
        reversed = next;
    }
}

// Releases every head's copy and the bucket block; the overflow entries are
// the caller's to release first. A pool that does not exist has nothing to
// release. Always 1.
template <typename Entry>
int PoolDestroyHeads(Entry*& buckets) {
    if (buckets == nullptr)
        return 1;
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket)
        ndbgfree(buckets[bucket].data);
    ndbgfree(buckets);
    buckets = nullptr;
    return 1;
}

// Releases every overflow chain, every head's copy and the bucket block.
// Safe at any time, also twice. Always 1.
template <typename Entry>
int PoolDestroy(Entry*& buckets) {
    if (buckets != nullptr) {
        for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket)
            PoolFreeChain(buckets[bucket].next);
    }
    return PoolDestroyHeads(buckets);
}

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_CHAIN_H
