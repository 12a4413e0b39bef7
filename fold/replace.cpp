// Node replacement: a node overwritten in place by a copy of a constant, so
// that every reference to the old node now sees the constant.
#include "fold/result.h"
#include "graph/graph_internal.h"
#include "graph/checked.h"

#include <qorgraph/fold.h>

#include <cstring>

namespace {

// INTEGER and BOOLEAN values live in the word itself.
intptr_t ReplWord(const _snode& source) {
    return source.value;
}

// A NIL node's word is always 0, whatever the source holds.
intptr_t ReplNothing(const _snode&) {
    return 0;
}

// The pooled copy of the source's record: the target does not come to share
// a record that the front end owns and may release.
intptr_t ReplReal(const _snode& source) {
    const auto* record = reinterpret_cast<const REAL64*>(source.value);
    return reinterpret_cast<intptr_t>(FoldInternReal(*record));
}

// The pooled copy of the source's text with its terminating zero.
intptr_t ReplText(const _snode& source) {
    const auto* text = reinterpret_cast<const char*>(source.value);
    return reinterpret_cast<intptr_t>(FoldInternText(text, std::strlen(text)));
}

// How a copy takes the value word of a source of each constant type.
struct ReplRule {
    NODETYPE type;
    intptr_t (*value)(const _snode& source);
};

constexpr ReplRule REPL_RULES[] = {
    {NODE_INTEGER, ReplWord}, {NODE_BOOLEAN, ReplWord}, {NODE_NIL, ReplNothing},
    {NODE_REAL, ReplReal},    {NODE_STRING, ReplText},
};

// The rule for a source of node type `type`, or null for a type without one.
const ReplRule* ReplRuleOf(uint8_t type) {
    for (const ReplRule& rule : REPL_RULES) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

} // namespace

// Overwrites the type and value word of `target` with a copy of the constant
// `source`; links, line and flags stay. A source of another type has no
// value a copy could take, so the target is left as it is; the null node is
// never overwritten. A target that owned a loop record releases it, as the
// graph could not once the type has changed.
extern "C" QOR_API unsigned long QOR_CALL SnodeReplWithConst(_sgraph* graph, unsigned long target,
                                                             unsigned long source) {
    SgraphCheck(__func__, graph);
    if (target == 0)
        return 0;
    SnodeCheckInUse(__func__, graph, target, "target");
    SnodeCheckInUse(__func__, graph, source, "source");
    const ReplRule* rule = ReplRuleOf(SnodeAt(graph, source).type);
    if (rule == nullptr)
        return target;
    if (SGRAPH_CHECKED && rule->value != ReplWord && rule->value != ReplNothing &&
        SnodeAt(graph, source).value == 0)
        QorFail(__func__, "source %lu is a %s whose value word is NULL", source,
                NodeTypeDisplayName(rule->type));
    const intptr_t value = rule->value(SnodeAt(graph, source));
    SnodeReleaseLoop(graph, target);
    _snode& node = SnodeAt(graph, target);
    node.type = static_cast<uint8_t>(rule->type);
    node.value = value;
    return target;
}
