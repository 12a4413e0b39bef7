// The free records of a node array under AddressSanitizer in the checked
// build: the records between the count and the capacity are poisoned, so a
// read past the count is reported where it happens. In every other build
// each call here is empty. Growth, reset and the link calls keep the
// poisoning in step with the count.
#ifndef QORGRAPH_GRAPH_POISON_H
#define QORGRAPH_GRAPH_POISON_H

#include "util/assert.h"
#include "util/sanitizer.h"

#include <qorgraph/graph.h>

#include <cstdint>

#if defined(QOR_CHECKED) && defined(QOR_ADDRESS_SANITIZER)
#define QOR_POISON_FREE_RECORDS 1
#endif

#if defined(QOR_POISON_FREE_RECORDS)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#pragma GCC visibility push(hidden)

// Moves the end of the accessible records from index `from` to index `to`;
// the records from there to the capacity are poisoned.
inline void SgraphAnnotate(const _sgraph* graph, uint32_t from, uint32_t to) {
#if defined(QOR_POISON_FREE_RECORDS)
    // The annotation needs an 8-aligned start, which every host block has.
    QOR_ASSERT(reinterpret_cast<uintptr_t>(graph->nodes) % 8 == 0);
    __sanitizer_annotate_contiguous_container(graph->nodes, graph->nodes + graph->capacity,
                                              graph->nodes + from, graph->nodes + to);
#else
    static_cast<void>(graph);
    static_cast<void>(from);
    static_cast<void>(to);
#endif
}

// After the array was made: the free records become poisoned.
inline void SgraphPoisonFree(const _sgraph* graph) {
    SgraphAnnotate(graph, graph->capacity, graph->count);
}

// Before the array goes to the host's reallocation or release, whose
// allocator expects plain memory.
inline void SgraphUnpoisonFree(const _sgraph* graph) {
    SgraphAnnotate(graph, graph->count, graph->capacity);
}

// A free record below the capacity that a link call reads or writes, as the
// link calls may.
inline void SnodeUnpoisonFree(const _sgraph* graph, unsigned long node) {
#if defined(QOR_POISON_FREE_RECORDS)
    if (node >= graph->count)
        ASAN_UNPOISON_MEMORY_REGION(graph->nodes + node, sizeof(_snode));
#else
    static_cast<void>(graph);
    static_cast<void>(node);
#endif
}

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_POISON_H
