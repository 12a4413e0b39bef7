// The home platform's fault and move rules.
#include "fp/home.h"

#include "fp/guard.h"

#include "util/assert.h"

namespace {

constexpr int WORD_WIDTH = 64;
// A double's significand has 53 bits, the x87's 64: moved up by 11 bits, a
// double's significand fills a word, and the second rounding drops 11 bits.
constexpr int EXTENDED_DROPPED_BITS = WORD_WIDTH - (FP_FRACTION_WIDTH + 1);

// A normal double's significand with its leading bit at the top of a word.
uint64_t SignificandWord(uint64_t bits) {
    return ((bits & FP_FRACTION_BITS) | FP_IMPLICIT_BIT) << EXTENDED_DROPPED_BITS;
}

// The significand of the x87's double, 2^52 to 2^53 (which the caller
// moves to the next power), and the power of its leading bit.
struct Rounded {
    uint64_t significand;
    int power;
};

// The product's two roundings on its leading 128 bits: two words whose top
// bits are set multiply to a product whose leading bit is bit 127 or 126.
// Its top 64 bits, moved up by one bit in the second case, are the x87's
// significand before rounding; the rest decides the first rounding. The
// 64-bit target computes on the words; a 32-bit one on 32-bit pieces, where
// one multiply instruction makes each of the four partial products.
#if defined(__SIZEOF_INT128__)

constexpr uint64_t WORD_TOP_BIT = uint64_t{1} << (WORD_WIDTH - 1);
constexpr uint64_t EXTENDED_DROPPED_MASK = (uint64_t{1} << EXTENDED_DROPPED_BITS) - 1;
constexpr uint64_t EXTENDED_HALFWAY = uint64_t{1} << (EXTENDED_DROPPED_BITS - 1);

// `kept` rounded to nearest even by the bits dropped below it, which lie
// below, at or above one half of its last unit as `dropped` compares with
// `halfway`.
uint64_t RoundNearestEven(uint64_t kept, uint64_t dropped, uint64_t halfway) {
    return dropped > halfway || (dropped == halfway && (kept & 1) != 0) ? kept + 1 : kept;
}

Rounded RoundProduct(uint64_t left, uint64_t right, int power) {
    const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
    uint64_t extended = static_cast<uint64_t>(product >> WORD_WIDTH);
    uint64_t dropped = static_cast<uint64_t>(product);
    if ((extended & WORD_TOP_BIT) == 0) {
        extended = (extended << 1) | (dropped >> (WORD_WIDTH - 1));
        dropped <<= 1;
        --power;
    }
    extended = RoundNearestEven(extended, dropped, WORD_TOP_BIT);
    if (extended == 0) { // carried out of 64 bits: 2^64
        extended = WORD_TOP_BIT;
        ++power;
    }
    return {RoundNearestEven(extended >> EXTENDED_DROPPED_BITS, extended & EXTENDED_DROPPED_MASK,
                             EXTENDED_HALFWAY),
            power};
}

#else

constexpr int HALF_WIDTH = 32;
constexpr uint32_t HALF_TOP_BIT = uint32_t{1} << (HALF_WIDTH - 1);
constexpr uint32_t EXTENDED_DROPPED_MASK = (uint32_t{1} << EXTENDED_DROPPED_BITS) - 1;
constexpr uint32_t EXTENDED_HALFWAY = uint32_t{1} << (EXTENDED_DROPPED_BITS - 1);

uint32_t High(uint64_t value) {
    return static_cast<uint32_t>(value >> HALF_WIDTH);
}
uint32_t Low(uint64_t value) {
    return static_cast<uint32_t>(value);
}
uint64_t Halves(uint32_t high, uint32_t low) {
    return (uint64_t{high} << HALF_WIDTH) | low;
}

// The 64-bit product of two 32-bit values as one multiply instruction: GCC
// otherwise multiplies the known zero upper halves as well.
uint64_t Widening(uint32_t left, uint32_t right) {
    uint32_t low;
    uint32_t high;
    asm("mull %3" : "=a"(low), "=d"(high) : "%0"(left), "rm"(right) : "cc");
    return Halves(high, low);
}

Rounded RoundProduct(uint64_t left, uint64_t right, int power) {
    const uint32_t l0 = Low(left);
    const uint32_t l1 = High(left);
    const uint32_t r0 = Low(right);
    const uint32_t r1 = High(right);
    const uint64_t p00 = Widening(l0, r0);
    const uint64_t p01 = Widening(l0, r1);
    const uint64_t p10 = Widening(l1, r0);
    const uint64_t p11 = Widening(l1, r1);
    // The product's four 32-bit words, w3 the highest; each sum adds at most
    // four 32-bit values, so it cannot carry out of 64 bits.
    const uint64_t t1 = uint64_t{High(p00)} + Low(p01) + Low(p10);
    const uint64_t t2 = uint64_t{High(t1)} + High(p01) + High(p10) + Low(p11);
    const uint64_t t3 = uint64_t{High(t2)} + High(p11);
    uint32_t w3 = Low(t3);
    uint32_t w2 = Low(t2);
    uint32_t w1 = Low(t1);
    uint32_t w0 = Low(p00);
    if ((w3 & HALF_TOP_BIT) == 0) {
        w3 = (w3 << 1) | (w2 >> (HALF_WIDTH - 1));
        w2 = (w2 << 1) | (w1 >> (HALF_WIDTH - 1));
        w1 = (w1 << 1) | (w0 >> (HALF_WIDTH - 1));
        w0 <<= 1;
        --power;
    }
    // The first rounding, to the 64 bits w3:w2, by the dropped w1:w0.
    const bool half = w1 == HALF_TOP_BIT && w0 == 0;
    if (w1 > HALF_TOP_BIT || (w1 == HALF_TOP_BIT && w0 != 0) || (half && (w2 & 1) != 0)) {
        if (++w2 == 0 && ++w3 == 0) { // carried out of 64 bits: 2^64
            w3 = HALF_TOP_BIT;
            ++power;
        }
    }
    // The second, to 53 bits, by the 11 bits dropped from w2.
    uint64_t significand = Halves(w3, w2) >> EXTENDED_DROPPED_BITS;
    const uint32_t dropped = w2 & EXTENDED_DROPPED_MASK;
    if (dropped > EXTENDED_HALFWAY || (dropped == EXTENDED_HALFWAY && (significand & 1) != 0))
        ++significand;
    return {significand, power};
}

#endif

} // namespace

