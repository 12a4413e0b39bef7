// The interning pool: one process-wide hash set of byte strings that answers
// the same copy for equal bytes, so that nodes can point at texts and
// real-number records none of them owns.
#include "pool_internal.h"

#include <qorgraph/pool.h>

namespace {

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_mpentry* memPoolBuckets = nullptr;

// The head entry of the bucket the bytes belong to; the pool must exist.
_mpentry* MemPoolHead(const char* data, size_t length) {
    return PoolHead(memPoolBuckets, data, length);
}

} // namespace

const _mpentry* MemPoolBucket(uint32_t bucket) {
    return PoolBucketAt(memPoolBuckets, bucket);
}

extern "C" {

QOR_API int QOR_CALL MemPoolInit(void) {
    return PoolCreate(memPoolBuckets);
}

QOR_API int QOR_CALL MemPoolDelete(void) {
    return PoolDestroy(memPoolBuckets);
}

// The folder's way to intern. A hit allocates nothing. A miss takes the first
// free entry of the chain (the head before any released overflow entry), so
// alternating MPAlloc and MPFree does not lengthen the chain; only a chain
// without holes gets a new overflow entry. Before MemPoolInit the pool is
// created first. The chain is walked once, for the match and the hole
// together: this is the hit path every fold takes.
QOR_API char* QOR_CALL MPAlloc(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        MemPoolInit();
    _mpentry* hole = nullptr;
    _mpentry* last = nullptr;
    for (_mpentry* entry = MemPoolHead(data, length); entry != nullptr; entry = entry->next) {
        last = entry;
        if (entry->data == nullptr) {
            if (hole == nullptr)
                hole = entry;
        } else if (MemPoolMatch(entry->data, entry->length, data, length)) {
            return entry->data;
        }
    }
    if (hole != nullptr) {
        PoolFill(hole, data, length);
        return hole->data;
    }
    last->next = PoolNewEntry<_mpentry>(data, length);
    return last->next->data;
}

// A lookup that never adds; a pool not yet created holds nothing.
QOR_API char* QOR_CALL MemPoolGet(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return nullptr;
    _mpentry* entry = PoolFind(MemPoolHead(data, length), data, length);
    return entry == nullptr ? nullptr : entry->data;
}

// Adds a copy even when equal bytes are pooled already: the older copy stays
// in front and keeps being answered unless it sits behind a free head, which
// the new copy fills. Before MemPoolInit the pool is created first.
QOR_API int QOR_CALL MemPoolInsert(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        MemPoolInit();
    PoolAdd(MemPoolHead(data, length), data, length);
    return 1;
}

// Releases the first copy of equal bytes; the entry stays in its chain as a
// hole, so nothing behind it moves. Unknown bytes, or no pool, change nothing.
QOR_API void QOR_CALL MPFree(const char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return;
    _mpentry* entry = PoolFind(MemPoolHead(data, length), data, length);
    if (entry == nullptr)
        return;
    ndbgfree(entry->data);
    entry->data = nullptr;
    entry->length = 0;
}

} // extern "C"
