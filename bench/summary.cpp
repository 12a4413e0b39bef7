// The summary after the runs: one row per pairing of a library case with the
// baseline a front end would use instead, measured in the same process, so
// that the ratio holds on a slower or busier machine where the times do not.
#include "summary.h"

#include "bench.h"
#include "pool_cases.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class SummaryKind {
    RATIO,       // library time over baseline time, per item
    DIFFERENCE,  // library time minus baseline time, per item, in ns
    SPREAD,      // largest over smallest time per item across the sizes of one case
    RATIO_SPREAD // at each size the ratio to the baseline at that size; largest over smallest
};

// A target of 0: reported without a target.
constexpr double NO_TARGET = 0;
// The REAL * REAL fold's target: the 32-bit targets pass doubles and results
// through memory and the x87, so they get more room.
constexpr double REAL_MULTIPLY_TARGET = sizeof(void*) == 8 ? 2.0 : 2.5;
// Each pool operation within this of its standard container, at every size.
constexpr double POOL_TARGET = 1.5;
// The C++ interface over the C one on the same path: zero overhead, within noise.
constexpr double CPP_OVERHEAD_TARGET = 1.05;

struct SummaryRow {
    SummaryKind kind;
    const char* label;
    const char* subject;  // benchmark name; for a spread, the name before "/<size>"
    const char* baseline; // benchmark name (as subject for RATIO_SPREAD); unused for SPREAD
    double target;        // the ratio, difference (ns) or spread it must stay at or under
};

