// Node linking: setting the left, right and next links of a node, and
// appending to a next- or left-chain.
#include "graph_internal.h"
#include "checked.h"

namespace {

using LinkField = uint32_t _snode::*;

// The name of a chain's link in a report.
const char* LinkName(LinkField field) {
    return field == &_snode::next ? "next" : "left";
}

unsigned long SnodeSetLink(_sgraph* graph, unsigned long node, LinkField field,
                           unsigned long value) {
    if (!SnodeLinkable(graph, node))
        return 0;
    SnodeUnpoisonFree(graph, node);
    SnodeAt(graph, node).*field = static_cast<uint32_t>(value);
    return node;
}

// The checked build's walk of the chain from `list`: every link it follows
// leads to a record handed out, the chain returns to none of its members,
// and `node` is not one of them. Answers the last member.
unsigned long SnodeCheckedLast(const char* where, _sgraph* graph, unsigned long list,
                               LinkField field, unsigned long node) {
    SnodeChainWatch watch = SnodeChainWatchFrom(list);
    unsigned long last = list;
    for (;;) {
        if (last == node)
            QorFail(where, "node %lu is already on the %s chain from %lu", node, LinkName(field),
                    list);
        const unsigned long link = SnodeAt(graph, last).*field;
        if (link == 0)
            return last;
        SnodeCheckLink(where, graph, last, field == &_snode::next ? "next link" : "left link",
                       link);
        if (SnodeChainWatchReturns(watch, link))
            QorFail(where, "the %s chain from %lu returns to its member %lu: a cycle",
                    LinkName(field), list, link);
        last = link;
    }
}

// The checked build's look at the chain that hangs from `node` and follows
// it once it is appended: reaching `last` would close a cycle. The look ends
// at a link to a record not handed out, which a later walk reports.
void SnodeCheckAppended(const char* where, _sgraph* graph, LinkField field, unsigned long node,
                        unsigned long last) {
    SnodeChainWatch watch = SnodeChainWatchFrom(node);
    for (unsigned long member = node;;) {
        const unsigned long link = SnodeAt(graph, member).*field;
        if (link == 0 || link >= graph->count)
            return;
        if (link == last)
            QorFail(where, "appending %lu closes a cycle: its %s chain leads back to %lu", node,
                    LinkName(field), last);
        if (SnodeChainWatchReturns(watch, link))
            QorFail(where, "the %s chain from %lu returns to its member %lu: a cycle",
                    LinkName(field), node, link);
        member = link;
    }
}

// Walks the chain of `field` links from `list` to its last member and links
// `node` there. The walk is as long as the chain; the chain must be acyclic.
unsigned long SnodeAppend(const char* where, _sgraph* graph, unsigned long list, LinkField field,
                          unsigned long node) {
    SgraphCheck(where, graph);
    if (!SnodeLinkable(graph, list) || !SnodeLinkable(graph, node))
        return 0;
    SnodeUnpoisonFree(graph, list);
    unsigned long last = list;
    if (SGRAPH_CHECKED) {
        SnodeUnpoisonFree(graph, node);
        last = SnodeCheckedLast(where, graph, list, field, node);
        SnodeCheckAppended(where, graph, field, node, last);
    } else {
        while (SnodeAt(graph, last).*field != 0)
            last = SnodeAt(graph, last).*field;
    }
    SnodeAt(graph, last).*field = static_cast<uint32_t>(node);
    return list;
}

} // namespace

extern "C" {

QOR_API unsigned long QOR_CALL SnodeSetNext(_sgraph* graph, unsigned long node,
                                            unsigned long next) {
    SgraphCheck(__func__, graph);
    return SnodeSetLink(graph, node, &_snode::next, next);
}

QOR_API unsigned long QOR_CALL SnodeSetLeft(_sgraph* graph, unsigned long node,
                                            unsigned long left) {
    SgraphCheck(__func__, graph);
    return SnodeSetLink(graph, node, &_snode::left, left);
}

QOR_API unsigned long QOR_CALL SnodeSetRight(_sgraph* graph, unsigned long node,
                                             unsigned long right) {
    SgraphCheck(__func__, graph);
    return SnodeSetLink(graph, node, &_snode::right, right);
}

QOR_API unsigned long QOR_CALL SnodeSetLeftRight(_sgraph* graph, unsigned long node,
                                                 unsigned long left, unsigned long right) {
    SgraphCheck(__func__, graph);
    if (SnodeSetLink(graph, node, &_snode::left, left) == 0)
        return 0;
    return SnodeSetLink(graph, node, &_snode::right, right);
}

QOR_API unsigned long QOR_CALL SnodeAppendNext(_sgraph* graph, unsigned long list,
                                               unsigned long node) {
    return SnodeAppend(__func__, graph, list, &_snode::next, node);
}

QOR_API unsigned long QOR_CALL SnodeAppendLeft(_sgraph* graph, unsigned long list,
                                               unsigned long node) {
    return SnodeAppend(__func__, graph, list, &_snode::left, node);
}

} // extern "C"
