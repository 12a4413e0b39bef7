// The constant value bridge and the layout of the constant objects.
#include "fold_support.h"

#include "fold/bridge.h"

#include <qorgraph/pool.h>

#include <cstring>

namespace {

using namespace foldtest;

using Bridge = FoldTest;

// Storage filled with a pattern, to show what a converter left untouched.
struct PatternedStorage {
    // Filling the storage beforehand makes a write by a converter visible, since a byte that no
    // longer reads 0xA5 betrays it.
    PatternedStorage() { std::memset(storage.bytes, 0xA5, sizeof storage.bytes); }
    bool untouched() const {
        for (const unsigned char byte : storage.bytes) {
            if (byte != 0xA5)
                return false;
        }
        return true;
    }
    ConObject* slot() { return ConSlot(storage); }
    ConStorage storage;
};

using Converter = int (*)(_sgraph*, unsigned long, ConObject*);

// Two accepted types are needed for the numeric converter; a converter with one type repeats it,
// so the same comparison serves both kinds.
struct ConverterCase {
    const char* label;
    Converter convert;
    NODETYPE accepted[2];
};

// Each converter meets each operand type. An accepted one must return 1 and write to the slot, a
// declined one must return 0 and write nothing.
TEST_F(Bridge, ConvertersDeclineOtherTypesAndLeaveTheStorage) {
    const ConverterCase converters[] = {
        {"NodeToStringObject", NodeToStringObject, {NODE_STRING, NODE_STRING}},
        {"NodeToLogicObject", NodeToLogicObject, {NODE_BOOLEAN, NODE_BOOLEAN}},
        {"NodeToNumericObject", NodeToNumericObject, {NODE_INTEGER, NODE_REAL}},
    };
    const Operand operands[] = {Int(1), Real(1.0), Text("a"), Logic(1), Nil(), Name("n")};
    for (const ConverterCase& converter : converters) {
        for (const Operand& operand : operands) {
            SCOPED_TRACE(std::string(converter.label) + " on " + SnodeType2String(operand.type));
            // Fresh storage for each combination, otherwise the bytes written by an earlier
            // conversion would count against a later refusal.
            PatternedStorage storage;
            const bool accepted =
                operand.type == converter.accepted[0] || operand.type == converter.accepted[1];
            EXPECT_EQ(converter.convert(graph(), Make(operand, 1), storage.slot()),
                      accepted ? 1 : 0);
            EXPECT_EQ(storage.untouched(), !accepted);
        }
    }
}

// An INTEGER node has no digit count of its own and yields -1, while a REAL passes on the counts
// of its record.
TEST_F(Bridge, NumericNodesBecomeObjectsWithTheirCounts) {
    ConStorage storage;
    ConObject* object = ConSlot(storage);

    ASSERT_EQ(NodeToNumericObject(graph(), Make(Int(-42), 1), object), 1);
    // The conversion puts a new object into the same bytes, so the pointer is taken through
    // ConLive again before a member is read.
    object = ConLive(object);
    EXPECT_EQ(object->type, CON_TYPE_INTEGER);
    EXPECT_EQ(object->getLong(), -42);
    EXPECT_EQ(static_cast<ConNumericObject*>(object)->getIntDigits(), -1);

    // Both an unset count, -1, and a real one, 3, must come through unchanged. The storage still
    // holds the previous object, so reuse is exercised as well. -12.75 is exact in binary, which
    // allows the plain equality below.
    for (const int16_t digits : {int16_t{-1}, int16_t{3}}) {
        ASSERT_EQ(NodeToNumericObject(graph(), Make(Real(-12.75, 2, digits), 1), object), 1);
        object = ConLive(object);
        EXPECT_EQ(object->type, CON_TYPE_FLOAT);
        EXPECT_EQ(object->getDouble(), -12.75);
        EXPECT_EQ(object->decimals, 2);
        EXPECT_EQ(static_cast<ConNumericObject*>(object)->getIntDigits(), digits);
    }
}

TEST_F(Bridge, TextAndTruthNodesBecomeObjects) {
    ConStorage left;
    ConStorage right;
    ASSERT_EQ(NodeToStringObject(graph(), Make(Text(""), 1), ConSlot(left)), 1);
    ASSERT_EQ(NodeToStringObject(graph(), Make(Text("abc"), 1), ConSlot(right)), 1);
    EXPECT_EQ(ConLive(ConSlot(left))->type, CON_TYPE_STRING);
    // The empty text is the receiver and "abc" the argument; the expected answer is 0.
    EXPECT_EQ(ConLive(ConSlot(left))->dollar(ConLive(ConSlot(right))), 0);

    ASSERT_EQ(NodeToLogicObject(graph(), Make(Logic(9), 1), ConSlot(left)), 1);
    EXPECT_EQ(ConLive(ConSlot(left))->type, CON_TYPE_LOGIC);
    // The node holds 9, not 1: a nonzero value counts as true, so its negation is 0.
    EXPECT_EQ(ConLive(ConSlot(left))->logicalNot(), 0);
}

// This is the way back, from object to node. The line given to the converter, 5 or 6, must appear
// on the new node.
TEST_F(Bridge, ObjectsBecomeConstantNodes) {
    ConStorage storage;
    ConObject* object = ConSlot(storage);
    reinterpret_cast<ConNumericIntObject*>(object)->init(77, -1);
    const unsigned long integer = ObjectToNumericNode(ConLive(object), graph(), 5);
    ExpectConstant(integer, NODE_INTEGER, 5);
    EXPECT_EQ(Node(integer).value, 77);

    unsigned long reals[2];
    // The same value and counts are converted twice from separately initialised objects, so that
    // the two nodes can be compared for sharing one record.
    for (unsigned long& real : reals) {
        reinterpret_cast<ConNumericFloatObject*>(object)->init(6.5, 4, 3);
        real = ObjectToNumericNode(ConLive(object), graph(), 6);
        // This has to stop the test on failure, because RealOf treats the node's value as a
        // pointer to a record, which holds only for a REAL.
        ASSERT_TRUE(ExpectConstant(real, NODE_REAL, 6));
    }
    const REAL64* record = RealOf(reals[0]);
    EXPECT_EQ(record->value, 6.5);
    EXPECT_EQ(record->digits, 4);
    EXPECT_EQ(record->decimals, 3);
    EXPECT_EQ(RealOf(reals[1]), record) << "equal outcomes share one interned record";
    // The copy lies at another address, so finding the record through it shows that the pool looks
    // up by content.
    REAL64 copy = *record;
    EXPECT_EQ(MemPoolGet(reinterpret_cast<char*>(&copy), sizeof copy),
              reinterpret_cast<const char*>(record));
}

// The three fields the folder writes itself sit right after the vtable
// pointer: decimal count (16 bits), digit count (8 bits), type word (16 bits).
TEST(ConObjectLayout, FieldsFollowTheVtableInOrder) {
    ConStorage storage;
    ConObject* object = ConSlot(storage);
    reinterpret_cast<ConNumericFloatObject*>(object)->init(1.0, -1, 0);
    object = ConLive(object);
    // Offsets are measured from the start of the object. With 8-byte pointers they are 8, 10 and
    // 12; the byte at 11 is padding before the 16-bit type word.
    const auto* base = reinterpret_cast<const unsigned char*>(object);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&object->decimals) - base,
              static_cast<std::ptrdiff_t>(sizeof(void*)));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&object->digits) - base,
              static_cast<std::ptrdiff_t>(sizeof(void*) + 2));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&object->type) - base,
              static_cast<std::ptrdiff_t>(sizeof(void*) + 4));
    // The offsets alone would not notice a digit field widened to 16 bits, as the type word would
    // still start 4 bytes after the pointer.
    static_assert(sizeof(object->decimals) == 2 && sizeof(object->digits) == 1 &&
                      sizeof(object->type) == 2,
                  "field widths");
}

// The 8-bit digit field saturates; the count itself is kept whole.
TEST(ConObjectLayout, LargeDigitCountsKeepTheirSign) {
    ConStorage storage;
    ConObject* object = ConSlot(storage);
    // 1e200 is a 1 followed by 200 zeros, hence 201 integer digits. Cut down to a signed byte, 201
    // would read as 201 - 256 = -55, so the field must stop at 127.
    reinterpret_cast<ConNumericFloatObject*>(object)->init(1e200, 201, 0);
    object = ConLive(object);
    EXPECT_EQ(object->digits, 127);
    EXPECT_EQ(static_cast<ConNumericObject*>(object)->getIntDigits(), 201);
}

} // namespace
