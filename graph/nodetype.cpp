// Node-type display names and SnodeType2String.
#include "nodetype.h"

#include <cstdint>

constexpr NodeTypeName NodeTypeNames[NODETYPE_TABLE_ENTRIES] = {
    {NODE_UNDEFINED, "UNDEFINED"},
    {NODE_IDENTIFIER, "IDENTIFIER"},
    {NODE_INTEGER, "INTEGER"},
    {NODE_BOOLEAN, "BOOLEAN"},
    {NODE_NIL, "NIL"},
    {NODE_REAL, "REAL"},
    {NODE_STRING, "STRING"},
    {NODE_MACROSTRING, "MACROSTRING"},
    {NODE_MACROVAR, "MACROVAR"},
    {NODE_MACROEXPRESSION, "MACROEXPRESSION"},
    {NODE_VARDECL, "VARDECL"},
    {NODE_ARRAY, "ARRAY"},
    {NODE_LITARRAY, "LITARRAY"},
    {NODE_ARRAYREF, "ARRAYREF"},
    {NODE_EXPRESSION, "EXPRESSION"},
    {NODE_OPERATOR, "OPERATOR"},
    {NODE_ALIAS, "ALIAS"},
    {NODE_NEW_WORKAREA, "NEW-WORKAREA"},
    {NODE_CODEBLOCK, "CODEBLOCK"},
    {NODE_FUNCTION, "FUNCTION"},
    {NODE_STATIC_FUNCTION, "STATIC-FUNCTION"},
    {NODE_FUNCALL, "FUNCALL"},
    {NODE_IF_FUNCALL, "IF-FUNCALL"},
    {NODE_PARAMETER, "PARAMETER"},
    {NODE_PRIV_PARAMETER, "PRIV-PARAMETER"},
    {NODE_PARAMLIST, "PARAMLIST"},
    {NODE_REFERENCE, "REFERENCE"},
    {NODE_IF, "IF"},
    {NODE_RETURN, "RETURN"},
    {NODE_LOOP, "LOOP"},
    {NODE_EXIT, "EXIT"},
    {NODE_BREAK, "BREAK"},
    {NODE_SEQUENCE_RECOVER, "SEQUENCE-RECOVER"},
    {NODE_FOR_ITERATION, "FOR-ITERATION"},
    {NODE_WHILE_ITERATION, "WHILE-ITERATION"},
    {NODE_SEQUENCE_RECOVER_USING, "SEQUENCE-RECOVER-USING"},
    {NODE_CLASS, "CLASS"},
    {NODE_STATIC_CLASS, "STATIC-CLASS"},
    {NODE_BASE_CLASS, "BASE-CLASS"},
    {NODE_SHARE_CLASS, "SHARE-CLASS"},
    {NODE_OBJVAR, "OBJVAR"},
    {NODE_OBJVAR_ALIAS, "OBJVAR-ALIAS"},
    {NODE_OBJVAR_CLASS_ALIAS, "OBJVAR-CLASS-ALIAS"},
    {NODE_CLASSVAR, "CLASSVAR"},
    {NODE_CLASSVAR_ALIAS, "CLASSVAR-ALIAS"},
    {NODE_CLASSVAR_CLASS_ALIAS, "CLASSVAR-CLASS-ALIAS"},
    {NODE_METHOD, "METHOD"},
    {NODE_METHDEF, "METHDEF"},
    {NODE_STATIC_METHDEF, "STATIC-METHDEF"},
    {NODE_CLASS_METHDEF, "CLASS-METHDEF"},
    {NODE_STATIC_CLASS_METHDEF, "STATIC-CLASS-METHDEF"},
    {NODE_MESSAGE, "MESSAGE"},
    {NODE_MESSAGE_ALIAS, "MESSAGE-ALIAS"},
    {NODE_MESSAGE_CLASS_ALIAS, "MESSAGE-CLASS-ALIAS"},
    {NODE_CLASSMETHOD, "CLASSMETHOD"},
    {NODE_CLASS_MESSAGE_ALIAS, "CLASS-MESSAGE-ALIAS"},
    {NODE_CLASS_MESSAGE_CLASS_ALIAS, "CLASS-MESSAGE-CLASS-ALIAS"},
    {NODE_EXPORT, "EXPORT"},
    {NODE_PROTECTED, "PROTECTED"},
    {NODE_HIDDEN, "HIDDEN"},
    {NODE_INTERNAL, "INTERNAL"},
    {NODE_SENDVAR, "SENDVAR"},
    {NODE_SENDMETH, "SENDMETH"},
    {NODE_CLASSPRE, "CLASSPRE"},
    {NODE_FILEID, "FILEID"},
    {NODE_HANDLE, "HANDLE"},
    {NODE_CONST, "CONST"},
    {NODE_CONSTNAME, "CONSTNAME"},
    {0, nullptr},
};

// The dump indexes the table by code; that needs every entry at its own code.
static constexpr bool TableInCodeOrder() {
    for (unsigned i = 0; i < NODETYPE_COUNT; ++i) {
        if (NodeTypeNames[i].code != static_cast<int>(i) || NodeTypeNames[i].name == nullptr)
            return false;
    }
    return NodeTypeNames[NODETYPE_COUNT].name == nullptr;
}
static_assert(TableInCodeOrder(), "one entry per code, in code order, then the terminator");

const char* NodeTypeDisplayName(unsigned type) {
    return type < NODETYPE_COUNT ? NodeTypeNames[type].name : "?";
}

extern "C" QOR_API char* QOR_CALL SnodeType2String(NODETYPE type) {
    // Only the width of the node's type field counts: 257 names IDENTIFIER.
    const auto wanted = static_cast<uint8_t>(type);
    const NodeTypeName* entry = NodeTypeNames;
    while (entry->name != nullptr && static_cast<uint8_t>(entry->code) != wanted)
        ++entry;
    return const_cast<char*>(entry->name);
}
