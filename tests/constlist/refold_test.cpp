#include "constlist_support.h"

#include "fold/refold.h"
#include "fold/intrinsic.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using constlisttest::Call;
using constlisttest::Constant;
using constlisttest::ConstInt;
using constlisttest::NameNode;
using constlisttest::Operator;
using qortest::NewGraph;
using qortest::WarningLog;

using RefoldTest = qortest::PooledTest;

// Deeper than any call stack of the test platforms could recurse.
constexpr unsigned long CHAIN_DEPTH = 1000000;
// Nodes of a chain graph: the chain, its literals and one rebuilt node per
// level, with room to spare, so the array is allocated once.
constexpr unsigned int CHAIN_CAPACITY = 3 * CHAIN_DEPTH + 16;

char NAME_X[] = "x";

// ((((base + 1) + 1) ...) + 1), CHAIN_DEPTH operators deep, each literal a
// constant 1 on the line of its level. Answers the top operator.
unsigned long Chain(_sgraph* graph, unsigned long base) {
    unsigned long top = base;
    for (unsigned long level = 0; level < CHAIN_DEPTH; ++level)
        top = Operator(graph, OP_ADD, top, ConstInt(graph, 1));
    return top;
}

TEST_F(RefoldTest, MillionDeepConstantChainFoldsToOneNode) {
    auto graph = NewGraph(CHAIN_CAPACITY);
    const unsigned long item = Snode(graph.get(), NODE_CONSTNAME, 1);
    SnodeSetRight(graph.get(), item, Chain(graph.get(), ConstInt(graph.get(), 1)));
    int status = -1;
    SnodeConst(graph.get(), item, 1, &status);
    EXPECT_EQ(status, SNODE_CONST_ACCEPTED);
    const _snode& folded = SnodeAt(graph.get(), SnodeAt(graph.get(), item).right);
    EXPECT_EQ(folded.type, NODE_INTEGER);
    EXPECT_EQ(folded.value, static_cast<intptr_t>(CHAIN_DEPTH + 1));
    EXPECT_EQ(folded.flags, SNODE_CONSTANT);
}

// Over an identifier nothing folds and every level is rebuilt: the new
// chain holds the same literals, ends at the identifier, and its nodes were
// made bottom first, as the recursive walk makes them.
TEST_F(RefoldTest, MillionDeepChainOverIdentifierIsRebuiltBottomFirst) {
    auto graph = NewGraph(CHAIN_CAPACITY);
    const unsigned long x = SnodeIdentifier(graph.get(), NAME_X, 1);
    const unsigned long original = Chain(graph.get(), x);
    const uint32_t firstNew = graph->count;

    const unsigned long rebuilt = FoldConstExpression(graph.get(), original);

    ASSERT_EQ(graph->count, firstNew + CHAIN_DEPTH);
    unsigned long old = original, now = rebuilt;
    for (unsigned long level = 0; level < CHAIN_DEPTH; ++level) {
        const _snode& a = SnodeAt(graph.get(), old);
        const _snode& b = SnodeAt(graph.get(), now);
        if (b.type != NODE_OPERATOR || b.value != OP_ADD || b.right != a.right ||
            now != firstNew + CHAIN_DEPTH - 1 - level) {
            FAIL() << "level " << level << " from the top: node " << now;
        }
        old = a.left;
        now = b.left;
    }
    EXPECT_EQ(old, x);
    EXPECT_EQ(now, x);
}

// ---- the recursive definition, for comparison ---------------------------------

// The re-folding as its definition reads, recursing as deep as the tree.
unsigned long RecursiveRefold(_sgraph* graph, unsigned long node) {
    const _snode& n = SnodeAt(graph, node);
    if (n.type == NODE_FUNCALL)
        return FoldIntrinsicCall(graph, node);
    if (n.type != NODE_OPERATOR)
        return node;
    const unsigned long left = RecursiveRefold(graph, SnodeAt(graph, node).left);
    const unsigned long right = RecursiveRefold(graph, SnodeAt(graph, node).right);
    if (left == 0 || right == 0)
        return node;
    return BuildBinaryOperation(graph, static_cast<int>(SnodeAt(graph, node).value), left, right);
}

