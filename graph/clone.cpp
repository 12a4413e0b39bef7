// Graph cloning: a deep copy of the sub-graph hanging from one node, made
// with an explicit stack so that the depth of the input never reaches the
// machine stack.
#include "graph_internal.h"
#include "links.h"
#include "walk_check.h"
#include "checked.h"

#include "util/stack.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Where the index of a copy goes: nowhere for the copy asked for (Root), a
// link, the value word or a loop record field of its parent's copy. One
// more step is deferred like a reference: giving a loop node's copy its
// record (LoopRecord), after its links are copied and before its fields.
enum class CloneSlot : uint8_t {
    ROOT,
    LEFT,
    RIGHT,
    NEXT,
    VALUE,
    LOOP_RECORD,
    EXTRA,
    INIT,
    TEST,
    STEP,
    BODY
};

// The fields a copy takes as they are, from `flags` to the record's end
// (flags, line, type, ext8, ext16a, ext16b, origin): one block.
constexpr size_t CLONE_COPIED_TAIL_BYTES = sizeof(_snode) - offsetof(_snode, flags);
static_assert(offsetof(_snode, origin) + sizeof(uint32_t) == sizeof(_snode),
              "the copied fields end the record");

// Node type codes as a node's type byte holds them.
constexpr unsigned CLONE_TYPE_CODES = 256;

// The slots of a loop record's fields, in the order of SITER_FIELDS.
constexpr CloneSlot LOOP_SLOTS[] = {CloneSlot::EXTRA, CloneSlot::INIT, CloneSlot::TEST,
                                    CloneSlot::STEP, CloneSlot::BODY};
static_assert(sizeof LOOP_SLOTS / sizeof LOOP_SLOTS[0] == SITER_FIELD_COUNT,
              "a slot for each field of a loop record");

SiterField LoopFieldOf(CloneSlot slot) {
    return SITER_FIELDS[static_cast<unsigned>(slot) - static_cast<unsigned>(CloneSlot::EXTRA)];
}

// Work still to do: copy source node `source` and store the copy's index in
// slot `slot` of copy `parent` (for LoopRecord: give `parent` its record).
struct ClonePending {
    uint32_t source;
    uint32_t parent;
    CloneSlot slot;
};

// Pending work in host memory, released before the clone answers.
using CloneStack = HostStack<ClonePending>;

void CloneStackPush(CloneStack& stack, uint32_t source, uint32_t parent, CloneSlot slot) {
    HostStackPush(stack, ClonePending{source, parent, slot});
}

// A reference to no node (0) needs no work: the copy's field is 0 already.
void CloneStackPushReference(CloneStack& stack, uint32_t source, uint32_t parent, CloneSlot slot) {
    if (source != 0)
        CloneStackPush(stack, source, parent, slot);
}

// Whether a node of type code `type` refers to further nodes through its
// value word (a node index or a loop record): one entry per code, so that a
// plain node costs one load to tell.
constexpr std::array<bool, CLONE_TYPE_CODES> CloneReferenceTypes() {
    std::array<bool, CLONE_TYPE_CODES> refers{};
    for (unsigned type = 0; type < CLONE_TYPE_CODES; ++type)
        refers[type] = ValueWordLinks(NodeValueWord(type));
    return refers;
}
constexpr std::array<bool, CLONE_TYPE_CODES> CLONE_REFERS = CloneReferenceTypes();

// The two arrays and the target's count while the copies are made, kept
// here rather than read from the graph records after every store to a node
// (the compiler cannot tell a node's fields from the record's). They are
// read again whenever the target grows, which moves the source's array too
// when the two are one graph.
struct CloneArrays {
    _sgraph* source;
    _sgraph* target;
    _snode* from;
    _snode* to;
    uint32_t count;
    uint32_t maxindex;
};

CloneArrays CloneArraysOf(_sgraph* source, _sgraph* target) {
    return {source, target, source->nodes, target->nodes, target->count, target->maxindex};
}

// The next index of the target, by the allocation rule of SgraphTakeIndex.
__attribute__((always_inline)) inline uint32_t CloneTakeIndex(CloneArrays& arrays) {
    if (arrays.count == arrays.maxindex) {
        arrays.target->count = arrays.count;
        SgraphGrow(arrays.target, SGRAPH_GROW_STEP);
        arrays = CloneArraysOf(arrays.source, arrays.target);
    }
    // Under AddressSanitizer the record leaves the poisoned free ones before
    // it is written; in other builds this is nothing.
    SgraphAnnotate(arrays.target, arrays.count, arrays.count + 1);
    return arrays.count++;
}

// Stores `copy` in slot `slot` of copy `parent`.
void CloneLink(const CloneArrays& arrays, uint32_t parent, CloneSlot slot, uint32_t copy) {
    _snode& node = arrays.to[parent];
    switch (slot) {
    case CloneSlot::RIGHT:
        node.right = copy;
        return;
    case CloneSlot::NEXT:
        node.next = copy;
        return;
    case CloneSlot::VALUE:
        node.value = static_cast<intptr_t>(copy);
        return;
    case CloneSlot::EXTRA:
    case CloneSlot::INIT:
    case CloneSlot::TEST:
    case CloneSlot::STEP:
    case CloneSlot::BODY:
        reinterpret_cast<_siter*>(node.value)->*LoopFieldOf(slot) = copy;
        return;
    case CloneSlot::LEFT: // written with the parent's copy
    case CloneSlot::ROOT:
    case CloneSlot::LOOP_RECORD:
        return;
    }
}

