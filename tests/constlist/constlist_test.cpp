/*
 * Exercises SnodeConst, which turns a linked list of constant items into a declaration node,
 * checks and folds the items' values and numbers the integer and real ones. Tests build items with
 * Item, join them with List and pass the head to Declare, which also checks the declaration node
 * itself. They then read items and values back by node number, because a graph with a small
 * capacity can move its array while it grows. The status tells whether the list was accepted; the
 * nodes show how far processing got before a refusal.
 */
#include "constlist_support.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

using constlisttest::Call;
using constlisttest::ConstInt;
using constlisttest::NameNode;
using constlisttest::Operator;
using constlisttest::RealOf;
using qortest::NewGraph;

using ConstListTest = qortest::PooledTest;

constexpr int DECLARATION_LINE = 9;
constexpr int UNWRITTEN = 0;
constexpr int WRITTEN = 1;

char NAME_X[] = "x";

// A list item whose value node is `value` (0: none); `written` marks the
// value as written in the source.
unsigned long Item(_sgraph* graph, unsigned long value, bool written) {
    const unsigned long item = Snode(graph, NODE_CONSTNAME, 1);
    SnodeSetRight(graph, item, value);
    if (written)
        SnodeAt(graph, item).origin = SNODE_VALUE_WRITTEN;
    return item;
}

// Chains `items` through their left links; answers the first (0 for none).
unsigned long List(_sgraph* graph, const std::vector<unsigned long>& items) {
    // Starts at 1 so that each step has a predecessor to link from: for a, b, c it sets a's left
    // to b and b's left to c. With no items or one there is nothing to link, and the last item's
    // left link is not touched.
    for (size_t i = 1; i < items.size(); ++i)
        SnodeSetLeft(graph, items[i - 1], items[i]);
    return items.empty() ? 0 : items.front();
}

struct Declared {
    unsigned long node;
    int status;
};

// Runs SnodeConst and checks what holds for accepted and refused lists alike: a declaration node
// is built, and its left link is the list head, 0 for an empty list. The status starts at -1, so a
// call that stored none would show up in the caller's comparison.
Declared Declare(_sgraph* graph, unsigned long list) {
    int status = -1;
    const unsigned long node = SnodeConst(graph, list, DECLARATION_LINE, &status);
    const _snode& declaration = SnodeAt(graph, node);
    EXPECT_EQ(declaration.type, NODE_VARDECL);
    EXPECT_EQ(declaration.value, SNODE_CONST_DECLARATION);
    EXPECT_EQ(declaration.left, list);
    EXPECT_EQ(declaration.line, DECLARATION_LINE);
    return {node, status};
}

struct IntValue {
    int value;
    int written;
};

// `expected` lists the numbers in the value nodes after the declaration, one per entry of `values`
// and in the same order.
struct NumberCase {
    const char* label;
    std::vector<IntValue> values;
    int status;
    std::vector<int> expected;
};

std::vector<IntValue> Unwritten(size_t count) {
    return std::vector<IntValue>(count, IntValue{0, UNWRITTEN});
}

// Counts up from 1: Sequence(4, false) is 1, 2, 3, 4 and Sequence(4, true) is 1, 2, 4, 8. The
// counter is unsigned because doubling reaches 2^31 at the 32nd entry, which becomes INT_MIN as an
// int, and the step after it wraps to 0 where signed arithmetic would be undefined.
std::vector<int> Sequence(size_t count, bool doubling) {
    std::vector<int> values;
    uint32_t counter = 1;
    for (size_t i = 0; i < count; ++i, counter = doubling ? counter * 2 : counter + 1)
        values.push_back(static_cast<int32_t>(counter));
    return values;
}

