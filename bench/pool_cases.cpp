// The pool cases: each side times one pass over the keys, its set-up and
// tear-down outside the timed part.
#include "pool_cases.h"

#include "fixture.h"
#include "host/host.h"
#include "pool/pool_internal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>

// Runs each pool operation against a standard container doing the matching work, and gives back
// the seconds the work took. BenchPoolKeysOf shuffles pointers to the names, and a side from
// BENCH_POOL_CASES takes those keys, sets up untimed, passes its loop to PoolTimeOf and cleans up
// untimed. Each side also leaves in this shared counter how many operations had the expected
// effect, overwriting the previous side's count, so it must be read before the next side runs. The
// library sides work on the process-wide pools and so cannot overlap, while the baselines own
// their containers.
size_t benchPoolFound = 0;

namespace {

// The steady clock cannot jump backwards, so a change of system time during the work cannot
// distort the result, which is in seconds.
template <typename Work>
double PoolTimeOf(Work&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count();
}

// The key of a hit: the name with its terminating zero.
unsigned long HitLength(const std::string* name) {
    return static_cast<unsigned long>(name->size() + 1);
}

// The key of a miss: the same bytes without the zero, which no pooled key is.
unsigned long MissLength(const std::string* name) {
    return static_cast<unsigned long>(name->size());
}

// The pool functions take a writable char pointer, hence the cast. The bytes still belong to the
// caller's string, which has to outlive the call.
char* Data(const std::string* name) {
    return const_cast<char*>(name->c_str());
}

// Gives the containers the same bytes the pools get: "abc" becomes a string of four characters,
// the last one zero. Building from c_str() alone would stop before that zero and make the key a
// miss.
std::string HitKey(const std::string* name) {
    return std::string(name->c_str(), name->size() + 1);
}

// Both pools empty and initialised, as every case expects to find them and
// leaves them.
void PoolsRestart() {
    MemPoolDelete();
    MemPoolInit();
    AslPoolDelete();
    AslPoolInit();
}

// Leaves the pool full, so the calling case has to restart the pools when it is done.
void MemPoolFill(const BenchPoolKeys& keys) {
    PoolsRestart();
    for (const std::string* name : keys.order)
        MPAlloc(Data(name), HitLength(name));
}

// Values count up from 1, so no entry holds 0 and AslPoolLookups can take 0 to mean that nothing
// was stored. They are plain numbers in pointer form and must not be dereferenced.
void AslPoolFill(const BenchPoolKeys& keys) {
    PoolsRestart();
    uintptr_t value = 0;
    for (const std::string* name : keys.order)
        AslPoolInsert(Data(name), HitLength(name), reinterpret_cast<void*>(++value));
}

// Looks the keys up in the order they were inserted. Counting the non-null results uses each one,
// and a full hit case ends with the number of keys, a full miss case with 0.
template <typename Lookup>
double MemPoolLookups(const BenchPoolKeys& keys, Lookup&& lookup) {
    MemPoolFill(keys);
    size_t found = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            found += lookup(name) != nullptr;
    });
    benchPoolFound = found;
    PoolsRestart();
    return seconds;
}

// MemPoolLookups has already pooled every key, so this second MPAlloc of the same bytes finds an
// entry instead of making one.
double MPAllocHit(const BenchPoolKeys& keys) {
    return MemPoolLookups(keys,
                          [](const std::string* n) { return MPAlloc(Data(n), HitLength(n)); });
}

double MemPoolGetHit(const BenchPoolKeys& keys) {
    return MemPoolLookups(keys,
                          [](const std::string* n) { return MemPoolGet(Data(n), HitLength(n)); });
}

double MemPoolGetMiss(const BenchPoolKeys& keys) {
    return MemPoolLookups(keys,
                          [](const std::string* n) { return MemPoolGet(Data(n), MissLength(n)); });
}

// Starts from empty pools, unlike MPAllocHit, so the first MPAlloc of a name has to create its
// entry. A name occurring twice in the keys would be a hit the second time.
double MPAllocMiss(const BenchPoolKeys& keys) {
    PoolsRestart();
    size_t made = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            made += MPAlloc(Data(name), HitLength(name)) != nullptr;
    });
    benchPoolFound = made;
    PoolsRestart();
    return seconds;
}

