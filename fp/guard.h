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

#pragma GCC visibility pop

#endif // QORGRAPH_FP_GUARD_H
