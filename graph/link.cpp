// Node linking: setting the left, right and next links of a node, and
// appending to a next- or left-chain.
#include "graph_internal.h"

namespace {

using LinkField = uint32_t _snode::*;

unsigned long SnodeSetLink(_sgraph* graph, unsigned long node, LinkField field,
                           unsigned long value) {
    if (!SnodeLinkable(graph, node))
        return 0;
    SnodeAt(graph, node).*field = static_cast<uint32_t>(value);
    return node;
}

// Walks the chain of `field` links from `list` to its last member and links
// `node` there. The walk is as long as the chain; the chain must be acyclic.
unsigned long SnodeAppend(_sgraph* graph, unsigned long list, LinkField field, unsigned long node) {
    if (!SnodeLinkable(graph, list) || !SnodeLinkable(graph, node))
        return 0;
    unsigned long last = list;
    while (SnodeAt(graph, last).*field != 0)
        last = SnodeAt(graph, last).*field;
    SnodeAt(graph, last).*field = static_cast<uint32_t>(node);
    return list;
}

} // namespace

extern "C" {

QOR_API unsigned long QOR_CALL SnodeSetNext(_sgraph* graph, unsigned long node,
                                            unsigned long next) {
    return SnodeSetLink(graph, node, &_snode::next, next);
}

QOR_API unsigned long QOR_CALL SnodeSetLeft(_sgraph* graph, unsigned long node,
                                            unsigned long left) {
    return SnodeSetLink(graph, node, &_snode::left, left);
}

QOR_API unsigned long QOR_CALL SnodeSetRight(_sgraph* graph, unsigned long node,
                                             unsigned long right) {
    return SnodeSetLink(graph, node, &_snode::right, right);
}

QOR_API unsigned long QOR_CALL SnodeSetLeftRight(_sgraph* graph, unsigned long node,
                                                 unsigned long left, unsigned long right) {
    if (SnodeSetLink(graph, node, &_snode::left, left) == 0)
        return 0;
    return SnodeSetLink(graph, node, &_snode::right, right);
}

QOR_API unsigned long QOR_CALL SnodeAppendNext(_sgraph* graph, unsigned long list,
                                               unsigned long node) {
    return SnodeAppend(graph, list, &_snode::next, node);
}

QOR_API unsigned long QOR_CALL SnodeAppendLeft(_sgraph* graph, unsigned long list,
                                               unsigned long node) {
    return SnodeAppend(graph, list, &_snode::left, node);
}

} // extern "C"
