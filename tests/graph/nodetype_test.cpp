#include "graph/nodetype.h"

#include <qorgraph.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NameCase {
    int code;
    const char* name; // nullptr: not in the table
};

TEST(NodeTypeNames, AnswersByTheLowEightBitsOfTheCode) {
    const NameCase cases[] = {
        {0, "UNDEFINED"},
        {1, "IDENTIFIER"},
        {15, "OPERATOR"},
        {33, "FOR-ITERATION"},
        {35, "SEQUENCE-RECOVER-USING"},
        {56, "CLASS-MESSAGE-CLASS-ALIAS"},
        {67, "CONSTNAME"},
        {68, nullptr},
        {200, nullptr},
        {255, nullptr},
        {256, "UNDEFINED"},
        {257, "IDENTIFIER"},
        {-1, nullptr},
        {256 + 67, "CONSTNAME"},
    };
    for (const NameCase& c : cases) {
        const char* name = SnodeType2String(static_cast<NODETYPE>(c.code));
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << "code " << c.code;
        else
            EXPECT_STREQ(name, c.name) << "code " << c.code;
    }
}

TEST(NodeTypeNames, EveryCodeHasItsOwnNameAndTheTableEndsInATerminator) {
    std::set<std::string> names;
    for (int code = 0; code < NODETYPE_COUNT; ++code) {
        const char* name = SnodeType2String(static_cast<NODETYPE>(code));
        ASSERT_NE(name, nullptr) << "code " << code;
        EXPECT_EQ(NodeTypeNames[code].code, code);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(NODETYPE_COUNT));
    EXPECT_EQ(NodeTypeNames[NODETYPE_COUNT].code, 0);
    EXPECT_EQ(NodeTypeNames[NODETYPE_COUNT].name, nullptr);
}

TEST(NodeTypeNames, DisplayNameOutsideTheTableIsAQuestionMark) {
    EXPECT_STREQ(NodeTypeDisplayName(NODE_CONSTNAME), "CONSTNAME");
    for (unsigned code = NODETYPE_COUNT; code <= 255; ++code)
        EXPECT_STREQ(NodeTypeDisplayName(code), "?") << "code " << code;
}

} // namespace