double MemPoolInsertAll(const BenchPoolKeys& keys) {
    PoolsRestart();
    size_t made = 0;
    const double seconds = PoolTimeOf([&] {
        // The return value is added as it is, so the total equals the number of keys only when
        // each call returns 1.
        for (const std::string* name : keys.order)
            made += MemPoolInsert(Data(name), HitLength(name));
    });
    benchPoolFound = made;
    PoolsRestart();
    return seconds;
}

double MPFreeAll(const BenchPoolKeys& keys) {
    MemPoolFill(keys);
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            MPFree(Data(name), HitLength(name));
    });
    // Samples the first key only: if it can still be found the count is 0, otherwise the free is
    // taken to have worked for all keys. The empty test guards order[0], and the probe has to
    // precede PoolsRestart, which would empty the pool anyway.
    benchPoolFound = keys.order.empty() || MemPoolGet(Data(keys.order[0]), HitLength(keys.order[0]))
                         ? 0
                         : keys.order.size();
    PoolsRestart();
    return seconds;
}

// The teardown: every string's two blocks (the entry and the copy; a head's
// copy alone) back to the host, as a host does between units or at the end.
double MemPoolDeleteAll(const BenchPoolKeys& keys) {
    MemPoolFill(keys);
    const double seconds = PoolTimeOf([] { MemPoolDelete(); });
    benchPoolFound = keys.order.empty() || MemPoolGet(Data(keys.order[0]), HitLength(keys.order[0]))
                         ? 0
                         : keys.order.size();
    // This deletes the pool a second time before initialising it again, so MemPoolDelete has to
    // accept a pool that is already deleted.
    PoolsRestart();
    return seconds;
}

// What a miss asks of the host's allocator: an overflow entry and the copy,
// two blocks a string, through the host's functions as the pool takes them.
// Timed for the allocations alone; released untimed.
double MissHostBlocks(const BenchPoolKeys& keys) {
    std::vector<void*> blocks;
    // Reserved for both blocks of each string, 2,000 pointers for 1,000 names, so that push_back
    // never reallocates inside the timed loop.
    blocks.reserve(2 * keys.order.size());
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order) {
            blocks.push_back(ndbgmalloc(sizeof(_mpentry)));
            blocks.push_back(ndbgmalloc(HitLength(name)));
        }
    });
    benchPoolFound = keys.order.size();
    for (void* block : blocks)
        ndbgfree(block);
    return seconds;
}

// The length function alone decides between hit and miss: HitLength matches the stored key,
// MissLength drops its last byte.
template <typename Length>
double AslPoolLookups(const BenchPoolKeys& keys, Length&& length) {
    AslPoolFill(keys);
    size_t found = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order) {
            // Reset for each key, so a value left by an earlier hit cannot make a later lookup
            // count as found.
            unsigned long value = 0;
            found += AslPoolGet(Data(name), length(name), &value) != nullptr && value != 0;
        }
    });
    benchPoolFound = found;
    PoolsRestart();
    return seconds;
}

double AslPoolGetHit(const BenchPoolKeys& keys) {
    return AslPoolLookups(keys, HitLength);
}

double AslPoolGetMiss(const BenchPoolKeys& keys) {
    return AslPoolLookups(keys, MissLength);
}

double AslPoolInsertAll(const BenchPoolKeys& keys) {
    PoolsRestart();
    size_t made = 0;
    uintptr_t value = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            made += AslPoolInsert(Data(name), HitLength(name), reinterpret_cast<void*>(++value));
    });
    benchPoolFound = made;
    PoolsRestart();
    return seconds;
}

// The baselines. Interning by the standard library: views over an arena for
// hits, owned strings for the misses that copy.
template <typename Lookup>
double ViewLookups(const BenchPoolKeys& keys, Lookup&& lookup) {
    BenchArena arena;
    for (const std::string* name : keys.order)
        BenchArenaIntern(arena, name->c_str(), name->size() + 1);
    size_t found = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            found += lookup(arena, name);
    });
    benchPoolFound = found;
    return seconds;
}

