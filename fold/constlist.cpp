// Constant lists: the declaration node of a list of named constants, with
// its values re-folded, type-checked and numbered automatically.
#include "fold/refold.h"
#include "fold/result.h"
#include "graph/graph_internal.h"
#include "util/assert.h"
#include "graph/walk_check.h"
#include "graph/checked.h"
#include "fp/home.h"
#include "fp/masked.h"

#include <qorgraph/fold.h>
#include "host/runtime.h"

#include <cmath>
#include <cstdint>

namespace {

// Lists of at most this many items whose largest written value is at most
// CONST_DOUBLING_MAX_VALUE are numbered by doubling (as bit flags), all
// others by steps of one.
constexpr unsigned long CONST_DOUBLING_MAX_ITEMS = 32;
constexpr int32_t CONST_DOUBLING_MAX_VALUE = 32;
// What each REAL value after the first grows by when a list is numbered.
constexpr double CONST_REAL_STEP = 1.0;

// What the walk over the items learns.
struct ConstListScan {
    uint8_t type = NODE_UNDEFINED; // the type of the first value whose type is not 0
    unsigned long items = 0;
    unsigned long written = 0;
    int32_t largest = 0; // the largest written value
};

// The largest written value after a written REAL `value`: kept when it is
// greater, else `value` truncated toward zero. A value beyond the 32-bit
// range counts as the greatest 32-bit value (the conversion itself would be
// undefined); a NaN is greater than nothing and changes nothing.
int32_t ConstLargestWithReal(int32_t largest, double value) {
    QOR_ASSERT(largest >= 0);
    if (static_cast<double>(largest) > value || std::isnan(value))
        return largest;
    // Here value >= largest >= 0: largest starts at 0 and never falls.
    if (value >= CON_INT32_LIMIT)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Walks the items from `list`: folds operator and call values (the item then
// points at the result), counts items and written values, and checks the
// types. Answers SNODE_CONST_ACCEPTED, or the status at the item it stopped.
int ConstListWalk(const char* where, _sgraph* graph, unsigned long list, ConstListScan& scan) {
    SnodeChainWatch watch = SnodeChainWatchFrom(list);
    for (unsigned long item = list; item != 0; item = SnodeAt(graph, item).left) {
        const unsigned long value = SnodeAt(graph, item).right;
        SnodeCheckLink(where, graph, item, "right link", value);
        const uint8_t type = SnodeAt(graph, value).type; // before any folding
        const bool marked = SnodeAt(graph, item).origin == SNODE_VALUE_WRITTEN;
        if (scan.type == NODE_UNDEFINED)
            scan.type = type;
        if (type == NODE_INTEGER) {
            if (marked) {
                ++scan.written;
                const int32_t number = static_cast<int32_t>(SnodeAt(graph, value).value);
                if (number > scan.largest)
                    scan.largest = number;
            }
        } else if (type == NODE_REAL) {
            if (marked) {
                ++scan.written;
                // The record may hold any bits: read in a masked section.
                const auto* record = reinterpret_cast<const REAL64*>(SnodeAt(graph, value).value);
                const FpCallerState saved = FpMaskedBegin();
                scan.largest = ConstLargestWithReal(scan.largest, record->value);
                FpMaskedEnd(saved);
            }
        } else if (type == NODE_OPERATOR || type == NODE_FUNCALL) {
            if (SGRAPH_CHECKED)
                SgraphCheckWalk(where, graph, value, SgraphWalk::REFOLD);
            const unsigned long folded = FoldConstExpression(graph, value);
            if (folded == 0 || folded == value)
                return SNODE_CONST_IRREDUCIBLE;
            SnodeSetRight(graph, item, folded);
            ++scan.written;
        } else {
            ++scan.written;
        }
        if (type != scan.type)
            return SNODE_CONST_TYPE_DIFFERS;
        ++scan.items;
        const unsigned long next = SnodeAt(graph, item).left;
        if (SGRAPH_CHECKED && next != 0) {
            SnodeCheckLink(where, graph, item, "left link", next);
            if (SnodeChainWatchReturns(watch, next))
                QorFail(where, "the left chain of items from %lu returns to item %lu: a cycle",
                        list, next);
        }
    }
    return SNODE_CONST_ACCEPTED;
}

// Points REAL node `node` at a pooled record of `value` with the digits and
// decimals of its own. The old record may be shared with other nodes, so it
// is never changed.
void ConstSetReal(_sgraph* graph, unsigned long node, double value) {
    QOR_ASSERT(SnodeAt(graph, node).type == NODE_REAL);
    REAL64 record = *reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value);
    record.value = value;
    SnodeAt(graph, node).value = reinterpret_cast<intptr_t>(FoldInternReal(record));
}

// The number of REAL node `node`, read through its record.
double ConstRealOf(_sgraph* graph, unsigned long node) {
    QOR_ASSERT(SnodeAt(graph, node).type == NODE_REAL);
    return reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value)->value;
}

// Numbers the values of the list from `list`. INTEGER values count on from
// the first item's value (0 counting as 1), doubling or stepping by one; the
// counter wraps as 32-bit flag words do. REAL values after the first grow by
// CONST_REAL_STEP each, a first 0.0 becomes 1.0. An item without a value
// node keeps none: its value counts as 0, and node 0 is never written (only
// the first item can lack one here; a later one differs in type). The same
// holds for a first value node of type UNDEFINED, which the list type skips
// too: it is neither read as nor written as a number.
void ConstListNumber(_sgraph* graph, unsigned long list, uint8_t type, bool doubling) {
    const unsigned long value0 = SnodeAt(graph, list).right;
    const unsigned long first = SnodeAt(graph, value0).type == type ? value0 : 0;
    uint32_t counter = 0;
    if (type == NODE_INTEGER) {
        if (first != 0)
            counter = static_cast<uint32_t>(static_cast<int32_t>(SnodeAt(graph, first).value));
        if (counter == 0) {
            counter = 1;
            if (first != 0)
                SnodeAt(graph, first).value = 1;
        }
    } else if (type == NODE_REAL && first != 0 && ConstRealOf(graph, first) == 0.0) {
        ConstSetReal(graph, first, 1.0);
    }
    for (unsigned long item = SnodeAt(graph, list).left; item != 0;
         item = SnodeAt(graph, item).left) {
        const unsigned long value = SnodeAt(graph, item).right;
        const uint8_t valueType = SnodeAt(graph, value).type;
        if (valueType == NODE_INTEGER) {
            counter = doubling ? counter * 2 : counter + 1;
            SnodeAt(graph, value).value = static_cast<int32_t>(counter);
        } else if (valueType == NODE_REAL) {
            ConstSetReal(graph, value, FpHomeSum(ConstRealOf(graph, value), CONST_REAL_STEP));
        }
    }
}

} // namespace

