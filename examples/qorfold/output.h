// The printed expressions: every `print` statement's expressions as folded
// source text, and the text forms of literals that the DOT writer shares.
#ifndef QORFOLD_OUTPUT_H
#define QORFOLD_OUTPUT_H

#include "sink.h"

#include <qorgraph.hpp>

#include <string>

// One line per print statement of the list from `first` (loop bodies
// included, in source order): its expressions as folded source text. The
// walk keeps its place on the heap, so any depth of loops and operators
// prints under the default stack.
void PrintStatements(Sink& out, const qorgraph::Graph& graph, unsigned long first);

// A text as a string literal of the language: quoted, with escapes.
std::string QuotedText(const char* text);

// A real with as many decimals as its record counts (the DOT label).
std::string RealText(const REAL64& real);

// A real as a literal that reads back as the same value and decimals: as
// RealText shows it where that text does, else the fewest digits that give
// the value, and its decimal count after a colon ("0.3333333333333333:2",
// "12:0"). The integer-digit count is the one the text is written with.
std::string RealLiteral(const REAL64& real);

#endif // QORFOLD_OUTPUT_H
