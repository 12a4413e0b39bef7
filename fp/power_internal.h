// The folder's power in two stages: the fast one on pairs of extended values
// (fp/power.cpp) and, where its rounding test cannot tell the nearest double,
// the last one in wide fixed-point integers (fp/power_wide.cpp).
#ifndef QORGRAPH_FP_POWER_INTERNAL_H
#define QORGRAPH_FP_POWER_INTERNAL_H

#include <cstdint>

#pragma GCC visibility push(hidden)

// base^exponent for a positive double `base` (base = significand *
// 2^binaryExponent, the significand within [sqrt(1/2), sqrt(2)], with
// ln(significand) to within 2^-58, as the fast stage gives them) and a
// finite nonzero double `exponent`, correctly rounded to the nearest double
// (ties to even), into `bits`.
// Computed with 224 fractional bits in integers alone, so the same on
// every target, to within about 2^-150 of the exact power, relative. Answers
// false, leaving `bits`, when the power lies outside the normal doubles or
// |exponent * ln(base)| exceeds POWER_WIDE_LIMIT.
bool FpPowerWide(long double significand, int binaryExponent, long double lnSignificand,
                 double exponent, uint64_t* bits);

// The largest |exponent * ln(base)| the last stage takes: beyond about 745
// every power overflows or underflows a double.
constexpr double POWER_WIDE_LIMIT = 750;
// The fraction bits of an x87 extended significand (its integer bit apart).
constexpr int EXTENDED_FRACTION_BITS = 63;
// ln 2's nearest extended value, for the last stage's guesses.
constexpr long double LN2_HI = 0x1.62e42fefa39ef358p-1L;

#pragma GCC visibility pop

#endif // QORGRAPH_FP_POWER_INTERNAL_H
