// Folding of logical not, unary plus and unary minus.
#include "fold_support.h"

#include <qorgraph/fold.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace foldtest;

using UnaryFold = FoldTest;

// The outcome a case expects. SELF is the operand's own node returned with nothing added; the
// others add one node. OPERATOR is an unfolded operation without a warning, WARNS the same
// operation plus one operand-type warning at the operand's line, and BOOLEAN and REAL a folded
// constant.
enum class Expect { SELF, OPERATOR, WARNS, BOOLEAN, REAL };

struct UnaryCase {
    const char* label;
    int op;
    Operand operand;
    uint32_t flags;
    Expect expect;
    // A double holds both kinds: a BOOLEAN's 0 or 1 is cast to an integer for comparison, and a
    // REAL's zero can carry a sign, as in -0.0.
    double value; // BOOLEAN truth or REAL value
    // -1 where the result has no digit count: negated INTEGERs, and REALs whose own count is
    // negative (-7 gives -1).
    int digits;   // REAL only
    int decimals; // REAL only
};

// Folding needs exactly this flag word: rows with 0, or with one more bit set, expect a plain
// operator, and even the operand-type warning is then absent.
constexpr uint32_t CONST = SNODE_CONSTANT;

TEST_F(UnaryFold, NotPlusAndMinusOnConstants) {
    // Real() takes its decimals before its digits, the reverse of the last two columns: Real(2.5,
    // 1, 1) negated expects 2 digits and 1 decimal.
    const UnaryCase cases[] = {
        {"not true", OP_NOT, Logic(1), CONST, Expect::BOOLEAN, 0, 0, 0},
        {"not false", OP_NOT, Logic(0), CONST, Expect::BOOLEAN, 1, 0, 0},
        {"not of a nonzero truth value", OP_NOT, Logic(5), CONST, Expect::BOOLEAN, 0, 0, 0},
        {"not on an INTEGER warns", OP_NOT, Int(1), CONST, Expect::WARNS, 0, 0, 0},
        {"not on a STRING warns", OP_NOT, Text("t"), CONST, Expect::WARNS, 0, 0, 0},
        {"not on a plain IDENTIFIER", OP_NOT, Name("x"), 0, Expect::OPERATOR, 0, 0, 0},
        {"plus on an INTEGER", OP_UNARY_PLUS, Int(4), CONST, Expect::SELF, 0, 0, 0},
        {"plus on a STRING", OP_UNARY_PLUS, Text("s"), CONST, Expect::SELF, 0, 0, 0},
        {"plus on NIL", OP_UNARY_PLUS, Nil(), CONST, Expect::SELF, 0, 0, 0},
        {"plus, not a constant", OP_UNARY_PLUS, Int(4), 0, Expect::OPERATOR, 0, 0, 0},
        {"minus on INTEGER 5", OP_UNARY_MINUS, Int(5), CONST, Expect::REAL, -5, -1, 0},
        {"minus on INTEGER -5", OP_UNARY_MINUS, Int(-5), CONST, Expect::REAL, 5, -1, 0},
        {"minus on INTEGER 0", OP_UNARY_MINUS, Int(0), CONST, Expect::REAL, -0.0, -1, 0},
        {"minus on 2.5: a digit for the sign", OP_UNARY_MINUS, Real(2.5, 1, 1), CONST, Expect::REAL,
         -2.5, 2, 1},
        {"minus on -2.5: the count never shrinks", OP_UNARY_MINUS, Real(-2.5, 1, 2), CONST,
         Expect::REAL, 2.5, 2, 1},
        {"minus on 0.0 gives -0.0", OP_UNARY_MINUS, Real(0.0, 0, 1), CONST, Expect::REAL, -0.0, 2,
         0},
        {"minus on -0.0 gives 0.0", OP_UNARY_MINUS, Real(-0.0, 0, 1), CONST, Expect::REAL, 0.0, 2,
         0},
        {"minus without a digit count", OP_UNARY_MINUS, Real(3.25, 2, -1), CONST, Expect::REAL,
         -3.25, -1, 2},
        {"minus with any negative count", OP_UNARY_MINUS, Real(1.0, 0, -7), CONST, Expect::REAL,
         -1.0, -1, 0},
        {"minus on a STRING", OP_UNARY_MINUS, Text("1"), CONST, Expect::OPERATOR, 0, 0, 0},
        {"minus on a BOOLEAN", OP_UNARY_MINUS, Logic(1), CONST, Expect::OPERATOR, 0, 0, 0},
        {"a binary code", OP_SUBTRACT, Int(1), CONST, Expect::OPERATOR, 0, 0, 0},
        {"not with a further flag bit", OP_NOT, Logic(1), CONST | 0x4, Expect::OPERATOR, 0, 0, 0},
        {"not on an INTEGER with a further bit", OP_NOT, Int(1), CONST | SNODE_MARKED,
         Expect::OPERATOR, 0, 0, 0},
        {"plus with a further flag bit", OP_UNARY_PLUS, Int(1), CONST | 0x4, Expect::OPERATOR, 0, 0,
         0},
        {"minus with a further flag bit", OP_UNARY_MINUS, Int(1), CONST | 0x4, Expect::OPERATOR, 0,
         0, 0},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The operand is made before the node count is read, so the count's growth below is the
        // fold's alone.
        const unsigned long operand = Make(c.operand, LEFT_LINE, c.flags);
        const std::string before = Bytes(Node(operand));
        // Warnings pile up over the cases, which share one fixture, so each case looks only at
        // those past this mark.
        const size_t warned = warnings_.warnings().size();
        const unsigned long count = graph()->count;

        const unsigned long result = BuildUnaryOperation(graph(), c.op, operand);

        EXPECT_EQ(Bytes(Node(operand)), before) << "operand changed";
        EXPECT_EQ(graph()->count, count + (c.expect == Expect::SELF ? 0 : 1));
        std::vector<qortest::Warning> expectedWarnings;
        if (c.expect == Expect::WARNS)
            expectedWarnings.push_back({QOR_WARNING_OPERAND_TYPES, LEFT_LINE});
        EXPECT_EQ(WarningsSince(warned), expectedWarnings);
        if (c.expect == Expect::SELF) {
            EXPECT_EQ(result, operand);
        } else if (c.expect == Expect::OPERATOR || c.expect == Expect::WARNS) {
            // A warning doesn't replace the result: WARNS must still yield the operator node over
            // the untouched operand.
            ExpectOperator(result, c.op, operand, 0);
        } else if (c.expect == Expect::BOOLEAN) {
            ExpectConstant(result, NODE_BOOLEAN);
            EXPECT_EQ(Node(result).value, static_cast<intptr_t>(c.value));
        } else if (ExpectConstant(result, NODE_REAL)) {
            const REAL64* real = RealOf(result);
            EXPECT_EQ(real->value, c.value);
            // -0.0 == 0.0 holds, so the comparison above can't tell the zeros apart; only the sign
            // bit does.
            EXPECT_EQ(std::signbit(real->value), std::signbit(c.value)) << "sign bit";
            EXPECT_EQ(real->digits, c.digits);
            EXPECT_EQ(real->decimals, c.decimals);
        }
    }
    EXPECT_TRUE(warnings_.allPlain());
}

