// The scanner: numbers, strings with their escapes, names and keywords,
// operators, comments from `#` to the end of the line.
#include "lexer.h"

#include "syntax.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// The longest count a REAL64 record can carry in its 16-bit fields.
constexpr size_t MAX_DIGIT_COUNT = 32767; // digits

// How much of a long literal or name a message quotes before "...".
constexpr size_t QUOTED_SOURCE_LENGTH = 40; // bytes

// The keywords and the punctuation, each a range of Symbol.
constexpr Symbol FIRST_KEYWORD = Symbol::AND;
constexpr Symbol LAST_KEYWORD = Symbol::WHILE;
constexpr Symbol FIRST_PUNCTUATION = Symbol::POWER;
constexpr Symbol LAST_PUNCTUATION = Symbol::SEMICOLON;

constexpr Symbol SymbolAfter(Symbol symbol) {
    return static_cast<Symbol>(static_cast<int>(symbol) + 1);
}

// The byte range a table indexed by a byte covers: ASCII, which is all the
// language spells its symbols with.
constexpr size_t ASCII_BYTES = 128;

// The symbols by their first byte, so that a word or a mark is compared
// only with the few spellings that start as it does: for each byte, the
// first such symbol, and the next one of each symbol (NONE ends a chain).
struct SymbolChains {
    Symbol first[ASCII_BYTES] = {};
    Symbol next[SYMBOL_COUNT] = {};
};

// A chain holds its two-byte marks first, so that `**` is not read as two
// `*`; keywords are all longer than one byte.
constexpr SymbolChains MakeChains(Symbol from, Symbol to) {
    SymbolChains chains;
    Symbol last[ASCII_BYTES] = {};
    for (const bool longer : {true, false}) {
        for (Symbol s = from; static_cast<int>(s) <= static_cast<int>(to); s = SymbolAfter(s)) {
            const char* text = SymbolText(s);
            if ((text[1] != '\0') != longer)
                continue;
            const auto byte = static_cast<unsigned char>(text[0]);
            if (last[byte] == Symbol::NONE)
                chains.first[byte] = s;
            else
                chains.next[static_cast<size_t>(last[byte])] = s;
            last[byte] = s;
        }
    }
    return chains;
}

constexpr SymbolChains KEYWORD_CHAINS = MakeChains(FIRST_KEYWORD, LAST_KEYWORD);
constexpr SymbolChains PUNCTUATION_CHAINS = MakeChains(FIRST_PUNCTUATION, LAST_PUNCTUATION);

// Each symbol of the range is on the chain of its first byte, and no chain
// holds a two-byte mark after a one-byte one.
constexpr bool ChainsHoldEach(const SymbolChains& chains, Symbol from, Symbol to) {
    for (Symbol s = from; static_cast<int>(s) <= static_cast<int>(to); s = SymbolAfter(s)) {
        bool found = false;
        bool shortSeen = false;
        const auto byte = static_cast<unsigned char>(SymbolText(s)[0]);
        for (Symbol c = chains.first[byte]; c != Symbol::NONE;
             c = chains.next[static_cast<size_t>(c)]) {
            const bool isShort = SymbolText(c)[1] == '\0';
            if (shortSeen && !isShort)
                return false;
            shortSeen = shortSeen || isShort;
            found = found || c == s;
        }
        if (!found)
            return false;
    }
    return true;
}
static_assert(ChainsHoldEach(KEYWORD_CHAINS, FIRST_KEYWORD, LAST_KEYWORD),
              "every keyword found by its first letter");
static_assert(ChainsHoldEach(PUNCTUATION_CHAINS, FIRST_PUNCTUATION, LAST_PUNCTUATION),
              "every mark found by its first byte, the longer marks first");

// Character classes of the language, ASCII only: a byte from 0x80 up is in none.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Only the 26 capitals change, as in the symbol table's comparison.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hex digit, or -1.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    const char lower = LowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A byte for a message: itself when printable, else its escape.
std::string ByteText(unsigned char byte) {
    char text[8];
    if (byte >= 0x20 && byte < 0x7F)
        std::snprintf(text, sizeof text, "'%c'", byte);
    else
        std::snprintf(text, sizeof text, "'\\x%02X'", byte);
    return text;
}

// A backslash and the byte after it as a message shows them: "\q", or for a
// byte that is no printable character "\ before '\x01'".
std::string EscapeText(char escape) {
    const unsigned char byte = static_cast<unsigned char>(escape);
    if (byte >= 0x20 && byte < 0x7F)
        return "\\" + std::string(1, escape);
    return "\\ before " + ByteText(byte);
}

// The byte `ahead` places on, or 0 past the end (a zero byte ends no token).
char Peek(const Lexer& lexer, size_t ahead = 0) {
    const size_t at = lexer.pos + ahead;
    return at < lexer.source.size() ? lexer.source[at] : '\0';
}

