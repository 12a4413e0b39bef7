// The constant value bridge between constant nodes and constant objects.
#include "fold/bridge.h"

#include "fold/result.h"
#include "graph/graph_internal.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The digit count a REAL64 record can hold: saturated, so that a count too
// large for 16 bits does not turn into "none".
int16_t RecordDigits(long digits) {
    return static_cast<int16_t>(std::clamp<long>(digits, INT16_MIN, INT16_MAX));
}

// A folded constant of `type` with value word `value`: the typed
// constructor's node, made inline, with the flag word SNODE_CONSTANT.
unsigned long ConstantNode(_sgraph* graph, NODETYPE type, intptr_t value, int line) {
    const unsigned long node = SnodeNew(graph, type, line);
    _snode& record = SnodeAt(graph, node);
    record.value = value;
    record.flags = SNODE_CONSTANT;
    return node;
}

} // namespace

int NodeToStringObject(_sgraph* graph, unsigned long node, ConObject* storage) {
    const _snode& record = SnodeAt(graph, node);
    if (record.type != NODE_STRING)
        return 0;
    const auto* text = reinterpret_cast<const char*>(record.value);
    ConAs<ConStringConstObject>(storage)->init(text, std::strlen(text));
    ConLive(storage)->type = CON_TYPE_STRING;
    return 1;
}

int NodeToLogicObject(_sgraph* graph, unsigned long node, ConObject* storage) {
    const _snode& record = SnodeAt(graph, node);
    if (record.type != NODE_BOOLEAN)
        return 0;
    ConAs<ConLogicObject>(storage)->init(static_cast<unsigned long>(record.value));
    ConLive(storage)->type = CON_TYPE_LOGIC;
    return 1;
}

int NodeToNumericObject(_sgraph* graph, unsigned long node, ConObject* storage) {
    const _snode& record = SnodeAt(graph, node);
    if (record.type == NODE_INTEGER) {
        // The value word holds the node's signed 32-bit value.
        const auto value = static_cast<int32_t>(record.value);
        ConAs<ConNumericIntObject>(storage)->init(value, CON_NO_DIGITS);
        ConLive(storage)->type = CON_TYPE_INTEGER;
        return 1;
    }
    if (record.type == NODE_REAL) {
        const auto* real = reinterpret_cast<const REAL64*>(record.value);
        ConAs<ConNumericFloatObject>(storage)->init(real->value, real->digits, real->decimals);
        ConLive(storage)->type = CON_TYPE_FLOAT;
        return 1;
    }
    return 0;
}

unsigned long ObjectToNumericNode(ConObject* object, _sgraph* graph, int line) {
    if ((object->type & CON_KIND_MASK) == CON_KIND_INTEGER)
        return ConstantNode(graph, NODE_INTEGER, static_cast<int>(object->getLong()), line);
    // The numeric results are the two kinds: what is not an integer is a float.
    QOR_ASSERT((object->type & CON_KIND_MASK) == CON_KIND_FLOAT);
    REAL64 real;
    real.value = object->getDouble();
    real.digits = RecordDigits(static_cast<ConNumericObject*>(object)->getIntDigits());
    real.decimals = object->decimals;
    // Equal outcomes share one pooled record.
    return ConstantNode(graph, NODE_REAL, reinterpret_cast<intptr_t>(FoldInternReal(real)), line);
}
