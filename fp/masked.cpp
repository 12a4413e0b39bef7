// Masked sections of the thread's floating-point unit.
#include "fp/masked.h"

namespace {

// Masks every exception and clears the `x87Cleared` bits of the control word
// and the `csrCleared` bits of MXCSR; precision and the rest stay the
// caller's.
FpCallerState FpMaskedClearing(uint16_t x87Cleared, uint32_t csrCleared) {
    FpCallerState saved{X87ControlRead(), 0};
    X87ControlWrite(static_cast<uint16_t>((saved.control | X87_EXCEPTION_BITS) & ~x87Cleared));
    if (FpHasSse()) {
        saved.csr = MxcsrRead();
        MxcsrWrite((saved.csr | MXCSR_MASK_BITS) & ~csrCleared);
    }
    return saved;
}

} // namespace

// Rounding stays the caller's; only the masks change.
FpCallerState FpMaskedBegin() {
    return FpMaskedClearing(0, 0);
}

FpCallerState FpMaskedNearestBegin() {
    return FpMaskedClearing(X87_ROUNDING_BITS, MXCSR_ROUNDING_BITS);
}

// MXCSR comes back whole, with the caller's own flags; the x87 flags can
// only be cleared together, and only when one shows.
void FpMaskedEnd(const FpCallerState& saved) {
    if ((X87StatusRead() & X87_EXCEPTION_BITS) != 0)
        X87ClearFlags();
    X87ControlWrite(saved.control);
    if (FpHasSse())
        MxcsrWrite(saved.csr);
}