double ArenaHit(const BenchPoolKeys& keys) {
    return ViewLookups(keys, [](BenchArena& arena, const std::string* n) {
        return BenchArenaIntern(arena, n->c_str(), n->size() + 1) != nullptr;
    });
}

double SetFindHit(const BenchPoolKeys& keys) {
    return ViewLookups(keys, [](BenchArena& arena, const std::string* n) {
        return arena.views.find(std::string_view(n->c_str(), n->size() + 1)) != arena.views.end();
    });
}

double SetFindMiss(const BenchPoolKeys& keys) {
    return ViewLookups(keys, [](BenchArena& arena, const std::string* n) {
        return arena.views.find(std::string_view(n->c_str(), n->size())) != arena.views.end();
    });
}

// Fits containers whose emplace returns an iterator, as the multi containers do; a set returns a
// pair, so SetInsertMiss has its own loop. Each key holds at least its zero byte, so empty() is
// false and each insertion counts as one.
template <typename Container>
double ContainerInserts(const BenchPoolKeys& keys) {
    size_t made = 0;
    double seconds = 0;
    {
        Container container;
        seconds = PoolTimeOf([&] {
            for (const std::string* name : keys.order)
                made += !container.emplace(name->c_str(), name->size() + 1)->empty();
        });
    }
    benchPoolFound = made;
    return seconds;
}

double SetInsertMiss(const BenchPoolKeys& keys) {
    size_t made = 0;
    double seconds = 0;
    {
        std::unordered_set<std::string> set;
        seconds = PoolTimeOf([&] {
            // The second member is true only for a new key, so a repeated name would lower the
            // count.
            for (const std::string* name : keys.order)
                made += set.emplace(name->c_str(), name->size() + 1).second;
        });
    }
    benchPoolFound = made;
    return seconds;
}

// What an unordered_set<string>::emplace of a short name asks of the
// allocator: one node holding the link, the string (its bytes inside it) and
// the hash. Bucket arrays left out.
struct ContainerNode {
    void* next;
    std::string text;
    size_t hash;
};

double ContainerNodeBlocks(const BenchPoolKeys& keys) {
    std::vector<ContainerNode*> nodes;
    nodes.reserve(keys.order.size());
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order)
            nodes.push_back(
                new ContainerNode{nullptr, std::string(name->c_str(), name->size() + 1), 0});
    });
    benchPoolFound = keys.order.size();
    for (ContainerNode* node : nodes)
        delete node;
    return seconds;
}

double MultisetInsert(const BenchPoolKeys& keys) {
    return ContainerInserts<std::unordered_multiset<std::string>>(keys);
}

double SetErase(const BenchPoolKeys& keys) {
    std::unordered_set<std::string> set;
    for (const std::string* name : keys.order)
        set.insert(HitKey(name));
    size_t erased = 0;
    const double seconds = PoolTimeOf([&] {
        // HitKey builds a temporary string for each erase, and that cost is part of the measured
        // time.
        for (const std::string* name : keys.order)
            erased += set.erase(HitKey(name));
    });
    benchPoolFound = erased;
    return seconds;
}

double SetDestroy(const BenchPoolKeys& keys) {
    // Held by pointer so that reset() can run the destructor inside the timed part. The size is
    // read first, since the set is gone afterwards.
    auto set = std::make_unique<std::unordered_set<std::string>>();
    for (const std::string* name : keys.order)
        set->insert(HitKey(name));
    benchPoolFound = set->size();
    return PoolTimeOf([&] { set.reset(); });
}

using KeyedMap = std::unordered_map<std::string, uintptr_t>;

