// The C++ interface (qorgraph.hpp, qorerr.hpp) over the shared library: who
// deletes what and when, handles across growth and resets, the ranges, and
// the refusals answered as empty handles. Built twice: as it ships (the
// header's checks off under NDEBUG) and with QORGRAPH_HPP_CHECKS=1, where the
// wrong orders and stale handles are reported (the death tests).
#include <qorgraph.hpp>

#include <qorcfe.h>
#include <qorerr.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

using qorgraph::caller_keeps;
using qorgraph::ConstNode;
using qorgraph::Graph;
using qorgraph::Node;
using qorgraph::NodeType;
using qorgraph::Op;
using qorgraph::PoolScope;
using qorgraph::SymbolTable;

static_assert(!std::is_copy_constructible_v<Graph> && !std::is_copy_assignable_v<Graph>);
static_assert(std::is_nothrow_move_constructible_v<Graph> &&
              std::is_nothrow_move_assignable_v<Graph>);
static_assert(!std::is_copy_constructible_v<SymbolTable> &&
              std::is_nothrow_move_constructible_v<SymbolTable>);
static_assert(!std::is_copy_constructible_v<PoolScope> && !std::is_move_constructible_v<PoolScope>);
// A caller's text is said to be kept explicitly: no implicit way from a pointer.
static_assert(!std::is_convertible_v<const char*, qorgraph::KeptText>);
static_assert(!std::is_convertible_v<char*, qorgraph::KeptBuffer>);
static_assert(!std::is_convertible_v<REAL64*, qorgraph::KeptReal>);
// The in-place converters take no read-only text.
static_assert(!std::is_convertible_v<qorgraph::KeptText, qorgraph::KeptBuffer>);
// Nothing throws where the C interface refuses.
static_assert(noexcept(std::declval<Graph&>().binary(Op::Add, Node{}, Node{})));
static_assert(noexcept(std::declval<Node&>().set_next(Node{})));

// A const Graph hands out handles that only read.
static_assert(std::is_same_v<decltype(std::declval<const Graph&>().node(1)), ConstNode>);
static_assert(std::is_same_v<decltype(std::declval<Graph&>().node(1)), Node>);
static_assert(std::is_convertible_v<Node, ConstNode> && !std::is_convertible_v<ConstNode, Node>);
template <typename H, typename = void>
struct Writes : std::false_type {};
template <typename H>
struct Writes<H, std::void_t<decltype(std::declval<H>().set_flags(0))>> : std::true_type {};
static_assert(Writes<Node>::value && !Writes<ConstNode>::value);
static_assert(std::is_same_v<decltype(std::declval<ConstNode>().left()), ConstNode>);
static_assert(std::is_same_v<decltype(std::declval<ConstNode>().loop()), const _siter*>);

// Nodes reachable from `first` along next, as range-for walks them.
std::vector<uint32_t> ChainOf(const Node& first) {
    std::vector<uint32_t> seen;
    for (const Node node : first.chain())
        seen.push_back(node.index());
    return seen;
}

std::vector<uint32_t> ChildrenOf(const Node& parent) {
    std::vector<uint32_t> seen;
    for (const Node child : parent.children())
        seen.push_back(child.index());
    return seen;
}

TEST(CppPools, AScopeDeletesOnlyThePoolItsInitCreated) {
    {
        PoolScope outer;
        ASSERT_TRUE(outer.created());
        const std::string_view kept = qorgraph::pool::intern(std::string_view("ke\0pt", 5));
        EXPECT_EQ(kept, std::string_view("ke\0pt", 5)); // the length is kept, NULs and all
        {
            PoolScope inner;
            EXPECT_FALSE(inner.created());
        }
        // The inner scope left the pool alone: the copy is still found.
        EXPECT_EQ(qorgraph::pool::find(std::string_view("ke\0pt", 5)).data(), kept.data());
    }
    // Before any Init a lookup answers null: the outer scope deleted the pool.
    EXPECT_EQ(qorgraph::pool::find(std::string_view("ke\0pt", 5)).data(), nullptr);

    {
        qorgraph::KeyedPoolScope keyed;
        ASSERT_TRUE(keyed.created());
        int payload = 0;
        qorgraph::keyed::insert(std::string_view("k\0y", 3), &payload);
        {
            qorgraph::KeyedPoolScope inner;
            EXPECT_FALSE(inner.created());
        }
        const qorgraph::keyed::Hit hit = qorgraph::keyed::find(std::string_view("k\0y", 3));
        ASSERT_TRUE(hit);
        // One value type both ways: the pointer given is the pointer found.
        static_assert(std::is_same_v<decltype(hit.value), void*>);
        EXPECT_EQ(hit.value, &payload);
        EXPECT_EQ(hit.copy, std::string_view("k\0y", 3));
        EXPECT_FALSE(qorgraph::keyed::find("k"));
    }
    EXPECT_FALSE(qorgraph::keyed::find(std::string_view("k\0y", 3)));
}

