// Folding of binary operators: the folding gate, the operator-by-type
// matrix and its paths (guarded numeric operations, relations and logical
// operations, string concatenation). Every path that does not fold ends in
// the one place that builds the OPERATOR node.
#include "fold/bridge.h"
#include "fold/conobject.h"
#include "fp/guard.h"
#include "fp/home.h"
#include "fold/result.h"

#include "graph/graph_internal.h"
#include "graph/checked.h"
#include "host/alloc.h"
#include "host/host.h"
#include "util/assert.h"

#include <qorgraph/fold.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Decimal places of a folded quotient, remainder or power.
constexpr long FIXED_DECIMALS = 2;
// Bytes of the temporary buffer beyond the two texts.
constexpr size_t JOIN_SPARE_BYTES = 3;
// The space that string subtraction moves behind the second text.
constexpr char SPACE = ' ';

// ---- string concatenation -------------------------------------------------

// `dest` holds an empty string with room for both texts: appends `first`,
// then `second`, with the terminating zero.
void ConcatStrings(char* dest, const char* first, const char* second) {
    const size_t firstLength = std::strlen(first);
    std::memcpy(dest, first, firstLength);
    std::memcpy(dest + firstLength, second, std::strlen(second) + 1);
}

// The same precondition; the trailing spaces of `first` (bytes 0x20 only)
// move behind `second`, so the result is as long as both texts together.
void ConcatStringsTrimmed(char* dest, const char* first, const char* second) {
    const size_t firstLength = std::strlen(first);
    std::memcpy(dest, first, firstLength + 1);
    size_t spaces = 0;
    while (spaces < firstLength && first[firstLength - 1 - spaces] == SPACE)
        ++spaces;
    const size_t secondLength = std::strlen(second);
    char* tail = dest + firstLength - spaces;
    std::memcpy(tail, second, secondLength);
    std::memset(tail + secondLength, SPACE, spaces);
    tail[secondLength + spaces] = '\0';
}

// Bytes of the buffer for two texts of `first` and `second` bytes, or
// SIZE_MAX (which the host refuses loudly) when the sum cannot be held.
size_t JoinBufferBytes(size_t first, size_t second) {
    if (first > SIZE_MAX - JOIN_SPARE_BYTES || second > SIZE_MAX - JOIN_SPARE_BYTES - first)
        return SIZE_MAX;
    return first + second + JOIN_SPARE_BYTES;
}

// ---- the computed operations ----------------------------------------------

double Product(double left, double right) {
    return FpHomeProduct(left, right);
}
double Quotient(double left, double right) {
    return FpHomeQuotient(left, right);
}
double Remainder(double left, double right) {
    return FpHomeRemainder(left, right);
}
double Power(double left, double right) {
    return FpHomePower(left, right);
}

// ---- the operator-by-type matrix ------------------------------------------

using ObjectArith = void (ConObject::*)(ConObject* result, ConObject* right);
using DoubleArith = double (*)(double left, double right);
// Whether a computation on these operands (as bits) may take the quiet guard.
using QuietRule = bool (*)(uint64_t left, uint64_t right);
// The same computation on bits, for the quiet guard, raising no flag.
using QuietArith = uint64_t (*)(uint64_t left, uint64_t right);
using Relation = int (ConObject::*)(ConObject* right);
using Concat = void (*)(char* dest, const char* first, const char* second);
using Converter = int (*)(_sgraph* graph, unsigned long node, ConObject* storage);

enum class PathKind : uint8_t {
    NO_FOLD,
    GUARDED_OBJECT, // the left object's add or subtract, inside a guard
    GUARDED_DOUBLE, // computed on doubles inside the guard, a float result
    RELATION,       // a truth value of the left object, a BOOLEAN result
    STRINGS,        // concatenation of the node texts, a STRING result
};

enum class DecimalRule : uint8_t {
    NONE,  // the runtime's operation sets them
    SUM,   // the left and right objects' counts added
    FIXED, // FIXED_DECIMALS
};

