// qortime: the main cases of qorbench without Google Benchmark, for every
// target (the Windows DLL under wine included). Each case runs beside its
// baseline in alternating rounds, and the best round of each counts: on a
// shared machine interference only ever adds time, and alternating gives
// both the same share of whatever else runs. The figure is their ratio.
//
//   taskset -c 2 qortime [--rounds N] [--cpp | --fp]
//                                        the table (Markdown) on standard output;
//                                        --cpp: only the C++ interface's rows;
//                                        --fp: only the REAL folds and the guards
//   qortime --smoke                      tiny counts: checks that every case
//                                        does its work, says nothing of time
#include "cpp_paths.h"
#include "fixture.h"
#include "pool_cases.h"

#include "fp/guard.h"
#include "fp/home.h"
#include "fp/registers.h"
#include "fold/bridge.h"
#include "fold/conobject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Rounds of each side of a case unless --rounds says otherwise.
constexpr int DEFAULT_ROUNDS = 15;
// Two rounds are the fewest in which a case also runs over what its own earlier round left behind,
// so the untimed resets get exercised as well.
constexpr int SMOKE_ROUNDS = 2;
constexpr int MOST_ROUNDS = 1000;

// A target of 0: reported without a target.
constexpr double NO_TARGET = 0;
constexpr double REAL_MULTIPLY_TARGET = sizeof(void*) == 8 ? 2.0 : 2.5;
// The quiet guard of a REAL sum, in ns: the home platform's x87 pays more
// for reading and clearing its status than Linux's.
constexpr double QUIET_SUM_TARGET = QOR_FP_HOME_PLATFORM ? 70.0 : 25.0;
// Each pool operation within this of its standard container, at every size.
constexpr double POOL_TARGET = 1.5;
// Operations a pool case times over all its rounds, at the least rounds.
constexpr uint32_t POOL_ROUND_ITEMS = 200'000;
constexpr uint64_t POOL_FEWEST_ROUNDS = 3;
// The long-lived host: every third fold a REAL one, and the last tenth of the
// units within this of the first.
constexpr uint32_t HOST_REAL_EVERY = 3;
constexpr double HOST_TARGET = 1.3;

// The counts of one run: full, or tiny for the smoke run.
struct TimeCounts {
    int rounds;
    uint32_t parseOperations;
    uint32_t folds;
    uint32_t guards;
    uint32_t cloneNodes;
    std::vector<uint32_t> scaleNodes;
    std::vector<uint32_t> poolNames;
    uint32_t hostUnits;
    uint32_t hostFolds;
    std::vector<uint32_t> powerPairs;
};

const TimeCounts FULL_COUNTS = {DEFAULT_ROUNDS,
                                1'000'000,
                                100'000,
                                100'000,
                                1'000'000,
                                {10'000, 100'000, 1'000'000, 10'000'000},
                                {std::begin(BENCH_POOL_SIZES), std::end(BENCH_POOL_SIZES)},
                                4000,
                                2000,
                                {1000, 1'000'000}};
const TimeCounts SMOKE_COUNTS = {SMOKE_ROUNDS, 1000,       100, 100, 1000,
                                 {1000, 3000}, {100, 400}, 20,  30,  {100, 1000}};

enum class RowKind : uint8_t { RATIO, DIFFERENCE, RATIO_SPREAD };

struct TimeRow {
    RowKind kind;
    std::string label;
    double library;  // ns per item; for a spread, the largest ratio
    double baseline; // ns per item; for a spread, the smallest ratio
    // Upper limit for the figure, in the figure's own unit: a factor for the ratio kinds,
    // nanoseconds for a difference. NO_TARGET prints a dash and no verdict.
    double target;
    std::string detail; // the ratios at each size, for a spread
};

// A failed check of the smoke run: the case did not do its work.
bool failed = false;

// Reports a broken condition and carries on, so one run can show several. The checks run at full
// counts too, and main turns the flag into exit status 1.
void TimeCheck(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "qortime: %s\n", what);
    failed = true;
}

// Answers seconds. Only what runs inside the callable is measured, which is why the cases do their
// resets before calling this and not within it.
template <typename Work>
double TimeOf(Work&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count();
}

// A round is a callable answering the seconds of its timed region (it does
// its own untimed resets). Rounds alternate; the best of each side counts.
template <typename Library, typename Baseline>
std::pair<double, double> TimeBest(int rounds, Library&& library, Baseline&& baseline) {
    double bestLibrary = 0;
    double bestBaseline = 0;
    for (int r = 0; r < rounds; ++r) {
        const double a = library();
        const double b = baseline();
        // The first round sets the best outright: a minimum taken against the starting 0 would
        // stay 0.
        bestLibrary = r == 0 ? a : std::min(bestLibrary, a);
        bestBaseline = r == 0 ? b : std::min(bestBaseline, b);
    }
    return {bestLibrary, bestBaseline};
}

