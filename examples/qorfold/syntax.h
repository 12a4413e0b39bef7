// What the parser, the printer and the DOT writer agree on: the spelling,
// code and binding strength of every operator of the qorfold language, and
// the way the printers read a node.
#ifndef QORFOLD_SYNTAX_H
#define QORFOLD_SYNTAX_H

#include "lexer.h"

#include <qorgraph.hpp>

#include <cstdint>

// 2^31, the integer literal that a prefix minus taking it alone makes the
// INTEGER -2147483648. It, and every larger integer literal, is otherwise a
// REAL with no decimals; smaller ones are INTEGERs.
constexpr int64_t MINUS_INTEGER_LITERAL = int64_t{INT32_MAX} + 1;

// The code an assignment `name := value` carries in its OPERATOR node: the
// library never folds it.
constexpr int QORFOLD_ASSIGN = '=';

// Binding strength, weakest first. A prefix operator binds its operand at its
// own level; a binary operator of Level::POWER groups to the right.
enum class Level { OR = 1, AND, NOT, COMPARE, ADD, MULTIPLY, PREFIX, POWER, PRIMARY };

// The level that binds next tighter than `level` (not past PRIMARY).
constexpr Level LevelAbove(Level level) {
    return level == Level::PRIMARY ? level : static_cast<Level>(static_cast<int>(level) + 1);
}

struct OperatorSpelling {
    const char* text; // as written in the source: the symbol's spelling
    Symbol symbol;
    int code; // the library's operator code (enum QOROPERATOR)
    Level level;
};

// The binary operator a token's symbol spells, or nullptr (the assignment
// is none, nor is Symbol::NONE).
const OperatorSpelling* BinaryBySymbol(Symbol symbol);
// The prefix operator a token's symbol spells, or nullptr.
const OperatorSpelling* PrefixBySymbol(Symbol symbol);
// The operator an OPERATOR node carries: prefix codes when `unary`, else
// binary ones and the assignment. nullptr for a code the language lacks.
const OperatorSpelling* OperatorByCode(int code, bool unary);

// A copy of the record of node `index`, read through the graph's current
// array (qorgraph::Graph::node), for the printers that read many fields.
inline _snode NodeAt(const qorgraph::Graph& graph, unsigned long index) {
    return graph.node(static_cast<uint32_t>(index)).record();
}

// A copy of the loop record of a FOR-ITERATION or WHILE-ITERATION node.
inline _siter LoopAt(const qorgraph::Graph& graph, unsigned long index) {
    return *graph.node(static_cast<uint32_t>(index)).loop();
}

#endif // QORFOLD_SYNTAX_H
