#include "symtab_support.h"

#include "graph/graph_internal.h"

#include <vector>

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;
using symtabtest::Ident;
using symtabtest::Table;

// The capacity after each growth, with the index of the item that caused it.
struct Growth {
    uint32_t index;
    uint32_t capacity;
    bool operator==(const Growth& o) const { return index == o.index && capacity == o.capacity; }
};

std::ostream& operator<<(std::ostream& out, const Growth& g) {
    return out << "{item " << g.index << ", capacity " << g.capacity << "}";
}

// Appends `items` items, each landing at the next index (1, 2, ...), and
// reports every growth. Each item carries its index in node and flags so
// lost or moved contents show.
std::vector<Growth> GrowthWhileAppending(_stable* table, uint32_t items) {
    std::vector<Growth> growths;
    for (uint32_t i = 1; i <= items; ++i) {
        const uint32_t before = table->capacity;
        Sitem(table, i, 0x100u + i);
        EXPECT_EQ(table->count, i + 1) << "item " << i << " did not land at index " << i;
        if (table->capacity != before)
            growths.push_back({i, table->capacity});
        EXPECT_EQ(table->maxindex, table->capacity - 1);
        EXPECT_LT(table->count, table->capacity);
    }
    for (uint32_t i = 1; i <= items; ++i) {
        EXPECT_EQ(table->items[i].node, i);
        EXPECT_EQ(table->items[i].flags, 0x100u + i);
    }
    return growths;
}

TEST(Stable, NewTableIsEmptyOverItsGraph) {
    auto graph = NewGraph();
    Table table(Stable(10, graph.get()));
    EXPECT_EQ(table->graph, graph.get());
    EXPECT_EQ(table->capacity, 10u);
    EXPECT_EQ(table->maxindex, 9u);
    EXPECT_EQ(table->start, 1u);
    EXPECT_EQ(table->count, 1u);
}

TEST(Sitem, GrowsBy32SlotsJustBeforeTheLastSlotWouldBeFilled) {
    struct Case {
        unsigned size;
        std::vector<Growth> expected;
    } cases[] = {
        {2, {{1, 34}, {33, 66}}},
        {10, {{9, 42}, {41, 74}}},
        // Sizes below 2 count as 2: slot 1 exists before the first item.
        {0, {{1, 34}, {33, 66}}},
        {1, {{1, 34}, {33, 66}}},
    };
    auto graph = NewGraph();
    for (const Case& c : cases) {
        BlocksBalance balance;
        Table table(Stable(c.size, graph.get()));
        EXPECT_EQ(GrowthWhileAppending(table.get(), c.expected.back().index + 5), c.expected)
            << "size " << c.size;
    }
}

TEST(StableReset, EmptiesTheTableAndKeepsItsArray) {
    auto graph = NewGraph();
    Table table(Stable(2, graph.get()));
    GrowthWhileAppending(table.get(), 40);
    table->start = 3; // a front end may move the walking start
    const _sitem* const items = table->items;

    StableReset(table.get());

    EXPECT_EQ(table->start, 1u);
    EXPECT_EQ(table->count, 1u);
    EXPECT_EQ(table->capacity, 66u);
    EXPECT_EQ(table->items, items);
    Sitem(table.get(), 7, 0);
    EXPECT_EQ(table->count, 2u);
    EXPECT_EQ(table->items[1].node, 7u);
}

TEST(StableDelete, ReleasesWhatStableAndGrowthTookAndLeavesTheGraph) {
    auto graph = NewGraph();
    const unsigned long node = Ident(graph.get(), "x");
    BlocksBalance balance;
    const long before = QorerrBlocksInUse();
    _stable* table = Stable(2, graph.get());
    EXPECT_EQ(QorerrBlocksInUse(), before + 2); // the record and the item array
    for (int i = 0; i < 100; ++i)
        Sitem(table, node, 0);
    StableMarkAll(table);
    StableDelete(table);
    EXPECT_EQ(graph->count, 2u);
    EXPECT_EQ(graph->nodes[node].flags, SNODE_MARKED);
}

// The table reaches nodes by index through the graph: after the node array
// has moved, marking writes the array the graph holds now and reads the
// names from it.
TEST(Stable, StaysRightWhenTheGraphArrayMoves) {
    BlocksBalance balance;
    auto graph = NewGraph(100);
    Table table(Stable(2, graph.get()));
    const unsigned long a = Ident(graph.get(), "alpha");
    const unsigned long b = Ident(graph.get(), "beta");
    Sitem(table.get(), a, 0);
    Sitem(table.get(), b, 0);

    const _snode* const before = graph->nodes;
    // Thousands of nodes, three growths at least, and on until the allocator
    // has moved the array.
    unsigned made = 0;
    while ((made < 3 * SGRAPH_GROW_STEP || graph->nodes == before) &&
           made < 30 * SGRAPH_GROW_STEP) {
        Snode(graph.get(), NODE_INTEGER, 1);
        ++made;
    }
    ASSERT_NE(graph->nodes, before) << "the node array never moved";
    // Renaming in the moved array: only a reader of the current array sees it.
    static char renamed[] = "gamma";
    graph->nodes[b].value = reinterpret_cast<intptr_t>(renamed);

    const unsigned long query = Ident(graph.get(), "GAMMA");
    StableMark(table.get(), query);
    EXPECT_EQ(graph->nodes[a].flags, 0u);
    EXPECT_EQ(graph->nodes[b].flags, SNODE_MARKED);
    EXPECT_EQ(table->items[2].flags, SITEM_MARKED);

    StableMarkAll(table.get());
    EXPECT_EQ(graph->nodes[a].flags, SNODE_MARKED);
    const std::string printed = qortest::CaptureStdout([&] { StablePrint(table.get()); });
    EXPECT_NE(printed.find("id: alpha\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("id: gamma\n"), std::string::npos) << printed;
}

} // namespace
