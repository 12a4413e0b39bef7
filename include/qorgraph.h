/*
 * qorgraph: the syntax-graph library of a compiler front end.
 *
 * Graphs and nodes, constant folding, symbol tables and string pools behind a
 * plain C interface. Include this header; it brings in every family.
 */
#ifndef QORGRAPH_H
#define QORGRAPH_H

#include "qorgraph/api.h"
#include "qorgraph/graph.h"
#include "qorgraph/fold.h"
#include "qorgraph/symtab.h"
#include "qorgraph/pool.h"

#endif /* QORGRAPH_H */