// The declaration node of a constant list. It is returned in every case;
// *status tells whether the list was accepted, and a list stops at its first
// value that does not reduce or whose type differs, keeping what was done
// before. Values are numbered when at most one of them was written.
extern "C" QOR_API unsigned long QOR_CALL SnodeConst(_sgraph* graph, unsigned long list, int line,
                                                     int* status) {
    SgraphCheck(__func__, graph);
    SgraphCheckPointer(__func__, status, "status");
    SgraphCheckOutsideArray(__func__, graph, status, "status");
    SnodeCheckInUse(__func__, graph, list, "list");
    SgraphMoveWhileSmall(graph);
    const unsigned long declaration = SnodeNew(graph, NODE_VARDECL, line);
    SnodeAt(graph, declaration).value = SNODE_CONST_DECLARATION;
    SnodeSetLeft(graph, declaration, list);
    *status = SNODE_CONST_ACCEPTED;

    ConstListScan scan;
    const int walked = ConstListWalk(__func__, graph, list, scan);
    if (walked != SNODE_CONST_ACCEPTED) {
        *status = walked;
        return declaration;
    }
    if (scan.written == scan.items)
        return declaration;
    if (scan.written > 1) {
        *status = SNODE_CONST_PARTLY;
        return declaration;
    }
    const bool doubling =
        scan.items <= CONST_DOUBLING_MAX_ITEMS && scan.largest <= CONST_DOUBLING_MAX_VALUE;
    // REAL values may hold any bits: renumbered in a masked section.
    const FpCallerState saved = FpMaskedBegin();
    ConstListNumber(graph, list, scan.type, doubling);
    FpMaskedEnd(saved);
    return declaration;
}
