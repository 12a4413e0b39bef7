/* A front end that supplies its own memory functions: the graph's blocks go
   through them, not through the stand-in's. */
#include <qorgraph.h>

#include <stdio.h>
#include <stdlib.h>

static long mallocs, reallocs, frees;

void* ndbgmalloc(size_t size) {
    ++mallocs;
    return malloc(size ? size : 1);
}

void* ndbgrealloc(void* block, size_t size) {
    ++reallocs;
    return realloc(block, size ? size : 1);
}

void ndbgfree(void* block) {
    if (block) {
        ++frees;
        free(block);
    }
}

int main(void) {
    _sgraph* graph = Sgraph(2);              /* record and array */
    unsigned long loop = SnodeFor(graph, 1); /* grows, then the loop record */
    SgraphDelete(graph);
    printf("own allocator: %ld mallocs, %ld reallocs, %ld frees (loop node %lu)\n", mallocs,
           reallocs, frees, loop);
#if defined(QOR_CHECKED)
    /* The checked build moves the small array at the call and again on the growth (a
       new block each time, the old one freed), and registers the graph in a table of
       its own, released with the last graph. */
    return mallocs == 6 && reallocs == 0 && frees == 6 ? 0 : 1;
#else
    return mallocs == 3 && reallocs == 1 && frees == 3 ? 0 : 1;
#endif
}
