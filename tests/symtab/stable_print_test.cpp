/*
 * Compares what StablePrint writes to stdout, byte for byte, with lines built here from the
 * expected formats. The tests fill a symbol table with nodes of a graph, choose the item flags,
 * and capture the dump. They cover the empty table, the line for each kind of node and flag
 * combination, and a table whose start has been moved.
 */
#include "symtab_support.h"

#include <cstdio>
#include <string>

namespace {

using qortest::BlocksBalance;
using qortest::CaptureStdout;
using qortest::NewGraph;
using symtabtest::Ident;
using symtabtest::MacroAlias;
using symtabtest::NamedAlias;
using symtabtest::Table;

// The dump's line formats, as the front end expects them.
constexpr const char* ID_LINE = "%4d: node: %4d  marked: %3s lexvar: %3s id: %s\n";
constexpr const char* ALIAS_LINE = "%4d: node: %4d  marked: %3s lexvar: %3s alias: %s\n";
constexpr const char* MACRO_LINE = "%4d: node: %4d  marked: %3s lexvar: %3s alias: macro\n";

// One expected line; `name` is unused by the macro format.
std::string Line(const char* format, int index, unsigned long node, uint32_t flags,
                 const char* name = "") {
    // Room for the short names used here; snprintf would cut a longer line and the comparison
    // would fail.
    char line[256];
    // The node is cast because %4d takes an int. MACRO_LINE has no place for the name, and printf
    // functions ignore surplus arguments.
    std::snprintf(line, sizeof line, format, index, static_cast<int>(node),
                  (flags & SITEM_MARKED) != 0 ? "YES" : "NO",
                  (flags & SITEM_LEXVAR) != 0 ? "YES" : "NO", name);
    return line;
}

TEST(StablePrint, NewTablePrintsTheEmptyLine) {
    // Declared first and so destroyed last: its block check runs after the table and graph are
    // gone.
    BlocksBalance balance;
    auto graph = NewGraph();
    Table table(Stable(2, graph.get()));
    EXPECT_EQ(CaptureStdout([&] { StablePrint(table.get()); }), "***table empty***\n");
}

TEST(StablePrint, PrintsOneLineOfItsKindPerItem) {
    BlocksBalance balance;
    auto graph = NewGraph(4);
    _sgraph* g = graph.get();
    Table table(Stable(2, g));
    const unsigned long id = Ident(g, "Alpha");
    const unsigned long named = NamedAlias(g, "Beta");
    const unsigned long macro = MacroAlias(g, 0);
    const unsigned long macroVar = SnodeMacroVar(g, const_cast<char*>("mv"), 1);
    // Fills the graph until the next node gets index 12345. Five digits exceed the %4d column,
    // which must widen and not cut the number.
    while (g->count < 12345)
        Snode(g, NODE_NIL, 1);
    const unsigned long far = Ident(g, "far\xE9");
    ASSERT_EQ(far, 12345u);

    // The caller's own bit 0x100 shows nowhere.
    const uint32_t flagsByRound[] = {0x100, SITEM_MARKED, SITEM_LEXVAR,
                                     SITEM_MARKED | SITEM_LEXVAR | 0x100};
    std::string expected;
    int index = 0;
    for (uint32_t flags : flagsByRound) {
        Sitem(table.get(), id, flags);
        expected += Line(ID_LINE, ++index, id, flags, "Alpha");
        Sitem(table.get(), named, flags);
        expected += Line(ALIAS_LINE, ++index, named, flags, "Beta");
        Sitem(table.get(), macro, flags);
        expected += Line(MACRO_LINE, ++index, macro, flags);
        Sitem(table.get(), macroVar, flags);
        expected += Line(MACRO_LINE, ++index, macroVar, flags);
    }
    Sitem(table.get(), far, SITEM_MARKED);
    expected += Line(ID_LINE, ++index, far, SITEM_MARKED, "far\xE9");

    EXPECT_EQ(CaptureStdout([&] { StablePrint(table.get()); }), expected);
    // The alignment spelled out once: NO right-aligned in three columns, the
    // numbers in four, two spaces before "marked:".
    EXPECT_EQ(expected.substr(0, expected.find('\n') + 1),
              "   1: node:    1  marked:  NO lexvar:  NO id: Alpha\n");
}

TEST(StablePrint, PrintsFromStartToCount) {
    BlocksBalance balance;
    auto graph = NewGraph();
    Table table(Stable(2, graph.get()));
    const unsigned long a = Ident(graph.get(), "a");
    const unsigned long b = Ident(graph.get(), "b");
    Sitem(table.get(), a, 0);
    Sitem(table.get(), b, 0);
    // Skips item 1. The printed index stays the item's place in the table, so the only line begins
    // with 2, not 1.
    table->start = 2;
    EXPECT_EQ(CaptureStdout([&] { StablePrint(table.get()); }), Line(ID_LINE, 2, b, 0, "b"));
    table->start = 3; // start equal to count: empty
    EXPECT_EQ(CaptureStdout([&] { StablePrint(table.get()); }), "***table empty***\n");
}

} // namespace
