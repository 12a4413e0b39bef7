// The graph container: creation, node allocation, growth, reset, deletion and
// the version export.
#include "graph_internal.h"
#include "checked.h"
#include "registry.h"

#include "host/alloc.h"

#include "qorgraph_version.h"

#include <algorithm>
#include <cstring>

namespace {

// The word the version export answers: the major version in the top byte,
// the minor version in the next, the build in the low 16 bits, from the
// project's version.
static_assert(QORGRAPH_VERSION_MAJOR <= 0xFF && QORGRAPH_VERSION_MINOR <= 0xFF &&
                  QORGRAPH_VERSION_BUILD <= 0xFFFF,
              "each part of the version fits its field of the version word");
constexpr unsigned long QORGRAPH_VERSION = (QORGRAPH_VERSION_MAJOR * 0x1000000UL) |
                                           (QORGRAPH_VERSION_MINOR * 0x10000UL) |
                                           QORGRAPH_VERSION_BUILD;

// Releases the loop records of the nodes in use, before the array goes.
void SgraphReleaseLoops(_sgraph* graph) {
    for (uint32_t i = 0; i < graph->count; ++i)
        SnodeReleaseLoop(graph, i);
}

// Records never handed out read as zeros, so that no use outside the
// contract (a link call on a free record, a link followed past the count)
// meets uninitialised memory.
void SnodeZero(_sgraph* graph, uint32_t from, uint32_t to) {
    std::memset(static_cast<void*>(graph->nodes + from), 0, sizeof(_snode) * (to - from));
}

// The checked build's moves: a new block every time, whatever the host's
// allocator would do in place, so that a pointer kept across a call that
// creates nodes points into released memory, where a memory checker sees it.
// The new block has room for `capacity` records; the old one's are copied.
_snode* SgraphMovedArray(_sgraph* graph, uint64_t capacity) {
    auto* moved = HostAllocArray<_snode>(capacity > UINT32_MAX ? UINT64_MAX : capacity);
    SgraphUnpoisonFree(graph);
    std::memcpy(static_cast<void*>(moved), graph->nodes, sizeof(_snode) * graph->capacity);
    ndbgfree(graph->nodes);
    graph->capacity = static_cast<uint32_t>(capacity);
    return moved;
}

} // namespace

void SgraphGrow(_sgraph* graph, unsigned int step) {
    const uint32_t capacity = graph->capacity;
    if (SGRAPH_CHECKED) {
        graph->nodes = SgraphMovedArray(graph, uint64_t{capacity} + step);
    } else {
        graph->nodes = HostGrowArray(graph->nodes, graph->capacity, step);
    }
    graph->maxindex = graph->capacity - 1;
    SnodeZero(graph, capacity, graph->capacity);
    SgraphPoisonFree(graph);
}

#if defined(QOR_CHECKED)
void SgraphMove(_sgraph* graph) {
    graph->nodes = SgraphMovedArray(graph, graph->capacity);
    SgraphPoisonFree(graph);
}
#endif

_siter* SiterNew() {
    auto* loop = HostAllocRecord<_siter>();
    *loop = _siter{};
    return loop;
}

void SiterDelete(_siter* loop) {
    ndbgfree(loop);
}

extern "C" {

QOR_API _sgraph* QOR_CALL Sgraph(unsigned int capacity) {
    capacity = std::max(capacity, SGRAPH_MIN_CAPACITY);
    auto* graph = HostAllocRecord<_sgraph>();
    graph->nodes = HostAllocArray<_snode>(capacity);
    graph->capacity = capacity;
    graph->maxindex = capacity - 1;
    graph->start = 1;
    graph->count = 1;
    SnodeZero(graph, 0, capacity);
    SnodeClear(SnodeAt(graph, 0), NODE_UNDEFINED, 0);
    SgraphPoisonFree(graph);
    graph->pragmas = PragmaVectorNew(SGRAPH_PRAGMA_CAPACITY);
    SgraphRegistryCreated(graph);
    return graph;
}

QOR_API unsigned long QOR_CALL Snode(_sgraph* graph, int type, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeNew(graph, type, line);
}

QOR_API void QOR_CALL SgraphReset(_sgraph* graph) {
    SgraphCheck(__func__, graph);
    const uint32_t count = graph->count;
    // One pass: each loop record is released as its node is cleared, so the
    // array is walked once however large it is.
    for (uint32_t i = 0; i < graph->count; ++i) {
        SnodeReleaseLoop(graph, i);
        _snode& node = SnodeAt(graph, i);
        node.type = NODE_UNDEFINED;
        node.value = 0;
        node.right = 0;
        node.left = 0;
        node.next = 0;
    }
    graph->start = 1;
    graph->count = 1;
    SgraphAnnotate(graph, count, graph->count);
    PragmaVectorReset(graph->pragmas);
    SgraphRegistryReset(graph);
}

QOR_API void QOR_CALL SgraphDelete(_sgraph* graph) {
    SgraphCheck(__func__, graph);
    SgraphRegistryDeleted(graph);
    SgraphReleaseLoops(graph);
    PragmaVectorDelete(graph->pragmas);
    SgraphUnpoisonFree(graph);
    ndbgfree(graph->nodes);
    ndbgfree(graph);
}

QOR_API unsigned long QOR_STDCALL zm4GRAPHVersion(void) {
    return QORGRAPH_VERSION;
}

} // extern "C"
