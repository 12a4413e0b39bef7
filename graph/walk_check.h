// The checked build's walk over a sub-graph before an export follows it:
// every link leads to a record handed out, and no path comes back to itself.
#ifndef QORGRAPH_GRAPH_WALK_CHECK_H
#define QORGRAPH_GRAPH_WALK_CHECK_H

#include <qorgraph/graph.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// Which links a walk over a sub-graph follows: cloning follows every node
// reference; re-folding follows the operands of OPERATOR nodes and reads the
// name node of a call.
enum class SgraphWalk : uint8_t { CLONE, REFOLD };

// Checks, before export `where` walks the sub-graph from `root` in `graph`,
// that every link the walk follows leads to a record handed out and that no
// path returns to a node on it (the walk would never end). Costs the
// distinct nodes reached, in host memory released before it returns.
void SgraphCheckWalk(const char* where, _sgraph* graph, unsigned long root, SgraphWalk walk);

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_WALK_CHECK_H
