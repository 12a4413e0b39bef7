// Folding calls of the intrinsic functions ASC and CHR: the table of the
// functions, its lookup and the fold of one call.
#ifndef QORGRAPH_FOLD_INTRINSIC_H
#define QORGRAPH_FOLD_INTRINSIC_H

#include <qorgraph/graph.h>

#pragma GCC visibility push(hidden)

// The fold of one intrinsic function: the new constant node for the call's
// first argument `argument`, whose node type the entry's signature admits.
using IntrinsicHandler = unsigned long (*)(_sgraph* graph, unsigned long argument);

// One intrinsic function. The table of them is sorted by name in the order of
// CompareIntrinsicName, so that a new entry goes where the search finds it.
struct IntrinsicEntry {
    const char* name;         // upper case, zero-terminated
    int signature;            // low byte: the first argument's node type; second byte: the result's
    IntrinsicHandler handler; // makes the result node
};

// The binary search's comparison: `key` is a zero-terminated name text,
// `entry` an IntrinsicEntry. Names compare up to ASCII case
// (AsciiCompareNoCase, util/ascii.h), not by a C library's case-insensitive
// comparison, so that the order is the same on every platform.
int CompareIntrinsicName(const void* key, const void* entry);

// The new constant node (flag word exactly SNODE_CONSTANT) that stands for
// the FUNCALL node `call`, or 0 when the call does not fold: its name node is
// no IDENTIFIER with a text, names no intrinsic function, or its first
// argument has the wrong node type. Further arguments are ignored.
unsigned long FoldIntrinsicCall(_sgraph* graph, unsigned long call);

#pragma GCC visibility pop

#endif // QORGRAPH_FOLD_INTRINSIC_H
