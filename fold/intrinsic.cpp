// Intrinsic function folding: CHR of a nonzero integer as the front end
// builds a call, and ASC and CHR as constant-list values are re-folded.
#include "fold/intrinsic.h"

#include "fold/result.h"
#include "graph/graph_internal.h"
#include "graph/checked.h"
#include "util/ascii.h"

#include <qorgraph/fold.h>

#include <cstdint>
#include <cstdlib>

namespace {

// A one-character text: the character's byte (a zero byte too, which CHR
// of a multiple of 256 gives) and the terminating zero.
constexpr size_t INTRINSIC_CHAR_LENGTH = 1;
constexpr size_t INTRINSIC_CHAR_TEXT_BYTES = INTRINSIC_CHAR_LENGTH + 1;
// The bits of an INTEGER argument that make CHR's character.
constexpr intptr_t INTRINSIC_CHAR_MASK = 0xFF;
// A type signature keeps the argument's node type in its low byte and the
// result's in the byte above.
constexpr int INTRINSIC_ARGUMENT_TYPE_MASK = 0xFF;
constexpr int INTRINSIC_RESULT_TYPE_SHIFT = 8;

constexpr char INTRINSIC_NAME_ASC[] = "ASC";
constexpr char INTRINSIC_NAME_CHR[] = "CHR";

// The signature of a function taking `argument` and giving `result`.
constexpr int IntrinsicSignature(NODETYPE argument, NODETYPE result) {
    return argument | (result << INTRINSIC_RESULT_TYPE_SHIFT);
}

// The STRING node of the one-character text of `value`'s low byte, without
// the constant flag. The text is converted as the front end's options ask
// (37 first, then 38) while it is still the fold's own, and only then
// interned: a pooled copy is shared by other nodes and is never converted in
// place, so the node is made without a further conversion.
unsigned long IntrinsicCharNode(_sgraph* graph, intptr_t value, int line) {
    char text[INTRINSIC_CHAR_TEXT_BYTES] = {static_cast<char>(value & INTRINSIC_CHAR_MASK), '\0'};
    SnodeConvertLiteral(text);
    return SnodeStringRaw(graph, FoldInternText(text, INTRINSIC_CHAR_LENGTH), line);
}

// ASC: the INTEGER of the first byte of the argument's text, as an unsigned
// number (0 for an empty text), on the argument's line.
unsigned long FoldASC(_sgraph* graph, unsigned long argument) {
    const _snode& node = SnodeAt(graph, argument);
    const auto* text = reinterpret_cast<const unsigned char*>(node.value);
    const int code = text != nullptr ? text[0] : 0;
    const int line = node.line;
    return SnodeInteger(graph, code, line);
}

// CHR: the STRING of the argument's low byte on the argument's line. A
// value of 0 is not refused: it gives an empty text.
unsigned long FoldCHR(_sgraph* graph, unsigned long argument) {
    const _snode& node = SnodeAt(graph, argument);
    const intptr_t value = node.value;
    const int line = node.line;
    return IntrinsicCharNode(graph, value, line);
}

constexpr IntrinsicEntry IntrinsicTable[] = {
    {INTRINSIC_NAME_ASC, IntrinsicSignature(NODE_STRING, NODE_INTEGER), FoldASC},
    {INTRINSIC_NAME_CHR, IntrinsicSignature(NODE_INTEGER, NODE_STRING), FoldCHR},
};
constexpr size_t INTRINSIC_COUNT = sizeof IntrinsicTable / sizeof IntrinsicTable[0];

// The binary search needs the table in the comparison's order.
constexpr bool IntrinsicTableSorted() {
    for (size_t i = 1; i < INTRINSIC_COUNT; ++i) {
        if (AsciiCompareNoCase(IntrinsicTable[i - 1].name, IntrinsicTable[i].name) >= 0)
            return false;
    }
    return true;
}
static_assert(IntrinsicTableSorted(), "IntrinsicTable must be sorted by AsciiCompareNoCase");

// The name text of node `name` when it is an IDENTIFIER that carries one,
// else null: only such a node can name a function.
const char* IntrinsicNameText(_sgraph* graph, unsigned long name) {
    const _snode& node = SnodeAt(graph, name);
    if (node.type != NODE_IDENTIFIER)
        return nullptr;
    return reinterpret_cast<const char*>(node.value);
}

// True when the call of `name` with first argument `argument` is CHR of one
// INTEGER whose value is not 0.
bool IntrinsicFoldsChr(const char* where, _sgraph* graph, unsigned long name,
                       unsigned long argument) {
    const char* text = IntrinsicNameText(graph, name);
    if (text == nullptr || AsciiCompareNoCase(text, INTRINSIC_NAME_CHR) != 0)
        return false;
    SnodeCheckInUse(where, graph, argument, "argument");
    const _snode& node = SnodeAt(graph, argument);
    return node.type == NODE_INTEGER && static_cast<int32_t>(node.value) != 0 && node.next == 0;
}

} // namespace

// The entry names are upper case; the key may be in any case.
int CompareIntrinsicName(const void* key, const void* entry) {
    return AsciiCompareNoCase(static_cast<const char*>(key),
                              static_cast<const IntrinsicEntry*>(entry)->name);
}

// Looks the name up, checks the first argument's node type (its flag word
// does not count) and lets the entry make the constant.
unsigned long FoldIntrinsicCall(_sgraph* graph, unsigned long call) {
    const unsigned long name = SnodeAt(graph, call).left;
    const char* text = IntrinsicNameText(graph, name);
    if (text == nullptr)
        return 0;
    const auto* entry = static_cast<const IntrinsicEntry*>(std::bsearch(
        text, IntrinsicTable, INTRINSIC_COUNT, sizeof(IntrinsicEntry), CompareIntrinsicName));
    if (entry == nullptr)
        return 0;
    const unsigned long argument = SnodeAt(graph, name).next;
    // Reached only from the re-folding of a constant list's values.
    SnodeCheckLink("SnodeConst", graph, name, "next link", argument);
    if (SnodeAt(graph, argument).type != (entry->signature & INTRINSIC_ARGUMENT_TYPE_MASK))
        return 0;
    return FoldMakeConstant(graph, entry->handler(graph, argument));
}

// The front end's way to a function call: CHR of one nonzero integer
// becomes its text now; everything else a FUNCALL node whose left child is
// the name, with the arguments following the name.
extern "C" QOR_API unsigned long QOR_CALL SnodeOptimizeCHRFunction(_sgraph* graph,
                                                                   unsigned long name,
                                                                   unsigned long argument,
                                                                   int line) {
    SgraphCheck(__func__, graph);
    SnodeCheckInUse(__func__, graph, name, "name");
    SgraphMoveWhileSmall(graph);
    if (IntrinsicFoldsChr(__func__, graph, name, argument))
        return IntrinsicCharNode(graph, SnodeAt(graph, argument).value, line);
    const unsigned long call = SnodeNew(graph, NODE_FUNCALL, line);
    SnodeSetLeft(graph, call, name);
    SnodeSetNext(graph, name, argument);
    return call;
}
