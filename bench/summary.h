// The table printed after the runs: each library case over its baseline.
#ifndef QORGRAPH_BENCH_SUMMARY_H
#define QORGRAPH_BENCH_SUMMARY_H

#include <benchmark/benchmark.h>

#include <cstdio>

// The console reporter of Google Benchmark that also keeps every run's time
// per item for SummaryPrint. Lives as long as the program.
benchmark::BenchmarkReporter* SummaryReporter();

// Prints the summary table (Markdown) of the cases that ran: ns per item of
// the library and of its baseline, their ratio (or difference, or spread over
// sizes), the target and whether it is met. Each figure is the best of the
// repetitions (--benchmark_repetitions).
void SummaryPrint(std::FILE* out);

#endif // QORGRAPH_BENCH_SUMMARY_H