template <typename Library, typename Baseline>
TimeRow TimeCompare(RowKind kind, const char* label, double items, double target, int rounds,
                    Library&& library, Baseline&& baseline) {
    const auto [a, b] = TimeBest(rounds, library, baseline);
    // Seconds become nanoseconds per item: a best round of 0.002 s over 100,000 items is 20 ns.
    return {kind, label, a * 1e9 / items, b * 1e9 / items, target, {}};
}

TimeRow TimeParse(const TimeCounts& counts) {
    const uint32_t operations = counts.parseOperations;
    const uint32_t nodes = 2 * operations + 1;
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    _sgraph* graph = BenchTouchedGraph(nodes);
    std::vector<_snode> records(nodes + 1);
    auto library = [&] {
        SgraphReset(graph);
        return TimeOf([&] { BenchSum(graph, operations, names); });
    };
    auto baseline = [&] {
        records.resize(1);
        const double seconds = TimeOf([&] { BenchSumRecords(records, operations, names); });
        TimeCheck(records.size() == nodes + 1, "parse baseline made the wrong number of records");
        return seconds;
    };
    TimeRow row = TimeCompare(RowKind::RATIO,
                              "parse: BuildBinaryOperation, unfoldable / push_back of the records",
                              operations, 1.25, counts.rounds, library, baseline);
    TimeCheck(graph->count == nodes + 1, "parse made the wrong number of nodes");
    TimeCheck(SnodeAt(graph, nodes).type == NODE_OPERATOR, "parse folded an unfoldable sum");
    SgraphDelete(graph);
    return row;
}

TimeRow TimeFold(const TimeCounts& counts, const char* label, double target,
                 BenchFoldOperands operands, int op, NODETYPE type, BenchFoldDirect direct) {
    const uint32_t folds = counts.folds;
    _sgraph* graph = BenchTouchedGraph(BENCH_FOLD_NODES_EACH * folds);
    auto library = [&] {
        SgraphReset(graph);
        return TimeOf([&] {
            for (uint32_t i = 0; i < folds; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                BuildBinaryOperation(graph, op, left, right);
            }
        });
    };
    auto folded = [&] {
        return SnodeAt(graph, 3).type == type && SnodeAt(graph, 3).flags == SNODE_CONSTANT;
    };
    auto baseline = [&] {
        TimeCheck(folded(), "the library did not fold");
        SgraphReset(graph);
        return TimeOf([&] {
            for (uint32_t i = 0; i < folds; ++i) {
                unsigned long right;
                const unsigned long left = operands(graph, i, &right);
                direct(graph, left, right);
            }
        });
    };
    TimeRow row =
        TimeCompare(RowKind::RATIO, label, folds, target, counts.rounds, library, baseline);
    TimeCheck(folded(), "the direct computation did not make a constant");
    SgraphDelete(graph);
    return row;
}

// Operands read through volatile so that no multiply is folded or hoisted.
volatile double guardLeft = 1.5;
volatile double guardRight = 2.25;
// Being volatile, it forces a store per pass, so the multiply cannot be dropped as unused.
volatile double guardProduct;
volatile int guardRaised;

using GuardBegin = void (*)();
using GuardEnd = bool (*)();

TimeRow TimeGuard(const TimeCounts& counts, const char* label, double target, GuardBegin begin,
                  GuardEnd end) {
    const uint32_t guards = counts.guards;
    auto library = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i) {
                begin();
                guardProduct = guardLeft * guardRight;
                guardRaised = end();
            }
        });
    };
    auto baseline = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i)
                guardProduct = guardLeft * guardRight;
        });
    };
    TimeRow row =
        TimeCompare(RowKind::DIFFERENCE, label, guards, target, counts.rounds, library, baseline);
    TimeCheck(guardRaised == 0, "a guard saw a fault in 1.5 * 2.25");
    return row;
}

// Inexact operations, so that the x87 raises the precision flag each time,
// as it does in most folds.
volatile double quietLeft = 1.1;
volatile double quietRight = 2.3;

// What runs inside the quiet guard: the product in integers, as the folder
// computes it there, or the quotient on the x87.
uint64_t QuietProduct() {
    const double left = quietLeft;
    const double right = quietRight;
    return FpHomeProductBits(FpBits(left), FpBits(right));
}
uint64_t QuietQuotient() {
    return FpSettle(FpHomeQuotient(quietLeft, quietRight));
}
// The bare operation beside it: the home platform's product or quotient on
// the x87, in the default state, without a guard.
uint64_t BareProduct() {
    return FpSettle(FpHomeProduct(quietLeft, quietRight));
}
uint64_t BareQuotient() {
    return FpSettle(FpHomeQuotient(quietLeft, quietRight));
}

volatile uint64_t quietOutcome;

