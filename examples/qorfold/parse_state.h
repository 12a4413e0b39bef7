// What the statement parser and the expression parser share: the token
// under the parser, the loops it is inside, and the helpers that take tokens.
#ifndef QORFOLD_PARSE_STATE_H
#define QORFOLD_PARSE_STATE_H

#include "lexer.h"
#include "parser.h"

#include <string>
#include <unordered_map>

struct Parser {
    FrontEnd& fe;
    Lexer lexer;
    Token token; // the current token
    // How many of the loops the parser is inside have a control variable of
    // this name (in lower case).
    std::unordered_map<std::string, int> loopVariables;
};

// The parser looks at one token at a time; this takes the next.
void Advance(Parser& p);

// Whether the current token is that operator or punctuation.
bool IsPunct(const Parser& p, const char* text);

// Whether the current token is that keyword (keywords are kept in lower case).
bool IsKeyword(const Parser& p, const char* text);

// The one way a syntax error leaves the parser: what was wanted, what was found.
[[noreturn]] void Fail(const Parser& p, const std::string& wanted);

// Takes the punctuation the grammar requires here, or fails.
void ExpectPunct(Parser& p, const char* text);

// Literals take part in folding only once the front end sets their flag.
qorgraph::Node MarkLiteral(const FrontEnd& fe, qorgraph::Node node);

// The value node of the latest accepted constant of that name, or an empty handle.
qorgraph::Node FindConstant(const FrontEnd& fe, const std::string& name);

// The item flags of a name: a loop's control variable is lexically scoped
// from its `for` to its `end`.
uint32_t SymbolFlags(const Parser& p, const std::string& name);

// A guarded fold leaves the floating-point unit in the library's default
// state, which on Windows i686 unmasks the invalid, zero-divide, overflow and
// underflow traps. The front end computes with reals of its own (reading
// literals, printing), so it takes back its own, all-masked environment.
void RestoreFloatingPoint();

// One expression from the current token on, up to the first token that
// cannot continue it: operator precedence over an operand stack and an
// operator stack, so that no depth of the source deepens the call stack.
qorgraph::Node ParseExpression(Parser& p);

#endif // QORFOLD_PARSE_STATE_H
