// The checked build: each precondition the library leaves to its caller,
// broken once, ends the process with its one line on standard error,
// `qorgraph: <export>: <what is wrong>`. Every mistake runs in a child
// process of its own (a death test) on a small graph of its own.

// The library's internal header first, as in tests/util: on Windows the
// host's functions are declared without dllimport there.
#include "util/stack.h"

#include "support/qortest.h"

#include <qorcfe.h>

#if defined(QOR_CHECKED) && GTEST_HAS_DEATH_TEST

// A digit in the patterns: GoogleTest reads POSIX regular expressions on
// Linux and its own simple ones on Windows, which know \d but no brackets.
#if defined(GTEST_USES_SIMPLE_RE)
#define QOR_DIGIT "\\d"
#else
#define QOR_DIGIT "[0-9]"
#endif

namespace {

// A graph with room for 16 records and `integers` INTEGER nodes 1, 2, ...
_sgraph* Integers(int integers) {
    // Record 0 is taken from the start, so the graph's count is one more than `integers`:
    // Integers(1) gives the "count 2" that the messages below quote, and Integers(0) gives count
    // 1. The caller owns the graph; the table's rows never delete it, as their process ends.
    _sgraph* graph = Sgraph(16);
    // Numbering starts at 1, so node i holds the value i on line i, and a row can name a literal
    // by its value.
    for (int i = 1; i <= integers; ++i)
        SnodeInteger(graph, i, i);
    return graph;
}

// Writable arrays instead of string literals: the conversion options change a node's text in
// place, which would be undefined behaviour on a literal.
char NAME_X[] = "x";
char NAME_CHR[] = "CHR";
char TEXT_ABC[] = "abc";

// The interning pool's copy of "abc" with its terminating zero, as the folder
// pools texts, made while option `option` asks texts to be converted.
char* PooledWhileConverting(int option) {
    // The option is still on when this returns, and the caller relies on that: handing the pooled
    // copy to SnodeString is reported only while a conversion is asked. With the option off the
    // same copy is accepted, as APooledCopyIsAcceptedWhileNoConversionIsAsked shows.
    QorcfeSetOption(option, 1);
    MemPoolInit();
    return MPAlloc(TEXT_ABC, sizeof TEXT_ABC);
}

// One broken precondition with the report it must give. The rows are plain data, so a new case
// needs no new test body.
struct Mistake {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A plain function pointer: a lambda converts to it only when it captures nothing, so a row
    // builds what it needs inside its own body. It is called in the child process, and a return
    // from it counts as a failure.
    void (*make)();
    // A regular expression for the line on stderr (QOR_DIGIT for a digit):
    // the same table runs under wine (preset windows-checked).
    const char* message;
};

// Each pattern is anchored from `^` to `\n$`, so a second line on standard error fails the row.
// Parentheses of the message are escaped because they would otherwise form a group. A row should
// be wrong in one respect only; otherwise the order of the library's checks decides which report
// appears.
const Mistake MISTAKES[] = {
    // ---- null graphs and tables ----
    {"ConstructorOnNullGraph", [] { SnodeInteger(nullptr, 1, 1); },
     "^qorgraph: SnodeInteger: graph is NULL\n$"},
    {"SnodeOnNullGraph", [] { Snode(nullptr, NODE_NIL, 1); }, "^qorgraph: Snode: graph is NULL\n$"},
    {"ResetOfNullGraph", [] { SgraphReset(nullptr); }, "^qorgraph: SgraphReset: graph is NULL\n$"},
    {"DeleteOfNullGraph", [] { SgraphDelete(nullptr); },
     "^qorgraph: SgraphDelete: graph is NULL\n$"},
    {"PrintOfNullGraph", [] { SgraphPrint(nullptr); }, "^qorgraph: SgraphPrint: graph is NULL\n$"},
    {"LinkOnNullGraph", [] { SnodeSetLeftRight(nullptr, 1, 2, 3); },
     "^qorgraph: SnodeSetLeftRight: graph is NULL\n$"},
    {"AppendOnNullGraph", [] { SnodeAppendLeft(nullptr, 1, 2); },
     "^qorgraph: SnodeAppendLeft: graph is NULL\n$"},
    {"FoldOnNullGraph", [] { BuildBinaryOperation(nullptr, OP_ADD, 1, 2); },
     "^qorgraph: BuildBinaryOperation: graph is NULL\n$"},
    {"CloneIntoNullGraph", [] { SgraphClone(Integers(1), 1, nullptr); },
     "^qorgraph: SgraphClone: target graph is NULL\n$"},
    {"CloneFromNullGraph", [] { SgraphClone(nullptr, 1, Integers(0)); },
     "^qorgraph: SgraphClone: source graph is NULL\n$"},
    {"ConstantListWithoutStatus", [] { SnodeConst(Integers(0), 0, 1, nullptr); },
     "^qorgraph: SnodeConst: status is NULL\n$"},
    {"ItemOnNullTable", [] { Sitem(nullptr, 1, 0); }, "^qorgraph: Sitem: table is NULL\n$"},
    {"MarkOnNullTable", [] { StableMark(nullptr, 1); }, "^qorgraph: StableMark: table is NULL\n$"},
    {"MarkOverATableWithoutGraph", [] { StableMark(Stable(8, nullptr), 1); },
     "^qorgraph: StableMark: table's graph is NULL\n$"},
    {"ResetOfNullTable", [] { StableReset(nullptr); }, "^qorgraph: StableReset: table is NULL\n$"},
    {"PrintOfTableWithoutGraph",
     [] {
         // The table holds an item, so printing would have one to look up in the missing graph.
         // StablePrint calls StableCheck before its loop, and the report comes from there.
         _stable* table = Stable(8, nullptr);
         Sitem(table, 1, 0);
         StablePrint(table);
     },
     "^qorgraph: StablePrint: table's graph is NULL\n$"},

    // ---- indices that must name a node in use ----
    {"BinaryOperandFarOutside",
     [] {
         // The left operand 1 is in use, so the report must name the right one. 100000 lies beyond
         // the capacity of 16 as well as beyond the count.
         _sgraph* g = Integers(1);
         BuildBinaryOperation(g, OP_ADD, 1, 100000);
     },
     "^qorgraph: BuildBinaryOperation: right operand 100000 is not a node in use \\(count 2\\)\n$"},
    {"BinaryOperandFreeBelowTheCapacity",
     [] {
         // 7 is below the capacity of 16 but not below the count of 2. The record exists in the
         // array, yet it was never handed out, so the bound that matters is the count.
         _sgraph* g = Integers(1);
         BuildBinaryOperation(g, OP_ADD, 7, 1);
     },
     "^qorgraph: BuildBinaryOperation: left operand 7 is not a node in use \\(count 2\\)\n$"},
    {"UnaryOperandOutside",
     [] {
         _sgraph* g = Integers(1);
         BuildUnaryOperation(g, OP_SUBTRACT, 5000000);
     },
     "^qorgraph: BuildUnaryOperation: operand 5000000 is not a node in use \\(count 2\\)\n$"},
    {"CloneOfAFreeRecord", [] { SgraphClone(Integers(2), 5, Integers(0)); },
     "^qorgraph: SgraphClone: node 5 is not a node in use \\(count 3\\)\n$"},
    {"ReplacementFromAFreeRecord",
     [] {
         // Target 1 is in use, which leaves the source as the one at fault. The next row swaps the
         // roles.
         _sgraph* g = Integers(1);
         SnodeReplWithConst(g, 1, 9);
     },
     "^qorgraph: SnodeReplWithConst: source 9 is not a node in use \\(count 2\\)\n$"},
    {"ReplacementOfAFreeRecord",
     [] {
         _sgraph* g = Integers(1);
         SnodeReplWithConst(g, 12, 1);
     },
     "^qorgraph: SnodeReplWithConst: target 12 is not a node in use \\(count 2\\)\n$"},
    {"ConstantListOutside",
     [] {
         // A real status variable, so that the null status check passes and the list index is what
         // gets reported.
         int status = 0;
         SnodeConst(Integers(1), 40, 1, &status);
     },
     "^qorgraph: SnodeConst: list 40 is not a node in use \\(count 2\\)\n$"},
    {"CallNameOutside", [] { SnodeOptimizeCHRFunction(Integers(1), 30, 1, 1); },
     "^qorgraph: SnodeOptimizeCHRFunction: name 30 is not a node in use \\(count 2\\)\n$"},
    {"ChrArgumentOutside",
     [] {
         // The identifier takes index 1, which brings the count to 2. The name is therefore valid
         // and only argument 80 is out of range.
         _sgraph* g = Integers(0);
         const unsigned long name = SnodeIdentifier(g, NAME_CHR, 1);
         SnodeOptimizeCHRFunction(g, name, 80, 1);
     },
     "^qorgraph: SnodeOptimizeCHRFunction: argument 80 is not a node in use \\(count 2\\)\n$"},
    {"MarkByAFreeRecord",
     [] {
         _sgraph* g = Integers(1);
         StableMark(Stable(8, g), 99);
     },
     "^qorgraph: StableMark: node 99 is not a node in use \\(count 2\\)\n$"},
    {"MarkAllOverAnItemOutside",
     [] {
         // The item is the table's first and has number 1, so the message names both the item and
         // the node it leads to.
         _sgraph* g = Integers(1);
         _stable* table = Stable(8, g);
         Sitem(table, 500, 0); // stored unchecked; followed when marking
         StableMarkAll(table);
     },
     "^qorgraph: StableMarkAll: item 1 names node 500, not a node in use \\(count 2\\)\n$"},

    {"MarkAllNotLexicalOverAnItemOutside",
     [] {
         // With no literals only record 0 is in use, so 3 is outside although it is far below the
         // capacity.
         _stable* table = Stable(8, Integers(0));
         Sitem(table, 3, 0);
         StableMarkAllNotLexicalScoped(table);
     },
     "^qorgraph: StableMarkAllNotLexicalScoped: item 1 names node 3, not a node in use "
     "\\(count 1\\)\n$"},

    // ---- links a call follows ----
    {"AppendWalksIntoAFreeRecord",
     [] {
         // Nodes 1 and 2 are in use, and the append has to walk from 1 to the end of the next
         // chain before it can link 2. It meets 9 on the way, which is not below the count of 3.
         _sgraph* g = Integers(2);
         SnodeSetNext(g, 1, 9); // stored unchecked: 9 is below the capacity
         SnodeAppendNext(g, 1, 2);
     },
     "^qorgraph: SnodeAppendNext: the next link of node 1 leads to 9, a record never handed out "
     "\\(count 3\\)\n$"},
    {"CloneFollowsALinkToARecordNeverHandedOut",
     [] {
         // The node passed to the clone, 1, is itself in use. The bad index sits one link further,
         // so a check of the arguments alone would not find it.
         _sgraph* g = Sgraph(100);
         const unsigned long op = SnodeOperator(g, OP_ADD, 1);
         SnodeSetLeft(g, op, 50);
         SgraphClone(g, op, Integers(0));
     },
     "^qorgraph: SgraphClone: the left link of node 1 leads to 50, a record never handed out "
     "\\(count 2\\)\n$"},
    {"CloneFollowsALoopRecordField",
     [] {
         // The body index is not a link of the node: it lies in the _siter record that the node's
         // value word points to. It is written directly here, and the clone has to check the
         // fields of that record as it does the links.
         _sgraph* g = Sgraph(100);
         const unsigned long loop = SnodeFor(g, 1);
         reinterpret_cast<_siter*>(g->nodes[loop].value)->body = 77;
         SgraphClone(g, loop, Integers(0));
     },
     "^qorgraph: SgraphClone: the loop record's body of node 1 leads to 77, a record never "
     "handed out \\(count 2\\)\n$"},
    {"ConstantListItemWithAValueNeverHandedOut",
     [] {
         // The item is node 1, so the count is 2 before the call, yet the message says 3.
         // SnodeConst has handed out one more record by the time it follows the item's right link.
         _sgraph* g = Sgraph(100);
         const unsigned long item = Snode(g, NODE_CONSTNAME, 1);
         SnodeSetRight(g, item, 60);
         int status = 0;
         SnodeConst(g, item, 1, &status);
     },
     "^qorgraph: SnodeConst: the right link of node 1 leads to 60, a record never handed out "
     "\\(count 3\\)\n$"},
    {"MarkFollowsAnAliasToARecordNeverHandedOut",
     [] {
         // The name is node 1 and the alias node 2. Marking by the name must follow the alias's
         // right link to learn what the item is called, and 70 is not below the count of 3.
         _sgraph* g = Integers(0);
         const unsigned long name = SnodeIdentifier(g, NAME_X, 1);
         const unsigned long alias = Snode(g, NODE_ALIAS, 1);
         SnodeSetRight(g, alias, 70);
         _stable* table = Stable(8, g);
         Sitem(table, alias, 0);
         StableMark(table, name);
     },
     "^qorgraph: StableMark: the right link of node 2 leads to 70, a record never handed out "
     "\\(count 3\\)\n$"},

    {"ConstantListRefoldsACallWhoseNameIsNeverHandedOut",
     [] {
         // The call is node 1 and the item node 2. SnodeConst goes from the item to the call and
         // from there to the call's name. The count of 4 is records 0 to 2 plus the one taken
         // during SnodeConst.
         _sgraph* g = Sgraph(100);
         const unsigned long call = Snode(g, NODE_FUNCALL, 1);
         SnodeSetLeft(g, call, 90);
         const unsigned long item = Snode(g, NODE_CONSTNAME, 1);
         SnodeSetRight(g, item, call);
         int status = 0;
         SnodeConst(g, item, 1, &status);
     },
     "^qorgraph: SnodeConst: the left link of node 1 leads to 90, a record never handed out "
     "\\(count 4\\)\n$"},
    {"ConstantListRefoldsACallWhoseArgumentIsNeverHandedOut",
     [] {
         // The argument of a call hangs on the next link of its name node. The name is a valid CHR
         // at node 1, so the walk gets past it and finds 95. The call is node 2 and the item node
         // 3, and the record taken during SnodeConst makes the count 5.
         _sgraph* g = Sgraph(100);
         const unsigned long name = SnodeIdentifier(g, NAME_CHR, 1);
         SnodeSetNext(g, name, 95);
         const unsigned long call = Snode(g, NODE_FUNCALL, 1);
         SnodeSetLeft(g, call, name);
         const unsigned long item = Snode(g, NODE_CONSTNAME, 1);
         SnodeSetRight(g, item, call);
         int status = 0;
         SnodeConst(g, item, 1, &status);
     },
     "^qorgraph: SnodeConst: the next link of node 1 leads to 95, a record never handed out "
     "\\(count 5\\)\n$"},
    {"PrintFollowsAnAliasToARecordNeverHandedOut",
     [] {
         // For a named alias the dump prints the identifier at the right link, so that link must
         // be checked before the name is read from it.
         _sgraph* g = Integers(0);
         const unsigned long alias = Snode(g, NODE_ALIAS, 1);
         SnodeSetRight(g, alias, 33);
         _stable* table = Stable(8, g);
         Sitem(table, alias, 0);
         StablePrint(table);
     },
     "^qorgraph: StablePrint: the right link of node 1 leads to 33, a record never handed out "
     "\\(count 2\\)\n$"},

    // ---- chains free of cycles ----
    {"AppendOfANodeAlreadyOnTheChain",
     [] {
         // The first append makes 1 -> 2. The second finds 2 at the end of the chain and would
         // link it to itself, after which no walk of the chain would end.
         _sgraph* g = Integers(2);
         SnodeAppendNext(g, 1, 2);
         SnodeAppendNext(g, 1, 2);
     },
     "^qorgraph: SnodeAppendNext: node 2 is already on the next chain from 1\n$"},
    {"AppendOfTheListToItself",
     [] {
         // The chain from 1 is node 1 alone, so its end is the very node to append, and the link
         // would be 1 -> 1.
         _sgraph* g = Integers(1);
         SnodeAppendLeft(g, 1, 1);
     },
     "^qorgraph: SnodeAppendLeft: node 1 is already on the left chain from 1\n$"},
    {"AppendWhoseChainLeadsBack",
     [] {
         // Node 3 is not on the chain from 1, so looking for it there finds nothing. The appended
         // node's own chain has to be walked too, to see whether it returns to 2, the end that is
         // about to be linked to 3.
         _sgraph* g = Integers(3);
         SnodeSetNext(g, 1, 2); // chain 1, 2
         SnodeSetNext(g, 3, 1); // 3 brings 1 along: appended, 2 -> 3 -> 1 -> 2
         SnodeAppendNext(g, 1, 3);
     },
     "^qorgraph: SnodeAppendNext: appending 3 closes a cycle: its next chain leads back to 2\n$"},
    {"AppendWalksAChainThatIsACycle",
     [] {
         // The left chain 1 -> 2 -> 1 has no end to append to. Which member the walk notices first
         // is left open by the digit in the pattern.
         _sgraph* g = Integers(3);
         SnodeSetLeft(g, 1, 2);
         SnodeSetLeft(g, 2, 1); // stored unchecked
         SnodeAppendLeft(g, 1, 3);
     },
     "^qorgraph: SnodeAppendLeft: the left chain from 1 returns to its member " QOR_DIGIT
     ": a cycle\n$"},
    {"CloneOfAnOperatorThatIsItsOwnRightChild",
     [] {
         // The operator is node 1, and cloning its right child would mean cloning node 1 again
         // without end.
         _sgraph* g = Integers(0);
         const unsigned long op = SnodeOperator(g, OP_ADD, 1);
         SnodeSetRight(g, op, op);
         SgraphClone(g, op, Integers(0));
     },
     "^qorgraph: SgraphClone: the right link of node 1 leads back to node 1: a cycle\n$"},
    {"CloneOfAnExpressionThatNamesItsParent",
     [] {
         // The cycle runs through two kinds of link: the left link of the list, node 1, leads to
         // the expression, node 2, whose value word holds index 1. A check of left, right and next
         // alone would miss it.
         _sgraph* g = Integers(0);
         const unsigned long list = Snode(g, NODE_PARAMLIST, 1);
         const unsigned long expression = SnodeExpression(g, list, 1);
         SnodeSetLeft(g, list, expression);
         SgraphClone(g, list, Integers(0));
     },
     "^qorgraph: SgraphClone: the value word of node 2 leads back to node 1: a cycle\n$"},
    {"ConstantListWhoseItemsCycle",
     [] {
         // The literals are nodes 1 and 2, the items 3 and 4. Both items have a valid value on the
         // right, so the only thing wrong is the left chain 3 -> 4 -> 3.
         _sgraph* g = Integers(2);
         const unsigned long first = Snode(g, NODE_CONSTNAME, 1);
         const unsigned long second = Snode(g, NODE_CONSTNAME, 1);
         SnodeSetRight(g, first, 1);
         SnodeSetRight(g, second, 2);
         SnodeSetLeft(g, first, second);
         SnodeSetLeft(g, second, first);
         int status = 0;
         SnodeConst(g, first, 1, &status);
     },
     "^qorgraph: SnodeConst: the left chain of items from 3 returns to item " QOR_DIGIT
     ": a cycle\n$"},
    {"ConstantListRefoldsAnOperatorCycle",
     [] {
         // The operator is node 2, with the literal 1 on its left and itself on its right.
         // Re-folding needs both operands first, so it would wait for its own result.
         _sgraph* g = Integers(1);
         const unsigned long op = SnodeOperator(g, OP_ADD, 1);
         SnodeSetLeftRight(g, op, 1, op);
         const unsigned long item = Snode(g, NODE_CONSTNAME, 1);
         SnodeSetRight(g, item, op);
         int status = 0;
         SnodeConst(g, item, 1, &status);
     },
     "^qorgraph: SnodeConst: the right link of node 2 leads back to node 2: a cycle\n$"},

    // ---- tables used after their graph's reset or deletion ----
    // The index an item names is reused by the next unit: as another type, as
    // the same type, or not yet at all.
    {"MarkAfterTheResetReusedTheIndexAsAnInteger",
     [] {
         // After the reset numbering starts at 1 again: the integer takes the index the item
         // names, and the new identifier takes 2. The report must speak of the reset, not of an
         // item of type INTEGER.
         _sgraph* g = Integers(0);
         _stable* table = Stable(8, g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
         SgraphReset(g);
         SnodeInteger(g, 1, 1);
         StableMark(table, SnodeIdentifier(g, NAME_X, 1));
     },
     "^qorgraph: StableMark: table holds items from before its graph's last reset\n$"},
    {"MarkAfterTheResetReusedTheIndexAsAnIdentifier",
     [] {
         // Index 1 is once more an identifier named x, so neither the index, the type nor the name
         // gives the old item away. Only knowledge of the reset itself can.
         _sgraph* g = Integers(0);
         _stable* table = Stable(8, g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
         SgraphReset(g);
         StableMark(table, SnodeIdentifier(g, NAME_X, 1));
     },
     "^qorgraph: StableMark: table holds items from before its graph's last reset\n$"},
    {"MarkAllAfterAResetWithoutNodes",
     [] {
         // Nothing was made after the reset, so node 1 is not in use either. The expected text
         // shows that the table's age is judged before the item's index.
         _sgraph* g = Integers(0);
         _stable* table = Stable(8, g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
         SgraphReset(g);
         StableMarkAll(table);
     },
     "^qorgraph: StableMarkAll: table holds items from before its graph's last reset\n$"},
    {"ItemAddedToATableOfTheLastUnit",
     [] {
         // The table is reported when the new item is added, not at a later marking, so items of
         // two units never mix in one table.
         _sgraph* g = Integers(1);
         _stable* table = Stable(8, g);
         Sitem(table, 1, 0);
         SgraphReset(g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
     },
     "^qorgraph: Sitem: table holds items from before its graph's last reset\n$"},
    {"PrintAfterTheGraphWasDeleted",
     [] {
         _sgraph* g = Integers(0);
         _stable* table = Stable(8, g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
         SgraphDelete(g);
         StablePrint(table);
     },
     "^qorgraph: StablePrint: table holds items of a graph since deleted\n$"},
    // The new graph takes the deleted one's record (the host's allocator
    // usually hands the same block back; the report is the same when not).
    {"MarkAllWhenANewGraphTookTheDeletedOnesAddress",
     [] {
         // The new graph has a node 1 in use, so the item's index would pass, and table->graph
         // points to a live graph. The old item must be recognised by something other than the
         // graph's address.
         _sgraph* g = Integers(0);
         _stable* table = Stable(8, g);
         Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
         SgraphDelete(g);
         table->graph = Integers(1);
         StableMarkAllNotLexicalScoped(table);
     },
     "^qorgraph: StableMarkAllNotLexicalScoped: table holds items of a graph since deleted\n$"},

    // ---- the node kind a call requires ----
    {"MarkByAnInteger",
     [] {
         // Node 2 is in use, so the index passes and the kind is what gets reported.
         _sgraph* g = Integers(2);
         StableMark(Stable(8, g), 2);
     },
     "^qorgraph: StableMark: node 2 is of type INTEGER, not one whose value word is a name\n$"},
    {"MarkByTheNullNode", [] { StableMark(Stable(8, Integers(1)), 0); },
     "^qorgraph: StableMark: node 0 is of type UNDEFINED, not one whose value word is a name\n$"},
    {"MarkByANameThatIsNull",
     [] {
         _sgraph* g = Integers(0);
         StableMark(Stable(8, g), SnodeIdentifier(g, nullptr, 1));
     },
     "^qorgraph: StableMark: node 1 \\(IDENTIFIER\\) has a NULL name\n$"},
    {"MarkOverAnItemWithoutAName",
     [] {
         // The name to mark by, node 2, is valid. It is the node of the table's item that has no
         // name, hence "the item's node" in the message.
         _sgraph* g = Integers(1);
         _stable* table = Stable(8, g);
         Sitem(table, 1, 0);
         StableMark(table, SnodeIdentifier(g, NAME_X, 1));
     },
     "^qorgraph: StableMark: the item's node 1 is of type INTEGER, not one whose value word is a "
     "name\n$"},
    {"ReplacementFromAStringWithoutText",
     [] {
         _sgraph* g = Integers(1);
         SnodeReplWithConst(g, 1, SnodeString(g, nullptr, 1));
     },
     "^qorgraph: SnodeReplWithConst: source 2 is a STRING whose value word is NULL\n$"},

    // ---- the library's own storage handed back ----
    {"StringGivenTheInterningPoolsCopy",
     [] { SnodeString(Integers(0), PooledWhileConverting(QOR_OPTION_OEM_TO_ANSI), 1); },
     "^qorgraph: SnodeString: the text is a copy the interning pool holds, which the conversion "
     "options would change in place\n$"},
    {"MacroStringGivenTheKeyedPoolsCopy",
     [] {
         // AslPoolGet answers the pool's own copy, not TEXT_ABC. Converting that copy in place
         // would change the text under which the pool keeps its entry.
         QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 1);
         AslPoolInsert(TEXT_ABC, sizeof TEXT_ABC, nullptr);
         unsigned long value = 0;
         SnodeMacroString(Integers(0), AslPoolGet(TEXT_ABC, sizeof TEXT_ABC, &value), 1);
     },
     "^qorgraph: SnodeMacroString: the text is a copy the keyed pool holds, which the conversion "
     "options would change in place\n$"},
    {"StringGivenADisplayName",
     [] {
         QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 1);
         SnodeString(Integers(0), SnodeType2String(NODE_NIL), 1);
     },
     "^qorgraph: SnodeString: the text is the display name of type NIL, a static text the "
     "conversion options would change in place\n$"},
    {"ConstantListStatusInTheNodeArray",
     [] {
         // The empty list 0 is accepted, so the status pointer is what gets reported. SnodeConst
         // may grow the array, and a status written through the old address would then land in
         // released memory.
         _sgraph* g = Integers(1);
         SnodeConst(g, 0, 1, reinterpret_cast<int*>(&g->nodes[1].spare));
     },
     "^qorgraph: SnodeConst: status points into node 1 of the node array, which the call may "
     "move\n$"},
};

// What the checks above leave alone: a pooled copy while no conversion is
// asked (the node shares it unchanged), and the caller's own buffer of
// equal bytes while one is.
using CheckedBuildOwnStorage = qortest::PoolTest;

// Both halves run in the test process itself, as nothing here may abort.
TEST_F(CheckedBuildOwnStorage, APooledCopyIsAcceptedWhileNoConversionIsAsked) {
    auto graph = qortest::NewGraph();
    ASSERT_EQ(MemPoolInit(), 1);
    char* copy = MPAlloc(TEXT_ABC, sizeof TEXT_ABC);
    const unsigned long shared = SnodeString(graph.get(), copy, 1);
    // The value word holds the pointer itself, so equality of addresses proves that the node
    // shares the pooled copy.
    EXPECT_EQ(reinterpret_cast<char*>(graph->nodes[shared].value), copy);
    EXPECT_STREQ(copy, "abc");

    // The same bytes as the pooled copy at another address: the check must go by where the text
    // lies, not by what it says.
    char own[] = "abc";
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 1);
    const unsigned long converted = SnodeString(graph.get(), own, 1);
    // Options are kept for the whole process, so this one is cleared before a later test can run
    // with it. The rows above need no such step, since their process ends.
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
    EXPECT_EQ(reinterpret_cast<char*>(graph->nodes[converted].value), own);
}

// The library's own invariants: a stack popped while empty.
void PopAnEmptyStack() {
    // Value-initialised, so its size is 0 and the pop breaks the asserted condition at once.
    HostStack<int> stack{};
    HostStackPop(stack);
}

TEST(CheckedBuildDeathTest, AnInvariantOfTheLibraryIsAsserted) {
    // The message carries the header's path and line, which vary with the build directory and with
    // edits to the header. The pattern therefore fixes only the end of the path and accepts any
    // line number.
    EXPECT_DEATH(PopAnEmptyStack(),
                 "^qorgraph: assertion failed: stack.size != 0 \\(.*util/stack.h:" QOR_DIGIT
                 "+\\)\n$");
}

// A table that holds no item of an earlier unit is valid, whichever was reset
// first, the table or its graph, and a table filled again after both is too.
TEST(CheckedBuildTables, OnlyItemsOfAnEarlierUnitAreReported) {
    _sgraph* g = Integers(0);
    _stable* table = Stable(8, g);
    Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
    // The first round empties the table before the graph is reset, the second one after it. In the
    // second the table still holds an old item when StableReset is called, which must be accepted,
    // as that call is the way to make the table usable again.
    StableReset(table);
    SgraphReset(g);
    Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
    StableMark(table, SnodeIdentifier(g, NAME_X, 1));
    SgraphReset(g);
    StableReset(table);
    Sitem(table, SnodeIdentifier(g, NAME_X, 1), 0);
    StableMarkAll(table);
    // Numbering restarted at the reset, so the identifier just added is node 1, and marking sets
    // the flag on the node as well as going through the table.
    EXPECT_NE(g->nodes[1].flags & SNODE_MARKED, 0u);
    StableDelete(table);
    SgraphDelete(g);
}

// GoogleTest makes one test for each row of MISTAKES and hands it over through GetParam.
class CheckedBuild : public testing::TestWithParam<Mistake> {};

// The call to make runs in the child only, so graphs, pools and options it changes do not reach
// the next row. The test passes when the child dies and its standard error matches the pattern.
TEST_P(CheckedBuild, ReportsTheMistakeInOneLineAndAborts) {
    EXPECT_DEATH(GetParam().make(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, CheckedBuild, testing::ValuesIn(MISTAKES),
                         [](const testing::TestParamInfo<Mistake>& mistake) {
                             // Names the test after its row instead of its position, so a filter
                             // still selects the same case after rows are added or moved.
                             return std::string(mistake.param.name);
                         });

} // namespace

#endif
