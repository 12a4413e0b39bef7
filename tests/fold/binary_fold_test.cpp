// What folded binary operations produce: numeric values with their counts,
// truth values, joined texts, the faults that keep an operation unfolded,
// the folding gate, sharing of interned results and the floating-point state
// a fold leaves behind.
#include "fold_support.h"

#include "fp/guard.h"
#include "fp/home.h"

#include <qorgraph/fold.h>
#include <qorgraph/pool.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace foldtest;

using BinaryFold = FoldTest;

// One row of arithmetic and its constant result. `value` is a double for both kinds and is
// converted when the result is an INTEGER; such rows fill the two counts with 0, which nothing
// reads.
struct NumericCase {
    const char* label;
    Operand left;
    int op;
    Operand right;
    NODETYPE type;
    double value;
    int digits;   // REAL results only
    int decimals; // REAL results only
};

// The rows fix the decimal count by operator: a product adds the counts of its operands (1 + 2 =
// 3), a sum or difference keeps the larger, with an INTEGER counting as 0, and a quotient,
// remainder or power of INTEGERs gets 2. A remainder takes the sign of the left operand, so -7 % 3
// is -1 and 7 % -3 is 1. Sums of INTEGERs stay INTEGER until they leave 32 bits and then turn
// REAL.
TEST_F(BinaryFold, NumericResultsCarryTheirKindValueAndCounts) {
    const NumericCase cases[] = {
        {"7 / 2", Int(7), OP_DIVIDE, Int(2), NODE_REAL, 3.5, -1, 2},
        {"6 * 2 stays REAL", Int(6), OP_MULTIPLY, Int(2), NODE_REAL, 12, -1, 0},
        {"decimals of a product add up", Real(1.5, 1, 1), OP_MULTIPLY, Real(2.25, 2, 1), NODE_REAL,
         3.375, -1, 3},
        {"-7 % 3", Int(-7), OP_MODULO, Int(3), NODE_REAL, -1, -1, 2},
        {"7 % -3", Int(7), OP_MODULO, Int(-3), NODE_REAL, 1, -1, 2},
        {"2 ** 10", Int(2), OP_POWER, Int(10), NODE_REAL, 1024, -1, 2},
        {"1 / 3 is inexact, no fault", Int(1), OP_DIVIDE, Int(3), NODE_REAL, 1.0 / 3.0, -1, 2},
        {"0 ** 0", Int(0), OP_POWER, Int(0), NODE_REAL, 1, -1, 2},
        {"3 + 4", Int(3), OP_ADD, Int(4), NODE_INTEGER, 7, 0, 0},
        {"5 - 7", Int(5), OP_SUBTRACT, Int(7), NODE_INTEGER, -2, 0, 0},
        {"INT_MAX + 1 becomes REAL", Int(INT_MAX), OP_ADD, Int(1), NODE_REAL, 2147483648.0, -1, 0},
        {"INT_MIN - 1 becomes REAL", Int(INT_MIN), OP_SUBTRACT, Int(1), NODE_REAL, -2147483649.0,
         -1, 0},
        {"sum keeps the larger decimal count", Real(1.5, 1, 1), OP_ADD, Real(2.25, 2, 1), NODE_REAL,
         3.75, -1, 2},
        {"INTEGER + REAL", Int(2), OP_ADD, Real(0.5, 1), NODE_REAL, 2.5, -1, 1},
        {"REAL - INTEGER", Real(0.5, 3), OP_SUBTRACT, Int(2), NODE_REAL, -1.5, -1, 3},
    };
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long left = Make(c.left, LEFT_LINE);
        const unsigned long right = Make(c.right, RIGHT_LINE);
        const unsigned long result = BuildBinaryOperation(graph(), c.op, left, right);
        ExpectDefaultFpState();
        // On a wrong kind the row ends here, since RealOf would take the value of some other node
        // for a record.
        if (!ExpectConstant(result, c.type))
            continue;
        if (c.type == NODE_INTEGER) {
            EXPECT_EQ(Node(result).value, static_cast<intptr_t>(c.value));
        } else {
            const REAL64* real = RealOf(result);
            EXPECT_EQ(real->value, c.value);
            EXPECT_EQ(real->digits, c.digits);
            EXPECT_EQ(real->decimals, c.decimals);
        }
    }
    // One check for the whole table: neither the rounding of 1 / 3 nor a sum too large for an
    // INTEGER may warn.
    EXPECT_TRUE(warnings_.warnings().empty());
}

