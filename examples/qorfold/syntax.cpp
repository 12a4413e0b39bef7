// The operator table of the qorfold language.
#include "syntax.h"

namespace {

// The text comes from SymbolText, so the spelling is not written a second time here.
constexpr OperatorSpelling Spelled(Symbol symbol, int code, Level level) {
    return OperatorSpelling{SymbolText(symbol), symbol, code, level};
}

// Rows may stand in any order: the index by symbol is computed from their positions, and
// precedence is in the level alone.
constexpr OperatorSpelling BINARY_OPERATORS[] = {
    Spelled(Symbol::OR, OP_OR, Level::OR),
    Spelled(Symbol::AND, OP_AND, Level::AND),
    Spelled(Symbol::EQUAL, OP_EQUAL, Level::COMPARE),
    Spelled(Symbol::EXACT_EQUAL, OP_EXACT_EQUAL, Level::COMPARE),
    Spelled(Symbol::NOT_EQUAL, OP_NOT_EQUAL, Level::COMPARE),
    Spelled(Symbol::LESS, OP_LESS, Level::COMPARE),
    Spelled(Symbol::GREATER, OP_GREATER, Level::COMPARE),
    Spelled(Symbol::LESS_EQUAL, OP_LESS_EQUAL, Level::COMPARE),
    Spelled(Symbol::GREATER_EQUAL, OP_GREATER_EQUAL, Level::COMPARE),
    Spelled(Symbol::DOLLAR, OP_DOLLAR, Level::COMPARE),
    Spelled(Symbol::PLUS, OP_ADD, Level::ADD),
    Spelled(Symbol::MINUS, OP_SUBTRACT, Level::ADD),
    Spelled(Symbol::TIMES, OP_MULTIPLY, Level::MULTIPLY),
    Spelled(Symbol::DIVIDE, OP_DIVIDE, Level::MULTIPLY),
    Spelled(Symbol::MODULO, OP_MODULO, Level::MULTIPLY),
    Spelled(Symbol::POWER, OP_POWER, Level::POWER),
    // Statements only: the parser never meets it inside an expression.
    Spelled(Symbol::ASSIGN, QORFOLD_ASSIGN, Level::OR),
};

constexpr OperatorSpelling PREFIX_OPERATORS[] = {
    Spelled(Symbol::NOT, OP_NOT, Level::NOT),
    Spelled(Symbol::PLUS, OP_UNARY_PLUS, Level::PREFIX),
    Spelled(Symbol::MINUS, OP_UNARY_MINUS, Level::PREFIX),
};

// The language spells every code the library folds.
template <size_t N, size_t M>
constexpr bool SpellsEach(const OperatorSpelling (&table)[N], const int (&codes)[M]) {
    // Quadratic, but evaluated by the compiler in the assertions below, so it costs nothing at run
    // time.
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
// The check runs one way: a code without a spelling stops the build, while an extra row such as
// the assignment passes.
static_assert(SpellsEach(BINARY_OPERATORS, FOLDED_BINARY_CODES),
              "a spelling for each code of QOR_BINARY_OPERATOR_CODES");
static_assert(SpellsEach(PREFIX_OPERATORS, FOLDED_UNARY_CODES),
              "a spelling for each code of QOR_UNARY_OPERATOR_CODES");

// For each symbol, the position of the table's entry that it spells, or
// NO_ENTRY: the operator is found by one look-up, never by its spelling.
constexpr int NO_ENTRY = -1;

// Wraps the array because a function cannot return a bare one.
struct SymbolIndex {
    int entry[SYMBOL_COUNT];
};

template <size_t N>
constexpr SymbolIndex IndexBySymbol(const OperatorSpelling (&table)[N], Symbol except) {
    SymbolIndex index{};
    // Zero would not do for "absent", as it is the position of the first row (OR among the binary
    // operators).
    for (int& entry : index.entry)
        entry = NO_ENTRY;
    for (size_t i = 0; i < N; ++i) {
        // For example, PLUS is row 10 of the binary table and row 1 of the prefix table, so each
        // index holds its own position for it. If two rows shared a symbol, the later would win.
        if (table[i].symbol != except)
            index.entry[static_cast<size_t>(table[i].symbol)] = static_cast<int>(i);
    }
    return index;
}

// The assignment is a statement's, never an operator of an expression.
constexpr SymbolIndex BINARY_BY_SYMBOL = IndexBySymbol(BINARY_OPERATORS, Symbol::ASSIGN);
// No prefix row has Symbol::NONE, so nothing is left out here.
constexpr SymbolIndex PREFIX_BY_SYMBOL = IndexBySymbol(PREFIX_OPERATORS, Symbol::NONE);

template <size_t N>
const OperatorSpelling* FindSymbol(const OperatorSpelling (&table)[N], const SymbolIndex& index,
                                   Symbol symbol) {
    // The symbol is not range-checked: it must be below SYMBOL_COUNT.
    const int entry = index.entry[static_cast<size_t>(symbol)];
    // The answer points into a constant table, so it stays good for the whole run and nobody frees
    // it.
    return entry == NO_ENTRY ? nullptr : &table[entry];
}

template <size_t N>
const OperatorSpelling* FindCode(const OperatorSpelling (&table)[N], int code) {
    // A scan, since the index is by symbol and not by code.
    for (const OperatorSpelling& entry : table) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

// PLUS and MINUS have a row in both tables, so the caller must know whether it stands before an
// operand or after one to choose between this and PrefixBySymbol.
const OperatorSpelling* BinaryBySymbol(Symbol symbol) {
    return FindSymbol(BINARY_OPERATORS, BINARY_BY_SYMBOL, symbol);
}

const OperatorSpelling* PrefixBySymbol(Symbol symbol) {
    return FindSymbol(PREFIX_OPERATORS, PREFIX_BY_SYMBOL, symbol);
}

const OperatorSpelling* OperatorByCode(int code, bool unary) {
    // Goes through the whole table instead of BINARY_BY_SYMBOL, which is why QORFOLD_ASSIGN is
    // found here though BinaryBySymbol answers nullptr for its symbol.
    return unary ? FindCode(PREFIX_OPERATORS, code) : FindCode(BINARY_OPERATORS, code);
}