// The quiet guard around `guarded`, beside `bare` alone.
TimeRow TimeQuietGuard(const TimeCounts& counts, const char* label, double target,
                       uint64_t (*guarded)(), uint64_t (*bare)()) {
    const uint32_t guards = counts.guards;
    uint32_t quiet = 0;
    auto library = [&] {
        quiet = 0;
        // The timing's own arithmetic leaves the precision flag in MXCSR.
        FpGuardEnd();
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i) {
                if (!FpGuardQuietBegin())
                    continue;
                quietOutcome = guarded();
                FpGuardQuietEnd();
                ++quiet;
            }
        });
    };
    auto baseline = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i)
                quietOutcome = bare();
        });
    };
    TimeRow row =
        TimeCompare(RowKind::DIFFERENCE, label, guards, target, counts.rounds, library, baseline);
    TimeCheck(quiet == guards, "the quiet guard was not taken in the default state");
    FpGuardEnd();
    return row;
}

// The runtime's own sum of two float objects, as the folder has it compute
// a REAL +: inexact at 64-bit precision (the operands' powers 56 apart), so
// that the precision flag shows every time, as in most sums; or exact, as
// 1.5 + 2.25 is, so that no flag shows and none is cleared.
volatile double sumLeft = 1.1;
volatile double sumRight = 3.3e-17;
volatile double exactLeft = 1.5;
volatile double exactRight = 2.25;
ConStorage sumStorage[3];

uint64_t RuntimeSumOf(double leftValue, double rightValue) {
    ConObject* left = ConSlot(sumStorage[0]);
    ConObject* right = ConSlot(sumStorage[1]);
    ConObject* result = ConSlot(sumStorage[2]);
    ConAs<ConNumericFloatObject>(left)->init(leftValue, CON_NO_DIGITS, 1);
    ConAs<ConNumericFloatObject>(right)->init(rightValue, CON_NO_DIGITS, 1);
    ConAs<ConUndefinedObject>(result)->init();
    ConLive(left)->add(result, ConLive(right));
    return FpSettle(ConLive(result)->getDouble());
}
uint64_t RuntimeSum() {
    return RuntimeSumOf(sumLeft, sumRight);
}
uint64_t RuntimeExactSum() {
    return RuntimeSumOf(exactLeft, exactRight);
}
// The inexact sum with the flag cleared after it, as any fold that leaves
// the flags clear must clear it: on some x87s (AMD's Zen 3) raising the
// precision flag from clear costs more than the whole quiet guard, and the
// bare add of the rows above, which finds the flag raised, never pays it.
uint64_t RuntimeSumCleared() {
    const uint64_t outcome = RuntimeSum();
    X87ClearFlags();
    return outcome;
}

// What raising and clearing the precision flag costs a sum: the sum and
// fnclex beside the sum alone.
TimeRow TimeFlagFloor(const TimeCounts& counts) {
    const uint32_t sums = counts.guards;
    auto library = [&] {
        FpGuardEnd();
        return TimeOf([&] {
            for (uint32_t i = 0; i < sums; ++i)
                quietOutcome = RuntimeSumCleared();
        });
    };
    auto baseline = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < sums; ++i)
                quietOutcome = RuntimeSum();
        });
    };
    TimeRow row = TimeCompare(
        RowKind::DIFFERENCE,
        "reference: the precision flag raised and cleared, the runtime's add and fnclex / the "
        "bare runtime's add (ns)",
        sums, NO_TARGET, counts.rounds, library, baseline);
    FpGuardEnd();
    return row;
}

// The masked guard around `work`, beside `work` alone.
TimeRow TimeMaskedGuard(const TimeCounts& counts, const char* label, double target,
                        uint64_t (*work)()) {
    const uint32_t guards = counts.guards;
    auto library = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i) {
                FpGuardBegin();
                quietOutcome = work();
                guardRaised = FpGuardEnd();
            }
        });
    };
    auto baseline = [&] {
        return TimeOf([&] {
            for (uint32_t i = 0; i < guards; ++i)
                quietOutcome = work();
        });
    };
    TimeRow row =
        TimeCompare(RowKind::DIFFERENCE, label, guards, target, counts.rounds, library, baseline);
    TimeCheck(guardRaised == 0, "the masked guard saw a fault in an ordinary sum");
    FpGuardEnd();
    return row;
}

// The folder's power per call, as the performance page measures it: a
// thousand pairs (bases 0.01 to 100, exponents -50 to 50, from a fixed
// seed) repeated inside one guard, beside the C library's pow; and a
// million pairs once, whose cost must be the thousand's.
constexpr double POWER_LOWEST_BASE = 0.01;
constexpr double POWER_HIGHEST_BASE = 100;
constexpr double POWER_EXPONENT_SPAN = 50;
constexpr uint64_t POWER_SEED = 0x9E3779B97F4A7C15;

struct PowerPair {
    double base;
    double exponent;
};

// A uniform double in [0, 1) from 53 random bits, the same on every target.
double PowerUniform(uint64_t& state) {
    state = state * 6364136223846793005 + 1442695040888963407;
    constexpr int KEPT_BITS = 53;
    return static_cast<double>(state >> (64 - KEPT_BITS)) * 0x1p-53;
}

