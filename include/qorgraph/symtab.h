/*
 * qorgraph: symbol tables.
 *
 * A symbol table is a growable list of (node, flags) items over one graph.
 * It names nodes only by index, so it stays valid when the graph's array
 * moves; while it holds items added before its graph's last reset, or
 * before its graph was deleted, it must not be used (StableReset empties it
 * for the next unit, before or after the graph's reset). The checked build
 * reports such a use at the export: "table holds items from before its
 * graph's last reset" or "table holds items of a graph since deleted".
 * The caller owns the table (Stable to StableDelete); the table does not own
 * the graph.
 */
#ifndef QORGRAPH_SYMTAB_H
#define QORGRAPH_SYMTAB_H

#include "graph.h"

QOR_EXTERN_C_BEGIN

/* Item flag bits; every other bit is stored as given and never read. */
#define SITEM_MARKED 0x00000001u /* set by the marking operations */
#define SITEM_LEXVAR 0x00010000u /* a lexically scoped variable */

typedef struct _sitem {
    uint32_t node;  /* node index into the table's graph */
    uint32_t flags; /* SITEM_MARKED, SITEM_LEXVAR and the caller's bits */
} _sitem;

/* A table holds the items start .. count - 1; slot 0 is never used. */
typedef struct _stable {
    _sitem* items;     /* capacity slots */
    _sgraph* graph;    /* the graph the items name nodes of; not owned */
    uint32_t start;    /* first item the walks visit; 1 */
    uint32_t maxindex; /* capacity - 1 */
    uint32_t count;    /* index the next Sitem fills; 1 when empty */
    uint32_t capacity; /* item slots allocated */
} _stable;

/* A new, empty table over `graph` with `size` slots (below 2 counts as 2). */
QOR_API _stable* QOR_CALL Stable(unsigned int size, _sgraph* graph);

/* Appends the item (`node`, `flags`), growing the array by 32 slots when full. */
QOR_API void QOR_CALL Sitem(_stable* table, unsigned long node, unsigned long flags);

/* Empties the table; its array keeps its capacity and nodes keep their marks. */
QOR_API void QOR_CALL StableReset(_stable* table);

/* Releases the item array and the record; the graph is not touched. */
QOR_API void QOR_CALL StableDelete(_stable* table);

/* Marks the items whose name equals the name of IDENTIFIER `node` (ASCII
   letters compared without case), and every ALIAS item whose right child is
   not an IDENTIFIER. Marking sets SITEM_MARKED and the node's SNODE_MARKED.
   `node` and every item's node must be nodes in use whose value word is a
   name, not null: a node of a type that carries a name (IDENTIFIER, ARRAY,
   FUNCTION, CLASS, METHOD, ... but not STRING or MACROSTRING), or an ALIAS,
   whose right child, when it is an IDENTIFIER, is read for the name. Any
   other item (an INTEGER, a literal text, a free index) is outside the
   contract: a Release build reads its value word as a name's address and may
   crash; the checked build reports it. */
QOR_API void QOR_CALL StableMark(_stable* table, unsigned long node);

/* Marks every item. */
QOR_API void QOR_CALL StableMarkAll(_stable* table);

/* Marks every item without SITEM_LEXVAR. */
QOR_API void QOR_CALL StableMarkAllNotLexicalScoped(_stable* table);

/* Prints the table on standard output, one line per item. */
QOR_API void QOR_CALL StablePrint(_stable* table);

QOR_EXTERN_C_END

#endif /* QORGRAPH_SYMTAB_H */
