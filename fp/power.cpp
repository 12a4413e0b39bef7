// The folder's power, correctly rounded: the double nearest to the exact
// power (ties to even), computed by the library itself. The C libraries' pow
// differ in the last bit between the targets (and their powl as well), so
// none of them can give one answer everywhere; the x87's basic arithmetic,
// rounded as IEEE 754 demands, does, and so does this code, which uses no
// other operation of the unit than loading, adding, multiplying, dividing,
// square roots, rounding to an integer, scaling and storing, whose results
// IEEE 754 fixes, so the same on every x87 whatever its maker. Three stages:
// - exact powers first (ExactPower): every power that is a double or the
//   middle of two is an integer power of an integer root of x, computed
//   exactly, so no rounding test ever meets a halfway case;
// - the fast stage, on tables (fp/power_tables.cpp): ln(x) as a pair of
//   extended values from a grid of 256 reciprocals and a short series
//   (LnOfPositive), y ln(x) with its leading product exact, and e^(y ln x)
//   from a grid of 128 powers of 2^(1/128) and a short series (ExpOf),
//   within POWER_ERROR_ULPS extended ulps of the exact value. Where the
//   pair lies farther than that from the middle of two doubles (all but
//   about 1 in 400), it rounds as the exact power does;
// - the last stage (fp/power_wide.cpp) for the rest: the power again in
//   integers with 224 fractional bits.
// The figures (0 of 10,000,000 hard pairs off the nearest double) are in
// docs/performance.md.
//
// The special cases follow C99's pow, decided on the operands' bits. Both
// operands are first loaded onto the x87, as the home platform's calling
// convention loads them: a signalling NaN raises invalid operation there and
// a subnormal the denormal-operand flag, whatever the case then answers.
#include "fp/home.h"
#include "fp/power_internal.h"
#include "fp/power_tables.h"
#include "fp/registers.h"

#include "util/assert.h"

#include <cmath>
#include <cstring>

