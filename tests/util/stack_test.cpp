/*
 * Drives the growable stack from zero-initialised through pushes and pops to an explicit free.
 * Each test declares its block balance first, so that it is destroyed last and counts after the
 * stack is gone.
 */
#include "util/stack.h"

#include "support/qortest.h"

#include <cstdint>

namespace {

struct Item {
    uint32_t index;
    uint64_t tag;
};

// Items come off in the reverse order of their pushes, across the growths,
// and the stack gives every block back.
TEST(HostStack, PopsInReverseOrderAcrossGrowthsAndReleasesItsRoom) {
    qortest::BlocksBalance balance;
    HostStack<Item> stack{};
    EXPECT_TRUE(HostStackEmpty(stack));
    // Lies between 8 and 16 times the first size, so doubling has to pass through 2, 4 and 8 times
    // and stop at 16.
    constexpr uint32_t COUNT = 10 * HOST_STACK_FIRST_ITEMS + 3;
    for (uint32_t i = 0; i < COUNT; ++i) {
        // The index sits in the upper half of the tag, so an item cut to 32 bits while moving
        // would show.
        HostStackPush(stack, Item{i, uint64_t{i} << 32});
        EXPECT_EQ(HostStackTop(stack).index, i);
    }
    EXPECT_EQ(stack.size, size_t{COUNT});
    EXPECT_EQ(stack.capacity, 16 * HOST_STACK_FIRST_ITEMS) << "starts at the first size, doubles";
    // Tests before decrementing, so the body sees COUNT - 1 down to 0 and never a wrapped index.
    for (uint32_t i = COUNT; i-- > 0;) {
        ASSERT_FALSE(HostStackEmpty(stack));
        const Item item = HostStackPop(stack);
        EXPECT_EQ(item.index, i);
        EXPECT_EQ(item.tag, uint64_t{i} << 32);
    }
    EXPECT_TRUE(HostStackEmpty(stack));
    HostStackFree(stack);
    EXPECT_EQ(stack.items, nullptr);
    EXPECT_EQ(stack.capacity, 0u);
}

TEST(HostStack, FirstPushTakesTheFirstSizeAndAFreedStackIsReusable) {
    qortest::BlocksBalance balance;
    HostStack<uint32_t> stack{};
    HostStackFree(stack); // an empty stack owns nothing
    HostStackPush(stack, 7u);
    EXPECT_EQ(stack.capacity, HOST_STACK_FIRST_ITEMS);
    HostStackFree(stack);
    HostStackPush(stack, 8u);
    EXPECT_EQ(HostStackPop(stack), 8u);
    HostStackFree(stack);
}

} // namespace
