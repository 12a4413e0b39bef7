// The power's last stage, for the pairs whose fast stage lies too near the
// middle of two doubles to tell which is nearer: ln(base) and the power
// computed again in fixed point with 224 fractional bits, in 32-bit integer
// words, so that every target computes the same bits without asking the
// unit for more than a first guess.
//
// Its errors, relative to the exact power: ln(m) within about 2^-220 (the
// guess corrected once through e^-guess, whose series and squarings lose a
// few bits); y * ln(base) then within |y| * 2^-222 absolute, at most 2^-160
// for the largest |y| a normal power can have (about 2^62, with bases next to
// 1); e^r within 2^-210. So the power is within about 2^-155, against the
// hardest cases known for a double's power, which need some 2^-120.
#include "fp/power_internal.h"

#include "fp/bits.h"
#include "fp/guard.h"
#include "fp/registers.h"
#include "util/assert.h"

#include <cstring>

namespace {

constexpr int LIMB_BITS = 32;
// Two words of integer part (y * ln(base) before its scaling by y's power of
// two reaches 2^63) and seven of fraction.
constexpr int LIMBS = 9;
constexpr int FRACTION_LIMBS = 7;
constexpr int FRACTION_BITS = FRACTION_LIMBS * LIMB_BITS;

// A signed fixed-point value: a magnitude in words, the lowest first, and a
// sign.
struct Wide {
    uint32_t limb[LIMBS];
    bool negative;
};

// ln 2 rounded to 224 fractional bits (mpmath).
constexpr Wide LN2_WIDE = {
    {0x8A0D175C, 0x7298B62D, 0x40F34326, 0x03F2F6AF, 0xC9E3B398, 0xD1CF79AB, 0xB17217F7, 0, 0},
    false};
// e^z for |z| <= 1/2: z / 2^EXP_HALVINGS by the series to r^20 / 20!
// (|z / 256|^21 / 21! < 2^-250), then squared back.
constexpr int EXP_HALVINGS = 8;
// ln(1 + d) for the guess's |d| < 2^-58: d^5 / 5 is below 2^-290.
constexpr uint32_t LOG_TERMS = 4;
constexpr long double WORD_SCALE = 4294967296.0L;
constexpr int EXTENDED_EXPONENT_BIAS = 16383;
constexpr uint16_t EXTENDED_EXPONENT_BITS = 0x7FFF;
constexpr uint16_t EXTENDED_SIGN_BIT = 0x8000;

constexpr Wide WideOne() {
    Wide one{};
    one.limb[FRACTION_LIMBS] = 1;
    return one;
}

// 1/n! for n = 0 to 20, rounded to 224 fractional bits (mpmath): the series
// of e^r by Horner's rule, products only.
constexpr Wide EXP_SERIES_WIDE[] = {
    WideOne(),
    WideOne(),
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x80000000, 0, 0},
     false}, // 1/2!
    {{0xAAAAAAAB, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0x2AAAAAAA, 0, 0},
     false}, // 1/3!
    {{0xAAAAAAAB, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0x0AAAAAAA, 0, 0},
     false}, // 1/4!
    {{0x22222222, 0x22222222, 0x22222222, 0x22222222, 0x22222222, 0x22222222, 0x02222222, 0, 0},
     false}, // 1/5!
    {{0xB05B05B0, 0x05B05B05, 0x5B05B05B, 0xB05B05B0, 0x05B05B05, 0x5B05B05B, 0x005B05B0, 0, 0},
     false}, // 1/6!
    {{0xD00D00D0, 0x00D00D00, 0x0D00D00D, 0xD00D00D0, 0x00D00D00, 0x0D00D00D, 0x000D00D0, 0, 0},
     false}, // 1/7!
    {{0x1A01A01A, 0xA01A01A0, 0x01A01A01, 0x1A01A01A, 0xA01A01A0, 0x01A01A01, 0x0001A01A, 0, 0},
     false}, // 1/8!
    {{0x583911CA, 0xD8E671F5, 0xE3BC74AA, 0x911CA002, 0x671F5583, 0xC74AAD8E, 0x00002E3B, 0, 0},
     false}, // 1/9!
    {{0x559F4E94, 0x7C170B65, 0xE392D877, 0x5B4FA999, 0xD71CBBC0, 0x93EDDE27, 0x0000049F, 0, 0},
     false}, // 1/10!
    {{0xAAB1643C, 0xDCBC46DA, 0x71C7880A, 0x1F92E0DF, 0x138E3F9D, 0x99159FD5, 0x0000006B, 0, 0},
     false}, // 1/11!
    {{0xE38EC85A, 0xE7BA5B3C, 0xF425F600, 0x6D4C3D67, 0x6C4BDAA2, 0xF76C77FC, 0x00000008, 0, 0},
     false}, // 1/12!
    {{0x38E39942, 0x9BABDFA2, 0xD7B4269D, 0x1C198E91, 0x43684BE5, 0xB092309D, 0x00000000, 0, 0},
     false}, // 1/13!
    {{0xBAEBAF85, 0x668C46D4, 0xFD1F2754, 0x5D6F8A2E, 0x603E4E90, 0x0C9CBA54, 0x00000000, 0, 0},
     false}, // 1/14!
    {{0x83ED943C, 0x8F5EAF63, 0x774657F4, 0x8EC32B58, 0x399DC0F8, 0x00D73F9F, 0x00000000, 0, 0},
     false}, // 1/15!
    {{0x383ED944, 0x48F5EAF6, 0x8774657F, 0x88EC32B5, 0xF399DC0F, 0x000D73F9, 0x00000000, 0, 0},
     false}, // 1/16!
    {{0xD621D08C, 0xF53BA468, 0xCBBB8D7F, 0x53593028, 0x3B81856A, 0x0000CA96, 0x00000000, 0, 0},
     false}, // 1/17!
    {{0xEF73A808, 0x54BC33CC, 0x44351615, 0xCBBDD802, 0x3C31DCBE, 0x00000B41, 0x00000000, 0, 0},
     false}, // 1/18!
    {{0xA0D03144, 0x3A5ABF5B, 0xF61DBDCB, 0x0AB92650, 0xA4DA340A, 0x00000097, 0x00000000, 0, 0},
     false}, // 1/19!
    {{0xC80A68DD, 0xC2EAEFF7, 0x72B4AFE3, 0x808941EA, 0x950AE900, 0x00000007, 0x00000000, 0, 0},
     false}, // 1/20!
};
constexpr int EXP_TERMS = sizeof EXP_SERIES_WIDE / sizeof EXP_SERIES_WIDE[0] - 1;