// A C front end's pool serves the C++ interface too, checks or not.
TEST(CppPools, AFoldMayUseThePoolTheCInterfaceMade) {
    ASSERT_EQ(MemPoolInit(), 1);
    {
        Graph graph;
        const Node sum =
            graph.binary(Op::Add, graph.integer(1, 1).constant(), graph.integer(2, 1).constant());
        EXPECT_EQ(sum.integer(), 3);
    }
    MemPoolDelete();
}

TEST(CppLifetimes, TablesNeverOutliveTheirGraphInEitherOrder) {
    const long blocks = QorerrBlocksInUse();
    SymbolTable survivor;
    {
        Graph graph(4);
        SymbolTable first(graph);
        survivor = SymbolTable(graph, 8);
        first.add(graph.identifier("a", 1));
        survivor.add(graph.identifier("b", 1));
        EXPECT_TRUE(survivor);
        // `first` ends before its graph, as the C order asks.
    }
    // The graph deleted its remaining table with itself: no block is left,
    // and the table that outlived it is empty and does nothing.
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
    EXPECT_FALSE(survivor);
    EXPECT_EQ(survivor.size(), 0u);
    EXPECT_EQ(survivor.c_table(), nullptr);
    EXPECT_EQ(survivor.begin(), survivor.end());
#if !QORGRAPH_HPP_CHECKS
    survivor.add(Node{});
    survivor.mark_all();
#endif
    survivor = SymbolTable();
    EXPECT_EQ(QorerrBlocksInUse(), blocks);
}

TEST(CppLifetimes, AResetEmptiesTheTablesThatStayUsable) {
    Graph graph(4);
    SymbolTable table(graph);
    table.add(graph.identifier("old", 1), SITEM_LEXVAR);
    ASSERT_EQ(table.size(), 1u);
    const uint32_t before = graph.generation();
    graph.reset();
    EXPECT_EQ(graph.generation(), before + 1);
    EXPECT_EQ(graph.count(), 1u);
    EXPECT_EQ(table.size(), 0u);
    const Node fresh = graph.identifier("new", 2);
    table.add(fresh);
    table.mark_all();
    ASSERT_EQ(table.size(), 1u);
    const qorgraph::Item item = *table.begin();
    EXPECT_EQ(item.node, fresh);
    EXPECT_TRUE(item.is_marked());
    EXPECT_TRUE(fresh.is_marked());
}

TEST(CppLifetimes, MovingAGraphKeepsItsHandlesAndTables) {
    Graph first(4);
    SymbolTable table(first);
    const Node name = first.identifier("moved", 3);
    table.add(name);
    Graph second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.c_graph(), nullptr);
    EXPECT_STREQ(name.text(), "moved");
    EXPECT_EQ(name.line(), 3);
    table.mark(second.identifier("MOVED", 4));
    EXPECT_TRUE(name.is_marked());

    Graph third;
    third = std::move(second);
    EXPECT_TRUE(table);
    EXPECT_EQ(third.node(name.index()), name);
}

TEST(CppLifetimes, OwnedCopiesLiveWithTheGraphCallersBytesAreNotCopied) {
    Graph graph;
    Node owned;
    Node real;
    {
        std::string name = "temporary";
        owned = graph.identifier(name, 5);
        name.assign("overwritten");
        real = graph.real(REAL64{2.5, 1, 1}, 5);
    }
    EXPECT_STREQ(owned.text(), "temporary");
    // A REAL64 packs to 4: its double is read by value, never bound to a reference.
    const double copied = real.real()->value;
    EXPECT_EQ(copied, 2.5);
    EXPECT_EQ(real.real()->decimals, 1);

    static const char literal[] = "literal";
    EXPECT_EQ(graph.identifier(caller_keeps(literal), 6).text(), literal);
    REAL64 record{1.25, -1, 2};
    EXPECT_EQ(graph.real(caller_keeps(&record), 6).real(), &record);
    // Names longer than the shared blocks get blocks of their own.
    const std::string longName(10000, 'x');
    EXPECT_EQ(graph.function(longName, 7).text(), longName);
}