namespace {

// Every power of 2 beyond +-SCALE_LIMIT overflows or underflows a double,
// while it stays normal in extended precision: the store to a double raises
// the flag.
constexpr long double SCALE_LIMIT = 8192;
// Beyond this |y * ln(x)| every power overflows or underflows (the least
// normal power's is about 708, the least subnormal's 745); below it the
// exponential's step count stays under 2^18, as EXP_STEP_HI needs.
constexpr long double EXP_ARGUMENT_LIMIT = 1024;
// Veltkamp's splitting factor for a 64-bit significand, 2^(64 - 11) + 1,
// whose high part keeps 11 bits: ln(x)'s leading 11 bits times a double (53
// bits) are exact.
constexpr long double SPLITTER_FOR_11_BITS = 0x1p53L + 1;
// The significand's fraction bits below the logarithm's grid, and half a
// step: the nearest step i of m = 1 + f, f = fraction / 2^52, is
// (fraction + half) >> shift, from 0 to LOG_STEPS (m next to 2, carried to
// the exponent as m / 2 next to 1).
constexpr int LOG_STEP_SHIFT = FP_FRACTION_WIDTH - LOG_STEP_BITS;
constexpr uint64_t LOG_STEP_HALF = uint64_t{1} << (LOG_STEP_SHIFT - 1);
// m * reciprocal as an integer is m's 53 bits times the reciprocal's
// RECIPROCAL_BITS, a unit of 2^(FP_FRACTION_WIDTH + RECIPROCAL_BITS) = 2^63.
constexpr int PRODUCT_UNIT_BIT = FP_FRACTION_WIDTH + RECIPROCAL_BITS;
static_assert(PRODUCT_UNIT_BIT == 63, "m times the reciprocal fills 64 bits exactly");
// z's unit, without and with the carry (m / 2): 2^-63 and 2^-64. z in its
// unit (below 2^55) is taken as high * 2^Z_LOW_BITS + low, two 32-bit
// integers the x87 loads as they stand (a 64-bit integer stored in two
// halves would stall its load on the 32-bit targets); the high part, of at
// most 24 bits, squares exactly.
constexpr long double Z_UNIT[2] = {0x1p-63L, 0x1p-64L};
constexpr int Z_LOW_BITS = 31;
constexpr long double Z_HIGH_UNIT[2] = {Z_UNIT[0] * (1LL << Z_LOW_BITS),
                                        Z_UNIT[1] * (1LL << Z_LOW_BITS)};
constexpr int64_t Z_LOW_MASK = (int64_t{1} << Z_LOW_BITS) - 1;
// 2^-52, a significand's integer as m within [1, 2).
constexpr long double FRACTION_UNIT = 0x1p-52L;
// The significands above the square root of 2 (as 53-bit integers) are
// halved for the last stage, which wants |ln(m)| <= ln(2) / 2.
constexpr uint64_t SQRT2_SIGNIFICAND = 0x16A09E667F3BCC;
// The low eleven bits of an extended significand that make it the middle of
// two doubles (its bit 10 set, the bits below clear).
constexpr uint64_t EXTENDED_TAIL_BITS = 0x7FF;
constexpr uint64_t EXTENDED_MIDDLE = 0x400;
// Exponents n / 2^j with n up to this size and j up to EXACT_ROOT_LIMIT are
// tried for an exact power. A power that is a double or the middle of two
// has at most 54 significant bits; for y = n / 2^j (n odd, j >= 1) x must
// then be a 2^j-th power, whose root has at most 53 / 2^j bits, so an odd
// root of 3 or more leaves j <= 5. A negative y gives such a power only for
// a power of 2, which the fast stage computes exactly.
constexpr int EXACT_POWER_LIMIT_BIT = 6;
constexpr uint64_t EXACT_POWER_LIMIT = uint64_t{1} << EXACT_POWER_LIMIT_BIT;
constexpr int EXACT_ROOT_LIMIT = 5;
// The rounding test: the pair hi + lo is within POWER_ERROR_ULPS extended
// ulps of hi of the exact power (the bound, derived at PowerOfPositive, is
// 0.77; the largest error over 10,000,000 hard pairs is 0.41), and lo within
// half an ulp of hi. So where hi lies more than ROUNDING_MARGIN ulps from
// the middle of two doubles, hi rounds as the exact power does; elsewhere
// the last stage decides.
constexpr uint64_t POWER_ERROR_ULPS = 1;
constexpr uint64_t ROUNDING_MARGIN = POWER_ERROR_ULPS + 1;

// An exponent's kind, as the sign of a power with a negative base needs it.
enum class Parity : uint8_t {
    FRACTION, // not an integer: no real power of a negative base
    EVEN,
    ODD,
};

// The parity of a finite double `bits`; every double from 2^53 up is even.
Parity ParityOf(uint64_t bits) {
    QOR_ASSERT(FpIsFinite(bits));
    const int binaryExponent = static_cast<int>(FpExponentField(bits)) - FP_EXPONENT_BIAS;
    if (binaryExponent < 0)
        return (bits & ~FP_SIGN_BIT) == 0 ? Parity::EVEN : Parity::FRACTION;
    if (binaryExponent > FP_FRACTION_WIDTH)
        return Parity::EVEN;
    const int unitBit = FP_FRACTION_WIDTH - binaryExponent;
    const uint64_t significand = (bits & FP_FRACTION_BITS) | FP_IMPLICIT_BIT;
    if ((significand & ((uint64_t{1} << unitBit) - 1)) != 0)
        return Parity::FRACTION;
    return ((significand >> unitBit) & 1) != 0 ? Parity::ODD : Parity::EVEN;
}

// ---- values the x87 must compute where they stand ------------------------

// A zero that the compiler cannot see, so that a quotient by it runs here
// and raises its flag.
long double X87RuntimeZero() {
    volatile long double zero = 0;
    return zero;
}

// `value` stored as a double: the one rounding, which raises overflow and
// underflow. The double is then loaded as the 32-bit targets return it, in
// an x87 register, so that a subnormal outcome raises the denormal-operand
// flag on x86-64 as well.
double Stored(long double value) {
    const double stored = FpFromBits(FpSettle(static_cast<double>(value)));
    return static_cast<double>(X87LoadDouble(stored));
}

// ---- exact sums of extended values --------------------------------------

// a + b exactly, for |a| >= |b| or a = 0.
ExtendedPair FastTwoSum(long double a, long double b) {
    QOR_ASSERT(a == 0 || std::fabs(a) >= std::fabs(b));
    const long double sum = a + b;
    return {sum, b - (sum - a)};
}

// `value` as its leading 11 bits (Veltkamp's splitting) and the rest, both
// exact.
ExtendedPair SplitLeading11Bits(long double value) {
    const long double scaled = SPLITTER_FOR_11_BITS * value;
    const long double hi = scaled - (scaled - value);
    return {hi, value - hi};
}

// ---- the fast stage ------------------------------------------------------

// A positive finite double as m * 2^exponent, m = significand / 2^52 within
// [1, 2) (a subnormal normalized).
struct Binary {
    uint64_t significand;
    int exponent;
};

Binary BinaryOf(uint64_t magnitude) {
    const uint64_t fraction = magnitude & FP_FRACTION_BITS;
    if (FpExponentField(magnitude) != 0)
        return {fraction | FP_IMPLICIT_BIT, FpPower(magnitude)};
    const int shift = __builtin_clzll(fraction) - (63 - FP_FRACTION_WIDTH);
    return {fraction << shift, FP_LOWEST_NORMAL_POWER - shift};
}

// (ln(1 + z) - z + z^2 / 2) / z^3 by Estrin's scheme.
long double LogSeries(long double z, long double z2) {
    static_assert(LOG_TERMS == 7, "Estrin's tree of seven terms");
    const long double z4 = z2 * z2;
    const auto linear = [z](int term) { return LOG_SERIES[term] + LOG_SERIES[term + 1] * z; };
    return (linear(0) + linear(2) * z2) + (linear(4) + LOG_SERIES[6] * z2) * z4;
}

// ln(x) of a positive finite double x (its bits), as a pair within about
// 2^-80 of it, relative. x = m 2^e, m within [1 - 2^-10, 2 - 2^-9], and c
// the reciprocal of m's step (RECIPROCAL_BITS bits): z = m c - 1 is exact
// (an integer product), |z| <= 2^-8.85, and
//   ln(x) = e ln 2 - ln(c) + z - z^2 / 2 + z^3 series(z)
// with e ln 2's leading product and z^2's leading square exact. Each
// rounding left is of a term at most 2^-27 (the series') or of the last
// sums' low parts, 2^-64 of them; where x is next to 1 (e = 0, c = 1), ln(x)
// is about z and every term's rounding is relative to z.
ExtendedPair LnOfPositive(uint64_t magnitude) {
    Binary binary = BinaryOf(magnitude);
    const uint32_t nearest = static_cast<uint32_t>(
        ((binary.significand & FP_FRACTION_BITS) + LOG_STEP_HALF) >> LOG_STEP_SHIFT);
    const uint32_t carry = nearest / LOG_STEPS;
    binary.exponent += static_cast<int>(carry);
    const LogStep& step = LOG_STEP[nearest % LOG_STEPS];
    // m c - 1 in z's unit; with the carry, m / 2 is taken and the unit of 1
    // is 2^64, which wraps to 0
    const uint64_t one = carry != 0 ? 0 : uint64_t{1} << PRODUCT_UNIT_BIT;
    const auto scaled = static_cast<int64_t>(binary.significand * step.reciprocal - one);
    const long double zHi =
        static_cast<long double>(static_cast<int32_t>(scaled >> Z_LOW_BITS)) * Z_HIGH_UNIT[carry];
    const long double zLo =
        static_cast<long double>(static_cast<int32_t>(scaled & Z_LOW_MASK)) * Z_UNIT[carry];
    const long double z = zHi + zLo;
    const long double squareHi = zHi * zHi;
    const long double squareLo = zLo * (z + zHi);
    const ExtendedPair head = FastTwoSum(z, squareHi * -0.5L);
    const long double z2 = z * z;
    const long double tail = (z * z2) * LogSeries(z, z2) - squareLo * 0.5L;
    const long double e = binary.exponent;
    // |e ln 2| >= ln 2 > -ln(c) >= 0 unless e = 0; and |e ln 2 - ln(c)| is
    // either 0 or larger than every |z| of the step (fp/power_constants.py
    // checks each step): so both sums are exact as fast ones
    const ExtendedPair lead = FastTwoSum(e * LN2_HI53, step.minusLog.hi);
    const ExtendedPair sum = FastTwoSum(lead.hi, head.hi);
    // the series' tail, the last term ready, added last
    const long double low =
        ((sum.lo + lead.lo) + (head.lo + (step.minusLog.lo + e * LN2_LO53))) + tail;
    return FastTwoSum(sum.hi, low);
}

// e^r - 1 by Estrin's scheme: (r + r^2/2) + r^3 ((1/6 + r/24) + r^2 (1/120 +
// r/720)), four products and adds deep.
long double ExpCurve(long double r) {
    static_assert(EXP_TERMS == 5, "Estrin's tree of five terms");
    const long double r2 = r * r;
    const long double r3 = r * r2;
    const long double linear1 = EXP_SERIES[1] + EXP_SERIES[2] * r;
    const long double linear3 = EXP_SERIES[3] + EXP_SERIES[4] * r;
    return (r + EXP_SERIES[0] * r2) + r3 * (linear1 + linear3 * r2);
}

// A power as pair * 2^count, |lo| <= ulp(hi) / 2.
struct ScaledPair {
    ExtendedPair value;
    int count;
};

// e^(hi + lo) for |hi| < EXP_ARGUMENT_LIMIT and |lo| <= 2^-10 |hi|, hi of
// 64 bits whose lowest bit is at most 2^-53 or at most 2^-62 |hi| (y times
// ln(x)'s leading 11 bits), and `estimate` within 2^-62 of hi + lo,
// relative: within about 2^-71 relative. k = the nearest integer to
// estimate EXP_STEPS / ln 2, r = hi + lo - k ln 2 / EXP_STEPS (|r| <=
// 2^-8.5), and e^(hi + lo) = 2^(k / EXP_STEPS) e^r, e^r's series cut at r^6
// (r^7 / 7! < 2^-71). hi - k's high product is exact: both are multiples of
// hi's lowest bit or of 2^-53, and their difference, at most |lo| + 2^-8,
// has at most 63 bits of them; so r is rounded twice, each time within
// 2^-72.5. The estimate, y ln(x) rounded once, is ready before hi and lo,
// which are left off the path to k.
ScaledPair ExpOf(long double estimate, long double hi, long double lo) {
    QOR_ASSERT(std::fabs(estimate) < EXP_ARGUMENT_LIMIT);
    const long double steps = X87Round(estimate * EXP_STEPS_PER_UNIT);
    const long double r = ((hi - steps * EXP_STEP_HI) + lo) - steps * EXP_STEP_LO;
    const long double curve = ExpCurve(r);
    const int count = X87Integer(steps);
    const int step = count & (EXP_STEPS - 1);
    const ExtendedPair& base = EXP2_STEP[step];
    return {FastTwoSum(base.hi, base.hi * curve + base.lo), (count - step) / EXP_STEPS};
}

// value * 2^count, exact: a product by the double 2^count where that is a
// normal double (fscale costs twice a product), fscale elsewhere.
long double Scaled(long double value, int count) {
    if (count < FP_LOWEST_NORMAL_POWER || count > FP_HIGHEST_NORMAL_POWER)
        return X87Scale(value, count);
    return value * FpFromBits(static_cast<uint64_t>(count + FP_EXPONENT_BIAS) << FP_FRACTION_WIDTH);
}

// The extended value whose rounding to a double is the double nearest to
// hi + lo: hi itself, unless it lies exactly in the middle of two doubles,
// where lo decides (one extended ulp towards it).
long double RoundableToDouble(const ExtendedPair& value) {
    uint64_t significand;
    std::memcpy(&significand, &value.hi, sizeof significand);
    if ((significand & EXTENDED_TAIL_BITS) != EXTENDED_MIDDLE || value.lo == 0)
        return value.hi;
    const long double ulp = X87Scale(1, X87Extract(value.hi).exponent - EXTENDED_FRACTION_BITS);
    return value.lo > 0 ? value.hi + ulp : value.hi - ulp;
}

// Whether hi's rounding to a double may differ from the exact value's.
bool NearMiddle(long double hi) {
    uint64_t significand;
    std::memcpy(&significand, &hi, sizeof significand);
    const uint64_t tail = significand & EXTENDED_TAIL_BITS;
    return tail + ROUNDING_MARGIN >= EXTENDED_MIDDLE && tail <= EXTENDED_MIDDLE + ROUNDING_MARGIN;
}

// The last stage for x (its bits) and y, with ln(x) from the fast stage as
// its guess: x as m 2^e with |ln(m)| <= ln(2) / 2, and ln(m) = ln(x) - e
// ln 2 (the first difference exact by Sterbenz's lemma), well within the
// 2^-58 the last stage needs.
bool LastStage(uint64_t magnitude, const ExtendedPair& ln, double exponent, uint64_t* bits) {
    Binary binary = BinaryOf(magnitude);
    long double significand = static_cast<long double>(binary.significand) * FRACTION_UNIT;
    if (binary.significand > SQRT2_SIGNIFICAND) {
        significand /= 2;
        ++binary.exponent;
    }
    const long double e = binary.exponent;
    const long double lnSignificand = (ln.hi - e * LN2_HI53) + (ln.lo - e * LN2_LO53);
    return FpPowerWide(significand, binary.exponent, lnSignificand, exponent, bits);
}

// x^y for a finite positive x (its bits) and a finite nonzero y: y ln(x)
// as hi + lo, hi = y times ln(x)'s leading 11 bits (exact), lo = y times the
// rest, each rounding of lo within 2^-75 |y ln(x)|; then e^(hi + lo). The
// error of the pair, relative: 2^-74 |y ln(x)| <= 2^-64.46 for the
// |y ln(x)| <= 745 of any power that is not zero or infinite, ln(x)'s own
// 2^-80 |y ln(x)| and the exponential's 2^-70: at most 0.77 of an extended
// ulp (2^-64 relative at the least), which POWER_ERROR_ULPS rounds up.
long double PowerOfPositive(uint64_t magnitude, long double exponent, double exponentDouble) {
    const ExtendedPair ln = LnOfPositive(magnitude);
    const long double estimate = exponent * ln.hi;
    if (!(std::fabs(estimate) < EXP_ARGUMENT_LIMIT))
        return X87Scale(1, estimate > 0 ? SCALE_LIMIT : -SCALE_LIMIT);
    const ExtendedPair lnParts = SplitLeading11Bits(ln.hi);
    const ScaledPair power =
        ExpOf(estimate, exponent * lnParts.hi, exponent * (lnParts.lo + ln.lo));
    uint64_t bits;
    if (NearMiddle(power.value.hi) && LastStage(magnitude, ln, exponentDouble, &bits))
        return FpFromBits(bits);
    return Scaled(RoundableToDouble(power.value), power.count);
}

// The positive double `y` as count / 2^roots, count an integer from 1 to
// EXACT_POWER_LIMIT and roots at most EXACT_ROOT_LIMIT; false for any other.
bool DyadicExponent(uint64_t y, uint64_t* count, int* roots) {
    if ((y & FP_SIGN_BIT) != 0 || FpExponentField(y) < FP_LOWEST_NORMAL_EXPONENT || !FpIsFinite(y))
        return false;
    const uint64_t significand = (y & FP_FRACTION_BITS) | FP_IMPLICIT_BIT;
    const int zeros = __builtin_ctzll(significand);
    const uint64_t odd = significand >> zeros;
    // y = odd * 2^scale
    const int scale =
        static_cast<int>(FpExponentField(y)) - FP_EXPONENT_BIAS - FP_FRACTION_WIDTH + zeros;
    if (scale < -EXACT_ROOT_LIMIT || scale > EXACT_POWER_LIMIT_BIT || odd > EXACT_POWER_LIMIT)
        return false;
    *count = scale >= 0 ? odd << scale : odd;
    *roots = scale >= 0 ? 0 : -scale;
    return *count <= EXACT_POWER_LIMIT;
}

// `value` replaced by its 2^roots-th root, when that is an integer.
bool IntegerRoot(uint64_t* value, int roots) {
    for (int i = 0; i < roots; ++i) {
        // below 2^27; stored in the guard's rounding, without the control
        // word loads of a truncating conversion (a perfect square's root is
        // exact either way)
        const auto root =
            static_cast<uint64_t>(X87Integer(std::sqrt(static_cast<long double>(*value))));
        if (root * root != *value)
            return false;
        *value = root;
    }
    return true;
}

// |x|^y exactly, for a normal x = odd * 2^k and y = n / 2^j (n and j small)
// where x is a 2^j-th power r^(2^j) and r^n fits 64 bits: the power is then
// an integer times a power of 2, and its one rounding, the store, is correct
// even halfway between two doubles (922^6, an integer of 54 bits, goes to
// even; so does 2.25^1.5 scaled to 54 bits), where a rounding test could not
// decide. Answers false for every other power: none of them is a double or
// the middle of two.
bool ExactPower(uint64_t xMagnitude, uint64_t y, long double* power) {
    uint64_t count;
    int roots;
    if (!DyadicExponent(y, &count, &roots) ||
        FpExponentField(xMagnitude) < FP_LOWEST_NORMAL_EXPONENT)
        return false;
    uint64_t odd = (xMagnitude & FP_FRACTION_BITS) | FP_IMPLICIT_BIT;
    int twos = static_cast<int>(FpExponentField(xMagnitude)) - FP_EXPONENT_BIAS - FP_FRACTION_WIDTH;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++twos;
    }
    const int rootDivisor = 1 << roots;
    if (twos % rootDivisor != 0 || !IntegerRoot(&odd, roots))
        return false;
    twos /= rootDivisor;
    // odd^count, unless it leaves 64 bits (5^23 has 54; a bound on the
    // odd part's bits would give up on it)
    uint64_t product = 1;
    for (uint64_t factor = 0; factor < count; ++factor) {
        if (__builtin_mul_overflow(product, odd, &product))
            return false;
    }
    long double scale = static_cast<long double>(twos) * static_cast<long double>(count);
    if (scale > SCALE_LIMIT)
        scale = SCALE_LIMIT;
    else if (scale < -SCALE_LIMIT)
        scale = -SCALE_LIMIT;
    *power = X87Scale(static_cast<long double>(product), scale);
    return true;
}

} // namespace

