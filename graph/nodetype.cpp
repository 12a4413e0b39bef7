// Node-type display names and SnodeType2String.
#include "nodetype.h"

// The dump and NodeValueWord index the table by code; that needs every entry
// at its own code.
static constexpr bool TableInCodeOrder() {
    for (unsigned i = 0; i < NODETYPE_COUNT; ++i) {
        if (NODE_TYPES[i].code != static_cast<int>(i) || NODE_TYPES[i].name == nullptr)
            return false;
    }
    return NODE_TYPES[NODETYPE_COUNT].name == nullptr;
}
static_assert(TableInCodeOrder(), "one entry per code, in code order, then the terminator");

const char* NodeTypeDisplayName(unsigned type) {
    return type < NODETYPE_COUNT ? NODE_TYPES[type].name : "?";
}

extern "C" QOR_API char* QOR_CALL SnodeType2String(NODETYPE type) {
    // Only the width of the node's type field counts: 257 names IDENTIFIER.
    const auto wanted = static_cast<uint8_t>(type);
    const NodeTypeEntry* entry = NODE_TYPES;
    while (entry->name != nullptr && static_cast<uint8_t>(entry->code) != wanted)
        ++entry;
    return const_cast<char*>(entry->name);
}