// u-umlaut: 0x81 in the OEM set, 0xFC in the ANSI set.
TEST(CppLifetimes, TheStringConstructorsConvertOnlyWritableBuffers) {
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 1);
    Graph graph;
    std::string buffer = "\x81";
    const Node inPlace = graph.string(caller_keeps(buffer), 1);
    EXPECT_EQ(inPlace.text(), buffer.c_str());
    EXPECT_EQ(buffer, "\xFC");

    const std::string source = "\x81";
    const Node copied = graph.macro_string(source, 1);
    EXPECT_EQ(source, "\x81");
    EXPECT_STREQ(copied.text(), "\xFC");
    EXPECT_EQ(copied.type(), NodeType::Macrostring);
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
}

TEST(CppHandles, FieldsReadTheCurrentArrayAcrossGrowth) {
    PoolScope pool;
    Graph graph(2);
    const Node first = graph.integer(40, 9).constant();
    const _snode* array = graph.c_graph()->nodes;
    // Enough nodes to grow the array several times (a growth step is 7281).
    constexpr int GROWN = 30000;
    Node last;
    for (int i = 0; i < GROWN; ++i)
        last = graph.integer(i, 10);
    EXPECT_GT(graph.capacity(), static_cast<uint32_t>(GROWN));
    (void)array; // may or may not have moved; the handles do not care
    EXPECT_EQ(first.integer(), 40);
    EXPECT_TRUE(first.is_constant());
    EXPECT_EQ(last.integer(), GROWN - 1);
    const Node two = graph.integer(2, 9).constant();
    const Node sum = graph.binary(Op::Add, first, two);
    EXPECT_EQ(sum.type(), NodeType::Integer);
    EXPECT_EQ(sum.integer(), 42);
    EXPECT_EQ(sum.flags(), SNODE_CONSTANT);
    EXPECT_EQ(sum.line(), 9);
}

TEST(CppHandles, OperatorCodesWithoutANamePassThrough) {
    PoolScope pool;
    Graph graph;
    const Node a = graph.integer(6, 1).constant();
    const Node b = graph.integer(7, 1).constant();
    const struct {
        Op op;
        NodeType type;
    } cases[] = {
        {Op::Multiply, NodeType::Real}, // the runtime's product is a float object
        {Op::Less, NodeType::Boolean},
        {Op{61}, NodeType::Operator}, // the front end's own code: carried, not folded
        {qorgraph::op_code(999), NodeType::Operator},
    };
    for (const auto& c : cases) {
        const Node node = graph.binary(c.op, a, b);
        EXPECT_EQ(node.type(), c.type) << qorgraph::code_of(c.op);
        if (c.type == NodeType::Operator) {
            EXPECT_EQ(node.op(), c.op);
            EXPECT_EQ(ChildrenOf(node), (std::vector<uint32_t>{a.index(), b.index()}));
        }
    }
    EXPECT_EQ(graph.unary(Op::UnaryPlus, a), a);
    const Node negated = graph.unary(Op::UnaryMinus, a);
    ASSERT_EQ(negated.type(), NodeType::Real); // the runtime negates into a float object
    const double value = negated.real()->value;
    EXPECT_EQ(value, -6.0);
}

TEST(CppHandles, WarningsReachTheInnermostCallable) {
    PoolScope pool;
    Graph graph;
    std::vector<int> outer;
    std::vector<int> inner;
    qorgraph::WarningScope outerScope([&](const qorgraph::Warning& w) { outer.push_back(w.line); });
    const Node one = graph.integer(1, 11).constant();
    const Node zero = graph.integer(0, 11).constant();
    {
        qorgraph::WarningScope innerScope([&](const qorgraph::Warning& w) {
            EXPECT_EQ(w.code, QOR_WARNING_FP_FAULT);
            inner.push_back(w.line);
        });
        EXPECT_EQ(graph.binary(Op::Divide, one, zero).type(), NodeType::Operator);
    }
    const Node text = graph.string("x", 12).constant();
    EXPECT_EQ(graph.binary(Op::Multiply, text, one).type(), NodeType::Operator);
    EXPECT_EQ(inner, std::vector<int>{11});
    EXPECT_EQ(outer, std::vector<int>{12});
}

