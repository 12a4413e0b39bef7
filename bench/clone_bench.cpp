// Cloning: SgraphClone of a balanced expression tree and of a long list,
// beside memcpy of the same records (the floor: a copy that follows no link
// and renumbers nothing). The target's array is touched beforehand.
#include "bench.h"

#include <cstring>
#include <utility>

namespace {

// Nodes of the tree and members of the list.
constexpr uint32_t kCloneNodes = 1'000'000;
constexpr int kCloneLine = 3;
// Distinct names of the leaves (a power of two).
constexpr uint32_t kCloneNames = 256;

// A balanced tree of kCloneNodes nodes, OPERATOR nodes over IDENTIFIER
// leaves, made children first as a parser makes them. Heap numbering gives
// the shape (the children of h are 2h and 2h + 1); a stack, not recursion,
// walks it. Answers the root.
unsigned long CloneBuildTree(_sgraph* graph, const std::vector<std::string>& names) {
    std::vector<uint32_t> made(kCloneNodes + 1, 0);
    std::vector<std::pair<uint32_t, bool>> stack{{1, false}};
    while (!stack.empty()) {
        const auto [h, childrenDone] = stack.back();
        stack.pop_back();
        const uint32_t left = 2 * h;
        const uint32_t right = left + 1;
        if (!childrenDone) {
            stack.emplace_back(h, true);
            if (right <= kCloneNodes)
                stack.emplace_back(right, false);
            if (left <= kCloneNodes)
                stack.emplace_back(left, false);
            continue;
        }
        if (left > kCloneNodes) {
            char* name = const_cast<char*>(names[h % kCloneNames].c_str());
            made[h] = static_cast<uint32_t>(SnodeIdentifier(graph, name, kCloneLine));
            continue;
        }
        made[h] = static_cast<uint32_t>(SnodeOperator(graph, OP_ADD, kCloneLine));
        SnodeAt(graph, made[h]).left = made[left];
        SnodeAt(graph, made[h]).right = right <= kCloneNodes ? made[right] : 0;
    }
    return made[1];
}

// kCloneNodes IDENTIFIER nodes joined through next. Answers the first.
unsigned long CloneBuildList(_sgraph* graph, const std::vector<std::string>& names) {
    unsigned long previous = 0;
    unsigned long first = 0;
    for (uint32_t i = 0; i < kCloneNodes; ++i) {
        char* name = const_cast<char*>(names[i % kCloneNames].c_str());
        const unsigned long member = SnodeIdentifier(graph, name, kCloneLine);
        if (previous != 0)
            SnodeAt(graph, previous).next = static_cast<uint32_t>(member);
        else
            first = member;
        previous = member;
    }
    return first;
}

// The same tree laid out as a copy lays it out, each node before its
// children: a clone of the parser's tree. Read in the order cloning walks it,
// this layout is read from front to back.
unsigned long CloneBuildTreeCopy(_sgraph* graph, const std::vector<std::string>& names) {
    _sgraph* parsed = Sgraph(kCloneNodes + 2);
    const unsigned long root = SgraphClone(parsed, CloneBuildTree(parsed, names), graph);
    SgraphDelete(parsed);
    return root;
}

using CloneBuilder = unsigned long (*)(_sgraph*, const std::vector<std::string>&);

void CloneSgraphClone(benchmark::State& state, CloneBuilder build) {
    const std::vector<std::string> names = BenchNames(kCloneNames, 3);
    _sgraph* source = Sgraph(kCloneNodes + 2);
    const unsigned long root = build(source, names);
    _sgraph* target = BenchTouchedGraph(kCloneNodes);
    for (auto _ : state) {
        BenchTimed(state, [&] { benchmark::DoNotOptimize(SgraphClone(source, root, target)); });
        if (target->count != kCloneNodes + 1)
            state.SkipWithError("the copy does not have as many nodes as its source");
        SgraphReset(target);
    }
    BenchItems(state, kCloneNodes);
    SgraphDelete(target);
    SgraphDelete(source);
}

void CloneMemcpy(benchmark::State& state, CloneBuilder build) {
    const std::vector<std::string> names = BenchNames(kCloneNames, 3);
    _sgraph* source = Sgraph(kCloneNodes + 2);
    build(source, names);
    std::vector<_snode> target(kCloneNodes);
    for (auto _ : state) {
        BenchTimed(state, [&] {
            std::memcpy(target.data(), &SnodeAt(source, 1), kCloneNodes * sizeof(_snode));
            benchmark::ClobberMemory();
        });
    }
    BenchItems(state, kCloneNodes);
    SgraphDelete(source);
}

} // namespace

BENCHMARK_CAPTURE(CloneSgraphClone, tree, CloneBuildTree)
    ->Name("clone/tree/SgraphClone")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneMemcpy, tree, CloneBuildTree)
    ->Name("clone/tree/memcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneSgraphClone, tree_copy, CloneBuildTreeCopy)
    ->Name("clone/tree_copy/SgraphClone")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneMemcpy, tree_copy, CloneBuildTreeCopy)
    ->Name("clone/tree_copy/memcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneSgraphClone, list, CloneBuildList)
    ->Name("clone/list/SgraphClone")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneMemcpy, list, CloneBuildList)
    ->Name("clone/list/memcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