std::vector<PowerPair> PowerPairs(uint32_t count) {
    std::vector<PowerPair> pairs(count);
    uint64_t state = POWER_SEED;
    for (PowerPair& pair : pairs) {
        pair.base =
            POWER_LOWEST_BASE + (POWER_HIGHEST_BASE - POWER_LOWEST_BASE) * PowerUniform(state);
        pair.exponent = POWER_EXPONENT_SPAN * (2 * PowerUniform(state) - 1);
    }
    return pairs;
}

volatile uint64_t powerSum;

TimeRow TimePower(const TimeCounts& counts, uint32_t pairCount) {
    const std::vector<PowerPair> pairs = PowerPairs(pairCount);
    const uint32_t repeats = std::max<uint32_t>(1, counts.guards / pairCount);
    bool flagged = false;
    auto library = [&] {
        return TimeOf([&] {
            uint64_t sum = 0;
            FpGuardBegin();
            for (uint32_t r = 0; r < repeats; ++r)
                for (const PowerPair& pair : pairs)
                    sum += FpSettle(FpHomePower(pair.base, pair.exponent));
            flagged = FpGuardEnd();
            powerSum = sum;
        });
    };
    auto baseline = [&] {
        return TimeOf([&] {
            uint64_t sum = 0;
            FpGuardBegin();
            for (uint32_t r = 0; r < repeats; ++r)
                for (const PowerPair& pair : pairs)
                    sum += FpSettle(std::pow(pair.base, pair.exponent));
            FpGuardEnd();
            powerSum = sum;
        });
    };
    const std::string label =
        "FpHomePower, " + std::to_string(pairCount) + " pairs in one guard / the C library's pow";
    TimeRow row =
        TimeCompare(RowKind::RATIO, label.c_str(), static_cast<double>(repeats) * pairCount,
                    NO_TARGET, counts.rounds, library, baseline);
    TimeCheck(!flagged, "a power of the timed pairs was flagged");
    return row;
}

// Whether `work` raises the precision flag.
bool RaisesFlag(uint64_t (*work)()) {
    FpGuardBegin();
    work();
    const bool raised = (X87StatusRead() & X87_EXCEPTION_BITS) != 0;
    FpGuardEnd();
    return raised;
}

#if !QOR_FP_SSE_DOUBLES
// Two ways to guard with the x87 alone, for reference on the 32-bit targets:
// a reset of the unit at each end, and, since the register stack is empty at
// every call, clearing the flags only when the status word shows one.
__attribute__((noinline)) void X87ResetMasked() {
    asm volatile("fninit" : : : "memory");
    X87ControlWrite(X87_MASKED_CONTROL);
}
__attribute__((noinline)) bool X87ResetEnd() {
    const uint16_t status = X87StatusRead();
    X87ResetMasked();
    return (status & FP_FAULT_FLAGS) != 0;
}
// Ends in `control`, clearing the flags only when one shows.
bool X87ClearEndIn(uint16_t control) {
    const uint16_t status = X87StatusRead();
    X87ControlWrite(control);
    if ((status & X87_EXCEPTION_BITS) != 0)
        X87ClearFlags();
    return (status & FP_FAULT_FLAGS) != 0;
}
__attribute__((noinline)) bool X87ClearEnd() {
    return X87ClearEndIn(X87_MASKED_CONTROL);
}
void X87ClearBegin() {
    X87ClearEnd();
}
// The same, leaving the home platform's control word (four traps unmasked,
// 64-bit precision) at the end, as the Windows guard must.
__attribute__((noinline)) bool X87ClearHomeEnd() {
    return X87ClearEndIn(X87_HOME_CONTROL);
}
#endif

// The rounds of a pool case at `count` strings: fewer for the large pools,
// whose single pass already runs long enough to be timed well.
int PoolRounds(const TimeCounts& counts, uint32_t count) {
    const uint64_t rounds = std::max(uint64_t{POOL_ROUND_ITEMS} / count, POOL_FEWEST_ROUNDS);
    return static_cast<int>(std::min<uint64_t>(rounds, static_cast<uint64_t>(counts.rounds)));
}

void TimePrint(const TimeRow& row);

// Every pool case at every size, one row each. The names are drawn once for
// the largest size; each size takes a prefix of them.
void TimePools(const TimeCounts& counts) {
    const std::vector<std::string> names =
        BenchNames(counts.poolNames.back(), BENCH_POOL_NAME_SEED);
    for (const uint32_t count : counts.poolNames) {
        const BenchPoolKeys keys = BenchPoolKeysOf(names, count);
        for (size_t c = 0; c < BENCH_POOL_CASE_COUNT; ++c) {
            const BenchPoolCase& poolCase = BENCH_POOL_CASES[c];
            const size_t expected = poolCase.finds ? count : 0;
            auto library = [&] {
                const double seconds = poolCase.library(keys);
                TimeCheck(benchPoolFound == expected, "a pool case found the wrong strings");
                return seconds;
            };
            auto baseline = [&] {
                const double seconds = poolCase.baseline(keys);
                TimeCheck(benchPoolFound == expected, "a pool baseline found the wrong strings");
                return seconds;
            };
            char label[160];
            std::snprintf(label, sizeof label, "%s, %u strings", poolCase.label, count);
            TimePrint(TimeCompare(RowKind::RATIO, label, count,
                                  poolCase.reference ? NO_TARGET : POOL_TARGET,
                                  PoolRounds(counts, count), library, baseline));
        }
    }
}

