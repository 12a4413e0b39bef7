/* The public C headers, all of them, as an MSVC-mode compiler reads them:
   run.sh compiles this as C and as C++ at /W4 with warnings as errors. */
#include <qorcfe.h>
#include <qorerr.h>
#include <qorgraph.h>
#include <qorgraph/api.h>
#include <qorgraph/fold.h>
#include <qorgraph/graph.h>
#include <qorgraph/pool.h>
#include <qorgraph/symtab.h>

/* Something to compile: the header's inline helpers and a declaration. */
int QorMsvcHeaderUnit(_sgraph* graph, unsigned long node) {
    SnodeMarkConstant(graph, node);
    return SnodeTypeOf(graph, node) == NODE_INTEGER && zm4GRAPHVersion() != 0;
}
