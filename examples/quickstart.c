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
    SnodeMarkConstant(graph, one);
    two = SnodeInteger(graph, 2, 1);
    SnodeMarkConstant(graph, two);

    sum = BuildBinaryOperation(graph, OP_ADD, one, two);
    /* Reach nodes by graph and index, never by a kept pointer: the array may move. */
    printf("1 + 2 is node %lu: %s %d\n", sum, SnodeType2String(SnodeTypeOf(graph, sum)),
           (int)SnodeValueOf(graph, sum));
    SgraphPrint(graph);

    SgraphDelete(graph);
    MemPoolDelete();
    return 0;
}
