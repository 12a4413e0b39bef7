// A plain reference model of both pools' chains, for the randomized test and
// the pool fuzz target: per bucket, the entries in chain order, each with its
// bytes, whether it is live and the copy the pool gave it. Every operation
// walks the model's chain the way the description of the pools reads, and
// answers what the pool must answer; `Agrees` holds the pools'
// actual chains against it entry by entry. Each operation is given its
// bytes from the caller's buffer or from a live copy a pool answered earlier
// (`Source`), which must make no difference to any answer.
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

// A bucket's chain; empty until the bucket is first used, which reads as its
// free head alone (so a model costs nothing for the buckets never touched).
using Chain = std::vector<Entry>;

struct Model {
    std::vector<Chain> interning = std::vector<Chain>(POOL_BUCKET_COUNT);
    std::vector<Chain> keyed = std::vector<Chain>(POOL_BUCKET_COUNT);
    unsigned long copiesGiven = 0; // operations that were handed a pool's own copy
};

// Where an operation's `data` points: the caller's own bytes, or a live copy
// of equal bytes that a pool answered earlier: the interning pool's first
// (the one MPFree releases), its last (a duplicate MemPoolInsert made, when
// there is one), the keyed pool's first. A front end holds such a copy as
// naturally as its own buffer: the text of a folded node, what MPAlloc
// answered. Without a copy of the kind, the caller's bytes.
enum class Source : uint8_t { CALLER, FIRST_COPY, LAST_COPY, KEYED_COPY };
constexpr unsigned SOURCE_COUNT = 4;

// The chain of the bucket, its free head made on first use.
inline Chain& ChainAt(std::vector<Chain>& chains, uint32_t bucket) {
    Chain& chain = chains[bucket];
    if (chain.empty())
        chain.emplace_back();
    return chain;
}

inline uint32_t BucketOf(const std::string& bytes) {
    return MemPoolHash(bytes.data(), bytes.size());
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

// The live entry of the chain holding the bytes that comes last, or null.
inline Entry* LastLive(Chain& chain, const std::string& bytes) {
    Entry* last = nullptr;
    for (Entry& entry : chain) {
        if (entry.live && entry.bytes == bytes)
            last = &entry;
    }
    return last;
}

// The pointer an operation on `bytes` passes as `data`, by `source`.
inline const char* DataFrom(Model& model, const std::string& bytes, Source source) {
    const Entry* copy = nullptr;
    switch (source) {
    case Source::CALLER:
        break;
    case Source::FIRST_COPY:
        copy = FirstLive(ChainAt(model.interning, BucketOf(bytes)), bytes);
        break;
    case Source::LAST_COPY:
        copy = LastLive(ChainAt(model.interning, BucketOf(bytes)), bytes);
        break;
    case Source::KEYED_COPY:
        copy = FirstLive(ChainAt(model.keyed, BucketOf(bytes)), bytes);
        break;
    }
    if (copy == nullptr)
        return bytes.data();
    ++model.copiesGiven;
    return copy->copy;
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
inline bool Intern(Model& model, const std::string& bytes, Source source = Source::CALLER) {
    char* copy = MPAlloc(DataFrom(model, bytes, source), Length(bytes));
    Chain& chain = ChainAt(model.interning, BucketOf(bytes));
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

inline bool Lookup(Model& model, const std::string& bytes, Source source = Source::CALLER) {
    const char* copy = MemPoolGet(DataFrom(model, bytes, source), Length(bytes));
    const Entry* live = FirstLive(ChainAt(model.interning, BucketOf(bytes)), bytes);
    return copy == (live ? live->copy : nullptr);
}

// MemPoolInsert: a free head, else appended, without comparing.
inline bool Insert(Model& model, const std::string& bytes, Source source = Source::CALLER) {
    if (MemPoolInsert(DataFrom(model, bytes, source), Length(bytes)) != 1)
        return false;
    const uint32_t bucket = BucketOf(bytes);
    Chain& chain = ChainAt(model.interning, bucket);
    size_t position = 0;
    if (chain[0].live) {
        chain.emplace_back();
        position = chain.size() - 1;
    }
    const char* copy = PoolEntryAt(bucket, position)->data;
    chain[position] = {bytes, true, copy, 0};
    return Holds(copy, bytes);
}

// MPFree: the first live equal entry becomes a hole, also when `data` is
// the copy it releases.
inline bool Release(Model& model, const std::string& bytes, Source source = Source::CALLER) {
    MPFree(DataFrom(model, bytes, source), Length(bytes));
    if (Entry* live = FirstLive(ChainAt(model.interning, BucketOf(bytes)), bytes))
        *live = Entry{};
    return true;
}

// AslPoolInsert: the head while the chain is empty, else appended.
inline bool KeyedInsert(Model& model, const std::string& bytes, uintptr_t value,
                        Source source = Source::CALLER) {
    const char* data = DataFrom(model, bytes, source);
    if (AslPoolInsert(data, Length(bytes), reinterpret_cast<void*>(value)) != 1)
        return false;
    Chain& chain = ChainAt(model.keyed, BucketOf(bytes));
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
inline bool KeyedLookup(Model& model, const std::string& bytes, Source source = Source::CALLER) {
    constexpr unsigned long UNTOUCHED = 0xA5A5A5A5UL;
    unsigned long value = UNTOUCHED;
    const char* copy = AslPoolGet(DataFrom(model, bytes, source), Length(bytes), &value);
    const Entry* first = FirstLive(ChainAt(model.keyed, BucketOf(bytes)), bytes);
    if (first == nullptr)
        return copy == nullptr && value == UNTOUCHED;
    return copy == first->copy && value == static_cast<unsigned long>(first->value);
}

// True when the model holds nothing: what a pool never created agrees with.
inline bool Untouched(const std::vector<Chain>& chains) {
    for (const Chain& chain : chains) {
        if (chain.size() > 1 || (chain.size() == 1 && chain[0].live))
            return false;
    }
    return true;
}

// An untouched bucket's chain: its free head alone.
const Chain UNTOUCHED_CHAIN(1);

inline const Chain& ChainOf(const std::vector<Chain>& chains, uint32_t bucket) {
    return chains[bucket].empty() ? UNTOUCHED_CHAIN : chains[bucket];
}

// The interning pool's chains, entry by entry: free or live, the copy, its
// length and bytes, and no entry more or less.
inline bool InterningAgrees(const Model& model) {
    if (MemPoolBucket(0) == nullptr)
        return Untouched(model.interning);
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        const _mpentry* entry = MemPoolBucket(bucket);
        for (const Entry& expected : ChainOf(model.interning, bucket)) {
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
    }
    return true;
}

// The keyed pool's chains, entry by entry: the copies and the values.
inline bool KeyedAgrees(const Model& model) {
    if (AslPoolBucket(0) == nullptr)
        return Untouched(model.keyed);
    for (uint32_t bucket = 0; bucket < POOL_BUCKET_COUNT; ++bucket) {
        const _aslentry* keyed = AslPoolBucket(bucket);
        for (const Entry& expected : ChainOf(model.keyed, bucket)) {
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

// Both pools against the model; a pool not created agrees with a model that
// holds nothing.
inline bool Agrees(const Model& model) {
    return InterningAgrees(model) && KeyedAgrees(model);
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
