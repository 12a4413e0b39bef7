// The keyed pool: a second process-wide hash set of byte strings, with a value
// kept beside each string. It shares the interning pool's hash, copy rules and
// chains but nothing else: its own buckets, entries, index and lifetime.
#include "pool_internal.h"

#include <qorgraph/pool.h>

namespace {

// Every target of the library has an unsigned long as wide as a pointer, so
// the value answered through AslPoolGet is the value stored.
static_assert(sizeof(unsigned long) == sizeof(uintptr_t), "keyed values kept whole");

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_aslentry* aslPoolBuckets = nullptr;
_aslindex aslPoolIndex{};

int AslPoolIndexCreate() {
    PoolTableCreate(aslPoolIndex.table);
    aslPoolIndex.tails = HostAllocArray<_aslentry*>(POOL_BUCKET_COUNT);
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket)
        aslPoolIndex.tails[bucket] = &aslPoolBuckets[bucket];
    return 1;
}

void AslPoolIndexDestroy() {
    PoolTableDestroy(aslPoolIndex.table);
    ndbgfree(aslPoolIndex.tails);
    aslPoolIndex = _aslindex{};
}

} // namespace

const _aslentry* AslPoolBucket(uint32_t bucket) {
    return PoolBucketAt(aslPoolBuckets, bucket);
}

extern "C" {

QOR_API int QOR_CALL AslPoolInit(void) {
    return PoolCreate(aslPoolBuckets) && AslPoolIndexCreate();
}

QOR_API int QOR_CALL AslPoolDelete(void) {
    if (aslPoolBuckets != nullptr)
        AslPoolIndexDestroy();
    return PoolDestroy(aslPoolBuckets);
}

// Adds the string and its value behind any equal one, so the first value
// given for a string is the one answered. Entries are never released one by
// one, so only a head that never held a string is free, and an equal string
// already pooled lies before the new entry. Before AslPoolInit the pool is
// created first.
QOR_API int QOR_CALL AslPoolInsert(const char* data, unsigned long length, void* value) {
    if (aslPoolBuckets == nullptr)
        AslPoolInit();
    const uint32_t bucket = MemPoolHash(data, length);
    _aslentry* entry = &aslPoolBuckets[bucket];
    if (entry->data == nullptr) {
        PoolFill(entry, data, length);
    } else {
        entry = PoolNewEntry<_aslentry>(data, length);
        aslPoolIndex.tails[bucket]->next = entry;
        aslPoolIndex.tails[bucket] = entry;
    }
    entry->value = reinterpret_cast<uintptr_t>(value);
    const uint32_t hash = PoolKeyHash(data, length);
    _aslslot* slot = PoolTableProbe(aslPoolIndex.table, hash, data, length);
    if (PoolSlotEmpty(*slot)) {
        *slot = {entry, hash};
        PoolTableFilled(aslPoolIndex.table);
    }
    return 1;
}

// The copy of the first equal string; its value goes to *value. On a miss,
// and before AslPoolInit, *value is not touched: the answered pointer, not
// the value, says whether the string was found.
QOR_API char* QOR_CALL AslPoolGet(const char* data, unsigned long length, unsigned long* value) {
    if (aslPoolBuckets == nullptr)
        return nullptr;
    const _aslslot* slot =
        PoolTableProbe(aslPoolIndex.table, PoolKeyHash(data, length), data, length);
    if (PoolSlotEmpty(*slot))
        return nullptr;
    *value = static_cast<unsigned long>(slot->entry->value);
    return slot->entry->data;
}

} // extern "C"