struct Path {
    PathKind kind = PathKind::NO_FOLD;
    ObjectArith arith = nullptr;
    DoubleArith compute = nullptr;
    DecimalRule decimals = DecimalRule::NONE;
    QuietRule quiet = nullptr;
    QuietArith quietCompute = nullptr; // null: `compute` in the default state
    Relation relation = nullptr;
    Concat concat = nullptr;
};

constexpr Path NO_FOLD{};

constexpr Path Guarded(ObjectArith arith, QuietRule quiet) {
    Path path;
    path.kind = PathKind::GUARDED_OBJECT;
    path.arith = arith;
    path.quiet = quiet;
    return path;
}

constexpr Path Computed(DoubleArith compute, DecimalRule decimals, QuietRule quiet = nullptr,
                        QuietArith quietCompute = nullptr) {
    Path path;
    path.kind = PathKind::GUARDED_DOUBLE;
    path.compute = compute;
    path.decimals = decimals;
    path.quiet = quiet;
    path.quietCompute = quietCompute;
    return path;
}

constexpr Path Ask(Relation relation) {
    Path path;
    path.kind = PathKind::RELATION;
    path.relation = relation;
    return path;
}

constexpr Path Joined(Concat concat) {
    Path path;
    path.kind = PathKind::STRINGS;
    path.concat = concat;
    return path;
}

// Whether a pair that no path takes is checked for unfit types.
constexpr bool TYPE_CHECK = true;
constexpr bool NO_CHECK = false;

// One operator's row: the paths for a numeric pair (INTEGER or REAL, mixed
// or not), a STRING pair and a BOOLEAN pair, tried in that order.
struct MatrixRow {
    int code;
    Path numeric;
    Path text;
    Path logic;
    bool typeCheck;
};

constexpr MatrixRow MATRIX[] = {
    {OP_ADD, Guarded(&ConObject::add, FpQuietSum), Joined(ConcatStrings), NO_FOLD, TYPE_CHECK},
    {OP_SUBTRACT, Guarded(&ConObject::subtract, FpQuietSum), Joined(ConcatStringsTrimmed), NO_FOLD,
     TYPE_CHECK},
    {OP_MULTIPLY, Computed(Product, DecimalRule::SUM, FpQuietProduct, FpHomeProductBits), NO_FOLD,
     NO_FOLD, TYPE_CHECK},
    {OP_DIVIDE, Computed(Quotient, DecimalRule::FIXED, FpQuietQuotient), NO_FOLD, NO_FOLD,
     TYPE_CHECK},
    {OP_MODULO, Computed(Remainder, DecimalRule::FIXED), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_POWER, Computed(Power, DecimalRule::FIXED), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_LESS, Ask(&ConObject::less), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_LESS_EQUAL, Ask(&ConObject::lessEqual), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_GREATER, Ask(&ConObject::greater), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_GREATER_EQUAL, Ask(&ConObject::greaterEqual), NO_FOLD, NO_FOLD, TYPE_CHECK},
    {OP_EQUAL, Ask(&ConObject::equalityA), NO_FOLD, Ask(&ConObject::equalityA), NO_CHECK},
    {OP_NOT_EQUAL, Ask(&ConObject::equalityB), NO_FOLD, Ask(&ConObject::equalityB), NO_CHECK},
    {OP_EXACT_EQUAL, Ask(&ConObject::equalityC), NO_FOLD, Ask(&ConObject::equalityC), NO_CHECK},
    {OP_AND, NO_FOLD, NO_FOLD, Ask(&ConObject::logicalA), TYPE_CHECK},
    {OP_OR, NO_FOLD, NO_FOLD, Ask(&ConObject::logicalB), TYPE_CHECK},
    {OP_DOLLAR, NO_FOLD, Ask(&ConObject::dollar), NO_FOLD, TYPE_CHECK},
};

constexpr size_t MATRIX_ROWS = sizeof MATRIX / sizeof MATRIX[0];

// The matrix has one row for each code of the public list and no other.
constexpr int LISTED_CODES[] = {QOR_BINARY_OPERATOR_CODES};
constexpr bool MatrixMatchesList() {
    for (const int code : LISTED_CODES) {
        size_t rows = 0;
        for (const MatrixRow& row : MATRIX)
            rows += row.code == code ? 1 : 0;
        if (rows != 1)
            return false;
    }
    return sizeof LISTED_CODES / sizeof LISTED_CODES[0] == MATRIX_ROWS;
}
static_assert(MatrixMatchesList(),
              "one matrix row for each code of QOR_BINARY_OPERATOR_CODES (qorgraph/fold.h)");

constexpr int8_t NO_ROW = -1;

// One past the highest operator code that has a row.
constexpr int CodeLimit() {
    int limit = 0;
    for (const MatrixRow& row : MATRIX)
        limit = row.code + 1 > limit ? row.code + 1 : limit;
    return limit;
}
constexpr int CODE_LIMIT = CodeLimit();

// The row number of each operator code, NO_ROW for codes without one.
constexpr std::array<int8_t, CODE_LIMIT> RowNumbers() {
    std::array<int8_t, CODE_LIMIT> numbers{};
    for (size_t code = 0; code < numbers.size(); ++code)
        numbers[code] = NO_ROW;
    for (size_t row = 0; row < MATRIX_ROWS; ++row)
        numbers[static_cast<size_t>(MATRIX[row].code)] = static_cast<int8_t>(row);
    return numbers;
}
constexpr std::array<int8_t, CODE_LIMIT> ROW_OF_CODE = RowNumbers();

// The row of operator `op`, or null when the code is never folded.
const MatrixRow* MatrixRowOf(int op) {
    if (op < 0 || op >= CODE_LIMIT || ROW_OF_CODE[static_cast<size_t>(op)] == NO_ROW)
        return nullptr;
    return &MATRIX[ROW_OF_CODE[static_cast<size_t>(op)]];
}

bool IsNumericType(uint8_t type) {
    return type == NODE_INTEGER || type == NODE_REAL;
}

// The path of `row` for two operands of these types and the converter that
// makes their objects; NO_FOLD (and no converter) for every other pair.
struct Choice {
    const Path* path;
    Converter convert;
};

Choice ChoosePath(const MatrixRow& row, uint8_t leftType, uint8_t rightType) {
    if (IsNumericType(leftType) && IsNumericType(rightType))
        return {&row.numeric, NodeToNumericObject};
    if (leftType == NODE_STRING && rightType == NODE_STRING)
        return {&row.text, NodeToStringObject};
    if (leftType == NODE_BOOLEAN && rightType == NODE_BOOLEAN)
        return {&row.logic, NodeToLogicObject};
    return {&NO_FOLD, nullptr};
}

// ---- the paths: each answers the folded node, or 0 to build the operator --

// The three working objects of a call, in its frame.
struct Working {
    ConObject* left;
    ConObject* right;
    ConObject* result;
};

// Whether a numeric operation is a sum or difference of two INTEGER nodes,
// which computes nothing the unit could flag or round: 32-bit values added
// in 64-bit integers or, where the result leaves 32 bits, as doubles,
// exactly at the default 64-bit precision. So where the unit is already in
// the state the guard leaves, any guard would change nothing but cost its
// reads.
bool FoldIsIntegerSum(const Path& path, uint8_t leftType, uint8_t rightType) {
    return path.kind == PathKind::GUARDED_OBJECT && leftType == NODE_INTEGER &&
           rightType == NODE_INTEGER;
}

// The bits of a numeric node's double, read without the unit: the operand
// test of the quiet guard runs before any operand is loaded.
uint64_t OperandBits(const _snode& node) {
    if (node.type == NODE_INTEGER)
        return FpBitsOfInt32(static_cast<int32_t>(node.value));
    return FpBitsAt(&reinterpret_cast<const REAL64*>(node.value)->value);
}

// Whether a sum, difference, product or quotient takes the quiet guard (see
// fp/guard.h): the operands are tested first, so that the control words are
// read only for the operations and operands the quiet guard may take. A sum
// there is still the runtime's own, computed in the default state.
bool FoldIsQuiet(_sgraph* graph, const Path& path, unsigned long left, unsigned long right) {
    return path.quiet != nullptr &&
           path.quiet(OperandBits(SnodeAt(graph, left)), OperandBits(SnodeAt(graph, right))) &&
           FpGuardQuietBegin();
}

