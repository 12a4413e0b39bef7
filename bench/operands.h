// The operands the fold cases cycle through, shared by the direct folds and
// the C and C++ front-end paths so that all of them fold the same values. A
// power of two of them, so that the results are a handful of pooled entries.
#ifndef QORGRAPH_BENCH_OPERANDS_H
#define QORGRAPH_BENCH_OPERANDS_H

#include <qorgraph.h>

#include <cstdint>

constexpr uint32_t BENCH_OPERAND_VALUES = 8;
constexpr int BENCH_INTEGER_LEFTS[BENCH_OPERAND_VALUES] = {1, 2, 3, 5, 8, 13, 21, 34};
constexpr int BENCH_INTEGER_RIGHT = 2;
// Writable, because the constructors take the records so.
inline REAL64 benchRealLefts[BENCH_OPERAND_VALUES] = {{1.5, 1, 1}, {2.5, 1, 1}, {3.5, 1, 1},
                                                      {4.5, 1, 1}, {5.5, 1, 1}, {6.5, 1, 1},
                                                      {7.5, 1, 1}, {8.5, 1, 1}};
inline REAL64 benchRealRight = {2.25, 1, 2};

#endif // QORGRAPH_BENCH_OPERANDS_H
