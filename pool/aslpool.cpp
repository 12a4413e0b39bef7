// The keyed pool: a second process-wide hash set of byte strings, with a value
// kept beside each string. It shares the interning pool's hash, copy rules and
// chains but nothing else: its own buckets, entries and lifetime.
#include "pool_internal.h"

#include <qorgraph/pool.h>

namespace {

// Every target of the library has an unsigned long as wide as a pointer, so
// the value answered through AslPoolGet is the value stored.
static_assert(sizeof(unsigned long) == sizeof(uintptr_t), "keyed values kept whole");

// The bucket heads, POOL_BUCKET_COUNT of them in one block, or null while the
// pool is not initialised.
_aslentry* aslPoolBuckets = nullptr;

// The head entry of the bucket the bytes belong to; the pool must exist.
_aslentry* AslPoolHead(const char* data, size_t length) {
    return PoolHead(aslPoolBuckets, data, length);
}

} // namespace

const _aslentry* AslPoolBucket(uint32_t bucket) {
    return PoolBucketAt(aslPoolBuckets, bucket);
}

extern "C" {

QOR_API int QOR_CALL AslPoolInit(void) {
    return PoolCreate(aslPoolBuckets);
}

QOR_API int QOR_CALL AslPoolDelete(void) {
    return PoolDestroy(aslPoolBuckets);
}

// Adds the string and its value behind any equal one, so the first value
// given for a string is the one answered. Entries are never released one by
// one, so only a head that never held a string is free. Before AslPoolInit
// the pool is created first.
QOR_API int QOR_CALL AslPoolInsert(const char* data, unsigned long length, void* value) {
    if (aslPoolBuckets == nullptr)
        AslPoolInit();
    PoolAdd(AslPoolHead(data, length), data, length)->value = reinterpret_cast<uintptr_t>(value);
    return 1;
}

// The copy of the first equal string; its value goes to *value. On a miss,
// and before AslPoolInit, *value is not touched: the answered pointer, not
// the value, says whether the string was found.
QOR_API char* QOR_CALL AslPoolGet(const char* data, unsigned long length, unsigned long* value) {
    if (aslPoolBuckets == nullptr)
        return nullptr;
    const _aslentry* entry = PoolFind(AslPoolHead(data, length), data, length);
    if (entry == nullptr)
        return nullptr;
    *value = static_cast<unsigned long>(entry->value);
    return entry->data;
}

} // extern "C"