// A host that compiles many units in one process: each unit builds its folds
// into a reset graph, a third of them REAL additions whose results no other
// unit makes, so the pool grows by about a third of the folds every unit.
// The figure is the time per fold of the last tenth of the units over the
// first tenth: flat when nothing costs more for what the process did before.
TimeRow TimeLongLivedHost(const TimeCounts& counts) {
    const uint32_t units = counts.hostUnits;
    const uint32_t folds = counts.hostFolds;
    const uint32_t tenth = std::max<uint32_t>(units / 10, 1);
    _sgraph* graph = BenchTouchedGraph(BENCH_FOLD_NODES_EACH * folds);
    MemPoolDelete();
    MemPoolInit();
    double first = 0;
    double last = 0;
    unsigned long lastReal = 0;
    for (uint32_t unit = 0; unit < units; ++unit) {
        SgraphReset(graph);
        const double seconds = TimeOf([&] {
            for (uint32_t i = 0; i < folds; ++i) {
                if (i % HOST_REAL_EVERY == 0) {
                    REAL64 left = {static_cast<double>(unit) * folds + i + 0.5, 1, 1};
                    REAL64 right = {0.25, 1, 2};
                    const unsigned long a = SnodeReal(graph, &left, 1);
                    const unsigned long b = SnodeReal(graph, &right, 1);
                    SnodeAt(graph, a).flags |= SNODE_CONSTANT;
                    SnodeAt(graph, b).flags |= SNODE_CONSTANT;
                    lastReal = BuildBinaryOperation(graph, OP_ADD, a, b);
                } else {
                    unsigned long right;
                    const unsigned long left = BenchIntegers(graph, i, &right);
                    BuildBinaryOperation(graph, OP_ADD, left, right);
                }
            }
        });
        if (unit < tenth)
            first += seconds;
        if (unit >= units - tenth)
            last += seconds;
    }
    // The last unit's last REAL fold made a REAL node over a pooled record.
    const _snode& result = SnodeAt(graph, lastReal);
    const auto* record = reinterpret_cast<char*>(result.value);
    TimeCheck(result.type == NODE_REAL && MemPoolGet(record, sizeof(REAL64)) == record,
              "the long-lived host's REAL folds interned nothing");
    SgraphDelete(graph);
    MemPoolDelete();
    MemPoolInit();
    const double perFold = 1e9 / (static_cast<double>(tenth) * folds);
    char label[160];
    std::snprintf(label, sizeof label,
                  "long-lived host, %u units of %u folds (a third REAL): last tenth / first tenth",
                  units, folds);
    return {RowKind::RATIO, label, last * perFold, first * perFold, HOST_TARGET, {}};
}

using TimeBuilder = unsigned long (*)(_sgraph*, uint32_t, const std::vector<std::string>&);

TimeRow TimeClone(const TimeCounts& counts, const char* label, double goal, TimeBuilder build) {
    const uint32_t nodes = counts.cloneNodes;
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_CLONE_NAME_SEED);
    _sgraph* source = Sgraph(nodes + 2);
    const unsigned long root = build(source, nodes, names);
    _sgraph* target = BenchTouchedGraph(nodes);
    uint32_t visited = 0;
    auto library = [&] {
        SgraphReset(target);
        return TimeOf([&] { SgraphClone(source, root, target); });
    };
    auto baseline = [&] { return TimeOf([&] { visited = BenchWalk(source, root); }); };
    TimeRow row = TimeCompare(RowKind::RATIO, label, nodes, goal, counts.rounds, library, baseline);
    TimeCheck(target->count == nodes + 1, "the clone does not have as many nodes as its source");
    TimeCheck(visited == nodes, "the walk did not read every node");
    SgraphDelete(target);
    SgraphDelete(source);
    return row;
}

// Clone or reset of a parser's sum at each size, over memcpy of as many
// records between the same two arrays (already touched) at that size.
enum class ScaleWork : uint8_t { CLONE, RESET };