uint32_t Low(uint64_t value) {
    return static_cast<uint32_t>(value);
}
uint32_t High(uint64_t value) {
    return static_cast<uint32_t>(value >> LIMB_BITS);
}

int MagnitudeCompare(const Wide& a, const Wide& b) {
    for (int i = LIMBS - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

Wide MagnitudeSum(const Wide& a, const Wide& b) {
    Wide sum{};
    uint64_t carry = 0;
    for (int i = 0; i < LIMBS; ++i) {
        carry += uint64_t{a.limb[i]} + b.limb[i];
        sum.limb[i] = Low(carry);
        carry >>= LIMB_BITS;
    }
    QOR_ASSERT(carry == 0);
    return sum;
}

// |a| - |b|, for |a| >= |b|.
Wide MagnitudeDifference(const Wide& a, const Wide& b) {
    Wide difference{};
    uint64_t borrow = 0;
    for (int i = 0; i < LIMBS; ++i) {
        const uint64_t word = uint64_t{a.limb[i]} - b.limb[i] - borrow;
        difference.limb[i] = Low(word);
        borrow = High(word) & 1;
    }
    QOR_ASSERT(borrow == 0);
    return difference;
}

Wide WideSum(const Wide& a, const Wide& b) {
    Wide sum;
    if (a.negative == b.negative) {
        sum = MagnitudeSum(a, b);
        sum.negative = a.negative;
    } else if (MagnitudeCompare(a, b) >= 0) {
        sum = MagnitudeDifference(a, b);
        sum.negative = a.negative;
    } else {
        sum = MagnitudeDifference(b, a);
        sum.negative = b.negative;
    }
    return sum;
}

Wide WideNegated(Wide a) {
    a.negative = !a.negative;
    return a;
}

Wide WideDifference(const Wide& a, const Wide& b) {
    return WideSum(a, WideNegated(b));
}

// One past the highest nonzero word of `a`.
int WideLength(const Wide& a) {
    int length = LIMBS;
    while (length > 0 && a.limb[length - 1] == 0)
        --length;
    return length;
}

// Partial products of words i and j with i + j below this are left out:
// each is below 2^-32 of the result's last unit, and their sum below 2^-28.
constexpr int PRODUCT_LOWEST_WORDS = FRACTION_LIMBS - 2;

// a * b, its fraction truncated to FRACTION_BITS.
Wide WideProduct(const Wide& a, const Wide& b) {
    uint32_t product[2 * LIMBS] = {};
    const int aLength = WideLength(a);
    const int bLength = WideLength(b);
    for (int i = 0; i < aLength; ++i) {
        if (a.limb[i] == 0)
            continue;
        uint64_t carry = 0;
        for (int j = i < PRODUCT_LOWEST_WORDS ? PRODUCT_LOWEST_WORDS - i : 0; j < bLength; ++j) {
            // at most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1
            const uint64_t word = uint64_t{a.limb[i]} * b.limb[j] + product[i + j] + carry;
            product[i + j] = Low(word);
            carry = High(word);
        }
        product[i + bLength] = Low(carry);
    }
    Wide result{};
    for (int i = 0; i < LIMBS; ++i)
        result.limb[i] = product[i + FRACTION_LIMBS];
    for (int i = LIMBS + FRACTION_LIMBS; i < 2 * LIMBS; ++i)
        QOR_ASSERT(product[i] == 0);
    result.negative = a.negative != b.negative;
    return result;
}

Wide WideTimesWord(const Wide& a, uint32_t factor) {
    Wide result{};
    uint64_t carry = 0;
    for (int i = 0; i < LIMBS; ++i) {
        carry += uint64_t{a.limb[i]} * factor;
        result.limb[i] = Low(carry);
        carry >>= LIMB_BITS;
    }
    QOR_ASSERT(carry == 0);
    result.negative = a.negative;
    return result;
}

// a / divisor, truncated.
Wide WideOverWord(const Wide& a, uint32_t divisor) {
    Wide result{};
    uint64_t rest = 0;
    for (int i = LIMBS - 1; i >= 0; --i) {
        const uint64_t word = (rest << LIMB_BITS) | a.limb[i];
        result.limb[i] = Low(word / divisor);
        rest = word % divisor;
    }
    result.negative = a.negative;
    return result;
}

// a * 2^bits; for a negative count the bits shifted out are dropped.
Wide WideScaled(const Wide& a, int bits) {
    Wide result{};
    result.negative = a.negative;
    const int words = (bits < 0 ? -bits : bits) / LIMB_BITS;
    const int rest = (bits < 0 ? -bits : bits) % LIMB_BITS;
    for (int i = 0; i < LIMBS; ++i) {
        uint64_t word = 0;
        if (bits >= 0) {
            const int from = i - words;
            if (from >= 0)
                word = uint64_t{a.limb[from]} << rest;
            if (rest != 0 && from >= 1)
                word |= a.limb[from - 1] >> (LIMB_BITS - rest);
        } else {
            const int from = i + words;
            if (from < LIMBS)
                word = a.limb[from] >> rest;
            if (rest != 0 && from + 1 < LIMBS)
                word |= uint64_t{a.limb[from + 1]} << (LIMB_BITS - rest);
        }
        result.limb[i] = Low(word);
    }
    return result;
}

// A finite extended value below 2^64 in magnitude, exactly (bits below
// 2^-224 dropped).
Wide WideOfExtended(long double value) {
    uint64_t significand;
    uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + sizeof significand,
                sizeof signAndExponent);
    Wide bits{};
    if (significand == 0)
        return bits;
    bits.limb[0] = Low(significand);
    bits.limb[1] = High(significand);
    const int exponent = (signAndExponent & EXTENDED_EXPONENT_BITS) - EXTENDED_EXPONENT_BIAS;
    QOR_ASSERT(exponent < 2 * LIMB_BITS);
    Wide result = WideScaled(bits, exponent - EXTENDED_FRACTION_BITS + FRACTION_BITS);
    result.negative = (signAndExponent & EXTENDED_SIGN_BIT) != 0;
    return result;
}

// Near `a`, for the guesses.
long double WideGuess(const Wide& a) {
    long double value = 0;
    for (int i = LIMBS - 1; i >= 0; --i)
        value = value * WORD_SCALE + a.limb[i];
    value = X87Scale(value, -FRACTION_BITS);
    return a.negative ? -value : value;
}

bool WideBit(const Wide& a, int bit) {
    return ((a.limb[bit / LIMB_BITS] >> (bit % LIMB_BITS)) & 1) != 0;
}

bool WideAnyBelow(const Wide& a, int bit) {
    for (int i = 0; i < bit / LIMB_BITS; ++i) {
        if (a.limb[i] != 0)
            return true;
    }
    const int rest = bit % LIMB_BITS;
    return rest != 0 && (a.limb[bit / LIMB_BITS] & ((uint32_t{1} << rest) - 1)) != 0;
}

// e^z for |z| <= 1/2.
Wide WideExp(const Wide& z) {
    const Wide r = WideScaled(z, -EXP_HALVINGS);
    Wide sum = EXP_SERIES_WIDE[EXP_TERMS];
    for (int n = EXP_TERMS - 1; n >= 0; --n)
        sum = WideSum(WideProduct(sum, r), EXP_SERIES_WIDE[n]);
    for (int i = 0; i < EXP_HALVINGS; ++i)
        sum = WideProduct(sum, sum);
    return sum;
}

// ln(m) from a guess within 2^-58 of it: guess + ln(1 + d) with
// d = m e^-guess - 1.
Wide WideLog(const Wide& m, long double guess) {
    const Wide first = WideOfExtended(guess);
    const Wide d = WideDifference(WideProduct(m, WideExp(WideNegated(first))), WideOne());
    Wide power = d;
    Wide series = d;
    for (uint32_t n = 2; n <= LOG_TERMS; ++n) {
        power = WideProduct(power, d);
        const Wide term = WideOverWord(power, n);
        series = n % 2 == 0 ? WideDifference(series, term) : WideSum(series, term);
    }
    return WideSum(first, series);
}

// ln 2 times a small integer.
Wide WideLn2Times(int count) {
    Wide product = WideTimesWord(LN2_WIDE, static_cast<uint32_t>(count < 0 ? -count : count));
    product.negative = count < 0;
    return product;
}

} // namespace

