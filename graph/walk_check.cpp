// The checked build's walk over a sub-graph: a depth-first search that keeps
// the nodes on the current path and those already finished, so that a link
// back to the path (a cycle) is told from a node reached twice (a shared
// node, which is no fault). Nodes are coloured in a small hash table of
// their own, so the cost follows the nodes reached, never the graph's size.
#include "walk_check.h"

#include "checked.h"
#include "graph_internal.h"

#include "util/stack.h"

namespace {

enum class Colour : uint8_t { UNSEEN, ON_PATH, DONE };

struct ColourSlot {
    uint32_t node; // 0: an empty slot (node 0 is never walked)
    Colour colour;
};

// Open addressing, linear probing, at most half full.
struct ColourTable {
    ColourSlot* slots;
    uint32_t capacity; // a power of two
    uint32_t size;
};

constexpr uint32_t COLOUR_FIRST_SLOTS = 64;

uint32_t ColourHash(uint32_t node, uint32_t capacity) {
    return (node * 2654435761u) & (capacity - 1);
}

ColourSlot& ColourFind(ColourTable& table, uint32_t node) {
    uint32_t at = ColourHash(node, table.capacity);
    while (table.slots[at].node != 0 && table.slots[at].node != node)
        at = (at + 1) & (table.capacity - 1);
    return table.slots[at];
}

ColourTable ColourTableNew(uint32_t capacity) {
    ColourTable table{HostAllocArray<ColourSlot>(capacity), capacity, 0};
    for (uint32_t i = 0; i < capacity; ++i)
        table.slots[i] = ColourSlot{0, Colour::UNSEEN};
    return table;
}

void ColourSet(ColourTable& table, uint32_t node, Colour colour) {
    if (2 * (table.size + 1) > table.capacity) {
        ColourTable grown = ColourTableNew(table.capacity * 2);
        for (uint32_t i = 0; i < table.capacity; ++i) {
            if (table.slots[i].node != 0)
                ColourFind(grown, table.slots[i].node) = table.slots[i];
        }
        grown.size = table.size;
        ndbgfree(table.slots);
        table = grown;
    }
    ColourSlot& slot = ColourFind(table, node);
    if (slot.node == 0) {
        slot.node = node;
        ++table.size;
    }
    slot.colour = colour;
}

Colour ColourOf(ColourTable& table, uint32_t node) {
    return ColourFind(table, node).colour;
}

// One link of a node as the walk sees it: where it leads, its name in a
// report, and whether the walk goes on from there or only reads that node.
struct WalkLink {
    uint32_t to;
    const char* name;
    bool descends;
};

constexpr unsigned WALK_MAX_LINKS = 8;

// The loop record's fields in the order cloning follows them.
constexpr const char* LOOP_FIELD_NAMES[] = {"loop record's extra", "loop record's init",
                                            "loop record's test", "loop record's step",
                                            "loop record's body"};
constexpr unsigned LOOP_FIELD_COUNT = sizeof LOOP_FIELD_NAMES / sizeof LOOP_FIELD_NAMES[0];

// The links of `node` that `walk` follows, in `links`; answers how many.
unsigned WalkLinks(_sgraph* graph, uint32_t node, SgraphWalk walk, WalkLink* links) {
    const _snode& record = SnodeAt(graph, node);
    unsigned count = 0;
    switch (walk) {
    case SgraphWalk::CLONE: {
        links[count++] = {record.left, "left link", true};
        links[count++] = {record.right, "right link", true};
        links[count++] = {record.next, "next link", true};
        switch (NodeValueWord(record.type)) {
        case ValueWord::NONE:
        case ValueWord::NUMBER:
        case ValueWord::TEXT:
        case ValueWord::REAL:
            break;
        case ValueWord::NODE_INDEX:
            links[count++] = {static_cast<uint32_t>(record.value), "value word", true};
            break;
        case ValueWord::LOOP:
            // A loop node made with the generic Snode has no record to follow.
            if (record.value != 0) {
                const _siter* loop = SnodeLoop(graph, node);
                const uint32_t fields[] = {loop->extra, loop->init, loop->test, loop->step,
                                           loop->body};
                for (unsigned i = 0; i < LOOP_FIELD_COUNT; ++i)
                    links[count++] = {fields[i], LOOP_FIELD_NAMES[i], true};
            }
            break;
        }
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
    ColourTable colours = ColourTableNew(COLOUR_FIRST_SLOTS);
    HostStack<WalkFrame> stack{};
    ColourSet(colours, static_cast<uint32_t>(root), Colour::ON_PATH);
    HostStackPush(stack, WalkFrame{static_cast<uint32_t>(root), 0});
    while (!HostStackEmpty(stack)) {
        const WalkFrame frame = HostStackTop(stack);
        WalkLink links[WALK_MAX_LINKS];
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
    ndbgfree(colours.slots);
}