TEST(CppHandles, ConstantListsCallsAndClones) {
    PoolScope pool;
    Graph graph;
    // CHR(65) folds into the text "A".
    const Node chr = graph.function_call(graph.identifier("CHR", 1), graph.integer(65, 1), 1);
    ASSERT_EQ(chr.type(), NodeType::String);
    EXPECT_STREQ(chr.text(), "A");

    const Node item = graph.identifier("RED", 2);
    item.set_right(graph.integer(5, 2).constant());
    const qorgraph::ConstList list = graph.constant_list(item, 2);
    EXPECT_EQ(list.status, qorgraph::ConstStatus::Accepted);
    EXPECT_EQ(list.declaration.type(), NodeType::Vardecl);

    Graph other;
    const Node sum = graph.binary(Op::Add, graph.identifier("a", 3), graph.identifier("b", 3));
    const Node copy = other.clone(sum);
    EXPECT_EQ(copy.type(), NodeType::Operator);
    EXPECT_STREQ(copy.left().text(), "a");
    EXPECT_STREQ(copy.right().text(), "b");
    EXPECT_FALSE(other.clone(Node{}));

    const Node target = graph.identifier("t", 4);
    EXPECT_EQ(graph.replace_with_constant(target, chr), target);
    EXPECT_EQ(target.type(), NodeType::String);
}

TEST(CppRanges, ChainsAndChildrenInLinkOrder) {
    Graph graph;
    const Node list = graph.identifier("a", 1);
    std::vector<uint32_t> want{list.index()};
    for (const char* name : {"b", "c", "d"}) {
        const Node member = graph.identifier(name, 1);
        ASSERT_EQ(list.append_next(member), list);
        want.push_back(member.index());
    }
    EXPECT_EQ(ChainOf(list), want);
    EXPECT_EQ(ChainOf(Node{}), std::vector<uint32_t>{});
    EXPECT_EQ(ChainOf(graph.node(0)), std::vector<uint32_t>{});

    const Node parent = graph.operator_node(Op::Add, 1);
    EXPECT_TRUE(ChildrenOf(parent).empty());
    parent.set_right(list);
    EXPECT_EQ(ChildrenOf(parent), std::vector<uint32_t>{list.index()});
    parent.set_left_right(graph.node(want[2]), list);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<uint32_t>{want[2], list.index()}));
}

TEST(CppRanges, ALoopBodyMayGrowTheGraph) {
    Graph graph(2);
    const Node list = graph.integer(0, 1);
    constexpr int MEMBERS = 8;
    for (int i = 1; i < MEMBERS; ++i)
        list.append_next(graph.integer(i, 1));
    int expected = 0;
    for (const Node member : list.chain()) {
        EXPECT_EQ(member.integer(), expected++);
        // Each step moves the array past a growth step.
        for (int k = 0; k < 8000; ++k)
            graph.nil(2);
    }
    EXPECT_EQ(expected, MEMBERS);

    SymbolTable table(graph, 2);
    for (const Node member : list.chain())
        table.add(member, static_cast<uint32_t>(member.integer()));
    std::vector<uint32_t> flags;
    for (const qorgraph::Item item : table)
        flags.push_back(item.flags);
    EXPECT_EQ(flags.size(), static_cast<size_t>(MEMBERS));
    EXPECT_EQ(flags.back(), static_cast<uint32_t>(MEMBERS - 1));
}

