// Marking the items of a symbol table: by name, all of them, or all that are
// not lexically scoped. Marks are only ever set, on the item and on its node.
#include "stable_internal.h"

#include "util/ascii.h"

namespace {

// Equal when the names agree, up to ASCII case, through the terminating zero.
bool SnameEqual(const char* a, const char* b) {
    return AsciiCompareNoCase(a, b) == 0;
}

// The mark goes on the item's own node: for an alias the ALIAS node, not the
// identifier under it.
void SitemMark(const char* where, _stable* table, uint32_t index) {
    SitemCheck(where, table, index);
    _sitem& item = table->items[index];
    item.flags |= SITEM_MARKED;
    SnodeAt(table->graph, item.node).flags |= SNODE_MARKED;
}

// True when item `index` answers to `name`. An alias given by a macro could
// stand for any name, so it always answers.
bool SitemMatches(_stable* table, uint32_t index, const char* name) {
    _sgraph* graph = table->graph;
    const uint32_t node = table->items[index].node;
    SitemCheckNamed("StableMark", table, index);
    if (SnodeAt(graph, node).type == NODE_ALIAS) {
        if (!SnodeIsNamedAlias(graph, node))
            return true;
        const uint32_t right = SnodeAt(graph, node).right;
        StableCheckName("StableMark", graph, right, "the alias's identifier");
        return SnameEqual(SnodeName(graph, right), name);
    }
    StableCheckName("StableMark", graph, node, "the item's node");
    return SnameEqual(SnodeName(graph, node), name);
}

} // namespace

extern "C" {

// `node` must carry a name in its value word (an IDENTIFIER); a linear pass,
// there is no index by name.
QOR_API void QOR_CALL StableMark(_stable* table, unsigned long node) {
    SgraphCheckPointer(__func__, table, "table");
    SgraphCheckPointer(__func__, table->graph, "table's graph");
    StableCheckCurrent(__func__, table);
    SnodeCheckInUse(__func__, table->graph, node, "node");
    StableCheckName(__func__, table->graph, static_cast<uint32_t>(node), "node");
    const char* name = SnodeName(table->graph, static_cast<uint32_t>(node));
    for (uint32_t i = table->start; i < table->count; ++i) {
        if (SitemMatches(table, i, name))
            SitemMark(__func__, table, i);
    }
}

QOR_API void QOR_CALL StableMarkAll(_stable* table) {
    StableCheck(__func__, table);
    for (uint32_t i = table->start; i < table->count; ++i)
        SitemMark(__func__, table, i);
}

// Lexically scoped variables are resolved by the front end itself.
QOR_API void QOR_CALL StableMarkAllNotLexicalScoped(_stable* table) {
    StableCheck(__func__, table);
    for (uint32_t i = table->start; i < table->count; ++i) {
        if ((table->items[i].flags & SITEM_LEXVAR) == 0)
            SitemMark(__func__, table, i);
    }
}

} // extern "C"
