// Graph cloning: a deep copy of the sub-graph hanging from one node, made
// with an explicit stack so that the depth of the input never reaches the
// machine stack.
#include "graph_internal.h"

#include "util/stack.h"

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

using LoopField = uint32_t _siter::*;

// The loop record's fields, in the order their copies are made.
constexpr LoopField LOOP_FIELDS[] = {&_siter::extra, &_siter::init, &_siter::test, &_siter::step,
                                     &_siter::body};
constexpr CloneSlot LOOP_SLOTS[] = {CloneSlot::EXTRA, CloneSlot::INIT, CloneSlot::TEST,
                                    CloneSlot::STEP, CloneSlot::BODY};
constexpr size_t LOOP_FIELD_COUNT = sizeof LOOP_FIELDS / sizeof LOOP_FIELDS[0];

LoopField LoopFieldOf(CloneSlot slot) {
    return LOOP_FIELDS[static_cast<unsigned>(slot) - static_cast<unsigned>(CloneSlot::EXTRA)];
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

// Stores `copy` in slot `slot` of copy `parent`.
void CloneLink(_sgraph* target, uint32_t parent, CloneSlot slot, uint32_t copy) {
    _snode& node = SnodeAt(target, parent);
    switch (slot) {
    case CloneSlot::LEFT:
        node.left = copy;
        return;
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
        SnodeLoop(target, parent)->*LoopFieldOf(slot) = copy;
        return;
    case CloneSlot::ROOT:
    case CloneSlot::LOOP_RECORD:
        return;
    }
}

// Makes the copy of source node `node` in `target` and queues the references
// after its left link so that they come off the stack in the order a
// recursive copy follows them: right, next, then the value word, or the
// record and its five fields. The left link, followed first, is answered in
// `left` for the caller to follow at once. Taking the index may move the target's array, which is
// the source's too when they are one graph, so both nodes are looked up only afterwards. The copy
// has every field set: the plain fields and a plain value word as the source has them, `spare` 0,
// and its references 0 until their copies exist.
uint32_t CloneNode(CloneStack& stack, _sgraph* source, uint32_t node, _sgraph* target,
                   uint32_t& left) {
    const auto copy = static_cast<uint32_t>(SgraphTakeIndex(target));
    const _snode& from = SnodeAt(source, node);
    _snode& to = SnodeAt(target, copy);
    to = from;
    to.spare = 0;
    to.next = 0;
    to.left = 0;
    to.right = 0;
    switch (NodeValueWord(from.type)) {
    case ValueWord::NONE:
    case ValueWord::NUMBER:
    case ValueWord::TEXT:
    case ValueWord::REAL:
        break;
    case ValueWord::NODE_INDEX:
        to.value = 0;
        CloneStackPushReference(stack, static_cast<uint32_t>(from.value), copy, CloneSlot::VALUE);
        break;
    case ValueWord::LOOP: {
        to.value = 0;
        // A loop node made with the generic Snode has no record: neither has its copy.
        const _siter* loop = SnodeLoop(source, node);
        if (loop == nullptr)
            break;
        for (size_t i = LOOP_FIELD_COUNT; i-- > 0;)
            CloneStackPushReference(stack, loop->*LOOP_FIELDS[i], copy, LOOP_SLOTS[i]);
        CloneStackPush(stack, 0, copy, CloneSlot::LOOP_RECORD);
        break;
    }
    }
    CloneStackPushReference(stack, from.next, copy, CloneSlot::NEXT);
    CloneStackPushReference(stack, from.right, copy, CloneSlot::RIGHT);
    left = from.left;
    return copy;
}

// Takes the next node to copy off the stack into `work`, giving the copies
// that are due their loop records on the way. False when nothing is left.
bool CloneStackPopWork(CloneStack& stack, _sgraph* target, ClonePending& work) {
    while (!HostStackEmpty(stack)) {
        work = HostStackPop(stack);
        if (work.slot != CloneSlot::LOOP_RECORD)
            return true;
        SnodeAt(target, work.parent).value = reinterpret_cast<intptr_t>(SiterNew());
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
    CloneStack stack{};
    ClonePending work{static_cast<uint32_t>(node), 0, CloneSlot::ROOT};
    uint32_t root = 0;
    for (;;) {
        uint32_t left = 0;
        const uint32_t copy = CloneNode(stack, source, work.source, target, left);
        if (work.slot == CloneSlot::ROOT)
            root = copy;
        else
            CloneLink(target, work.parent, work.slot, copy);
        // The left link is followed at once, without a round trip through the stack.
        if (left != 0) {
            work = {left, copy, CloneSlot::LEFT};
            continue;
        }
        if (!CloneStackPopWork(stack, target, work))
            break;
    }
    HostStackFree(stack);
    return root;
}
