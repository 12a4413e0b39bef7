// Records never handed out, in every build: they read as zeros, so a use
// outside the contract never meets uninitialised memory. In the checked
// build under AddressSanitizer they are poisoned instead, and a pointer kept
// across a growth or a read past the count is reported at the faulty line.
// Beside them the header-only helpers that make the safe way the short one.
#include "support/qortest.h"

#include <cstring>

#if defined(QOR_CHECKED) && defined(__SANITIZE_ADDRESS__)
#define QOR_TEST_POISONED_FREE_RECORDS 1
#endif

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;

// True when records `from` to `to` - 1 of `graph` hold nothing but zeros.
bool AllZero(const _sgraph* graph, uint32_t from, uint32_t to) {
    _snode zero;
    std::memset(&zero, 0, sizeof zero);
    for (uint32_t i = from; i < to; ++i) {
        if (std::memcmp(&graph->nodes[i], &zero, sizeof zero) != 0)
            return false;
    }
    return true;
}

TEST(FreeRecords, ReadAsZerosWhenTheArrayIsMadeAndWhenItGrows) {
    QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED();
    BlocksBalance balance;
    auto graph = NewGraph(10);
    EXPECT_TRUE(AllZero(graph.get(), 1, graph->capacity));
    for (int i = 1; i <= 9; ++i) // the ninth grows the array
        SnodeInteger(graph.get(), i, i);
    ASSERT_GT(graph->capacity, 10u);
    EXPECT_TRUE(AllZero(graph.get(), graph->count, graph->capacity));
    // Records handed out are unchanged by the growth.
    for (uint32_t i = 1; i < graph->count; ++i)
        EXPECT_EQ(graph->nodes[i].value, static_cast<intptr_t>(i));
}

#if !defined(QOR_CHECKED)
// Outside the contract, where no check stops it: a clone that follows a link
// into a free record copies a zeroed record, never uninitialised memory
// (valgrind would report the copy otherwise).
TEST(FreeRecords, ACloneThatFollowsALinkIntoOneCopiesZeros) {
    BlocksBalance balance;
    auto source = NewGraph(100);
    const unsigned long op = SnodeOperator(source.get(), OP_ADD, 1);
    SnodeSetLeft(source.get(), op, 50);
    auto target = NewGraph(100);
    ASSERT_EQ(SgraphClone(source.get(), op, target.get()), 1u);
    EXPECT_EQ(target->count, 3u);
    EXPECT_EQ(target->nodes[1].left, 2u);
    EXPECT_EQ(target->nodes[2].type, NODE_UNDEFINED);
    EXPECT_EQ(target->nodes[2].value, 0);
    EXPECT_EQ(target->nodes[2].flags, 0u);
}
#endif

#if defined(QOR_TEST_POISONED_FREE_RECORDS) && GTEST_HAS_DEATH_TEST
// The mistake of the README: a node's address kept across a constructor
// that grows the array. The checked build always moves the array, so the
// write lands in the released block, whatever the host's allocator does.
void WriteThroughAStalePointer() {
    _sgraph* graph = Sgraph(3);
    const unsigned long one = SnodeInteger(graph, 1, 1); // count 2 = maxindex: the next grows
    _snode* p = &graph->nodes[one];
    SnodeInteger(graph, 2, 1);
    p->flags |= SNODE_CONSTANT;
}

TEST(FreeRecordsDeathTest, APointerKeptAcrossAGrowthIsReportedWhereItIsWritten) {
    EXPECT_DEATH(WriteThroughAStalePointer(),
                 "heap-use-after-free(.|\n)*in WriteThroughAStalePointer");
}

// A read past the count, inside the capacity: a poisoned record.
int ReadPastTheCount() {
    _sgraph* graph = Sgraph(16);
    SnodeInteger(graph, 1, 1);
    return *static_cast<volatile uint8_t*>(&graph->nodes[graph->count].type);
}

TEST(FreeRecordsDeathTest, AReadPastTheCountIsReportedWhereItIsRead) {
    EXPECT_DEATH(ReadPastTheCount(), "container-overflow(.|\n)*in ReadPastTheCount");
}

// A link call may write a free record below the capacity: that record is
// then readable, the others stay poisoned.
TEST(FreeRecords, ALinkCallUnpoisonsTheFreeRecordItWrites) {
    BlocksBalance balance;
    auto graph = NewGraph(16);
    SnodeInteger(graph.get(), 1, 1);
    EXPECT_EQ(SnodeSetNext(graph.get(), 9, 1), 9u);
    EXPECT_EQ(graph->nodes[9].next, 1u);
    EXPECT_EQ(SnodeAppendLeft(graph.get(), 12, 1), 12u);
    EXPECT_EQ(graph->nodes[12].left, 1u);
    // Handing the records out and resetting keeps the array consistent.
    for (int i = 0; i < 20; ++i)
        SnodeNil(graph.get(), 1);
    SgraphReset(graph.get());
    EXPECT_EQ(Snode(graph.get(), NODE_NIL, 1), 1u);
}
#endif

// ---- the header-only helpers ---------------------------------------------

TEST(SafeIdioms, HelpersReachTheNodeByIndexAcrossGrowth) {
    BlocksBalance balance;
    auto graph = NewGraph(2);
    const unsigned long one = SnodeInteger(graph.get(), 1, 1); // grows the array
    graph->nodes[one].flags = 0x40u;                           // a front-end bit
    SnodeMarkConstant(graph.get(), one);
    EXPECT_EQ(graph->nodes[one].flags, 0x40u | SNODE_CONSTANT);
    for (int i = 0; i < 8000; ++i) // moves the array once more
        SnodeNil(graph.get(), 1);
    SnodeAddFlags(graph.get(), one, 0x80u);
    EXPECT_EQ(graph->nodes[one].flags, 0xC0u | SNODE_CONSTANT);
    EXPECT_EQ(SnodeTypeOf(graph.get(), one), NODE_INTEGER);
    EXPECT_EQ(SnodeValueOf(graph.get(), one), 1);
}

class SafeIdiomsFold : public qortest::PooledTest {};

TEST_F(SafeIdiomsFold, LiteralsMarkedByTheHelperFold) {
    auto graph = NewGraph(16);
    const unsigned long one = SnodeInteger(graph.get(), 1, 1);
    SnodeMarkConstant(graph.get(), one);
    const unsigned long two = SnodeInteger(graph.get(), 2, 1);
    SnodeMarkConstant(graph.get(), two);
    const unsigned long sum = BuildBinaryOperation(graph.get(), OP_ADD, one, two);
    EXPECT_EQ(SnodeTypeOf(graph.get(), sum), NODE_INTEGER);
    EXPECT_EQ(SnodeValueOf(graph.get(), sum), 3);
}

} // namespace
