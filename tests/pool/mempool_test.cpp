#include "fuzz/pool_model.h"
#include "pool_support.h"

#include <cstring>

namespace {

using pooltest::BucketOf;
using pooltest::Chain;
using pooltest::SameBucket;
using qortest::PoolTest;

using MemPool = PoolTest;

char* Intern(std::string& text) {
    return MPAlloc(text.data(), text.size());
}

char* Lookup(std::string& text) {
    return MemPoolGet(text.data(), text.size());
}

void Release(std::string& text) {
    MPFree(text.data(), text.size());
}

// The null test turns a failed lookup into false before memcmp reads it. Only text.size() bytes
// are compared, zeros included, so an empty text holds for any non-null copy.
bool Holds(const char* copy, const std::string& text) {
    return copy != nullptr && std::memcmp(copy, text.data(), text.size()) == 0;
}

struct BucketCase {
    std::string text;
    uint32_t bucket;
};

// The explicit length 4 matters: built from the literal alone, the std::string would stop at the
// first zero and equal "abc".
const BucketCase BUCKETS[] = {
    {"abc", 1905},
    {std::string("abc\0", 4), 1787},
    {"ABCDEFGHIJ", 3374}, // long enough for the top nibble to fold back
    {"", 0},
    {"\xFF", 255}, // bytes count as unsigned
};

TEST(MemPoolHash, KnownBuckets) {
    for (const BucketCase& c : BUCKETS)
        EXPECT_EQ(BucketOf(c.text), c.bucket) << "length " << c.text.size();
    EXPECT_EQ(MemPoolHash(nullptr, 0), 0u);
}

TEST(PoolMatch, LengthsDecideBeforeBytes) {
    EXPECT_TRUE(PoolMatch("abc", 3, "abc", 3));
    EXPECT_FALSE(PoolMatch("abcd", 4, "abc", 3));
    EXPECT_FALSE(PoolMatch("abc", 3, "abcd", 4));
    EXPECT_FALSE(PoolMatch("abc", 3, "abd", 3));
    EXPECT_TRUE(PoolMatch("", 0, nullptr, 0));
}

TEST_F(MemPool, StringsLandInTheHeadOfTheirBucket) {
    ASSERT_EQ(MemPoolInit(), 1);
    // Taken by value because BUCKETS is const and Intern needs a modifiable string. The five
    // buckets all differ, so no string finds its head already taken.
    for (BucketCase c : BUCKETS) {
        char* copy = Intern(c.text);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(MemPoolBucket(c.bucket)->data, copy);
        EXPECT_EQ(MemPoolBucket(c.bucket)->length, c.text.size());
    }
    // abc with its terminating zero is another string than abc.
    std::string abc = "abc";
    std::string abcZero("abc\0", 4);
    EXPECT_NE(Intern(abc), Intern(abcZero));
}

TEST_F(MemPool, EqualBytesShareOneCopyAndAHitAllocatesNothing) {
    ASSERT_EQ(MemPoolInit(), 1);
    std::string first = "hello";
    std::string second = "hello";
    char* copy = Intern(first);
    EXPECT_NE(copy, first.data());
    EXPECT_TRUE(Holds(copy, first));
    // Taken after the first copy exists, so that even one block allocated by the hit or the lookup
    // below would show.
    const long blocks = QorerrBlocksInUse();
    EXPECT_EQ(Intern(second), copy);
    EXPECT_EQ(Lookup(second), copy);
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
}

// The first string fills the head and later ones are appended, so chain[i] belongs to strings[i].
TEST_F(MemPool, StringsOfOneBucketFollowTheHeadInOrder) {
    auto strings = SameBucket(3);
    ASSERT_EQ(MemPoolInit(), 1);
    std::vector<char*> copies;
    for (std::string& text : strings)
        copies.push_back(Intern(text));

    auto chain = Chain(MemPoolBucket(BucketOf(strings[0])));
    ASSERT_EQ(chain.size(), 3u);
    const long blocks = QorerrBlocksInUse();
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(chain[i]->data, copies[i]);
        EXPECT_TRUE(Holds(copies[i], strings[i]));
        EXPECT_EQ(Lookup(strings[i]), copies[i]);
        EXPECT_EQ(Intern(strings[i]), copies[i]);
    }
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
}

// MemPoolInsert adds without looking for an equal string first, unlike MPAlloc. Lookups stop at
// the first match in the chain, which makes the older copy win.
TEST_F(MemPool, InsertAddsADuplicateWhileLookupsKeepTheFirstCopy) {
    ASSERT_EQ(MemPoolInit(), 1);
    std::string text = "twice";
    long blocks = QorerrBlocksInUse();
    EXPECT_EQ(MemPoolInsert(text.data(), text.size()), 1);
    EXPECT_EQ(QorerrBlocksInUse(), blocks + 1); // a head costs only its copy
    char* first = Lookup(text);
    ASSERT_TRUE(Holds(first, text));

    blocks = QorerrBlocksInUse();
    EXPECT_EQ(MemPoolInsert(text.data(), text.size()), 1);
    EXPECT_EQ(QorerrBlocksInUse(), blocks + 2); // an overflow entry and its copy
    auto chain = Chain(MemPoolBucket(BucketOf(text)));
    ASSERT_EQ(chain.size(), 2u);
    char* second = chain[1]->data;
    EXPECT_NE(second, first);
    EXPECT_TRUE(Holds(second, text));
    EXPECT_EQ(Lookup(text), first);
    EXPECT_EQ(Intern(text), first);

    // Releasing the first copy uncovers the second.
    Release(text);
    EXPECT_EQ(Lookup(text), second);
}

TEST_F(MemPool, FreeReleasesTheCopyAndTheNextAllocCopiesAgain) {
    ASSERT_EQ(MemPoolInit(), 1);
    std::string text = "transient";
    Intern(text);
    const long blocks = QorerrBlocksInUse();

    std::string unknown = "unknown";
    // Shares all nine bytes of the pooled string and adds one, so a release that ignored length
    // could free the wrong copy.
    std::string longer = "transient!";
    Release(unknown);
    Release(longer);
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_TRUE(Holds(Lookup(text), text));

    Release(text);
    EXPECT_EQ(QorerrBlocksInUse(), blocks - 1);
    EXPECT_EQ(Lookup(text), nullptr);
    // The head entry outlives its string: only the copy is freed, and null data with length 0
    // marks the entry free.
    const _mpentry* head = MemPoolBucket(BucketOf(text));
    EXPECT_EQ(head->data, nullptr);
    EXPECT_EQ(head->length, 0u);

    char* again = Intern(text);
    EXPECT_TRUE(Holds(again, text));
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_EQ(Lookup(text), again);
}

TEST_F(MemPool, FreedHeadLeavesTheStringsBehindItFoundAndReleasable) {
    auto strings = SameBucket(3);
    std::string& head = strings[0];
    std::string& behind = strings[1];
    std::string& third = strings[2];
    ASSERT_EQ(MemPoolInit(), 1);
    Intern(head);
    char* behindCopy = Intern(behind);
    Release(head);
    const _mpentry* bucket = MemPoolBucket(BucketOf(head));

    // Still found and never pooled twice: the free head is not filled.
    const long blocks = QorerrBlocksInUse();
    EXPECT_EQ(Lookup(behind), behindCopy);
    EXPECT_EQ(Intern(behind), behindCopy);
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_EQ(bucket->data, nullptr);
    EXPECT_EQ(Chain(bucket).size(), 2u);

    // A string the chain lacks takes the free head.
    char* thirdCopy = Intern(third);
    EXPECT_EQ(bucket->data, thirdCopy);
    EXPECT_EQ(Chain(bucket).size(), 2u);

    // Still releasable behind a head.
    Release(behind);
    EXPECT_EQ(Lookup(behind), nullptr);
    // The third string's copy added one block and this release gave one back, so the count
    // balances. The entry itself stays in the chain as a hole.
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_EQ(Lookup(third), thirdCopy);
}

