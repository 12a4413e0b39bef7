// The operator-by-type matrix as a whole: every operator code against every
// kind of operand pair, stating whether it folds (and into what), builds the
// OPERATOR node silently, or warns about the operand types.
#include "fold_support.h"

#include <qorgraph/fold.h>

#include <string>

namespace {

using namespace foldtest;

// The enumerators' order is a contract: Expected casts a Column to an index into a row's five
// outcomes, so a new or moved kind must change there and in Row too.
enum class Column { NUMERIC, TEXT, LOGIC, SAME, DIFFERENT };

// The column is stated by hand, not derived from the operands' types. SAME holds pairs of one type
// that no row folds, DIFFERENT pairs of unlike types outside the INTEGER and REAL mix, which
// counts as NUMERIC.
struct Pair {
    const char* label;
    Column column;
    Operand left;
    Operand right;
};

// Values that fold under every numeric operator without a fault.
const Pair PAIRS[] = {
    {"INTEGER,INTEGER", Column::NUMERIC, Int(6), Int(3)},
    {"INTEGER,REAL", Column::NUMERIC, Int(6), Real(1.5, 1)},
    {"REAL,INTEGER", Column::NUMERIC, Real(1.5, 1), Int(2)},
    {"REAL,REAL", Column::NUMERIC, Real(1.5, 1), Real(2.25, 2)},
    {"STRING,STRING", Column::TEXT, Text("ab"), Text("abc")},
    {"BOOLEAN,BOOLEAN", Column::LOGIC, Logic(1), Logic(0)},
    {"NIL,NIL", Column::SAME, Nil(), Nil()},
    {"IDENTIFIER,IDENTIFIER", Column::SAME, Name("a"), Name("b")},
    {"STRING,INTEGER", Column::DIFFERENT, Text("1"), Int(1)},
    {"INTEGER,STRING", Column::DIFFERENT, Int(1), Text("1")},
    {"BOOLEAN,REAL", Column::DIFFERENT, Logic(1), Real(1.0)},
    {"NIL,INTEGER", Column::DIFFERENT, Nil(), Int(0)},
    {"STRING,BOOLEAN", Column::DIFFERENT, Text("a"), Logic(1)},
};

// NUMBER alone depends on the pair as well as the row. Once Expected has resolved it, it means
// INTEGER.
enum class Outcome {
    OPERATOR, // the OPERATOR node, no warning
    WARNS,    // warning 0x4000006D, then the OPERATOR node
    NUMBER,   // INTEGER for two INTEGERs, else REAL
    REAL,
    BOOLEAN,
    STRING,
};

// Rows are filled by position, so the outcomes must stay in the order of Column.
struct Row {
    int code;
    Outcome numeric, text, logic, same, different;
};

constexpr Outcome OP = Outcome::OPERATOR;
constexpr Outcome WARN = Outcome::WARNS;

// The equality codes differ from the other binary ones on unlike types: OP_LESS on STRING,INTEGER
// warns, while OP_EQUAL on the same pair builds its node silently.
const Row ROWS[] = {
    {OP_ADD, Outcome::NUMBER, Outcome::STRING, OP, OP, WARN},
    {OP_SUBTRACT, Outcome::NUMBER, Outcome::STRING, OP, OP, WARN},
    {OP_MULTIPLY, Outcome::REAL, OP, OP, OP, WARN},
    {OP_DIVIDE, Outcome::REAL, OP, OP, OP, WARN},
    {OP_MODULO, Outcome::REAL, OP, OP, OP, WARN},
    {OP_POWER, Outcome::REAL, OP, OP, OP, WARN},
    {OP_LESS, Outcome::BOOLEAN, OP, OP, OP, WARN},
    {OP_LESS_EQUAL, Outcome::BOOLEAN, OP, OP, OP, WARN},
    {OP_GREATER, Outcome::BOOLEAN, OP, OP, OP, WARN},
    {OP_GREATER_EQUAL, Outcome::BOOLEAN, OP, OP, OP, WARN},
    {OP_EQUAL, Outcome::BOOLEAN, OP, Outcome::BOOLEAN, OP, OP},
    {OP_NOT_EQUAL, Outcome::BOOLEAN, OP, Outcome::BOOLEAN, OP, OP},
    {OP_EXACT_EQUAL, Outcome::BOOLEAN, OP, Outcome::BOOLEAN, OP, OP},
    {OP_AND, OP, OP, Outcome::BOOLEAN, OP, WARN},
    {OP_OR, OP, OP, Outcome::BOOLEAN, OP, WARN},
    {OP_DOLLAR, OP, Outcome::BOOLEAN, OP, OP, WARN},
    // Codes without a row, the unary ones and `=` among them, never fold or warn.
    {'=', OP, OP, OP, OP, OP},
    {OP_NOT, OP, OP, OP, OP, OP},
    {OP_UNARY_PLUS, OP, OP, OP, OP, OP},
    {OP_UNARY_MINUS, OP, OP, OP, OP, OP},
    {0, OP, OP, OP, OP, OP},
    {-1, OP, OP, OP, OP, OP},
    {44, OP, OP, OP, OP, OP},
    {333, OP, OP, OP, OP, OP},
    {351, OP, OP, OP, OP, OP},
    {371, OP, OP, OP, OP, OP},
    {100000, OP, OP, OP, OP, OP},
};

Outcome Expected(const Row& row, const Pair& pair) {
    const Outcome outcomes[] = {row.numeric, row.text, row.logic, row.same, row.different};
    const Outcome outcome = outcomes[static_cast<int>(pair.column)];
    if (outcome != Outcome::NUMBER)
        return outcome;
    // One REAL operand is enough to make the result REAL: under OP_ADD, 6 and 3 give an INTEGER, 6
    // and 1.5 a REAL.
    const bool integers = pair.left.type == NODE_INTEGER && pair.right.type == NODE_INTEGER;
    return integers ? Outcome::NUMBER : Outcome::REAL;
}

// Takes only outcomes that fold, already resolved by Expected. OPERATOR or WARNS would fall
// through to NODE_STRING, so the caller must sort them out first.
NODETYPE FoldedType(Outcome outcome) {
    if (outcome == Outcome::NUMBER)
        return NODE_INTEGER;
    if (outcome == Outcome::REAL)
        return NODE_REAL;
    if (outcome == Outcome::BOOLEAN)
        return NODE_BOOLEAN;
    return NODE_STRING;
}

using BinaryMatrix = FoldTest;

// The table above has a row for each code the public lists name.
TEST(BinaryMatrixRows, OneForEachListedCode) {
    // Exactly one row catches a listed code that was forgotten as well as one entered twice. Rows
    // for unlisted codes are not counted here.
    for (const int code : {QOR_BINARY_OPERATOR_CODES, QOR_UNARY_OPERATOR_CODES}) {
        size_t rows = 0;
        for (const Row& row : ROWS)
            rows += row.code == code ? 1 : 0;
        EXPECT_EQ(rows, 1u) << "code " << code;
    }
}

TEST_F(BinaryMatrix, EveryCodeAgainstEveryKindOfPair) {
    for (const Row& row : ROWS) {
        for (const Pair& pair : PAIRS) {
            SCOPED_TRACE("code " + std::to_string(row.code) + " on " + pair.label);
            // Make's default flag word is SNODE_CONSTANT on both sides, so an unfolded result
            // comes from the code and the types, not from the flags.
            const unsigned long left = Make(pair.left, LEFT_LINE);
            const unsigned long right = Make(pair.right, RIGHT_LINE);
            // Copies of the records, not references: the fold adds a node and may move the graph's
            // array. Node looks the operands up again afterwards.
            const std::string leftBefore = Bytes(Node(left));
            const std::string rightBefore = Bytes(Node(right));
            // The log runs on through the whole test, so its size now separates this cell's
            // warnings from earlier ones.
            const size_t warned = warnings_.warnings().size();
            const unsigned long count = graph()->count;

            const unsigned long result = BuildBinaryOperation(graph(), row.code, left, right);

            // Holds for every outcome: a constant or an OPERATOR node is added, and nothing is
            // left over from a fold that was given up.
            EXPECT_EQ(graph()->count, count + 1) << "exactly one new node";
            EXPECT_EQ(Bytes(Node(left)), leftBefore) << "left operand changed";
            EXPECT_EQ(Bytes(Node(right)), rightBefore) << "right operand changed";
            const Outcome outcome = Expected(row, pair);
            std::vector<qortest::Warning> expectedWarnings;
            // For every other outcome the list stays empty, so the comparison also proves silence.
            if (outcome == Outcome::WARNS)
                expectedWarnings.push_back({QOR_WARNING_OPERAND_TYPES, LEFT_LINE});
            EXPECT_EQ(WarningsSince(warned), expectedWarnings);
            // A warning does not replace the result: the operator must still stand over both
            // operands. For folds only the node's kind and form are checked, not its value.
            if (outcome == Outcome::OPERATOR || outcome == Outcome::WARNS)
                ExpectOperator(result, row.code, left, right);
            else
                ExpectConstant(result, FoldedType(outcome));
        }
    }
    EXPECT_TRUE(warnings_.allPlain()) << "warnings carry no texts and no extra value";
}

} // namespace
