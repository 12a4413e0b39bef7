/*
 * Checks the lookups that turn a node type code into a name or into the kind of its value word.
 * Names are compared with a short list of chosen codes, then with the table itself, walked from
 * code 0 to its terminator. Value word kinds are compared with groups written out here, and then
 * with the classification in the C++ header, so the library's table is held against both.
 */
#include "graph/nodetype.h"

#include <qorgraph.h>
#include <qorgraph.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NameCase {
    int code;
    const char* name; // nullptr: not in the table
};

// The codes run past both ends of a byte: 257 keeps 1 in its low eight bits and gives IDENTIFIER,
// 256 + 67 gives CONSTNAME, and -1 keeps 255, which lies outside the table and gives null.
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
        // The test has to stop here on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(name, nullptr) << "code " << code;
        EXPECT_EQ(NODE_TYPES[code].code, code);
        names.insert(name);
    }
    // The set drops duplicates, so its size reaches the count only if no two codes share a name.
    EXPECT_EQ(names.size(), static_cast<size_t>(NODETYPE_COUNT));
    // The terminator's code 0 equals that of UNDEFINED, so the null name is what marks the end.
    EXPECT_EQ(NODE_TYPES[NODETYPE_COUNT].code, 0);
    EXPECT_EQ(NODE_TYPES[NODETYPE_COUNT].name, nullptr);
}

TEST(NodeTypeNames, DisplayNameOutsideTheTableIsAQuestionMark) {
    EXPECT_STREQ(NodeTypeDisplayName(NODE_CONSTNAME), "CONSTNAME");
    for (unsigned code = NODETYPE_COUNT; code <= 255; ++code)
        EXPECT_STREQ(NodeTypeDisplayName(code), "?") << "code " << code;
}

// The value word by type, as the node record describes it: every type not
// listed holds nothing the library reads.
TEST(NodeTypeValueWords, EachTypeSaysWhatItsValueWordHolds) {
    struct Group {
        ValueWord value;
        std::set<int> types;
    };
    const Group groups[] = {
        {ValueWord::TEXT,
         {NODE_STRING, NODE_MACROSTRING, NODE_IDENTIFIER, NODE_MACROVAR, NODE_ARRAY, NODE_FUNCTION,
          NODE_STATIC_FUNCTION, NODE_CLASS, NODE_STATIC_CLASS, NODE_METHDEF, NODE_STATIC_METHDEF,
          NODE_CLASS_METHDEF, NODE_STATIC_CLASS_METHDEF, NODE_METHOD, NODE_CLASSMETHOD}},
        {ValueWord::NUMBER, {NODE_INTEGER, NODE_BOOLEAN, NODE_OPERATOR, NODE_VARDECL}},
        {ValueWord::REAL, {NODE_REAL}},
        {ValueWord::NODE_INDEX,
         {NODE_MACROEXPRESSION, NODE_EXPRESSION, NODE_IF_FUNCALL, NODE_IF, NODE_SEQUENCE_RECOVER,
          NODE_CLASSPRE}},
        {ValueWord::LOOP, {NODE_FOR_ITERATION, NODE_WHILE_ITERATION}},
    };
    for (int code = 0; code < NODETYPE_COUNT; ++code) {
        // A type absent from every group keeps NONE, so a new type with a meaningful value word
        // fails until it is added above.
        ValueWord expected = ValueWord::NONE;
        for (const Group& group : groups) {
            if (group.types.count(code) != 0)
                expected = group.value;
        }
        EXPECT_EQ(NodeValueWord(code), expected) << SnodeType2String(static_cast<NODETYPE>(code));
    }
    for (unsigned code = NODETYPE_COUNT; code <= 255; ++code)
        EXPECT_EQ(NodeValueWord(code), ValueWord::NONE) << "code " << code;
}

// The C++ header says what each type's value word holds, for its typed
// readers; it must say what the library's table says.
TEST(NodeTypeValueWords, TheCppHeaderAgrees) {
    constexpr struct {
        ValueWord word;
        qorgraph::ValueKind kind;
    } SAME[] = {
        {ValueWord::NONE, qorgraph::ValueKind::None},
        {ValueWord::NUMBER, qorgraph::ValueKind::Number},
        {ValueWord::TEXT, qorgraph::ValueKind::Text},
        {ValueWord::REAL, qorgraph::ValueKind::Real},
        {ValueWord::NODE_INDEX, qorgraph::ValueKind::Node},
        {ValueWord::LOOP, qorgraph::ValueKind::Loop},
    };
    for (unsigned type = 0; type < NODETYPE_COUNT; ++type) {
        const qorgraph::ValueKind kind =
            qorgraph::value_kind(static_cast<qorgraph::NodeType>(type));
        // One row must match on both sides; a type whose two answers come from different rows
        // counts as a disagreement.
        bool found = false;
        for (const auto& same : SAME)
            found = found || (same.word == NodeValueWord(type) && same.kind == kind);
        EXPECT_TRUE(found) << NodeTypeDisplayName(type);
    }
    // The first code past the table must also get an answer from the header.
    EXPECT_EQ(qorgraph::value_kind(static_cast<qorgraph::NodeType>(NODETYPE_COUNT)),
              qorgraph::ValueKind::None);
}

} // namespace