TimeRow TimeScale(const TimeCounts& counts, ScaleWork work, const char* label) {
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_CLONE_NAME_SEED);
    TimeRow row{RowKind::RATIO_SPREAD, label, 0, 0, 1.3, {}};
    for (const uint32_t size : counts.scaleNodes) {
        const uint32_t terms = size / 2;
        const uint32_t nodes = 2 * terms + 1;
        _sgraph* source = BenchTouchedGraph(nodes);
        _sgraph* target = BenchTouchedGraph(nodes);
        const unsigned long root = BenchSum(source, terms, names);
        auto library = [&] {
            switch (work) {
            case ScaleWork::CLONE:
                SgraphReset(target);
                return TimeOf([&] { SgraphClone(source, root, target); });
            case ScaleWork::RESET:
                BenchSum(target, terms, names);
                return TimeOf([&] { SgraphReset(target); });
            }
            return 0.0;
        };
        auto baseline = [&] {
            return TimeOf([&] {
                std::memcpy(&SnodeAt(target, 1), &SnodeAt(source, 1), nodes * sizeof(_snode));
            });
        };
        const auto [a, b] = TimeBest(counts.rounds, library, baseline);
        TimeCheck(SnodeAt(target, nodes).type == NODE_OPERATOR, "the scaled graph lost its root");
        const double ratio = a / b;
        char text[96];
        std::snprintf(text, sizeof text, "%s%.2fx (%.2f / %.2f ns)",
                      row.detail.empty() ? "" : " / ", ratio, a * 1e9 / nodes, b * 1e9 / nodes);
        row.detail += text;
        row.library = row.library == 0 ? ratio : std::max(row.library, ratio);
        row.baseline = row.baseline == 0 ? ratio : std::min(row.baseline, ratio);
        SgraphDelete(target);
        SgraphDelete(source);
    }
    return row;
}

// The C++ interface beside the C one on the same path: the C++ side is the
// "library" column, C the baseline; the target is what zero overhead allows.
constexpr double CPP_OVERHEAD_TARGET = 1.05;

// The C side keeps its graph in a register (`inState` false) or in the
// front end's state, as the C++ side keeps its Graph.
TimeRow TimeCppParse(const TimeCounts& counts, bool inState, const char* label, double target) {
    const uint32_t operations = counts.parseOperations;
    const uint32_t nodes = 2 * operations + 1;
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_SUM_NAME_SEED);
    BenchCState state{BenchTouchedGraph(nodes)};
    qorgraph::Graph cpp = BenchCppTouchedGraph(nodes);
    auto library = [&] {
        cpp.reset();
        return TimeOf([&] { BenchCppSum(cpp, operations, names); });
    };
    auto baseline = [&] {
        SgraphReset(state.graph);
        return TimeOf([&] {
            if (inState)
                BenchCStateSum(state, operations, names);
            else
                BenchCSum(state.graph, operations, names);
        });
    };
    TimeRow row =
        TimeCompare(RowKind::RATIO, label, operations, target, counts.rounds, library, baseline);
    TimeCheck(cpp.count() == nodes + 1 && state.graph->count == nodes + 1,
              "a C++ or C parse made the wrong number of nodes");
    TimeCheck(cpp.node(nodes).type() == qorgraph::NodeType::Operator,
              "the C++ parse folded an unfoldable sum");
    SgraphDelete(state.graph);
    return row;
}

using CFolds = unsigned long (*)(_sgraph*, uint32_t);
using CppFolds = unsigned long (*)(qorgraph::Graph&, uint32_t);

// The folds through C with the graph in the front end's state, as the C++
// side holds its Graph.
unsigned long CStateIntegerFolds(_sgraph* graph, uint32_t folds) {
    BenchCState state{graph};
    return BenchCStateIntegerFolds(state, folds);
}

unsigned long CStateRealFolds(_sgraph* graph, uint32_t folds) {
    BenchCState state{graph};
    return BenchCStateRealFolds(state, folds);
}

TimeRow TimeCppFold(const TimeCounts& counts, const char* label, CFolds c, CppFolds cpp,
                    NODETYPE type, double target = CPP_OVERHEAD_TARGET) {
    const uint32_t folds = counts.folds;
    _sgraph* graph = BenchTouchedGraph(BENCH_FOLD_NODES_EACH * folds);
    qorgraph::Graph cppGraph = BenchCppTouchedGraph(BENCH_FOLD_NODES_EACH * folds);
    unsigned long cLast = 0;
    unsigned long cppLast = 0;
    auto library = [&] {
        cppGraph.reset();
        return TimeOf([&] { cppLast = cpp(cppGraph, folds); });
    };
    auto baseline = [&] {
        SgraphReset(graph);
        return TimeOf([&] { cLast = c(graph, folds); });
    };
    TimeRow row =
        TimeCompare(RowKind::RATIO, label, folds, target, counts.rounds, library, baseline);
    TimeCheck(SnodeAt(graph, cLast).type == type &&
                  cppGraph.node(static_cast<uint32_t>(cppLast)).type() ==
                      static_cast<qorgraph::NodeType>(type),
              "a C or C++ fold did not fold");
    SgraphDelete(graph);
    return row;
}