// True once the whole source is read.
bool AtEnd(const Lexer& lexer) {
    return lexer.pos >= lexer.source.size();
}

// The digits of a number from `begin` on, and where they end.
size_t DigitsEnd(const Lexer& lexer, size_t begin) {
    size_t end = begin;
    while (end < lexer.source.size() && IsDigit(lexer.source[end]))
        ++end;
    return end;
}

// The value of the digits and point in `text` (a double, rounded once), or
// throws the error of a number too large or too small for a double.
double NumberValue(const Token& token, std::string_view text, const char* what) {
    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        throw SourceError{token.line, std::string("the ") + what + " " +
                                          QuotedSource(token.spelling) + " is out of range"};
    return value;
}

// A number: an integer, or a real with at least one digit on each side of
// the point. Integers up to 2^31 are INTEGER tokens (2^31 is one only after
// a prefix minus, which the parser decides); a larger one is a real with no
// decimals. A real keeps its integer-digit and decimal counts as written:
// "2.50" is 2.5 with 1 integer digit and 2 decimals. A decimal count written
// after a colon overrides the written one and makes any number a real:
// "0.3333333333333333:2" has 2 decimals, "12:0" is a real, not an integer.
// A real must fit a double both ways: one too large for it and one too small
// (nonzero digits that round to 0) are both errors. A subnormal real is
// held, and left to the folder.
void LexNumber(Lexer& lexer, Token& token) {
    const size_t begin = lexer.pos;
    lexer.pos = DigitsEnd(lexer, begin);
    const size_t digits = lexer.pos - begin;
    size_t decimals = 0;
    const bool point = Peek(lexer) == '.';
    if (point) {
        const size_t fraction = lexer.pos + 1;
        lexer.pos = DigitsEnd(lexer, fraction);
        decimals = lexer.pos - fraction;
    }
    const std::string_view source = lexer.source;
    const std::string_view number = source.substr(begin, lexer.pos - begin);
    const bool counted = Peek(lexer) == ':' && IsDigit(Peek(lexer, 1));
    if (counted)
        lexer.pos = DigitsEnd(lexer, lexer.pos + 1);
    token.spelling = source.substr(begin, lexer.pos - begin);
    if (point && decimals == 0)
        throw SourceError{token.line,
                          "a digit must follow the point of " + QuotedSource(token.spelling)};
    token.kind = TokenKind::REAL;
    if (!point && !counted) {
        int64_t value = 0;
        for (char c : number) {
            value = value * 10 + (c - '0');
            if (value > MINUS_INTEGER_LITERAL)
                break;
        }
        token.integer = value;
        if (value < MINUS_INTEGER_LITERAL) {
            token.kind = TokenKind::INTEGER;
            return;
        }
        // 2^31 becomes the INTEGER -2147483648 after a prefix minus, and
        // this real everywhere else.
        if (value == MINUS_INTEGER_LITERAL)
            token.kind = TokenKind::INTEGER;
    }
    const char* what = point || counted ? "real" : "integer";
    token.real.value = NumberValue(token, number, what);
    if (counted) {
        const std::string_view count = token.spelling.substr(number.size() + 1);
        decimals = 0;
        for (char c : count) {
            decimals = decimals * 10 + static_cast<size_t>(c - '0');
            if (decimals > MAX_DIGIT_COUNT)
                throw SourceError{token.line, "the decimal count of " +
                                                  QuotedSource(token.spelling) +
                                                  " is out of range"};
        }
    }
    if (digits > MAX_DIGIT_COUNT || decimals > MAX_DIGIT_COUNT)
        throw SourceError{token.line, std::string("the ") + what + " " +
                                          QuotedSource(token.spelling) + " has too many digits"};
    token.real.digits = static_cast<int16_t>(digits);
    token.real.decimals = static_cast<int16_t>(decimals);
}

// A string in double quotes on one line. Escapes: \" \\ and \xHH; a zero
// byte cannot be written, since node texts end at the first zero.
void LexString(Lexer& lexer, Token& token) {
    token.kind = TokenKind::STRING;
    ++lexer.pos;
    for (;;) {
        if (AtEnd(lexer) || Peek(lexer) == '\n')
            throw SourceError{token.line, "the string lacks its closing quote"};
        const char c = Peek(lexer);
        ++lexer.pos;
        if (c == '"')
            return;
        if (c == '\0')
            throw SourceError{token.line, "a string cannot hold a zero byte"};
        if (c != '\\') {
            token.text += c;
            continue;
        }
        if (AtEnd(lexer) || Peek(lexer) == '\n')
            throw SourceError{token.line, "the string lacks its closing quote"};
        const char escape = Peek(lexer);
        ++lexer.pos;
        if (escape == '"' || escape == '\\') {
            token.text += escape;
        } else if (escape == 'x' && HexValue(Peek(lexer)) >= 0 && HexValue(Peek(lexer, 1)) >= 0) {
            const int byte = HexValue(Peek(lexer)) * 16 + HexValue(Peek(lexer, 1));
            lexer.pos += 2;
            if (byte == 0)
                throw SourceError{token.line, "a string cannot hold a zero byte"};
            token.text += static_cast<char>(byte);
        } else {
            throw SourceError{token.line, "unknown escape " + EscapeText(escape) +
                                              " (the escapes are \\\", \\\\ and \\xHH)"};
        }
    }
}

