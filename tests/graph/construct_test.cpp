/*
 * Checks what the node constructors leave in a graph: the type, value word and line of each node,
 * the zeroed records that loop nodes own, and the text of string nodes. The plain constructors run
 * from one table through a common callable, so a single set of checks covers them. The string
 * tests switch two conversion options that live outside the graph, so their fixture sets both for
 * each conversion and turns them off afterwards. Pointers are compared as integers throughout,
 * which shows that a node holds the caller's own buffer and not a copy.
 */
#include "graph/graph_internal.h"
#include "support/qortest.h"

#include <qorcfe.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using qortest::BlocksBalance;
using qortest::NewGraph;

// A writable array, because SnodeString and SnodeMacroString can convert their buffer in place.
// The cases compare its address, so one buffer serves them all.
char NAME[] = "name";
// The node stores the address of this record, so the record has to outlive the graphs that point
// at it; static storage sees to that.
REAL64 REAL_RECORD = {2.5, 1, 1};

// Turns a pointer into the integer form of a value word, so expected pointers and expected plain
// numbers fit the same field.
intptr_t Word(const void* pointer) {
    return reinterpret_cast<intptr_t>(pointer);
}

// The constructors take different arguments, so make hides them behind one signature: the lambda
// supplies the value and the test supplies the graph and line. The value field is the expected
// word, either a number or an address passed through Word.
struct ConstructorCase {
    const char* label;
    std::function<unsigned long(_sgraph*, int line)> make;
    NODETYPE type;
    intptr_t value;
};