char NAME_CHR[] = "CHR", NAME_ASC[] = "ASC", NAME_FOO[] = "FOO";
char TEXT_AB[] = "ab", TEXT_C_SPACE[] = "c ";
REAL64 REAL_HALF = {0.5, 1, 1};
constexpr int OPERATORS[] = {OP_ADD,  OP_SUBTRACT, OP_MULTIPLY, OP_DIVIDE,
                             OP_LESS, OP_EQUAL,    OP_AND};

// A random expression of constants, identifiers, intrinsic calls, unary
// operators and shared sub-trees, made the same way for the same seed.
struct TreeMaker {
    _sgraph* graph;
    std::mt19937 random;
    std::vector<unsigned long> made;

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    unsigned long Leaf() {
        const int line = Pick(1000);
        switch (Pick(9)) {
        case 0:
            return ConstInt(graph, Pick(5) - 1, line);
        case 1:
            return Constant(graph, SnodeReal(graph, &REAL_HALF, line));
        case 2:
            return Constant(graph, SnodeStringRaw(graph, Pick(2) ? TEXT_AB : TEXT_C_SPACE, line));
        case 3:
            return Constant(graph, SnodeBoolean(graph, Pick(2), line));
        case 4:
            return SnodeIdentifier(graph, NAME_X, line);
        case 5:
            return Call(graph, NameNode(graph, NODE_IDENTIFIER, NAME_CHR, line),
                        {SnodeInteger(graph, 64 + Pick(3), line)});
        case 6:
            return Call(graph, NameNode(graph, NODE_IDENTIFIER, NAME_ASC, line),
                        {SnodeStringRaw(graph, TEXT_AB, line)});
        case 7:
            return Call(graph, NameNode(graph, NODE_IDENTIFIER, NAME_FOO, line), {});
        default:
            return Operator(graph, OP_UNARY_MINUS, ConstInt(graph, 1, line), 0, line);
        }
    }

    unsigned long Tree(int depth) {
        unsigned long node;
        if (!made.empty() && Pick(10) == 0)
            node = made[static_cast<size_t>(Pick(static_cast<int>(made.size())))];
        else if (depth == 0 || Pick(4) == 0)
            node = Leaf();
        else {
            const unsigned long left = Tree(depth - 1);
            const unsigned long right = Tree(depth - 1);
            node = Operator(graph, OPERATORS[Pick(sizeof OPERATORS / sizeof OPERATORS[0])], left,
                            right, Pick(1000));
        }
        made.push_back(node);
        return node;
    }
};

// BuildBinaryOperation numbers its nodes in the order it is called, so equal
// graphs after both walks show equal calls in equal order.
TEST_F(RefoldTest, CallsFollowTheRecursiveOrder) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        auto walked = NewGraph(2);
        auto recursed = NewGraph(2);
        const unsigned long root = TreeMaker{walked.get(), std::mt19937(seed), {}}.Tree(7);
        ASSERT_EQ((TreeMaker{recursed.get(), std::mt19937(seed), {}}.Tree(7)), root);
        ASSERT_EQ(walked->count, recursed->count);

        unsigned long walkedAnswer, recursedAnswer;
        std::vector<qortest::Warning> walkedWarnings, recursedWarnings;
        {
            WarningLog log;
            walkedAnswer = FoldConstExpression(walked.get(), root);
            walkedWarnings = log.warnings();
        }
        {
            WarningLog log;
            recursedAnswer = RecursiveRefold(recursed.get(), root);
            recursedWarnings = log.warnings();
        }

        EXPECT_EQ(walkedAnswer, recursedAnswer);
        EXPECT_EQ(walkedWarnings, recursedWarnings);
        ASSERT_EQ(walked->count, recursed->count);
        for (uint32_t i = 0; i < walked->count; ++i) {
            const _snode& a = SnodeAt(walked.get(), i);
            const _snode& b = SnodeAt(recursed.get(), i);
            if (std::memcmp(&a, &b, sizeof a) != 0) {
                FAIL() << "node " << i << " differs";
            }
        }
    }
}

} // namespace
