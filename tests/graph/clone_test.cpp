#include "support/qortest.h"

#include <cstring>
#include <vector>

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;

const _siter* LoopOf(const _snode& node) {
    return reinterpret_cast<const _siter*>(node.value);
}

// Fills the free records of `graph` with a pattern, so a copy that leaves a
// field unwritten shows it.
void Soil(_sgraph* graph) {
    std::memset(&graph->nodes[graph->count], 0xA5,
                sizeof(_snode) * (graph->capacity - graph->count));
}

// The links of `node` as {next, left, right}.
std::vector<uint32_t> Links(const _snode& node) {
    return {node.next, node.left, node.right};
}

TEST(GraphClone, NodeZeroCopiesNothing) {
    auto source = NewGraph();
    auto target = NewGraph();
    SnodeInteger(source.get(), 1, 1);
    EXPECT_EQ(SgraphClone(source.get(), 0, target.get()), 0u);
    EXPECT_EQ(target->count, 1u);
}

TEST(GraphClone, AnOperatorIsNumberedBeforeItsOperands) {
    auto source = NewGraph();
    _sgraph* s = source.get();
    const unsigned long right = SnodeInteger(s, 2, 1);
    const unsigned long left = SnodeInteger(s, 1, 1);
    const unsigned long op = SnodeOperator(s, '+', 1);
    SnodeSetLeftRight(s, op, left, right);
    auto target = NewGraph();
    ASSERT_EQ(SgraphClone(s, op, target.get()), 1u);
    ASSERT_EQ(target->count, 4u);
    const _snode* t = target->nodes;
    EXPECT_EQ(Links(t[1]), (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(t[1].value, '+');
    EXPECT_EQ(t[2].value, 1);
    EXPECT_EQ(t[3].value, 2);
}

// A tree that uses every kind of reference:
//   A EXPRESSION naming E, left B, right C, next D
//   B INTEGER with next B2
//   C FOR with left C1 and a loop record {extra 0, init F, test 0, step 0, body G}
//   D STRING, E INTEGER; F, G, C1 and B2 leaves.
// A's copy is first; then what its left brings (B, B2), its right (C, C1,
// then C's loop record: F, G), its next (D) and last its value (E).
TEST(GraphClone, CopiesAreNumberedNodeLeftRightNextThenValue) {
    QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED();
    auto source = NewGraph();
    _sgraph* s = source.get();
    char text[] = "text";
    const unsigned long e = SnodeInteger(s, 50, 5);
    const unsigned long g = SnodeInteger(s, 70, 7);
    const unsigned long f = SnodeInteger(s, 60, 6);
    const unsigned long d = SnodeString(s, text, 4);
    const unsigned long c1 = SnodeInteger(s, 31, 3);
    const unsigned long c = SnodeFor(s, 3);
    const unsigned long b2 = SnodeInteger(s, 22, 2);
    const unsigned long b = SnodeInteger(s, 20, 2);
    const unsigned long a = SnodeExpression(s, e, 1);
    SnodeSetLeftRight(s, a, b, c);
    SnodeSetNext(s, a, d);
    SnodeSetNext(s, b, b2);
    SnodeSetLeft(s, c, c1);
    auto* sourceLoop = reinterpret_cast<_siter*>(s->nodes[c].value);
    sourceLoop->init = static_cast<uint32_t>(f);
    sourceLoop->body = static_cast<uint32_t>(g);
    _snode& fields = s->nodes[a];
    fields.flags = SNODE_CONSTANT | SNODE_MARKED | 0x4;
    fields.ext8 = 0x12;
    fields.ext16a = 0x3456;
    fields.ext16b = 0x789A;
    fields.origin = 0x20000;
    fields.spare = 0xDEADBEEF;

    // Capacity 2: the copy grows the target's array while it is made.
    auto target = NewGraph(2);
    Soil(target.get());
    ASSERT_EQ(SgraphClone(s, a, target.get()), 1u);
    ASSERT_EQ(target->count, 10u);
    const _snode* t = target->nodes;

    struct Expected {
        unsigned long source;
        std::vector<uint32_t> links; // next, left, right
    };
    const Expected expected[] = {
        {a, {8, 2, 4}}, {b, {3, 0, 0}}, {b2, {0, 0, 0}}, {c, {0, 5, 0}}, {c1, {0, 0, 0}},
        {f, {0, 0, 0}}, {g, {0, 0, 0}}, {d, {0, 0, 0}},  {e, {0, 0, 0}},
    };
    for (uint32_t i = 1; i < 10; ++i) {
        SCOPED_TRACE(i);
        const _snode& from = s->nodes[expected[i - 1].source];
        EXPECT_EQ(t[i].type, from.type);
        EXPECT_EQ(t[i].line, from.line);
        EXPECT_EQ(t[i].flags, from.flags);
        EXPECT_EQ(t[i].ext8, from.ext8);
        EXPECT_EQ(t[i].ext16a, from.ext16a);
        EXPECT_EQ(t[i].ext16b, from.ext16b);
        EXPECT_EQ(t[i].origin, from.origin);
        EXPECT_EQ(t[i].spare, 0u);
        EXPECT_EQ(Links(t[i]), expected[i - 1].links);
    }
    EXPECT_EQ(t[1].flags, SNODE_CONSTANT | SNODE_MARKED | 0x4);
    EXPECT_EQ(t[1].value, 9);                                // the copy of E
    EXPECT_EQ(t[8].value, reinterpret_cast<intptr_t>(text)); // the text is shared
    EXPECT_EQ(t[9].value, 50);
    const _siter* loop = LoopOf(t[4]);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop, sourceLoop);
    EXPECT_EQ(std::vector<uint32_t>({loop->extra, loop->init, loop->test, loop->step, loop->body}),
              (std::vector<uint32_t>{0, 6, 0, 0, 7}));
}

TEST(GraphClone, ANodeReachedTwiceIsCopiedTwice) {
    auto source = NewGraph();
    _sgraph* s = source.get();
    const unsigned long shared = SnodeInteger(s, 9, 1);
    const unsigned long p = SnodeOperator(s, '-', 1);
    const unsigned long q = SnodeOperator(s, '-', 1);
    const unsigned long top = SnodeOperator(s, '*', 1);
    SnodeSetLeft(s, p, shared);
    SnodeSetLeft(s, q, shared);
    SnodeSetLeftRight(s, top, p, q);
    auto target = NewGraph();
    ASSERT_EQ(SgraphClone(s, top, target.get()), 1u);
    ASSERT_EQ(target->count, 6u); // top, p, its shared child, q, its own copy of it
    EXPECT_EQ(target->nodes[2].left, 3u);
    EXPECT_EQ(target->nodes[4].left, 5u);
    EXPECT_EQ(target->nodes[3].value, 9);
    EXPECT_EQ(target->nodes[5].value, 9);
}

// Within one graph the copy is appended, the array grows while it is made,
// and the source stays as it was, byte for byte.
TEST(GraphClone, WithinOneGraphTheCopyIsAppendedAndTheSourceKept) {
    BlocksBalance balance;
    auto graph = NewGraph(8);
    _sgraph* g = graph.get();
    const unsigned long loop = SnodeWhile(g, 1);
    const unsigned long body = SnodeInteger(g, 5, 2);
    const unsigned long cond = SnodeInteger(g, 6, 2);
    const unsigned long pre = Snode(g, NODE_CLASSPRE, 3);
    const unsigned long named = SnodeInteger(g, 7, 3);
    g->nodes[pre].value = static_cast<intptr_t>(named);
    SnodeSetNext(g, loop, pre);
    reinterpret_cast<_siter*>(g->nodes[loop].value)->test = static_cast<uint32_t>(cond);
    reinterpret_cast<_siter*>(g->nodes[loop].value)->body = static_cast<uint32_t>(body);
    ASSERT_EQ(g->count, g->maxindex - 1);
    const std::vector<_snode> before(g->nodes, g->nodes + g->count);
    const _siter sourceLoop = *LoopOf(g->nodes[loop]);

    const unsigned long first = g->count;
    ASSERT_EQ(SgraphClone(g, loop, g), first);
    EXPECT_GT(g->capacity, 8u);
    ASSERT_EQ(g->count, first + 5);
    EXPECT_EQ(std::memcmp(before.data(), g->nodes, sizeof(_snode) * before.size()), 0);
    EXPECT_EQ(std::memcmp(&sourceLoop, LoopOf(g->nodes[loop]), sizeof sourceLoop), 0);
    // loop, then its next (pre, then pre's value), then its record (test, body).
    const _snode* n = g->nodes + first;
    EXPECT_EQ(n[0].next, first + 1);
    EXPECT_EQ(n[1].type, NODE_CLASSPRE);
    EXPECT_EQ(n[1].value, static_cast<intptr_t>(first + 2));
    EXPECT_EQ(n[2].value, 7);
    const _siter* copyLoop = LoopOf(n[0]);
    EXPECT_EQ(copyLoop->test, first + 3);
    EXPECT_EQ(copyLoop->body, first + 4);
    EXPECT_EQ(n[3].value, 6);
    EXPECT_EQ(n[4].value, 5);
}

TEST(GraphClone, TheCopyOwnsItsLoopRecords) {
    BlocksBalance balance;
    _sgraph* source = Sgraph(10);
    const unsigned long step = SnodeInteger(source, 1, 1);
    const unsigned long outer = SnodeFor(source, 1);
    const unsigned long inner = SnodeFor(source, 2);
    reinterpret_cast<_siter*>(source->nodes[outer].value)->body = static_cast<uint32_t>(inner);
    reinterpret_cast<_siter*>(source->nodes[inner].value)->step = static_cast<uint32_t>(step);
    // A loop node made without its record keeps none in the copy.
    SnodeSetLeft(source, outer, Snode(source, NODE_WHILE_ITERATION, 3));

    _sgraph* target = Sgraph(10);
    const long blocks = QorerrBlocksInUse();
    ASSERT_EQ(SgraphClone(source, outer, target), 1u);
    EXPECT_EQ(QorerrBlocksInUse(), blocks + 2);
    SgraphDelete(source);
    ASSERT_EQ(target->count, 5u); // outer, its left, inner, inner's step
    EXPECT_EQ(target->nodes[2].value, 0);
    EXPECT_EQ(LoopOf(target->nodes[1])->body, 3u);
    EXPECT_EQ(LoopOf(target->nodes[3])->step, 4u);
    EXPECT_EQ(target->nodes[4].value, 1);
    SgraphDelete(target);
}

// Long and deep inputs are copied without the machine stack: a million list
// members through next, and a million-deep chain through left.
TEST(GraphClone, AMillionLongListOrDeepChainIsCopied) {
    constexpr uint32_t MEMBERS = 1000000;
    for (const auto link : {&_snode::next, &_snode::left}) {
        BlocksBalance balance;
        auto source = NewGraph(MEMBERS + 2);
        _sgraph* s = source.get();
        for (uint32_t i = 1; i <= MEMBERS; ++i) {
            SnodeInteger(s, static_cast<int>(i), 1);
            s->nodes[i].*link = i == MEMBERS ? 0 : i + 1;
        }
        auto target = NewGraph();
        ASSERT_EQ(SgraphClone(s, 1, target.get()), 1u);
        ASSERT_EQ(target->count, MEMBERS + 1);
        uint32_t wrong = 0;
        for (uint32_t i = 1; i <= MEMBERS; ++i) {
            const _snode& node = target->nodes[i];
            const uint32_t expected = i == MEMBERS ? 0 : i + 1;
            if (node.*link != expected || node.value != static_cast<intptr_t>(i) ||
                node.next + node.left + node.right != expected)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace
