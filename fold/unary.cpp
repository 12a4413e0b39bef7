// Folding of unary operators: logical not, unary plus and unary minus on a
// constant; every other case builds the OPERATOR node.
#include "fold/bridge.h"
#include "fold/conobject.h"
#include "fp/guard.h"
#include "fp/home.h"
#include "fold/result.h"

#include "graph/graph_internal.h"
#include "graph/checked.h"
#include "host/host.h"

#include <qorgraph/fold.h>

#include <cstddef>
#include <cstdint>

namespace {

// The two working objects of a call, in its frame.
struct Working {
    ConObject* operand;
    ConObject* result;
};

// Logical not of a BOOLEAN constant; any other type warns and declines.
unsigned long FoldNot(_sgraph* graph, unsigned long operand, int line, const Working& objects) {
    if (SnodeAt(graph, operand).type != NODE_BOOLEAN) {
        HostWarn(QOR_WARNING_OPERAND_TYPES, line);
        return 0;
    }
    NodeToLogicObject(graph, operand, objects.operand);
    const int truth = ConLive(objects.operand)->logicalNot();
    return FoldMakeConstant(graph, SnodeBoolean(graph, truth, line));
}

// Unary minus of a numeric constant: always a REAL, the sign bit flipped (0
// becomes -0.0). A digit count grows by one when the result is not positive,
// room for the sign, so it never shrinks.
unsigned long FoldMinus(_sgraph* graph, unsigned long operand, int line, const Working& objects) {
    const uint8_t type = SnodeAt(graph, operand).type;
    if (type != NODE_INTEGER && type != NODE_REAL)
        return 0;
    // Every exception masked while the double moves (see fp/guard.h); a flag
    // raised here is no fault. The sign bit flips; the value is what the
    // home platform's x87 makes of it (a signalling NaN comes out quiet).
    FpGuardBegin();
    NodeToNumericObject(graph, operand, objects.operand);
    auto* operandObject = static_cast<ConNumericObject*>(ConLive(objects.operand));
    const uint64_t bits = FpHomeMoved(FpSettle(operandObject->getDouble()) ^ FP_SIGN_BIT);
    ConAs<ConUndefinedObject>(objects.result)->init();

    const long given = operandObject->getIntDigits();
    const long digits = given < 0 ? CON_NO_DIGITS : given + (FpIsNotPositive(bits) ? 1 : 0);
    ConAs<ConNumericFloatObject>(ConLive(objects.result))
        ->init(FpFromBits(bits), digits, operandObject->decimals);
    ConObject* result = ConLive(objects.result);
    result->type = CON_TYPE_FLOAT;
    const unsigned long node = ObjectToNumericNode(result, graph, line);
    FpGuardEnd();
    return node;
}

// What the folder does with a unary code on a constant operand.
enum class UnaryPath : uint8_t {
    NOT,   // a BOOLEAN's negation; other types warn
    SELF,  // the operand stands for itself (unary plus)
    MINUS, // a number's negation, always a REAL
};

struct UnaryRow {
    int op;
    UnaryPath path;
};

// One row per code of QOR_UNARY_OPERATOR_CODES, in its order.
constexpr UnaryRow UNARY_ROWS[] = {
    {OP_NOT, UnaryPath::NOT},
    {OP_UNARY_PLUS, UnaryPath::SELF},
    {OP_UNARY_MINUS, UnaryPath::MINUS},
};

constexpr int UNARY_LISTED_CODES[] = {QOR_UNARY_OPERATOR_CODES};
constexpr bool UnaryRowsMatchList() {
    if (sizeof UNARY_ROWS / sizeof UNARY_ROWS[0] !=
        sizeof UNARY_LISTED_CODES / sizeof UNARY_LISTED_CODES[0])
        return false;
    for (size_t i = 0; i < sizeof UNARY_ROWS / sizeof UNARY_ROWS[0]; ++i) {
        if (UNARY_ROWS[i].op != UNARY_LISTED_CODES[i])
            return false;
    }
    return true;
}
static_assert(UnaryRowsMatchList(),
              "one unary row for each code of QOR_UNARY_OPERATOR_CODES (qorgraph/fold.h)");

// The row of `op`, or null for a code that is not unary.
const UnaryRow* UnaryRowOf(int op) {
    for (const UnaryRow& row : UNARY_ROWS) {
        if (row.op == op)
            return &row;
    }
    return nullptr;
}

// The folded node of `path` on a constant, or 0 when it does not fold.
unsigned long FoldUnary(_sgraph* graph, UnaryPath path, unsigned long operand, int line) {
    ConStorage storage[2];
    const Working objects{ConSlot(storage[0]), ConSlot(storage[1])};
    switch (path) {
    case UnaryPath::NOT:
        return FoldNot(graph, operand, line, objects);
    case UnaryPath::MINUS:
        return FoldMinus(graph, operand, line, objects);
    case UnaryPath::SELF:
        return operand;
    }
    return 0;
}

// The unfolded operation: an OPERATOR node with the operand as left child.
unsigned long UnaryOperatorNode(_sgraph* graph, int op, unsigned long operand, int line) {
    return SnodeOperatorOver(graph, op, operand, 0, line);
}

} // namespace

extern "C" {

QOR_API unsigned long QOR_CALL BuildUnaryOperation(_sgraph* graph, int op, unsigned long operand) {
    SgraphCheck(__func__, graph);
    SnodeCheckInUse(__func__, graph, operand, "operand");
    SgraphMoveWhileSmall(graph);
    const _snode& node = SnodeAt(graph, operand);
    const int line = node.line;
    // A constant exactly: the constant flag and no other bit.
    const bool constant = node.flags == SNODE_CONSTANT;
    const UnaryRow* row = UnaryRowOf(op);
    const unsigned long folded =
        constant && row != nullptr ? FoldUnary(graph, row->path, operand, line) : 0;
    return folded != 0 ? folded : UnaryOperatorNode(graph, op, operand, line);
}

} // extern "C"