// Queues the references of a node whose value word names nodes (a type of
// CLONE_REFERS), and clears that word in its copy until their copies exist.
void CloneQueueValue(CloneStack& stack, const _snode& from, _snode& to, uint32_t copy) {
    to.value = 0;
    if (NodeValueWord(from.type) == ValueWord::NODE_INDEX) {
        CloneStackPushReference(stack, static_cast<uint32_t>(from.value), copy, CloneSlot::VALUE);
        return;
    }
    QOR_ASSERT(NodeValueWord(from.type) == ValueWord::LOOP);
    // A loop node made with the generic Snode has no record: neither has its copy.
    const auto* loop = reinterpret_cast<const _siter*>(from.value);
    if (loop == nullptr)
        return;
    for (size_t i = SITER_FIELD_COUNT; i-- > 0;)
        CloneStackPushReference(stack, loop->*SITER_FIELDS[i], copy, LOOP_SLOTS[i]);
    CloneStackPush(stack, 0, copy, CloneSlot::LOOP_RECORD);
}

// Makes the copy of source node `node` in `target` and queues the references
// after its left link so that they come off the stack in the order a
// recursive copy follows them: right, next, then the value word, or the
// record and its five fields. The left link, followed first, is answered in
// `left` for the caller to follow at once; its copy will be the next index,
// so the copy's left link is written here. Taking the index may move the
// target's array, which is the source's too when they are one graph, so
// both nodes are looked up only afterwards. The copy has every field set:
// the plain fields and a plain value word as the source has them, `spare` 0,
// and its other references 0 until their copies exist.
// Inline at both of its calls: a call per node costs more than the copy.
__attribute__((always_inline)) inline uint32_t CloneNode(CloneStack& stack, CloneArrays& arrays,
                                                         uint32_t node, uint32_t& left) {
    const uint32_t copy = CloneTakeIndex(arrays);
    const _snode& from = arrays.from[node];
    _snode& to = arrays.to[copy];
    to.value = from.value;
    to.spare = 0;
    to.next = 0;
    to.left = from.left != 0 ? copy + 1 : 0;
    to.right = 0;
    std::memcpy(&to.flags, &from.flags, CLONE_COPIED_TAIL_BYTES);
    if (CLONE_REFERS[from.type])
        CloneQueueValue(stack, from, to, copy);
    CloneStackPushReference(stack, from.next, copy, CloneSlot::NEXT);
    CloneStackPushReference(stack, from.right, copy, CloneSlot::RIGHT);
    left = from.left;
    return copy;
}

// Takes the next node to copy off the stack into `work`, giving the copies
// that are due their loop records on the way. False when nothing is left.
bool CloneStackPopWork(CloneStack& stack, const CloneArrays& arrays, ClonePending& work) {
    while (!HostStackEmpty(stack)) {
        work = HostStackPop(stack);
        if (work.slot != CloneSlot::LOOP_RECORD)
            return true;
        arrays.to[work.parent].value = reinterpret_cast<intptr_t>(SiterNew());
    }
    return false;
}

} // namespace

// Copies depth first in the order of a node's references (left, right, next,
// then the value word or the loop record), each node numbered when it is
// first reached: the copies are numbered and linked exactly as a recursive
// copy does it, and each loop record is allocated at the same point. The
// stack holds the references still to follow, in host memory, so a list
// through next or a chain through left needs at most one entry, and depth
// never reaches the machine stack. Source and target may be one graph:
// copies are made from the old count on, and the source is only read.
extern "C" QOR_API unsigned long QOR_CALL SgraphClone(_sgraph* source, unsigned long node,
                                                      _sgraph* target) {
    if (node == 0)
        return 0;
    SgraphCheckPointer(__func__, source, "source graph");
    SgraphCheckPointer(__func__, target, "target graph");
    if (SGRAPH_CHECKED)
        SgraphCheckWalk(__func__, source, node, SgraphWalk::CLONE);
    SgraphMoveWhileSmall(target);
    CloneStack stack{};
    CloneArrays arrays = CloneArraysOf(source, target);
    uint32_t left = 0;
    const uint32_t root = CloneNode(stack, arrays, static_cast<uint32_t>(node), left);
    for (;;) {
        // The left link is followed at once, without a round trip through the stack.
        while (left != 0)
            CloneNode(stack, arrays, left, left);
        ClonePending work;
        if (!CloneStackPopWork(stack, arrays, work))
            break;
        CloneLink(arrays, work.parent, work.slot, CloneNode(stack, arrays, work.source, left));
    }
    target->count = arrays.count;
    HostStackFree(stack);
    return root;
}
