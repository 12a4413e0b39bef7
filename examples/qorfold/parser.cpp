// Statements, and the blocks of loops nested in one another:
//
//   program    = { statement sep } ;            sep = newline | ";"
//   statement  = "print" expr { "," expr }
//              | "const" item { "," item }      item = NAME [ "=" expr ]
//              | "for" NAME ":=" expr "to" expr [ "step" expr ] "do" block "end"
//              | "while" expr "do" block "end"
//              | NAME ":=" expr
//
// An open loop waits on a stack of blocks until its `end`, so loops nest to
// any depth; expressions are the expression parser's.
#include "parse_state.h"

#include "diagnostics.h"
#include "syntax.h"

#include <vector>

namespace {

// A list of statements being read: the program, or the body of an open loop.
struct Block {
    qorgraph::Node loop;       // the FOR-ITERATION or WHILE-ITERATION node; empty for the program
    std::string_view variable; // a `for` loop's control variable (a view of the source)
    _siter record;             // the loop record to fill in at the loop's `end`
    qorgraph::Node first;      // the first statement of the list, empty while none
    qorgraph::Node last;
};

// A statement ends at a line end or at `;`.
bool IsSeparator(const Parser& p) {
    return p.token.kind == TokenKind::NEWLINE || IsSymbol(p, Symbol::SEMICOLON);
}

// Takes a name, or fails; answers its spelling (a view of the source).
std::string_view ExpectName(Parser& p) {
    if (p.token.kind != TokenKind::NAME)
        Fail(p, "a name");
    const std::string_view name = p.token.spelling;
    Advance(p);
    return name;
}

// A constant's name cannot receive a value.
void RefuseConstant(const Parser& p, std::string_view name, int line, const char* role) {
    if (FindConstant(p.fe, name))
        throw SourceError{line, "'" + QuotedSource(name) + "' is a constant; it cannot be " + role};
}

// An identifier that receives a value: entered in the symbol table.
qorgraph::Node TargetName(Parser& p, std::string_view name, int line) {
    const qorgraph::Node node = p.fe.graph.identifier(name, line);
    p.fe.table.add(node, SymbolFlags(p, name));
    return node;
}

// Adds the statement to the end of the block's list.
void Append(Block& block, qorgraph::Node statement) {
    if (!block.first)
        block.first = statement;
    else
        block.last.set_next(statement);
    block.last = statement;
}

// print e1, e2, ...: an EXPRESSION node naming the first expression; the
// others follow it through next.
qorgraph::Node ParsePrint(Parser& p, int line) {
    qorgraph::Node first;
    qorgraph::Node last;
    do {
        Advance(p);
        const qorgraph::Node node = ParseExpression(p);
        if (!first)
            first = node;
        else
            last.set_next(node);
        last = node;
    } while (IsSymbol(p, Symbol::COMMA));
    return p.fe.graph.expression(first, line);
}

// The diagnostic for a status of SnodeConst other than accepted.
const char* ConstStatusText(qorgraph::ConstStatus status) {
    using qorgraph::ConstStatus;
    if (status == ConstStatus::Partly)
        return "constant list: more than one value is written but not all, so none is numbered";
    if (status == ConstStatus::Irreducible)
        return "constant list: a value does not reduce to a constant";
    if (status == ConstStatus::TypeDiffers)
        return "constant list: the values are not all of one type";
    return "constant list: refused";
}

// const A [= value], ...: items are identifiers chained through left, each
// with its value on the right; an unwritten value is the integer 0, which the
// library numbers. Names of an accepted list stand for their values later.
qorgraph::Node ParseConst(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    std::vector<std::string_view> names;
    qorgraph::Node first;
    qorgraph::Node last;
    do {
        Advance(p);
        const int itemLine = p.token.line;
        const std::string_view name = ExpectName(p);
        const qorgraph::Node item = TargetName(p, name, itemLine);
        qorgraph::Node value;
        bool written = false;
        if (IsSymbol(p, Symbol::EQUAL)) {
            Advance(p);
            value = ParseExpression(p);
            written = true;
        } else {
            value = MarkLiteral(fe, fe.graph.integer(0, itemLine));
        }
        item.set_right(value);
        if (written)
            item.set_origin(SNODE_VALUE_WRITTEN);
        if (!first)
            first = item;
        else
            last.set_left(item);
        last = item;
        names.push_back(name);
    } while (IsSymbol(p, Symbol::COMMA));

    DiagnosticLine(line);
    const qorgraph::ConstList list = fe.graph.constant_list(first, line);
    RestoreFloatingPoint();
    if (list.status != qorgraph::ConstStatus::Accepted) {
        ReportError(line, ConstStatusText(list.status));
        ++fe.errors;
        return list.declaration;
    }
    qorgraph::Node item = first;
    for (const std::string_view name : names) {
        fe.constants[NameKey(name)] = item.right();
        item = item.left();
    }
    return list.declaration;
}

// for v := a to b [step c] do: the loop's head. The loop record will hold
// the control variable (extra), the start (init), the limit (test), the
// step or 0 (step) and, at the loop's `end`, the first statement of the body.
Block ParseForHead(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    Advance(p);
    const int nameLine = p.token.line;
    const std::string_view name = ExpectName(p);
    RefuseConstant(p, name, nameLine, "a loop variable");
    Block block{fe.graph.for_iteration(line), name, {}, {}, {}};
    ++p.loopVariables[NameKey(name)];
    block.record.extra = TargetName(p, name, nameLine).index();
    ExpectSymbol(p, Symbol::ASSIGN);
    block.record.init = ParseExpression(p).index();
    ExpectSymbol(p, Symbol::TO);
    block.record.test = ParseExpression(p).index();
    if (IsSymbol(p, Symbol::STEP)) {
        Advance(p);
        block.record.step = ParseExpression(p).index();
    }
    ExpectSymbol(p, Symbol::DO);
    return block;
}

// while cond do: the loop's head. The loop record will hold the condition
// (test) and the first statement of the body (body).
Block ParseWhileHead(Parser& p, int line) {
    Advance(p);
    Block block{p.fe.graph.while_iteration(line), "", {}, {}, {}};
    block.record.test = ParseExpression(p).index();
    ExpectSymbol(p, Symbol::DO);
    return block;
}

// A loop's `end`: its record gets its body, and the loop ends the list of
// the block around it. Its control variable is no longer in scope.
void CloseLoop(Parser& p, std::vector<Block>& blocks) {
    Block block = blocks.back();
    blocks.pop_back();
    block.record.body = block.first.index();
    *block.loop.loop() = block.record; // the graph owns the record; it does not move
    if (!block.variable.empty() && --p.loopVariables[NameKey(block.variable)] == 0)
        p.loopVariables.erase(NameKey(block.variable));
    Append(blocks.back(), block.loop);
}

// name := value: an OPERATOR node of the assignment code, target on the left.
qorgraph::Node ParseAssignment(Parser& p, int line) {
    const std::string_view name = ExpectName(p);
    if (!IsSymbol(p, Symbol::ASSIGN))
        Fail(p, "':=' after '" + QuotedSource(name) + "'");
    RefuseConstant(p, name, line, "assigned");
    Advance(p);
    const qorgraph::Node target = TargetName(p, name, line);
    const qorgraph::Node value = ParseExpression(p);
    const qorgraph::Node node = p.fe.graph.operator_node(qorgraph::op_code(QORFOLD_ASSIGN), line);
    node.set_left_right(target, value);
    return node;
}

// A statement that opens no block, chosen by its first token.
qorgraph::Node ParseSimpleStatement(Parser& p) {
    const int line = p.token.line;
    if (IsSymbol(p, Symbol::PRINT))
        return ParsePrint(p, line);
    if (IsSymbol(p, Symbol::CONST))
        return ParseConst(p, line);
    if (p.token.kind == TokenKind::NAME)
        return ParseAssignment(p, line);
    Fail(p, "a statement");
}

} // namespace

