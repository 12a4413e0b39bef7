// Expressions by operator precedence:
//
//   expr    = or ;  or = and { "or" and } ;  and = not { "and" not }
//   not     = "not" not | compare ;  compare = add { ("=" | "==" | "!=" | "<" | ">"
//                                                    | "<=" | ">=" | "$") add }
//   add     = mul { ("+" | "-") mul } ;  mul = prefix { ("*" | "/" | "%") prefix }
//   prefix  = ("+" | "-") prefix | power ;  power = primary [ "**" prefix ]
//   primary = INTEGER | REAL | STRING | "true" | "false" | "nil"
//           | NAME [ "(" [ expr { "," expr } ] ")" ] | "(" expr ")"
//
// Operands wait on one stack, operators, open parentheses and open calls on
// another. An operator is applied as soon as the next operator binds no
// tighter, so the library sees the same calls in the same order as a
// recursive descent through the grammar would make them.
#include "parse_state.h"

#include "diagnostics.h"
#include "syntax.h"

#include <vector>

namespace {

// Both stacks' entries are written in their slots field by field: an entry
// made in the stack frame and copied whole would be read back before its
// pieces are stored, and wait there for the stores the library has just
// made into fresh memory.
void PushOperand(Stacks& stacks, qorgraph::Node node) {
    stacks.operands.emplace_back() = node;
}

void PushPending(Stacks& stacks, PendingKind kind, const OperatorSpelling* op, int line,
                 qorgraph::Node name = {}) {
    Pending& entry = stacks.pending.emplace_back();
    entry.kind = kind;
    entry.op = op;
    entry.line = line;
    entry.name = name;
}

qorgraph::Node PopOperand(Stacks& stacks) {
    const qorgraph::Node node = stacks.operands.back();
    stacks.operands.pop_back();
    return node;
}

// Applies the operator on top of the stack to its operands: the library
// folds it when it can, and warns on the operator's line.
void Apply(Parser& p, Stacks& stacks) {
    const Pending top = stacks.pending.back();
    stacks.pending.pop_back();
    DiagnosticLine(top.line);
    const qorgraph::Op op = qorgraph::op_code(top.op->code);
    qorgraph::Node node;
    if (top.kind == PendingKind::PREFIX) {
        const qorgraph::Node operand = PopOperand(stacks);
        node = p.fe.graph.unary(op, operand);
    } else {
        const qorgraph::Node right = PopOperand(stacks);
        const qorgraph::Node left = PopOperand(stacks);
        node = p.fe.graph.binary(op, left, right);
    }
    RestoreFloatingPoint();
    PushOperand(stacks, node);
}

// Whether the operator on top of the stack takes its operands before an
// operator of `level` comes: it binds tighter, or as tight and groups to the
// left (only the power groups to the right).
bool AppliesBefore(const Stacks& stacks, Level level) {
    if (stacks.pending.empty())
        return false;
    const Pending& top = stacks.pending.back();
    if (top.kind != PendingKind::PREFIX && top.kind != PendingKind::BINARY)
        return false;
    return level == Level::POWER ? top.op->level > level : top.op->level >= level;
}

// Applies every operator down to the nearest open parenthesis or call.
void ApplyAll(Parser& p, Stacks& stacks) {
    while (AppliesBefore(stacks, Level::OR))
        Apply(p, stacks);
}

// A name used as a value. A declared constant becomes a copy of its value,
// constant flag and all; any other name is an identifier of the symbol table.
qorgraph::Node NameValue(Parser& p, std::string_view name, int line) {
    using qorgraph::NodeType;
    FrontEnd& fe = p.fe;
    const qorgraph::Node node = fe.graph.identifier(name, line);
    const qorgraph::Node constant = FindConstant(fe, name);
    const NodeType type = constant ? constant.type() : NodeType::Undefined;
    if (type == NodeType::Integer || type == NodeType::Boolean || type == NodeType::Nil ||
        type == NodeType::Real || type == NodeType::String) {
        fe.graph.replace_with_constant(node, constant);
        MarkLiteral(fe, node);
    } else {
        fe.table.add(node, SymbolFlags(p, name));
    }
    return node;
}

// Closes the call on top of the stack: the arguments follow the name node
// through next. The library folds CHR of a constant integer here; every
// other call stays a FUNCALL.
void CloseCall(Parser& p, Stacks& stacks) {
    const Pending call = stacks.pending.back();
    stacks.pending.pop_back();
    DiagnosticLine(call.line);
    PushOperand(stacks, p.fe.graph.function_call(call.name, call.first, call.line));
}

// Adds the operand on top of the stack to the open call's arguments.
void TakeArgument(Stacks& stacks) {
    const qorgraph::Node argument = PopOperand(stacks);
    Pending& call = stacks.pending.back();
    if (!call.first)
        call.first = argument;
    else
        call.last.set_next(argument);
    call.last = argument;
}

// The number literal at the current token, taken. 2147483648 right after a
// prefix minus joins it, as the INTEGER -2147483648, when nothing binds it
// tighter than the minus does (only `**` could): `-2147483648 ** 2` is the
// minus of a power of the real 2147483648. Everywhere else it is that real,
// whose record the pool keeps.
qorgraph::Node NumberLiteral(Parser& p, Stacks& stacks) {
    FrontEnd& fe = p.fe;
    const bool integer = p.token.kind == TokenKind::INTEGER;
    const int64_t value = p.token.integer;
    const REAL64 real = p.token.real;
    const int line = p.token.line;
    Advance(p);
    if (integer && value <= INT32_MAX)
        return fe.graph.integer(static_cast<int>(value), line);
    const bool negated =
        integer && !stacks.pending.empty() && stacks.pending.back().kind == PendingKind::PREFIX &&
        stacks.pending.back().op->code == OP_UNARY_MINUS && !IsSymbol(p, Symbol::POWER);
    if (negated) {
        const int minusLine = stacks.pending.back().line;
        stacks.pending.pop_back();
        return fe.graph.integer(INT32_MIN, minusLine);
    }
    return PooledReal(p, real, line);
}

// A literal at the current token, taken; an empty handle when the token is
// none. The graph keeps its own copy of a text (it may convert the copy in
// place, never the token's text); a REAL's record is the pool's.
qorgraph::Node Literal(Parser& p, Stacks& stacks) {
    FrontEnd& fe = p.fe;
    const Token& token = p.token;
    if (token.kind == TokenKind::INTEGER || token.kind == TokenKind::REAL)
        return MarkLiteral(fe, NumberLiteral(p, stacks));
    qorgraph::Node node;
    if (token.kind == TokenKind::STRING) {
        node = fe.graph.string(token.text, token.line);
    } else if (IsSymbol(p, Symbol::TRUE) || IsSymbol(p, Symbol::FALSE)) {
        node = fe.graph.boolean(IsSymbol(p, Symbol::TRUE), token.line);
    } else if (IsSymbol(p, Symbol::NIL)) {
        node = fe.graph.nil(token.line);
    } else {
        return node;
    }
    MarkLiteral(fe, node);
    Advance(p);
    return node;
}

// Where an operand is due: prefix operators and open parentheses or calls
// are stacked until an operand stands on the operand stack. `weakest` is
// the loosest level the place takes a prefix operator at (`not` is refused
// after `+`, as the grammar has it). A call closed at once, `name()`, is an
// operand too.
void ParseOperand(Parser& p, Stacks& stacks, Level weakest) {
    for (;;) {
        const int line = p.token.line;
        const OperatorSpelling* prefix = PrefixBySymbol(p.token.symbol);
        if (prefix && prefix->level >= weakest) {
            PushPending(stacks, PendingKind::PREFIX, prefix, line);
            weakest = prefix->level;
            Advance(p);
            continue;
        }
        if (IsSymbol(p, Symbol::OPEN)) {
            PushPending(stacks, PendingKind::PAREN, nullptr, line);
            weakest = Level::OR;
            Advance(p);
            continue;
        }
        if (p.token.kind == TokenKind::NAME) {
            const std::string_view name = p.token.spelling;
            Advance(p);
            if (!IsSymbol(p, Symbol::OPEN)) {
                PushOperand(stacks, NameValue(p, name, line));
                return;
            }
            const qorgraph::Node nameNode = p.fe.graph.identifier(name, line);
            PushPending(stacks, PendingKind::CALL, nullptr, line, nameNode);
            Advance(p);
            if (IsSymbol(p, Symbol::CLOSE)) {
                Advance(p);
                CloseCall(p, stacks);
                return;
            }
            weakest = Level::OR;
            continue;
        }
        const qorgraph::Node literal = Literal(p, stacks);
        if (!literal)
            Fail(p, "an expression");
        PushOperand(stacks, literal);
        return;
    }
}

} // namespace

