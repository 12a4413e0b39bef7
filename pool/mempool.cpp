// The interning pool: one process-wide hash set of byte strings that answers
// the same copy for equal bytes, so that nodes can point at texts and
// real-number records none of them owns.
#include "pool_internal.h"

#include "host/alloc.h"

#include <qorgraph/pool.h>

#include <algorithm>
#include <cstring>

namespace {

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_mpentry* memPoolBuckets = nullptr;

// The head entry of the bucket the bytes belong to; the pool must exist.
_mpentry* MemPoolHead(const char* data, size_t length) {
    return &memPoolBuckets[MemPoolHash(data, length)];
}

// Stores a copy of the bytes in a free entry, keeping its place in the chain.
void MemPoolFill(_mpentry* entry, const char* data, size_t length) {
    entry->data = MemPoolCopy(data, length);
    entry->length = length;
}

// The first entry of the chain that holds these bytes, or null. Free entries
// are holes: a string behind a released head is still found.
_mpentry* MemPoolFind(_mpentry* head, const char* data, size_t length) {
    for (_mpentry* entry = head; entry != nullptr; entry = entry->next) {
        if (entry->data != nullptr && MemPoolMatch(entry->data, entry->length, data, length))
            return entry;
    }
    return nullptr;
}

// Links a new entry with a copy of the bytes behind the last one of the chain.
char* MemPoolAppend(_mpentry* head, const char* data, size_t length) {
    _mpentry* last = head;
    while (last->next != nullptr)
        last = last->next;
    last->next = MemPoolNewEntry(data, length);
    return last->next->data;
}

} // namespace

char* MemPoolCopy(const char* data, size_t length) {
    auto* copy = static_cast<char*>(ndbgmalloc(std::max<size_t>(length, 1)));
    if (length != 0)
        std::memcpy(copy, data, length);
    return copy;
}

bool MemPoolMatch(const char* stored, size_t storedLength, const char* data, size_t length) {
    return storedLength == length && (length == 0 || std::memcmp(stored, data, length) == 0);
}

// Every string of a bucket after its head costs two blocks: this record and
// its copy.
_mpentry* MemPoolNewEntry(const char* data, size_t length) {
    auto* entry = HostAllocRecord<_mpentry>();
    MemPoolFill(entry, data, length);
    entry->next = nullptr;
    return entry;
}

// A chain may be as long as the strings of a bucket: it is reversed in place
// and then released front to back, so the last entry goes first without a
// recursion as deep as the chain.
void MemPoolFreeChain(_mpentry* first) {
    _mpentry* reversed = nullptr;
    while (first != nullptr) {
        _mpentry* next = first->next;
        first->next = reversed;
        reversed = first;
        first = next;
    }
    while (reversed != nullptr) {
        _mpentry* next = reversed->next;
        ndbgfree(reversed->data);
        ndbgfree(reversed);
        reversed = next;
    }
}

const _mpentry* MemPoolBucket(uint32_t bucket) {
    return memPoolBuckets == nullptr ? nullptr : &memPoolBuckets[bucket];
}

extern "C" {

// An existing pool is kept with all its strings: a second client's Init
// must not drop copies that nodes already point at.
QOR_API int QOR_CALL MemPoolInit(void) {
    if (memPoolBuckets != nullptr)
        return 0;
    memPoolBuckets = HostAllocArray<_mpentry>(POOL_BUCKET_COUNT);
    std::fill_n(memPoolBuckets, POOL_BUCKET_COUNT, _mpentry{});
    return 1;
}

// Safe to call at any time, also twice: a pool that does not exist has
// nothing to release.
QOR_API int QOR_CALL MemPoolDelete(void) {
    if (memPoolBuckets == nullptr)
        return 1;
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        ndbgfree(memPoolBuckets[bucket].data);
        MemPoolFreeChain(memPoolBuckets[bucket].next);
    }
    ndbgfree(memPoolBuckets);
    memPoolBuckets = nullptr;
    return 1;
}

// The folder's way to intern. A hit allocates nothing. A miss takes the first
// free entry of the chain (the head before any released overflow entry), so
// alternating MPAlloc and MPFree does not lengthen the chain; only a chain
// without holes gets a new overflow entry. Before MemPoolInit the pool is
// created first.
QOR_API char* QOR_CALL MPAlloc(char* data, unsigned long length) {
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
        MemPoolFill(hole, data, length);
        return hole->data;
    }
    last->next = MemPoolNewEntry(data, length);
    return last->next->data;
}

// A lookup that never adds; a pool not yet created holds nothing.
QOR_API char* QOR_CALL MemPoolGet(char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return nullptr;
    _mpentry* entry = MemPoolFind(MemPoolHead(data, length), data, length);
    return entry == nullptr ? nullptr : entry->data;
}

// Adds a copy even when equal bytes are pooled already: the older copy stays
// in front and keeps being answered unless it sits behind a free head, which
// the new copy fills. Before MemPoolInit the pool is created first.
QOR_API int QOR_CALL MemPoolInsert(char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        MemPoolInit();
    _mpentry* head = MemPoolHead(data, length);
    if (head->data == nullptr)
        MemPoolFill(head, data, length);
    else
        MemPoolAppend(head, data, length);
    return 1;
}

// Releases the first copy of equal bytes; the entry stays in its chain as a
// hole, so nothing behind it moves. Unknown bytes, or no pool, change nothing.
QOR_API void QOR_CALL MPFree(char* data, unsigned long length) {
    if (memPoolBuckets == nullptr)
        return;
    _mpentry* entry = MemPoolFind(MemPoolHead(data, length), data, length);
    if (entry == nullptr)
        return;
    ndbgfree(entry->data);
    entry->data = nullptr;
    entry->length = 0;
}

} // extern "C"
