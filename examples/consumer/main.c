/* Built against an installed qorgraph: folds 6 * 7, and tries 1 / 0, whose
   warning reaches the handler this program gives the error library. */
#include <qorerr.h>
#include <qorgraph.h>

#include <stdio.h>

static void OnWarning(int code, char* text1, int line, char* text2, int extra) {
    (void)text1;
    (void)text2;
    (void)extra;
    printf("warning 0x%08X at line %d\n", (unsigned)code, line);
}

/* An INTEGER literal that takes part in folding. */
static unsigned long Constant(_sgraph* graph, int value) {
    unsigned long node = SnodeInteger(graph, value, 7);
    graph->nodes[node].flags |= SNODE_CONSTANT;
    return node;
}

int main(void) {
    _sgraph* graph;
    unsigned long left, right, product, quotient;
    const REAL64* real;

    QorerrSetWarningHandler(OnWarning);
    MemPoolInit();
    graph = Sgraph(16);
    printf("qorgraph 0x%08lX\n", zm4GRAPHVersion());

    left = Constant(graph, 6);
    right = Constant(graph, 7);
    product = BuildBinaryOperation(graph, OP_MULTIPLY, left, right);
    real = (const REAL64*)graph->nodes[product].value;
    printf("6 * 7 = %.*f\n", real->decimals, real->value);

    left = Constant(graph, 1);
    right = Constant(graph, 0);
    quotient = BuildBinaryOperation(graph, OP_DIVIDE, left, right);
    printf("1 / 0 stays an %s\n", SnodeType2String((NODETYPE)graph->nodes[quotient].type));

    SgraphDelete(graph);
    MemPoolDelete();
    return 0;
}