// A subnormal is negated bit for bit, without a fault or a trap.
TEST_F(UnaryFold, MinusOfASubnormalFlipsOnlyTheSign) {
    const unsigned long result =
        BuildUnaryOperation(graph(), OP_UNARY_MINUS, Make(RealBits(1), LEFT_LINE));
    // An assertion, not an expectation: it ends the test before RealOf is applied to a node of
    // another kind.
    ASSERT_TRUE(ExpectConstant(result, NODE_REAL));
    uint64_t bits;
    // Copying the bytes compares the stored pattern itself, with no floating-point operation on
    // the subnormal: 1 with bit 63 set is 0x8000000000000001.
    std::memcpy(&bits, &RealOf(result)->value, sizeof bits);
    EXPECT_EQ(bits, 0x8000000000000001u);
}

// -0.0 and 0.0 are different records: the sign survives interning.
TEST_F(UnaryFold, NegativeZeroIsItsOwnRecord) {
    // Both operands have the same digits and decimals, so the two results differ in nothing but
    // the sign.
    const unsigned long negative =
        BuildUnaryOperation(graph(), OP_UNARY_MINUS, Make(Real(0.0, 0, 1), LEFT_LINE));
    const unsigned long positive =
        BuildUnaryOperation(graph(), OP_UNARY_MINUS, Make(Real(-0.0, 0, 1), LEFT_LINE));
    ASSERT_TRUE(ExpectConstant(negative, NODE_REAL));
    ASSERT_TRUE(ExpectConstant(positive, NODE_REAL));
    // Compares the records' addresses, not their values: interning that matched values with ==
    // would merge the two zeros and fail here.
    EXPECT_NE(RealOf(negative), RealOf(positive));
    EXPECT_TRUE(std::signbit(RealOf(negative)->value));
    EXPECT_FALSE(std::signbit(RealOf(positive)->value));
}

} // namespace
