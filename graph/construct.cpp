// The typed node constructors: one node of a fixed type each, made through
// SnodeNew (what Snode makes), with its value word taken from the second argument.
#include "graph_internal.h"
#include "checked.h"

#include "host/charset.h"
#include "host/host.h"

#include <qorgraph/pool.h>

#include <cstring>
#include <initializer_list>

namespace {

// Only the address goes into the value word, never the characters or record behind it, so whatever
// the caller passes must stay in place for as long as the node is read.
intptr_t Word(const void* pointer) {
    return reinterpret_cast<intptr_t>(pointer);
}

// A node of `type` whose value word is `value`. The node is reached by index
// after SnodeNew, which may have moved the array.
unsigned long SnodeWithValue(_sgraph* graph, NODETYPE type, intptr_t value, int line) {
    const unsigned long node = SnodeNew(graph, type, line);
    SnodeAt(graph, node).value = value;
    return node;
}

// True when SnodeConvertLiteral would convert a text now.
bool SnodeConvertsLiterals() {
    return OptionIsSet(QOR_OPTION_OEM_TO_ANSI) || OptionIsSet(QOR_OPTION_ANSI_TO_OEM);
}

// The pool whose copy of its own bytes `text` is, with or without its
// terminating zero (the folder pools texts with it), or null. Only the first
// copy of equal bytes is found, which is what a look-up answers.
const char* SnodePoolHolding(const char* text) {
    const size_t length = std::strlen(text);
    for (const size_t bytes : {length, length + 1}) {
        const auto asked = static_cast<unsigned long>(bytes);
        unsigned long value = 0;
        if (MemPoolGet(text, asked) == text)
            return "interning";
        if (AslPoolGet(text, asked, &value) == text)
            return "keyed";
    }
    return nullptr;
}

// The checked build's look at a text that export `where` is about to
// convert in place: not a copy a pool holds (other nodes share it, and the
// pool finds it by the bytes it would no longer hold) and not a display name
// (a static text). Costs a look-up in each pool, only while a conversion is
// asked.
void SnodeCheckConvertible(const char* where, const char* text) {
    if (!SGRAPH_CHECKED || text == nullptr || !SnodeConvertsLiterals())
        return;
    if (const char* pool = SnodePoolHolding(text))
        QorFail(where,
                "the text is a copy the %s pool holds, which the conversion options "
                "would change in place",
                pool);
    for (unsigned type = 0; type < NODETYPE_COUNT; ++type) {
        if (text == NodeTypeDisplayName(type))
            QorFail(where,
                    "the text is the display name of type %s, a static text the "
                    "conversion options would change in place",
                    text);
    }
}

// The string constructors convert the caller's text in place as the front
// end's options ask, both asked on every call, OEM to ANSI first.
unsigned long SnodeConvertedText(const char* where, _sgraph* graph, NODETYPE type, char* text,
                                 int line) {
    SnodeCheckConvertible(where, text);
    const unsigned long node = SnodeNew(graph, type, line);
    SnodeConvertLiteral(text);
    SnodeAt(graph, node).value = Word(text);
    return node;
}

// Pairs a new node with a fresh loop record whose five indices are 0. The graph owns that record
// through the value word, so overwriting the word would lose the only pointer to it.
unsigned long SnodeLoopNode(_sgraph* graph, NODETYPE type, int line) {
    const unsigned long node = SnodeNew(graph, type, line);
    SnodeAt(graph, node).value = Word(SiterNew());
    return node;
}

} // namespace

void SnodeConvertLiteral(char* text) {
    if (OptionIsSet(QOR_OPTION_OEM_TO_ANSI))
        HostOemToAnsi(text);
    if (OptionIsSet(QOR_OPTION_ANSI_TO_OEM))
        HostAnsiToOem(text);
}

// Makes the same node type as SnodeString but leaves the bytes untouched; text that is already
// converted would otherwise go through the conversion a second time.
unsigned long SnodeStringRaw(_sgraph* graph, char* text, int line) {
    return SnodeWithValue(graph, NODE_STRING, Word(text), line);
}

extern "C" {

QOR_API unsigned long QOR_CALL SnodeIdentifier(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_IDENTIFIER, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeInteger(_sgraph* graph, int value, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_INTEGER, value, line);
}

QOR_API unsigned long QOR_CALL SnodeBoolean(_sgraph* graph, int value, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_BOOLEAN, value, line);
}

QOR_API unsigned long QOR_CALL SnodeNil(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_NIL, 0, line);
}

QOR_API unsigned long QOR_CALL SnodeReal(_sgraph* graph, REAL64* value, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_REAL, Word(value), line);
}

QOR_API unsigned long QOR_CALL SnodeString(_sgraph* graph, char* text, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeConvertedText(__func__, graph, NODE_STRING, text, line);
}

QOR_API unsigned long QOR_CALL SnodeMacroString(_sgraph* graph, char* text, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeConvertedText(__func__, graph, NODE_MACROSTRING, text, line);
}

QOR_API unsigned long QOR_CALL SnodeMacroVar(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_MACROVAR, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeArray(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_ARRAY, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeExpression(_sgraph* graph, unsigned long node, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_EXPRESSION, static_cast<intptr_t>(node), line);
}

QOR_API unsigned long QOR_CALL SnodeOperator(_sgraph* graph, int op, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_OPERATOR, op, line);
}

QOR_API unsigned long QOR_CALL SnodeFunction(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_FUNCTION, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeStaticFunction(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_STATIC_FUNCTION, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeFor(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeLoopNode(graph, NODE_FOR_ITERATION, line);
}

QOR_API unsigned long QOR_CALL SnodeWhile(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeLoopNode(graph, NODE_WHILE_ITERATION, line);
}

QOR_API unsigned long QOR_CALL SnodeClass(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_CLASS, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeStaticClass(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_STATIC_CLASS, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeBaseClass(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeNew(graph, NODE_BASE_CLASS, line);
}

QOR_API unsigned long QOR_CALL SnodeShareClass(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeNew(graph, NODE_SHARE_CLASS, line);
}

QOR_API unsigned long QOR_CALL SnodeMethod(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_METHDEF, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeStaticMethod(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_STATIC_METHDEF, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeClassMethod(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_CLASS_METHDEF, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeStaticClassMethod(_sgraph* graph, const char* name, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeWithValue(graph, NODE_STATIC_CLASS_METHDEF, Word(name), line);
}

QOR_API unsigned long QOR_CALL SnodeSendVar(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeNew(graph, NODE_SENDVAR, line);
}

QOR_API unsigned long QOR_CALL SnodeSendMeth(_sgraph* graph, int line) {
    SgraphCheck(__func__, graph);
    SgraphMoveWhileSmall(graph);
    return SnodeNew(graph, NODE_SENDMETH, line);
}

} // extern "C"