bool FpPowerWide(long double significand, int binaryExponent, long double lnSignificand,
                 double exponent, uint64_t* bits) {
    const uint64_t y = FpBits(exponent);
    if (!FpIsNormal(y))
        return false;
    // ln(base) = ln(m) + e ln 2, |ln(m)| <= ln(2) / 2.
    const Wide m = WideOfExtended(significand);
    const Wide logBase = WideSum(WideLog(m, lnSignificand), WideLn2Times(binaryExponent));
    // t = y ln(base), y = Y 2^shift with Y of 53 bits: |ln(base)| < 745 makes
    // |ln(base) Y| < 2^63 before the scaling.
    const uint64_t yWord = (y & FP_FRACTION_BITS) | FP_IMPLICIT_BIT;
    const int shift = FpPower(y) - FP_FRACTION_WIDTH;
    Wide t = WideSum(WideTimesWord(logBase, Low(yWord)),
                     WideScaled(WideTimesWord(logBase, High(yWord)), LIMB_BITS));
    t.negative = logBase.negative != ((y & FP_SIGN_BIT) != 0);
    const long double tGuess = X87Scale(WideGuess(t), shift);
    if (!(tGuess <= POWER_WIDE_LIMIT && tGuess >= -POWER_WIDE_LIMIT))
        return false;
    t = WideScaled(t, shift);
    // t = k ln 2 + r, |r| <= ln(2) / 2 and a little.
    const int count = X87Integer(X87Round(tGuess / LN2_HI));
    const Wide power = WideExp(WideDifference(t, WideLn2Times(count)));
    // power within [0.70, 1.42]: its leading bit is the unit or the half.
    const int top = WideBit(power, FRACTION_BITS) ? FRACTION_BITS : FRACTION_BITS - 1;
    const int lowest = top - FP_FRACTION_WIDTH;
    const Wide kept = WideScaled(power, -lowest);
    uint64_t result = (uint64_t{kept.limb[1]} << LIMB_BITS) | kept.limb[0];
    int binaryPower = count + (top - FRACTION_BITS);
    const bool half = WideBit(power, lowest - 1);
    if (half && (WideAnyBelow(power, lowest - 1) || (result & 1) != 0))
        ++result;
    if (result > (FP_IMPLICIT_BIT | FP_FRACTION_BITS)) {
        result >>= 1;
        ++binaryPower;
    }
    if (binaryPower < FP_LOWEST_NORMAL_POWER || binaryPower > FP_HIGHEST_NORMAL_POWER)
        return false;
    *bits = (static_cast<uint64_t>(binaryPower + FP_EXPONENT_BIAS) << FP_FRACTION_WIDTH) |
            (result & FP_FRACTION_BITS);
    return true;
}
