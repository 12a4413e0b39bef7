#include "symtab_support.h"

#include <string>
#include <vector>

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;
using symtabtest::Ident;
using symtabtest::MacroAlias;
using symtabtest::NamedAlias;
using symtabtest::Table;

// Bits of the front end's own in the item and node flag words: marking must
// add to them, never replace them.
constexpr uint32_t CALLER_ITEM_BITS = 0x00000100u;
constexpr uint32_t FRONT_END_NODE_BITS = 0x00000040u;

// A graph and a table with one item per node, each node and item carrying
// bits of the caller's, so that marks are seen as additions.
struct Marking {
    qortest::Graph graph = NewGraph();
    Table table{Stable(4, graph.get())};
    std::vector<unsigned long> nodes;

    void Add(unsigned long node, uint32_t itemFlags = CALLER_ITEM_BITS) {
        graph->nodes[node].flags |= FRONT_END_NODE_BITS;
        Sitem(table.get(), node, itemFlags);
        nodes.push_back(node);
    }
    // Which items are marked, checked against their nodes' symbol marks.
    std::vector<bool> Marked() const {
        std::vector<bool> marked;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const uint32_t item = table->items[i + 1].flags;
            const uint32_t node = graph->nodes[nodes[i]].flags;
            EXPECT_EQ(item & ~SITEM_MARKED & ~SITEM_LEXVAR, CALLER_ITEM_BITS) << "item " << i + 1;
            EXPECT_EQ(node & ~SNODE_MARKED, FRONT_END_NODE_BITS) << "node " << nodes[i];
            EXPECT_EQ((item & SITEM_MARKED) != 0, (node & SNODE_MARKED) != 0) << "item " << i + 1;
            marked.push_back((item & SITEM_MARKED) != 0);
        }
        return marked;
    }
};

TEST(StableMark, MatchesNamesThatDifferOnlyInTheCaseOfAsciiLetters) {
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {
        {"CaF\xC9_Z9", true},     {"caf\xC9_z9", true},   {"CAF\xC9_Z9", true},
        {"caf\xE9_z9", false}, // 0xC9 and 0xE9 differ only above ASCII: no folding there
        {"CaF\xC9_Z", false},     {"CaF\xC9_Z9x", false}, {"", false},
        {"CaF\xC9\x7Fz9", false}, // 0x5F and 0x7F: not letters, no folding

    };
    BlocksBalance balance;
    Marking m;
    std::vector<bool> expected;
    for (const Case& c : cases) {
        m.Add(Ident(m.graph.get(), c.name));
        expected.push_back(c.matches);
    }
    // The query node need not be in the table.
    StableMark(m.table.get(), Ident(m.graph.get(), "cAf\xC9_z9"));
    EXPECT_EQ(m.Marked(), expected);
}

TEST(StableMark, NamedAliasAnswersToItsIdentifierAndMacroAliasToEveryName) {
    BlocksBalance balance;
    Marking m;
    _sgraph* g = m.graph.get();
    const unsigned long named = NamedAlias(g, "Total");
    m.Add(named);
    m.Add(MacroAlias(g, 0));
    m.Add(MacroAlias(g, SnodeMacroVar(g, const_cast<char*>("total"), 1)));
    m.Add(Ident(g, "other"));
    const unsigned long child = g->nodes[named].right;

    // "decoy" is in the aliases' own value words: only the macro aliases answer.
    StableMark(m.table.get(), Ident(g, "decoy"));
    EXPECT_EQ(m.Marked(), (std::vector<bool>{false, true, true, false}));

    StableMark(m.table.get(), Ident(g, "TOTAL"));
    EXPECT_EQ(m.Marked(), (std::vector<bool>{true, true, true, false}));
    // The mark is on the ALIAS node, not on the identifier under it.
    EXPECT_EQ(g->nodes[child].flags & SNODE_MARKED, 0u);
}

TEST(StableMarkAll, MarksEveryItemAndNotLexicalScopedSkipsLexvars) {
    BlocksBalance balance;
    Marking m;
    _sgraph* g = m.graph.get();
    m.Add(Ident(g, "a"));
    m.Add(Ident(g, "b"), CALLER_ITEM_BITS | SITEM_LEXVAR);
    m.Add(NamedAlias(g, "c"), CALLER_ITEM_BITS | SITEM_LEXVAR);
    m.Add(MacroAlias(g, 0));

    StableMarkAllNotLexicalScoped(m.table.get());
    EXPECT_EQ(m.Marked(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(m.table->items[2].flags & SITEM_LEXVAR, SITEM_LEXVAR);

    // Marking again only sets: nothing toggles off.
    for (int round = 0; round < 2; ++round) {
        StableMarkAll(m.table.get());
        EXPECT_EQ(m.Marked(), (std::vector<bool>{true, true, true, true})) << "round " << round;
        StableMarkAllNotLexicalScoped(m.table.get());
        StableMark(m.table.get(), Ident(g, "a"));
        EXPECT_EQ(m.Marked(), (std::vector<bool>{true, true, true, true})) << "round " << round;
    }
}

TEST(StableMarkAll, WalksOnlyFromStartToCount) {
    BlocksBalance balance;
    Marking m;
    _sgraph* g = m.graph.get();
    for (const char* name : {"a", "b", "c"})
        m.Add(Ident(g, name));
    m.table->start = 2;
    StableMarkAll(m.table.get());
    EXPECT_EQ(m.Marked(), (std::vector<bool>{false, true, true}));
}

TEST(StableReset, KeepsNodeMarksAndLeavesNothingForMarkingToReach) {
    BlocksBalance balance;
    Marking m;
    _sgraph* g = m.graph.get();
    m.Add(Ident(g, "kept"));
    m.Add(Ident(g, "unmarked"));
    m.Add(MacroAlias(g, 0), CALLER_ITEM_BITS | SITEM_LEXVAR);
    StableMark(m.table.get(), Ident(g, "KEPT"));
    const std::vector<bool> before = m.Marked();
    ASSERT_EQ(before, (std::vector<bool>{true, false, true}));

    StableReset(m.table.get());
    StableMarkAll(m.table.get());
    StableMarkAllNotLexicalScoped(m.table.get());
    StableMark(m.table.get(), Ident(g, "unmarked"));

    for (size_t i = 0; i < m.nodes.size(); ++i)
        EXPECT_EQ((g->nodes[m.nodes[i]].flags & SNODE_MARKED) != 0, before[i]) << "node " << i;
    EXPECT_EQ(qortest::CaptureStdout([&] { StablePrint(m.table.get()); }), "***table empty***\n");
}

} // namespace
