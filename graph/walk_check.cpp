// The checked build's walk over a sub-graph: a depth-first search that keeps
// the nodes on the current path and those already finished, so that a link
// back to the path (a cycle) is told from a node reached twice (a shared
// node, which is no fault). Nodes are coloured in an open table of their own
// (util/open_table.h), so the cost follows the nodes reached, never the
// graph's size.
#include "walk_check.h"

#include "checked.h"
#include "graph_internal.h"
#include "links.h"

#include "util/open_table.h"
#include "util/stack.h"

namespace {

enum class Colour : uint8_t { UNSEEN, ON_PATH, DONE };

struct ColourSlot {
    uint32_t node; // 0: an empty slot (node 0 is never walked)
    Colour colour;
};

// Slots of a walk's first table; it doubles as the walk reaches more nodes.
constexpr uint32_t COLOUR_FIRST_SLOTS = 64;

uint32_t ColourHash(uint32_t node) {
    return node * 2654435761u;
}

bool OpenSlotEmpty(const ColourSlot& slot) {
    return slot.node == 0;
}

uint32_t OpenSlotHash(const ColourSlot& slot) {
    return ColourHash(slot.node);
}

ColourSlot* ColourFind(const OpenTable<ColourSlot>& table, uint32_t node) {
    return OpenTableProbe(table, ColourHash(node),
                          [node](const ColourSlot& slot) { return slot.node == node; });
}

void ColourSet(OpenTable<ColourSlot>& table, uint32_t node, Colour colour) {
    ColourSlot* slot = ColourFind(table, node);
    if (OpenSlotEmpty(*slot)) {
        *slot = {node, colour};
        OpenTableFilled(table);
        return;
    }
    slot->colour = colour;
}

Colour ColourOf(const OpenTable<ColourSlot>& table, uint32_t node) {
    return ColourFind(table, node)->colour;
}

// One link of a node as the walk sees it: where it leads, its name in a
// report, and whether the walk goes on from there or only reads that node.
struct WalkLink {
    uint32_t to;
    const char* name;
    bool descends;
};

// The links of `node` that `walk` follows, in `links`; answers how many.
unsigned WalkLinks(_sgraph* graph, uint32_t node, SgraphWalk walk,
                   WalkLink (&links)[SNODE_MOST_LINKS]) {
    const _snode& record = SnodeAt(graph, node);
    unsigned count = 0;
    switch (walk) {
    case SgraphWalk::CLONE: {
        SnodeLink all[SNODE_MOST_LINKS];
        const unsigned linked = SnodeLinksOf(record, all);
        for (; count < linked; ++count)
            links[count] = {all[count].to, all[count].name, true};
        break;
    }
    case SgraphWalk::REFOLD:
        if (record.type == NODE_OPERATOR) {
            links[count++] = {record.left, "left link", true};
            links[count++] = {record.right, "right link", true};
        } else if (record.type == NODE_FUNCALL) {
            links[count++] = {record.left, "left link", false};
        }
        break;
    }
    return count;
}

struct WalkFrame {
    uint32_t node;
    uint8_t link; // the next of its links to look at
};

} // namespace

void SgraphCheckWalk(const char* where, _sgraph* graph, unsigned long root, SgraphWalk walk) {
    if (root == 0)
        return;
    SnodeCheckInUse(where, graph, root, "node");
    OpenTable<ColourSlot> colours{};
    OpenTableCreate(colours, COLOUR_FIRST_SLOTS);
    HostStack<WalkFrame> stack{};
    ColourSet(colours, static_cast<uint32_t>(root), Colour::ON_PATH);
    HostStackPush(stack, WalkFrame{static_cast<uint32_t>(root), 0});
    while (!HostStackEmpty(stack)) {
        const WalkFrame frame = HostStackTop(stack);
        WalkLink links[SNODE_MOST_LINKS];
        const unsigned count = WalkLinks(graph, frame.node, walk, links);
        if (frame.link == count) {
            ColourSet(colours, frame.node, Colour::DONE);
            HostStackPop(stack);
            continue;
        }
        ++HostStackTop(stack).link;
        const WalkLink& link = links[frame.link];
        if (link.to == 0)
            continue;
        SnodeCheckLink(where, graph, frame.node, link.name, link.to);
        if (!link.descends)
            continue;
        switch (ColourOf(colours, link.to)) {
        case Colour::ON_PATH:
            QorFail(where, "the %s of node %lu leads back to node %lu: a cycle", link.name,
                    static_cast<unsigned long>(frame.node), static_cast<unsigned long>(link.to));
        case Colour::DONE:
            continue;
        case Colour::UNSEEN:
            ColourSet(colours, link.to, Colour::ON_PATH);
            HostStackPush(stack, WalkFrame{link.to, 0});
            continue;
        }
    }
    HostStackFree(stack);
    OpenTableDestroy(colours);
}