// The result is compared with `truth` as a number, so a fold that passed an operand such as 3
// through as true would fail.
struct TruthCase {
    const char* label;
    Operand left;
    int op;
    Operand right;
    int truth;
};

// Logical operands count as true when nonzero, so 5 = 1 holds as true = true, and false or 3 gives
// 1. OP_DOLLAR asks whether the left text occurs in the right one. The subnormal row passes here
// although the same operand is a fault in a product or sum in the next test.
TEST_F(BinaryFold, RelationsAndLogicalOperationsAnswerOneOrZero) {
    const TruthCase cases[] = {
        {"1 < 2.5", Int(1), OP_LESS, Real(2.5), 1},
        {"2.5 < 1", Real(2.5), OP_LESS, Int(1), 0},
        {"2 <= 2.0", Int(2), OP_LESS_EQUAL, Real(2.0), 1},
        {"3 <= 2", Int(3), OP_LESS_EQUAL, Int(2), 0},
        {"3 > 4", Int(3), OP_GREATER, Int(4), 0},
        {"-1 > -2", Int(-1), OP_GREATER, Int(-2), 1},
        {"4 >= 4", Int(4), OP_GREATER_EQUAL, Int(4), 1},
        {"2 = 2.0", Int(2), OP_EQUAL, Real(2.0), 1},
        {"2 = 3", Int(2), OP_EQUAL, Int(3), 0},
        {"2 != 2.0", Int(2), OP_NOT_EQUAL, Real(2.0), 0},
        {"2 != 3", Int(2), OP_NOT_EQUAL, Int(3), 1},
        {"2 == 2", Int(2), OP_EXACT_EQUAL, Int(2), 1},
        {"2.5 == 2", Real(2.5), OP_EXACT_EQUAL, Int(2), 0},
        {"true = true, any nonzero is true", Logic(5), OP_EQUAL, Logic(1), 1},
        {"true = false", Logic(1), OP_EQUAL, Logic(0), 0},
        {"true != false", Logic(1), OP_NOT_EQUAL, Logic(0), 1},
        {"false == false", Logic(0), OP_EXACT_EQUAL, Logic(0), 1},
        {"true and false", Logic(1), OP_AND, Logic(0), 0},
        {"true and true", Logic(7), OP_AND, Logic(1), 1},
        {"false or false", Logic(0), OP_OR, Logic(0), 0},
        {"false or true", Logic(0), OP_OR, Logic(3), 1},
        {"a subnormal compares without a fault", RealBits(1), OP_LESS, Int(1), 1},
        {"'bc' $ 'abcd'", Text("bc"), OP_DOLLAR, Text("abcd"), 1},
        {"'abcd' $ 'bc'", Text("abcd"), OP_DOLLAR, Text("bc"), 0},
        {"'abc' $ 'abc'", Text("abc"), OP_DOLLAR, Text("abc"), 1},
        {"'' $ 'abc': an empty text occurs nowhere", Text(""), OP_DOLLAR, Text("abc"), 0},
        {"'x' $ ''", Text("x"), OP_DOLLAR, Text(""), 0},
    };
    for (const TruthCase& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long left = Make(c.left, LEFT_LINE);
        const unsigned long right = Make(c.right, RIGHT_LINE);
        const unsigned long result = BuildBinaryOperation(graph(), c.op, left, right);
        ExpectConstant(result, NODE_BOOLEAN);
        EXPECT_EQ(Node(result).value, c.truth);
    }
    EXPECT_TRUE(warnings_.warnings().empty());
}

struct FaultCase {
    const char* label;
    Operand left;
    int op;
    Operand right;
};

