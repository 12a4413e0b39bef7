#include "graph/graph_internal.h"
#include "support/qortest.h"

#include <qorcfe.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;

// Compares the whole record as bytes, so a field added later is covered too.
bool AllZero(const _snode& node) {
    _snode zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&node, &zero, sizeof zero) == 0;
}

TEST(Sgraph, NewGraphHoldsOnlyTheClearedNullNode) {
    auto graph = NewGraph(100);
    EXPECT_EQ(graph->capacity, 100u);
    EXPECT_EQ(graph->maxindex, 99u);
    // Node 0 is counted although it stands for no node, so count is also the index the next node
    // will get.
    EXPECT_EQ(graph->count, 1u);
    EXPECT_EQ(graph->start, 1u);
    EXPECT_TRUE(AllZero(graph->nodes[0]));
    ASSERT_NE(graph->pragmas, nullptr);
    EXPECT_EQ(QorcfePragmaVectorCapacity(graph->pragmas), 12u);
}

TEST(Sgraph, CapacityBelowTwoCountsAsTwo) {
    for (unsigned capacity : {0u, 1u}) {
        auto graph = NewGraph(capacity);
        EXPECT_EQ(graph->capacity, 2u);
        EXPECT_EQ(graph->maxindex, 1u);
        // The growth rule fires before the single free record is overrun.
        EXPECT_EQ(Snode(graph.get(), NODE_INTEGER, 1), 1u);
        EXPECT_EQ(graph->capacity, 2u + SGRAPH_GROW_STEP);
    }
}

// The capacity after every growth while `nodes` nodes are made, with the
// index whose creation triggered it, and every index as handed out.
struct Growth {
    unsigned long index;
    uint32_t capacity;
    bool operator==(const Growth& o) const { return index == o.index && capacity == o.capacity; }
};

// Needs a fresh graph, because the i-th node made is expected to get index i.
std::vector<Growth> GrowthWhileMaking(_sgraph* graph, unsigned nodes) {
    std::vector<Growth> growths;
    for (unsigned i = 1; i <= nodes; ++i) {
        const uint32_t before = graph->capacity;
        const unsigned long index = Snode(graph, NODE_INTEGER, static_cast<int>(i));
        EXPECT_EQ(index, i);
        // Every node carries its own index, so lost or moved contents show.
        graph->nodes[index].value = static_cast<intptr_t>(index);
        // The capacity is compared around a single call, so the recorded index is that of the node
        // whose making grew the array.
        if (graph->capacity != before)
            growths.push_back({index, graph->capacity});
        EXPECT_EQ(graph->maxindex, graph->capacity - 1);
        // Even right after a node is made, count still names a record inside the array.
        EXPECT_LE(graph->count, graph->maxindex);
    }
    return growths;
}

// With capacity 100 the last index is 99, so making node 99 grows the array to 100 + step. The
// last index is then 99 + step, and making that node brings the next growth.
TEST(Sgraph, GrowsByAFixedStepJustBeforeTheLastRecordWouldBeHandedOut) {
    const unsigned step = SGRAPH_GROW_STEP;
    struct Case {
        unsigned capacity;
        std::vector<Growth> expected;
    } cases[] = {
        {2, {{1, 2 + step}, {1 + step, 2 + 2 * step}, {1 + 2 * step, 2 + 3 * step}}},
        {100, {{99, 100 + step}, {99 + step, 100 + 2 * step}, {99 + 2 * step, 100 + 3 * step}}},
    };
    for (const Case& c : cases) {
        auto graph = NewGraph(c.capacity);
        // Ten nodes beyond the last expected growth, so that a further one coming too early would
        // show.
        const unsigned made = c.expected.back().index + 10;
        EXPECT_EQ(GrowthWhileMaking(graph.get(), made), c.expected) << "capacity " << c.capacity;
        // Read again after all growths: a value written before the array was enlarged must still
        // be at its index.
        for (unsigned i = 1; i <= made; ++i)
            ASSERT_EQ(graph->nodes[i].value, static_cast<intptr_t>(i)) << "node " << i;
    }
}

