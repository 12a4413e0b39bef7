// The graphs that cloning, scaling and parsing are timed on, and the walk
// that is the floor of a clone.
#include "fixture.h"

#include <cstdlib>
#include <utility>

namespace {

// The line every node of these shapes carries; any value does.
constexpr int SHAPE_LINE = 3;

char* ShapeName(const std::vector<std::string>& names, uint32_t i) {
    return const_cast<char*>(names[i & (names.size() - 1)].c_str());
}

// The links of a node, in the slot numbering of the walk's entries.
enum class WalkSlot : uint8_t { LEFT = 1, RIGHT, NEXT };

// A pending link of the walk: the shape of the clone's own stack entry
// (the node to visit, the one it hangs from, which link it is).
struct WalkPending {
    uint32_t source;
    uint32_t parent;
    WalkSlot slot;
};

// Entries the walk's stack starts with; it doubles from there, as the clone's does.
constexpr size_t WALK_STACK_FIRST_ITEMS = 64;

struct WalkStack {
    WalkPending* items = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};

void WalkPush(WalkStack& stack, uint32_t source, uint32_t parent, WalkSlot slot) {
    if (source == 0)
        return;
    if (stack.size == stack.capacity) {
        stack.capacity = stack.capacity == 0 ? WALK_STACK_FIRST_ITEMS : stack.capacity * 2;
        void* grown = std::realloc(stack.items, stack.capacity * sizeof(WalkPending));
        if (grown == nullptr)
            std::abort();
        stack.items = static_cast<WalkPending*>(grown);
    }
    stack.items[stack.size++] = {source, parent, slot};
}

} // namespace

unsigned long BenchTreeChildrenFirst(_sgraph* graph, uint32_t nodes,
                                     const std::vector<std::string>& names) {
    // Heap numbering gives the shape (the children of h are 2h and 2h + 1);
    // a stack, not recursion, walks it.
    std::vector<uint32_t> made(nodes + 1, 0);
    std::vector<std::pair<uint32_t, bool>> stack{{1, false}};
    while (!stack.empty()) {
        const auto [h, childrenDone] = stack.back();
        stack.pop_back();
        const uint32_t left = 2 * h;
        const uint32_t right = left + 1;
        if (!childrenDone) {
            stack.emplace_back(h, true);
            if (right <= nodes)
                stack.emplace_back(right, false);
            if (left <= nodes)
                stack.emplace_back(left, false);
            continue;
        }
        if (left > nodes) {
            made[h] =
                static_cast<uint32_t>(SnodeIdentifier(graph, ShapeName(names, h), SHAPE_LINE));
            continue;
        }
        made[h] = static_cast<uint32_t>(SnodeOperator(graph, OP_ADD, SHAPE_LINE));
        SnodeAt(graph, made[h]).left = made[left];
        SnodeAt(graph, made[h]).right = right <= nodes ? made[right] : 0;
    }
    return made[1];
}

unsigned long BenchTreeParentsFirst(_sgraph* graph, uint32_t nodes,
                                    const std::vector<std::string>& names) {
    _sgraph* parsed = Sgraph(nodes + 2);
    const unsigned long root =
        SgraphClone(parsed, BenchTreeChildrenFirst(parsed, nodes, names), graph);
    SgraphDelete(parsed);
    return root;
}

unsigned long BenchList(_sgraph* graph, uint32_t nodes, const std::vector<std::string>& names) {
    unsigned long previous = 0;
    unsigned long first = 0;
    for (uint32_t i = 0; i < nodes; ++i) {
        const unsigned long member = SnodeIdentifier(graph, ShapeName(names, i), SHAPE_LINE);
        if (previous != 0)
            SnodeAt(graph, previous).next = static_cast<uint32_t>(member);
        else
            first = member;
        previous = member;
    }
    return first;
}

unsigned long BenchSum(_sgraph* graph, uint32_t terms, const std::vector<std::string>& names) {
    unsigned long sum = SnodeIdentifier(graph, ShapeName(names, 0), SHAPE_LINE);
    for (uint32_t i = 1; i <= terms; ++i)
        sum = BuildBinaryOperation(graph, OP_ADD, sum,
                                   SnodeIdentifier(graph, ShapeName(names, i), SHAPE_LINE));
    return sum;
}

uint32_t BenchSumRecords(std::vector<_snode>& records, uint32_t terms,
                         const std::vector<std::string>& names) {
    _snode first = BenchRecord(NODE_IDENTIFIER, SHAPE_LINE);
    first.value = reinterpret_cast<intptr_t>(ShapeName(names, 0));
    records.push_back(first);
    auto sum = static_cast<uint32_t>(records.size() - 1);
    for (uint32_t i = 1; i <= terms; ++i) {
        _snode term = BenchRecord(NODE_IDENTIFIER, SHAPE_LINE);
        term.value = reinterpret_cast<intptr_t>(ShapeName(names, i));
        records.push_back(term);
        _snode op = BenchRecord(NODE_OPERATOR, SHAPE_LINE);
        op.value = OP_ADD;
        op.left = sum;
        op.right = static_cast<uint32_t>(records.size() - 1);
        records.push_back(op);
        sum = static_cast<uint32_t>(records.size() - 1);
    }
    return sum;
}

// The clone's loop without its writes: visit a node, queue its next and right
// links, follow its left link at once. Each visit reads the record as the
// clone's copy does (its type decides what its value word is); the sum of the
// types keeps those reads alive.
uint32_t BenchWalk(_sgraph* graph, unsigned long node) {
    if (node == 0)
        return 0;
    WalkStack stack;
    uint32_t visited = 0;
    uint32_t types = 0;
    auto current = static_cast<uint32_t>(node);
    for (;;) {
        const _snode& from = SnodeAt(graph, current);
        types += from.type;
        ++visited;
        WalkPush(stack, from.next, visited, WalkSlot::NEXT);
        WalkPush(stack, from.right, visited, WalkSlot::RIGHT);
        if (from.left != 0) {
            current = from.left;
            continue;
        }
        if (stack.size == 0)
            break;
        current = stack.items[--stack.size].source;
    }
    std::free(stack.items);
    // Never true for a real graph (types are small), but the compiler cannot know it.
    return types == UINT32_MAX ? 0 : visited;
}
