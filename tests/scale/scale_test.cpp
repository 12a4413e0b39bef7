// Millions of nodes and million-deep chains, under the default stack, with
// memory use measured against the records' own size.
#include "support/qortest.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#define QOR_HAVE_MALLINFO 1
#endif

namespace {

using qortest::BlocksBalance;

// Where reallocation always copies the whole array (AddressSanitizer's
// allocator, and the Windows heap as wine emulates it: no in-place
// remapping), growth by a fixed step costs time quadratic in the size: 75 s
// for the five million nodes under wine, against 0.3 s natively on Linux.
// The checked build moves the array on every growth on purpose. There the
// sizes shrink tenfold, which still finds what those runs look for;
// everywhere else they are as large as they say.
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32) || defined(QOR_CHECKED)
#define QOR_COPYING_REALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_COPYING_REALLOC 1
#endif
#endif
// The "million" the tests below count in: a million where reallocation can
// grow in place, a tenth of that where it copies.
#if defined(QOR_COPYING_REALLOC)
constexpr unsigned SCALE_UNIT = 100000;
#else
constexpr unsigned SCALE_UNIT = 1000000;
#endif

// Bytes the C heap holds for the program now, where the platform tells.
long long HeapBytes() {
#if defined(QOR_HAVE_MALLINFO)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// A balanced binary tree of `nodes` INTEGER nodes (heap order: node i has
// children 2i and 2i + 1), made before any link is set.
unsigned long BalancedTree(_sgraph* graph, unsigned nodes) {
    for (unsigned i = 1; i <= nodes; ++i)
        SnodeInteger(graph, static_cast<int>(i), 1);
    for (unsigned i = 1; 2 * i <= nodes; ++i)
        SnodeSetLeftRight(graph, i, 2 * i, 2 * i + 1 <= nodes ? 2 * i + 1 : 0);
    return 1;
}

TEST(Scale, FiveMillionNodesGrowResetAndRebuildWithinTwiceTheirSize) {
    BlocksBalance balance;
    const unsigned nodes = 5 * SCALE_UNIT;
    const long long heapBefore = HeapBytes();
    _sgraph* graph = Sgraph(2);
    for (int round = 0; round < 2; ++round) {
        for (unsigned i = 1; i <= nodes; ++i)
            ASSERT_EQ(Snode(graph, NODE_INTEGER, static_cast<int>(i)), i);
        EXPECT_EQ(graph->count, nodes + 1);
        EXPECT_EQ(graph->nodes[nodes].line, static_cast<uint16_t>(nodes));
        const long long used = HeapBytes() - heapBefore;
        const long long records = static_cast<long long>(nodes) * sizeof(_snode);
        if (heapBefore >= 0 && used > 0) {
            std::printf("heap after %u nodes: %lld bytes, %.2f x the records' %lld bytes\n", nodes,
                        used, static_cast<double>(used) / static_cast<double>(records), records);
            EXPECT_LT(used, 2 * records);
        }
        const uint32_t capacity = graph->capacity;
        SgraphReset(graph);
        EXPECT_EQ(graph->capacity, capacity); // the array is reused, never shrunk
        EXPECT_EQ(graph->count, 1u);
    }
    SgraphDelete(graph);
}

TEST(Scale, CloneAMillionNodeTreeAndAMillionMemberList) {
    BlocksBalance balance;
    qortest::Graph source = qortest::NewGraph(2);
    const unsigned long tree = BalancedTree(source.get(), SCALE_UNIT);
    qortest::Graph target = qortest::NewGraph(2);
    EXPECT_EQ(SgraphClone(source.get(), tree, target.get()), 1u);
    EXPECT_EQ(target->count, SCALE_UNIT + 1);

    // A million-member next list: the depth a recursive copy would need.
    const unsigned long first = SnodeInteger(source.get(), -1, 2);
    unsigned long last = first;
    for (unsigned i = 1; i < SCALE_UNIT; ++i) {
        const unsigned long member = SnodeInteger(source.get(), static_cast<int>(i), 2);
        SnodeSetNext(source.get(), last, member);
        last = member;
    }
    const unsigned long copy = SgraphClone(source.get(), first, source.get());
    unsigned long walked = 0;
    for (unsigned long n = copy; n != 0; n = source->nodes[n].next)
        ++walked;
    EXPECT_EQ(walked, SCALE_UNIT);
    EXPECT_EQ(source->nodes[copy].value, -1);
}

using ScaleFold = qortest::PooledTest;

TEST_F(ScaleFold, FoldAMillionDeepOperatorChain) {
    qortest::Graph graph = qortest::NewGraph(2);
    _sgraph* g = graph.get();
    // ((1 + 1) + 1) + ... built unfolded, the way a parser hands over a chain
    // whose operands only later turn out to be constant.
    auto constant = [g](int value) {
        const unsigned long node = SnodeInteger(g, value, 3);
        g->nodes[node].flags = SNODE_CONSTANT;
        return node;
    };
    unsigned long chain = constant(1);
    for (unsigned i = 0; i < SCALE_UNIT; ++i) {
        const unsigned long op = SnodeOperator(g, OP_ADD, 3);
        SnodeSetLeftRight(g, op, chain, constant(1));
        chain = op;
    }
    const unsigned long item = Snode(g, NODE_CONSTNAME, 3);
    SnodeSetRight(g, item, chain);
    g->nodes[item].origin = SNODE_VALUE_WRITTEN;
    int status = -1;
    SnodeConst(g, item, 3, &status);
    EXPECT_EQ(status, SNODE_CONST_ACCEPTED);
    const unsigned long folded = g->nodes[item].right;
    EXPECT_EQ(g->nodes[folded].type, NODE_INTEGER);
    EXPECT_EQ(g->nodes[folded].value, static_cast<intptr_t>(SCALE_UNIT) + 1);
}

} // namespace
