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
// - the fast stage: y * log2(x) carried as a pair of extended values (about
//   128 bits), so that its fraction keeps every bit that 2^fraction needs
//   even where |y * log2(x)| is near 1075; 2^fraction is a pair too, within
//   POWER_ERROR_ULPS extended ulps of the exact value. Where the pair lies
//   farther than that from the middle of two doubles (all but about 1 in
//   300), it rounds as the exact power does;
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
#include "fp/registers.h"

#include "util/assert.h"

#include <cmath>
#include <cstring>

namespace {

// Significands above the square root of 2 are halved (and the binary
// exponent raised), so that |log2(significand)| stays at most 1/2.
constexpr long double SQRT2 = 1.41421356237309504880168872420969808L;
constexpr long double SQRT_HALF = SQRT2 / 2;
// Every power of 2 beyond +-SCALE_LIMIT overflows or underflows a double,
// while it stays normal in extended precision: the store to a double raises
// the flag. A clamped scale also keeps fscale away from huge counts.
constexpr long double SCALE_LIMIT = 8192;

// A value as the unrounded sum of two extended values, |lo| <= ulp(hi) / 2.
struct Extended {
    long double hi;
    long double lo;
};

// The constants (fp/power_constants.py prints them from mpmath).
constexpr Extended TWO_OVER_LN2 = {0x1.71547652b82fe178p+1L, -0x1.05e004be5b8b05dcp-64L};
constexpr Extended LN2 = {LN2_HI, -0x1.b0e2633fe0684a86p-67L};
// 1/3, 1/5, 1/7, 1/9: the series of atanh(s) / s - 1 in s^2, to s^8.
constexpr long double ATANH_SERIES[] = {
    0x1.5555555555555556p-2L,
    0x1.999999999999999ap-3L,
    0x1.2492492492492492p-3L,
    0x1.c71c71c71c71c71cp-4L,
};
// 1/2!, ..., 1/16!: the series of e^z - 1 - z, to z^16.
constexpr long double EXP_SERIES[] = {
    0x1.0000000000000000p-1L,  0x1.5555555555555556p-3L,  0x1.5555555555555556p-5L,
    0x1.1111111111111112p-7L,  0x1.6c16c16c16c16c16p-10L, 0x1.a01a01a01a01a01ap-13L,
    0x1.a01a01a01a01a01ap-16L, 0x1.71de3a556c7338fap-19L, 0x1.27e4fb7789f5c72ep-22L,
    0x1.ae64567f544e38fep-26L, 0x1.1eed8eff8d897b54p-29L, 0x1.6124613a86d097cap-33L,
    0x1.93974a8c07c9d20cp-37L, 0x1.ae7f3e733b81f11ep-41L, 0x1.ae7f3e733b81f11ep-45L,
};
// log2(1 + k/LOG_STEPS) for k = LOG_LOWEST_STEP..: the significand m is
// taken as c (1 + u) with c = 1 + k/LOG_STEPS the nearest grid point, so
// that |s| = |(m - c) / (m + c)| <= 1/256 and four terms of the atanh
// series reach 2^-67.
constexpr long double LOG_STEPS = 64;
constexpr int LOG_LOWEST_STEP = -19;
constexpr int LOG_HIGHEST_STEP = 27;
constexpr Extended LOG2_OF_STEP[] = {
    {-0x1.042bd4b9a7c98990p-1L, 0x1.931800450f5b2356p-66L},  // k = -19
    {-0x1.e7df5fe538ab34f0p-2L, 0x1.2ba94db12ef0aa84p-68L},  // k = -18
    {-0x1.c819dc2d45fe438ap-2L, 0x1.44ea773361b80720p-67L},  // k = -17
    {-0x1.a8ff971810a5e182p-2L, 0x1.00589050345d6e8ap-67L},  // k = -16
    {-0x1.8a8980abfbd32666p-2L, -0x1.536fc5bec1a57b8cp-67L}, // k = -15
    {-0x1.6cb0f6865c8ea036p-2L, -0x1.b502402c94092ccap-67L}, // k = -14
    {-0x1.4f6fbb2cec59878ep-2L, -0x1.3a16b94b51cf76b2p-68L}, // k = -13
    {-0x1.32bfee370ee6865ap-2L, -0x1.24bc6f1acf95dc3cp-69L}, // k = -12
    {-0x1.169c05363f158724p-2L, 0x1.5e0ff45432474f5ep-67L},  // k = -11
    {-0x1.f5fd8a9063e34908p-3L, -0x1.fdec9e1ec5cf68cap-68L}, // k = -10
    {-0x1.bfc67a7fff4cc070p-3L, 0x1.fa8423e8c1443f2ap-68L},  // k = -9
    {-0x1.8a8980abfbd32666p-3L, -0x1.536fc5bec1a57b8cp-68L}, // k = -8
    {-0x1.563dc29ffacb20c8p-3L, -0x1.c83794ddf2bcc948p-69L}, // k = -7
    {-0x1.22dadc2ab3496d2ep-3L, 0x1.b8a19b1c637671f0p-68L},  // k = -6
    {-0x1.e0b1ae8f2fd5664cp-4L, 0x1.8b4e49b7b0301f0ep-69L},  // k = -5
    {-0x1.7d60496cfbb4c674p-4L, 0x1.2ebb81cf52c6c122p-70L},  // k = -4
    {-0x1.1bb32a600549d0ccp-4L, -0x1.8a8a5779ce731816p-70L}, // k = -3
    {-0x1.77394c9d958d55dep-5L, -0x1.70e03f821c75d5fcp-71L}, // k = -2
    {-0x1.743ee861f3556366p-6L, 0x1.6f93dc107e81f4c2p-71L},  // k = -1
    {0.0L, 0.0L},                                            // k = 0
    {0x1.6e79685c2d2298a6p-6L, 0x1.c4fc4230215f28c2p-71L},   // k = 1
    {0x1.6bad3758efd87314p-5L, -0x1.3f21ed2907dedbe8p-70L},  // k = 2
    {0x1.0eb389fa29f9ab3cp-4L, 0x1.ee975733242e0cd8p-69L},   // k = 3
    {0x1.663f6fac913167ccp-4L, 0x1.8a704c288aeb587ap-69L},   // k = 4
    {0x1.bc84240adabba63cp-4L, -0x1.a74b235cd0a8f0d4p-69L},  // k = 5
    {0x1.08c588cda79e3962p-3L, 0x1.ef1bf42954a2af54p-69L},   // k = 6
    {0x1.32ae9e278ae1a1f6p-3L, -0x1.c1a7f14b168b364ep-68L},  // k = 7
    {0x1.5c01a39fbd6879fap-3L, 0x1.624140d175ba249ep-76L},   // k = 8
    {0x1.84c2bd02f03b2fdep-3L, -0x1.bb6e23138ad51e10p-68L},  // k = 9
    {0x1.acf5e2db4ec93efep-3L, 0x1.1ecbc0183634b520p-71L},   // k = 10
    {0x1.d49ee4c32596fc90p-3L, -0x1.69535fb8bf577c80p-68L},  // k = 11
    {0x1.fbc16b902680a23ap-3L, 0x1.1b3314f09de6be4ap-68L},   // k = 12
    {0x1.11307dad30b75cb0p-2L, 0x1.2e0b4f2b49d3f834p-67L},   // k = 13
    {0x1.24407ab0e0739824p-2L, 0x1.6e52e91300efeef4p-68L},   // k = 14
    {0x1.37124cea4cdecd9ap-2L, -0x1.d9926d3f02373c8ep-67L},  // k = 15
    {0x1.49a784bcd1b8afe4p-2L, 0x1.257edfe9b5fb699cp-67L},   // k = 16
    {0x1.5c01a39fbd6879fap-2L, 0x1.624140d175ba249ep-75L},   // k = 17
    {0x1.6e221cd9d0cde578p-2L, 0x1.aa41689ee0788864p-67L},   // k = 18
    {0x1.800a563161c5432ap-2L, 0x1.d6c13e9bef5911b0p-67L},   // k = 19
    {0x1.91bba891f1708b4cp-2L, -0x1.a95f528f2c754f3ep-67L},  // k = 20
    {0x1.a33760a7f60509d8p-2L, -0x1.df9434309d27011ap-69L},  // k = 21
    {0x1.b47ebf73882a0a42p-2L, -0x1.7220e04ebb0e2a48p-67L},  // k = 22
    {0x1.c592fad295b567e8p-2L, -0x1.1ab5110ccf3ac3f6p-70L},  // k = 23
    {0x1.d6753e032ea0efe4p-2L, -0x1.41e66faaaaca5030p-70L},  // k = 24
    {0x1.e726aa1e754d20c6p-2L, -0x1.cc3da171dd99950cp-67L},  // k = 25
    {0x1.f7a8568cb06cece2p-2L, -0x1.b39ffeebc29372a6p-68L},  // k = 26
    {0x1.03fda8b97997f33ap-1L, -0x1.79737f530a5c1a6ap-66L},  // k = 27
};
static_assert(sizeof LOG2_OF_STEP / sizeof LOG2_OF_STEP[0] ==
                  LOG_HIGHEST_STEP - LOG_LOWEST_STEP + 1,
              "one logarithm for each step of the grid");
// The largest |f| of 2^f: a half, and the few ulps its pair's rounding adds.
constexpr long double EXP2_FRACTION_LIMIT = 0.5L + 0x1p-32L;
// Veltkamp's splitting factor for a 64-bit significand: 2^32 + 1.
constexpr long double SPLITTER = 4294967297.0L;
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
// ulps of hi of the exact 2^f (the largest error measured over 10,000,000
// hard pairs is 0.19; the roundings of the series, the products and the
// last sums bound it at about 1), and lo within half an ulp of hi. So where hi lies more than
// ROUNDING_MARGIN ulps from the middle of two doubles, hi rounds as the
// exact power does; elsewhere the last stage decides.
constexpr uint64_t POWER_ERROR_ULPS = 2;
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

// ---- exact sums and products of extended values ---------------------------

// a + b exactly, for |a| >= |b| or a = 0.
Extended FastTwoSum(long double a, long double b) {
    QOR_ASSERT(a == 0 || std::fabs(a) >= std::fabs(b));
    const long double sum = a + b;
    return {sum, b - (sum - a)};
}

// a + b exactly, whatever their sizes.
Extended TwoSum(long double a, long double b) {
    const long double sum = a + b;
    const long double bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// `value` as two halves of at most 32 significant bits each.
Extended Split(long double value) {
    const long double scaled = SPLITTER * value;
    const long double hi = scaled - (scaled - value);
    return {hi, value - hi};
}

// a * b exactly (Dekker).
Extended TwoProduct(long double a, long double b) {
    const long double product = a * b;
    const Extended x = Split(a);
    const Extended y = Split(b);
    return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// log2(m) for a significand m in [sqrt(1/2), sqrt(2)], to about 2^-110
// relative: log2(c) from the table, and 2/ln 2 * atanh(s) with
// s = (m - c) / (m + c), whose m - c and m + c are exact.
Extended Log2OfSignificand(long double m) {
    QOR_ASSERT(m >= SQRT_HALF && m <= SQRT2);
    const long double k = X87Round((m - 1) * LOG_STEPS);
    const long double c = 1 + k / LOG_STEPS;
    const int step = X87Integer(k);
    QOR_ASSERT(step >= LOG_LOWEST_STEP && step <= LOG_HIGHEST_STEP);
    const Extended& logOfC = LOG2_OF_STEP[step - LOG_LOWEST_STEP];
    const long double numerator = m - c;
    const long double denominator = m + c;
    // One division: s need not be the rounded quotient, since sLow takes
    // what it misses, exactly computed before the last product.
    const long double reciprocal = 1 / denominator;
    const long double s = numerator * reciprocal;
    const Extended back = TwoProduct(s, denominator);
    const long double sLow = ((numerator - back.hi) - back.lo) * reciprocal;
    const long double s2 = s * s;
    long double series = ATANH_SERIES[3];
    for (int term = 2; term >= 0; --term)
        series = ATANH_SERIES[term] + s2 * series;
    // 2/ln 2 * (s + sLow + s^3 series), the leading product exact
    const Extended lead = TwoProduct(TWO_OVER_LN2.hi, s);
    const long double rest =
        TWO_OVER_LN2.hi * (s * s2 * series) + (TWO_OVER_LN2.hi * sLow + TWO_OVER_LN2.lo * s);
    const Extended atanhPart = FastTwoSum(lead.hi, lead.lo + rest);
    const Extended sum = TwoSum(logOfC.hi, atanhPart.hi);
    return FastTwoSum(sum.hi, sum.lo + (logOfC.lo + atanhPart.lo));
}

// The series of (e^z - 1 - z) / z^2 by Estrin's scheme: its products run
// side by side, where Horner's rule made a chain of fifteen multiplies and
// adds, each waiting on the one before.
static_assert(sizeof EXP_SERIES / sizeof EXP_SERIES[0] == 15, "Estrin's tree of fifteen terms");
long double ExpSeries(long double z) {
    const long double z2 = z * z;
    const long double z4 = z2 * z2;
    const long double z8 = z4 * z4;
    const auto linear = [z](int term) { return EXP_SERIES[term] + EXP_SERIES[term + 1] * z; };
    const long double q0 = linear(0) + linear(2) * z2;
    const long double q1 = linear(4) + linear(6) * z2;
    const long double q2 = linear(8) + linear(10) * z2;
    const long double q3 = linear(12) + EXP_SERIES[14] * z2;
    return (q0 + q1 * z4) + (q2 + q3 * z4) * z8;
}

// 2^f for |f| <= 1/2 + a little, f = fraction.hi + fraction.lo, as a pair
// to about 2^-66 relative: e^z with z = f ln 2, the series of e^z - 1 - z
// in extended precision, 1 + z exact.
Extended Exp2OfFraction(const Extended& fraction) {
    QOR_ASSERT(std::fabs(fraction.hi) <= EXP2_FRACTION_LIMIT);
    const Extended z0 = TwoProduct(fraction.hi, LN2.hi);
    const Extended z = FastTwoSum(z0.hi, z0.lo + (fraction.hi * LN2.lo + fraction.lo * LN2.hi));
    const long double curve = z.hi * z.hi * ExpSeries(z.hi);
    // e^(z.hi + z.lo) = e^z.hi (1 + z.lo)
    const Extended linear = TwoSum(1, z.hi);
    return FastTwoSum(linear.hi, linear.lo + (curve + z.lo * (1 + z.hi + curve)));
}

// The extended value whose rounding to a double is the double nearest to
// hi + lo: hi itself, unless it lies exactly in the middle of two doubles,
// where lo decides (one extended ulp towards it).
long double RoundableToDouble(const Extended& value) {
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

// base^exponent for a finite positive `base` and a finite nonzero exponent.
// With base = m * 2^e (m within [sqrt(1/2), sqrt(2)]), exponent * log2(base)
// = exponent * e + exponent * log2(m): the first product is exact (53 bits
// by at most 11), the second a pair. Each part is split into its integer
// and its fraction (both exact) before the fractions are added.
long double PowerOfPositive(long double base, long double exponent, double exponentDouble) {
    QOR_ASSERT(base > 0 && std::isfinite(base) && exponent != 0 && std::isfinite(exponent));
    const X87Parts extracted = X87Extract(base);
    Extended parts{extracted.significand, extracted.exponent};
    if (parts.hi > SQRT2) {
        parts.hi /= 2;
        parts.lo += 1;
    }
    const long double whole = exponent * parts.lo;
    const Extended log2m = Log2OfSignificand(parts.hi);
    const Extended product = TwoProduct(exponent, log2m.hi);
    const long double productLow = product.lo + exponent * log2m.lo;
    const long double wholeCount = X87Round(whole);
    const long double partCount = X87Round(product.hi);
    const Extended fraction0 = TwoSum(whole - wholeCount, product.hi - partCount);
    const Extended fraction1 = TwoSum(fraction0.hi, fraction0.lo + productLow);
    const long double extraCount = X87Round(fraction1.hi);
    const Extended fraction = FastTwoSum(fraction1.hi - extraCount, fraction1.lo);
    long double count = (wholeCount + partCount) + extraCount;
    if (count > SCALE_LIMIT)
        count = SCALE_LIMIT;
    else if (count < -SCALE_LIMIT)
        count = -SCALE_LIMIT;
    const Extended power = Exp2OfFraction(fraction);
    uint64_t bits;
    if (NearMiddle(power.hi) &&
        FpPowerWide(parts.hi, X87Integer(parts.lo), log2m.hi, exponentDouble, &bits))
        return FpFromBits(bits);
    return X87Scale(RoundableToDouble(power), count);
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
        magnitude = PowerOfPositive(base < 0 ? -base : base, exponent, right);
    return Stored(negative ? -magnitude : magnitude);
}
