/* Every export that reads a REAL, over REAL64 records of every class of bit
   pattern, in the state the library itself leaves after a fold on the home
   platform: x87 control word 0x0322, the invalid, zero-divide, overflow and
   underflow traps unmasked. No call may trap, and each must leave that state
   with no flag raised (a raised flag would trap at the caller's next
   floating-point instruction). A trap ends the program, which fails the test.
   The first case is the reproducer: a subnormal record printed after one
   folded division. */
#include <qorerr.h>
#include <qorgraph.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The x87 control word after a fold, its defined fields (bit 6 is reserved
   and reads as 1), and the six exception flags of the status word. */
#define X87_DEFAULT_CONTROL 0x0322u
#define X87_CONTROL_FIELDS  0x1F3Fu
#define X87_EXCEPTION_FLAGS 0x3Fu

static const uint64_t CLASSES[] = {
    0x0000000000000001ull, /* the smallest subnormal */
    0x8000000000000001ull, /* its negative */
    0x000FFFFFFFFFFFFFull, /* the largest subnormal */
    0x000730D67819E8D2ull, /* 1e-308, subnormal too */
    0x0000000000000000ull, /* 0 */
    0x8000000000000000ull, /* -0.0 */
    0x3FF0000000000000ull, /* 1 */
    0xBFF0000000000000ull, /* -1 */
    0x3FE0000000000000ull, /* 0.5 */
    0x41DFFFFFFFC00000ull, /* INT_MAX */
    0xC1E0000000000000ull, /* INT_MIN */
    0x7FE1CCF385EBC8A0ull, /* 1e308 */
    0x7FEFFFFFFFFFFFFFull, /* the largest double */
    0x0010000000000000ull, /* the smallest normal */
    0x7FF0000000000000ull, /* +inf */
    0xFFF0000000000000ull, /* -inf */
    0x7FF8000000000000ull, /* a quiet NaN */
    0xFFF8000000000000ull, /* a negative quiet NaN */
    0x7FF0000000000001ull, /* a signalling NaN */
    0xFFF4000000000000ull, /* a negative signalling NaN */
};
#define CLASS_COUNT (sizeof CLASSES / sizeof CLASSES[0])

/* Every binary code with a row in the folder, and the unary ones. */
static const int BINARY_CODES[] = {QOR_BINARY_OPERATOR_CODES};
static const int UNARY_CODES[] = {QOR_UNARY_OPERATOR_CODES};
#define COUNT(a) (sizeof a / sizeof a[0])

static REAL64 records[CLASS_COUNT];
static int failures;
static long warnings;

static void CountWarning(int code, char* text1, int line, char* text2, int extra) {
    (void)code, (void)text1, (void)line, (void)text2, (void)extra;
    ++warnings;
}