qorgraph::Node ParseExpression(Parser& p) {
    Stacks& stacks = p.stacks;
    stacks.operands.clear();
    stacks.pending.clear();
    Level weakest = Level::OR;
    for (;;) {
        ParseOperand(p, stacks, weakest);
        // Where an operator may come: binary operators continue the
        // expression, `)` and `,` close what is open.
        for (;;) {
            if (const OperatorSpelling* binary = BinaryBySymbol(p.token.symbol)) {
                while (AppliesBefore(stacks, binary->level))
                    Apply(p, stacks);
                PushPending(stacks, PendingKind::BINARY, binary, p.token.line);
                weakest = binary->level == Level::POWER ? Level::PREFIX : LevelAbove(binary->level);
                Advance(p);
                break;
            }
            ApplyAll(p, stacks);
            const PendingKind open =
                stacks.pending.empty() ? PendingKind::BINARY : stacks.pending.back().kind;
            if (open == PendingKind::PAREN && IsSymbol(p, Symbol::CLOSE)) {
                stacks.pending.pop_back();
                Advance(p);
                continue;
            }
            if (open == PendingKind::CALL && IsSymbol(p, Symbol::CLOSE)) {
                TakeArgument(stacks);
                Advance(p);
                CloseCall(p, stacks);
                continue;
            }
            if (open == PendingKind::CALL && IsSymbol(p, Symbol::COMMA)) {
                TakeArgument(stacks);
                Advance(p);
                weakest = Level::OR;
                break;
            }
            if (open == PendingKind::PAREN || open == PendingKind::CALL)
                Fail(p, "')'");
            return stacks.operands.back();
        }
    }
}
