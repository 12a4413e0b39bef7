// The floating-point guard around a folded computation. Between FpGuardBegin
// and FpGuardEnd the unit runs with every exception masked and its flags
// cleared at the start; FpGuardEnd tells whether a fault was raised and
// leaves the thread in the default floating-point state:
// - Windows i686 (x87): the unit reset and control word 0x0322, which
//   unmasks the invalid, zero-divide, overflow and underflow traps;
// - elsewhere: the default environment, every trap masked, flags clear.
//
// Code between the two calls must keep its operations inside: load the
// operands from volatile objects and store the result to a volatile object
// before FpGuardEnd (both calls are compiler barriers for memory).
//
// A fold that moves doubles without computing a fault from them (relations,
// unary minus) runs between the two calls as well, ignoring the answer: on
// the home platform a subnormal moved through the x87 while underflow traps
// are unmasked would trap.
#ifndef QORGRAPH_FOLD_FPGUARD_H
#define QORGRAPH_FOLD_FPGUARD_H

#include "host/fpstate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Clears the exception flags and masks every exception.
void FpGuardBegin();

// True when invalid operation, denormal operand, division by zero, overflow
// or underflow was raised since FpGuardBegin (an inexact result alone is no
// fault); leaves the default floating-point state.
bool FpGuardEnd();

// The bits of a double, read without a floating-point load: after the guard
// an x87 load of a subnormal raises a flag, and where underflow traps are
// unmasked moving it through the x87 traps.
inline uint64_t FpVolatileBits(const volatile double& value) {
    const auto* bytes = reinterpret_cast<const volatile unsigned char*>(&value);
    unsigned char copy[sizeof(double)];
    for (size_t i = 0; i < sizeof copy; ++i)
        copy[i] = bytes[i];
    uint64_t bits;
    std::memcpy(&bits, copy, sizeof bits);
    return bits;
}

inline bool FpIsFinite(const volatile double& value) {
    return FpIsFinite(FpVolatileBits(value));
}

inline bool FpIsSubnormal(const volatile double& value) {
    return FpIsSubnormal(FpVolatileBits(value));
}

#endif // QORGRAPH_FOLD_FPGUARD_H