// A sum or difference of two INTEGER nodes in the default state, which
// FoldIsIntegerSum lets run without a guard: it cannot be a fault (its
// operands are 32-bit integers, its outcome is exact), so no double is
// asked for the fault test.
unsigned long FoldExactSum(_sgraph* graph, const Path& path, unsigned long left,
                           unsigned long right, int line, const Working& objects) {
    NodeToNumericObject(graph, left, objects.left);
    NodeToNumericObject(graph, right, objects.right);
    ConAs<ConUndefinedObject>(objects.result)->init();
    (ConLive(objects.left)->*path.arith)(objects.result, ConLive(objects.right));
    return ObjectToNumericNode(ConLive(objects.result), graph, line);
}

// A numeric operation inside the floating-point guard. A fault by the home
// platform's rule (FpHomeFault) warns and declines.
unsigned long FoldGuarded(_sgraph* graph, const Path& path, unsigned long left, unsigned long right,
                          int line, const Working& objects) {
    const bool integers =
        FoldIsIntegerSum(path, SnodeAt(graph, left).type, SnodeAt(graph, right).type);
    if (integers && FpGuardIdle())
        return FoldExactSum(graph, path, left, right, line, objects);
    const bool quiet = !integers && FoldIsQuiet(graph, path, left, right);
    // The guard starts before the operands are converted: a subnormal
    // operand raises its flag inside it rather than trapping outside.
    if (!quiet)
        FpGuardBegin();
    NodeToNumericObject(graph, left, objects.left);
    NodeToNumericObject(graph, right, objects.right);
    ConAs<ConUndefinedObject>(objects.result)->init();
    ConObject* leftObject = ConLive(objects.left);
    ConObject* rightObject = ConLive(objects.right);
    // Each operand is converted once; its bits and the outcome's are
    // settled in memory inside the guard, so the operation happens here and
    // its double is rounded (on the x87 too) before the status is read.
    const double leftValue = leftObject->getDouble();
    const double rightValue = rightObject->getDouble();
    uint64_t outcome;
    if (path.kind == PathKind::GUARDED_OBJECT) {
        (leftObject->*path.arith)(objects.result, rightObject);
        outcome = FpSettle(ConLive(objects.result)->getDouble());
    } else if (quiet && path.quietCompute != nullptr) {
        outcome = path.quietCompute(FpSettle(leftValue), FpSettle(rightValue));
    } else {
        outcome = FpSettle(path.compute(leftValue, rightValue));
    }
    const uint64_t leftBits = FpSettle(leftValue);
    const uint64_t rightBits = FpSettle(rightValue);
    const bool flagged = !quiet && FpGuardEnd();
    if (quiet)
        FpGuardQuietEnd();
    // The quiet rules admit only operands whose outcome is no fault.
    QOR_ASSERT(!quiet || !FpHomeFault(false, leftBits, rightBits, outcome));

    if (FpHomeFault(flagged, leftBits, rightBits, outcome)) {
        HostWarn(QOR_WARNING_FP_FAULT, line);
        return 0;
    }
    ConObject* result = ConLive(objects.result);
    if (path.kind == PathKind::GUARDED_DOUBLE) {
        const long decimals = path.decimals == DecimalRule::SUM
                                  ? long{leftObject->decimals} + long{rightObject->decimals}
                                  : FIXED_DECIMALS;
        if ((result->type & CON_TYPE_HELD) != 0)
            result->release();
        ConAs<ConNumericFloatObject>(result)->init(FpFromBits(outcome), CON_NO_DIGITS, decimals);
        result = ConLive(result);
    }
    return ObjectToNumericNode(result, graph, line);
}

