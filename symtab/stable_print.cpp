// The symbol-table dump on standard output, one line per item.
#include "stable_internal.h"

#include <cstdio>

namespace {

// How a flag shows in the dump.
const char* YesNo(uint32_t flags, uint32_t bit) {
    return (flags & bit) != 0 ? "YES" : "NO";
}

// The formats are the front end's expected dump text, byte for byte; the
// index and node number are printed as `int`, as the formats say.
void SitemPrint(_stable* table, uint32_t index) {
    _sgraph* graph = table->graph;
    const _sitem& item = table->items[index];
    const int i = static_cast<int>(index);
    const int n = static_cast<int>(item.node);
    const char* marked = YesNo(item.flags, SITEM_MARKED);
    const char* lexvar = YesNo(item.flags, SITEM_LEXVAR);
    SitemCheckNamed("StablePrint", table, index);
    if (SnodeAt(graph, item.node).type == NODE_IDENTIFIER) {
        StableCheckName("StablePrint", graph, item.node, "the item's node");
        std::printf("%4d: node: %4d  marked: %3s lexvar: %3s id: %s\n", i, n, marked, lexvar,
                    SnodeName(graph, item.node));
    } else if (SnodeIsNamedAlias(graph, item.node)) {
        StableCheckName("StablePrint", graph, SnodeAt(graph, item.node).right,
                        "the alias's identifier");
        std::printf("%4d: node: %4d  marked: %3s lexvar: %3s alias: %s\n", i, n, marked, lexvar,
                    SnodeName(graph, SnodeAt(graph, item.node).right));
    } else {
        std::printf("%4d: node: %4d  marked: %3s lexvar: %3s alias: macro\n", i, n, marked, lexvar);
    }
}

} // namespace

extern "C" {

// Flushed before it returns, as the graph dump (graph/dump.cpp).
QOR_API void QOR_CALL StablePrint(_stable* table) {
    StableCheck(__func__, table);
    if (table->start == table->count)
        std::printf("***table empty***\n");
    for (uint32_t i = table->start; i < table->count; ++i)
        SitemPrint(table, i);
    std::fflush(stdout);
}

} // extern "C"
