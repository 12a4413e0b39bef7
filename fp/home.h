// The home platform's rules, for every target. Where the units differ (the
// x87 of the home platform, SSE elsewhere), the x87 decides: each rule here
// gives the home platform's answer whatever unit the target computes with.
#ifndef QORGRAPH_FP_HOME_H
#define QORGRAPH_FP_HOME_H

#include "fp/bits.h"

#pragma GCC visibility push(hidden)

// The home platform computes with doubles on the x87 at 64-bit precision and
// rounds each result to a double when it stores it; SSE rounds the exact
// result once. The two differ where the exact result lies near the middle of
// two doubles (1 + (2^-53 + 2^-64) is 1.0 on the x87, the next double up on
// SSE), so these compute at extended precision (long double is the x87's
// format on every x86 target) and round to a double. Call them inside the
// guard or a masked section: the rounding to a double raises overflow and
// underflow.
inline double FpHomeSum(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) + right);
}
inline double FpHomeDifference(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) - right);
}
inline double FpHomeProduct(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) * right);
}
inline double FpHomeQuotient(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) / right);
}

// FpHomeProduct of two doubles (as bits) for which FpQuietProduct holds,
// computed in integers: the exact product of the significands rounded to
// 64 bits, then to 53, each to nearest even, as the x87 rounds it. It raises
// no flag: an inexact x87 result raises the precision flag, and clearing a
// raised flag (fnclex) costs more than the rest of the product together.
uint64_t FpHomeProductBits(uint64_t left, uint64_t right);

// Whether a guarded operation on the doubles `left` and `right` (as bits)
// with the outcome `outcome` is a fault, as on the home platform's x87:
// - any flag it raised (`flagged`);
// - a subnormal operand: the x87 raises the denormal-operand flag when it
//   loads one, SSE only when it computes with it (pow(1, subnormal) would
//   fold on x86-64 alone);
// - a subnormal outcome, exact or not: with 0x0322 loaded the home platform
//   traps when such a value later moves through the x87;
// - an outcome that is not finite although both operands are: some
//   libraries' pow answers NaN or infinity without raising a flag.
bool FpHomeFault(bool flagged, uint64_t left, uint64_t right, uint64_t outcome);

// The bits of a double after the home platform's x87 has moved it (loaded
// and stored, as its calling convention does with every double it returns):
// a signalling NaN comes out quiet. SSE moves the bits as they are.
uint64_t FpHomeMoved(uint64_t bits);

// left ** right as the folder computes it, the same bits on every target:
// by the library's own code, correctly rounded (the double nearest to the
// exact power, ties to even; fp/power.cpp), with C99's special cases and
// their flags. Call it inside the guard.
double FpHomePower(double left, double right);

// left % right as the folder computes it, the same bits on every target: the
// truncating remainder (exact, with the sign of left) as the x87's fprem
// gives it. Where the C libraries differ is NaN operands (x86-64's fmod
// answers the left NaN); here, as on the home platform's x87:
// - both operands are loaded first: a signalling NaN raises invalid
//   operation there and comes out quiet;
// - of two NaNs, the one with the larger significand, quietened; of two that
//   differ only in their sign, the positive one;
// - one NaN operand: that NaN, quietened, whatever the other operand.
// Call it inside the guard.
double FpHomeRemainder(double left, double right);

#pragma GCC visibility pop

#endif // QORGRAPH_FP_HOME_H