// A relation or logical operation of the left object on the right one.
// Numbers are compared with every exception masked (see fp/guard.h); a flag
// raised there is no fault. Texts and truth values need no guard.
unsigned long FoldRelation(_sgraph* graph, const Choice& choice, unsigned long left,
                           unsigned long right, int line, const Working& objects) {
    const bool numbers = choice.convert == NodeToNumericObject;
    if (numbers)
        FpGuardBegin();
    choice.convert(graph, left, objects.left);
    choice.convert(graph, right, objects.right);
    ConObject* leftObject = ConLive(objects.left);
    const int truth = (leftObject->*choice.path->relation)(ConLive(objects.right));
    if (numbers)
        FpGuardEnd();
    return FoldMakeConstant(graph, SnodeBoolean(graph, truth, line));
}

// Two STRING operands joined into a new interned text (its terminating zero
// interned with it).
unsigned long FoldStrings(_sgraph* graph, const Path& path, unsigned long left, unsigned long right,
                          int line) {
    const auto* first = reinterpret_cast<const char*>(SnodeAt(graph, left).value);
    const auto* second = reinterpret_cast<const char*>(SnodeAt(graph, right).value);
    const size_t firstLength = std::strlen(first);
    const size_t secondLength = std::strlen(second);
    auto* buffer = static_cast<char*>(ndbgmalloc(JoinBufferBytes(firstLength, secondLength)));
    if (buffer == nullptr)
        return 0;
    buffer[0] = '\0';
    path.concat(buffer, first, second);
    char* text = FoldInternText(buffer, firstLength + secondLength);
    ndbgfree(buffer);
    return FoldMakeConstant(graph, SnodeStringRaw(graph, text, line));
}

// Where no path folds: the row's type check warns about operand types that
// differ and are not both numeric.
void CheckTypes(const MatrixRow& row, uint8_t leftType, uint8_t rightType, int line) {
    if (row.typeCheck && leftType != rightType &&
        !(IsNumericType(leftType) && IsNumericType(rightType)))
        HostWarn(QOR_WARNING_OPERAND_TYPES, line);
}

// The folded node of `op` on two constants, or 0 when it does not fold.
unsigned long FoldBinary(_sgraph* graph, int op, unsigned long left, unsigned long right,
                         int line) {
    ConStorage storage[3];
    const Working objects{ConSlot(storage[0]), ConSlot(storage[1]), ConSlot(storage[2])};
    const MatrixRow* row = MatrixRowOf(op);
    if (row == nullptr)
        return 0;
    const uint8_t leftType = SnodeAt(graph, left).type;
    const uint8_t rightType = SnodeAt(graph, right).type;
    const Choice choice = ChoosePath(*row, leftType, rightType);
    switch (choice.path->kind) {
    case PathKind::NO_FOLD:
        CheckTypes(*row, leftType, rightType, line);
        return 0;
    case PathKind::GUARDED_OBJECT:
    case PathKind::GUARDED_DOUBLE:
        return FoldGuarded(graph, *choice.path, left, right, line, objects);
    case PathKind::RELATION:
        return FoldRelation(graph, choice, left, right, line, objects);
    case PathKind::STRINGS:
        return FoldStrings(graph, *choice.path, left, right, line);
    }
    return 0;
}

// The unfolded operation: an OPERATOR node over the two operands.
unsigned long BinaryOperatorNode(_sgraph* graph, int op, unsigned long left, unsigned long right,
                                 int line) {
    return SnodeOperatorOver(graph, op, left, right, line);
}

} // namespace

extern "C" {

QOR_API unsigned long QOR_CALL BuildBinaryOperation(_sgraph* graph, int op, unsigned long left,
                                                    unsigned long right) {
    SgraphCheck(__func__, graph);
    SnodeCheckInUse(__func__, graph, left, "left operand");
    SnodeCheckInUse(__func__, graph, right, "right operand");
    SgraphMoveWhileSmall(graph);
    const _snode& leftNode = SnodeAt(graph, left);
    const int line = leftNode.line;
    // The folding gate: both constants, and no other flag bit in common.
    const bool constants = (leftNode.flags & SnodeAt(graph, right).flags) == SNODE_CONSTANT;
    const unsigned long folded = constants ? FoldBinary(graph, op, left, right, line) : 0;
    return folded != 0 ? folded : BinaryOperatorNode(graph, op, left, right, line);
}

} // extern "C"