// Besides plain overflows (1e200 * 1e200 is 1e400, above the double limit of about 1.8e308), the
// last two rows have exact results: 2^-1070 and 2^-1023. Both are below the smallest normal
// double, 2^-1022, yet nothing is rounded, so IEEE 754 raises no underflow flag while the
// exception is masked. A fold that looked just at that flag would miss them.
TEST_F(BinaryFold, EveryFloatingPointFaultWarnsAndBuildsTheOperator) {
    // These checks depend on exact floating-point exception state, which Valgrind does not emulate
    // in full.
    QOR_SKIP_UNDER_VALGRIND();
    const FaultCase cases[] = {
        {"x / 0", Int(1), OP_DIVIDE, Int(0)},
        {"0 / 0", Int(0), OP_DIVIDE, Int(0)},
        {"x / 0.0", Real(2.5, 1), OP_DIVIDE, Real(0.0)},
        {"x % 0", Int(5), OP_MODULO, Int(0)},
        {"overflowing product", Real(1e200), OP_MULTIPLY, Real(1e200)},
        {"underflowing product", Real(1e-200), OP_MULTIPLY, Real(1e-200)},
        {"overflowing quotient", Real(1e300), OP_DIVIDE, Real(1e-300)},
        {"negative base, fractional power", Int(-8), OP_POWER, Real(0.5, 1)},
        {"overflowing power", Int(10), OP_POWER, Int(400)},
        {"0 to a negative power", Int(0), OP_POWER, Int(-1)},
        {"overflowing sum of two REALs", Real(1.7e308), OP_ADD, Real(1.7e308)},
        {"overflowing difference of two REALs", Real(1.7e308), OP_SUBTRACT, Real(-1.7e308)},
        {"subnormal operand", RealBits(1), OP_MULTIPLY, Int(1)},
        {"subnormal operand of a sum", RealBits(1), OP_ADD, Real(1.0)},
        {"exact subnormal product", Real(0x1p-1000), OP_MULTIPLY, Real(0x1p-70)},
        {"exact subnormal difference", Real(0x1.8p-1022), OP_SUBTRACT, Real(0x1p-1022)},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long left = Make(c.left, LEFT_LINE);
        const unsigned long right = Make(c.right, RIGHT_LINE);
        const size_t warned = warnings_.warnings().size();
        const unsigned long result = BuildBinaryOperation(graph(), c.op, left, right);
        ExpectDefaultFpState();
        // The warning carries the line of the left operand, and there must be exactly one per
        // fold.
        const std::vector<qortest::Warning> expected = {{QOR_WARNING_FP_FAULT, LEFT_LINE}};
        EXPECT_EQ(WarningsSince(warned), expected);
        ExpectOperator(result, c.op, left, right);
    }
    EXPECT_TRUE(warnings_.allPlain());
}

// Puts the default state back whatever the fold left, for the tests after.
struct DefaultFpStateRestored {
    ~DefaultFpStateRestored() {
#if QOR_FP_HOME_PLATFORM
        asm volatile("fninit");
        X87ControlWrite(X87_HOME_CONTROL);
#else
        std::fesetenv(FE_DFL_ENV);
#endif
    }
};

// A caller's state before a fold: rounding, precision, flush-to-zero or a
// raised flag must neither leak into the fold nor survive it.
struct DirtyState {
    const char* label;
    uint16_t x87Control; // 0: leave it
    uint32_t mxcsr;      // 0: leave it
    int raised;          // exception flags raised with feraiseexcept
    bool x87Inexact;     // the x87's precision flag raised, nothing else changed
};

volatile long double dirtyThird = 3;

void Dirty(const DirtyState& state) {
    if (state.x87Inexact) {
        volatile long double third = 1 / dirtyThird;
        (void)third;
    }
    if (state.x87Control != 0)
        X87ControlWrite(state.x87Control);
    if (state.mxcsr != 0 && FpHasSse())
        MxcsrWrite(state.mxcsr);
#if !defined(_WIN32)
    if (state.raised != 0)
        std::feraiseexcept(state.raised);
#endif
}

// A fold from a caller's state: the operands, the node it answers (exact in
// double precision, rounded to nearest) and its value.
struct StateFold {
    const char* label;
    Operand left;
    int op;
    Operand right;
    NODETYPE type;
    double value;
};