// Every range's iterator is an input iterator of its handles, as the standard
// algorithms read it, and its postfix step answers the position before it.
template <typename Range, typename Value>
constexpr bool IsInputRange() {
    using Iterator = decltype(std::declval<Range>().begin());
    using Traits = std::iterator_traits<Iterator>;
    return std::is_same_v<typename Traits::iterator_category, std::input_iterator_tag> &&
           std::is_same_v<typename Traits::value_type, Value> &&
           std::is_same_v<decltype(std::declval<Iterator&>()++), Iterator>;
}
static_assert(IsInputRange<qorgraph::Chain, Node>());
static_assert(IsInputRange<qorgraph::ConstChildren, ConstNode>());
static_assert(IsInputRange<decltype(std::declval<Graph&>().nodes()), Node>());
static_assert(IsInputRange<const SymbolTable&, qorgraph::Item>());

TEST(CppRanges, APostfixStepAnswersThePositionBeforeIt) {
    PoolScope pool;
    Graph graph(4);
    const Node list = graph.integer(0, 1);
    list.append_next(graph.integer(1, 1));
    const Node sum = graph.binary(Op::Less, list, list.next());
    auto chain = list.chain().begin();
    EXPECT_EQ((*chain++).integer(), 0);
    EXPECT_EQ((*chain).integer(), 1);
    auto children = sum.children().begin();
    EXPECT_EQ((*children++).index(), list.index());
    EXPECT_EQ((*children).index(), list.next().index());
    auto nodes = graph.nodes().begin();
    const uint32_t first = (*nodes++).index();
    EXPECT_EQ((*nodes).index(), first + 1);
    SymbolTable table(graph, 2);
    table.add(list, 7);
    table.add(list.next(), 8);
    auto items = table.begin();
    EXPECT_EQ((*items++).flags, 7u);
    EXPECT_EQ((*items).flags, 8u);
    EXPECT_TRUE(++items == table.end() && !(items != table.end()));
    // The standard algorithms take the ranges as they stand.
    const std::vector<Node> members(list.chain().begin(), list.chain().end());
    EXPECT_EQ(members.size(), 2u);
}

// The copies a graph owns (texts and records given as std::string_view and
// const REAL64&) stay alive for a clone in another graph whatever becomes of
// the source: deleted, reset, or itself cloned from. Under AddressSanitizer a
// read of a released copy is reported.
TEST(CppLifetimes, AClonedCopyOutlivesItsSource) {
    enum class Fate { DELETED, RESET, MOVED_OVER };
    for (const Fate fate : {Fate::DELETED, Fate::RESET, Fate::MOVED_OVER}) {
        Graph target;
        Node copy;
        {
            Graph source;
            const Node sum = source.operator_node(Op::Add, 1);
            sum.set_left_right(source.identifier(std::string("left name"), 1),
                               source.real(REAL64{2.5, 1, 1}, 1));
            // A clone of a clone: the middle graph holds the source's copies too.
            Graph middle;
            const Node between = middle.clone(sum);
            copy = target.clone(between);
            if (fate == Fate::RESET) {
                source.reset();
                middle.reset();
                source.identifier(std::string(64, 'x'), 2); // new copies in the source's store
            }
            if (fate == Fate::MOVED_OVER)
                source = Graph();
        }
        ASSERT_EQ(copy.type(), NodeType::Operator);
        EXPECT_STREQ(copy.left().text(), "left name");
        const double value = copy.right().real()->value;
        EXPECT_EQ(value, 2.5);
        // The target's own reset lets go of the borrowed copies.
        target.reset();
        EXPECT_EQ(target.count(), 1u);
    }
}

// Handles as keys: equal, ordered and hashed by graph and index; a Node and
// the ConstNode of the same node are alike.
TEST(CppHandles, HandlesAreKeysAndKnowTheirGraph) {
    Graph graph;
    Graph other;
    const Node a = graph.integer(1, 1);
    const Node b = graph.integer(2, 1);
    const Node c = other.integer(3, 1);
    EXPECT_EQ(a.graph(), graph.c_graph());
    EXPECT_EQ(c.graph(), other.c_graph());
    EXPECT_EQ(Node{}.graph(), nullptr);
    EXPECT_TRUE(a < b && !(b < a) && a <= a && b >= a && b > a);
    EXPECT_TRUE((a < c) != (c < a)); // graphs are ordered too
    const ConstNode view = a;
    EXPECT_EQ(view, a);
    EXPECT_EQ(std::hash<ConstNode>()(view), std::hash<Node>()(a));

    std::unordered_set<Node> seen{a, b, c, a};
    EXPECT_EQ(seen.size(), 3u);
    std::map<Node, int> values{{b, 2}, {a, 1}};
    EXPECT_EQ(values.begin()->first, a);
    EXPECT_EQ(values.at(b), 2);
}

