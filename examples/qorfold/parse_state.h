// What the statement parser and the expression parser share: the token
// under the parser, the loops it is inside, and the helpers that take tokens.
#ifndef QORFOLD_PARSE_STATE_H
#define QORFOLD_PARSE_STATE_H

#include "lexer.h"
#include "parser.h"
#include "syntax.h"

#include <cfenv>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What an expression's operator stack holds besides operators.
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
    qorgraph::Node name;        // CALL: the IDENTIFIER of the called name
    qorgraph::Node first;       // CALL: the first argument, empty while none
    qorgraph::Node last;        // CALL: the latest argument
};

// The expression parser's operand stack and operator stack. Handles, not
// addresses: every one reads the graph's current array, so a fold that
// grows the graph leaves them good. One expression at a time uses them;
// the parser keeps them, so their room is taken once, not per statement.
struct Stacks {
    std::vector<qorgraph::Node> operands;
    std::vector<Pending> pending;
};

struct Parser {
    FrontEnd& fe;
    Lexer lexer;
    Token token; // the current token
    // How many of the loops the parser is inside have a control variable of
    // this name (in lower case).
    std::unordered_map<std::string, int> loopVariables;
    Stacks stacks;
};

// The parser looks at one token at a time; this takes the next.
void Advance(Parser& p);

// Whether the current token is that keyword, operator or punctuation.
inline bool IsSymbol(const Parser& p, Symbol symbol) {
    return p.token.symbol == symbol;
}

// The one way a syntax error leaves the parser: what was wanted, what was found.
[[noreturn]] void Fail(const Parser& p, const std::string& wanted);

// Takes the keyword or punctuation the grammar requires here, or fails.
void ExpectSymbol(Parser& p, Symbol symbol);

// A REAL literal whose record the interning pool keeps, as the folder keeps
// its results: one record for every literal of equal value, digits and
// decimals, alive as long as the pool, which outlives the graph.
qorgraph::Node PooledReal(Parser& p, const REAL64& real, int line);

// Literals take part in folding only once the front end sets their flag.
qorgraph::Node MarkLiteral(const FrontEnd& fe, qorgraph::Node node);

// The value node of the latest accepted constant of that name, or an empty handle.
qorgraph::Node FindConstant(const FrontEnd& fe, std::string_view name);

// The item flags of a name: a loop's control variable is lexically scoped
// from its `for` to its `end`.
uint32_t SymbolFlags(const Parser& p, std::string_view name);

// A guarded fold leaves the floating-point unit in the library's default
// state, which on Windows i686 unmasks the invalid, zero-divide, overflow and
// underflow traps. The front end computes with reals of its own (reading
// literals, printing), so there it takes back its own, all-masked
// environment after each call that can fold. Elsewhere the default state is
// that environment, and there is nothing to take back.
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
constexpr bool FOLDS_LEAVE_TRAPS = true;
#else
constexpr bool FOLDS_LEAVE_TRAPS = false;
#endif

inline void RestoreFloatingPoint() {
    if (FOLDS_LEAVE_TRAPS)
        std::fesetenv(FE_DFL_ENV);
}

// One expression from the current token on, up to the first token that
// cannot continue it: operator precedence over an operand stack and an
// operator stack, so that no depth of the source deepens the call stack.
qorgraph::Node ParseExpression(Parser& p);

#endif // QORFOLD_PARSE_STATE_H
