/* A front end as a Windows host builds it: compiled in the MSVC ABI, linked
   by lld-link against the zip's import libraries (qorgraph.lib) and its own
   qorerr.dll, on msvcr120.dll. run.sh builds and runs it under wine.
     consumer layout   prints the records' layout as this compiler sees them
                       (layout_table.c), for run.sh to compare with the
                       library's build;
     consumer checked  breaks a precondition: the checked DLL reports it;
     consumer          the tour below; its output, redirected to a file, is
                       compared with consumer.out.
   Every check that fails prints "FAILED: <what>" and the program ends 1. */
#include <qorerr.h>
#include <qorgraph.h>

#include "crt.h"
#include "layout_table.c"

/* The record the library was built with on Windows: 36 bytes, 32-bit
   pointers. The table in layout_fields.h checks each field. */
_Static_assert(sizeof(_snode) == 36, "the node record of the Windows build");

/* The host's qorerr.dll counts its resizings (qorerr.c). */
__declspec(dllimport) long QORERR_CALL HostReallocations(void);

static int failures;

static void Check(int holds, const char* what) {
    if (!holds) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

static int warnings_seen;
static int last_warning;

static void OnWarning(int code, char* text1, int line, char* text2, int extra) {
    (void)text1;
    (void)text2;
    (void)extra;
    ++warnings_seen;
    last_warning = code;
    printf("host: warning 0x%08X at line %d\n", (unsigned)code, line);
}

/* A literal that takes part in folding. */
static unsigned long Constant(_sgraph* graph, unsigned long node) {
    graph->nodes[node].flags |= SNODE_CONSTANT;
    return node;
}

static unsigned long FoldIntegers(_sgraph* graph) {
    unsigned long left = Constant(graph, SnodeInteger(graph, 1, 10));
    unsigned long right = Constant(graph, SnodeInteger(graph, 2, 10));
    unsigned long sum = BuildBinaryOperation(graph, OP_ADD, left, right);
    Check(graph->nodes[sum].type == NODE_INTEGER && graph->nodes[sum].value == 3,
          "1 + 2 folds to 3");
    printf("host: 1 + 2 = %s %ld\n", SnodeType2String((NODETYPE)graph->nodes[sum].type),
           (long)graph->nodes[sum].value);
    return sum;
}

static REAL64 two_and_a_half = {2.5, 1, 1};
static REAL64 four = {4.0, 1, 1};

static unsigned long FoldReals(_sgraph* graph) {
    unsigned long left = Constant(graph, SnodeReal(graph, &two_and_a_half, 11));
    unsigned long right = Constant(graph, SnodeReal(graph, &four, 11));
    unsigned long product = BuildBinaryOperation(graph, OP_MULTIPLY, left, right);
    const REAL64* real = (const REAL64*)graph->nodes[product].value;
    Check(graph->nodes[product].type == NODE_REAL && real->value == 10.0, "2.5 * 4.0 folds to 10");
    printf("host: 2.5 * 4.0 = %s %.*f\n", SnodeType2String((NODETYPE)graph->nodes[product].type),
           real->decimals, real->value);
    return product;
}

static char text_ab[] = "ab";
static char text_cd[] = "cd";

static unsigned long FoldStrings(_sgraph* graph) {
    unsigned long left = Constant(graph, SnodeString(graph, text_ab, 12));
    unsigned long right = Constant(graph, SnodeString(graph, text_cd, 12));
    unsigned long joined = BuildBinaryOperation(graph, OP_ADD, left, right);
    const char* text = (const char*)graph->nodes[joined].value;
    Check(graph->nodes[joined].type == NODE_STRING && strcmp(text, "abcd") == 0,
          "\"ab\" + \"cd\" folds to \"abcd\"");
    printf("host: \"ab\" + \"cd\" = %s \"%s\"\n",
           SnodeType2String((NODETYPE)graph->nodes[joined].type), text);
    return joined;
}

/* 1 / 0 stays an operation and warns through this program's qorerr.dll. */
static unsigned long DivideByZero(_sgraph* graph) {
    unsigned long left = Constant(graph, SnodeInteger(graph, 1, 13));
    unsigned long right = Constant(graph, SnodeInteger(graph, 0, 13));
    unsigned long quotient = BuildBinaryOperation(graph, OP_DIVIDE, left, right);
    Check(graph->nodes[quotient].type == NODE_OPERATOR, "1 / 0 stays an operation");
    Check(warnings_seen == 1 && last_warning == QOR_WARNING_FP_FAULT,
          "1 / 0 warns through the host's qorerr.dll");
    return quotient;
}

/* The size of the file standard output is redirected to. */
static long long OutputSize(void) {
    long long size = -1;
    if (!GetFileSizeEx(GetStdHandle(QOR_STD_OUTPUT_HANDLE), &size))
        return -1;
    return size;
}

static int Tour(void) {
    const unsigned long expected_version = QOR_EXPECTED_VERSION;
    unsigned long version = zm4GRAPHVersion();
    _sgraph* graph;
    _sgraph* copy;
    unsigned long quotient, cloned;
    long reallocations;
    long long before, after;

    printf("host: qorgraph 0x%08lX\n", version);
    Check(version == expected_version, "the version function answers the zip's version");

    QorerrSetWarningHandler(OnWarning);
    MemPoolInit();
    graph = Sgraph(16);
    Check(QorerrBlocksInUse() > 0, "the library allocates through the host's qorerr.dll");
    FoldIntegers(graph);
    FoldReals(graph);
    FoldStrings(graph);
    quotient = DivideByZero(graph);

    /* Room for two records: the clone grows the array through ndbgrealloc. */
    copy = Sgraph(2);
    reallocations = HostReallocations();
    cloned = SgraphClone(graph, quotient, copy);
    Check(HostReallocations() > reallocations, "the graph grows through the host's ndbgrealloc");
    Check(cloned != 0 && copy->nodes[cloned].type == NODE_OPERATOR &&
              copy->nodes[copy->nodes[cloned].left].type == NODE_INTEGER &&
              copy->nodes[copy->nodes[cloned].right].type == NODE_INTEGER &&
              copy->nodes[cloned].value == graph->nodes[quotient].value,
          "the clone of 1 / 0 is the same operation on copies of its operands");

    /* A host on another C runtime flushes its own stream before a print
       call; the library has flushed its own when the call returns. */
    printf("host: before the dump\n");
    fflush(stdout);
    before = OutputSize();
    SgraphPrint(copy);
    after = OutputSize();
    printf("host: after the dump\n");
    Check(after > before, "the dump is in the file when SgraphPrint returns");

    SgraphDelete(copy);
    SgraphDelete(graph);
    MemPoolDelete();
    Check(QorerrBlocksInUse() == 0, "every block went back to the host's qorerr.dll");
    printf("host: %s\n", failures == 0 ? "all checks hold" : "some checks failed");
    return failures == 0 ? 0 : 1;
}

/* An operand that is not a node: the checked DLL stops at it. */
static int BreakAPrecondition(void) {
    _sgraph* graph;
    MemPoolInit();
    graph = Sgraph(8);
    BuildBinaryOperation(graph, OP_ADD, SnodeInteger(graph, 1, 1), 100000);
    printf("host: the release DLL does not check the operand\n");
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "layout") == 0) {
        LayoutPrint(printf);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "checked") == 0)
        return BreakAPrecondition();
    return Tour();
}
