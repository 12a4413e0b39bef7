/* The print exports leave nothing in the C runtime's buffer: run with its
   standard output redirected to a file, the program calls each one and then
   reads the size of that file from the system (not through the C runtime),
   writing "<export> <size>" on standard error. print_flushed.cmake checks
   that each export grew the file and that the file held, when the last one
   returned, every byte it holds at exit. The program itself writes nothing
   to standard output. */
#include <qorgraph.h>

#include <stdio.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

/* The size of the file standard output is redirected to, or -1. */
static long OutputFileSize(void) {
#if defined(_WIN32)
    LARGE_INTEGER size;
    if (!GetFileSizeEx(GetStdHandle(STD_OUTPUT_HANDLE), &size))
        return -1;
    return (long)size.QuadPart;
#else
    struct stat status;
    if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return (long)status.st_size;
#endif
}

static _sgraph* graph;
static _stable* table;

static void PrintGraph(void) {
    SgraphPrint(graph);
}

static void PrintTable(void) {
    StablePrint(table);
}

/* Every export that prints to standard output. */
static const struct {
    const char* name;
    void (*print)(void);
} PRINTS[] = {
    {"SgraphPrint", PrintGraph},
    {"StablePrint", PrintTable},
};

int main(void) {
    size_t i;
    MemPoolInit();
    graph = Sgraph(16);
    table = Stable(8, graph);
    Sitem(table, SnodeIdentifier(graph, MPAlloc("alpha", sizeof "alpha"), 3), 0);
    Sitem(table, SnodeIdentifier(graph, MPAlloc("beta", sizeof "beta"), 4), 0);
    SnodeAppendNext(graph, 1, SnodeInteger(graph, 42, 5));
    for (i = 0; i < sizeof PRINTS / sizeof PRINTS[0]; ++i) {
        PRINTS[i].print();
        fprintf(stderr, "%s %ld\n", PRINTS[i].name, OutputFileSize());
    }
    StableDelete(table);
    SgraphDelete(graph);
    MemPoolDelete();
    return 0;
}
