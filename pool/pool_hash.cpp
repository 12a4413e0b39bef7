// The string hashes of both pools.
#include "pool_hash.h"

// xxHash, compiled into this file alone: no library to link on any target,
// and nothing of it leaves the library.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// The four bits that the hash folds back before they would be shifted out.
constexpr uint32_t HASH_TOP_NIBBLE = 0xF0000000u;
// How far the folded nibble moves down before it is mixed in again.
constexpr unsigned HASH_FOLD_SHIFT = 24;
// Bits each byte moves the running value up.
constexpr unsigned HASH_BYTE_SHIFT = 4;

} // namespace

// The classic object-file symbol hash: cheap, byte by byte, and good enough
// over short identifiers and texts; bytes count as unsigned so that texts
// above 0x7F land in the same bucket whatever the signedness of char.
uint32_t MemPoolHash(const char* data, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    uint32_t h = 0;
    for (size_t i = 0; i < length; ++i) {
        h = (h << HASH_BYTE_SHIFT) + bytes[i];
        const uint32_t g = h & HASH_TOP_NIBBLE;
        if (g != 0)
            h ^= g >> HASH_FOLD_SHIFT;
        h &= ~g;
    }
    return h % POOL_BUCKET_COUNT;
}

// XXH3 has paths of its own for the short keys the pools hold (names, the
// 12-byte REAL64 records, texts) and is the same on every target; its 64 bits
// are folded to the 32 the index keeps.
uint32_t PoolKeyHash(const char* data, size_t length) {
    const XXH64_hash_t hash = XXH3_64bits(data, length);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}
