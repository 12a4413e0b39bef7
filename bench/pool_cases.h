// The pool cases both timing programs run: every operation of both pools at
// a given number of strings, each beside the standard container a front end
// would use instead. A side is one round: it builds what it needs untimed,
// times its operations over every key once, tears down untimed, and answers
// the seconds of the timed part.
#ifndef QORGRAPH_BENCH_POOL_CASES_H
#define QORGRAPH_BENCH_POOL_CASES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The string counts the pool cases run at.
constexpr uint32_t BENCH_POOL_SIZES[] = {1'000, 10'000, 100'000, 1'000'000, 4'000'000};

// The keys of one size: names as the folder interns them (with their
// terminating zero counted), in a shuffled lookup order. A miss looks a name
// up without its zero byte: every pooled key ends in one, none of those does.
struct BenchPoolKeys {
    std::vector<const std::string*> order;
};

// The first `count` of `names` (each a prefix of the same draw), shuffled.
BenchPoolKeys BenchPoolKeysOf(const std::vector<std::string>& names, size_t count);

using BenchPoolSide = double (*)(const BenchPoolKeys&);

struct BenchPoolCase {
    const char* name;  // short, for qorbench: "MPAlloc/hit"
    const char* label; // the library's operation and its baseline, for qortime
    BenchPoolSide library;
    BenchPoolSide baseline;
    bool finds;     // every operation finds its string (else none does)
    bool reference; // a figure to read beside the others, with no target of its own
};

// Every case, both pools: hits and misses of each lookup, each insertion,
// MPFree, the teardown.
extern const BenchPoolCase BENCH_POOL_CASES[];
extern const size_t BENCH_POOL_CASE_COUNT;

// What the last side of a case answered, for the smoke run's checks: the
// number of its operations that found (or released) a string.
extern size_t benchPoolFound;

#endif // QORGRAPH_BENCH_POOL_CASES_H
