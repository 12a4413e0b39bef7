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
    None,      // nothing the library reads: NIL's 0, or a word it copies unread
    Number,    // a signed integer, truth value, operator code or declaration code
    Text,      // a pointer to a text (a literal or a name) the graph does not own
    Real,      // a pointer to a REAL64 record the graph does not own
    NodeIndex, // the index of another node of the graph
    Loop,      // a pointer to a loop record the graph owns
};

struct NodeTypeEntry {
    int code;
    const char* name;
    ValueWord value;
};

// Entries: one per code, then the terminator.
constexpr unsigned NODETYPE_TABLE_ENTRIES = NODETYPE_COUNT + 1;

inline constexpr NodeTypeEntry NODE_TYPES[NODETYPE_TABLE_ENTRIES] = {
    {NODE_UNDEFINED, "UNDEFINED", ValueWord::None},
    {NODE_IDENTIFIER, "IDENTIFIER", ValueWord::Text},
    {NODE_INTEGER, "INTEGER", ValueWord::Number},
    {NODE_BOOLEAN, "BOOLEAN", ValueWord::Number},
    {NODE_NIL, "NIL", ValueWord::None},
    {NODE_REAL, "REAL", ValueWord::Real},
    {NODE_STRING, "STRING", ValueWord::Text},
    {NODE_MACROSTRING, "MACROSTRING", ValueWord::Text},
    {NODE_MACROVAR, "MACROVAR", ValueWord::Text},
    {NODE_MACROEXPRESSION, "MACROEXPRESSION", ValueWord::NodeIndex},
    {NODE_VARDECL, "VARDECL", ValueWord::Number},
    {NODE_ARRAY, "ARRAY", ValueWord::Text},
    {NODE_LITARRAY, "LITARRAY", ValueWord::None},
    {NODE_ARRAYREF, "ARRAYREF", ValueWord::None},
    {NODE_EXPRESSION, "EXPRESSION", ValueWord::NodeIndex},
    {NODE_OPERATOR, "OPERATOR", ValueWord::Number},
    {NODE_ALIAS, "ALIAS", ValueWord::None},
    {NODE_NEW_WORKAREA, "NEW-WORKAREA", ValueWord::None},
    {NODE_CODEBLOCK, "CODEBLOCK", ValueWord::None},
    {NODE_FUNCTION, "FUNCTION", ValueWord::Text},
    {NODE_STATIC_FUNCTION, "STATIC-FUNCTION", ValueWord::Text},
    {NODE_FUNCALL, "FUNCALL", ValueWord::None},
    {NODE_IF_FUNCALL, "IF-FUNCALL", ValueWord::NodeIndex},
    {NODE_PARAMETER, "PARAMETER", ValueWord::None},
    {NODE_PRIV_PARAMETER, "PRIV-PARAMETER", ValueWord::None},
    {NODE_PARAMLIST, "PARAMLIST", ValueWord::None},
    {NODE_REFERENCE, "REFERENCE", ValueWord::None},
    {NODE_IF, "IF", ValueWord::NodeIndex},
    {NODE_RETURN, "RETURN", ValueWord::None},
    {NODE_LOOP, "LOOP", ValueWord::None},
    {NODE_EXIT, "EXIT", ValueWord::None},
    {NODE_BREAK, "BREAK", ValueWord::None},
    {NODE_SEQUENCE_RECOVER, "SEQUENCE-RECOVER", ValueWord::NodeIndex},
    {NODE_FOR_ITERATION, "FOR-ITERATION", ValueWord::Loop},
    {NODE_WHILE_ITERATION, "WHILE-ITERATION", ValueWord::Loop},
    {NODE_SEQUENCE_RECOVER_USING, "SEQUENCE-RECOVER-USING", ValueWord::None},
    {NODE_CLASS, "CLASS", ValueWord::Text},
    {NODE_STATIC_CLASS, "STATIC-CLASS", ValueWord::Text},
    {NODE_BASE_CLASS, "BASE-CLASS", ValueWord::None},
    {NODE_SHARE_CLASS, "SHARE-CLASS", ValueWord::None},
    {NODE_OBJVAR, "OBJVAR", ValueWord::None},
    {NODE_OBJVAR_ALIAS, "OBJVAR-ALIAS", ValueWord::None},
    {NODE_OBJVAR_CLASS_ALIAS, "OBJVAR-CLASS-ALIAS", ValueWord::None},
    {NODE_CLASSVAR, "CLASSVAR", ValueWord::None},
    {NODE_CLASSVAR_ALIAS, "CLASSVAR-ALIAS", ValueWord::None},
    {NODE_CLASSVAR_CLASS_ALIAS, "CLASSVAR-CLASS-ALIAS", ValueWord::None},
    {NODE_METHOD, "METHOD", ValueWord::Text},
    {NODE_METHDEF, "METHDEF", ValueWord::Text},
    {NODE_STATIC_METHDEF, "STATIC-METHDEF", ValueWord::Text},
    {NODE_CLASS_METHDEF, "CLASS-METHDEF", ValueWord::Text},
    {NODE_STATIC_CLASS_METHDEF, "STATIC-CLASS-METHDEF", ValueWord::Text},
    {NODE_MESSAGE, "MESSAGE", ValueWord::None},
    {NODE_MESSAGE_ALIAS, "MESSAGE-ALIAS", ValueWord::None},
    {NODE_MESSAGE_CLASS_ALIAS, "MESSAGE-CLASS-ALIAS", ValueWord::None},
    {NODE_CLASSMETHOD, "CLASSMETHOD", ValueWord::Text},
    {NODE_CLASS_MESSAGE_ALIAS, "CLASS-MESSAGE-ALIAS", ValueWord::None},
    {NODE_CLASS_MESSAGE_CLASS_ALIAS, "CLASS-MESSAGE-CLASS-ALIAS", ValueWord::None},
    {NODE_EXPORT, "EXPORT", ValueWord::None},
    {NODE_PROTECTED, "PROTECTED", ValueWord::None},
    {NODE_HIDDEN, "HIDDEN", ValueWord::None},
    {NODE_INTERNAL, "INTERNAL", ValueWord::None},
    {NODE_SENDVAR, "SENDVAR", ValueWord::None},
    {NODE_SENDMETH, "SENDMETH", ValueWord::None},
    {NODE_CLASSPRE, "CLASSPRE", ValueWord::NodeIndex},
    {NODE_FILEID, "FILEID", ValueWord::None},
    {NODE_HANDLE, "HANDLE", ValueWord::None},
    {NODE_CONST, "CONST", ValueWord::None},
    {NODE_CONSTNAME, "CONSTNAME", ValueWord::None},
    {0, nullptr, ValueWord::None},
};

// The display name the dump shows for a type code: the table's entry for
// 0..67, "?" for any other code (the table is never read past its end).
const char* NodeTypeDisplayName(unsigned type);

// What the value word of a node of type code `type` holds; a code outside the
// enumeration holds nothing the library reads.
constexpr ValueWord NodeValueWord(unsigned type) {
    return type < NODETYPE_COUNT ? NODE_TYPES[type].value : ValueWord::None;
}

#pragma GCC visibility pop

#endif // QORGRAPH_GRAPH_NODETYPE_H
