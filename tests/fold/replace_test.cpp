/*
 * Overwrites a target node with the constant held by a source node, and checks what changes and
 * what stays. Type and value come from the source, while links, line and flags remain the
 * target's, so the nodes around it need no relinking. The table supplies a source builder and a
 * value check for each constant type, and one loop does the checks common to them. Separate tests
 * cover pool sharing, refused replacements and a loop node as target.
 */
#include "fold_support.h"

#include <cstring>
#include <functional>

namespace {

using foldtest::PooledText;
using foldtest::RealOf;
using foldtest::TextOf;
using qortest::NewGraph;

using ReplaceTest = qortest::PooledTest;

constexpr int TARGET_LINE = 77;
constexpr uint32_t TARGET_FLAGS = SNODE_CONSTANT | 0x400;

// A target whose links, line and flags must survive the replacement.
struct Target {
    unsigned long node, next, left, right;
};

// The three links lead to three different nodes, so links that were swapped or cleared are
// noticed.
Target MakeTarget(_sgraph* graph) {
    Target t{};
    t.next = SnodeNil(graph, 1);
    t.left = SnodeNil(graph, 1);
    t.right = SnodeNil(graph, 1);
    t.node = SnodeInteger(graph, 1234, TARGET_LINE);
    // No node is created while this reference is in use, as that could move the array under it.
    _snode& node = SnodeAt(graph, t.node);
    node.flags = TARGET_FLAGS;
    node.next = static_cast<uint32_t>(t.next);
    node.left = static_cast<uint32_t>(t.left);
    node.right = static_cast<uint32_t>(t.right);
    return t;
}

// The builder runs after the target exists, and the check runs after the replacement. Both work
// with indexes, not node references.
struct ReplaceCase {
    const char* label;
    std::function<unsigned long(_sgraph*)> source;
    NODETYPE type;
    std::function<void(_sgraph*, unsigned long target, unsigned long source)> check;
};

TEST_F(ReplaceTest, TargetTakesTypeAndValueAndKeepsItsPlace) {
    // Static storage lets the lambdas use these two without a capture.
    static char text[] = "abc";
    static REAL64 record = {2.5, 1, 1};
    const ReplaceCase cases[] = {
        {"INTEGER", [](_sgraph* g) { return SnodeInteger(g, -5, 3); }, NODE_INTEGER,
         [](_sgraph* g, unsigned long t, unsigned long) { EXPECT_EQ(SnodeAt(g, t).value, -5); }},
        {"BOOLEAN", [](_sgraph* g) { return SnodeBoolean(g, 7, 3); }, NODE_BOOLEAN,
         [](_sgraph* g, unsigned long t, unsigned long) { EXPECT_EQ(SnodeAt(g, t).value, 7); }},
        {"NIL",
         [](_sgraph* g) {
             const unsigned long nil = SnodeNil(g, 3);
             SnodeAt(g, nil).value = 99; // what the source holds is not copied
             return nil;
         },
         NODE_NIL,
         [](_sgraph* g, unsigned long t, unsigned long) { EXPECT_EQ(SnodeAt(g, t).value, 0); }},
        {"REAL", [](_sgraph* g) { return SnodeReal(g, &record, 3); }, NODE_REAL,
         [](_sgraph* g, unsigned long t, unsigned long) {
             const REAL64* copy = RealOf(g, t);
             EXPECT_NE(copy, &record) << "not the front end's record";
             // Asking the pool for the same bytes returns the entry already there, so equal
             // addresses show that the copy is interned.
             EXPECT_EQ(copy, reinterpret_cast<const REAL64*>(
                                 MemPoolGet(reinterpret_cast<char*>(&record), sizeof record)));
             EXPECT_EQ(std::memcmp(copy, &record, sizeof record), 0);
         }},
        {"STRING", [](_sgraph* g) { return SnodeStringRaw(g, text, 3); }, NODE_STRING,
         [](_sgraph* g, unsigned long t, unsigned long) {
             EXPECT_NE(TextOf(g, t), text) << "not the front end's text";
             EXPECT_EQ(TextOf(g, t), PooledText("abc"));
         }},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto graph = NewGraph();
        const Target t = MakeTarget(graph.get());
        const unsigned long source = c.source(graph.get());
        // A copy, not a reference, so that it still holds the old bytes for the comparison after
        // the call.
        const _snode before = SnodeAt(graph.get(), source);

        // The target's own index comes back, so links that already lead to it stay right.
        EXPECT_EQ(SnodeReplWithConst(graph.get(), t.node, source), t.node);

        const _snode& node = SnodeAt(graph.get(), t.node);
        EXPECT_EQ(node.type, c.type);
        EXPECT_EQ(node.next, t.next);
        EXPECT_EQ(node.left, t.left);
        EXPECT_EQ(node.right, t.right);
        EXPECT_EQ(node.line, TARGET_LINE);
        EXPECT_EQ(node.flags, TARGET_FLAGS);
        c.check(graph.get(), t.node, source);
        EXPECT_EQ(std::memcmp(&SnodeAt(graph.get(), source), &before, sizeof before), 0)
            << "the source is unchanged";
    }
}

// Two arrays with equal contents have different addresses, so a shared result can only come from
// the pool.
TEST_F(ReplaceTest, TwoStringTargetsShareOnePoolEntry) {
    char first[] = "same";
    char second[] = "same";
    auto graph = NewGraph();
    // The order in which the two nodes are made is unspecified, but does not matter, since each is
    // passed by its index.
    const unsigned long a = SnodeReplWithConst(graph.get(), SnodeNil(graph.get(), 1),
                                               SnodeStringRaw(graph.get(), first, 1));
    const unsigned long b = SnodeReplWithConst(graph.get(), SnodeNil(graph.get(), 1),
                                               SnodeStringRaw(graph.get(), second, 1));
    EXPECT_EQ(TextOf(graph.get(), a), TextOf(graph.get(), b));
    EXPECT_EQ(TextOf(graph.get(), a), PooledText("same"));
}

// A source without a constant value leaves the target as it is; the null
// node is never overwritten.
TEST_F(ReplaceTest, RefusedTargetsAndSourcesChangeNothing) {
    char name[] = "x";
    auto graph = NewGraph();
    const unsigned long target = SnodeInteger(graph.get(), 5, 1);
    const unsigned long identifier = SnodeIdentifier(graph.get(), name, 1);
    const _snode before = SnodeAt(graph.get(), target);
    // A refusal returns the target just as a success does, so only the comparison of the node's
    // bytes tells them apart.
    EXPECT_EQ(SnodeReplWithConst(graph.get(), target, identifier), target);
    EXPECT_EQ(std::memcmp(&SnodeAt(graph.get(), target), &before, sizeof before), 0);

    const _snode null = SnodeAt(graph.get(), 0);
    // The source is a valid constant here, so it is the target index 0 that causes the refusal.
    EXPECT_EQ(SnodeReplWithConst(graph.get(), 0, SnodeInteger(graph.get(), 5, 1)), 0u);
    EXPECT_EQ(std::memcmp(&SnodeAt(graph.get(), 0), &null, sizeof null), 0);
}

// The fixture's block count shows the loop record released exactly once.
TEST_F(ReplaceTest, LoopTargetReleasesItsRecord) {
    auto graph = NewGraph();
    // The body checks only the new type and value. The release itself is left to the fixture's
    // count.
    const unsigned long loop = SnodeFor(graph.get(), 1);
    SnodeReplWithConst(graph.get(), loop, SnodeInteger(graph.get(), 5, 1));
    EXPECT_EQ(SnodeAt(graph.get(), loop).type, NODE_INTEGER);
    EXPECT_EQ(SnodeAt(graph.get(), loop).value, 5);
}

} // namespace