TEST_F(MemPool, AllocAndFreeInTurnReuseTheHoleInsteadOfLengtheningTheChain) {
    auto strings = SameBucket(2);
    ASSERT_EQ(MemPoolInit(), 1);
    Intern(strings[0]);
    Intern(strings[1]);
    const long blocks = QorerrBlocksInUse();
    // Each round frees one copy and makes one. Were the hole not reused, 100 rounds would lengthen
    // the chain from 2 entries to 102.
    for (int round = 0; round < 100; ++round) {
        Release(strings[1]);
        ASSERT_TRUE(Holds(Intern(strings[1]), strings[1]));
    }
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_EQ(Chain(MemPoolBucket(BucketOf(strings[0]))).size(), 2u);
}

// A front end's most natural pointer is the pool's own copy. Released through
// it, the freed head must be filed under its own bucket, so that the next
// string of the bucket fills it: each call takes the blocks of its step and
// the pool stays whole (a pool that read the freed copy lost the hole, then
// crashed or overwrote the live head here).
TEST_F(MemPool, FreeGivenItsOwnCopyLeavesTheHeadForTheNextString) {
    char s[] = "a string of some forty bytes, head of it";
    constexpr unsigned long LENGTH = 40;
    static_assert(sizeof s == LENGTH + 1, "the forty bytes and their terminator");
    const uint32_t bucket = MemPoolHash(s, LENGTH);
    ASSERT_EQ(MemPoolInit(), 1);
    const long empty = QorerrBlocksInUse();

    char* p = MPAlloc(s, LENGTH); // the only string of its bucket: the head
    EXPECT_EQ(MemPoolBucket(bucket)->data, p);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 1) << "the copy";

    MPFree(p, LENGTH);
    EXPECT_EQ(QorerrBlocksInUse(), empty) << "the copy released";
    EXPECT_EQ(MemPoolBucket(bucket)->data, nullptr);
    EXPECT_EQ(MemPoolGet(s, LENGTH), nullptr);

    EXPECT_EQ(MemPoolInsert(s, LENGTH), 1); // the head is free: filled
    char* head = MemPoolBucket(bucket)->data;
    EXPECT_TRUE(Holds(head, std::string(s, LENGTH)));
    EXPECT_EQ(MemPoolGet(s, LENGTH), head);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 1) << "a copy in the head";
    EXPECT_EQ(Chain(MemPoolBucket(bucket)).size(), 1u);

    // A second string of the bucket goes behind the live head: its record
    // and its copy.
    std::string second = poolmodel::InBucket(bucket, 1);
    char* secondCopy = Intern(second);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 3) << "an overflow entry and its copy";
    const auto chain = Chain(MemPoolBucket(bucket));
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->data, head);
    EXPECT_EQ(chain[1]->data, secondCopy);
    EXPECT_EQ(MemPoolGet(s, LENGTH), head);

    // Released through their own copies again, the entries become holes of
    // the bucket, which the next strings fill in chain order.
    MPFree(secondCopy, static_cast<unsigned long>(second.size()));
    MPFree(head, LENGTH);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 1) << "the overflow record stays as a hole";
    EXPECT_EQ(Intern(second), MemPoolBucket(bucket)->data);
    EXPECT_EQ(MPAlloc(s, LENGTH), Chain(MemPoolBucket(bucket))[1]->data);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 3);
    EXPECT_EQ(Chain(MemPoolBucket(bucket)).size(), 2u);
}

