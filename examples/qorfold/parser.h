// The parser of the qorfold language. It builds the graph as a compiler
// front end does: literals through the typed constructors with the constant
// flag set by the front end, operators through the folders, identifiers
// entered in a symbol table. It keeps its place in explicit stacks on the
// heap, so nesting has no limit and the call stack stays flat.
#ifndef QORFOLD_PARSER_H
#define QORFOLD_PARSER_H

#include <qorgraph.h>

#include <deque>
#include <string>
#include <unordered_map>

// Everything the front end owns while its graph lives. The graph points into
// `texts` (names, string literals) and `reals` (REAL64 records of literals):
// deques, so that an element never moves once the graph points at it.
struct FrontEnd {
    _sgraph* graph = nullptr;
    _stable* table = nullptr;
    bool fold = true; // set the constant flag on literals (off: nothing folds)
    std::deque<std::string> texts;
    std::deque<REAL64> reals;
    // The value node of each name an accepted `const` list declared, by its
    // name in lower case; a later list hides an earlier one.
    std::unordered_map<std::string, unsigned long> constants;
    unsigned long program = 0; // the first statement
    int errors = 0;            // diagnostics given that did not stop the run
};

// Parses `source` and builds its graph into `fe`. The graph and the table
// must exist. Throws SourceError at the first syntax error.
void ParseProgram(FrontEnd& fe, const std::string& source);

// A text that lives as long as the front end: its bytes may be handed to a
// constructor, which keeps the pointer (and may convert the bytes in place).
char* KeepText(FrontEnd& fe, const std::string& text);

#endif // QORFOLD_PARSER_H
