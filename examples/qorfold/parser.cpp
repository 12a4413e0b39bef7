// Statements and expressions, one function per grammar rule:
//
//   program    = { statement sep } ;            sep = newline | ";"
//   statement  = "print" expr { "," expr }
//              | "const" item { "," item }      item = NAME [ "=" expr ]
//              | "for" NAME ":=" expr "to" expr [ "step" expr ] "do" block "end"
//              | "while" expr "do" block "end"
//              | NAME ":=" expr
//   expr       = or ;  or = and { "or" and } ;  and = not { "and" not }
//   not        = "not" not | compare ;  compare = add { ("=" | "==" | "!=" | "<" | ">"
//                                                       | "<=" | ">=" | "$") add }
//   add        = mul { ("+" | "-") mul } ;  mul = prefix { ("*" | "/" | "%") prefix }
//   prefix     = ("+" | "-") prefix | power ;  power = primary [ "**" prefix ]
//   primary    = INTEGER | REAL | STRING | "true" | "false" | "nil"
//              | NAME [ "(" [ expr { "," expr } ] ")" ] | "(" expr ")"
#include "parser.h"

#include "lexer.h"
#include "output.h"
#include "syntax.h"

#include <algorithm>
#include <cfenv>

namespace {

struct Parser {
    FrontEnd& fe;
    Lexer lexer;
    Token token;                             // the current token
    int nesting;                             // levels of the source the parser is inside
    std::vector<std::string> loop_variables; // of the loops the parser is inside
};

// A node built for an expression, with the depth of the operator tree that
// hangs from it (a constant is 1 deep).
struct Built {
    unsigned long node;
    int depth;
};

// Counts one level of source nesting for as long as it lives.
struct Nesting {
    Parser& p;
    Nesting(Parser& parser, int line) : p(parser) {
        if (++p.nesting > QORFOLD_MAX_NESTING)
            throw SourceError{line, "nested deeper than " + std::to_string(QORFOLD_MAX_NESTING) +
                                        " levels"};
    }
    ~Nesting() { --p.nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// The parser looks at one token at a time; this takes the next.
void Advance(Parser& p) {
    p.token = LexerNext(p.lexer);
}

// Whether the current token is that operator or punctuation.
bool IsPunct(const Parser& p, const char* text) {
    return p.token.kind == TOKEN_PUNCT && p.token.text == text;
}

// Whether the current token is that keyword (keywords are kept in lower case).
bool IsKeyword(const Parser& p, const char* text) {
    return p.token.kind == TOKEN_KEYWORD && p.token.text == text;
}

// A statement ends at a line end or at `;`.
bool IsSeparator(const Parser& p) {
    return p.token.kind == TOKEN_NEWLINE || IsPunct(p, ";");
}

// The one way a syntax error leaves the parser: what was wanted, what was found.
[[noreturn]] void Fail(const Parser& p, const std::string& wanted) {
    throw SourceError{p.token.line, "expected " + wanted + ", found " + TokenDescription(p.token)};
}

// Takes the punctuation the grammar requires here, or fails.
void ExpectPunct(Parser& p, const char* text) {
    if (!IsPunct(p, text))
        Fail(p, std::string("'") + text + "'");
    Advance(p);
}

// Takes the keyword the grammar requires here, or fails.
void ExpectKeyword(Parser& p, const char* text) {
    if (!IsKeyword(p, text))
        Fail(p, std::string("'") + text + "'");
    Advance(p);
}

// Takes a name, or fails; answers its spelling.
std::string ExpectName(Parser& p) {
    if (p.token.kind != TOKEN_NAME)
        Fail(p, "a name");
    std::string name = p.token.text;
    Advance(p);
    return name;
}

// A result deeper than the limit would take the printer as deep: refuse it.
Built CheckDepth(Built built, int line) {
    if (built.depth > QORFOLD_MAX_NESTING)
        throw SourceError{line, "expression nested deeper than " +
                                    std::to_string(QORFOLD_MAX_NESTING) + " levels"};
    return built;
}

// Literals take part in folding only once the front end sets their flag.
void MarkLiteral(FrontEnd& fe, unsigned long node) {
    if (fe.fold)
        NodeAt(fe.graph, node)->flags |= SNODE_CONSTANT;
}

// The latest accepted constant of that name (a later list hides an earlier one).
const ConstantName* FindConstant(const FrontEnd& fe, const std::string& name) {
    for (auto it = fe.constants.rbegin(); it != fe.constants.rend(); ++it) {
        if (NamesEqual(it->name, name))
            return &*it;
    }
    return nullptr;
}

// True for the node types a constant can be copied from.
bool IsCopyableConstant(uint8_t type) {
    return type == NODE_INTEGER || type == NODE_BOOLEAN || type == NODE_NIL || type == NODE_REAL ||
           type == NODE_STRING;
}

Built ParseExpression(Parser& p);
Built ParseLevel(Parser& p, Level level);

// A node without an operator tree below it.
Built Leaf(unsigned long node) {
    return Built{node, 1};
}

// A guarded fold leaves the floating-point unit in the library's default
// state, which on Windows i686 unmasks the invalid, zero-divide, overflow and
// underflow traps. The front end computes with reals of its own (reading
// literals, printing), so it takes back its own, all-masked environment.
void RestoreFloatingPoint() {
    std::fesetenv(FE_DFL_ENV);
}

// The node of a binary operation, folded by the library when it can be.
Built Binary(Parser& p, int code, Built left, Built right, int line) {
    const unsigned long node = BuildBinaryOperation(p.fe.graph, code, left.node, right.node);
    RestoreFloatingPoint();
    if (NodeAt(p.fe.graph, node)->type != NODE_OPERATOR)
        return Leaf(node);
    return CheckDepth(Built{node, 1 + std::max(left.depth, right.depth)}, line);
}

// The node of a prefix operation; unary plus on a constant is the operand itself.
Built Unary(Parser& p, int code, Built operand, int line) {
    const unsigned long node = BuildUnaryOperation(p.fe.graph, code, operand.node);
    RestoreFloatingPoint();
    if (node == operand.node)
        return operand;
    if (NodeAt(p.fe.graph, node)->type != NODE_OPERATOR)
        return Leaf(node);
    return CheckDepth(Built{node, 1 + operand.depth}, line);
}

// The item flags of a name: a loop's control variable is lexically scoped
// from its `for` to its `end`.
unsigned long SymbolFlags(const Parser& p, const std::string& name) {
    for (const std::string& variable : p.loop_variables) {
        if (NamesEqual(variable, name))
            return SITEM_LEXVAR;
    }
    return 0;
}

// A name used as a value. A declared constant becomes a copy of its value,
// constant flag and all; any other name is an identifier of the symbol table.
Built NameValue(Parser& p, const std::string& name, int line) {
    FrontEnd& fe = p.fe;
    const unsigned long node = SnodeIdentifier(fe.graph, KeepText(fe, name), line);
    const ConstantName* constant = FindConstant(fe, name);
    if (constant && IsCopyableConstant(NodeAt(fe.graph, constant->value)->type)) {
        SnodeReplWithConst(fe.graph, node, constant->value);
        MarkLiteral(fe, node);
    } else {
        Sitem(fe.table, node, SymbolFlags(p, name));
    }
    return Leaf(node);
}

// name(args): the arguments follow the name node through next. The library
// folds CHR of a constant integer here; every other call stays a FUNCALL.
Built Call(Parser& p, const std::string& name, int line) {
    FrontEnd& fe = p.fe;
    const unsigned long name_node = SnodeIdentifier(fe.graph, KeepText(fe, name), line);
    ExpectPunct(p, "(");
    unsigned long first = 0;
    unsigned long last = 0;
    int depth = 1;
    if (!IsPunct(p, ")")) {
        for (;;) {
            const Built argument = ParseExpression(p);
            depth = std::max(depth, argument.depth);
            if (first == 0)
                first = argument.node;
            else
                SnodeSetNext(fe.graph, last, argument.node);
            last = argument.node;
            if (!IsPunct(p, ","))
                break;
            Advance(p);
        }
    }
    ExpectPunct(p, ")");
    const unsigned long node = SnodeOptimizeCHRFunction(fe.graph, name_node, first, line);
    if (NodeAt(fe.graph, node)->type != NODE_FUNCALL)
        return Leaf(node);
    return CheckDepth(Built{node, 1 + depth}, line);
}

// An operand: a literal, a name, a call or a parenthesised expression.
Built ParsePrimary(Parser& p) {
    FrontEnd& fe = p.fe;
    const Token token = p.token;
    const int line = token.line;
    unsigned long node = 0;
    if (token.kind == TOKEN_INTEGER) {
        node = SnodeInteger(fe.graph, token.integer, line);
    } else if (token.kind == TOKEN_REAL) {
        fe.reals.push_back(token.real);
        node = SnodeReal(fe.graph, &fe.reals.back(), line);
    } else if (token.kind == TOKEN_STRING) {
        node = SnodeString(fe.graph, KeepText(fe, token.text), line);
    } else if (IsKeyword(p, "true") || IsKeyword(p, "false")) {
        node = SnodeBoolean(fe.graph, IsKeyword(p, "true") ? 1 : 0, line);
    } else if (IsKeyword(p, "nil")) {
        node = SnodeNil(fe.graph, line);
    } else if (token.kind == TOKEN_NAME) {
        Advance(p);
        return IsPunct(p, "(") ? Call(p, token.text, line) : NameValue(p, token.text, line);
    } else if (IsPunct(p, "(")) {
        Advance(p);
        const Built inner = ParseExpression(p);
        ExpectPunct(p, ")");
        return inner;
    } else {
        Fail(p, "an expression");
    }
    MarkLiteral(fe, node);
    Advance(p);
    return Leaf(node);
}

// The spelling of the current token when it can be an operator.
const char* OperatorText(const Parser& p) {
    return p.token.kind == TOKEN_PUNCT || p.token.kind == TOKEN_KEYWORD ? p.token.text.c_str() : "";
}

// The expression binding at least as tightly as `level`: prefix operators,
// the right-grouping power, or a left-grouping chain of binary operators.
Built ParseLevel(Parser& p, Level level) {
    const int line = p.token.line;
    if (level == LEVEL_PRIMARY)
        return ParsePrimary(p);
    if (const OperatorSpelling* prefix = PrefixBySpelling(OperatorText(p), level)) {
        Advance(p);
        Nesting nested(p, line);
        const Built operand = ParseLevel(p, level);
        return Unary(p, prefix->code, operand, line);
    }
    if (level == LEVEL_POWER) {
        const Built base = ParsePrimary(p);
        const OperatorSpelling* power = BinaryBySpelling(OperatorText(p), LEVEL_POWER);
        if (!power)
            return base;
        Advance(p);
        Nesting nested(p, line);
        const Built exponent = ParseLevel(p, LEVEL_PREFIX);
        return Binary(p, power->code, base, exponent, line);
    }
    const Level operand_level = static_cast<Level>(level + 1);
    Built left = ParseLevel(p, operand_level);
    while (const OperatorSpelling* op = BinaryBySpelling(OperatorText(p), level)) {
        const int op_line = p.token.line;
        Advance(p);
        const Built right = ParseLevel(p, operand_level);
        left = Binary(p, op->code, left, right, op_line);
    }
    return left;
}

// A whole expression: one level deeper into the source.
Built ParseExpression(Parser& p) {
    Nesting nested(p, p.token.line);
    return ParseLevel(p, LEVEL_OR);
}

unsigned long ParseStatements(Parser& p, bool in_block);

// A constant's name cannot receive a value.
void RefuseConstant(const Parser& p, const std::string& name, int line, const char* role) {
    if (FindConstant(p.fe, name))
        throw SourceError{line, "'" + name + "' is a constant; it cannot be " + role};
}

// An identifier that receives a value: entered in the symbol table.
unsigned long TargetName(Parser& p, const std::string& name, int line) {
    const unsigned long node = SnodeIdentifier(p.fe.graph, KeepText(p.fe, name), line);
    Sitem(p.fe.table, node, SymbolFlags(p, name));
    return node;
}

// print e1, e2, ...: an EXPRESSION node naming the first expression; the
// others follow it through next.
unsigned long ParsePrint(Parser& p, int line) {
    unsigned long first = 0;
    unsigned long last = 0;
    do {
        Advance(p);
        const unsigned long node = ParseExpression(p).node;
        if (first == 0)
            first = node;
        else
            SnodeSetNext(p.fe.graph, last, node);
        last = node;
    } while (IsPunct(p, ","));
    return SnodeExpression(p.fe.graph, first, line);
}

// The diagnostic for a status of SnodeConst other than accepted.
const char* ConstStatusText(int status) {
    if (status == SNODE_CONST_PARTLY)
        return "constant list: more than one value is written but not all, so none is numbered";
    if (status == SNODE_CONST_IRREDUCIBLE)
        return "constant list: a value does not reduce to a constant";
    if (status == SNODE_CONST_TYPE_DIFFERS)
        return "constant list: the values are not all of one type";
    return "constant list: refused";
}

// const A [= value], ...: items are identifiers chained through left, each
// with its value on the right; an unwritten value is the integer 0, which the
// library numbers. Names of an accepted list stand for their values later.
unsigned long ParseConst(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    std::vector<std::string> names;
    unsigned long first = 0;
    unsigned long last = 0;
    do {
        Advance(p);
        const int item_line = p.token.line;
        const std::string name = ExpectName(p);
        const unsigned long item = TargetName(p, name, item_line);
        unsigned long value = 0;
        bool written = false;
        if (IsPunct(p, "=")) {
            Advance(p);
            value = ParseExpression(p).node;
            written = true;
        } else {
            value = SnodeInteger(fe.graph, 0, item_line);
            MarkLiteral(fe, value);
        }
        SnodeSetRight(fe.graph, item, value);
        if (written)
            NodeAt(fe.graph, item)->origin = SNODE_VALUE_WRITTEN;
        if (first == 0)
            first = item;
        else
            SnodeSetLeft(fe.graph, last, item);
        last = item;
        names.push_back(name);
    } while (IsPunct(p, ","));

    int status = SNODE_CONST_ACCEPTED;
    const unsigned long declaration = SnodeConst(fe.graph, first, line, &status);
    RestoreFloatingPoint();
    if (status != SNODE_CONST_ACCEPTED) {
        ReportError(line, ConstStatusText(status));
        ++fe.errors;
        return declaration;
    }
    unsigned long item = first;
    for (const std::string& name : names) {
        fe.constants.push_back(ConstantName{name, NodeAt(fe.graph, item)->right});
        item = NodeAt(fe.graph, item)->left;
    }
    return declaration;
}

// for v := a to b [step c] do ... end. The loop record holds the control
// variable (extra), the start (init), the limit (test), the step or 0 (step)
// and the first statement of the body (body).
unsigned long ParseFor(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    Advance(p);
    const int name_line = p.token.line;
    const std::string name = ExpectName(p);
    RefuseConstant(p, name, name_line, "a loop variable");
    const unsigned long loop = SnodeFor(fe.graph, line);
    p.loop_variables.push_back(name);
    const unsigned long variable = TargetName(p, name, name_line);
    ExpectPunct(p, ":=");
    const unsigned long init = ParseExpression(p).node;
    ExpectKeyword(p, "to");
    const unsigned long test = ParseExpression(p).node;
    unsigned long step = 0;
    if (IsKeyword(p, "step")) {
        Advance(p);
        step = ParseExpression(p).node;
    }
    ExpectKeyword(p, "do");
    unsigned long body = 0;
    {
        Nesting nested(p, line);
        body = ParseStatements(p, true);
    }
    ExpectKeyword(p, "end");
    p.loop_variables.pop_back();
    _siter* record = LoopAt(fe.graph, loop);
    record->extra = static_cast<uint32_t>(variable);
    record->init = static_cast<uint32_t>(init);
    record->test = static_cast<uint32_t>(test);
    record->step = static_cast<uint32_t>(step);
    record->body = static_cast<uint32_t>(body);
    return loop;
}

// while cond do ... end: the loop record holds the condition (test) and the
// first statement of the body (body).
unsigned long ParseWhile(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    Advance(p);
    const unsigned long loop = SnodeWhile(fe.graph, line);
    const unsigned long test = ParseExpression(p).node;
    ExpectKeyword(p, "do");
    unsigned long body = 0;
    {
        Nesting nested(p, line);
        body = ParseStatements(p, true);
    }
    ExpectKeyword(p, "end");
    _siter* record = LoopAt(fe.graph, loop);
    record->test = static_cast<uint32_t>(test);
    record->body = static_cast<uint32_t>(body);
    return loop;
}

// name := value: an OPERATOR node of the assignment code, target on the left.
unsigned long ParseAssignment(Parser& p, int line) {
    const std::string name = ExpectName(p);
    if (!IsPunct(p, ":="))
        Fail(p, "':=' after '" + name + "'");
    RefuseConstant(p, name, line, "assigned");
    Advance(p);
    const unsigned long target = TargetName(p, name, line);
    const unsigned long value = ParseExpression(p).node;
    const unsigned long node = SnodeOperator(p.fe.graph, QORFOLD_ASSIGN, line);
    SnodeSetLeftRight(p.fe.graph, node, target, value);
    return node;
}

// One statement, chosen by its first token.
unsigned long ParseStatement(Parser& p) {
    const int line = p.token.line;
    if (IsKeyword(p, "print"))
        return ParsePrint(p, line);
    if (IsKeyword(p, "const"))
        return ParseConst(p, line);
    if (IsKeyword(p, "for"))
        return ParseFor(p, line);
    if (IsKeyword(p, "while"))
        return ParseWhile(p, line);
    if (p.token.kind == TOKEN_NAME)
        return ParseAssignment(p, line);
    Fail(p, "a statement");
}

// Statements up to the end of the source, or in a block up to its `end`
// (left for the caller). Answers the first; the others follow through next.
unsigned long ParseStatements(Parser& p, bool in_block) {
    unsigned long first = 0;
    unsigned long last = 0;
    for (;;) {
        while (IsSeparator(p))
            Advance(p);
        if (p.token.kind == TOKEN_END || (in_block && IsKeyword(p, "end")))
            break;
        const unsigned long statement = ParseStatement(p);
        if (first == 0)
            first = statement;
        else
            SnodeSetNext(p.fe.graph, last, statement);
        last = statement;
        if (!IsSeparator(p) && p.token.kind != TOKEN_END && !(in_block && IsKeyword(p, "end")))
            Fail(p, "the end of the statement");
    }
    if (in_block && p.token.kind == TOKEN_END)
        Fail(p, "'end'");
    return first;
}

} // namespace

char* KeepText(FrontEnd& fe, const std::string& text) {
    fe.texts.push_back(text);
    return &fe.texts.back()[0];
}

void ParseProgram(FrontEnd& fe, const std::string& source) {
    Parser p{fe, LexerStart(source), Token{}, 0, {}};
    Advance(p);
    fe.program = ParseStatements(p, false);
}
