// What the two pools share inside the library: their entry records, the copy
// and match rules, and read-only access to a bucket's chain.
#ifndef QORGRAPH_POOL_INTERNAL_H
#define QORGRAPH_POOL_INTERNAL_H

#include "pool_hash.h"

#include <cstddef>
#include <cstdint>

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

// A pool-owned copy of `length` bytes. A zero-length string gets a block
// too, so that a filled entry is never mistaken for a free one.
char* MemPoolCopy(const char* data, size_t length);

// True when the stored string equals the bytes asked for: the lengths first,
// the bytes only when those agree.
bool MemPoolMatch(const char* stored, size_t storedLength, const char* data, size_t length);

// A new overflow entry holding a copy of the bytes, not yet linked.
_mpentry* MemPoolNewEntry(const char* data, size_t length);

// Releases the overflow entries from `first` to the end of its chain, each
// copy and then its record, last entry first.
void MemPoolFreeChain(_mpentry* first);

// The head of `bucket`'s chain in the interning pool, or null while the pool
// is not initialised. For inspection only.
const _mpentry* MemPoolBucket(uint32_t bucket);

// A new overflow entry of the keyed pool holding a copy and `value`.
_aslentry* AslPoolNewEntry(const char* data, size_t length, uintptr_t value);

// Releases the keyed pool's overflow entries from `first` on, last first.
void AslPoolFreeChain(_aslentry* first);

// The head of `bucket`'s chain in the keyed pool, or null while the pool is
// not initialised. For inspection only.
const _aslentry* AslPoolBucket(uint32_t bucket);

#endif // QORGRAPH_POOL_INTERNAL_H
