/*
 * Compares the text that SgraphPrint writes to standard output, character for character, with
 * lines built here. Each test makes a graph, captures its dump and, in most cases, strips the
 * fixed opening with DumpAfterNullNode before comparing the rest. An expected line is the common
 * head from Head, then a piece that depends on the node's type, then a newline. Some expectations
 * are spelled out as literals, so they do not depend on the format strings the helpers share.
 */
#include "support/qortest.h"

#include <cfenv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using qortest::CaptureStdout;
using qortest::NewGraph;

// The dump's formats, as the front end reads them.
const char* const START_FORMAT = "Start: %3ld\n";
// Takes two int, one string and three long arguments, in that order. It has no newline, because
// the type's piece follows on the same line.
const char* const HEAD_FORMAT = "Line: %4d #%3d: type:%15s\tnext:%3ld left:%3ld right:%3ld";

// The arguments must match the format exactly, since nothing converts them: a %ld needs a long,
// which is why callers write 42L and not 42. The result is cut at 511 characters, the size of the
// array less its terminator.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The long parameters convert the callers' int links to the type that the format's %3ld expects.
std::string Head(int line, int index, const char* type, long next = 0, long left = 0,
                 long right = 0) {
    return Format(HEAD_FORMAT, line, index, type, next, left, right);
}

std::string Dump(_sgraph* graph) {
    return CaptureStdout([graph] { SgraphPrint(graph); });
}

// The lines of every node after node 0, the start line and node 0 removed.
std::string DumpAfterNullNode(_sgraph* graph) {
    const std::string text = Dump(graph);
    const std::string prefix = Format(START_FORMAT, 1L) + Head(0, 0, "UNDEFINED") + "\n";
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    return text.substr(prefix.size());
}

TEST(GraphDump, FreshAndResetGraphsShowTheStartMarkAndTheNullNodeOnly) {
    const std::string expected =
        "Start:   1\n"
        "Line:    0 #  0: type:      UNDEFINED\tnext:  0 left:  0 right:  0\n";
    auto graph = NewGraph();
    EXPECT_EQ(Dump(graph.get()), expected);
    SnodeFor(graph.get(), 4);
    // On this graph the for node is 1 and the integer is 2, so this links 2 back to 1. Neither
    // node nor the link may show after the reset.
    SnodeSetNext(graph.get(), SnodeInteger(graph.get(), 9, 5), 1);
    SgraphReset(graph.get());
    EXPECT_EQ(Dump(graph.get()), expected);
}

TEST(GraphDump, AnIdentifierShowsItsName) {
    auto graph = NewGraph();
    char name[] = "abc";
    SnodeIdentifier(graph.get(), name, 12);
    EXPECT_EQ(DumpAfterNullNode(graph.get()),
              "Line:   12 #  1: type:     IDENTIFIER\tnext:  0 left:  0 right:  0 name: abc\n");
}

// The value and flags are written straight into the node, so a case can pair any type with any
// contents without using that type's constructor.
struct PieceCase {
    NODETYPE type;
    intptr_t value;
    uint32_t flags;
    std::string piece; // what follows the head
};

TEST(GraphDump, EachTypeShowsItsOnePiece) {
    char name[] = "who";
    // The percent sign checks that the text is printed as data; used as a format, its %s would
    // read an argument that is not there.
    char text[] = "it's 100%s";
    REAL64 real = {2.5, 1, 1};
    // The first field, 7, is the extra one and must not appear in the dump. The 40000 is wider
    // than its three columns and must be printed in full.
    _siter loop = {7, 1, 2, 3, 40000};
    const auto word = [](const void* p) { return reinterpret_cast<intptr_t>(p); };
    // The two NODE_NIL cases show that a single flag decides the piece: with every bit set except
    // SNODE_CONSTANT it is "impl.", and with that bit set it is "CONST", whatever SNODE_MARKED
    // says.
    const std::vector<PieceCase> cases = {
        {NODE_EXPRESSION, 42, 0, Format(" op: %3ld", 42L)},
        {NODE_IDENTIFIER, word(name), 0, " name: who"},
        {NODE_FUNCTION, word(name), 0, " name: who"},
        {NODE_METHOD, word(name), 0, " name: who"},
        {NODE_CLASSMETHOD, word(name), 0, " name: who"},
        {NODE_REAL, word(&real), 0, " v: 2.500000"},
        {NODE_INTEGER, -5, 0, " v: -5"},
        {NODE_STRING, word(text), 0, " v: it's 100%s"},
        {NODE_NIL, 0, ~SNODE_CONSTANT, " impl."},
        {NODE_NIL, 0, SNODE_CONSTANT | SNODE_MARKED, " CONST"},
        {NODE_FOR_ITERATION, word(&loop), 0,
         Format("\tinit:%3ld test:%3ld step:%3ld body:%3ld", 1L, 2L, 3L, 40000L)},
        {NODE_WHILE_ITERATION, word(&loop), 0, "\tinit:  1 test:  2 step:  3 body:40000"},
        {NODE_CLASSPRE, 7, 0, Format(" class:%3ld", 7L)},
        // Types that carry a value but show none.
        {NODE_BOOLEAN, 1, SNODE_CONSTANT, ""},
        {NODE_MACROSTRING, word(text), 0, ""},
        {NODE_MACROVAR, word(name), 0, ""},
        {NODE_ARRAY, word(name), 0, ""},
        {NODE_STATIC_FUNCTION, word(name), 0, ""},
        {NODE_CLASS, word(name), 0, ""},
        {NODE_STATIC_CLASS, word(name), 0, ""},
        {NODE_METHDEF, word(name), 0, ""},
        {NODE_STATIC_CLASS_METHDEF, word(name), 0, ""},
        {NODE_OPERATOR, OP_POWER, 0, ""},
        {NODE_VARDECL, 0x2000, 0, ""},
    };
    auto graph = NewGraph();
    std::string expected;
    for (const PieceCase& c : cases) {
        // The type code doubles as the line number, so a line that differs points to its case.
        // Snode gives loop nodes no record, so overwriting the value loses nothing.
        const unsigned long node = Snode(graph.get(), c.type, static_cast<int>(c.type));
        graph->nodes[node].value = c.value;
        graph->nodes[node].flags = c.flags;
        expected += Head(c.type, static_cast<int>(node), SnodeType2String(c.type)) + c.piece + "\n";
    }
    // EXPECT and not ASSERT: after a mismatch the test must still reach the loop below, which
    // detaches the local record before the graph is released.
    EXPECT_EQ(DumpAfterNullNode(graph.get()), expected);
    // The loop nodes point at a local record, which the graph must not release.
    for (uint32_t i = 1; i < graph->count; ++i) {
        if (graph->nodes[i].value == word(&loop))
            graph->nodes[i].value = 0;
    }
}

