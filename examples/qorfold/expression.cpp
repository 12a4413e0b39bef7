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

enum class PendingKind {
    PREFIX, // a prefix operator waiting for its operand
    BINARY, // a binary operator waiting for its right operand
    PAREN,  // an open parenthesis
    CALL    // an open call: its name node and the arguments so far
};

struct Pending {
    PendingKind kind;
    const OperatorSpelling* op; // PREFIX, BINARY
    int line;                   // of the operator, the parenthesis or the call's name
    unsigned long name;         // CALL: the IDENTIFIER of the called name
    unsigned long first;        // CALL: the first argument, 0 while none
    unsigned long last;         // CALL: the latest argument
};

struct Stacks {
    std::vector<unsigned long> operands;
    std::vector<Pending> pending;
};

// The spelling of the current token when it can be an operator.
const char* OperatorText(const Parser& p) {
    return p.token.kind == TokenKind::PUNCT || p.token.kind == TokenKind::KEYWORD
               ? p.token.text.c_str()
               : "";
}

unsigned long PopOperand(Stacks& stacks) {
    const unsigned long node = stacks.operands.back();
    stacks.operands.pop_back();
    return node;
}

// Applies the operator on top of the stack to its operands: the library
// folds it when it can, and warns on the operator's line.
void Apply(Parser& p, Stacks& stacks) {
    const Pending top = stacks.pending.back();
    stacks.pending.pop_back();
    DiagnosticLine(top.line);
    unsigned long node = 0;
    if (top.kind == PendingKind::PREFIX) {
        const unsigned long operand = PopOperand(stacks);
        node = BuildUnaryOperation(p.fe.graph, top.op->code, operand);
    } else {
        const unsigned long right = PopOperand(stacks);
        const unsigned long left = PopOperand(stacks);
        node = BuildBinaryOperation(p.fe.graph, top.op->code, left, right);
    }
    RestoreFloatingPoint();
    stacks.operands.push_back(node);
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
unsigned long NameValue(Parser& p, const std::string& name, int line) {
    FrontEnd& fe = p.fe;
    const unsigned long node = SnodeIdentifier(fe.graph, KeepText(fe, name), line);
    const unsigned long constant = FindConstant(fe, name);
    const unsigned type =
        constant != 0 ? NodeAt(fe.graph, constant)->type : unsigned{NODE_UNDEFINED};
    if (type == NODE_INTEGER || type == NODE_BOOLEAN || type == NODE_NIL || type == NODE_REAL ||
        type == NODE_STRING) {
        SnodeReplWithConst(fe.graph, node, constant);
        MarkLiteral(fe, node);
    } else {
        Sitem(fe.table, node, SymbolFlags(p, name));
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
    stacks.operands.push_back(
        SnodeOptimizeCHRFunction(p.fe.graph, call.name, call.first, call.line));
}

// Adds the operand on top of the stack to the open call's arguments.
void TakeArgument(Parser& p, Stacks& stacks) {
    const unsigned long argument = PopOperand(stacks);
    Pending& call = stacks.pending.back();
    if (call.first == 0)
        call.first = argument;
    else
        SnodeSetNext(p.fe.graph, call.last, argument);
    call.last = argument;
}

// The number literal at the current token, taken. 2147483648 right after a
// prefix minus joins it, as the INTEGER -2147483648, when nothing binds it
// tighter than the minus does (only `**` could): `-2147483648 ** 2` is the
// minus of a power of the real 2147483648. Everywhere else it is that real.
unsigned long NumberLiteral(Parser& p, Stacks& stacks) {
    FrontEnd& fe = p.fe;
    const Token token = p.token;
    Advance(p);
    if (token.kind == TokenKind::INTEGER && token.integer <= INT32_MAX)
        return SnodeInteger(fe.graph, static_cast<int>(token.integer), token.line);
    const bool negated = token.kind == TokenKind::INTEGER && !stacks.pending.empty() &&
                         stacks.pending.back().kind == PendingKind::PREFIX &&
                         stacks.pending.back().op->code == OP_UNARY_MINUS && !IsPunct(p, "**");
    if (negated) {
        const int line = stacks.pending.back().line;
        stacks.pending.pop_back();
        return SnodeInteger(fe.graph, INT32_MIN, line);
    }
    fe.reals.push_back(token.real);
    return SnodeReal(fe.graph, &fe.reals.back(), token.line);
}

// A literal at the current token, taken; 0 when the token is none.
unsigned long Literal(Parser& p, Stacks& stacks) {
    FrontEnd& fe = p.fe;
    const Token& token = p.token;
    if (token.kind == TokenKind::INTEGER || token.kind == TokenKind::REAL) {
        const unsigned long number = NumberLiteral(p, stacks);
        MarkLiteral(fe, number);
        return number;
    }
    unsigned long node = 0;
    if (token.kind == TokenKind::STRING) {
        node = SnodeString(fe.graph, KeepText(fe, token.text), token.line);
    } else if (IsKeyword(p, "true") || IsKeyword(p, "false")) {
        node = SnodeBoolean(fe.graph, IsKeyword(p, "true") ? 1 : 0, token.line);
    } else if (IsKeyword(p, "nil")) {
        node = SnodeNil(fe.graph, token.line);
    } else {
        return 0;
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
        const OperatorSpelling* prefix = PrefixBySpelling(OperatorText(p));
        if (prefix && prefix->level >= weakest) {
            stacks.pending.push_back(Pending{PendingKind::PREFIX, prefix, line, 0, 0, 0});
            weakest = prefix->level;
            Advance(p);
            continue;
        }
        if (IsPunct(p, "(")) {
            stacks.pending.push_back(Pending{PendingKind::PAREN, nullptr, line, 0, 0, 0});
            weakest = Level::OR;
            Advance(p);
            continue;
        }
        if (p.token.kind == TokenKind::NAME) {
            const std::string name = p.token.text;
            Advance(p);
            if (!IsPunct(p, "(")) {
                stacks.operands.push_back(NameValue(p, name, line));
                return;
            }
            const unsigned long nameNode = SnodeIdentifier(p.fe.graph, KeepText(p.fe, name), line);
            stacks.pending.push_back(Pending{PendingKind::CALL, nullptr, line, nameNode, 0, 0});
            Advance(p);
            if (IsPunct(p, ")")) {
                Advance(p);
                CloseCall(p, stacks);
                return;
            }
            weakest = Level::OR;
            continue;
        }
        const unsigned long literal = Literal(p, stacks);
        if (literal == 0)
            Fail(p, "an expression");
        stacks.operands.push_back(literal);
        return;
    }
}

} // namespace

unsigned long ParseExpression(Parser& p) {
    Stacks stacks;
    Level weakest = Level::OR;
    for (;;) {
        ParseOperand(p, stacks, weakest);
        // Where an operator may come: binary operators continue the
        // expression, `)` and `,` close what is open.
        for (;;) {
            if (const OperatorSpelling* binary = BinaryBySpelling(OperatorText(p))) {
                while (AppliesBefore(stacks, binary->level))
                    Apply(p, stacks);
                stacks.pending.push_back(
                    Pending{PendingKind::BINARY, binary, p.token.line, 0, 0, 0});
                weakest = binary->level == Level::POWER ? Level::PREFIX : LevelAbove(binary->level);
                Advance(p);
                break;
            }
            ApplyAll(p, stacks);
            const PendingKind open =
                stacks.pending.empty() ? PendingKind::BINARY : stacks.pending.back().kind;
            if (open == PendingKind::PAREN && IsPunct(p, ")")) {
                stacks.pending.pop_back();
                Advance(p);
                continue;
            }
            if (open == PendingKind::CALL && IsPunct(p, ")")) {
                TakeArgument(p, stacks);
                Advance(p);
                CloseCall(p, stacks);
                continue;
            }
            if (open == PendingKind::CALL && IsPunct(p, ",")) {
                TakeArgument(p, stacks);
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