TimeRow TimeCppClone(const TimeCounts& counts) {
    const uint32_t nodes = counts.cloneNodes;
    const std::vector<std::string> names = BenchNames(BENCH_SHAPE_NAMES, BENCH_CLONE_NAME_SEED);
    qorgraph::Graph source(nodes + 2);
    const qorgraph::Node root =
        source.node(static_cast<uint32_t>(BenchTreeChildrenFirst(source.c_graph(), nodes, names)));
    _sgraph* target = BenchTouchedGraph(nodes);
    qorgraph::Graph cppTarget = BenchCppTouchedGraph(nodes);
    auto library = [&] {
        cppTarget.reset();
        return TimeOf([&] { BenchCppClone(root, cppTarget); });
    };
    auto baseline = [&] {
        SgraphReset(target);
        return TimeOf([&] { BenchCClone(source.c_graph(), root.index(), target); });
    };
    TimeRow row = TimeCompare(RowKind::RATIO, "C++ clone of a tree: Graph::clone / SgraphClone",
                              nodes, CPP_OVERHEAD_TARGET, counts.rounds, library, baseline);
    TimeCheck(target->count == nodes + 1 && cppTarget.count() == nodes + 1,
              "a C or C++ clone does not have as many nodes as its source");
    SgraphDelete(target);
    return row;
}

void TimePrint(const TimeRow& row) {
    char figure[32];
    char target[32] = "-";
    double value = 0;
    std::string library;
    std::string baseline;
    char text[32];
    switch (row.kind) {
    case RowKind::RATIO:
        value = row.library / row.baseline;
        std::snprintf(figure, sizeof figure, "%.2fx", value);
        std::snprintf(target, sizeof target, "<= %.2fx", row.target);
        break;
    case RowKind::DIFFERENCE:
        value = row.library - row.baseline;
        std::snprintf(figure, sizeof figure, "%+.1f ns", value);
        std::snprintf(target, sizeof target, "<= %.0f ns", row.target);
        break;
    case RowKind::RATIO_SPREAD:
        value = row.library / row.baseline;
        std::snprintf(figure, sizeof figure, "%.2fx spread", value);
        std::snprintf(target, sizeof target, "<= %.2fx spread", row.target);
        break;
    }
    if (row.kind == RowKind::RATIO_SPREAD) {
        library = row.detail;
        baseline = "memcpy";
    } else {
        std::snprintf(text, sizeof text, "%.2f", row.library);
        library = text;
        std::snprintf(text, sizeof text, "%.2f", row.baseline);
        baseline = text;
    }
    const char* met = row.target == NO_TARGET ? "" : value <= row.target ? "met" : "MISSED";
    if (row.target == NO_TARGET)
        std::snprintf(target, sizeof target, "-");
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.label.c_str(), library.c_str(),
                baseline.c_str(), figure, target, met);
    std::fflush(stdout);
}

// The REAL folds and the guards' rows.
void TimeFloatingPoint(const TimeCounts& counts) {
    TimePrint(TimeFold(counts, "fold REAL * REAL / direct", REAL_MULTIPLY_TARGET, BenchReals,
                       OP_MULTIPLY, NODE_REAL, BenchDirectRealMultiply));
    TimePrint(TimeQuietGuard(
        counts, "quiet guard of *, inexact, the product in integers / the bare x87 product (ns)",
        25.0, QuietProduct, BareProduct));
    TimePrint(TimeQuietGuard(
        counts, "quiet guard of /, inexact, on the x87: its fnclex / the bare x87 quotient (ns)",
        NO_TARGET, QuietQuotient, BareQuotient));
    TimePrint(TimeGuard(counts, "floating-point guard around one multiply: cost per guard (ns)",
                        25.0, FpGuardBegin, FpGuardEnd));
    TimeCheck(RaisesFlag(RuntimeSum) && !RaisesFlag(RuntimeExactSum),
              "the runtime's sums of the guard rows are not inexact and exact");
    TimePrint(TimeQuietGuard(
        counts, "quiet guard of +, inexact, the runtime's add / the bare runtime's add (ns)",
        QUIET_SUM_TARGET, RuntimeSum, RuntimeSum));
    TimePrint(TimeQuietGuard(
        counts, "quiet guard of +, exact: no flag to clear / the bare runtime's add (ns)",
        QUIET_SUM_TARGET, RuntimeExactSum, RuntimeExactSum));
    TimePrint(TimeFlagFloor(counts));
    TimePrint(TimeQuietGuard(counts,
                             "quiet guard of +, inexact, beyond the flag's raising and clearing / "
                             "the runtime's add and fnclex (ns)",
                             QUIET_SUM_TARGET, RuntimeSum, RuntimeSumCleared));
    TimePrint(TimeMaskedGuard(
        counts, "masked guard of +, inexact, the runtime's add / the bare runtime's add (ns)",
        NO_TARGET, RuntimeSum));
    TimePrint(TimeFold(counts, "fold REAL + REAL / direct", NO_TARGET, BenchReals, OP_ADD,
                       NODE_REAL, BenchDirectRealAdd));
    for (const uint32_t pairCount : counts.powerPairs)
        TimePrint(TimePower(counts, pairCount));
#if !QOR_FP_SSE_DOUBLES
    TimePrint(TimeGuard(counts, "reference: an x87 guard of fninit + fldcw at both ends (ns)",
                        NO_TARGET, X87ResetMasked, X87ResetEnd));
    TimePrint(TimeGuard(counts,
                        "reference: an x87 guard of fnstsw + fldcw, fnclex only on a flag (ns)",
                        NO_TARGET, X87ClearBegin, X87ClearEnd));
    TimePrint(TimeGuard(counts, "reference: the same, ending in control word 0x0322 (ns)",
                        NO_TARGET, X87ClearBegin, X87ClearHomeEnd));
#endif
}

