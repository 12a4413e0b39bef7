/* A C front end in miniature, built against the public headers only. */
#include <qorgraph.h>

#include <stdio.h>

/* The do-while makes the macro a single statement, also after an if without braces. It returns 1
   from the function that uses it, so that function must return int. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            printf("check failed: %s (line %d)\n", #condition, __LINE__);                          \
            return 1;                                                                              \
        }                                                                                          \
    } while (0)

int main(void) {
    char name[] = "counter";
    /* At this capacity the first node already makes the array grow, so graph->nodes is read only
       after both constructors have run. */
    _sgraph* graph = Sgraph(2);
    unsigned long id = SnodeIdentifier(graph, name, 3);
    unsigned long one = SnodeInteger(graph, 1, 3);
    CHECK(id == 1 && one == 2);
    CHECK(SnodeSetLeftRight(graph, id, one, 0) == id);
    CHECK(graph->nodes[id].left == one && graph->nodes[one].value == 1);
    /* Two nodes plus the null node give a count of 3. */
    CHECK(graph->nodes[id].line == 3 && graph->count == 3);
    CHECK(zm4GRAPHVersion() == 22675787ul);
    SgraphDelete(graph);
    printf("c consumer: ok\n");
    return 0;
}