TEST(Snode, StoresTypeAndLineCutToTheirFieldsAndClearsEverythingElse) {
    QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED();
    struct Case {
        int type, line;
        unsigned storedType, storedLine;
    } cases[] = {
        {NODE_IDENTIFIER, 12, 1, 12}, {300, 7, 44, 7},   {NODE_CONSTNAME, 65535, 67, 65535},
        {1, 65536 + 7, 1, 7},         {1, -1, 1, 65535}, {255, 0, 255, 0},
    };
    // Capacity 4 leaves records 1 to 3 free, and six nodes are made, so the later cases also cover
    // records that came with growth.
    auto graph = NewGraph(4);
    // Stale bytes in every free record, as a reused or grown array may have.
    std::memset(graph->nodes + 1, 0xA5, 3 * sizeof(_snode));
    for (const Case& c : cases) {
        const unsigned long node = Snode(graph.get(), c.type, c.line);
        _snode expected;
        std::memset(&expected, 0, sizeof expected);
        expected.type = static_cast<uint8_t>(c.storedType);
        expected.line = static_cast<uint16_t>(c.storedLine);
        EXPECT_EQ(std::memcmp(&graph->nodes[node], &expected, sizeof expected), 0)
            << "type " << c.type << " line " << c.line;
        EXPECT_EQ(graph->nodes[node].type, c.storedType);
        EXPECT_EQ(graph->nodes[node].line, c.storedLine);
    }
}

TEST(SgraphReset, EmptiesTheGraphAndKeepsTheArray) {
    QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED();
    auto graph = NewGraph(10);
    for (int i = 0; i < 20; ++i) // past one growth
        Snode(graph.get(), NODE_IDENTIFIER, i);
    graph->nodes[3].flags = SNODE_CONSTANT;
    graph->nodes[3].left = 4;
    // Moved off its initial 1, so that the reset has something to restore.
    graph->start = 5;
    const uint32_t capacity = graph->capacity;
    _snode* const array = graph->nodes;

    SgraphReset(graph.get());

    EXPECT_EQ(graph->count, 1u);
    EXPECT_EQ(graph->start, 1u);
    EXPECT_EQ(graph->capacity, capacity);
    EXPECT_EQ(graph->nodes, array);
    // These records now lie beyond count but still inside the kept array, so they can be read to
    // show that the reset cleared them.
    for (unsigned i = 0; i <= 20; ++i) {
        EXPECT_EQ(graph->nodes[i].type, NODE_UNDEFINED);
        EXPECT_EQ(graph->nodes[i].value, 0);
        EXPECT_EQ(graph->nodes[i].left | graph->nodes[i].right | graph->nodes[i].next, 0u);
    }
    // Numbering starts over at 1, reusing a record that held a node before the reset.
    const unsigned long node = Snode(graph.get(), NODE_NIL, 9);
    EXPECT_EQ(node, 1u);
    EXPECT_TRUE(graph->nodes[node].flags == 0 && graph->nodes[node].spare == 0);
}

TEST(SgraphReset, ReleasesEachLoopRecordExactlyOnce) {
    BlocksBalance balance;
    _sgraph* graph = Sgraph(2);
    // Taken once the graph exists, so the later differences count loop records alone. The array
    // grows while the loops are made, yet the expected rise is 3, one block for each loop.
    const long withGraph = QorerrBlocksInUse();
    SnodeFor(graph, 1);
    SnodeWhile(graph, 2);
    // A loop node made with the generic constructor, its record from the host.
    const unsigned long handMade = Snode(graph, NODE_FOR_ITERATION, 3);
    // The graph will release this record itself, so it has to come from the allocator whose blocks
    // are being counted.
    graph->nodes[handMade].value = reinterpret_cast<intptr_t>(ndbgmalloc(sizeof(_siter)));
    EXPECT_EQ(QorerrBlocksInUse(), withGraph + 3);

    SgraphReset(graph);
    EXPECT_EQ(QorerrBlocksInUse(), withGraph);
    SgraphDelete(graph); // the reset cleared the loop types: nothing is released twice
}

TEST(SgraphDelete, ReleasesArrayRecordLoopsAndPragmaVector) {
    BlocksBalance balance;
    // Read before the graph is made, as creating it takes one vector; growing the array must not
    // take another.
    const long vectors = QorcfePragmaVectorsInUse();
    _sgraph* graph = Sgraph(3);
    for (int i = 0; i < 8000; ++i) // grows twice
        (i % 3 == 0 ? SnodeWhile : SnodeFor)(graph, i);
    EXPECT_EQ(QorcfePragmaVectorsInUse(), vectors + 1);
    SgraphDelete(graph);
    EXPECT_EQ(QorcfePragmaVectorsInUse(), vectors);
}

// The high half holds the version and the low half the build: 0x01 is 1, 0x5A is 90 and 0x014B is
// 331. The decimal and the hexadecimal constant are the same number.
TEST(Version, IsOnePointNinetyBuild331) {
    EXPECT_EQ(zm4GRAPHVersion(), 22675787ul);
    EXPECT_EQ(zm4GRAPHVersion(), 0x015A014Bul);
}

} // namespace