TEST(TypedConstructors, MakeTheirTypeWithTheirValueAndNothingElse) {
    // SnodeBoolean is given 7 and must keep 7, not reduce it to 1, and the -5 of SnodeInteger must
    // keep its sign in the wider value word.
    const ConstructorCase cases[] = {
        {"SnodeIdentifier", [](_sgraph* g, int l) { return SnodeIdentifier(g, NAME, l); },
         NODE_IDENTIFIER, Word(NAME)},
        {"SnodeInteger", [](_sgraph* g, int l) { return SnodeInteger(g, -5, l); }, NODE_INTEGER,
         -5},
        {"SnodeBoolean", [](_sgraph* g, int l) { return SnodeBoolean(g, 7, l); }, NODE_BOOLEAN, 7},
        {"SnodeNil", [](_sgraph* g, int l) { return SnodeNil(g, l); }, NODE_NIL, 0},
        {"SnodeReal", [](_sgraph* g, int l) { return SnodeReal(g, &REAL_RECORD, l); }, NODE_REAL,
         Word(&REAL_RECORD)},
        {"SnodeString", [](_sgraph* g, int l) { return SnodeString(g, NAME, l); }, NODE_STRING,
         Word(NAME)},
        {"SnodeMacroString", [](_sgraph* g, int l) { return SnodeMacroString(g, NAME, l); },
         NODE_MACROSTRING, Word(NAME)},
        {"SnodeMacroVar", [](_sgraph* g, int l) { return SnodeMacroVar(g, NAME, l); },
         NODE_MACROVAR, Word(NAME)},
        {"SnodeArray", [](_sgraph* g, int l) { return SnodeArray(g, NAME, l); }, NODE_ARRAY,
         Word(NAME)},
        {"SnodeExpression", [](_sgraph* g, int l) { return SnodeExpression(g, 4321, l); },
         NODE_EXPRESSION, 4321},
        {"SnodeOperator", [](_sgraph* g, int l) { return SnodeOperator(g, OP_POWER, l); },
         NODE_OPERATOR, OP_POWER},
        {"SnodeFunction", [](_sgraph* g, int l) { return SnodeFunction(g, NAME, l); },
         NODE_FUNCTION, Word(NAME)},
        {"SnodeStaticFunction", [](_sgraph* g, int l) { return SnodeStaticFunction(g, NAME, l); },
         NODE_STATIC_FUNCTION, Word(NAME)},
        {"SnodeClass", [](_sgraph* g, int l) { return SnodeClass(g, NAME, l); }, NODE_CLASS,
         Word(NAME)},
        {"SnodeStaticClass", [](_sgraph* g, int l) { return SnodeStaticClass(g, NAME, l); },
         NODE_STATIC_CLASS, Word(NAME)},
        {"SnodeBaseClass", [](_sgraph* g, int l) { return SnodeBaseClass(g, l); }, NODE_BASE_CLASS,
         0},
        {"SnodeShareClass", [](_sgraph* g, int l) { return SnodeShareClass(g, l); },
         NODE_SHARE_CLASS, 0},
        {"SnodeMethod", [](_sgraph* g, int l) { return SnodeMethod(g, NAME, l); }, NODE_METHDEF,
         Word(NAME)},
        {"SnodeStaticMethod", [](_sgraph* g, int l) { return SnodeStaticMethod(g, NAME, l); },
         NODE_STATIC_METHDEF, Word(NAME)},
        {"SnodeClassMethod", [](_sgraph* g, int l) { return SnodeClassMethod(g, NAME, l); },
         NODE_CLASS_METHDEF, Word(NAME)},
        {"SnodeStaticClassMethod",
         [](_sgraph* g, int l) { return SnodeStaticClassMethod(g, NAME, l); },
         NODE_STATIC_CLASS_METHDEF, Word(NAME)},
        {"SnodeSendVar", [](_sgraph* g, int l) { return SnodeSendVar(g, l); }, NODE_SENDVAR, 0},
        {"SnodeSendMeth", [](_sgraph* g, int l) { return SnodeSendMeth(g, l); }, NODE_SENDMETH, 0},
        {"SnodeStringRaw", [](_sgraph* g, int l) { return SnodeStringRaw(g, NAME, l); },
         NODE_STRING, Word(NAME)},
    };
    // A node keeps the low 16 bits of its line: 65536 + 12 = 65548 wraps to 12, so both rounds
    // expect 12.
    for (const int line : {12, 65536 + 12}) {
        // Capacity 2: the first node grows the array, so every constructor must
        // reach its node by index after Snode.
        auto graph = NewGraph(2);
        // The cases share one graph, so their nodes pile up and the returned index must be that of
        // the newest node, count - 1.
        for (const ConstructorCase& c : cases) {
            SCOPED_TRACE(c.label);
            const unsigned long index = c.make(graph.get(), line);
            ASSERT_EQ(index, graph->count - 1);
            const _snode& node = graph->nodes[index];
            EXPECT_EQ(node.type, c.type);
            EXPECT_EQ(node.value, c.value);
            EXPECT_EQ(node.line, 12u);
            EXPECT_EQ(node.flags, 0u);
            // The OR of several fields is zero only if each of them is zero, so one check covers
            // them all.
            EXPECT_EQ(node.next | node.left | node.right | node.origin | node.spare, 0u);
            EXPECT_EQ(node.ext8 | node.ext16a | node.ext16b, 0);
        }
    }
}

TEST(TypedConstructors, LoopNodesOwnAZeroedRecordReleasedWithTheGraph) {
    BlocksBalance balance;
    // Made and deleted by hand instead of through NewGraph, so the delete happens inside the test
    // body while balance is still alive.
    _sgraph* graph = Sgraph(2);
    // Counted after Sgraph, so the graph's own blocks are part of the base and the later + 2
    // stands for the two loop records. The second loop node exceeds the capacity of 2, so growing
    // the array must not leave an extra block behind.
    const long before = QorerrBlocksInUse();
    for (auto make : {SnodeFor, SnodeWhile}) {
        const unsigned long node = make(graph, 3);
        const auto* loop = reinterpret_cast<const _siter*>(graph->nodes[node].value);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->extra | loop->init | loop->test | loop->step | loop->body, 0u);
        EXPECT_EQ(graph->nodes[node].flags, 0u);
    }
    EXPECT_EQ(graph->nodes[1].type, NODE_FOR_ITERATION);
    EXPECT_EQ(graph->nodes[2].type, NODE_WHILE_ITERATION);
    // Each loop node has a record of its own; a shared one would mix their fields and be released
    // twice.
    EXPECT_NE(graph->nodes[1].value, graph->nodes[2].value);
    EXPECT_EQ(QorerrBlocksInUse(), before + 2);
    SgraphDelete(graph);
}

