// Both pools against the reference model of their chains: operations drawn at
// random over enough strings that every chain grows long (and a few buckets
// very long), each answer compared with what a walk of the chain gives, and
// the chains themselves compared entry by entry at intervals. Half the calls
// are given a live copy the pools answered earlier instead of the caller's
// bytes, as a front end gives the text a folded node points at.
#include "fuzz/pool_model.h"
#include "pool_support.h"

#include <random>

namespace {

using poolmodel::Model;
using poolmodel::Source;
using qortest::PoolTest;

using PoolModel = PoolTest;

// Strings of ordinary names: more than enough for chains of about 30.
constexpr uint32_t SPREAD_STRINGS = 110'000;
// Buckets that get far more than their share, and how many strings each.
constexpr uint32_t CROWDED_BUCKETS[] = {0, 1787, 4098};
constexpr uint32_t CROWDED_STRINGS = 700;
constexpr uint32_t OPERATIONS = 400'000;
// Operations between two comparisons of every chain.
constexpr uint32_t AGREEMENT_EVERY = 100'000;
// One draw in this many picks a crowded string.
constexpr uint32_t CROWDED_ONE_IN = 12;
constexpr uint32_t SEED = 24;

std::vector<std::string> Strings() {
    std::vector<std::string> strings;
    strings.reserve(SPREAD_STRINGS + std::size(CROWDED_BUCKETS) * CROWDED_STRINGS);
    for (uint32_t i = 0; i < SPREAD_STRINGS; ++i)
        strings.push_back("n" + std::to_string(i * 7919u) + std::string(1, '\0'));
    for (const uint32_t bucket : CROWDED_BUCKETS) {
        for (uint32_t i = 0; i < CROWDED_STRINGS; ++i)
            strings.push_back(poolmodel::InBucket(bucket, i * 2654435761u + bucket));
    }
    return strings;
}

enum class Operation : uint8_t { Intern, Lookup, Insert, Release, KeyedInsert, KeyedLookup };

// Interning and look-ups most, releases often enough to leave many holes.
constexpr Operation DRAWS[] = {
    Operation::Intern,  Operation::Intern,      Operation::Intern,      Operation::Intern,
    Operation::Lookup,  Operation::Lookup,      Operation::Insert,      Operation::Release,
    Operation::Release, Operation::KeyedInsert, Operation::KeyedLookup, Operation::KeyedLookup,
};

// The caller's bytes half the time, a pool's own copy the other half.
constexpr Source SOURCES[] = {Source::CALLER,     Source::CALLER,    Source::CALLER,
                              Source::FIRST_COPY, Source::LAST_COPY, Source::KEYED_COPY};

bool Apply(Model& model, Operation operation, const std::string& bytes, uintptr_t value,
           Source source) {
    switch (operation) {
    case Operation::Intern:
        return poolmodel::Intern(model, bytes, source);
    case Operation::Lookup:
        return poolmodel::Lookup(model, bytes, source);
    case Operation::Insert:
        return poolmodel::Insert(model, bytes, source);
    case Operation::Release:
        return poolmodel::Release(model, bytes, source);
    case Operation::KeyedInsert:
        return poolmodel::KeyedInsert(model, bytes, value, source);
    case Operation::KeyedLookup:
        return poolmodel::KeyedLookup(model, bytes, source);
    }
    return false;
}

TEST_F(PoolModel, RandomOperationsAnswerAsTheChainsRead) {
    const std::vector<std::string> strings = Strings();
    ASSERT_EQ(MemPoolInit(), 1);
    ASSERT_EQ(AslPoolInit(), 1);
    Model model;
    std::mt19937 random(SEED);
    std::uniform_int_distribution<size_t> spread(0, SPREAD_STRINGS - 1);
    std::uniform_int_distribution<size_t> crowded(SPREAD_STRINGS, strings.size() - 1);
    std::uniform_int_distribution<size_t> draw(0, std::size(DRAWS) - 1);
    std::uniform_int_distribution<size_t> from(0, std::size(SOURCES) - 1);
    for (uint32_t i = 1; i <= OPERATIONS; ++i) {
        const bool crowd = random() % CROWDED_ONE_IN == 0;
        const std::string& bytes = strings[crowd ? crowded(random) : spread(random)];
        const Operation operation = DRAWS[draw(random)];
        const Source source = SOURCES[from(random)];
        ASSERT_TRUE(Apply(model, operation, bytes, i, source))
            << "operation " << static_cast<int>(operation) << " given bytes from source "
            << static_cast<int>(source) << " at step " << i;
        if (i % AGREEMENT_EVERY == 0) {
            ASSERT_TRUE(poolmodel::Agrees(model)) << "after step " << i;
        }
    }
    size_t longest = 0;
    for (const poolmodel::Chain& chain : model.interning)
        longest = std::max(longest, chain.size());
    EXPECT_GT(longest, size_t{CROWDED_STRINGS});
    // Of the half of the draws that ask for a copy, a third found one at
    // seed 24: the spread strings are pooled only some of the time.
    EXPECT_GT(model.copiesGiven, OPERATIONS / 8);
}

TEST(PoolModelStrings, CrowdedStringsLieInTheirBucket) {
    for (const uint32_t bucket : CROWDED_BUCKETS) {
        for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x12345678u})
            EXPECT_EQ(poolmodel::BucketOf(poolmodel::InBucket(bucket, seed)), bucket);
    }
}

} // namespace
