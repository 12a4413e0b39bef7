// Re-folding of the value expressions of constant lists.
#ifndef QORGRAPH_FOLD_REFOLD_H
#define QORGRAPH_FOLD_REFOLD_H

#include <qorgraph/graph.h>

#pragma GCC visibility push(hidden)

// The node that stands for expression `node` after folding it again from the
// bottom up: an OPERATOR node with two operands is rebuilt through
// BuildBinaryOperation (a constant or a new OPERATOR node), a FUNCALL node
// gives its intrinsic fold or 0, anything else (a unary OPERATOR and the null
// node among them) itself. 0 also travels up: an operator over a call that
// does not fold comes back as itself. Works on a heap stack, so the depth of
// the expression is bounded by memory only; BuildBinaryOperation is called
// in the same order as a depth-first walk that folds left before right.
unsigned long FoldConstExpression(_sgraph* graph, unsigned long node);

#pragma GCC visibility pop

#endif // QORGRAPH_FOLD_REFOLD_H