// Every interning call given a live copy the pool answered earlier instead
// of the caller's bytes, with the blocks each takes.
TEST_F(MemPool, EachCallGivenALiveCopyActsAsOnTheCallersBytes) {
    std::string text = "pooled";
    const auto length = static_cast<unsigned long>(text.size());
    const uint32_t bucket = BucketOf(text);
    ASSERT_EQ(MemPoolInit(), 1);
    const long empty = QorerrBlocksInUse();
    char* first = Intern(text);

    EXPECT_EQ(MPAlloc(first, length), first);
    EXPECT_EQ(MemPoolGet(first, length), first);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 1) << "a hit allocates nothing";

    EXPECT_EQ(MemPoolInsert(first, length), 1);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 3) << "a duplicate behind the head";
    char* duplicate = Chain(MemPoolBucket(bucket))[1]->data;
    EXPECT_TRUE(Holds(duplicate, text));

    // Given the copy it releases: the first goes, the duplicate is answered.
    MPFree(first, length);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 2);
    EXPECT_EQ(MemPoolGet(duplicate, length), duplicate);
    EXPECT_EQ(MPAlloc(duplicate, length), duplicate);

    // Given the last copy of the bytes: none is left, and the head, the
    // first hole, takes the next copy.
    MPFree(duplicate, length);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 1) << "the duplicate's record stays as a hole";
    EXPECT_EQ(Lookup(text), nullptr);
    char* again = Intern(text);
    EXPECT_EQ(MemPoolBucket(bucket)->data, again);
    EXPECT_EQ(QorerrBlocksInUse(), empty + 2);

    // A copy of the other pool is bytes like any other.
    ASSERT_EQ(AslPoolInsert(text.data(), length, nullptr), 1);
    unsigned long value = 0;
    char* keyed = AslPoolGet(text.data(), length, &value);
    EXPECT_EQ(MPAlloc(keyed, length), again);
    MPFree(keyed, length);
    EXPECT_EQ(Lookup(text), nullptr);
    EXPECT_EQ(AslPoolGet(keyed, length, &value), keyed);
}

TEST_F(MemPool, RealRecordIsMatchedOverAllTwelveBytes) {
    // A larger, padded record would bring bytes that no field sets into the hash and the
    // comparison.
    static_assert(sizeof(REAL64) == 12, "the record the folder interns");
    ASSERT_EQ(MemPoolInit(), 1);
    // The two records differ only in the last byte, behind zero bytes.
    REAL64 plain{1.0, 0, 0};
    // In a little-endian double, 1.0 begins with six zero bytes, so a comparison that stopped at a
    // zero would take both records for equal.
    REAL64 other{1.0, 0, 256};
    REAL64 plainAgain = plain;
    auto* plainCopy = MPAlloc(reinterpret_cast<char*>(&plain), sizeof plain);
    auto* otherCopy = MPAlloc(reinterpret_cast<char*>(&other), sizeof other);
    EXPECT_NE(plainCopy, otherCopy);
    EXPECT_EQ(std::memcmp(plainCopy, &plain, sizeof plain), 0);
    EXPECT_EQ(std::memcmp(otherCopy, &other, sizeof other), 0);
    EXPECT_EQ(MPAlloc(reinterpret_cast<char*>(&plainAgain), sizeof plainAgain), plainCopy);
}

TEST_F(MemPool, ZeroLengthStringIsPooledLikeAnyOther) {
    std::string sharer; // a string of the empty string's bucket
    // Starts with an empty sharer to force a first pass, then tries "e0", "e1" and so on until one
    // hashes to bucket 0.
    for (unsigned i = 0; sharer.empty() || BucketOf(sharer) != 0; ++i)
        sharer = "e" + std::to_string(i);
    std::string empty;
    ASSERT_EQ(MemPoolInit(), 1);
    Intern(sharer);
    char* copy = Intern(empty);
    ASSERT_NE(copy, nullptr);
    // The released head is a hole of length 0, which must not pass for the
    // empty string.
    Release(sharer);
    EXPECT_EQ(MemPoolGet(nullptr, 0), copy);
    EXPECT_EQ(MPAlloc(nullptr, 0), copy);
    // Null with length 0 names the same string as the non-null pointer that Lookup passes, so this
    // frees the copy behind the hole.
    MPFree(nullptr, 0);
    EXPECT_EQ(Lookup(empty), nullptr);
}

// MemPoolInit answers 1 when it creates the pool and 0 when one exists. MemPoolDelete answers 1
// even without a pool, which the fixture's TearDown relies on.
TEST_F(MemPool, InitTwiceKeepsTheStringsAndDeleteTwiceAnswersOne) {
    std::string text = "kept";
    ASSERT_EQ(MemPoolInit(), 1);
    char* copy = Intern(text);
    EXPECT_EQ(MemPoolInit(), 0);
    EXPECT_EQ(Lookup(text), copy);

    EXPECT_EQ(MemPoolDelete(), 1);
    EXPECT_EQ(MemPoolDelete(), 1);
    EXPECT_EQ(Lookup(text), nullptr);
    ASSERT_EQ(MemPoolInit(), 1);
    EXPECT_EQ(Lookup(text), nullptr);
    EXPECT_EQ(MemPoolBucket(BucketOf(text))->data, nullptr);
}

