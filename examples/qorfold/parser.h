// The parser of the qorfold language. It builds the graph as a compiler
// front end does: literals through the typed constructors with the constant
// flag set by the front end, operators through the folders, identifiers
// entered in a symbol table. It keeps its place in explicit stacks on the
// heap, so nesting has no limit and the call stack stays flat.
#ifndef QORFOLD_PARSER_H
#define QORFOLD_PARSER_H

#include <qorgraph.hpp>

#include <string>
#include <unordered_map>

// Everything the front end owns while its graph lives. The graph keeps its
// own copies of names and string literals (the owning constructors of
// qorgraph.hpp), and the pool the REAL literals' records, so nothing here
// must outlive a node.
struct FrontEnd {
    qorgraph::Graph graph;
    qorgraph::SymbolTable table; // over `graph`; the graph deletes it first
    bool fold = true;            // set the constant flag on literals (off: nothing folds)
    // The value node of each name an accepted `const` list declared, by its
    // name in lower case; a later list hides an earlier one.
    std::unordered_map<std::string, qorgraph::Node> constants;
    qorgraph::Node program; // the first statement
    int errors = 0;         // diagnostics given that did not stop the run
};

// Parses `source` and builds its graph into `fe`. The graph and the table
// must exist. Throws SourceError at the first syntax error.
void ParseProgram(FrontEnd& fe, const std::string& source);

#endif // QORFOLD_PARSER_H
