// The benchmark program: every case beside its baseline, then the summary.
// Run pinned to one core with repetitions, e.g.
//   taskset -c 2 qorbench --benchmark_repetitions=3
#include "bench.h"
#include "summary.h"

#include <cstring>
#include <string>

namespace {

// The summary needs the console output; another format goes out unchanged.
bool ConsoleFormat(int argc, char** argv) {
    constexpr char FORMAT[] = "--benchmark_format=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], FORMAT, sizeof FORMAT - 1) == 0)
            return std::strcmp(argv[i] + sizeof FORMAT - 1, "console") == 0;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool summary = ConsoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("node record", std::to_string(sizeof(_snode)) + " bytes");
    // The folding cases intern their results; the pool cases make their own pools.
    MemPoolInit();
    benchmark::RunSpecifiedBenchmarks(summary ? SummaryReporter() : nullptr);
    if (summary)
        SummaryPrint(stdout);
    MemPoolDelete();
    benchmark::Shutdown();
    return 0;
}