static unsigned short X87Control(void) {
    unsigned short control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

static unsigned short X87Status(void) {
    unsigned short status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}

/* The state after `what` of class `index`: 0x0322 and no flag raised. */
static void Check(const char* what, size_t index) {
    const unsigned control = X87Control() & X87_CONTROL_FIELDS;
    const unsigned status = X87Status() & X87_EXCEPTION_FLAGS;
    if (control != X87_DEFAULT_CONTROL || status != 0) {
        printf("FAIL %s, class %u: control 0x%04X, flags 0x%02X\n", what, (unsigned)index, control,
               status);
        ++failures;
        /* Back to a state the next check can tell apart. */
        __asm__ volatile("fnclex");
    }
}

static unsigned long Constant(_sgraph* graph, unsigned long node) {
    graph->nodes[node].flags = SNODE_CONSTANT;
    return node;
}

static unsigned long Real(_sgraph* graph, size_t index) {
    return Constant(graph, SnodeReal(graph, &records[index], 7));
}

/* One folded division of two INTEGER constants: the state a fold leaves. */
static void Fold(_sgraph* graph) {
    unsigned long one = Constant(graph, SnodeInteger(graph, 1, 1));
    unsigned long two = Constant(graph, SnodeInteger(graph, 2, 1));
    BuildBinaryOperation(graph, OP_DIVIDE, one, two);
}

/* An item of a constant list with value `value`, written or not. */
static unsigned long Item(_sgraph* graph, unsigned long value, int written) {
    unsigned long item = Snode(graph, NODE_IDENTIFIER, 7);
    graph->nodes[item].right = (uint32_t)value;
    graph->nodes[item].origin = written ? SNODE_VALUE_WRITTEN : 0;
    return item;
}

static void Lists(_sgraph* graph, size_t c) {
    int status = 0;
    unsigned long first, second, sum;
    /* Unwritten values: renumbered from the first. */
    first = Item(graph, Real(graph, c), 0);
    second = Item(graph, Real(graph, c), 0);
    graph->nodes[first].left = (uint32_t)second;
    SnodeConst(graph, first, 7, &status);
    Check("SnodeConst renumbering", c);
    /* One written value: the largest written value read, then renumbered. */
    first = Item(graph, Real(graph, c), 1);
    second = Item(graph, Real(graph, 4), 0);
    graph->nodes[first].left = (uint32_t)second;
    SnodeConst(graph, first, 7, &status);
    Check("SnodeConst written value", c);
    /* A value re-folded: the REAL plus 1. */
    sum = SnodeOperator(graph, OP_ADD, 7);
    SnodeSetLeftRight(graph, sum, Real(graph, c), Real(graph, 6));
    first = Item(graph, sum, 0);
    SnodeConst(graph, first, 7, &status);
    Check("SnodeConst re-folding", c);
}

static void Class(size_t c) {
    _sgraph* graph = Sgraph(16);
    _sgraph* copy = Sgraph(16);
    unsigned long real, target;
    size_t other, code;

    real = Real(graph, c);
    Fold(graph);
    Check("a fold", c);
    SgraphPrint(graph);
    Check("SgraphPrint", c);
    for (code = 0; code < COUNT(BINARY_CODES); ++code) {
        for (other = 0; other < CLASS_COUNT; ++other) {
            BuildBinaryOperation(graph, BINARY_CODES[code], Real(graph, c), Real(graph, other));
            Check("BuildBinaryOperation REAL, REAL", c);
        }
        BuildBinaryOperation(graph, BINARY_CODES[code], Real(graph, c),
                             Constant(graph, SnodeInteger(graph, 3, 7)));
        Check("BuildBinaryOperation REAL, INTEGER", c);
        BuildBinaryOperation(graph, BINARY_CODES[code], Constant(graph, SnodeInteger(graph, 3, 7)),
                             Real(graph, c));
        Check("BuildBinaryOperation INTEGER, REAL", c);
    }
    for (code = 0; code < COUNT(UNARY_CODES); ++code) {
        BuildUnaryOperation(graph, UNARY_CODES[code], Real(graph, c));
        Check("BuildUnaryOperation", c);
    }
    Lists(graph, c);
    target = SnodeInteger(graph, 0, 7);
    SnodeReplWithConst(graph, target, real);
    Check("SnodeReplWithConst", c);
    SgraphClone(graph, real, copy);
    Check("SgraphClone", c);
    SgraphPrint(copy);
    Check("SgraphPrint of the copy", c);
    SgraphPrint(graph);
    Check("SgraphPrint after the folds", c);
    SgraphDelete(copy);
    SgraphDelete(graph);
}

int main(void) {
    size_t c;
    for (c = 0; c < CLASS_COUNT; ++c) {
        memset(&records[c], 0, sizeof records[c]);
        memcpy(&records[c].value, &CLASSES[c], sizeof CLASSES[c]);
        records[c].digits = -1;
        records[c].decimals = 1;
    }
    QorerrSetWarningHandler(CountWarning);
    MemPoolInit();
    for (c = 0; c < CLASS_COUNT; ++c)
        Class(c);
    MemPoolDelete();
    QorerrSetWarningHandler(NULL);
    printf("%u classes, %ld warnings, %d failures\n", (unsigned)CLASS_COUNT, warnings, failures);
    return failures == 0 ? 0 : 1;
}
