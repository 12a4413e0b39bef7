// The constants of the power's fast stage (fp/power.cpp), which
// fp/power_constants.py writes into fp/power_tables.cpp from mpmath.
#ifndef QORGRAPH_FP_POWER_TABLES_H
#define QORGRAPH_FP_POWER_TABLES_H

#include <cstdint>

#pragma GCC visibility push(hidden)

// A value as the unrounded sum of two extended values, |lo| <= ulp(hi) / 2.
struct ExtendedPair {
    long double hi;
    long double lo;
};

// ln 2 with a high part of 53 bits, so that a binary exponent (at most 11
// bits) times it is exact in 64, and the rest.
extern const long double LN2_HI53;
extern const long double LN2_LO53;

// The logarithm's grid: significands near 1 + i / LOG_STEPS. A significand
// m (53 bits) times the step's reciprocal / 2^RECIPROCAL_BITS is exact in 64
// bits and lies within 2^-8.85 of 1; -ln of the reciprocal is a pair.
constexpr int LOG_STEP_BITS = 8;
constexpr int LOG_STEPS = 1 << LOG_STEP_BITS;
constexpr int RECIPROCAL_BITS = 11;
struct LogStep {
    uint32_t reciprocal;
    ExtendedPair minusLog;
};
extern const LogStep LOG_STEP[LOG_STEPS];
// (ln(1 + z) - z + z^2 / 2) / z^3 = 1/3 - z/4 + ... + z^6/9.
constexpr int LOG_TERMS = 7;
extern const long double LOG_SERIES[LOG_TERMS];

// The exponential's grid: 2^(j / EXP_STEPS) as pairs. EXP_STEPS / ln 2, and
// ln 2 / EXP_STEPS with a high part of 46 bits, so that a step count below
// 2^18 times it is exact.
constexpr int EXP_STEPS = 128;
extern const ExtendedPair EXP2_STEP[EXP_STEPS];
extern const long double EXP_STEPS_PER_UNIT;
extern const long double EXP_STEP_HI;
extern const long double EXP_STEP_LO;
// 1/2!, ..., 1/6!: (e^r - 1 - r) / r^2.
constexpr int EXP_TERMS = 5;
extern const long double EXP_SERIES[EXP_TERMS];

#pragma GCC visibility pop

#endif // QORGRAPH_FP_POWER_TABLES_H
