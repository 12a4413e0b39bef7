// Fixtures of the timing cases: touched graphs, reproducible names, and the
// standard library's interning.
#include "fixture.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// Shortest and longest name, in bytes before the terminating zero.
constexpr int NAME_SHORTEST = 4;
constexpr int NAME_LONGEST = 12;

constexpr char NAME_FIRST[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr char NAME_REST[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// One name drawn from `random`: a letter or underscore, then letters, digits
// and underscores, as the compiled language's identifiers are.
std::string BenchName(std::mt19937& random) {
    std::uniform_int_distribution<int> length(NAME_SHORTEST, NAME_LONGEST);
    // Both ends of the distribution are inclusive and sizeof counts the terminating zero, so the
    // last index is sizeof - 2: NAME_FIRST has 53 characters, sizeof gives 54, and 52 picks the
    // underscore.
    std::uniform_int_distribution<size_t> first(0, sizeof NAME_FIRST - 2);
    std::uniform_int_distribution<size_t> rest(0, sizeof NAME_REST - 2);
    std::string name(1, NAME_FIRST[first(random)]);
    // The length is drawn once, before the loop; with one character already in place, a length of
    // 4 adds three more.
    for (int n = length(random); static_cast<int>(name.size()) < n;)
        name += NAME_REST[rest(random)];
    return name;
}

} // namespace

_sgraph* BenchTouchedGraph(uint32_t records) {
    _sgraph* graph = Sgraph(records + 2);
    for (uint32_t i = 0; i < records; ++i)
        Snode(graph, NODE_IDENTIFIER, 1);
    SgraphReset(graph);
    return graph;
}

std::vector<std::string> BenchNames(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    names.reserve(count);
    while (names.size() < count) {
        std::string name = BenchName(random);
        // The set takes a copy, which leaves `name` intact for the move below. A duplicate is
        // dropped and another name drawn, so the result holds exactly `count` distinct names.
        if (seen.insert(name).second)
            names.push_back(std::move(name));
    }
    return names;
}

// The pointers refer into `names`, which must outlive the result and not be resized meanwhile.
std::vector<const std::string*> BenchShuffled(const std::vector<std::string>& names,
                                              uint32_t seed) {
    std::vector<const std::string*> order;
    order.reserve(names.size());
    for (const std::string& name : names)
        order.push_back(&name);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    return order;
}

const char* BenchArenaIntern(BenchArena& set, const char* data, size_t length) {
    const std::string_view key(data, length);
    if (auto it = set.views.find(key); it != set.views.end())
        return it->data();
    if (set.used + length > BENCH_ARENA_CHUNK) {
        // A string longer than a chunk gets a block of its own size; `used` then exceeds
        // BENCH_ARENA_CHUNK, so the next new string opens another block. Earlier copies stay where
        // they are, since only the owning pointers move when `chunks` grows.
        set.chunks.push_back(std::make_unique<char[]>(std::max(BENCH_ARENA_CHUNK, length)));
        set.used = 0;
    }
    char* copy = set.chunks.back().get() + set.used;
    std::memcpy(copy, data, length);
    set.used += length;
    // The key must view the arena's copy, because the caller's `data` may not last. No terminating
    // zero is added to the copy.
    set.views.insert(std::string_view(copy, length));
    return copy;
}