// Every pairing the benchmark program makes, in the order of the report.
const SummaryRow ROWS[] = {
    {SummaryKind::RATIO, "node allocation, reset graph: Snode / reserved vector push_back",
     "alloc/reset/Snode", "alloc/reset/vector", 1.25},
    {SummaryKind::RATIO, "node allocation from capacity 2: Snode / growing vector push_back",
     "alloc/grow/Snode", "alloc/grow/vector", NO_TARGET},
    {SummaryKind::RATIO,
     "parser's load, unfoldable + over identifiers: BuildBinaryOperation / SnodeOperator + "
     "SnodeSetLeftRight",
     "parse/BuildBinaryOperation", "parse/SnodeOperator", NO_TARGET},
    {SummaryKind::RATIO, "parser's load: BuildBinaryOperation / vector push_back of the records",
     "parse/BuildBinaryOperation", "parse/vector", 1.25},
    {SummaryKind::RATIO, "fold INTEGER + INTEGER: BuildBinaryOperation / direct",
     "fold/int_add/BuildBinaryOperation", "fold/int_add/direct", 3.0},
    {SummaryKind::RATIO, "fold REAL * REAL: BuildBinaryOperation / direct",
     "fold/real_mul/BuildBinaryOperation", "fold/real_mul/direct", REAL_MULTIPLY_TARGET},
    {SummaryKind::RATIO, "fold STRING + STRING: BuildBinaryOperation / direct",
     "fold/string_add/BuildBinaryOperation", "fold/string_add/direct", NO_TARGET},
    {SummaryKind::DIFFERENCE, "floating-point guard, the folder's: cost per guard (ns)",
     "guard/library", "guard/none", 25.0},
    {SummaryKind::DIFFERENCE,
     "quiet guard of *, inexact, the product in integers / the bare x87 product (ns)",
     "guard/quiet/product", "guard/bare/product", 25.0},
    {SummaryKind::DIFFERENCE, "quiet guard of /, inexact, on the x87 / the bare x87 quotient (ns)",
     "guard/quiet/quotient", "guard/bare/quotient", NO_TARGET},
    {SummaryKind::DIFFERENCE, "floating-point guard on fenv.h calls: cost per guard (ns)",
     "guard/fenv", "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "floating-point guard on MXCSR alone: cost per guard (ns)",
     "guard/mxcsr", "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: read MXCSR (stmxcsr)", "guard/part/stmxcsr",
     "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: load MXCSR (ldmxcsr)", "guard/part/ldmxcsr",
     "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: read the x87 status word (fnstsw)", "guard/part/fnstsw",
     "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: read the x87 control word (fnstcw)", "guard/part/fnstcw",
     "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: load the x87 control word (fldcw)", "guard/part/fldcw",
     "guard/none", NO_TARGET},
    {SummaryKind::DIFFERENCE, "guard part: clear the x87 flags (fnclex)", "guard/part/fnclex",
     "guard/none", NO_TARGET},
    {SummaryKind::RATIO, "SgraphClone of a 1,000,000-node tree / memcpy, per node",
     "clone/tree/SgraphClone", "clone/tree/memcpy", 4.0},
    {SummaryKind::RATIO,
     "SgraphClone of that tree laid out as a copy lays it out (a clone of a clone) / memcpy",
     "clone/tree_copy/SgraphClone", "clone/tree_copy/memcpy", NO_TARGET},
    {SummaryKind::RATIO, "SgraphClone of a 1,000,000-member list / memcpy, per node",
     "clone/list/SgraphClone", "clone/list/memcpy", 4.0},
    {SummaryKind::RATIO, "SgraphClone of the tree built children first / the walk of it",
     "clone/tree/SgraphClone", "clone/tree/walk", 1.3},
    {SummaryKind::RATIO, "SgraphClone of the tree laid out parents first / the walk of it",
     "clone/tree_copy/SgraphClone", "clone/tree_copy/walk", 1.3},
    {SummaryKind::RATIO, "SgraphClone of the list / the walk of it", "clone/list/SgraphClone",
     "clone/list/walk", NO_TARGET},
    {SummaryKind::RATIO, "StableMark over 100,000 items / plain loop of the comparisons",
     "mark/StableMark", "mark/loop", 1.2},
    {SummaryKind::SPREAD, "scaling, build per node, 10k / 100k / 1M / 10M", "scale/build", nullptr,
     1.3},
    {SummaryKind::SPREAD, "scaling, clone per node, 10k / 100k / 1M / 10M", "scale/clone", nullptr,
     NO_TARGET},
    {SummaryKind::SPREAD, "scaling, reset per node, 10k / 100k / 1M / 10M", "scale/reset", nullptr,
     NO_TARGET},
    {SummaryKind::RATIO_SPREAD, "scaling, clone / memcpy at each size, 10k / 100k / 1M / 10M",
     "scale/clone", "scale/memcpy", 1.3},
    {SummaryKind::RATIO_SPREAD, "scaling, reset / memcpy at each size, 10k / 100k / 1M / 10M",
     "scale/reset", "scale/memcpy", 1.3},
    {SummaryKind::SPREAD, "scaling, memcpy per record, 10k / 100k / 1M / 10M (reference)",
     "scale/memcpy", nullptr, NO_TARGET},
    {SummaryKind::RATIO,
     "C++ parse: Graph::binary / BuildBinaryOperation, the graph in the front end's state",
     "cpp/parse/C++", "cpp/parse/C_state", CPP_OVERHEAD_TARGET},
    {SummaryKind::RATIO, "reference: C++ parse / C with the graph in a register", "cpp/parse/C++",
     "cpp/parse/C", NO_TARGET},
    {SummaryKind::RATIO, "C++ fold INTEGER + INTEGER: Graph::binary / BuildBinaryOperation",
     "cpp/fold/int_add/C++", "cpp/fold/int_add/C", CPP_OVERHEAD_TARGET},
    {SummaryKind::RATIO, "C++ fold REAL * REAL: Graph::binary / BuildBinaryOperation",
     "cpp/fold/real_mul/C++", "cpp/fold/real_mul/C", CPP_OVERHEAD_TARGET},
    {SummaryKind::RATIO, "C++ clone of a tree: Graph::clone / SgraphClone", "cpp/clone/C++",
     "cpp/clone/C", CPP_OVERHEAD_TARGET},
};

// ns per item of each benchmark that ran, the best of its repetitions: on a
// machine shared with other work, interference only ever adds time.
std::map<std::string, double> best;

double NsPerItem(const benchmark::BenchmarkReporter::Run& run) {
    const auto items = run.counters.find(BENCH_ITEMS_COUNTER);
    const double perIteration =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const double count = items == run.counters.end() ? 1.0 : items->second.value;
    return perIteration * 1e9 / count;
}

