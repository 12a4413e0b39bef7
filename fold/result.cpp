// The folded constant node and the interning of its value.
#include "fold/result.h"

#include "graph/graph_internal.h"
#include "util/assert.h"

#include <qorgraph/pool.h>

namespace {

// A REAL64 record is pooled by its whole byte image; the record is packed,
// so the image holds no padding that could tell equal values apart.
constexpr unsigned long RESULT_REAL_BYTES = sizeof(REAL64);
static_assert(RESULT_REAL_BYTES == 12, "REAL64 is pooled as 12 bytes");

// The terminating zero that a text is interned with.
constexpr size_t RESULT_TEXT_TERMINATOR_BYTES = 1;

// The pool takes its bytes through a pointer to char; it only reads them.
char* ResultBytes(const void* data) {
    return const_cast<char*>(static_cast<const char*>(data));
}

} // namespace

unsigned long FoldMakeConstant(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags = SNODE_CONSTANT;
    return node;
}

REAL64* FoldInternReal(const REAL64& record) {
    return reinterpret_cast<REAL64*>(MPAlloc(ResultBytes(&record), RESULT_REAL_BYTES));
}

char* FoldInternText(const char* text, size_t length) {
    // The terminator is pooled with the text, so it must be where it belongs.
    QOR_ASSERT(text[length] == '\0');
    return MPAlloc(ResultBytes(text),
                   static_cast<unsigned long>(length + RESULT_TEXT_TERMINATOR_BYTES));
}
