// Masked sections: where a double must pass through the unit outside a fold
// (printing one, renumbering a list), every exception is masked meanwhile,
// then any flag raised meanwhile is cleared and the caller's control word
// given back, so that the caller's next floating-point instruction does not
// trap on a flag the library raised. The state a fold leaves on the home
// platform (x87 control word 0x0322) would otherwise trap on moving a
// subnormal or a signalling NaN.
#ifndef QORGRAPH_FP_MASKED_H
#define QORGRAPH_FP_MASKED_H

#include "fp/registers.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// The caller's state, kept across a masked section.
struct FpCallerState {
    uint16_t control; // x87 control word
    uint32_t csr;     // MXCSR, where the unit exists
};

// Masks every exception; answers what FpMaskedEnd gives back.
FpCallerState FpMaskedBegin();
// The same, and rounds to nearest meanwhile: for text that must not depend
// on the rounding the caller chose (the C libraries differ there: glibc's
// printf follows the rounding mode, mingw-w64's always rounds to nearest).
FpCallerState FpMaskedNearestBegin();
// Clears any flag raised since FpMaskedBegin and loads the caller's control
// word (and MXCSR) again.
void FpMaskedEnd(const FpCallerState& saved);

#pragma GCC visibility pop

#endif // QORGRAPH_FP_MASKED_H