// The name a case registered, without the time kind and repetition parts.
std::string CaseName(const benchmark::BenchmarkReporter::Run& run) {
    const benchmark::BenchmarkName& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// The console reporter, keeping the figures as they go by.
class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    KeepingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double ns = NsPerItem(run);
            auto [it, added] = best.emplace(CaseName(run), ns);
            if (!added)
                it->second = std::min(it->second, ns);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The figure of benchmark `name`, or a negative number when it did not run.
double Figure(const std::string& name) {
    const auto it = best.find(name);
    return it == best.end() ? -1 : it->second;
}

// The sizes and figures of the benchmarks named `prefix`/<size>, by size.
std::vector<std::pair<long, double>> Series(const std::string& prefix) {
    std::vector<std::pair<long, double>> series;
    const std::string lead = prefix + "/";
    for (const auto& [name, ns] : best) {
        if (name.compare(0, lead.size(), lead) == 0)
            series.emplace_back(std::strtol(name.c_str() + lead.size(), nullptr, 10), ns);
    }
    std::sort(series.begin(), series.end());
    return series;
}

// A time in ns, to three digits or so.
std::string Ns(double ns) {
    char text[32];
    std::snprintf(text, sizeof text, ns < 10 ? "%.2f" : ns < 100 ? "%.1f" : "%.0f", ns);
    return text;
}

std::string Met(double figure, double target) {
    if (target == NO_TARGET)
        return "(no target)";
    return figure <= target ? "met" : "MISSED";
}

std::string Target(const SummaryRow& row) {
    if (row.target == NO_TARGET)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text,
                  row.kind == SummaryKind::DIFFERENCE ? "<= %.0f ns"
                  : row.kind == SummaryKind::RATIO    ? "<= %.2fx"
                                                      : "<= %.2fx spread",
                  row.target);
    return text;
}

void PrintRow(std::FILE* out, const SummaryRow& row) {
    char figure[32];
    std::string subject;
    std::string baseline = "-";
    std::string ratios;
    double value = 0;
    switch (row.kind) {
    case SummaryKind::RATIO:
    case SummaryKind::DIFFERENCE: {
        const double a = Figure(row.subject);
        const double b = Figure(row.baseline);
        if (a < 0 || b < 0)
            return;
        subject = Ns(a);
        baseline = Ns(b);
        value = row.kind == SummaryKind::RATIO ? a / b : a - b;
        std::snprintf(figure, sizeof figure, row.kind == SummaryKind::RATIO ? "%.2fx" : "%+.1f ns",
                      value);
        break;
    }
    case SummaryKind::SPREAD: {
        const auto series = Series(row.subject);
        if (series.size() < 2)
            return;
        double low = series.front().second;
        double high = low;
        for (const auto& [size, ns] : series) {
            subject += (subject.empty() ? "" : " / ") + Ns(ns);
            low = std::min(low, ns);
            high = std::max(high, ns);
        }
        value = high / low;
        std::snprintf(figure, sizeof figure, "%.2fx spread", value);
        break;
    }
    case SummaryKind::RATIO_SPREAD: {
        const auto series = Series(row.subject);
        const auto floors = Series(row.baseline);
        if (series.size() < 2 || series.size() != floors.size())
            return;
        double low = 0;
        double high = 0;
        for (size_t i = 0; i < series.size(); ++i) {
            const double ratio = series[i].second / floors[i].second;
            subject += (subject.empty() ? "" : " / ") + Ns(series[i].second);
            baseline = (i == 0 ? "" : baseline + " / ") + Ns(floors[i].second);
            char text[16];
            std::snprintf(text, sizeof text, "%.2fx", ratio);
            ratios += (ratios.empty() ? "" : " / ") + std::string(text);
            low = i == 0 ? ratio : std::min(low, ratio);
            high = i == 0 ? ratio : std::max(high, ratio);
        }
        value = high / low;
        std::snprintf(figure, sizeof figure, "%.2fx spread", value);
        break;
    }
    }
    if (!ratios.empty())
        baseline += " (ratios " + ratios + ")";
    std::fprintf(out, "| %s | %s | %s | %s | %s | %s |\n", row.label, subject.c_str(),
                 baseline.c_str(), figure, Target(row).c_str(), Met(value, row.target).c_str());
}

} // namespace

benchmark::BenchmarkReporter* SummaryReporter() {
    static KeepingReporter reporter;
    return &reporter;
}

void SummaryPrint(std::FILE* out) {
    std::fprintf(out, "\n| case (best of the repetitions) | library ns/item | baseline ns/item | "
                      "figure | target | |\n");
    std::fprintf(out, "|---|---|---|---|---|---|\n");
    for (const SummaryRow& row : ROWS)
        PrintRow(out, row);
    // The pool cases (bench/pool_bench.cpp), each at each size.
    for (size_t c = 0; c < BENCH_POOL_CASE_COUNT; ++c) {
        const BenchPoolCase& poolCase = BENCH_POOL_CASES[c];
        for (const uint32_t size : BENCH_POOL_SIZES) {
            const std::string at = "/" + std::to_string(size);
            const std::string label = poolCase.label + (", " + std::to_string(size) + " strings");
            const std::string subject = std::string("pool/") + poolCase.name + "/library" + at;
            const std::string baseline = std::string("pool/") + poolCase.name + "/std" + at;
            PrintRow(out, {SummaryKind::RATIO, label.c_str(), subject.c_str(), baseline.c_str(),
                           POOL_TARGET});
        }
    }
}
