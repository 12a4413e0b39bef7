// The floating-point guard. Doubles are computed with SSE on x86-64 and on
// the x87 with 32-bit code, and the C library may use either: the guard
// covers both units.
#include "fp/guard.h"

#include "fp/registers.h"

namespace {

// Loads `control` with the flags clear. The flags are cleared only when the
// status, read anyway, shows one: fnclex costs as much as the rest together.
void X87ControlLoadClean(uint16_t status, uint16_t control) {
    if ((status & X87_EXCEPTION_BITS) != 0)
        X87ClearFlags();
    X87ControlWrite(control);
}

} // namespace

void FpGuardBegin() {
    X87ControlLoadClean(X87StatusRead(), X87_MASKED_CONTROL);
    if (FpHasSse())
        MxcsrWrite(MXCSR_DEFAULT);
}

bool FpGuardIdle() {
    if (!X87ControlIsDefault())
        return false;
    if ((X87StatusRead() & X87_EXCEPTION_BITS) != 0)
        return false;
    return !FpHasSse() || MxcsrRead() == MXCSR_DEFAULT;
}

bool FpGuardEnd() {
    const uint32_t csr = FpHasSse() ? MxcsrRead() : 0;
    const uint16_t status = X87StatusRead();
    X87ControlLoadClean(status, X87_DEFAULT_CONTROL);
    if ((csr & MXCSR_FLAG_BITS) != 0)
        MxcsrWrite(MXCSR_DEFAULT);
    return ((csr | status) & FP_FAULT_FLAGS) != 0;
}