// The key function runs inside the timed loop, so making the std::string is measured along with
// the find. Stored values start at 1, which lets the nonzero test confirm a hit as it does in
// AslPoolLookups.
template <typename Key>
double MapLookups(const BenchPoolKeys& keys, Key&& key) {
    KeyedMap map;
    uintptr_t value = 0;
    for (const std::string* name : keys.order)
        map.emplace(HitKey(name), ++value);
    size_t found = 0;
    const double seconds = PoolTimeOf([&] {
        for (const std::string* name : keys.order) {
            const auto it = map.find(key(name));
            found += it != map.end() && it->second != 0;
        }
    });
    benchPoolFound = found;
    return seconds;
}

double MapFindHit(const BenchPoolKeys& keys) {
    return MapLookups(keys, HitKey);
}

// The plain copy of the name lacks the terminating zero that the map's keys end with, so the find
// fails.
double MapFindMiss(const BenchPoolKeys& keys) {
    return MapLookups(keys, [](const std::string* n) { return *n; });
}

double MultimapInsert(const BenchPoolKeys& keys) {
    size_t made = 0;
    double seconds = 0;
    {
        std::unordered_multimap<std::string, uintptr_t> map;
        uintptr_t value = 0;
        seconds = PoolTimeOf([&] {
            for (const std::string* name : keys.order)
                made += map.emplace(HitKey(name), ++value)->second != 0;
        });
    }
    benchPoolFound = made;
    return seconds;
}

} // namespace

// Each row holds the case name, a title, the library side, its baseline and two flags. The first
// flag is false just for the two lookup misses, whose count should be 0; the second is true for
// MemPoolDelete and host-blocks. The benchmark registration reads this table before main, so its
// entries should stay constants that need no start-up code.
const BenchPoolCase BENCH_POOL_CASES[] = {
    {"MPAlloc/hit", "MPAlloc hit / unordered_set<string_view> over an arena", MPAllocHit, ArenaHit,
     true, false},
    {"MPAlloc/miss", "MPAlloc miss / unordered_set<string>::emplace", MPAllocMiss, SetInsertMiss,
     true, false},
    {"MemPoolGet/hit", "MemPoolGet hit / unordered_set<string_view>::find", MemPoolGetHit,
     SetFindHit, true, false},
    {"MemPoolGet/miss", "MemPoolGet miss / unordered_set<string_view>::find", MemPoolGetMiss,
     SetFindMiss, false, false},
    {"MemPoolInsert", "MemPoolInsert / unordered_multiset<string>::emplace", MemPoolInsertAll,
     MultisetInsert, true, false},
    {"MPFree", "MPFree / unordered_set<string>::erase", MPFreeAll, SetErase, true, false},
    {"MemPoolDelete", "MemPoolDelete / destroying an unordered_set<string>", MemPoolDeleteAll,
     SetDestroy, true, true},
    {"host-blocks", "reference: a miss's two host blocks (entry, copy) / a container's node",
     MissHostBlocks, ContainerNodeBlocks, true, true},
    {"AslPoolGet/hit", "AslPoolGet hit / unordered_map<string, uintptr_t>::find", AslPoolGetHit,
     MapFindHit, true, false},
    {"AslPoolGet/miss", "AslPoolGet miss / unordered_map<string, uintptr_t>::find", AslPoolGetMiss,
     MapFindMiss, false, false},
    {"AslPoolInsert", "AslPoolInsert / unordered_multimap<string, uintptr_t>::emplace",
     AslPoolInsertAll, MultimapInsert, true, false},
};
const size_t BENCH_POOL_CASE_COUNT = sizeof BENCH_POOL_CASES / sizeof BENCH_POOL_CASES[0];

// Stores pointers into names, which must outlive the keys and not be resized meanwhile. A count
// above names.size() yields just the names there are. The fixed seed gives both sides of a case
// the same order for the same count, so they differ in the container and not in the access
// pattern.
BenchPoolKeys BenchPoolKeysOf(const std::vector<std::string>& names, size_t count) {
    BenchPoolKeys keys;
    keys.order.reserve(count);
    for (size_t i = 0; i < count && i < names.size(); ++i)
        keys.order.push_back(&names[i]);
    std::shuffle(keys.order.begin(), keys.order.end(), std::mt19937(BENCH_POOL_ORDER_SEED));
    return keys;
}
