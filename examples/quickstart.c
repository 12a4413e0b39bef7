/* Quick start: build 1 + 2, which folds into 3 as it is built, and print the graph. */
#include <qorgraph.h>

#include <stdio.h>

int main(void) {
    _sgraph* graph;
    unsigned long one, two, sum;

    MemPoolInit(); /* first: folded texts and reals are interned in the pool */
    graph = Sgraph(16);

    /* A literal takes part in folding once the front end sets its constant flag. */
    one = SnodeInteger(graph, 1, 1);
    graph->nodes[one].flags |= SNODE_CONSTANT;
    two = SnodeInteger(graph, 2, 1);
    graph->nodes[two].flags |= SNODE_CONSTANT;

    sum = BuildBinaryOperation(graph, OP_ADD, one, two);
    /* Reach nodes by index, afresh after every call that creates nodes: the array may move. */
    printf("1 + 2 is node %lu: %s %d\n", sum, SnodeType2String((NODETYPE)graph->nodes[sum].type),
           (int)graph->nodes[sum].value);
    SgraphPrint(graph);

    SgraphDelete(graph);
    MemPoolDelete();
    return 0;
}