// The graph's nodes as a range: those in use when the loop starts; a const
// Graph walks them with handles that only read.
TEST(CppRanges, AGraphsNodesWithoutThoseAddedDuringTheWalk) {
    Graph graph(2);
    for (int i = 1; i <= 4; ++i)
        graph.integer(i * 10, i);
    std::vector<int> lines;
    for (const Node node : graph.nodes()) {
        lines.push_back(node.line());
        graph.nil(9); // not visited
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(graph.count(), 9u);

    const Graph& view = graph;
    EXPECT_EQ(view.nodes().size(), 8u);
    const auto nils = std::count_if(view.nodes().begin(), view.nodes().end(),
                                    [](ConstNode node) { return node.type() == NodeType::Nil; });
    EXPECT_EQ(nils, 4);
    int visited = 0;
    view.for_each_node([&](ConstNode node) { visited += node.index() != 0; });
    EXPECT_EQ(visited, 8);
    EXPECT_EQ(view.node(1).integer(), 10);
}

// Ranges of an empty handle are empty, whether it has a graph or none.
TEST(CppRanges, EmptyHandlesHaveEmptyRanges) {
    Graph graph;
    for (const Node node : {Node{}, graph.node(0)}) {
        EXPECT_EQ(ChildrenOf(node), std::vector<uint32_t>{});
        EXPECT_EQ(ChainOf(node), std::vector<uint32_t>{});
        const ConstNode view = node;
        EXPECT_EQ(view.children().begin(), view.children().end());
        EXPECT_EQ(view.chain().begin(), view.chain().end());
    }
}

// Scopes may end in any order: the latest one alive has the warnings, and a
// scope that ended is never called.
TEST(CppHandles, WarningScopesEndInAnyOrder) {
    PoolScope pool;
    Graph graph;
    std::vector<char> calls;
    const auto fault = [&] {
        graph.binary(Op::Divide, graph.integer(1, 1).constant(), graph.integer(0, 1).constant());
    };
    auto first = std::make_unique<qorgraph::WarningScope>(
        [&](const qorgraph::Warning&) { calls.push_back('1'); });
    auto second = std::make_unique<qorgraph::WarningScope>(
        [&](const qorgraph::Warning&) { calls.push_back('2'); });
    auto third = std::make_unique<qorgraph::WarningScope>(
        [&](const qorgraph::Warning&) { calls.push_back('3'); });
    fault();
    second.reset(); // out of order: the third still has the warnings
    fault();
    third.reset(); // now the first, skipping the ended second
    fault();
    first.reset();
    testing::internal::CaptureStderr(); // the stand-in's own printing is back
    fault();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, (std::vector<char>{'3', '3', '1'}));
}

TEST(CppRefusals, RefusedLinksAnswerEmptyHandles) {
    Graph graph(4);
    const Node a = graph.identifier("a", 1);
    const Node none = graph.node(0);
    EXPECT_FALSE(none.set_next(a));
    EXPECT_FALSE(none.set_left(a));
    EXPECT_FALSE(none.set_right(a));
    EXPECT_FALSE(none.set_left_right(a, a));
    EXPECT_FALSE(none.append_next(a));
    EXPECT_FALSE(a.append_left(none));
    EXPECT_EQ(none.type(), NodeType::Undefined);
    // A link value is stored unchecked: 0 clears it.
    EXPECT_EQ(a.set_next(graph.identifier("b", 1)), a);
    EXPECT_EQ(a.set_next(Node{}), a);
    EXPECT_FALSE(a.next());
}

TEST(CppInterface, VersionAndNames) {
    EXPECT_EQ(qorgraph::version(), 22675787ul);
    EXPECT_STREQ(qorgraph::type_name(NodeType::NewWorkarea), "NEW-WORKAREA");
    Graph graph;
    EXPECT_STREQ(graph.for_iteration(1).type_name(), "FOR-ITERATION");
    EXPECT_NE(graph.while_iteration(1).loop(), nullptr);
}