TEST_F(BinaryFold, GuardStartsCleanAndLeavesTheDefaultState) {
    QOR_SKIP_UNDER_VALGRIND();
    const DefaultFpStateRestored restored;
    // x87 control words: single precision rounding up; double precision toward zero.
    // MXCSR: masks with rounding up, flush-to-zero and denormals-are-zero; or
    // the default with the overflow flag raised. The default state last: the
    // folds that skip the guard there must leave it as they found it.
    // The infinity control bit (0x1000) is kept by the x87 though it means
    // nothing: a fold must not leave it. The x87's precision flag alone in
    // the default control word: a fold that keeps the masks must still
    // clear it.
    const DirtyState states[] = {
        {"x87 single precision, upward", 0x087F, 0, 0, false},
        {"x87 double precision, toward zero", 0x0E7F, 0, 0, false},
        {"x87 infinity control", X87_DEFAULT_CONTROL | 0x1000, 0, 0, false},
#if !defined(_WIN32)
        {"MXCSR upward, FTZ, DAZ", 0, 0x1F80 | 0x4000 | 0x8000 | 0x0040, 0, false},
        {"MXCSR overflow flag", 0, 0x1F80 | 0x0008, 0, false},
        {"raised overflow and inexact", 0, 0, FE_OVERFLOW | FE_INEXACT, false},
#endif
        {"x87 precision flag", 0, 0, 0, true},
        {"the default state", 0, 0, 0, false},
    };
    // The home platform's product and quotient of two inexact operands,
    // computed here on the x87 inside the guard.
    FpGuardBegin();
    const double product = FpHomeProduct(1.1, 2.3);
    const double quotient = FpHomeQuotient(1.1, 2.3);
    FpGuardEnd();
    // Integer sums that leave 32 bits are doubles, which single precision or
    // upward rounding would change (2^32 - 2 needs 32 bits of precision).
    const StateFold folds[] = {
        {"1 / 3", Int(1), OP_DIVIDE, Int(3), NODE_REAL, 1.0 / 3.0},
        {"1.1 * 2.3", Real(1.1), OP_MULTIPLY, Real(2.3), NODE_REAL, product},
        {"1.1 / 2.3", Real(1.1), OP_DIVIDE, Real(2.3), NODE_REAL, quotient},
        {"-3 * 7", Int(-3), OP_MULTIPLY, Int(7), NODE_REAL, -21},
        {"1 + 2", Int(1), OP_ADD, Int(2), NODE_INTEGER, 3},
        {"INT32_MAX + INT32_MAX", Int(INT32_MAX), OP_ADD, Int(INT32_MAX), NODE_REAL, 4294967294.0},
        {"INT32_MIN - INT32_MAX", Int(INT32_MIN), OP_SUBTRACT, Int(INT32_MAX), NODE_REAL,
         -4294967295.0},
    };
    for (const DirtyState& state : states) {
        for (const StateFold& fold : folds) {
            SCOPED_TRACE(std::string(state.label) + ": " + fold.label);
            const unsigned long left = Make(fold.left, LEFT_LINE);
            const unsigned long right = Make(fold.right, RIGHT_LINE);
            Dirty(state);
            const unsigned long result = BuildBinaryOperation(graph(), fold.op, left, right);
            ExpectDefaultFpState();
            EXPECT_TRUE(warnings_.warnings().empty())
                << "a flag raised before the fold is no fault";
            if (!ExpectConstant(result, fold.type))
                continue;
            if (fold.type == NODE_INTEGER)
                EXPECT_EQ(Node(result).value, static_cast<intptr_t>(fold.value));
            else
                EXPECT_EQ(RealOf(result)->value, fold.value) << "nearest, in double precision";
        }
    }
}

struct TextCase {
    const char* label;
    const char* left;
    int op;
    const char* right;
    const char* joined;
};

