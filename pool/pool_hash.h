// The bucket of a byte string, shared by the interning pool and the keyed
// pool: both spread their strings over the same fixed number of buckets.
#ifndef QORGRAPH_POOL_HASH_H
#define QORGRAPH_POOL_HASH_H

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// Buckets of each pool (a prime); the array is never resized.
constexpr uint32_t POOL_BUCKET_COUNT = 4099;

// The bucket, 0 to POOL_BUCKET_COUNT - 1, of the `length` bytes at `data`
// (which may be null when `length` is 0).
uint32_t MemPoolHash(const char* data, size_t length);

// The hash the pools' index finds a string by, over all of its bytes, with
// every bit well mixed (the bucket hash keeps only 28 bits and gathers short
// strings in few buckets). `data` may be null when `length` is 0.
uint32_t PoolKeyHash(const char* data, size_t length);

#pragma GCC visibility pop

#endif // QORGRAPH_POOL_HASH_H