// Equal names are not merged: each call adds a node, and only the text pointer is the same in
// both.
TEST(TypedConstructors, IdentifiersShareTheTextTheyAreGiven) {
    auto graph = NewGraph();
    const unsigned long a = SnodeIdentifier(graph.get(), NAME, 1);
    const unsigned long b = SnodeIdentifier(graph.get(), NAME, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(graph->nodes[a].value, graph->nodes[b].value);
}

// Options 37 and 38 are the front end's; every case sets both and restores them.
class StringConversion : public testing::Test {
  protected:
    // Sets both options at once, so a conversion never depends on what an earlier step left
    // switched on.
    void SetOptions(bool oemToAnsi, bool ansiToOem) {
        QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, oemToAnsi);
        QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, ansiToOem);
    }
    // googletest calls this after a failed assertion too, so the options do not leak into later
    // tests.
    void TearDown() override { SetOptions(false, false); }

    // The text as the constructor leaves it, checking that the node holds
    // the caller's own buffer.
    std::string Convert(decltype(&SnodeString) make, const std::string& text) {
        // Works on a copy, since the conversion overwrites the buffer and the constants are used
        // again.
        std::string buffer = text;
        const unsigned long node = make(graph.get(), buffer.data(), 1);
        EXPECT_EQ(graph->nodes[node].value, Word(buffer.data()));
        // Conversion replaces bytes one for one: the length stays and no zero byte may appear
        // inside the text.
        EXPECT_EQ(std::strlen(buffer.c_str()), text.size());
        // The node still points at the local buffer, so its text must not be read through the
        // graph once this function has returned.
        return buffer;
    }

    // googletest builds a new fixture for each test, so each starts with a fresh graph; nodes of
    // repeated Convert calls add up within one test.
    qortest::Graph graph = NewGraph();
};

// u-umlaut: 0x81 in the OEM set, 0xFC in the ANSI set; e-acute: 0x82 and 0xE9.
const std::string OEM_TEXT = "A\x81z\x82";
// A hex escape takes in as many hex digits as follow it. The z is not one, so it ends the escape
// before it.
const std::string ANSI_TEXT = "A\xFCz\xE9";

// Runs both converting constructors through no option, OEM to ANSI and ANSI to OEM. With both
// options off the bytes must come back unchanged.
TEST_F(StringConversion, EachOptionConvertsTheCallersBufferInPlace) {
    for (auto make : {SnodeString, SnodeMacroString}) {
        SetOptions(false, false);
        EXPECT_EQ(Convert(make, OEM_TEXT), OEM_TEXT);
        SetOptions(true, false);
        EXPECT_EQ(Convert(make, OEM_TEXT), ANSI_TEXT);
        SetOptions(false, true);
        EXPECT_EQ(Convert(make, ANSI_TEXT), OEM_TEXT);
    }
}

TEST_F(StringConversion, BothOptionsConvertOemToAnsiFirst) {
    const std::string text = "x\x81\xB0\xE9\xF8";
    SetOptions(true, false);
    const std::string ansi = Convert(SnodeString, text);
    SetOptions(false, true);
    // The expected text is built from two single conversions, the output of the first feeding the
    // second. The byte 0x81 becomes 0xFC and then 0x81 again, so it ends as it began although it
    // was converted twice.
    const std::string expected = Convert(SnodeString, ansi);
    SetOptions(true, true);
    EXPECT_EQ(Convert(SnodeString, text), expected);
    // The order shows in the bytes only one set holds: the OEM shade 0xB0
    // goes to the broken bar and on to the half block 0xDD, theta 0xE9 to
    // 'T'. The other order would give "x?\xB0\xE9o".
    EXPECT_EQ(expected, "x\x81\xDDT\xF8");
}

TEST_F(StringConversion, TheRawConstructorNeverConverts) {
    SetOptions(true, true);
    std::string buffer = OEM_TEXT;
    const unsigned long node = SnodeStringRaw(graph.get(), buffer.data(), 1);
    EXPECT_EQ(buffer, OEM_TEXT);
    // The raw node also holds the caller's buffer itself, so that buffer must live as long as the
    // node's text is used.
    EXPECT_EQ(graph->nodes[node].value, Word(buffer.data()));
}

} // namespace
