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

#include <cfenv>
#include <vector>

namespace {

// A list of statements being read: the program, or the body of an open loop.
struct Block {
    unsigned long loop;   // the FOR-ITERATION or WHILE-ITERATION node; 0 for the program
    std::string variable; // a `for` loop's control variable
    _siter record;        // the loop record to fill in at the loop's `end`
    unsigned long first;  // the first statement of the list, 0 while none
    unsigned long last;
};

// A statement ends at a line end or at `;`.
bool IsSeparator(const Parser& p) {
    return p.token.kind == TokenKind::NEWLINE || IsPunct(p, ";");
}

// Takes the keyword the grammar requires here, or fails.
void ExpectKeyword(Parser& p, const char* text) {
    if (!IsKeyword(p, text))
        Fail(p, std::string("'") + text + "'");
    Advance(p);
}

// Takes a name, or fails; answers its spelling.
std::string ExpectName(Parser& p) {
    if (p.token.kind != TokenKind::NAME)
        Fail(p, "a name");
    std::string name = p.token.text;
    Advance(p);
    return name;
}

// A constant's name cannot receive a value.
void RefuseConstant(const Parser& p, const std::string& name, int line, const char* role) {
    if (FindConstant(p.fe, name) != 0)
        throw SourceError{line, "'" + QuotedSource(name) + "' is a constant; it cannot be " + role};
}

// An identifier that receives a value: entered in the symbol table.
unsigned long TargetName(Parser& p, const std::string& name, int line) {
    const unsigned long node = SnodeIdentifier(p.fe.graph, KeepText(p.fe, name), line);
    Sitem(p.fe.table, node, SymbolFlags(p, name));
    return node;
}

// Adds the statement to the end of the block's list.
void Append(FrontEnd& fe, Block& block, unsigned long statement) {
    if (block.first == 0)
        block.first = statement;
    else
        SnodeSetNext(fe.graph, block.last, statement);
    block.last = statement;
}

// print e1, e2, ...: an EXPRESSION node naming the first expression; the
// others follow it through next.
unsigned long ParsePrint(Parser& p, int line) {
    unsigned long first = 0;
    unsigned long last = 0;
    do {
        Advance(p);
        const unsigned long node = ParseExpression(p);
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
        const int itemLine = p.token.line;
        const std::string name = ExpectName(p);
        const unsigned long item = TargetName(p, name, itemLine);
        unsigned long value = 0;
        bool written = false;
        if (IsPunct(p, "=")) {
            Advance(p);
            value = ParseExpression(p);
            written = true;
        } else {
            value = SnodeInteger(fe.graph, 0, itemLine);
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
    DiagnosticLine(line);
    const unsigned long declaration = SnodeConst(fe.graph, first, line, &status);
    RestoreFloatingPoint();
    if (status != SNODE_CONST_ACCEPTED) {
        ReportError(line, ConstStatusText(status));
        ++fe.errors;
        return declaration;
    }
    unsigned long item = first;
    for (const std::string& name : names) {
        fe.constants[NameKey(name)] = NodeAt(fe.graph, item)->right;
        item = NodeAt(fe.graph, item)->left;
    }
    return declaration;
}

// for v := a to b [step c] do: the loop's head. The loop record will hold
// the control variable (extra), the start (init), the limit (test), the
// step or 0 (step) and, at the loop's `end`, the first statement of the body.
Block ParseForHead(Parser& p, int line) {
    FrontEnd& fe = p.fe;
    Advance(p);
    const int nameLine = p.token.line;
    const std::string name = ExpectName(p);
    RefuseConstant(p, name, nameLine, "a loop variable");
    Block block{SnodeFor(fe.graph, line), name, {}, 0, 0};
    ++p.loopVariables[NameKey(name)];
    block.record.extra = static_cast<uint32_t>(TargetName(p, name, nameLine));
    ExpectPunct(p, ":=");
    block.record.init = static_cast<uint32_t>(ParseExpression(p));
    ExpectKeyword(p, "to");
    block.record.test = static_cast<uint32_t>(ParseExpression(p));
    if (IsKeyword(p, "step")) {
        Advance(p);
        block.record.step = static_cast<uint32_t>(ParseExpression(p));
    }
    ExpectKeyword(p, "do");
    return block;
}

// while cond do: the loop's head. The loop record will hold the condition
// (test) and the first statement of the body (body).
Block ParseWhileHead(Parser& p, int line) {
    Advance(p);
    Block block{SnodeWhile(p.fe.graph, line), "", {}, 0, 0};
    block.record.test = static_cast<uint32_t>(ParseExpression(p));
    ExpectKeyword(p, "do");
    return block;
}

// A loop's `end`: its record gets its body, and the loop ends the list of
// the block around it. Its control variable is no longer in scope.
void CloseLoop(Parser& p, std::vector<Block>& blocks) {
    Block block = blocks.back();
    blocks.pop_back();
    block.record.body = static_cast<uint32_t>(block.first);
    *LoopAt(p.fe.graph, block.loop) = block.record;
    if (!block.variable.empty() && --p.loopVariables[NameKey(block.variable)] == 0)
        p.loopVariables.erase(NameKey(block.variable));
    Append(p.fe, blocks.back(), block.loop);
}

// name := value: an OPERATOR node of the assignment code, target on the left.
unsigned long ParseAssignment(Parser& p, int line) {
    const std::string name = ExpectName(p);
    if (!IsPunct(p, ":="))
        Fail(p, "':=' after '" + QuotedSource(name) + "'");
    RefuseConstant(p, name, line, "assigned");
    Advance(p);
    const unsigned long target = TargetName(p, name, line);
    const unsigned long value = ParseExpression(p);
    const unsigned long node = SnodeOperator(p.fe.graph, QORFOLD_ASSIGN, line);
    SnodeSetLeftRight(p.fe.graph, node, target, value);
    return node;
}

// A statement that opens no block, chosen by its first token.
unsigned long ParseSimpleStatement(Parser& p) {
    const int line = p.token.line;
    if (IsKeyword(p, "print"))
        return ParsePrint(p, line);
    if (IsKeyword(p, "const"))
        return ParseConst(p, line);
    if (p.token.kind == TokenKind::NAME)
        return ParseAssignment(p, line);
    Fail(p, "a statement");
}

} // namespace

void Advance(Parser& p) {
    p.token = LexerNext(p.lexer);
}

bool IsPunct(const Parser& p, const char* text) {
    return p.token.kind == TokenKind::PUNCT && p.token.text == text;
}

bool IsKeyword(const Parser& p, const char* text) {
    return p.token.kind == TokenKind::KEYWORD && p.token.text == text;
}

void Fail(const Parser& p, const std::string& wanted) {
    throw SourceError{p.token.line, "expected " + wanted + ", found " + TokenDescription(p.token)};
}

void ExpectPunct(Parser& p, const char* text) {
    if (!IsPunct(p, text))
        Fail(p, std::string("'") + text + "'");
    Advance(p);
}

void MarkLiteral(FrontEnd& fe, unsigned long node) {
    if (fe.fold)
        NodeAt(fe.graph, node)->flags |= SNODE_CONSTANT;
}

unsigned long FindConstant(const FrontEnd& fe, const std::string& name) {
    const auto found = fe.constants.find(NameKey(name));
    return found != fe.constants.end() ? found->second : 0;
}

unsigned long SymbolFlags(const Parser& p, const std::string& name) {
    return p.loopVariables.count(NameKey(name)) != 0 ? SITEM_LEXVAR : 0;
}

void RestoreFloatingPoint() {
    std::fesetenv(FE_DFL_ENV);
}

char* KeepText(FrontEnd& fe, const std::string& text) {
    fe.texts.push_back(text);
    return &fe.texts.back()[0];
}

// Statements up to the end of the source; a loop's body up to its `end`.
void ParseProgram(FrontEnd& fe, const std::string& source) {
    Parser p{fe, LexerStart(source), Token{}, {}};
    std::vector<Block> blocks{Block{0, "", {}, 0, 0}};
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
        if (inLoop && IsKeyword(p, "end")) {
            Advance(p);
            CloseLoop(p, blocks);
        } else if (IsKeyword(p, "for")) {
            blocks.push_back(ParseForHead(p, line));
            continue; // the body's first statement may follow `do` at once
        } else if (IsKeyword(p, "while")) {
            blocks.push_back(ParseWhileHead(p, line));
            continue;
        } else {
            Append(fe, blocks.back(), ParseSimpleStatement(p));
        }
        const bool endsBlock = blocks.size() > 1 && IsKeyword(p, "end");
        if (!IsSeparator(p) && p.token.kind != TokenKind::END && !endsBlock)
            Fail(p, "the end of the statement");
    }
    fe.program = blocks.back().first;
}
