/* The stale pointer of the README, on the quick start's graph of 16 records:
   a node's address kept across a constructor, then written through. The checked
   build moves the small array at the constructor, so the write lands in a
   released block, which AddressSanitizer and valgrind report. */
#include <qorgraph.h>

#include <stdio.h>

int main(void) {
    _sgraph* graph = Sgraph(16);
    unsigned long one = SnodeInteger(graph, 1, 1);
    unsigned long two;
    _snode* p = &graph->nodes[one];  /* an address into the array ... */
    two = SnodeInteger(graph, 2, 1); /* ... which this call may move */
    p->flags |= SNODE_CONSTANT;      /* writes the old array: the flag is lost */
    printf("node %lu: flag %s\n", two,
           (graph->nodes[one].flags & SNODE_CONSTANT) != 0 ? "kept" : "lost");
    SgraphDelete(graph);
    return 0;
}