TEST(GraphDump, WidthsAreMinimaAndLinksShow) {
    auto graph = NewGraph(2);
    std::string expected;
    for (int i = 1; i <= 12345; ++i) {
        // Lines run from 0 to 999, within the four columns, and the last node gets 65535, the
        // largest a 16-bit line holds, which needs five.
        const int line = i == 12345 ? 65535 : i % 1000;
        Snode(graph.get(), NODE_LOOP, line);
        // The links need not name existing nodes, as the dump only prints the numbers. The last
        // node shows left 12345 * 7 = 86415, right 112345 and next 12346, one past the end.
        SnodeSetLeftRight(graph.get(), i, i * 7, 100000 + i);
        SnodeSetNext(graph.get(), i, static_cast<unsigned long>(i) + 1);
        expected += Head(line, i, "LOOP", i + 1L, i * 7L, 100000L + i) + "\n";
    }
    const std::string text = DumpAfterNullNode(graph.get());
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("Line: 65535 #12345: type:           LOOP\t"
                        "next:12346 left:86415 right:112345\n"),
              std::string::npos);
}

TEST(GraphDump, CodesOutsideTheTableShowAQuestionMarkAndTheHeadOnly) {
    auto graph = NewGraph();
    // 70 would alias INTEGER if the code were folded into the table's range.
    const int codes[] = {NODETYPE_COUNT, NODETYPE_COUNT + NODE_INTEGER, 200, 255};
    std::string expected;
    for (const int type : codes) {
        const unsigned long node = Snode(graph.get(), type, 3);
        // A value that must not turn up in the output, since a type without a name has no piece to
        // show it in.
        graph->nodes[node].value = 1234;
        expected += Head(3, static_cast<int>(node), "?") + "\n";
    }
    EXPECT_EQ(DumpAfterNullNode(graph.get()), expected);
}

// Nodes made with the generic constructor hold a null pointer where the type
// expects a text or record; the dump must not follow it.
TEST(GraphDump, NullPointersInValueWordsAreNotFollowed) {
    auto graph = NewGraph();
    // Snode leaves the value word zero. The nodes are numbered 1 to 4 in the order of this list.
    for (NODETYPE type : {NODE_IDENTIFIER, NODE_STRING, NODE_REAL, NODE_FOR_ITERATION})
        Snode(graph.get(), type, 1);
    // Text and real nodes print "(null)" in place of their value, while a loop node without a
    // record prints its head alone, with no init, test, step or body.
    EXPECT_EQ(DumpAfterNullNode(graph.get()),
              Head(1, 1, "IDENTIFIER") + " name: (null)\n" + Head(1, 2, "STRING") + " v: (null)\n" +
                  Head(1, 3, "REAL") + " v: (null)\n" + Head(1, 4, "FOR-ITERATION") + "\n");
}

// glibc's printf follows the caller's rounding, mingw-w64's does not: the
// dump rounds to nearest on every target and gives the caller's rounding back.
TEST(GraphDump, ARealRoundsToNearestWhateverTheCallerChose) {
    auto graph = NewGraph();
    // The value is -0.66666666..., which rounds to -0.666667 at six decimals. Upward and toward
    // zero would both give -0.666666, so those two modes reveal a dump that follows the caller's
    // rounding.
    REAL64 real = {-2.0 / 3.0, -1, 16};
    SnodeReal(graph.get(), &real, 1);
    const int callers = std::fegetround();
    for (const int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(rounding);
        const std::string text = DumpAfterNullNode(graph.get());
        // Read before the next line restores the test's own mode; any later and it would no longer
        // show what the dump left behind.
        const int after = std::fegetround();
        // Restored ahead of the checks, so a failing one cannot leave the changed rounding to
        // later tests.
        std::fesetround(callers);
        EXPECT_EQ(text, Head(1, 1, "REAL") + " v: -0.666667\n") << "rounding " << rounding;
        EXPECT_EQ(after, rounding);
    }
}

} // namespace
