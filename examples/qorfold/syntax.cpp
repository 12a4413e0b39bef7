// The operator table of the qorfold language.
#include "syntax.h"

#include <cstring>

namespace {

constexpr OperatorSpelling BINARY_OPERATORS[] = {
    {"or", OP_OR, Level::OR},
    {"and", OP_AND, Level::AND},
    {"=", OP_EQUAL, Level::COMPARE},
    {"==", OP_EXACT_EQUAL, Level::COMPARE},
    {"!=", OP_NOT_EQUAL, Level::COMPARE},
    {"<", OP_LESS, Level::COMPARE},
    {">", OP_GREATER, Level::COMPARE},
    {"<=", OP_LESS_EQUAL, Level::COMPARE},
    {">=", OP_GREATER_EQUAL, Level::COMPARE},
    {"$", OP_DOLLAR, Level::COMPARE},
    {"+", OP_ADD, Level::ADD},
    {"-", OP_SUBTRACT, Level::ADD},
    {"*", OP_MULTIPLY, Level::MULTIPLY},
    {"/", OP_DIVIDE, Level::MULTIPLY},
    {"%", OP_MODULO, Level::MULTIPLY},
    {"**", OP_POWER, Level::POWER},
    // Statements only: the parser never meets it inside an expression.
    {":=", QORFOLD_ASSIGN, Level::OR},
};

constexpr OperatorSpelling PREFIX_OPERATORS[] = {
    {"not", OP_NOT, Level::NOT},
    {"+", OP_UNARY_PLUS, Level::PREFIX},
    {"-", OP_UNARY_MINUS, Level::PREFIX},
};

// The language spells every code the library folds.
template <size_t N, size_t M>
constexpr bool SpellsEach(const OperatorSpelling (&table)[N], const int (&codes)[M]) {
    for (const int code : codes) {
        bool found = false;
        for (const OperatorSpelling& entry : table)
            found = found || entry.code == code;
        if (!found)
            return false;
    }
    return true;
}
constexpr int FOLDED_BINARY_CODES[] = {QOR_BINARY_OPERATOR_CODES};
constexpr int FOLDED_UNARY_CODES[] = {QOR_UNARY_OPERATOR_CODES};
static_assert(SpellsEach(BINARY_OPERATORS, FOLDED_BINARY_CODES),
              "a spelling for each code of QOR_BINARY_OPERATOR_CODES");
static_assert(SpellsEach(PREFIX_OPERATORS, FOLDED_UNARY_CODES),
              "a spelling for each code of QOR_UNARY_OPERATOR_CODES");

template <size_t N>
const OperatorSpelling* FindSpelling(const OperatorSpelling (&table)[N], const char* text) {
    for (const OperatorSpelling& entry : table) {
        if (std::strcmp(entry.text, text) == 0)
            return &entry;
    }
    return nullptr;
}

template <size_t N>
const OperatorSpelling* FindCode(const OperatorSpelling (&table)[N], int code) {
    for (const OperatorSpelling& entry : table) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

const OperatorSpelling* BinaryBySpelling(const char* text) {
    return std::strcmp(text, ":=") == 0 ? nullptr : FindSpelling(BINARY_OPERATORS, text);
}

const OperatorSpelling* PrefixBySpelling(const char* text) {
    return FindSpelling(PREFIX_OPERATORS, text);
}

const OperatorSpelling* OperatorByCode(int code, bool unary) {
    return unary ? FindCode(PREFIX_OPERATORS, code) : FindCode(BINARY_OPERATORS, code);
}