void Advance(Parser& p) {
    LexerNext(p.lexer, p.token);
}

void Fail(const Parser& p, const std::string& wanted) {
    throw SourceError{p.token.line, "expected " + wanted + ", found " + TokenDescription(p.token)};
}

void ExpectSymbol(Parser& p, Symbol symbol) {
    if (!IsSymbol(p, symbol))
        Fail(p, std::string("'") + SymbolText(symbol) + "'");
    Advance(p);
}

qorgraph::Node PooledReal(Parser& p, const REAL64& real, int line) {
    static_assert(sizeof(REAL64) == sizeof(double) + 2 * sizeof(int16_t),
                  "a record without padding, so that equal records are equal bytes");
    REAL64* pooled = reinterpret_cast<REAL64*>(
        MPAlloc(reinterpret_cast<const char*>(&real), static_cast<unsigned long>(sizeof real)));
    return p.fe.graph.real(qorgraph::caller_keeps(pooled), line);
}

qorgraph::Node MarkLiteral(const FrontEnd& fe, qorgraph::Node node) {
    return fe.fold ? node.constant() : node;
}

qorgraph::Node FindConstant(const FrontEnd& fe, std::string_view name) {
    if (fe.constants.empty())
        return {};
    const auto found = fe.constants.find(NameKey(name));
    return found != fe.constants.end() ? found->second : qorgraph::Node{};
}

uint32_t SymbolFlags(const Parser& p, std::string_view name) {
    if (p.loopVariables.empty())
        return 0;
    return p.loopVariables.count(NameKey(name)) != 0 ? SITEM_LEXVAR : 0;
}

// Statements up to the end of the source; a loop's body up to its `end`.
void ParseProgram(FrontEnd& fe, const std::string& source) {
    Parser p{fe, LexerStart(source), Token{}, {}, {}};
    std::vector<Block> blocks{Block{{}, "", {}, {}, {}}};
    Advance(p);
    for (;;) {
        while (IsSeparator(p))
            Advance(p);
        const bool inLoop = blocks.size() > 1;
        if (p.token.kind == TokenKind::END) {
            if (inLoop)
                Fail(p, "'end'");
            break;
        }
        const int line = p.token.line;
        if (inLoop && IsSymbol(p, Symbol::END)) {
            Advance(p);
            CloseLoop(p, blocks);
        } else if (IsSymbol(p, Symbol::FOR)) {
            blocks.push_back(ParseForHead(p, line));
            continue; // the body's first statement may follow `do` at once
        } else if (IsSymbol(p, Symbol::WHILE)) {
            blocks.push_back(ParseWhileHead(p, line));
            continue;
        } else {
            Append(blocks.back(), ParseSimpleStatement(p));
        }
        const bool endsBlock = blocks.size() > 1 && IsSymbol(p, Symbol::END);
        if (!IsSeparator(p) && p.token.kind != TokenKind::END && !endsBlock)
            Fail(p, "the end of the statement");
    }
    fe.program = blocks.back().first;
}