// OP_SUBTRACT takes the run of spaces off the end of the left text and puts it behind the joined
// text: "ab" with two spaces and "cd" give "abcd" with two spaces. The run ends at the first other
// character from the right, so a space before a tab stays where it is. Spaces at the end of the
// right text are not moved, and OP_ADD moves nothing.
TEST_F(BinaryFold, StringsJoinIntoAnInternedText) {
    const TextCase cases[] = {
        {"trailing spaces move behind", "ab  ", OP_SUBTRACT, "cd", "abcd  "},
        {"only spaces", "   ", OP_SUBTRACT, "x", "x   "},
        {"a tab ends the count", "ab\t", OP_SUBTRACT, "c", "ab\tc"},
        {"spaces before a tab stay", "a \t  ", OP_SUBTRACT, "b", "a \tb  "},
        {"empty right text", "ab  ", OP_SUBTRACT, "", "ab  "},
        {"empty left text", "", OP_SUBTRACT, "x ", "x "},
        {"both empty under -", "", OP_SUBTRACT, "", ""},
        {"plain concatenation", "ab", OP_ADD, "cd", "abcd"},
        {"+ keeps the spaces where they are", "a  ", OP_ADD, "b", "a  b"},
        {"both empty under +", "", OP_ADD, "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long left = Make(Text(c.left), LEFT_LINE);
        const unsigned long right = Make(Text(c.right), RIGHT_LINE);
        const unsigned long result = BuildBinaryOperation(graph(), c.op, left, right);
        if (!ExpectConstant(result, NODE_STRING))
            continue;
        EXPECT_STREQ(TextOf(result), c.joined);
        EXPECT_STREQ(TextOf(left), c.left);
        EXPECT_STREQ(TextOf(right), c.right);
        // Interned with the terminating zero: the pool holds exactly those bytes.
        char* joined = const_cast<char*>(c.joined);
        // Compares addresses: looking up the same bytes in the pool must lead to the very text the
        // node holds.
        EXPECT_EQ(MemPoolGet(joined, std::strlen(c.joined) + 1), TextOf(result));
    }
    EXPECT_TRUE(warnings_.warnings().empty());
}

struct GateCase {
    const char* label;
    uint32_t leftFlags;
    uint32_t rightFlags;
    bool folds;
};

// The gate looks at the AND of the two flag words and nothing else: a pair
// that would warn about its types stays silent when it does not pass.
TEST_F(BinaryFold, GateWantsTheConstantFlagAsTheOnlyCommonBit) {
    // The AND of a row decides: SNODE_CONSTANT | 0x4 on both sides leaves two common bits and
    // stays unfolded, while the same word against plain SNODE_CONSTANT leaves the constant flag
    // alone and folds.
    const GateCase cases[] = {
        {"right operand not constant", SNODE_CONSTANT, 0, false},
        {"left operand not constant", 0, SNODE_CONSTANT, false},
        {"a further common bit", SNODE_CONSTANT | 0x4, SNODE_CONSTANT | 0x4, false},
        {"marked, both", SNODE_CONSTANT | SNODE_MARKED, SNODE_CONSTANT | SNODE_MARKED, false},
        {"a further bit on one side only", SNODE_CONSTANT | 0x4, SNODE_CONSTANT, true},
        {"different further bits", SNODE_CONSTANT | 0x4, SNODE_CONSTANT | SNODE_MARKED, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long left = Make(Int(1), LEFT_LINE, c.leftFlags);
        const unsigned long right = Make(Int(2), RIGHT_LINE, c.rightFlags);
        const unsigned long result = BuildBinaryOperation(graph(), OP_ADD, left, right);
        if (c.folds) {
            ExpectConstant(result, NODE_INTEGER);
            EXPECT_EQ(Node(result).value, 3);
        } else {
            ExpectOperator(result, OP_ADD, left, right);
        }
        // The types of a text and a number do not go together, so this pair warns once if the gate
        // lets it through. The warning count thus shows whether the operand types were looked at.
        const unsigned long text = Make(Text("a"), LEFT_LINE, c.leftFlags);
        const unsigned long number = Make(Int(2), RIGHT_LINE, c.rightFlags);
        const size_t warned = warnings_.warnings().size();
        BuildBinaryOperation(graph(), OP_ADD, text, number);
        EXPECT_EQ(WarningsSince(warned).size(), c.folds ? 1u : 0u);
    }
}

TEST_F(BinaryFold, EqualFoldsShareOneInternedTextOrRecord) {
    unsigned long reals[2];
    unsigned long texts[2];
    for (int i = 0; i < 2; ++i) {
        // New operand nodes in both rounds, so a match cannot come from a shared node. The two
        // Make calls are arguments, which C++ may evaluate in either order, so no check may depend
        // on the operands' node numbers.
        reals[i] = BuildBinaryOperation(graph(), OP_MULTIPLY, Make(Real(1.5, 1), LEFT_LINE),
                                        Make(Int(3), RIGHT_LINE));
        texts[i] = BuildBinaryOperation(graph(), OP_ADD, Make(Text("ab"), LEFT_LINE),
                                        Make(Text("c"), RIGHT_LINE));
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ExpectConstant(reals[i], NODE_REAL));
        ASSERT_TRUE(ExpectConstant(texts[i], NODE_STRING));
    }
    // The nodes differ while the record behind them has one address: 1.5 * 3 is stored once as
    // 4.5. A write through one node would therefore change the other.
    EXPECT_NE(reals[0], reals[1]);
    EXPECT_EQ(RealOf(reals[0]), RealOf(reals[1]));
    EXPECT_EQ(RealOf(reals[0])->value, 4.5);
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_EQ(TextOf(texts[0]), TextOf(texts[1]));
    EXPECT_STREQ(TextOf(texts[0]), "abc");
}

// What a front end hands the folder most often is the folder's own work: a
// folded node as an operand of the next fold, the same node on both sides,
// or a new node over a text or record the pool holds. The shared copies must
// never change, and the results must equal those of fresh operands.
TEST_F(BinaryFold, FoldsTakeTheLibrarysOwnResultsAndStorage) {
    // (("ab" + "cd") + itself): a folded STRING on both sides.
    const unsigned long joined = BuildBinaryOperation(graph(), OP_ADD, Make(Text("ab"), LEFT_LINE),
                                                      Make(Text("cd"), RIGHT_LINE));
    ASSERT_TRUE(ExpectConstant(joined, NODE_STRING));
    const char* pooled = TextOf(joined);
    const unsigned long twice = BuildBinaryOperation(graph(), OP_ADD, joined, joined);
    ASSERT_TRUE(ExpectConstant(twice, NODE_STRING));
    EXPECT_STREQ(TextOf(twice), "abcdabcd");
    EXPECT_STREQ(pooled, "abcd") << "a shared copy changed";

    // A new STRING node over the pooled copy itself, folded again.
    const unsigned long over = SnodeString(graph(), const_cast<char*>(pooled), LEFT_LINE);
    SnodeAt(graph(), over).flags = SNODE_CONSTANT;
    const unsigned long more =
        BuildBinaryOperation(graph(), OP_SUBTRACT, over, Make(Text("e"), RIGHT_LINE));
    ASSERT_TRUE(ExpectConstant(more, NODE_STRING));
    EXPECT_STREQ(TextOf(more), "abcde");
    EXPECT_EQ(TextOf(over), pooled);

    // A REAL result as both operands, and a new REAL node over its pooled record.
    const unsigned long product = BuildBinaryOperation(
        graph(), OP_MULTIPLY, Make(Real(2.5, 1), LEFT_LINE), Make(Real(4.0, 1), RIGHT_LINE));
    ASSERT_TRUE(ExpectConstant(product, NODE_REAL));
    const REAL64* record = RealOf(product);
    const unsigned long squared = BuildBinaryOperation(graph(), OP_MULTIPLY, product, product);
    ASSERT_TRUE(ExpectConstant(squared, NODE_REAL));
    EXPECT_EQ(RealOf(squared)->value, 100.0);
    const unsigned long again = SnodeReal(graph(), const_cast<REAL64*>(record), LEFT_LINE);
    SnodeAt(graph(), again).flags = SNODE_CONSTANT;
    const unsigned long sum =
        BuildBinaryOperation(graph(), OP_ADD, again, Make(Real(0.5, 1), RIGHT_LINE));
    ASSERT_TRUE(ExpectConstant(sum, NODE_REAL));
    EXPECT_EQ(RealOf(sum)->value, 10.5);
    // The power over the same: 10 ** 10 exactly, and the node over the pooled
    // record to the half, the square root of 10 rounded to nearest.
    const unsigned long power = BuildBinaryOperation(graph(), OP_POWER, product, product);
    ASSERT_TRUE(ExpectConstant(power, NODE_REAL));
    EXPECT_EQ(RealOf(power)->value, 1e10);
    const unsigned long root =
        BuildBinaryOperation(graph(), OP_POWER, again, Make(Real(0.5, 1), RIGHT_LINE));
    ASSERT_TRUE(ExpectConstant(root, NODE_REAL));
    // (valgrind computes the power's extended values at double precision)
    if (!foldtest::UnderValgrind()) {
        EXPECT_EQ(RealOf(root)->value, 0x1.94c583ada5b53p+1);
    }
    EXPECT_EQ(record->value, 10.0) << "a shared record changed";
    EXPECT_EQ(RealOf(product), record);
    EXPECT_TRUE(warnings_.warnings().empty());
}

} // namespace
