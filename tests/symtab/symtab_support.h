// What the symbol-table tests share: a table that releases itself, and the
// nodes they put in it: identifiers, aliases named by an identifier and
// aliases made by a macro.
#ifndef QORGRAPH_TESTS_SYMTAB_SUPPORT_H
#define QORGRAPH_TESTS_SYMTAB_SUPPORT_H

#include "support/qortest.h"

#include <memory>

namespace symtabtest {

struct TableDeleter {
    void operator()(_stable* table) const { StableDelete(table); }
};
using Table = std::unique_ptr<_stable, TableDeleter>;

// The library never writes an identifier's name, so literals can serve.
inline unsigned long Ident(_sgraph* graph, const char* name) {
    return SnodeIdentifier(graph, const_cast<char*>(name), 1);
}

// An ALIAS whose right child is the IDENTIFIER `name`. The alias's own value
// word holds a different name, so a reader that takes the wrong word shows.
inline unsigned long NamedAlias(_sgraph* graph, const char* name) {
    const unsigned long alias = Snode(graph, NODE_ALIAS, 1);
    graph->nodes[alias].value = reinterpret_cast<intptr_t>("decoy");
    SnodeSetRight(graph, alias, Ident(graph, name));
    return alias;
}

// An ALIAS whose right child is not an IDENTIFIER (0 for none).
inline unsigned long MacroAlias(_sgraph* graph, unsigned long right) {
    const unsigned long alias = Snode(graph, NODE_ALIAS, 1);
    graph->nodes[alias].value = reinterpret_cast<intptr_t>("decoy");
    if (right != 0)
        SnodeSetRight(graph, alias, right);
    return alias;
}

} // namespace symtabtest

#endif // QORGRAPH_TESTS_SYMTAB_SUPPORT_H