// The library's own rows, each beside what a front end would do without it.
void TimeLibrary(const TimeCounts& counts) {
    TimePrint(TimeParse(counts));
    TimePrint(TimeFold(counts, "fold INTEGER + INTEGER / direct", 3.0, BenchIntegers, OP_ADD,
                       NODE_INTEGER, BenchDirectIntegerAdd));
    TimeFloatingPoint(counts);
    TimePools(counts);
    TimePrint(TimeLongLivedHost(counts));
    TimePrint(TimeClone(counts, "SgraphClone of a tree built children first / its walk", 1.3,
                        BenchTreeChildrenFirst));
    TimePrint(TimeClone(counts, "SgraphClone of that tree laid out parents first / its walk", 1.3,
                        BenchTreeParentsFirst));
    TimePrint(TimeClone(counts, "SgraphClone of a list / its walk", NO_TARGET, BenchList));
    TimePrint(TimeScale(counts, ScaleWork::CLONE, "clone / memcpy at each size"));
    TimePrint(TimeScale(counts, ScaleWork::RESET, "reset / memcpy at each size"));
}

int TimeUsage() {
    std::fprintf(stderr,
                 "usage: qortime [--smoke] [--rounds 1 to %d] [--cpp] [--fp] [--pools [LARGEST]]\n"
                 "  --pools: only the pool cases and the long-lived host, at sizes up to\n"
                 "  LARGEST strings\n",
                 MOST_ROUNDS);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    TimeCounts counts = FULL_COUNTS;
    bool cppOnly = false;
    bool poolsOnly = false;
    bool fpOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            counts = SMOKE_COUNTS;
        } else if (std::strcmp(argv[i], "--cpp") == 0) {
            cppOnly = true;
        } else if (std::strcmp(argv[i], "--fp") == 0) {
            fpOnly = true;
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            counts.rounds = std::atoi(argv[++i]);
            if (counts.rounds < 1 || counts.rounds > MOST_ROUNDS)
                return TimeUsage();
        } else if (std::strcmp(argv[i], "--pools") == 0) {
            poolsOnly = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                const unsigned long largest = std::strtoul(argv[++i], nullptr, 10);
                while (counts.poolNames.size() > 1 && counts.poolNames.back() > largest)
                    counts.poolNames.pop_back();
            }
        } else {
            return TimeUsage();
        }
    }
    MemPoolInit();
    std::printf("qortime: %d-bit, %zu-byte record, best of %d alternating rounds\n\n",
                static_cast<int>(8 * sizeof(void*)), sizeof(_snode), counts.rounds);
    std::printf("| case | library ns/item | baseline ns/item | figure | target | |\n");
    std::printf("|---|---|---|---|---|---|\n");
    if (fpOnly) {
        TimeFloatingPoint(counts);
        MemPoolDelete();
        return failed ? 1 : 0;
    }
    if (poolsOnly) {
        TimePools(counts);
        TimePrint(TimeLongLivedHost(counts));
        MemPoolDelete();
        return failed ? 1 : 0;
    }
    if (!cppOnly)
        TimeLibrary(counts);
    TimePrint(TimeCppParse(counts, true,
                           "C++ parse: Graph::binary / BuildBinaryOperation, the graph in the "
                           "front end's state",
                           CPP_OVERHEAD_TARGET));
    TimePrint(TimeCppParse(counts, false, "reference: C++ parse / C with the graph in a register",
                           NO_TARGET));
    TimePrint(TimeCppFold(counts,
                          "C++ fold INTEGER + INTEGER: Graph::binary / BuildBinaryOperation, the "
                          "graph in the front end's state",
                          CStateIntegerFolds, BenchCppIntegerFolds, NODE_INTEGER));
    TimePrint(TimeCppFold(counts,
                          "reference: C++ fold INTEGER + INTEGER / C with the graph in a register",
                          BenchCIntegerFolds, BenchCppIntegerFolds, NODE_INTEGER, NO_TARGET));
    TimePrint(TimeCppFold(counts,
                          "C++ fold REAL * REAL: Graph::binary / BuildBinaryOperation, the graph "
                          "in the front end's state",
                          CStateRealFolds, BenchCppRealFolds, NODE_REAL));
    TimePrint(TimeCppFold(counts,
                          "reference: C++ fold REAL * REAL / C with the graph in a register",
                          BenchCRealFolds, BenchCppRealFolds, NODE_REAL, NO_TARGET));
    TimePrint(TimeCppClone(counts));
    MemPoolDelete();
    return failed ? 1 : 0;
}
