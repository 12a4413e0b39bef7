// The floating-point guard, per target, and the home platform's rules where
// the units differ. The unit's registers are read and written directly: a
// guarded fold costs a few instructions, not the environment functions'
// full save and restore.
#include "fold/fpguard.h"

#if !defined(__i386__) && !defined(__x86_64__)
#include <cfenv>
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)
// The fault flags, the same five bits in the x87 status word and in MXCSR:
// invalid, denormal, zero-divide, overflow and underflow. Precision
// (inexact, 0x20) is not a fault.
constexpr uint32_t FP_FAULT_FLAGS = 0x1F;
// x87 control word inside the guard: all six exceptions masked, 64-bit
// precision, round to nearest.
constexpr uint16_t X87_MASKED_CONTROL = 0x037F;
// The control word's fields: exception masks, precision and rounding.
constexpr uint16_t X87_CONTROL_BITS = 0x0F3F;
// MXCSR of the default environment: all exceptions masked, flags clear,
// round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr uint32_t MXCSR_DEFAULT = 0x1F80;

#if defined(_WIN32) && defined(__i386__)
// The default state on the home platform: invalid, zero-divide, overflow and
// underflow unmasked; denormal and precision masked; 64-bit precision; round
// to nearest.
constexpr uint16_t X87_DEFAULT_CONTROL = 0x0322;
#else
// Elsewhere the default environment masks every exception.
constexpr uint16_t X87_DEFAULT_CONTROL = X87_MASKED_CONTROL;
#endif

// Loads `control` with the flags clear. The flags are cleared only when the
// status, read anyway, shows one: fnclex costs as much as the rest together.
void X87Load(uint16_t status, uint16_t control) {
    if ((status & X87_EXCEPTION_BITS) != 0)
        X87ClearFlags();
    X87ControlWrite(control);
}
#endif

} // namespace

#if defined(__i386__) || defined(__x86_64__)

void FpGuardBegin() {
    X87Load(X87StatusRead(), X87_MASKED_CONTROL);
    if (FpHasSse())
        MxcsrWrite(MXCSR_DEFAULT);
}

// The reserved bits of the x87 control word are left out of the comparison.
bool FpGuardIdle() {
    if ((X87ControlRead() & X87_CONTROL_BITS) != (X87_DEFAULT_CONTROL & X87_CONTROL_BITS))
        return false;
    if ((X87StatusRead() & X87_EXCEPTION_BITS) != 0)
        return false;
    return !FpHasSse() || MxcsrRead() == MXCSR_DEFAULT;
}

// Both units: doubles are computed with SSE on x86-64 and on the x87 with
// 32-bit code, and the C library may use either.
bool FpGuardEnd() {
    const uint32_t csr = FpHasSse() ? MxcsrRead() : 0;
    const uint16_t status = X87StatusRead();
    X87Load(status, X87_DEFAULT_CONTROL);
    if ((csr & MXCSR_FLAG_BITS) != 0)
        MxcsrWrite(MXCSR_DEFAULT);
    return ((csr | status) & FP_FAULT_FLAGS) != 0;
}

#else

void FpGuardBegin() {
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Comparing environments is no cheaper than the guard itself.
bool FpGuardIdle() {
    return false;
}

bool FpGuardEnd() {
    int faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
#if defined(FE_DENORMAL)
    faults |= FE_DENORMAL;
#endif
    const bool fault = std::fetestexcept(faults) != 0;
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);
    return fault;
}

#endif

bool FpHomeFault(bool flagged, uint64_t left, uint64_t right, uint64_t outcome) {
    if (flagged || FpIsSubnormal(left) || FpIsSubnormal(right) || FpIsSubnormal(outcome))
        return true;
    return !FpIsFinite(outcome) && FpIsFinite(left) && FpIsFinite(right);
}

uint64_t FpHomeMoved(uint64_t bits) {
    return FpIsNaN(bits) ? bits | FP_QUIET_BIT : bits;
}
