// The node-type table: for each of the 68 node types, in code order, its
// display name and what its value word holds, closed by a terminator entry
// (code 0, null name). Everything that asks what a type's value word is
// (cloning, reset and deletion, replacement, the dump) reads it here.
#ifndef QORGRAPH_GRAPH_NODETYPE_H
#define QORGRAPH_GRAPH_NODETYPE_H

#include <qorgraph/graph.h>

#include <cstdint>

#pragma GCC visibility push(hidden)

// What a node type's value word holds.
enum class ValueWord : uint8_t {
    NONE,       // nothing the library reads: NIL's 0, or a word it copies unread
    NUMBER,     // a signed integer, truth value, operator code or declaration code
    TEXT,       // a pointer to a text (a literal or a name) the graph does not own
    REAL,       // a pointer to a REAL64 record the graph does not own
    NODE_INDEX, // the index of another node of the graph
    LOOP,       // a pointer to a loop record the graph owns
};

struct NodeTypeEntry {
    int code;
    const char* name;
    ValueWord value;
};

// Entries: one per code, then the terminator.
constexpr unsigned NODETYPE_TABLE_ENTRIES = NODETYPE_COUNT + 1;

inline constexpr NodeTypeEntry NODE_TYPES[NODETYPE_TABLE_ENTRIES] = {
    {NODE_UNDEFINED, "UNDEFINED", ValueWord::NONE},
    {NODE_IDENTIFIER, "IDENTIFIER", ValueWord::TEXT},
    {NODE_INTEGER, "INTEGER", ValueWord::NUMBER},
    {NODE_BOOLEAN, "BOOLEAN", ValueWord::NUMBER},
    {NODE_NIL, "NIL", ValueWord::NONE},
    {NODE_REAL, "REAL", ValueWord::REAL},
    {NODE_STRING, "STRING", ValueWord::TEXT},
    {NODE_MACROSTRING, "MACROSTRING", ValueWord::TEXT},
    {NODE_MACROVAR, "MACROVAR", ValueWord::TEXT},
    {NODE_MACROEXPRESSION, "MACROEXPRESSION", ValueWord::NODE_INDEX},
    {NODE_VARDECL, "VARDECL", ValueWord::NUMBER},
    {NODE_ARRAY, "ARRAY", ValueWord::TEXT},
    {NODE_LITARRAY, "LITARRAY", ValueWord::NONE},
    {NODE_ARRAYREF, "ARRAYREF", ValueWord::NONE},
    {NODE_EXPRESSION, "EXPRESSION", ValueWord::NODE_INDEX},
    {NODE_OPERATOR, "OPERATOR", ValueWord::NUMBER},
    {NODE_ALIAS, "ALIAS", ValueWord::NONE},
    {NODE_NEW_WORKAREA, "NEW-WORKAREA", ValueWord::NONE},
    {NODE_CODEBLOCK, "CODEBLOCK", ValueWord::NONE},
    {NODE_FUNCTION, "FUNCTION", ValueWord::TEXT},
    {NODE_STATIC_FUNCTION, "STATIC-FUNCTION", ValueWord::TEXT},
    {NODE_FUNCALL, "FUNCALL", ValueWord::NONE},
    {NODE_IF_FUNCALL, "IF-FUNCALL", ValueWord::NODE_INDEX},
    {NODE_PARAMETER, "PARAMETER", ValueWord::NONE},
    {NODE_PRIV_PARAMETER, "PRIV-PARAMETER", ValueWord::NONE},
    {NODE_PARAMLIST, "PARAMLIST", ValueWord::NONE},
    {NODE_REFERENCE, "REFERENCE", ValueWord::NONE},
    {NODE_IF, "IF", ValueWord::NODE_INDEX},
    {NODE_RETURN, "RETURN", ValueWord::NONE},
    {NODE_LOOP, "LOOP", ValueWord::NONE},
    {NODE_EXIT, "EXIT", ValueWord::NONE},
    {NODE_BREAK, "BREAK", ValueWord::NONE},
    {NODE_SEQUENCE_RECOVER, "SEQUENCE-RECOVER", ValueWord::NODE_INDEX},
    {NODE_FOR_ITERATION, "FOR-ITERATION", ValueWord::LOOP},
    {NODE_WHILE_ITERATION, "WHILE-ITERATION", ValueWord::LOOP},
    {NODE_SEQUENCE_RECOVER_USING, "SEQUENCE-RECOVER-USING", ValueWord::NONE},
    {NODE_CLASS, "CLASS", ValueWord::TEXT},
    {NODE_STATIC_CLASS, "STATIC-CLASS", ValueWord::TEXT},
    {NODE_BASE_CLASS, "BASE-CLASS", ValueWord::NONE},
    {NODE_SHARE_CLASS, "SHARE-CLASS", ValueWord::NONE},
    {NODE_OBJVAR, "OBJVAR", ValueWord::NONE},
    {NODE_OBJVAR_ALIAS, "OBJVAR-ALIAS", ValueWord::NONE},
    {NODE_OBJVAR_CLASS_ALIAS, "OBJVAR-CLASS-ALIAS", ValueWord::NONE},
    {NODE_CLASSVAR, "CLASSVAR", ValueWord::NONE},
    {NODE_CLASSVAR_ALIAS, "CLASSVAR-ALIAS", ValueWord::NONE},
    {NODE_CLASSVAR_CLASS_ALIAS, "CLASSVAR-CLASS-ALIAS", ValueWord::NONE},
    {NODE_METHOD, "METHOD", ValueWord::TEXT},
    {NODE_METHDEF, "METHDEF", ValueWord::TEXT},
    {NODE_STATIC_METHDEF, "STATIC-METHDEF", ValueWord::TEXT},
    {NODE_CLASS_METHDEF, "CLASS-METHDEF", ValueWord::TEXT},
    {NODE_STATIC_CLASS_METHDEF, "STATIC-CLASS-METHDEF", ValueWord::TEXT},
    {NODE_MESSAGE, "MESSAGE", ValueWord::NONE},
    {NODE_MESSAGE_ALIAS, "MESSAGE-ALIAS", ValueWord::NONE},
    {NODE_MESSAGE_CLASS_ALIAS, "MESSAGE-CLASS-ALIAS", ValueWord::NONE},
    {NODE_CLASSMETHOD, "CLASSMETHOD", ValueWord::TEXT},
    {NODE_CLASS_MESSAGE_ALIAS, "CLASS-MESSAGE-ALIAS", ValueWord::NONE},
    {NODE_CLASS_MESSAGE_CLASS_ALIAS, "CLASS-MESSAGE-CLASS-ALIAS", ValueWord::NONE},
    {NODE_EXPORT, "EXPORT", ValueWord::NONE},
    {NODE_PROTECTED, "PROTECTED", ValueWord::NONE},
    {NODE_HIDDEN, "HIDDEN", ValueWord::NONE},
    {NODE_INTERNAL, "INTERNAL", ValueWord::NONE},
    {NODE_SENDVAR, "SENDVAR", ValueWord::NONE},
    {NODE_SENDMETH, "SENDMETH", ValueWord::NONE},
    {NODE_CLASSPRE, "CLASSPRE", ValueWord::NODE_INDEX},
    {NODE_FILEID, "FILEID", ValueWord::NONE},
    {NODE_HANDLE, "HANDLE", ValueWord::NONE},
    {NODE_CONST, "CONST", ValueWord::NONE},
    {NODE_CONSTNAME, "CONSTNAME", ValueWord::NONE},
    {0, nullptr, ValueWord::NONE},
};

// The display name the dump shows for a type code: the table's entry for
// 0..67, "?" for any other code (the table is never read past its end).
const char* NodeTypeDisplayName(unsigned type);

// What the value word of a node of type code `type` holds; a code outside the
// enumeration holds nothing the library reads.
constexpr ValueWord NodeValueWord(unsigned type) {
    return type < NODETYPE_COUNT ? NODE_TYPES[type].value : ValueWord::NONE;
}

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_NODETYPE_H
