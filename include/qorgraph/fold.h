/*
 * qorgraph: constant folding.
 *
 * Operators, the intrinsic CHR and constant lists are built through these
 * calls. When the operands are constant nodes (flag SNODE_CONSTANT) and the
 * operator and types allow it, the operation is evaluated now and a new
 * constant node stands for it; otherwise an OPERATOR (or FUNCALL) node is
 * built. Folding never changes an operand. Folded texts and REAL64 records
 * live in the interning pool (qorgraph/pool.h): call MemPoolInit before the
 * first call that can fold.
 *
 * Faults are reported through the host's Zm4Warning with the codes of
 * qorgraph/api.h; the operation is then built unfolded.
 *
 * Only constants fold: see SNODE_CONSTANT in qorgraph/graph.h for the flag
 * words an operation's operands must carry.
 *
 * The floating-point state. A fold that computes on numbers (arithmetic,
 * relations, unary minus, here or in SnodeConst's re-folding) runs with every
 * exception masked and leaves the calling thread in the library's default
 * state, whatever state it found:
 * - on Windows i686 the x87 control word 0x0322: 64-bit precision, round to
 *   nearest, the invalid, zero-divide, overflow and underflow traps unmasked,
 *   no flag raised. A front end that computes with floating point itself
 *   sets its own state again after such a call, or its next faulting
 *   operation traps;
 * - elsewhere the default environment (FE_DFL_ENV): every trap masked, no
 *   flag raised, round to nearest.
 * Folds of texts and truth values, and operations built unfolded, leave the
 * state as they found it.
 */
#ifndef QORGRAPH_FOLD_H
#define QORGRAPH_FOLD_H

#include "graph.h"

QOR_EXTERN_C_BEGIN

/* Operator codes: a single-character operator is its ASCII code. Codes not
   listed here are carried in OPERATOR nodes and never folded. */
typedef enum QOROPERATOR {
    OP_DOLLAR = 36,         /* $: left text contained in right text */
    OP_MODULO = 37,         /* %: truncating remainder */
    OP_MULTIPLY = 42,       /* * */
    OP_ADD = 43,            /* +, also string concatenation */
    OP_SUBTRACT = 45,       /* -, also concatenation moving trailing spaces to the end */
    OP_DIVIDE = 47,         /* / */
    OP_LESS = 60,           /* < */
    OP_GREATER = 62,        /* > */
    OP_POWER = 334,         /* exponentiation */
    OP_EXACT_EQUAL = 343,   /* exactly equal */
    OP_AND = 344,           /* logical and */
    OP_OR = 345,            /* logical or */
    OP_NOT = 346,           /* logical not (unary) */
    OP_EQUAL = 347,         /* equal */
    OP_NOT_EQUAL = 348,     /* not equal */
    OP_LESS_EQUAL = 349,    /* <= */
    OP_GREATER_EQUAL = 350, /* >= */
    OP_UNARY_PLUS = 369,    /* unary + */
    OP_UNARY_MINUS = 370    /* unary - */
} QOROPERATOR;

/* The codes above as two lists, each in increasing order, to initialise an
   array with ({QOR_BINARY_OPERATOR_CODES}): the codes BuildBinaryOperation
   folds, and those BuildUnaryOperation folds. Every code above is in
   exactly one of them. */
#define QOR_BINARY_OPERATOR_CODES                                                                  \
    OP_DOLLAR, OP_MODULO, OP_MULTIPLY, OP_ADD, OP_SUBTRACT, OP_DIVIDE, OP_LESS, OP_GREATER,        \
        OP_POWER, OP_EXACT_EQUAL, OP_AND, OP_OR, OP_EQUAL, OP_NOT_EQUAL, OP_LESS_EQUAL,            \
        OP_GREATER_EQUAL
#define QOR_UNARY_OPERATOR_CODES OP_NOT, OP_UNARY_PLUS, OP_UNARY_MINUS

/* The value word of the declaration node that SnodeConst makes. */
#define SNODE_CONST_DECLARATION 0x2000
/* The value-origin word of a constant-list item whose value was written. */
#define SNODE_VALUE_WRITTEN 0x20000u

/* Status codes of SnodeConst. */
#define SNODE_CONST_ACCEPTED     0 /* accepted; values possibly renumbered */
#define SNODE_CONST_PARTLY       1 /* more than one value written, but not all */
#define SNODE_CONST_IRREDUCIBLE  2 /* a value expression does not reduce */
#define SNODE_CONST_TYPE_DIFFERS 3 /* a value's type differs from the list's */

/* The node of binary operation `op` on nodes `left` and `right` of `graph`:
   a new constant node when it folds, else a new OPERATOR node with the two
   operands as its children. Its line is the left operand's. */
QOR_API unsigned long QOR_CALL BuildBinaryOperation(_sgraph* graph, int op, unsigned long left,
                                                    unsigned long right);

/* The node of unary operation `op` on `operand`: the operand itself (unary
   plus on a constant), a new constant node, or a new OPERATOR node with the
   operand as left child. */
QOR_API unsigned long QOR_CALL BuildUnaryOperation(_sgraph* graph, int op, unsigned long operand);

/* The declaration node (VARDECL) of the constant list whose first item is
   `list` (0 for none; items chained through left, values on right). Folds
   operator and call values, checks that all values have one type and numbers
   them when at most one was written. Writes a status code into *status once
   nodes have been made: `status` must not point into the graph's node array,
   which that may move (the checked build reports it). */
QOR_API unsigned long QOR_CALL SnodeConst(_sgraph* graph, unsigned long list, int line,
                                          int* status);

/* Overwrites `target` with the type and value of the constant `source`
   (INTEGER, BOOLEAN, NIL, REAL or STRING; texts and records are interned);
   its links, line and flags stay. The source's text or record, a pooled copy
   or the front end's, is interned before the target changes, so `target` may
   be `source`. Answers `target`. */
QOR_API unsigned long QOR_CALL SnodeReplWithConst(_sgraph* graph, unsigned long target,
                                                  unsigned long source);

/* A call of the function named by node `name` with first argument `argument`
   (0 for none): a STRING node for CHR of one nonzero INTEGER, else a FUNCALL
   node whose left child is `name`, with `argument` as the name's next. */
QOR_API unsigned long QOR_CALL SnodeOptimizeCHRFunction(_sgraph* graph, unsigned long name,
                                                        unsigned long argument, int line);

QOR_EXTERN_C_END

#endif /* QORGRAPH_FOLD_H */
