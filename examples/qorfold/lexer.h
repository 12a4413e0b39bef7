// The tokens of the qorfold language and the hand-written scanner that makes
// them from the source bytes.
#ifndef QORFOLD_LEXER_H
#define QORFOLD_LEXER_H

#include <qorgraph.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A fault in the source: where it is and what is wrong. The lexer and the
// parser throw it; the first one ends the run.
struct SourceError {
    int line;
    std::string message;
};

enum class TokenKind {
    END,     // no more source
    NEWLINE, // ends a statement, as `;` does
    INTEGER,
    REAL,
    STRING,
    NAME,
    KEYWORD, // its symbol; the language ignores the case of words
    PUNCT    // operators and punctuation: its symbol
};

// The keywords (in lower case) and the punctuation of the language. The
// lexer finds a token's symbol once, so the parser and the operator table
// compare symbols, never spellings.
enum class Symbol {
    NONE, // a token of another kind
    AND,
    CONST,
    DO,
    END,
    FALSE,
    FOR,
    NIL,
    NOT,
    OR,
    PRINT,
    STEP,
    TO,
    TRUE,
    WHILE,
    POWER,
    ASSIGN,
    LESS_EQUAL,
    GREATER_EQUAL,
    EXACT_EQUAL,
    NOT_EQUAL,
    PLUS,
    MINUS,
    TIMES,
    DIVIDE,
    MODULO,
    LESS,
    GREATER,
    EQUAL,
    DOLLAR,
    OPEN,
    CLOSE,
    COMMA,
    SEMICOLON
};

// Each symbol's spelling, in the order of Symbol.
inline constexpr const char* SYMBOL_TEXTS[] = {
    "",   "and",  "const", "do", "end", "false", "for", "nil", "not", "or", "print", "step",
    "to", "true", "while", "**", ":=",  "<=",    ">=",  "==",  "!=",  "+",  "-",     "*",
    "/",  "%",    "<",     ">",  "=",   "$",     "(",   ")",   ",",   ";"};
constexpr size_t SYMBOL_COUNT = sizeof SYMBOL_TEXTS / sizeof SYMBOL_TEXTS[0];
static_assert(SYMBOL_COUNT == static_cast<size_t>(Symbol::SEMICOLON) + 1,
              "a spelling for each symbol");

constexpr const char* SymbolText(Symbol symbol) {
    return SYMBOL_TEXTS[static_cast<size_t>(symbol)];
}

struct Token {
    TokenKind kind = TokenKind::END;
    Symbol symbol = Symbol::NONE; // KEYWORD and PUNCT
    // The token as written: a view of the source, which outlives the parse.
    std::string_view spelling;
    std::string text; // TokenKind::STRING: the bytes the literal stands for
    int line = 1;
    int64_t integer = 0; // TokenKind::INTEGER: 0 to 2^31 (2^31 is an INTEGER only negated)
    // TokenKind::REAL, and TokenKind::INTEGER 2^31 where no minus makes it an INTEGER:
    // value, integer digits and decimals as written.
    REAL64 real = {};
};

struct Lexer {
    std::string_view source; // the caller's text, which outlives the lexer
    size_t pos;
    int line;
};

Lexer LexerStart(const std::string& source);

// The next token of the source, in place of `token`. Throws SourceError on
// a malformed token.
void LexerNext(Lexer& lexer, Token& token);

// The token as an error message names it: "'do'", "the end of the line".
std::string TokenDescription(const Token& token);

// Source text as a message quotes it: a long literal or name is cut to
// its first characters, followed by "...".
std::string QuotedSource(std::string_view text);

// The name in lower case ASCII: the key under which names ignoring case meet.
std::string NameKey(std::string_view name);

// True when the two names are equal ignoring the case of the ASCII letters,
// as the symbol table compares them.
bool NamesEqual(std::string_view a, std::string_view b);

#endif // QORFOLD_LEXER_H
