// The re-folding of constant-list values: an expression tree folded again
// from the bottom up, on a stack of frames instead of the call stack.
#include "fold/refold.h"

#include "fold/intrinsic.h"
#include "graph/graph_internal.h"
#include "util/stack.h"

#include <qorgraph/fold.h>

#include <cstdint>

namespace {

// Where the walk is in an OPERATOR node: about to fold its left operand,
// its right operand, or to combine the two answers.
enum class RefoldStage : uint8_t { LEFT, RIGHT, COMBINE };

struct RefoldFrame {
    uint32_t node;
    uint32_t left; // the left operand's answer, once known
    RefoldStage stage;
};

// A stack of frames from the host (util/stack.h): it doubles when full, so a
// deep chain costs amortised constant time per level. A push moves the frames:
// a reference from HostStackTop does not survive it.
using RefoldStack = HostStack<RefoldFrame>;

// ---- the walk --------------------------------------------------------------

// The frame of an OPERATOR node whose operands are still to be folded.
RefoldFrame RefoldStart(unsigned long node) {
    return {static_cast<uint32_t>(node), 0, RefoldStage::LEFT};
}

// The answer for a node that is no OPERATOR: its intrinsic fold for a call,
// itself for anything else.
unsigned long RefoldLeaf(_sgraph* graph, unsigned long node) {
    if (SnodeAt(graph, node).type == NODE_FUNCALL)
        return FoldIntrinsicCall(graph, node);
    return node;
}

// The node that a walk of `root`'s sub-tree answers. The frame stack stands
// for the recursion of the definition: an OPERATOR node folds its left
// operand, then its right operand, then is rebuilt when both answered; a
// right operand is folded even when the left one answered 0.
unsigned long RefoldTree(_sgraph* graph, RefoldStack& stack, unsigned long root) {
    if (SnodeAt(graph, root).type != NODE_OPERATOR)
        return RefoldLeaf(graph, root);
    unsigned long answer = 0;
    HostStackPush(stack, RefoldStart(root));
    while (stack.size != 0) {
        RefoldFrame& frame = HostStackTop(stack);
        unsigned long child = 0;
        switch (frame.stage) {
        case RefoldStage::LEFT:
            frame.stage = RefoldStage::RIGHT;
            child = SnodeAt(graph, frame.node).left;
            break;
        case RefoldStage::RIGHT:
            frame.left = static_cast<uint32_t>(answer);
            frame.stage = RefoldStage::COMBINE;
            child = SnodeAt(graph, frame.node).right;
            break;
        case RefoldStage::COMBINE: {
            const unsigned long node = frame.node;
            const unsigned long left = frame.left;
            HostStackPop(stack);
            if (left != 0 && answer != 0) {
                const int op = static_cast<int>(SnodeAt(graph, node).value);
                answer = BuildBinaryOperation(graph, op, left, answer);
            } else {
                answer = node;
            }
            continue;
        }
        }
        // `frame` is not used past this point: the push may move the stack.
        if (SnodeAt(graph, child).type == NODE_OPERATOR)
            HostStackPush(stack, RefoldStart(child));
        else
            answer = RefoldLeaf(graph, child);
    }
    return answer;
}

} // namespace

// One walk with a stack of its own, released before the answer goes back.
unsigned long FoldConstExpression(_sgraph* graph, unsigned long node) {
    RefoldStack stack{};
    const unsigned long answer = RefoldTree(graph, stack, node);
    HostStackFree(stack);
    return answer;
}
