// The home platform's fault and move rules.
#include "fp/home.h"

#include "fp/guard.h"

namespace {

// A 128-bit product in two halves.
struct Wide {
    uint64_t high;
    uint64_t low;
};

constexpr uint64_t LOW_HALF = 0xFFFFFFFF;
constexpr int HALF_WIDTH = 32;
constexpr int WORD_WIDTH = 64;
// The x87's significand: 64 bits; a double's: 53, so the second rounding
// drops 11 bits.
constexpr int EXTENDED_DROPPED_BITS = WORD_WIDTH - (FP_FRACTION_WIDTH + 1);
// A product of two significands in [2^52, 2^53) has 105 or 106 bits.
constexpr int PRODUCT_SHORT_WIDTH = 2 * FP_FRACTION_WIDTH + 1;
// The leading bit of an x87 significand.
constexpr uint64_t EXTENDED_LEADING_BIT = uint64_t{1} << (WORD_WIDTH - 1);

Wide WideProduct(uint64_t left, uint64_t right) {
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
    return {static_cast<uint64_t>(product >> WORD_WIDTH), static_cast<uint64_t>(product)};
#else
    // Four 32-bit products; the significands have 53 bits, so the middle sum
    // cannot carry out of 64 bits.
    const uint64_t ll = (left & LOW_HALF) * (right & LOW_HALF);
    const uint64_t lh = (left & LOW_HALF) * (right >> HALF_WIDTH);
    const uint64_t hl = (left >> HALF_WIDTH) * (right & LOW_HALF);
    const uint64_t hh = (left >> HALF_WIDTH) * (right >> HALF_WIDTH);
    const uint64_t middle = (ll >> HALF_WIDTH) + (lh & LOW_HALF) + (hl & LOW_HALF);
    return {hh + (lh >> HALF_WIDTH) + (hl >> HALF_WIDTH) + (middle >> HALF_WIDTH),
            (middle << HALF_WIDTH) | (ll & LOW_HALF)};
#endif
}

// `kept` rounded to nearest even by the bits dropped below it, which lie
// below, at or above one half of its last unit as `half` is -1, 0 or 1.
uint64_t RoundNearestEven(uint64_t kept, int half) {
    return half > 0 || (half == 0 && (kept & 1) != 0) ? kept + 1 : kept;
}

// -1, 0 or 1 as `dropped` (the low `width` bits) lies below, at or above one
// half of their unit.
int HalfCompare(uint64_t dropped, int width) {
    const uint64_t halfway = uint64_t{1} << (width - 1);
    return dropped < halfway ? -1 : dropped == halfway ? 0 : 1;
}

} // namespace

uint64_t FpHomeProductBits(uint64_t left, uint64_t right) {
    const uint64_t sign = (left ^ right) & FP_SIGN_BIT;
    if (FpIsZero(left) || FpIsZero(right))
        return sign;
    const Wide product = WideProduct((left & FP_FRACTION_BITS) | FP_IMPLICIT_BIT,
                                     (right & FP_FRACTION_BITS) | FP_IMPLICIT_BIT);
    // The product's leading bit is bit 104 or 105: the top 64 bits start
    // there, and the bits below them decide the first rounding.
    const int shift = (product.high >> (PRODUCT_SHORT_WIDTH - WORD_WIDTH)) != 0
                          ? PRODUCT_SHORT_WIDTH + 1 - WORD_WIDTH
                          : PRODUCT_SHORT_WIDTH - WORD_WIDTH;
    int power = FpPower(left) + FpPower(right) + (shift - (PRODUCT_SHORT_WIDTH - WORD_WIDTH));
    uint64_t extended = (product.high << (WORD_WIDTH - shift)) | (product.low >> shift);
    const uint64_t droppedLow = product.low & ((uint64_t{1} << shift) - 1);
    extended = RoundNearestEven(extended, HalfCompare(droppedLow, shift));
    if (extended == 0) { // carried out of 64 bits: 2^64
        extended = EXTENDED_LEADING_BIT;
        ++power;
    }
    const uint64_t droppedExtended = extended & ((uint64_t{1} << EXTENDED_DROPPED_BITS) - 1);
    uint64_t significand = RoundNearestEven(extended >> EXTENDED_DROPPED_BITS,
                                            HalfCompare(droppedExtended, EXTENDED_DROPPED_BITS));
    if (significand > (FP_IMPLICIT_BIT | FP_FRACTION_BITS)) { // 2^53
        significand >>= 1;
        ++power;
    }
    const auto exponent = static_cast<uint64_t>(power + FP_EXPONENT_BIAS) << FP_FRACTION_WIDTH;
    return sign | exponent | (significand & FP_FRACTION_BITS);
}

bool FpHomeFault(bool flagged, uint64_t left, uint64_t right, uint64_t outcome) {
    if (flagged || FpIsSubnormal(left) || FpIsSubnormal(right) || FpIsSubnormal(outcome))
        return true;
    return !FpIsFinite(outcome) && FpIsFinite(left) && FpIsFinite(right);
}

uint64_t FpHomeMoved(uint64_t bits) {
    return FpIsNaN(bits) ? bits | FP_QUIET_BIT : bits;
}