// Whether the word spells the keyword, ignoring the case of ASCII letters.
bool SpellsKeyword(std::string_view word, Symbol keyword) {
    const char* text = SymbolText(keyword);
    size_t i = 0;
    for (; i < word.size(); ++i) {
        if (text[i] == '\0' || LowerAscii(word[i]) != text[i])
            return false;
    }
    return text[i] == '\0';
}

// A name, or a keyword when it spells one in any case.
void LexWord(Lexer& lexer, Token& token) {
    const size_t begin = lexer.pos;
    while (IsNameStart(Peek(lexer)) || IsDigit(Peek(lexer)))
        ++lexer.pos;
    token.spelling = lexer.source.substr(begin, lexer.pos - begin);
    token.kind = TokenKind::NAME;
    const auto first = static_cast<unsigned char>(LowerAscii(token.spelling[0]));
    for (Symbol s = KEYWORD_CHAINS.first[first]; s != Symbol::NONE;
         s = KEYWORD_CHAINS.next[static_cast<size_t>(s)]) {
        if (SpellsKeyword(token.spelling, s)) {
            token.kind = TokenKind::KEYWORD;
            token.symbol = s;
            return;
        }
    }
}

// An operator or punctuation mark; anything else is a fault.
void LexPunctuation(Lexer& lexer, Token& token) {
    const auto first = static_cast<unsigned char>(Peek(lexer));
    const Symbol start = first < ASCII_BYTES ? PUNCTUATION_CHAINS.first[first] : Symbol::NONE;
    for (Symbol s = start; s != Symbol::NONE; s = PUNCTUATION_CHAINS.next[static_cast<size_t>(s)]) {
        const char* text = SymbolText(s);
        if (text[1] != '\0' && Peek(lexer, 1) != text[1])
            continue;
        const size_t length = text[1] != '\0' ? 2 : 1;
        token.kind = TokenKind::PUNCT;
        token.symbol = s;
        token.spelling = lexer.source.substr(lexer.pos, length);
        lexer.pos += length;
        return;
    }
    throw SourceError{token.line,
                      "unexpected character " + ByteText(static_cast<unsigned char>(Peek(lexer)))};
}

} // namespace

Lexer LexerStart(const std::string& source) {
    return Lexer{source, 0, 1};
}

void LexerNext(Lexer& lexer, Token& token) {
    for (;;) {
        const char c = Peek(lexer);
        if (AtEnd(lexer))
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++lexer.pos;
        } else if (c == '#') {
            while (!AtEnd(lexer) && Peek(lexer) != '\n')
                ++lexer.pos;
        } else {
            break;
        }
    }
    // The token's own text keeps its room for the next string.
    token.kind = TokenKind::END;
    token.symbol = Symbol::NONE;
    token.spelling = {};
    token.text.clear();
    token.line = lexer.line;
    token.integer = 0;
    token.real = {};
    if (AtEnd(lexer))
        return;
    const char c = Peek(lexer);
    if (c == '\n') {
        ++lexer.pos;
        ++lexer.line;
        token.kind = TokenKind::NEWLINE;
    } else if (IsDigit(c)) {
        LexNumber(lexer, token);
    } else if (c == '"') {
        LexString(lexer, token);
    } else if (IsNameStart(c)) {
        LexWord(lexer, token);
    } else {
        LexPunctuation(lexer, token);
    }
}

std::string TokenDescription(const Token& token) {
    switch (token.kind) {
    case TokenKind::END:
        return "the end of the source";
    case TokenKind::NEWLINE:
        return "the end of the line";
    case TokenKind::STRING:
        return "a string";
    case TokenKind::INTEGER:
    case TokenKind::REAL:
    case TokenKind::NAME:
    case TokenKind::KEYWORD:
    case TokenKind::PUNCT:
        break;
    }
    // A keyword as its lower-case spelling: the language ignores the case of words.
    const std::string_view shown =
        token.kind == TokenKind::KEYWORD ? SymbolText(token.symbol) : token.spelling;
    return "'" + QuotedSource(shown) + "'";
}

std::string QuotedSource(std::string_view text) {
    if (text.size() <= QUOTED_SOURCE_LENGTH)
        return std::string(text);
    return std::string(text.substr(0, QUOTED_SOURCE_LENGTH)) + "...";
}

std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = LowerAscii(c);
    return key;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}
