// The tokens of the qorfold language and the hand-written scanner that makes
// them from the source bytes.
#ifndef QORFOLD_LEXER_H
#define QORFOLD_LEXER_H

#include <qorgraph.h>

#include <cstdint>
#include <string>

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
    KEYWORD, // text in lower case: the language ignores the case of words
    PUNCT    // operators and punctuation, text as written
};

struct Token {
    TokenKind kind = TokenKind::END;
    std::string text; // spelling; for a STRING the bytes it stands for
    int line = 1;
    int64_t integer = 0; // TokenKind::INTEGER: 0 to 2^31 (2^31 is an INTEGER only negated)
    // TokenKind::REAL, and TokenKind::INTEGER 2^31 where no minus makes it an INTEGER:
    // value, integer digits and decimals as written.
    REAL64 real = {};
};

struct Lexer {
    const std::string* source;
    size_t pos;
    int line;
};

Lexer LexerStart(const std::string& source);

// The next token of the source. Throws SourceError on a malformed token.
Token LexerNext(Lexer& lexer);

// The token as an error message names it: "'do'", "the end of the line".
std::string TokenDescription(const Token& token);

// Source text as a message quotes it: a long literal or name is cut to
// its first characters, followed by "...".
std::string QuotedSource(const std::string& text);

// The name in lower case ASCII: the key under which names ignoring case meet.
std::string NameKey(const std::string& name);

// True when the two names are equal ignoring the case of the ASCII letters,
// as the symbol table compares them.
bool NamesEqual(const std::string& a, const std::string& b);

#endif // QORFOLD_LEXER_H
