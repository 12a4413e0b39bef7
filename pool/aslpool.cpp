// The keyed pool: a second process-wide hash set of byte strings, with a value
// kept beside each string. It shares the interning pool's hash and copy rules
// but nothing else: its own buckets, entries and lifetime.
#include "pool_internal.h"

#include "host/alloc.h"

#include <qorgraph/pool.h>

#include <algorithm>

namespace {

// Every target of the library has an unsigned long as wide as a pointer, so
// the value answered through AslPoolGet is the value stored.
static_assert(sizeof(unsigned long) == sizeof(uintptr_t), "keyed values kept whole");

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_aslentry* aslPoolBuckets = nullptr;

// Stores a copy of the bytes and the value in an entry.
void AslPoolFill(_aslentry* entry, const char* data, size_t length, uintptr_t value) {
    entry->data = MemPoolCopy(data, length);
    entry->length = length;
    entry->value = value;
}

} // namespace

// Every string of a bucket after its head costs two blocks: this record and
// its copy.
_aslentry* AslPoolNewEntry(const char* data, size_t length, uintptr_t value) {
    auto* entry = HostAllocRecord<_aslentry>();
    AslPoolFill(entry, data, length, value);
    entry->next = nullptr;
    return entry;
}

// Reversed in place, then released front to back: the last entry goes first
// without a recursion as deep as the chain.
void AslPoolFreeChain(_aslentry* first) {
    _aslentry* reversed = nullptr;
    while (first != nullptr) {
        _aslentry* next = first->next;
        first->next = reversed;
        reversed = first;
        first = next;
    }
    while (reversed != nullptr) {
        _aslentry* next = reversed->next;
        ndbgfree(reversed->data);
        ndbgfree(reversed);
        reversed = next;
    }
}

const _aslentry* AslPoolBucket(uint32_t bucket) {
    return aslPoolBuckets == nullptr ? nullptr : &aslPoolBuckets[bucket];
}

extern "C" {

// An existing pool is kept with all its entries.
QOR_API int QOR_CALL AslPoolInit(void) {
    if (aslPoolBuckets != nullptr)
        return 0;
    aslPoolBuckets = HostAllocArray<_aslentry>(POOL_BUCKET_COUNT);
    std::fill_n(aslPoolBuckets, POOL_BUCKET_COUNT, _aslentry{});
    return 1;
}

// Safe to call at any time, also twice.
QOR_API int QOR_CALL AslPoolDelete(void) {
    if (aslPoolBuckets == nullptr)
        return 1;
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        ndbgfree(aslPoolBuckets[bucket].data);
        AslPoolFreeChain(aslPoolBuckets[bucket].next);
    }
    ndbgfree(aslPoolBuckets);
    aslPoolBuckets = nullptr;
    return 1;
}

// Adds the string and its value behind any equal one, so the first value
// given for a string is the one answered. Entries are never released one by
// one, so only a head that never held a string is free. Before AslPoolInit
// the pool is created first.
QOR_API int QOR_CALL AslPoolInsert(char* data, unsigned long length, void* value) {
    if (aslPoolBuckets == nullptr)
        AslPoolInit();
    const auto word = reinterpret_cast<uintptr_t>(value);
    _aslentry* head = &aslPoolBuckets[MemPoolHash(data, length)];
    if (head->data == nullptr) {
        AslPoolFill(head, data, length, word);
        return 1;
    }
    _aslentry* last = head;
    while (last->next != nullptr)
        last = last->next;
    last->next = AslPoolNewEntry(data, length, word);
    return 1;
}

// The copy of the first equal string; its value goes to *value. On a miss,
// and before AslPoolInit, *value is not touched: the answered pointer, not
// the value, says whether the string was found.
QOR_API char* QOR_CALL AslPoolGet(char* data, unsigned long length, unsigned long* value) {
    if (aslPoolBuckets == nullptr)
        return nullptr;
    for (_aslentry* entry = &aslPoolBuckets[MemPoolHash(data, length)]; entry != nullptr;
         entry = entry->next) {
        if (entry->data != nullptr && MemPoolMatch(entry->data, entry->length, data, length)) {
            *value = static_cast<unsigned long>(entry->value);
            return entry->data;
        }
    }
    return nullptr;
}

} // extern "C"
