// The floating-point guard around a folded computation. Between FpGuardBegin
// and FpGuardEnd the unit runs with every exception masked and its flags
// cleared at the start; FpGuardEnd tells whether a flag was raised and
// leaves the thread in the default floating-point state:
// - Windows i686 (x87): flags clear and control word 0x0322, which unmasks
//   the invalid, zero-divide, overflow and underflow traps;
// - elsewhere: the default environment, every trap masked, flags clear.
//
// Both calls are compiler barriers for memory. Code between them takes its
// operands from calls (the constant objects) and settles its outcome with
// FpSettle before FpGuardEnd, so the operation happens inside.
//
// A fold that moves doubles without computing a fault from them (relations,
// unary minus) runs between the two calls as well, ignoring the answer: on
// the home platform a subnormal moved through the x87 while underflow traps
// are unmasked would trap.
#ifndef QORGRAPH_FP_GUARD_H
#define QORGRAPH_FP_GUARD_H

#include "fp/bits.h"
#include "fp/registers.h"

#pragma GCC visibility push(hidden)

// Clears the exception flags and masks every exception.
void FpGuardBegin();

// True when invalid operation, denormal operand, division by zero, overflow
// or underflow was raised since FpGuardBegin (an inexact result alone is no
// fault); leaves the default floating-point state.
bool FpGuardEnd();

// True when the unit is in the state FpGuardEnd leaves: the default control
// words and no flag raised. A computation that can neither raise a flag nor
// round differently in that state may then run without the guard and leave
// the same state behind.
bool FpGuardIdle();

// The quiet guard, for a sum, difference, product or quotient that can raise
// no flag but precision (FpQuietSum, FpQuietProduct, FpQuietQuotient): it
// changes no exception mask, which on the home platform costs more than the
// computation. Such a computation traps under no mask, so it may run in the
// default state as it stands; clearing the precision flag afterwards leaves
// what FpGuardEnd leaves.
//
// Whether the x87 control word reads as the default one does once loaded.
inline bool X87ControlIsDefault() {
    return (X87ControlRead() & X87_STORED_CONTROL_BITS) ==
           (X87_DEFAULT_CONTROL & X87_STORED_CONTROL_BITS);
}

// True when the control words are the default ones (the status is not
// read): the computation may then run between this and FpGuardQuietEnd.
// False: take FpGuardBegin. MXCSR must hold no flag either: FpGuardEnd would
// clear it. Inline, as is the end: at the fold's cost, a call counts.
inline bool FpGuardQuietBegin() {
    return X87ControlIsDefault() && (!FpHasSse() || MxcsrRead() == MXCSR_DEFAULT);
}

// Clears the flags when the status shows one.
inline void FpGuardQuietEnd() {
    if ((X87StatusRead() & X87_EXCEPTION_BITS) != 0)
        X87ClearFlags();
}

// Whether left * right of two doubles (as bits), computed at 64-bit
// precision and stored to a double, can raise no flag but precision: both
// are normal or zero, and if neither is zero, their powers place the
// product within the normal doubles whatever their significands. A product
// of significands in [1, 2) lies in [1, 4) and rounds up at most to 4, so
// 2^(a+b) <= |product| <= 2^(a+b+2), which must lie within [2^-1022, 2^1023]
// (2^1023 is a double; the next power is not). The extended product of two
// normal doubles never leaves the extended range, and the store of an
// extended value within the normal doubles cannot overflow or underflow
// (rounding is monotone and both ends are doubles).
constexpr bool FpQuietProduct(uint64_t left, uint64_t right) {
    if (!(FpIsNormal(left) || FpIsZero(left)) || !(FpIsNormal(right) || FpIsZero(right)))
        return false;
    if (FpIsZero(left) || FpIsZero(right))
        return true;
    const int power = FpPower(left) + FpPower(right);
    return power >= FP_LOWEST_NORMAL_POWER && power + 2 <= FP_HIGHEST_NORMAL_POWER;
}

// The same for left / right: the divisor normal, the dividend normal or
// zero. A quotient of significands in [1, 2) lies in (1/2, 2), so
// 2^(a-b-1) < |quotient| <= 2^(a-b+1) after rounding.
constexpr bool FpQuietQuotient(uint64_t left, uint64_t right) {
    if (!FpIsNormal(right) || !(FpIsNormal(left) || FpIsZero(left)))
        return false;
    if (FpIsZero(left))
        return true;
    const int power = FpPower(left) - FpPower(right);
    return power - 1 >= FP_LOWEST_NORMAL_POWER && power + 1 <= FP_HIGHEST_NORMAL_POWER;
}

// The same for left + right and left - right as the runtime computes them
// (at 64-bit precision, then stored to a double; fp/home.h): both normal or
// zero, and if neither is zero, the smaller power p and the larger P with
// p - 52 >= -1022 and P + 1 <= 1023. The signs do not matter, so the rule
// is one for both operations.
// - No underflow: both operands are integer multiples of 2^(p-52), so their
//   exact sum or difference is one too, and if not zero at least 2^(p-52);
//   rounding is monotone and 2^(p-52) a double, so the stored result is
//   normal. The least p is tight: 2^-971 and its successor differ by
//   2^-1023.
// - No overflow: |left|, |right| <= 2^(P+1) - 2^(P-52), so the exact
//   magnitude is at most 2^(P+2) - 2^(P-51), which with P + 1 <= 1023 is a
//   double, and rounding stays at or below it. The largest P is tight: the
//   largest double plus itself overflows.
// - A zero operand leaves the other exactly (or a zero), and a sum of
//   normal doubles never leaves the extended range.
// So such a sum raises no flag but precision, under any mask.
constexpr int FP_QUIET_SUM_LOWEST_POWER = FP_LOWEST_NORMAL_POWER + FP_FRACTION_WIDTH;
constexpr int FP_QUIET_SUM_HIGHEST_POWER = FP_HIGHEST_NORMAL_POWER - 1;

constexpr bool FpQuietSum(uint64_t left, uint64_t right) {
    if (!(FpIsNormal(left) || FpIsZero(left)) || !(FpIsNormal(right) || FpIsZero(right)))
        return false;
    if (FpIsZero(left) || FpIsZero(right))
        return true;
    const int leftPower = FpPower(left);
    const int rightPower = FpPower(right);
    const int lower = leftPower < rightPower ? leftPower : rightPower;
    const int upper = leftPower < rightPower ? rightPower : leftPower;
    return lower >= FP_QUIET_SUM_LOWEST_POWER && upper <= FP_QUIET_SUM_HIGHEST_POWER;
}

#pragma GCC visibility pop

#endif // QORGRAPH_FP_GUARD_H