TEST_F(MemPool, BeforeInitLookupsFindNothingAndAddersCreateThePool) {
    std::string text = "early";
    EXPECT_EQ(MemPoolBucket(0), nullptr);
    EXPECT_EQ(Lookup(text), nullptr);
    Release(text);
    EXPECT_EQ(QorerrBlocksInUse(), start_);

    char* copy = Intern(text);
    EXPECT_TRUE(Holds(copy, text));
    // The 0 shows that MPAlloc had already created the pool; the same check follows MemPoolInsert
    // below.
    EXPECT_EQ(MemPoolInit(), 0);
    EXPECT_EQ(Lookup(text), copy);

    EXPECT_EQ(MemPoolDelete(), 1);
    EXPECT_EQ(MemPoolInsert(text.data(), text.size()), 1);
    EXPECT_EQ(MemPoolInit(), 0);
    EXPECT_TRUE(Holds(Lookup(text), text));
}

TEST_F(MemPool, DeleteGivesBackEveryBlockAndInitStartsEmpty) {
    ASSERT_EQ(MemPoolInit(), 1);
    std::vector<std::string> strings;
    for (int i = 0; i < 20000; ++i)
        strings.push_back("t" + std::to_string(i));
    for (std::string& text : strings)
        Intern(text);
    for (size_t i = 0; i < strings.size(); i += 3)
        Release(strings[i]);
    // Of the indices 1, 6, 11, 16, 21, those divisible by 3 were just released and come back; the
    // others become duplicates. Deletion thus meets both kinds of addition.
    for (size_t i = 1; i < strings.size(); i += 5)
        MemPoolInsert(strings[i].data(), strings[i].size());

    EXPECT_EQ(MemPoolDelete(), 1);
    // start_ predates MemPoolInit, so the pool's own blocks must be returned too, not just entries
    // and copies.
    EXPECT_EQ(QorerrBlocksInUse(), start_);
    ASSERT_EQ(MemPoolInit(), 1);
    for (std::string& text : strings)
        ASSERT_EQ(Lookup(text), nullptr) << text;
}

// A host that compiles unit after unit gets the pool's memory back between
// units: once the graph is reset no node points into the pool, and
// MemPoolDelete then MemPoolInit leave exactly the blocks of an empty pool,
// however much the unit interned and however large the index grew.
TEST_F(MemPool, DeleteAndInitBetweenUnitsGiveTheUnitsBlocksBack) {
    constexpr int UNITS = 3;
    constexpr int FOLDS = 5000; // past the index's first table and records
    auto graph = qortest::NewGraph();
    ASSERT_EQ(MemPoolInit(), 1);
    const long emptyPool = QorerrBlocksInUse();
    for (int unit = 0; unit < UNITS; ++unit) {
        for (int i = 0; i < FOLDS; ++i) {
            REAL64 left = {unit * FOLDS + i + 0.5, 1, 1};
            REAL64 right = {0.25, 1, 2};
            const unsigned long a = SnodeReal(graph.get(), &left, 1);
            const unsigned long b = SnodeReal(graph.get(), &right, 1);
            graph->nodes[a].flags |= SNODE_CONSTANT;
            graph->nodes[b].flags |= SNODE_CONSTANT;
            const unsigned long sum = BuildBinaryOperation(graph.get(), OP_ADD, a, b);
            ASSERT_EQ(graph->nodes[sum].type, NODE_REAL);
        }
        EXPECT_GE(QorerrBlocksInUse(), emptyPool + FOLDS) << "every sum is a record of its own";
        SgraphReset(graph.get());
        EXPECT_EQ(MemPoolDelete(), 1);
        ASSERT_EQ(MemPoolInit(), 1);
        EXPECT_EQ(QorerrBlocksInUse(), emptyPool) << "after unit " << unit;
    }
}

} // namespace
