/*
 * Runs the two folds that turn a CHR or ASC call with a literal argument into a constant node.
 * SnodeOptimizeCHRFunction gets loose name and argument nodes and returns either a STRING node or
 * a FUNCALL built from them, while FoldIntrinsicCall gets a finished FUNCALL and returns 0 when it
 * does not fold. The table tests build the nodes in a small graph, run one fold, and compare node
 * count, links, flags, line and value. Texts are compared by address as well as by content,
 * because folded texts live in a shared pool. The last test switches the character-set options
 * between folds, so its steps depend on their order.
 */
#include "fold_support.h"

#include "fold/intrinsic.h"

#include <string>

namespace {

using foldtest::Call;
using foldtest::NameNode;
using foldtest::OptionsCleared;
using foldtest::PooledCharText;
using foldtest::TextOf;
using qortest::NewGraph;

using IntrinsicTest = qortest::PooledTest;

// The two lines differ so that a check on the result's line shows which node it came from.
constexpr int CALL_LINE = 40;
constexpr int ARGUMENT_LINE = 41;
// Front-end bits on every argument: the folds neither look at nor copy them.
constexpr uint32_t FRONT_END_BITS = 0x00400000;

// 65.0 would be "A" if it were converted, so a call that stays unfolded was refused for the
// argument's type and not for its value.
REAL64 REAL_VALUE = {65.0, 2, 0};

// A first argument as a test describes it.
struct Argument {
    NODETYPE type; // NODE_UNDEFINED: no argument at all
    int number;    // INTEGER
    const char* text;
};

constexpr Argument Int(int number) {
    return {NODE_INTEGER, number, nullptr};
}
constexpr Argument Str(const char* text) {
    return {NODE_STRING, 0, text};
}
constexpr Argument Real() {
    return {NODE_REAL, 0, nullptr};
}
// As an argument this becomes node 0, and as an expected result it means that the call does not
// fold.
constexpr Argument None() {
    return {NODE_UNDEFINED, 0, nullptr};
}

// Returns 0 for a case without an argument, and does so before the flags are written, so the null
// node at index 0 keeps its contents.
unsigned long MakeArgument(_sgraph* graph, const Argument& argument) {
    unsigned long node = 0;
    if (argument.type == NODE_INTEGER)
        node = SnodeInteger(graph, argument.number, ARGUMENT_LINE);
    else if (argument.type == NODE_STRING)
        node = SnodeStringRaw(graph, const_cast<char*>(argument.text), ARGUMENT_LINE);
    else if (argument.type == NODE_REAL)
        node = SnodeReal(graph, &REAL_VALUE, ARGUMENT_LINE);
    else
        return 0;
    // The node is looked up by index after its creation, because creating a node can move the
    // array.
    SnodeAt(graph, node).flags = FRONT_END_BITS;
    return node;
}

// An empty folded text and a null one are different outcomes: CHR(256) folds to an empty STRING,
// whereas CHR(0) stays a FUNCALL.
struct ChrCase {
    const char* label;
    NODETYPE nameType;
    const char* name;
    Argument argument;
    bool secondArgument;
    const char* folded; // the text of the STRING node, or null: a FUNCALL node
};

// The zero test looks at the whole number, but the character is its low byte. 321 is 256 + 65 and
// -191 is 65 - 256, so both give "A". 256 is nonzero and passes the test, yet its low byte is the
// terminating zero, which leaves an empty text. A second argument also prevents this fold.
TEST_F(IntrinsicTest, FrontEndCallFoldsChrOfOneNonzeroIntegerOnly) {
    const ChrCase cases[] = {
        {"CHR(65)", NODE_IDENTIFIER, "CHR", Int(65), false, "A"},
        {"chr(65)", NODE_IDENTIFIER, "chr", Int(65), false, "A"},
        {"cHr(65)", NODE_IDENTIFIER, "cHr", Int(65), false, "A"},
        {"only the low byte", NODE_IDENTIFIER, "CHR", Int(321), false, "A"},
        {"negative", NODE_IDENTIFIER, "CHR", Int(-191), false, "A"},
        {"256 is empty", NODE_IDENTIFIER, "CHR", Int(256), false, ""},
        {"high byte", NODE_IDENTIFIER, "CHR", Int(0xE9), false, "\xE9"},
        {"zero", NODE_IDENTIFIER, "CHR", Int(0), false, nullptr},
        {"REAL", NODE_IDENTIFIER, "CHR", Real(), false, nullptr},
        {"STRING", NODE_IDENTIFIER, "CHR", Str("A"), false, nullptr},
        {"two arguments", NODE_IDENTIFIER, "CHR", Int(65), true, nullptr},
        {"no argument", NODE_IDENTIFIER, "CHR", None(), false, nullptr},
        {"FUNCTION name", NODE_FUNCTION, "CHR", Int(65), false, nullptr},
        {"STRING name", NODE_STRING, "CHR", Int(65), false, nullptr},
        {"name without text", NODE_IDENTIFIER, nullptr, Int(65), false, nullptr},
        {"ASC", NODE_IDENTIFIER, "ASC", Int(65), false, nullptr},
        {"CH", NODE_IDENTIFIER, "CH", Int(65), false, nullptr},
        {"CHRS", NODE_IDENTIFIER, "CHRS", Int(65), false, nullptr},
    };
    for (const ChrCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Capacity 2: folding grows the array, so nothing may hold a node across it.
        auto graph = NewGraph(2);
        const unsigned long name = NameNode(graph.get(), c.nameType, c.name);
        const unsigned long argument = MakeArgument(graph.get(), c.argument);
        // The second argument has to exist before the count is taken, or it would be counted as a
        // node of the fold.
        const unsigned long second =
            c.secondArgument ? SnodeInteger(graph.get(), 1, ARGUMENT_LINE) : 0;
        if (second != 0)
            SnodeSetNext(graph.get(), argument, second);
        const uint32_t before = graph->count;

        const unsigned long result =
            SnodeOptimizeCHRFunction(graph.get(), name, argument, CALL_LINE);

        EXPECT_EQ(graph->count, before + 1) << "one new node";
        // The reference is taken after the fold, as one taken before it could dangle once the
        // array grows.
        const _snode& node = SnodeAt(graph.get(), result);
        EXPECT_EQ(node.line, CALL_LINE);
        // Neither the constant flag nor the argument's front-end bits reach the result, whether it
        // folded or not. FoldIntrinsicCall differs here, as its result carries SNODE_CONSTANT.
        EXPECT_EQ(node.flags, 0u) << "the constant flag stays clear";
        if (c.folded != nullptr) {
            // A fatal check, because the text is meaningful only for a STRING node. A failure here
            // ends the whole test, including the remaining cases.
            ASSERT_EQ(node.type, NODE_STRING);
            EXPECT_STREQ(TextOf(graph.get(), result), c.folded);
            EXPECT_EQ(TextOf(graph.get(), result), PooledCharText(c.folded)) << "interned";
            // A successful fold leaves the name unlinked from its argument, since no call is
            // built.
            EXPECT_EQ(SnodeAt(graph.get(), name).next, 0u);
        } else {
            ASSERT_EQ(node.type, NODE_FUNCALL);
            // The call reaches its arguments through the name: left gives the name, the name's
            // next gives the first argument, and that one's next gives the second.
            EXPECT_EQ(node.left, name);
            EXPECT_EQ(node.next, 0u);
            EXPECT_EQ(SnodeAt(graph.get(), name).next, argument);
            // Without a second argument this expects 0. In the case without any argument it reads
            // the null node, whose link must still be 0.
            EXPECT_EQ(SnodeAt(graph.get(), argument).next, second);
        }
    }
}

// The expected result reuses Argument, so its type selects whether number or text is compared.
struct CallCase {
    const char* label;
    NODETYPE nameType;
    const char* name;
    Argument argument;
    bool secondArgument;
    Argument result; // of type NODE_UNDEFINED: the call does not fold
};

// This fold is looser than the front end's. Further arguments are ignored, so CHR(66, 1) gives
// "B", and CHR(0) folds too. ASC reads its first byte as unsigned, so 0xE9 gives 233 and not -23.
// -190 is 66 - 256, whose low byte is "B". The type must match exactly: ASC of an INTEGER and CHR
// of a STRING or REAL stay calls.
TEST_F(IntrinsicTest, CallFoldsAscAndChrOfTheirArgumentTypeOnly) {
    const CallCase cases[] = {
        {"ASC(\"A\")", NODE_IDENTIFIER, "ASC", Str("A"), false, Int(65)},
        {"asc(\"A\")", NODE_IDENTIFIER, "asc", Str("A"), false, Int(65)},
        {"ASC(\"\")", NODE_IDENTIFIER, "Asc", Str(""), false, Int(0)},
        {"unsigned byte", NODE_IDENTIFIER, "ASC", Str("\xE9x"), false, Int(0xE9)},
        {"ASC(\"AB\", 1)", NODE_IDENTIFIER, "ASC", Str("AB"), true, Int(65)},
        {"CHR(66)", NODE_IDENTIFIER, "CHR", Int(66), false, Str("B")},
        {"chr(0)", NODE_IDENTIFIER, "chr", Int(0), false, Str("")},
        {"CHR(-190)", NODE_IDENTIFIER, "CHR", Int(-190), false, Str("B")},
        {"CHR(66, 1)", NODE_IDENTIFIER, "CHR", Int(66), true, Str("B")},
        {"CHR(\"x\")", NODE_IDENTIFIER, "CHR", Str("x"), false, None()},
        {"ASC(65)", NODE_IDENTIFIER, "ASC", Int(65), false, None()},
        {"CHR(65.0)", NODE_IDENTIFIER, "CHR", Real(), false, None()},
        {"ASC()", NODE_IDENTIFIER, "ASC", None(), false, None()},
        {"CHR()", NODE_IDENTIFIER, "CHR", None(), false, None()},
        {"FOO", NODE_IDENTIFIER, "FOO", Int(1), false, None()},
        {"AS", NODE_IDENTIFIER, "AS", Str("A"), false, None()},
        {"ASCII", NODE_IDENTIFIER, "ASCII", Str("A"), false, None()},
        {"B, between the entries", NODE_IDENTIFIER, "B", Str("A"), false, None()},
        {"ZZZ", NODE_IDENTIFIER, "ZZZ", Str("A"), false, None()},
        {"STRING name", NODE_STRING, "ASC", Str("A"), false, None()},
        {"FUNCTION name", NODE_FUNCTION, "ASC", Str("A"), false, None()},
        {"name without text", NODE_IDENTIFIER, nullptr, Str("A"), false, None()},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto graph = NewGraph(2);
        const unsigned long name = NameNode(graph.get(), c.nameType, c.name);
        const unsigned long argument = MakeArgument(graph.get(), c.argument);
        const unsigned long second =
            c.secondArgument ? SnodeInteger(graph.get(), 1, ARGUMENT_LINE) : 0;
        if (second != 0)
            SnodeSetNext(graph.get(), argument, second);
        // A call without arguments gets an empty list, not a list that holds node 0.
        const unsigned long call =
            argument != 0 ? Call(graph.get(), name, {argument}) : Call(graph.get(), name, {});
        // Counted after the call node is built, so a fold adds exactly one and a refusal adds
        // none.
        const uint32_t before = graph->count;

        const unsigned long result = FoldIntrinsicCall(graph.get(), call);

        // Refusal is reported as 0 and the caller keeps its call node. The checks further down
        // need a real result, hence the continue.
        if (c.result.type == NODE_UNDEFINED) {
            EXPECT_EQ(result, 0u);
            EXPECT_EQ(graph->count, before) << "nothing made";
            continue;
        }
        ASSERT_NE(result, 0u);
        EXPECT_EQ(graph->count, before + 1);
        const _snode& node = SnodeAt(graph.get(), result);
        ASSERT_EQ(node.type, c.result.type);
        EXPECT_EQ(node.flags, SNODE_CONSTANT) << "the constant flag alone";
        // The constant takes the line of the argument, unlike the front-end fold, which uses the
        // line passed to it.
        EXPECT_EQ(node.line, ARGUMENT_LINE);
        // The bitwise or is 0 only if all three links are 0.
        EXPECT_EQ(node.left | node.right | node.next, 0u);
        if (c.result.type == NODE_INTEGER) {
            EXPECT_EQ(node.value, c.result.number);
        } else {
            EXPECT_STREQ(TextOf(graph.get(), result), c.result.text);
            EXPECT_EQ(TextOf(graph.get(), result), PooledCharText(c.result.text));
        }
        // Each case that gets this far has an argument, so the index is not 0.
        EXPECT_EQ(SnodeAt(graph.get(), argument).flags, FRONT_END_BITS) << "argument untouched";
    }
}

// The FUNCALL is created without a left link, so there is no name to look up.
TEST_F(IntrinsicTest, CallWithoutNameNodeDoesNotFold) {
    auto graph = NewGraph();
    const unsigned long call = Snode(graph.get(), NODE_FUNCALL, 1);
    EXPECT_EQ(FoldIntrinsicCall(graph.get(), call), 0u);
}

TEST_F(IntrinsicTest, FoldsOfOneCharacterShareOneText) {
    auto graph = NewGraph(2);
    // Each call makes its own name and argument nodes and passes them by index, which stays valid
    // when the array grows.
    auto chr = [&graph](int value) {
        const unsigned long name = NameNode(graph.get(), NODE_IDENTIFIER, "CHR");
        return SnodeOptimizeCHRFunction(graph.get(), name, SnodeInteger(graph.get(), value, 1), 1);
    };
    const unsigned long first = chr(66);
    // 66 + 256 is 322, whose low byte is again 66.
    const unsigned long second = chr(66 + 256);
    const unsigned long name = NameNode(graph.get(), NODE_IDENTIFIER, "chr");
    const unsigned long third =
        FoldIntrinsicCall(graph.get(), Call(graph.get(), name, {SnodeInteger(graph.get(), 66, 1)}));
    // The nodes are separate and only their text is shared, even between the two entry points.
    EXPECT_NE(first, second);
    EXPECT_EQ(TextOf(graph.get(), first), TextOf(graph.get(), second));
    EXPECT_EQ(TextOf(graph.get(), first), TextOf(graph.get(), third));
}

// The text is converted before it is interned, 37 before 38, and a text
// already pooled keeps its bytes for the nodes that hold it.
TEST_F(IntrinsicTest, ChrConvertsItsOwnTextAndNeverAPooledOne) {
    // Comes before the first fold, which expects its byte unconverted.
    OptionsCleared cleared;
    auto graph = NewGraph(2);
    auto chr = [&graph](int value) {
        const unsigned long name = NameNode(graph.get(), NODE_IDENTIFIER, "CHR");
        return SnodeOptimizeCHRFunction(graph.get(), name, SnodeInteger(graph.get(), value, 1), 1);
    };
    const char uUmlautOem[] = "\x81";  // code page 437
    const char uUmlautAnsi[] = "\xFC"; // Windows-1252

    // With both options off the byte 0x81 is kept as it is. The text's address is remembered here
    // for the comparisons after each option change.
    const unsigned long plain = chr(0x81);
    const char* plainText = TextOf(graph.get(), plain);
    ASSERT_STREQ(plainText, uUmlautOem);

    // From here 0x81 is converted to 0xFC, which gives a second pool entry beside the first.
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 1);
    const unsigned long ansi = chr(0x81);
    EXPECT_STREQ(TextOf(graph.get(), ansi), uUmlautAnsi) << "converted once, not twice";
    EXPECT_EQ(TextOf(graph.get(), ansi), PooledCharText(uUmlautAnsi));
    EXPECT_STREQ(plainText, uUmlautOem) << "the earlier fold's pooled text is unchanged";
    const unsigned long name = NameNode(graph.get(), NODE_IDENTIFIER, "CHR");
    const unsigned long folded = FoldIntrinsicCall(
        graph.get(), Call(graph.get(), name, {SnodeInteger(graph.get(), 0x81, 1)}));
    EXPECT_EQ(TextOf(graph.get(), folded), TextOf(graph.get(), ansi)) << "the re-fold converts too";

    // With both options on, 0x81 becomes 0xFC and then 0x81 again, so the result is the very entry
    // of the first fold.
    QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 1);
    const unsigned long both = chr(0x81);
    EXPECT_EQ(TextOf(graph.get(), both), plainText) << "OEM to ANSI, then back";

    // Only the conversion to OEM is left on, so 0xFC becomes 0x81 and meets the first entry once
    // more.
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
    const unsigned long oem = chr(0xFC);
    EXPECT_EQ(TextOf(graph.get(), oem), plainText);
    EXPECT_STREQ(TextOf(graph.get(), ansi), uUmlautAnsi);
}

} // namespace
