// What the two pools share inside the library: their entry records, the
// chains made of them, and read-only access to a bucket's chain.
#ifndef QORGRAPH_POOL_INTERNAL_H
#define QORGRAPH_POOL_INTERNAL_H

#include "pool_chain.h"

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

// The head of `bucket`'s chain in the interning pool, or null while the pool
// is not initialised. For inspection only.
const _mpentry* MemPoolBucket(uint32_t bucket);

// The head of `bucket`'s chain in the keyed pool, or null while the pool is
// not initialised. For inspection only.
const _aslentry* AslPoolBucket(uint32_t bucket);

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_INTERNAL_H
