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
// Where the units differ (the x87 of the home platform, SSE elsewhere) the
// home platform decides, for every target, in FpHomeFault and FpHomeMoved.
//
// A fold that moves doubles without computing a fault from them (relations,
// unary minus) runs between the two calls as well, ignoring the answer: on
// the home platform a subnormal moved through the x87 while underflow traps
// are unmasked would trap.
#ifndef QORGRAPH_FOLD_FPGUARD_H
#define QORGRAPH_FOLD_FPGUARD_H

#include "host/fpstate.h"

#include <cstdint>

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
// on the x87 at extended precision by the library's own code, rounded to a
// double once (within 1 ulp for ordinary operands), with C99's special cases
// and their flags. Call it inside the guard.
double FpHomePower(double left, double right);

#pragma GCC visibility pop

#endif // QORGRAPH_FOLD_FPGUARD_H
