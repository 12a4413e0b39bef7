// The graph container: creation, node allocation, growth, reset, deletion and
// the version export.
#include "graph_internal.h"

#include "host/alloc.h"

#include "qorgraph_version.h"

#include <algorithm>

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

} // namespace

void SgraphGrow(_sgraph* graph, unsigned int step) {
    graph->nodes = HostGrowArray(graph->nodes, graph->capacity, step);
    graph->maxindex = graph->capacity - 1;
}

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
    SnodeClear(SnodeAt(graph, 0), NODE_UNDEFINED, 0);
    graph->pragmas = PragmaVectorNew(SGRAPH_PRAGMA_CAPACITY);
    return graph;
}

QOR_API unsigned long QOR_CALL Snode(_sgraph* graph, int type, int line) {
    return SnodeNew(graph, type, line);
}

QOR_API void QOR_CALL SgraphReset(_sgraph* graph) {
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
    PragmaVectorReset(graph->pragmas);
}

QOR_API void QOR_CALL SgraphDelete(_sgraph* graph) {
    SgraphReleaseLoops(graph);
    PragmaVectorDelete(graph->pragmas);
    ndbgfree(graph->nodes);
    ndbgfree(graph);
}

QOR_API unsigned long QOR_STDCALL zm4GRAPHVersion(void) {
    return QORGRAPH_VERSION;
}

} // extern "C"