uint64_t FpHomeProductBits(uint64_t left, uint64_t right) {
    QOR_ASSERT(FpQuietProduct(left, right));
    const uint64_t sign = (left ^ right) & FP_SIGN_BIT;
    if (FpIsZero(left) || FpIsZero(right))
        return sign;
    Rounded rounded = RoundProduct(SignificandWord(left), SignificandWord(right),
                                   FpPower(left) + FpPower(right) + 1);
    if (rounded.significand > (FP_IMPLICIT_BIT | FP_FRACTION_BITS)) { // 2^53
        rounded.significand >>= 1;
        ++rounded.power;
    }
    const auto exponent = static_cast<uint64_t>(rounded.power + FP_EXPONENT_BIAS)
                          << FP_FRACTION_WIDTH;
    return sign | exponent | (rounded.significand & FP_FRACTION_BITS);
}

bool FpHomeFault(bool flagged, uint64_t left, uint64_t right, uint64_t outcome) {
    if (flagged || FpIsSubnormal(left) || FpIsSubnormal(right) || FpIsSubnormal(outcome))
        return true;
    return !FpIsFinite(outcome) && FpIsFinite(left) && FpIsFinite(right);
}

uint64_t FpHomeMoved(uint64_t bits) {
    return FpIsNaN(bits) ? bits | FP_QUIET_BIT : bits;
}
