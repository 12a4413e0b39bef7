// What links a node has, described once for everything that follows them
// (the clone, the checked walk): its left, right and next links, then what
// its value word leads to by the type's value word: another node, or the
// five fields of the loop record it owns. The order is the one a recursive
// copy follows.
#ifndef QORGRAPH_GRAPH_LINKS_H
#define QORGRAPH_GRAPH_LINKS_H

#include "nodetype.h"

#include <qorgraph/graph.h>

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// A loop record's node references, in the order they are followed.
using SiterField = uint32_t _siter::*;
inline constexpr SiterField SITER_FIELDS[] = {&_siter::extra, &_siter::init, &_siter::test,
                                              &_siter::step, &_siter::body};
constexpr size_t SITER_FIELD_COUNT = sizeof SITER_FIELDS / sizeof SITER_FIELDS[0];
// Each field's name in a report about the link it holds.
inline constexpr const char* SITER_FIELD_NAMES[SITER_FIELD_COUNT] = {
    "loop record's extra", "loop record's init", "loop record's test", "loop record's step",
    "loop record's body"};

// True for the value words that lead to further nodes.
constexpr bool ValueWordLinks(ValueWord word) {
    switch (word) {
    case ValueWord::NONE:
    case ValueWord::NUMBER:
    case ValueWord::TEXT:
    case ValueWord::REAL:
        return false;
    case ValueWord::NODE_INDEX:
    case ValueWord::LOOP:
        return true;
    }
    return false;
}

// One link of a node: the index it holds (0 for none) and its name in a report.
struct SnodeLink {
    uint32_t to;
    const char* name;
};

// The most links one node has: its three own and a loop record's fields.
constexpr unsigned SNODE_MOST_LINKS = 3 + SITER_FIELD_COUNT;

// Every link of `node` in `links`, in the order a recursive copy follows
// them; answers how many. A loop node made with the generic Snode has no
// record, so no fields to follow.
inline unsigned SnodeLinksOf(const _snode& node, SnodeLink (&links)[SNODE_MOST_LINKS]) {
    unsigned count = 0;
    links[count++] = {node.left, "left link"};
    links[count++] = {node.right, "right link"};
    links[count++] = {node.next, "next link"};
    if (!ValueWordLinks(NodeValueWord(node.type)))
        return count;
    if (NodeValueWord(node.type) == ValueWord::NODE_INDEX) {
        links[count++] = {static_cast<uint32_t>(node.value), "value word"};
    } else if (node.value != 0) {
        const auto* loop = reinterpret_cast<const _siter*>(node.value);
        for (size_t i = 0; i < SITER_FIELD_COUNT; ++i)
            links[count++] = {loop->*SITER_FIELDS[i], SITER_FIELD_NAMES[i]};
    }
    return count;
}

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_LINKS_H