// The first value is the start, with 0 taken as 1, and the rest follow by doubling or by steps of
// one. The rows expect doubling for 32 items and steps of one for 33, where doubling would run out
// of bits. A written value of 40 also gives steps of one, even in second place, where the value
// itself is replaced: 0, 40, 0 becomes 1, 2, 3, while 0, 7, 0 becomes 1, 2, 4. With two of three
// values written nothing is numbered.
TEST_F(ConstListTest, IntegerValuesAreNumberedWhenAtMostOneIsWritten) {
    const NumberCase cases[] = {
        {"three unwritten 0s", Unwritten(3), SNODE_CONST_ACCEPTED, {1, 2, 4}},
        {"one unwritten 0", Unwritten(1), SNODE_CONST_ACCEPTED, {1}},
        {"thirty-three step by one", Unwritten(33), SNODE_CONST_ACCEPTED, Sequence(33, false)},
        {"thirty-two double up to bit 31", Unwritten(32), SNODE_CONST_ACCEPTED, Sequence(32, true)},
        {"first written 3",
         {{3, WRITTEN}, {0, UNWRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {3, 6, 12}},
        {"first written 40",
         {{40, WRITTEN}, {0, UNWRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {40, 41, 42}},
        {"first written 0",
         {{0, WRITTEN}, {0, UNWRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {1, 2, 4}},
        {"first unwritten 5",
         {{5, UNWRITTEN}, {0, UNWRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {5, 10, 20}},
        {"second written 7 is overwritten",
         {{0, UNWRITTEN}, {7, WRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {1, 2, 4}},
        {"second written 40 makes steps of one",
         {{0, UNWRITTEN}, {40, WRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {1, 2, 3}},
        {"stepping wraps as a 32-bit word",
         {{INT_MAX, WRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_ACCEPTED,
         {INT_MAX, INT_MIN}},
        {"two written of three",
         {{3, WRITTEN}, {5, WRITTEN}, {0, UNWRITTEN}},
         SNODE_CONST_PARTLY,
         {3, 5, 0}},
        {"all written",
         {{100, WRITTEN}, {-7, WRITTEN}, {5, WRITTEN}},
         SNODE_CONST_ACCEPTED,
         {100, -7, 5}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Capacity 2: the declaration node grows the array.
        auto graph = NewGraph(2);
        std::vector<unsigned long> items, values;
        for (const IntValue& v : c.values) {
            values.push_back(SnodeInteger(graph.get(), v.value, 1));
            items.push_back(Item(graph.get(), values.back(), v.written == WRITTEN));
        }
        const Declared declared = Declare(graph.get(), List(graph.get(), items));
        EXPECT_EQ(declared.status, c.status);
        std::vector<int> numbered;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(SnodeAt(graph.get(), items[i]).right, values[i]) << "same value node";
            numbered.push_back(static_cast<int>(SnodeAt(graph.get(), values[i]).value));
        }
        EXPECT_EQ(numbered, c.expected);
    }
}

// Each REAL value gets a record of its own from the pool; a record shared
// with other nodes keeps its value for them.
TEST_F(ConstListTest, RealValuesGrowByOneEachIntoNewRecords) {
    REAL64 zero = {0.0, 1, 3};
    char* pooledZero = MPAlloc(reinterpret_cast<char*>(&zero), sizeof zero);
    REAL64 twoAndAHalf = {2.5, 1, 1};
    const REAL64 twoAndAHalfBefore = twoAndAHalf;
    auto graph = NewGraph(2);
    const unsigned long holder =
        SnodeReal(graph.get(), reinterpret_cast<REAL64*>(pooledZero), 1); // outside the list
    // The last two values share one record. Each grows from its own old value, so both reach 3.5;
    // adding in place would take the shared record to 3.5 and then to 4.5.
    const unsigned long values[] = {
        SnodeReal(graph.get(), reinterpret_cast<REAL64*>(pooledZero), 1),
        SnodeReal(graph.get(), &twoAndAHalf, 1),
        SnodeReal(graph.get(), &twoAndAHalf, 1),
    };
    std::vector<unsigned long> items;
    for (const unsigned long value : values)
        items.push_back(Item(graph.get(), value, false));

    EXPECT_EQ(Declare(graph.get(), List(graph.get(), items)).status, SNODE_CONST_ACCEPTED);

    const REAL64 expected[] = {{1.0, 1, 3}, {3.5, 1, 1}, {3.5, 1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const REAL64* record = RealOf(graph.get(), values[i]);
        // Compares the whole record, so the counts must come through unchanged: {0.0, 1, 3}
        // becomes {1.0, 1, 3}.
        EXPECT_EQ(std::memcmp(record, &expected[i], sizeof(REAL64)), 0);
        // MemPoolGet finds the pooled copy of these bytes; the equal address shows that the node
        // points at the interned record and not at a private copy.
        EXPECT_EQ(reinterpret_cast<const char*>(record),
                  MemPoolGet(const_cast<char*>(reinterpret_cast<const char*>(&expected[i])),
                             sizeof(REAL64)))
            << "a pooled record";
    }
    // Equal records are interned once, so the two values of 3.5 meet again at one address.
    EXPECT_EQ(RealOf(graph.get(), values[1]), RealOf(graph.get(), values[2]));
    EXPECT_EQ(RealOf(graph.get(), holder), reinterpret_cast<REAL64*>(pooledZero));
    EXPECT_EQ(std::memcmp(pooledZero, &zero, sizeof zero), 0) << "the shared record is unchanged";
    EXPECT_EQ(std::memcmp(&twoAndAHalf, &twoAndAHalfBefore, sizeof twoAndAHalf), 0)
        << "the front end's record is unchanged";
}

TEST_F(ConstListTest, EmptyListIsAcceptedWithoutChild) {
    auto graph = NewGraph();
    EXPECT_EQ(Declare(graph.get(), 0).status, SNODE_CONST_ACCEPTED);
}

// An item without a value node keeps none; it can only lead the list, and
// the numbering counts on as if its value had been 0.
TEST_F(ConstListTest, ItemWithoutValueIsNeverGivenNodeZero) {
    auto graph = NewGraph();
    // A copy, not a reference: it has to keep the old bytes of node 0 for the comparisons below.
    const _snode null = SnodeAt(graph.get(), 0);
    const unsigned long second = SnodeInteger(graph.get(), 0, 1);
    const unsigned long third = SnodeInteger(graph.get(), 0, 1);
    const unsigned long list =
        List(graph.get(), {Item(graph.get(), 0, false), Item(graph.get(), second, false),
                           Item(graph.get(), third, false)});
    EXPECT_EQ(Declare(graph.get(), list).status, SNODE_CONST_ACCEPTED);
    EXPECT_EQ(std::memcmp(&SnodeAt(graph.get(), 0), &null, sizeof null), 0);
    EXPECT_EQ(SnodeAt(graph.get(), list).right, 0u);
    // The leading item without a value takes the place of 1, so the two zeros behind it become 2
    // and 4.
    EXPECT_EQ(SnodeAt(graph.get(), second).value, 2);
    EXPECT_EQ(SnodeAt(graph.get(), third).value, 4);

    // The same kinds of item the other way round: once an INTEGER has set the list type, an item
    // without a value no longer fits it.
    const unsigned long later =
        List(graph.get(), {Item(graph.get(), SnodeInteger(graph.get(), 0, 1), false),
                           Item(graph.get(), 0, false)});
    EXPECT_EQ(Declare(graph.get(), later).status, SNODE_CONST_TYPE_DIFFERS);
    EXPECT_EQ(std::memcmp(&SnodeAt(graph.get(), 0), &null, sizeof null), 0);
}

// A first value node of type UNDEFINED is skipped by the list type like a
// missing one, and is neither read nor written as a number: the list type
// comes from the next value.
TEST_F(ConstListTest, UndefinedFirstValueIsNeitherReadNorNumbered) {
    auto graph = NewGraph();
    REAL64 half = {0.5, 1, 1};
    const unsigned long undefined = Snode(graph.get(), NODE_UNDEFINED, 1);
    const unsigned long real = SnodeReal(graph.get(), &half, 1);
    const unsigned long integers[] = {Snode(graph.get(), NODE_UNDEFINED, 1),
                                      SnodeInteger(graph.get(), 0, 1)};
    // The undefined value counts as no type, so REAL comes from the second item, which grows by
    // one: 0.5 becomes 1.5.
    const unsigned long realList =
        List(graph.get(), {Item(graph.get(), undefined, false), Item(graph.get(), real, false)});
    EXPECT_EQ(Declare(graph.get(), realList).status, SNODE_CONST_ACCEPTED);
    EXPECT_EQ(RealOf(graph.get(), real)->value, 1.5);
    const unsigned long intList = List(graph.get(), {Item(graph.get(), integers[0], false),
                                                     Item(graph.get(), integers[1], false)});
    EXPECT_EQ(Declare(graph.get(), intList).status, SNODE_CONST_ACCEPTED);
    EXPECT_EQ(SnodeAt(graph.get(), integers[1]).value, 2);
    for (unsigned long node : {undefined, integers[0]}) {
        EXPECT_EQ(SnodeAt(graph.get(), node).type, NODE_UNDEFINED);
        EXPECT_EQ(SnodeAt(graph.get(), node).value, 0);
    }
}

TEST_F(ConstListTest, OperatorOverIdentifierIsRebuiltAndAccepted) {
    auto graph = NewGraph(2);
    const unsigned long x = SnodeIdentifier(graph.get(), NAME_X, 1);
    const unsigned long one = ConstInt(graph.get(), 1);
    const unsigned long sum = Operator(graph.get(), OP_ADD, x, one);
    const unsigned long item = Item(graph.get(), sum, false);
    EXPECT_EQ(Declare(graph.get(), item).status, SNODE_CONST_ACCEPTED);
    const unsigned long rebuilt = SnodeAt(graph.get(), item).right;
    EXPECT_NE(rebuilt, sum);
    const _snode& node = SnodeAt(graph.get(), rebuilt);
    EXPECT_EQ(node.type, NODE_OPERATOR);
    EXPECT_EQ(node.value, OP_ADD);
    EXPECT_EQ(node.left, x);
    EXPECT_EQ(node.right, one);
}

TEST_F(ConstListTest, IntrinsicCallValuesFold) {
    char asc[] = "asc";
    char a[] = "A", b[] = "B";
    auto graph = NewGraph(2);
    auto call = [&](char* text) {
        return Call(graph.get(), NameNode(graph.get(), NODE_IDENTIFIER, asc),
                    {SnodeStringRaw(graph.get(), text, 1)});
    };
    const unsigned long first = Item(graph.get(), call(a), false);
    const unsigned long second = Item(graph.get(), call(b), false);
    EXPECT_EQ(Declare(graph.get(), List(graph.get(), {first, second})).status,
              SNODE_CONST_ACCEPTED);
    // The item's right link is read again, since folding can put another node in place of the
    // call; asc over "A" gives 65.
    EXPECT_EQ(SnodeAt(graph.get(), SnodeAt(graph.get(), first).right).value, 'A');
    EXPECT_EQ(SnodeAt(graph.get(), SnodeAt(graph.get(), second).right).value, 'B');
}

// The list stops at the failing item: the items before it are processed,
// the failing one is folded when it is an expression, the rest untouched.
TEST_F(ConstListTest, ListStopsAtValueThatDoesNotReduceOrDiffersInType) {
    char foo[] = "FOO", text[] = "s";
    auto graph = NewGraph(2);
    const unsigned long x = SnodeIdentifier(graph.get(), NAME_X, 1);

    {
        SCOPED_TRACE("a call outside the table");
        // Can be rebuilt, so the first item shows that work done before the failure is kept.
        const unsigned long sum = Operator(graph.get(), OP_ADD, x, ConstInt(graph.get(), 1));
        const unsigned long foreign = Call(graph.get(), NameNode(graph.get(), NODE_IDENTIFIER, foo),
                                           {ConstInt(graph.get(), 1)});
        const unsigned long rest = Operator(graph.get(), OP_ADD, x, ConstInt(graph.get(), 2));
        const unsigned long list =
            List(graph.get(), {Item(graph.get(), sum, false), Item(graph.get(), foreign, false),
                               Item(graph.get(), rest, false)});
        // Taken after the whole list is built, so the difference counts just the nodes SnodeConst
        // adds.
        const uint32_t before = graph->count;
        EXPECT_EQ(Declare(graph.get(), list).status, SNODE_CONST_IRREDUCIBLE);
        EXPECT_EQ(graph->count, before + 2) << "the declaration and the first item's operator";
        const unsigned long second = SnodeAt(graph.get(), list).left;
        EXPECT_NE(SnodeAt(graph.get(), list).right, sum);
        EXPECT_EQ(SnodeAt(graph.get(), second).right, foreign);
        EXPECT_EQ(SnodeAt(graph.get(), SnodeAt(graph.get(), second).left).right, rest);
    }
    {
        SCOPED_TRACE("a unary operator over an identifier");
        // The right operand is 0, as a unary operator has one operand; with nothing folded or
        // rebuilt, the item keeps its original node and the list is refused.
        const unsigned long negated = Operator(graph.get(), OP_UNARY_MINUS, x, 0);
        const unsigned long item = Item(graph.get(), negated, false);
        EXPECT_EQ(Declare(graph.get(), item).status, SNODE_CONST_IRREDUCIBLE);
        EXPECT_EQ(SnodeAt(graph.get(), item).right, negated);
    }
    {
        SCOPED_TRACE("1 + 2, then 4");
        const unsigned long sum =
            Operator(graph.get(), OP_ADD, ConstInt(graph.get(), 1), ConstInt(graph.get(), 2));
        const unsigned long four = ConstInt(graph.get(), 4);
        const unsigned long list =
            List(graph.get(), {Item(graph.get(), sum, false), Item(graph.get(), four, false)});
        // Both values end as INTEGER, yet the list is refused: a folded first value followed by a
        // plain constant does not pass as one type. The first item still receives its folded 3,
        // and the second keeps its node.
        EXPECT_EQ(Declare(graph.get(), list).status, SNODE_CONST_TYPE_DIFFERS);
        const _snode& folded = SnodeAt(graph.get(), SnodeAt(graph.get(), list).right);
        EXPECT_EQ(folded.type, NODE_INTEGER);
        EXPECT_EQ(folded.value, 3);
        EXPECT_EQ(folded.flags, SNODE_CONSTANT);
        EXPECT_EQ(SnodeAt(graph.get(), SnodeAt(graph.get(), list).left).right, four);
    }
    {
        SCOPED_TRACE("a STRING among INTEGERs");
        const unsigned long rest =
            Operator(graph.get(), OP_ADD, ConstInt(graph.get(), 2), ConstInt(graph.get(), 3));
        const unsigned long list =
            List(graph.get(), {Item(graph.get(), SnodeInteger(graph.get(), 0, 1), false),
                               Item(graph.get(), SnodeStringRaw(graph.get(), text, 1), false),
                               Item(graph.get(), rest, false)});
        const uint32_t before = graph->count;
        EXPECT_EQ(Declare(graph.get(), list).status, SNODE_CONST_TYPE_DIFFERS);
        EXPECT_EQ(graph->count, before + 1) << "the third value is not folded";
        // Numbering waits until the whole list has been checked: alone in a list, this 0 would
        // have become 1.
        EXPECT_EQ(SnodeAt(graph.get(), SnodeAt(graph.get(), list).right).value, 0)
            << "not numbered";
    }
}

} // namespace
