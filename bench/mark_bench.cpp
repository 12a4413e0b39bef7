// Marking: StableMark over a table of identifiers beside a plain loop that
// makes the same case-insensitive comparisons and sets the same marks.
#include "bench.h"

#include <cctype>

namespace {

// Items of the table, each naming an IDENTIFIER node of its own name.
constexpr uint32_t MARK_ITEMS = 100'000;
constexpr int MARK_LINE = 9;
constexpr uint32_t MARK_NAME_SEED = 5;
// The item whose name (in other case) StableMark is asked for.
constexpr uint32_t MARK_WANTED = MARK_ITEMS / 2;

// A table over a graph of MARK_ITEMS identifiers, and the query node.
struct MarkFixture {
    std::vector<std::string> names;
    std::string wanted;
    _sgraph* graph;
    _stable* table;
    unsigned long query;
};

// The query's name is an item's name with every ASCII letter's case swapped.
std::string MarkSwapCase(std::string name) {
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(std::isupper(byte) ? std::tolower(byte) : std::toupper(byte));
    }
    return name;
}

void MarkSetUp(MarkFixture& fixture) {
    fixture.names = BenchNames(MARK_ITEMS, MARK_NAME_SEED);
    fixture.wanted = MarkSwapCase(fixture.names[MARK_WANTED]);
    fixture.graph = Sgraph(MARK_ITEMS + 3);
    fixture.table = Stable(2, fixture.graph);
    for (const std::string& name : fixture.names)
        Sitem(fixture.table,
              SnodeIdentifier(fixture.graph, const_cast<char*>(name.c_str()), MARK_LINE), 0);
    fixture.query = SnodeIdentifier(fixture.graph, fixture.wanted.data(), MARK_LINE);
}

void MarkTearDown(MarkFixture& fixture) {
    StableDelete(fixture.table);
    SgraphDelete(fixture.graph);
}

unsigned char MarkLower(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool MarkEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char x = MarkLower(static_cast<unsigned char>(*a));
        if (x != MarkLower(static_cast<unsigned char>(*b)))
            return false;
        if (x == 0)
            return true;
    }
}

const char* MarkName(_sgraph* graph, uint32_t node) {
    return reinterpret_cast<const char*>(SnodeAt(graph, node).value);
}

// What a front end would write: one pass, one comparison per item.
void MarkLoop(_stable* table, const char* name) {
    _sgraph* graph = table->graph;
    for (uint32_t i = table->start; i < table->count; ++i) {
        _sitem& item = table->items[i];
        _snode& node = SnodeAt(graph, item.node);
        bool match;
        if (node.type == NODE_ALIAS)
            match = SnodeAt(graph, node.right).type != NODE_IDENTIFIER ||
                    MarkEqual(MarkName(graph, node.right), name);
        else
            match = MarkEqual(MarkName(graph, item.node), name);
        if (match) {
            item.flags |= SITEM_MARKED;
            node.flags |= SNODE_MARKED;
        }
    }
}

void MarkStableMark(benchmark::State& state) {
    MarkFixture fixture;
    MarkSetUp(fixture);
    for (auto _ : state)
        BenchTimed(state, [&] { StableMark(fixture.table, fixture.query); });
    if ((fixture.table->items[MARK_WANTED + 1].flags & SITEM_MARKED) == 0)
        state.SkipWithError("StableMark did not mark the item of the name asked for");
    BenchItems(state, MARK_ITEMS);
    MarkTearDown(fixture);
}

void MarkPlainLoop(benchmark::State& state) {
    MarkFixture fixture;
    MarkSetUp(fixture);
    for (auto _ : state) {
        BenchTimed(state, [&] { MarkLoop(fixture.table, fixture.wanted.c_str()); });
        benchmark::ClobberMemory();
    }
    BenchItems(state, MARK_ITEMS);
    MarkTearDown(fixture);
}

} // namespace

BENCHMARK(MarkStableMark)->Name("mark/StableMark")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MarkPlainLoop)->Name("mark/loop")->UseManualTime()->Unit(benchmark::kMicrosecond);