double FpHomePower(double left, double right) {
    const uint64_t x = FpBits(left);
    const uint64_t y = FpBits(right);
    const long double base = X87LoadDouble(left);
    const long double exponent = X87LoadDouble(right);
    const uint64_t xMagnitude = x & ~FP_SIGN_BIT;
    const uint64_t yMagnitude = y & ~FP_SIGN_BIT;
    const bool yNegative = (y & FP_SIGN_BIT) != 0;
    if (yMagnitude == 0 || x == FP_ONE)
        return FpFromBits(FP_ONE);
    if (FpIsNaN(x) || FpIsNaN(y))
        return Stored(base + exponent);
    if (yMagnitude == FP_INFINITY) {
        if (xMagnitude == FP_ONE)
            return FpFromBits(FP_ONE);
        return FpFromBits((xMagnitude < FP_ONE) == yNegative ? FP_INFINITY : 0);
    }
    const Parity parity = ParityOf(y);
    const bool negative = (x & FP_SIGN_BIT) != 0 && parity == Parity::ODD;
    const uint64_t sign = negative ? FP_SIGN_BIT : 0;
    if (xMagnitude == FP_INFINITY)
        return FpFromBits(sign | (yNegative ? 0 : FP_INFINITY));
    if (xMagnitude == 0) {
        if (yNegative)
            return Stored((negative ? -1.0L : 1.0L) / X87RuntimeZero());
        return FpFromBits(sign);
    }
    if ((x & FP_SIGN_BIT) != 0 && parity == Parity::FRACTION) {
        const long double zero = X87RuntimeZero();
        return Stored(zero / zero);
    }
    long double magnitude;
    if (!ExactPower(xMagnitude, y, &magnitude))
        magnitude = PowerOfPositive(xMagnitude, exponent, right);
    return Stored(negative ? -magnitude : magnitude);
}
