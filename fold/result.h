// What every fold ends with: the new node made a constant, and the pooled
// values that folded nodes point at. A folded node owns nothing: its text or
// REAL64 record lives in the interning pool, shared by equal results.
#ifndef QORGRAPH_FOLD_RESULT_H
#define QORGRAPH_FOLD_RESULT_H

#include <qorgraph/graph.h>

#include <cstddef>

#pragma GCC visibility push(hidden)

// Node `node` as a folded constant: its flag word exactly SNODE_CONSTANT,
// whatever its constructor set. Answers `node`.
unsigned long FoldMakeConstant(_sgraph* graph, unsigned long node);

// The pooled copy of `record`'s whole byte image: equal records share one,
// and the caller's record may be a temporary or one the front end owns.
REAL64* FoldInternReal(const REAL64& record);

// The pooled copy of the `length` bytes at `text` and the terminating zero
// after them, which is interned with the text (`text` holds length + 1 bytes).
char* FoldInternText(const char* text, size_t length);

#pragma GCC visibility pop

#endif // QORGRAPH_FOLD_RESULT_H