#if QORGRAPH_HPP_CHECKS
// Typed readers on nodes whose value word holds something else, each a line
// naming the reader and the node's type; the fold that makes a REAL of two
// INTEGERs first.
struct Misread {
    const char* name;
    void (*read)(Graph& graph);
    const char* message;
};
const Misread MISREADS[] = {
    {"IntegerOfAFoldedReal",
     [](Graph& graph) {
         PoolScope pool;
         const Node product = graph.binary(Op::Multiply, graph.integer(6, 1).constant(),
                                           graph.integer(8, 1).constant());
         (void)product.integer();
     },
     "^qorgraph.hpp: Node::integer: node 3 is of type REAL\n$"},
    {"TextOfAnInteger", [](Graph& graph) { (void)graph.integer(1, 1).text(); },
     "^qorgraph.hpp: Node::text: node 1 is of type INTEGER\n$"},
    {"RealOfAName", [](Graph& graph) { (void)graph.identifier("x", 1).real(); },
     "^qorgraph.hpp: Node::real: node 1 is of type IDENTIFIER\n$"},
    {"TruthOfAnInteger", [](Graph& graph) { (void)graph.integer(1, 1).truth(); },
     "^qorgraph.hpp: Node::truth: node 1 is of type INTEGER\n$"},
    {"OpOfAnInteger", [](Graph& graph) { (void)graph.integer(1, 1).op(); },
     "^qorgraph.hpp: Node::op: node 1 is of type INTEGER\n$"},
    {"ExpressionOfAName", [](Graph& graph) { (void)graph.identifier("x", 1).expression(); },
     "^qorgraph.hpp: Node::expression: node 1 is of type IDENTIFIER\n$"},
    {"LoopOfAFunction", [](Graph& graph) { (void)graph.function("f", 1).loop(); },
     "^qorgraph.hpp: Node::loop: node 1 is of type FUNCTION\n$"},
    {"LoopThroughAConstGraph",
     [](Graph& graph) {
         graph.nil(1);
         (void)static_cast<const Graph&>(graph).node(1).loop();
     },
     "^qorgraph.hpp: Node::loop: node 1 is of type NIL\n$"},
};

class CppChecksTypedDeathTest : public testing::TestWithParam<Misread> {};

TEST_P(CppChecksTypedDeathTest, AReaderOfAnotherTypeIsReported) {
    EXPECT_DEATH(
        {
            Graph graph;
            GetParam().read(graph);
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Misreads, CppChecksTypedDeathTest, testing::ValuesIn(MISREADS),
                         [](const testing::TestParamInfo<Misread>& misread) {
                             return std::string(misread.param.name);
                         });

// A handle of a deleted graph is told from a reset one, also when a new graph
// took the deleted one's record (the host's allocator usually hands it back).
TEST(CppChecksDeathTest, AHandleOfADeletedGraphIsReportedAsSuch) {
    EXPECT_DEATH(
        {
            Node old;
            {
                Graph gone;
                old = gone.integer(1, 1);
            }
            Graph next;
            next.integer(2, 1);
            (void)old.type();
        },
        "^qorgraph.hpp: Node::type: a node of a deleted graph\n$");
}

TEST(CppChecksDeathTest, TheWrongOrdersAreReported) {
    EXPECT_DEATH(
        {
            Graph graph;
            const Node old = graph.integer(1, 1);
            graph.reset();
            (void)old.type();
        },
        "Node::type: a handle made before the graph's last reset");
    EXPECT_DEATH(
        {
            Graph one;
            Graph two;
            two.identifier("x", 1).set_next(one.identifier("y", 1));
        },
        "Node::set_next: a node of another graph");
    EXPECT_DEATH(
        {
            Graph graph;
            graph.binary(Op::Add, graph.integer(1, 1), graph.integer(2, 1));
        },
        "Graph::binary: a fold before the pool exists");
    EXPECT_DEATH(
        {
            SymbolTable table;
            {
                Graph graph;
                table = SymbolTable(graph);
            }
            table.mark_all();
        },
        "SymbolTable::mark_all: the table's graph was deleted");
    EXPECT_DEATH(
        {
            auto* pool = new PoolScope;
            Graph graph;
            delete pool;
        },
        "the pool is deleted while a graph");
    EXPECT_DEATH(
        {
            Graph graph;
            (void)graph.node(5);
        },
        "Graph::node: an index not in use");
}
#endif

} // namespace
