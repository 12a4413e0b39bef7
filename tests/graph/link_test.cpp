#include "support/qortest.h"

#include <cstring>
#include <vector>

namespace {

using qortest::NewGraph;

class Linking : public testing::Test {
  protected:
    void SetUp() override {
        QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED();
        for (int i = 0; i < 6; ++i)
            Snode(graph.get(), NODE_INTEGER, i);
        // The free records' contents are undefined: give them known ones, so
        // that a store into any of them shows.
        std::memset(graph->nodes + graph->count, 0,
                    (graph->capacity - graph->count) * sizeof(_snode));
    }
    // Every link of every record of the array, to show a refusal changed nothing.
    std::vector<uint32_t> AllLinks() const {
        std::vector<uint32_t> links;
        for (uint32_t i = 0; i < graph->capacity; ++i)
            links.insert(links.end(),
                         {graph->nodes[i].next, graph->nodes[i].left, graph->nodes[i].right});
        return links;
    }
    _snode& N(unsigned long i) { return graph->nodes[i]; }

    qortest::Graph graph = NewGraph(10); // maxindex 9, nodes 1..6 in use
};

TEST_F(Linking, RefusesNodeZeroAndIndicesAboveMaxindex) {
    _sgraph* g = graph.get();
    const auto before = AllLinks();
    for (unsigned long bad : {0ul, 10ul, 0xFFFFFFFFul}) {
        EXPECT_EQ(SnodeSetNext(g, bad, 5), 0u);
        EXPECT_EQ(SnodeSetLeft(g, bad, 5), 0u);
        EXPECT_EQ(SnodeSetRight(g, bad, 5), 0u);
        EXPECT_EQ(SnodeSetLeftRight(g, bad, 2, 3), 0u);
        EXPECT_EQ(SnodeAppendNext(g, bad, 2), 0u);
        EXPECT_EQ(SnodeAppendLeft(g, bad, 2), 0u);
        EXPECT_EQ(SnodeAppendNext(g, 2, bad), 0u);
        EXPECT_EQ(SnodeAppendLeft(g, 2, bad), 0u);
    }
    EXPECT_EQ(AllLinks(), before);
}

TEST_F(Linking, SetsOnlyTheCheckedNodesLinks) {
    _sgraph* g = graph.get();
    EXPECT_EQ(SnodeSetLeft(g, 1, 2), 1u);
    EXPECT_EQ(N(1).left, 2u);
    EXPECT_EQ(SnodeSetLeft(g, 1, 0), 1u); // 0 clears
    EXPECT_EQ(N(1).left, 0u);
    EXPECT_EQ(SnodeSetRight(g, 1, 500), 1u); // the stored value is not checked
    EXPECT_EQ(N(1).right, 500u);
    EXPECT_EQ(SnodeSetNext(g, 9, 3), 9u); // a free record below the capacity is accepted
    EXPECT_EQ(N(9).next, 3u);
    EXPECT_EQ(SnodeSetLeftRight(g, 4, 5, 6), 4u);
    EXPECT_EQ(N(4).left, 5u);
    EXPECT_EQ(N(4).right, 6u);
}

TEST_F(Linking, AppendsAtTheEndOfTheChainAndKeepsTheAppendedNodesLinks) {
    _sgraph* g = graph.get();
    EXPECT_EQ(SnodeAppendNext(g, 1, 2), 1u); // 1 had no next
    EXPECT_EQ(N(1).next, 2u);
    SnodeSetNext(g, 2, 3); // chain 1, 2, 3
    SnodeSetNext(g, 4, 5); // 4 brings 5 along
    EXPECT_EQ(SnodeAppendNext(g, 1, 4), 1u);
    EXPECT_EQ(N(3).next, 4u);
    EXPECT_EQ(N(4).next, 5u);
    EXPECT_EQ(N(1).next, 2u);

    SnodeSetLeft(g, 6, 1); // left chain 6, 1 (1 has no left child)
    EXPECT_EQ(SnodeAppendLeft(g, 6, 2), 6u);
    EXPECT_EQ(N(1).left, 2u);
    EXPECT_EQ(N(6).left, 1u);
}

} // namespace
