// What the graph family shares inside the library: the allocation limits,
// the internal constructors and the one way to reach a node.
#ifndef QORGRAPH_GRAPH_INTERNAL_H
#define QORGRAPH_GRAPH_INTERNAL_H

#include "poison.h"
#include "nodetype.h"

#include "util/assert.h"

#include <qorgraph/graph.h>

#include <cstdint>

// Declared hidden, so that calls between the library's files go direct,
// without a PLT entry or a GOT pointer on 32-bit ELF.
#pragma GCC visibility push(hidden)

// Records the node array grows by, whatever its size: as many 36-byte records
// (the record on the home platform) as fit in 256 KiB, 7281 of them in
// 262,116 bytes. The step stays 7281 where the record is wider.
constexpr unsigned int SGRAPH_GROW_STEP = 7281;
static_assert(SGRAPH_GROW_STEP == 256 * 1024 / 36,
              "a growth step is the 36-byte records of 256 KiB");
// The smallest capacity with which the growth rule fires before an overrun.
constexpr unsigned int SGRAPH_MIN_CAPACITY = 2;
// Capacity of the pragma vector each graph carries.
constexpr unsigned long SGRAPH_PRAGMA_CAPACITY = 12;

// The node at `index`, a record of the array (below the capacity). Creating
// a node may move the array: never keep the reference across a call that can
// create nodes; ask again.
inline _snode& SnodeAt(_sgraph* graph, unsigned long index) {
    QOR_ASSERT(index < graph->capacity);
    return graph->nodes[index];
}

// The loop record of FOR-ITERATION or WHILE-ITERATION node `index`.
inline _siter* SnodeLoop(_sgraph* graph, unsigned long index) {
    return reinterpret_cast<_siter*>(SnodeAt(graph, index).value);
}

// True for the node types whose value word is a loop record the graph owns.
inline bool SnodeOwnsLoop(uint8_t type) {
    return NodeValueWord(type) == ValueWord::LOOP;
}

// A fresh loop record with all five indices 0, owned by the caller.
_siter* SiterNew();
// Releases a loop record of SiterNew's (null: nothing).
void SiterDelete(_siter* loop);

// Releases the loop record node `index` owns, if its type owns one: the one
// place a loop record goes (reset, deletion, a node overwritten by a
// constant). The value word is left for the caller to overwrite. The type
// test is inline: a reset asks it of every node.
inline void SnodeReleaseLoop(_sgraph* graph, unsigned long index) {
    if (SnodeOwnsLoop(SnodeAt(graph, index).type))
        SiterDelete(SnodeLoop(graph, index));
}

// Enlarges the node array by `step` records; contents and indices are kept.
// Out of line and cold: a node is taken inline, the growth is rare.
__attribute__((noinline, cold)) void SgraphGrow(_sgraph* graph, unsigned int step);

// The checked build moves the array at every call of an export that may
// move it while it has room for at most this many records (160 KiB of
// 40-byte records, 144 KiB of 36-byte ones), so that a pointer kept across
// such a call is stale on the graphs a front end's unit tests build, not
// only once a growth comes. Beyond it only the growth moves the array:
// copying a larger array on every call would make building it quadratic.
constexpr uint32_t SGRAPH_MOVE_BOUND = 4096;

// Moves the array to a new block of the same capacity, every record copied;
// the old block goes back to the host. The checked build's only.
#if defined(QOR_CHECKED)
__attribute__((noinline, cold)) void SgraphMove(_sgraph* graph);
#endif

// At the entry of each export that may move the array: in the checked build,
// moves it while it is small. Empty in every other build.
inline void SgraphMoveWhileSmall(_sgraph* graph) {
#if defined(QOR_CHECKED)
    if (graph->capacity <= SGRAPH_MOVE_BOUND)
        SgraphMove(graph);
#else
    static_cast<void>(graph);
#endif
}

// The next free index of `graph`, growing the array first when it is full.
// The record is handed out as it is: the caller writes every field.
inline unsigned long SgraphTakeIndex(_sgraph* graph) {
    if (graph->count == graph->maxindex)
        SgraphGrow(graph, SGRAPH_GROW_STEP);
    const unsigned long index = graph->count++;
    SgraphAnnotate(graph, graph->count - 1, graph->count);
    return index;
}

// Every field of a record handed out, `spare` included, so that dumps and
// copies never show what the slot held before.
inline void SnodeClear(_snode& node, int type, int line) {
    node.value = 0;
    node.spare = 0;
    node.next = 0;
    node.left = 0;
    node.right = 0;
    node.flags = 0;
    node.line = static_cast<uint16_t>(line);
    node.type = static_cast<uint8_t>(type);
    node.ext8 = 0;
    node.ext16a = 0;
    node.ext16b = 0;
    node.origin = 0;
}

// A new node of `type`, every field cleared: what Snode answers, for the
// library's own constructors.
inline unsigned long SnodeNew(_sgraph* graph, int type, int line) {
    const unsigned long index = SgraphTakeIndex(graph);
    SnodeClear(SnodeAt(graph, index), type, line);
    return index;
}

// An index the link operations accept: 1 to maxindex, compared without
// sign. The bound is the capacity, not the count of nodes in use.
inline bool SnodeLinkable(const _sgraph* graph, unsigned long node) {
    return node != 0 && node <= graph->maxindex;
}

// An OPERATOR node of operator `op` over `left` and `right`: what
// SnodeOperator and SnodeSetLeftRight together make, for the folder.
inline unsigned long SnodeOperatorOver(_sgraph* graph, int op, unsigned long left,
                                       unsigned long right, int line) {
    const unsigned long node = SnodeNew(graph, NODE_OPERATOR, line);
    _snode& record = SnodeAt(graph, node);
    record.value = op;
    record.left = static_cast<uint32_t>(left);
    record.right = static_cast<uint32_t>(right);
    return node;
}

// A STRING node for `text` without any character-set conversion: the folder's
// constructor for texts it computed and interned itself.
unsigned long SnodeStringRaw(_sgraph* graph, char* text, int line);

// Converts a literal text in place as the front end's options ask, both asked
// on every call: OEM to ANSI when option 37 is set, then ANSI to OEM when
// option 38 is. The rule is the graph's; the conversions are the host's.
void SnodeConvertLiteral(char* text);

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_INTERNAL_H
