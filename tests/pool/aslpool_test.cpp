/*
 * Checks the keyed string pool, which files a copy of a byte string together with a pointer-wide
 * value. Most tests create the pool, insert through Put, look up through Get, then compare the
 * copy's address, its bytes and the value, or walk the bucket's chain directly. The pool calls
 * take no handle, so they all work on one shared pool: an AslPoolInit answer of 1 shows that none
 * stood before, 0 that one did. Block counts taken around the calls show what was allocated and
 * given back.
 */
#include "pool_support.h"

#include <cstring>
#include <iterator>

namespace {

using pooltest::BucketOf;
using pooltest::Chain;
using pooltest::SameBucket;
using qortest::PoolTest;

using AslPool = PoolTest;

// A value the pool never hands out in these tests, to see it left alone.
constexpr unsigned long UNTOUCHED = 0xA5A5A5A5UL;

// The value travels in the pointer argument. The answer 1 is expected for a repeated string too,
// since insertion doesn't refuse duplicates.
void Put(std::string& text, uintptr_t value) {
    EXPECT_EQ(AslPoolInsert(text.data(), text.size(), reinterpret_cast<void*>(value)), 1);
}

char* Get(std::string& text, unsigned long* value) {
    return AslPoolGet(text.data(), text.size(), value);
}

// A miss gives false instead of a read through null. memcmp covers text.size() bytes, so zero
// bytes inside the string count, but a longer copy with the same beginning would pass as well.
bool Holds(const char* copy, const std::string& text) {
    return copy != nullptr && std::memcmp(copy, text.data(), text.size()) == 0;
}

TEST_F(AslPool, GetAnswersTheCopyAndItsValueForBytesFromAnotherBuffer) {
    ASSERT_EQ(AslPoolInit(), 1);
    std::string text = "key";
    std::string again = "key";
    Put(text, 7);
    unsigned long value = UNTOUCHED;
    char* copy = Get(again, &value);
    EXPECT_TRUE(Holds(copy, text));
    EXPECT_NE(copy, text.data());
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(AslPoolBucket(BucketOf(text))->data, copy);
}

// Insertion appends without replacing, and a look-up stops at the first match. The chain therefore
// reads 7, 9, while Get goes on answering 7.
TEST_F(AslPool, SecondInsertOfAStringKeepsTheFirstCopyAndValue) {
    ASSERT_EQ(AslPoolInit(), 1);
    std::string text = "twice";
    Put(text, 7);
    Put(text, 9);
    auto chain = Chain(AslPoolBucket(BucketOf(text)));
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1]->value, 9u);
    EXPECT_TRUE(Holds(chain[1]->data, text));
    unsigned long value = UNTOUCHED;
    EXPECT_EQ(Get(text, &value), chain[0]->data);
    EXPECT_EQ(value, 7u);
}

// The keyed pool given the copy it answered earlier: a look-up finds it, an
// insertion appends a copy of its bytes behind it, and the first value stays.
TEST_F(AslPool, CallsGivenTheirOwnCopyActAsOnTheCallersBytes) {
    ASSERT_EQ(AslPoolInit(), 1);
    std::string text = "own";
    const auto length = static_cast<unsigned long>(text.size());
    Put(text, 7);
    unsigned long value = UNTOUCHED;
    char* copy = Get(text, &value);
    const long blocks = QorerrBlocksInUse();

    // Reset so that the 7 below must come from this look-up and not from the one before.
    value = UNTOUCHED;
    EXPECT_EQ(AslPoolGet(copy, length, &value), copy);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(AslPoolInsert(copy, length, reinterpret_cast<void*>(uintptr_t{9})), 1);
    EXPECT_EQ(QorerrBlocksInUse(), blocks + 2) << "an overflow entry and its copy";
    auto chain = Chain(AslPoolBucket(BucketOf(text)));
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_TRUE(Holds(chain[1]->data, text));
    EXPECT_EQ(chain[1]->value, 9u);
    // Even when given the second entry's own bytes, the look-up answers the first copy: entries
    // match by content, not by address.
    EXPECT_EQ(AslPoolGet(chain[1]->data, length, &value), copy);
    EXPECT_EQ(value, 7u);
}

TEST_F(AslPool, MissAnswersNullAndLeavesTheValueAlone) {
    std::string absent = "absent";
    unsigned long value = UNTOUCHED;
    EXPECT_EQ(Get(absent, &value), nullptr); // before Init
    EXPECT_EQ(value, UNTOUCHED);
    ASSERT_EQ(AslPoolInit(), 1);
    std::string other = "absent!";
    Put(other, 1);
    EXPECT_EQ(Get(absent, &value), nullptr);
    EXPECT_EQ(value, UNTOUCHED);
}

TEST_F(AslPool, ValuesComeBackWholeZeroAndPointerWidthIncluded) {
    static int somewhere;
    // The last value has only its highest and lowest bits set, so cutting it to its lower half
    // would give 1.
    const uintptr_t values[] = {0, 1, reinterpret_cast<uintptr_t>(&somewhere), UINTPTR_MAX,
                                UINTPTR_MAX / 2 + 2};
    ASSERT_EQ(AslPoolInit(), 1);
    std::vector<std::string> keys;
    for (size_t i = 0; i < std::size(values); ++i)
        keys.push_back("v" + std::to_string(i));
    for (size_t i = 0; i < keys.size(); ++i)
        Put(keys[i], values[i]);
    for (size_t i = 0; i < keys.size(); ++i) {
        unsigned long value = UNTOUCHED;
        EXPECT_TRUE(Holds(Get(keys[i], &value), keys[i]));
        EXPECT_EQ(value, values[i]) << keys[i];
    }
}

