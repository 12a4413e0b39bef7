// The graph as a picture: Graphviz's DOT language.
#ifndef QORFOLD_DOT_H
#define QORFOLD_DOT_H

#include "sink.h"

#include <qorgraph.hpp>

#include <vector>

// Writes nodes 1 to count - 1 of `graph` as one digraph: a box per node with
// its index, type and value; solid edges to the left and right children,
// dashed ones along next, dotted ones (labelled) to the nodes a value word or
// loop record names. Constants and marked symbols are filled; a node that no
// other node names and that is not in `roots` (left behind by folding) is
// grey. The output depends on nothing but the graph. The writer visits the
// nodes in index order and follows no link, so no depth of the graph
// deepens its stack.
void WriteDot(Sink& out, const qorgraph::Graph& graph, const std::vector<unsigned long>& roots);

#endif // QORFOLD_DOT_H
