/* The smallest front end: make a graph, add a few nodes, link them into the
   tree of `total := 1 + 2` and print what was made. */
#include <qorgraph.h>

#include <stdio.h>

int main(void) {
    char name[] = "total";
    _sgraph* graph = Sgraph(16);
    unsigned long target = SnodeIdentifier(graph, name, 1);
    unsigned long one = SnodeInteger(graph, 1, 1);
    unsigned long two = SnodeInteger(graph, 2, 1);
    unsigned long plus = SnodeOperator(graph, '+', 1);
    unsigned long i;

    SnodeSetLeftRight(graph, plus, one, two);
    SnodeSetNext(graph, target, plus);

    printf("qorgraph version 0x%08lX, %u nodes in use\n", zm4GRAPHVersion(),
           (unsigned)graph->count);
    for (i = 0; i < graph->count; ++i) {
        /* Look the node up by index each time: creating nodes may move the array. The
           pointer is used at once and never kept across a call. */
        const _snode* node = &graph->nodes[i];
        printf("#%lu %-10s line %u next %u left %u right %u\n", i,
               SnodeType2String(SnodeTypeOf(graph, i)), (unsigned)node->line, (unsigned)node->next,
               (unsigned)node->left, (unsigned)node->right);
    }
    SgraphDelete(graph);
    return 0;
}