TEST_F(AslPool, StringsOfOneBucketKeepTheirOwnValues) {
    auto strings = SameBucket(3);
    ASSERT_EQ(AslPoolInit(), 1);
    for (size_t i = 0; i < strings.size(); ++i)
        Put(strings[i], 100 + i);
    auto chain = Chain(AslPoolBucket(BucketOf(strings[0])));
    ASSERT_EQ(chain.size(), 3u);
    for (size_t i = 0; i < strings.size(); ++i) {
        unsigned long value = UNTOUCHED;
        EXPECT_EQ(Get(strings[i], &value), chain[i]->data);
        EXPECT_EQ(value, 100 + i);
    }
}

TEST_F(AslPool, ZeroLengthStringIsKeyedLikeAnyOther) {
    ASSERT_EQ(AslPoolInit(), 1);
    std::string empty;
    Put(empty, 5);
    unsigned long value = UNTOUCHED;
    // The key went in through a non-null pointer and is found through null, so at length 0 the
    // pointer plays no part. The answer is still non-null, which keeps a hit apart from a miss.
    EXPECT_NE(AslPoolGet(nullptr, 0, &value), nullptr);
    EXPECT_EQ(value, 5u);
}

TEST_F(AslPool, TheTwoPoolsDoNotSeeEachOthersStrings) {
    ASSERT_EQ(MemPoolInit(), 1);
    ASSERT_EQ(AslPoolInit(), 1);
    std::string keyed = "keyed";
    std::string interned = "interned";
    Put(keyed, 3);
    MPAlloc(interned.data(), interned.size());
    unsigned long value = UNTOUCHED;
    EXPECT_EQ(MemPoolGet(keyed.data(), keyed.size()), nullptr);
    EXPECT_EQ(Get(interned, &value), nullptr);
    EXPECT_EQ(value, UNTOUCHED);

    // Their lifetimes are separate too.
    EXPECT_EQ(MemPoolDelete(), 1);
    EXPECT_TRUE(Holds(Get(keyed, &value), keyed));
    EXPECT_EQ(AslPoolDelete(), 1);
    EXPECT_EQ(MemPoolInit(), 1);
    EXPECT_NE(MPAlloc(interned.data(), interned.size()), nullptr);
    // Creating and filling the interning pool again must not bring the deleted keyed pool back.
    EXPECT_EQ(AslPoolBucket(0), nullptr);
}

TEST_F(AslPool, InitTwiceKeepsTheEntriesAndDeleteTwiceAnswersOne) {
    std::string text = "kept";
    ASSERT_EQ(AslPoolInit(), 1);
    Put(text, 11);
    EXPECT_EQ(AslPoolInit(), 0);
    unsigned long value = UNTOUCHED;
    EXPECT_TRUE(Holds(Get(text, &value), text));
    EXPECT_EQ(value, 11u);

    EXPECT_EQ(AslPoolDelete(), 1);
    // With no pool left, deletion still answers 1.
    EXPECT_EQ(AslPoolDelete(), 1);
    EXPECT_EQ(QorerrBlocksInUse(), start_);
    ASSERT_EQ(AslPoolInit(), 1);
    value = UNTOUCHED;
    EXPECT_EQ(Get(text, &value), nullptr);
    EXPECT_EQ(value, UNTOUCHED);
}

TEST_F(AslPool, InsertBeforeInitCreatesThePool) {
    std::string text = "early";
    Put(text, 4);
    EXPECT_EQ(AslPoolInit(), 0);
    unsigned long value = UNTOUCHED;
    EXPECT_TRUE(Holds(Get(text, &value), text));
    EXPECT_EQ(value, 4u);
}

TEST_F(AslPool, DeleteGivesBackEveryBlock) {
    ASSERT_EQ(AslPoolInit(), 1);
    for (int i = 0; i < 20000; ++i) {
        // Keys repeat from i = 15000 on, where k0 comes again, so the last 5000 insertions are
        // duplicates that need overflow entries behind the first ones.
        std::string text = "k" + std::to_string(i % 15000);
        Put(text, static_cast<uintptr_t>(i));
    }
    EXPECT_GT(QorerrBlocksInUse(), start_ + 20000);
    EXPECT_EQ(AslPoolDelete(), 1);
    EXPECT_EQ(QorerrBlocksInUse(), start_);
}

TEST_F(AslPool, ChainOfAMillionEntriesIsReleasedWithoutDeepCalls) {
    // The chain is linked by hand, without a pool. Releasing it with one nested call per entry
    // would go a million calls deep.
    const long before = QorerrBlocksInUse();
    char byte = 'x';
    _aslentry* first = PoolNewEntry<_aslentry>(&byte, 1);
    _aslentry* last = first;
    for (int i = 1; i < 1000000; ++i) {
        last->next = PoolNewEntry<_aslentry>(&byte, 1);
        last->next->value = static_cast<uintptr_t>(i);
        last = last->next;
    }
    // Each entry takes two blocks, its record and its one-byte copy.
    EXPECT_EQ(QorerrBlocksInUse(), before + 2000000);
    // The first entry is an allocated record here, and the count below returns to its start only
    // if it is released too.
    PoolFreeChain(first);
    EXPECT_EQ(QorerrBlocksInUse(), before);
}

} // namespace
