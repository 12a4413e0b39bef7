// What the constant-list tests share beside the folding tests' builders:
// constants and operators as the front end hands them over.
#ifndef QORGRAPH_TESTS_CONSTLIST_SUPPORT_H
#define QORGRAPH_TESTS_CONSTLIST_SUPPORT_H

#include "fold/fold_support.h"

namespace constlisttest {

using foldtest::Call;
using foldtest::NameNode;
using foldtest::RealOf;

inline unsigned long Constant(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags |= SNODE_CONSTANT;
    return node;
}

inline unsigned long ConstInt(_sgraph* graph, int value, int line = 1) {
    return Constant(graph, SnodeInteger(graph, value, line));
}

// An OPERATOR node `op` over `left` and `right`, built unfolded.
inline unsigned long Operator(_sgraph* graph, int op, unsigned long left, unsigned long right,
                              int line = 1) {
    const unsigned long node = SnodeOperator(graph, op, line);
    SnodeSetLeftRight(graph, node, left, right);
    return node;
}

} // namespace constlisttest

#endif // QORGRAPH_TESTS_CONSTLIST_SUPPORT_H
