// A plain reference model of both pools' chains, for the randomized test and
// the pool fuzz target: per bucket, the entries in chain order, each with its
// bytes, whether it is live and the copy the pool gave it. Every operation
// walks the model's chain the way the description of the pools reads, and
// answers what the pool must answer; `Agrees` holds the pools'
// actual chains against it entry by entry.
#ifndef QORGRAPH_FUZZ_POOL_MODEL_H
#define QORGRAPH_FUZZ_POOL_MODEL_H

#include "pool/pool_internal.h"

#include <qorgraph.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace poolmodel {

struct Entry {
    std::string bytes;
    bool live = false;
    const char* copy = nullptr; // the pool's copy while live
    uintptr_t value = 0;        // keyed pool only
};

using Chain = std::vector<Entry>;

struct Model {
    std::vector<Chain> interning = std::vector<Chain>(POOL_BUCKET_COUNT, Chain(1));
    std::vector<Chain> keyed = std::vector<Chain>(POOL_BUCKET_COUNT, Chain(1));
};

inline uint32_t BucketOf(const std::string& bytes) {
    return MemPoolHash(bytes.data(), bytes.size());
}

inline char* Data(const std::string& bytes) {
    return const_cast<char*>(bytes.data());
}

inline unsigned long Length(const std::string& bytes) {
    return static_cast<unsigned long>(bytes.size());
}

// The first live entry of the chain holding the bytes, or null.
inline Entry* FirstLive(Chain& chain, const std::string& bytes) {
    for (Entry& entry : chain) {
        if (entry.live && entry.bytes == bytes)
            return &entry;
    }
    return nullptr;
}

// The `position`th entry of the pool's actual chain of `bucket`.
inline const _mpentry* PoolEntryAt(uint32_t bucket, size_t position) {
    const _mpentry* entry = MemPoolBucket(bucket);
    for (size_t i = 0; entry != nullptr && i < position; ++i)
        entry = entry->next;
    return entry;
}

inline bool Holds(const char* copy, const std::string& bytes) {
    return copy != nullptr && std::memcmp(copy, bytes.data(), bytes.size()) == 0;
}

// MPAlloc: the first live equal entry's copy; else the first free entry is
// filled; else one is appended.
inline bool Intern(Model& model, const std::string& bytes) {
    Chain& chain = model.interning[BucketOf(bytes)];
    char* copy = MPAlloc(Data(bytes), Length(bytes));
    if (const Entry* live = FirstLive(chain, bytes))
        return copy == live->copy;
    Entry* target = nullptr;
    for (Entry& entry : chain) {
        if (!entry.live) {
            target = &entry;
            break;
        }
    }
    if (target == nullptr) {
        chain.emplace_back();
        target = &chain.back();
    }
    *target = {bytes, true, copy, 0};
    return Holds(copy, bytes) &&
           PoolEntryAt(BucketOf(bytes), static_cast<size_t>(target - chain.data()))->data == copy;
}

inline bool Lookup(Model& model, const std::string& bytes) {
    const Entry* live = FirstLive(model.interning[BucketOf(bytes)], bytes);
    return MemPoolGet(Data(bytes), Length(bytes)) == (live ? live->copy : nullptr);
}

// MemPoolInsert: a free head, else appended, without comparing.
inline bool Insert(Model& model, const std::string& bytes) {
    const uint32_t bucket = BucketOf(bytes);
    Chain& chain = model.interning[bucket];
    if (MemPoolInsert(Data(bytes), Length(bytes)) != 1)
        return false;
    size_t position = 0;
    if (chain[0].live) {
        chain.emplace_back();
        position = chain.size() - 1;
    }
    const char* copy = PoolEntryAt(bucket, position)->data;
    chain[position] = {bytes, true, copy, 0};
    return Holds(copy, bytes);
}

// MPFree: the first live equal entry becomes a hole.
inline bool Release(Model& model, const std::string& bytes) {
    MPFree(Data(bytes), Length(bytes));
    if (Entry* live = FirstLive(model.interning[BucketOf(bytes)], bytes))
        *live = Entry{};
    return true;
}

// AslPoolInsert: the head while the chain is empty, else appended.
inline bool KeyedInsert(Model& model, const std::string& bytes, uintptr_t value) {
    Chain& chain = model.keyed[BucketOf(bytes)];
    if (AslPoolInsert(Data(bytes), Length(bytes), reinterpret_cast<void*>(value)) != 1)
        return false;
    if (chain[0].live)
        chain.emplace_back();
    const _aslentry* entry = AslPoolBucket(BucketOf(bytes));
    while (entry->next != nullptr)
        entry = entry->next;
    chain.back() = {bytes, true, entry->data, value};
    return Holds(entry->data, bytes);
}

// AslPoolGet: the first equal entry's copy and value; a miss leaves the
// caller's value alone.
inline bool KeyedLookup(Model& model, const std::string& bytes) {
    constexpr unsigned long UNTOUCHED = 0xA5A5A5A5UL;
    unsigned long value = UNTOUCHED;
    const char* copy = AslPoolGet(Data(bytes), Length(bytes), &value);
    const Entry* first = FirstLive(model.keyed[BucketOf(bytes)], bytes);
    if (first == nullptr)
        return copy == nullptr && value == UNTOUCHED;
    return copy == first->copy && value == static_cast<unsigned long>(first->value);
}

// Both pools' chains, every bucket, entry by entry: length, free or live,
// the copy and its bytes, the keyed values.
inline bool Agrees(const Model& model) {
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        const _mpentry* entry = MemPoolBucket(bucket);
        for (const Entry& expected : model.interning[bucket]) {
            if (entry == nullptr || (entry->data != nullptr) != expected.live)
                return false;
            if (expected.live &&
                (entry->data != expected.copy || entry->length != expected.bytes.size() ||
                 !Holds(entry->data, expected.bytes)))
                return false;
            if (!expected.live && entry->length != 0)
                return false;
            entry = entry->next;
        }
        if (entry != nullptr)
            return false;
        const _aslentry* keyed = AslPoolBucket(bucket);
        for (const Entry& expected : model.keyed[bucket]) {
            if (keyed == nullptr || (keyed->data != nullptr) != expected.live)
                return false;
            if (expected.live && (keyed->data != expected.copy || keyed->value != expected.value))
                return false;
            keyed = keyed->next;
        }
        if (keyed != nullptr)
            return false;
    }
    return true;
}

// Strings of 6 bytes that all lie in `bucket`: a 4-byte prefix from `seed`
// and the two bytes that bring it there. While the running value stays below
// 2^28 (6 bytes whose first is below 0x80) the bucket hash is a plain sum of
// each byte times a power of 16, which makes them easy to solve.
inline std::string InBucket(uint32_t bucket, uint32_t seed) {
    std::string bytes(6, '\0');
    uint32_t h = 0;
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((seed >> (8 * i)) & (i == 0 ? 0x7F : 0xFF));
        h = (h << 4) + static_cast<unsigned char>(bytes[i]);
    }
    const uint32_t rest =
        (bucket + POOL_BUCKET_COUNT - (h << 8) % POOL_BUCKET_COUNT) % POOL_BUCKET_COUNT;
    const uint32_t high = rest / 16 < 255 ? rest / 16 : 255;
    bytes[4] = static_cast<char>(high);
    bytes[5] = static_cast<char>(rest - 16 * high);
    return bytes;
}

} // namespace poolmodel

#endif // QORGRAPH_FUZZ_POOL_MODEL_H
