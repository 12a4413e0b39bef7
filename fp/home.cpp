// The home platform's fault and move rules.
#include "fp/home.h"

bool FpHomeFault(bool flagged, uint64_t left, uint64_t right, uint64_t outcome) {
    if (flagged || FpIsSubnormal(left) || FpIsSubnormal(right) || FpIsSubnormal(outcome))
        return true;
    return !FpIsFinite(outcome) && FpIsFinite(left) && FpIsFinite(right);
}

uint64_t FpHomeMoved(uint64_t bits) {
    return FpIsNaN(bits) ? bits | FP_QUIET_BIT : bits;
}
