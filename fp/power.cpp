// The folder's power, computed by the library itself on the x87 at extended
// precision and rounded to a double once. The C libraries' pow differ in the
// last bit between the targets (and their powl as well), so none of them can
// give one answer everywhere; the x87's own instructions do, on one CPU.
//
// The special cases follow C99's pow, decided on the operands' bits. Both
// operands are first loaded onto the x87, as the home platform's calling
// convention loads them: a signalling NaN raises invalid operation there and
// a subnormal the denormal-operand flag, whatever the case then answers.
#include "fp/home.h"

namespace {

// Significands above the square root of 2 are halved (and the binary
// exponent raised), so that |log2(significand)| stays at most 1/2.
constexpr long double SQRT2 = 1.41421356237309504880168872420969808L;
// Every power of 2 beyond +-SCALE_LIMIT overflows or underflows a double,
// while it stays normal in extended precision: the store to a double raises
// the flag. A clamped scale also keeps fscale away from huge counts.
constexpr long double SCALE_LIMIT = 8192;

// An exponent's kind, as the sign of a power with a negative base needs it.
enum class Parity : uint8_t {
    FRACTION, // not an integer: no real power of a negative base
    EVEN,
    ODD,
};

// The parity of a finite double `bits`; every double from 2^53 up is even.
Parity ParityOf(uint64_t bits) {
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

// ---- the x87's own instructions -------------------------------------------
// Volatile, so that each runs where it stands, inside the guard.

// `value` loaded from memory as the x87 loads a double argument.
long double X87LoadDouble(const double& value) {
    long double loaded;
    asm volatile("fldl %1" : "=t"(loaded) : "m"(value));
    return loaded;
}

// `value` rounded to an integer (to nearest, the guard's rounding).
long double X87Round(long double value) {
    long double rounded;
    asm volatile("frndint" : "=t"(rounded) : "0"(value));
    return rounded;
}

// factor * log2(value), for a positive `value`, with one rounding.
long double X87Log2Times(long double value, long double factor) {
    long double product;
    asm volatile("fyl2x" : "=t"(product) : "0"(value), "u"(factor) : "st(1)");
    return product;
}

// 2^fraction - 1, for |fraction| <= 1.
long double X87Exp2Minus1(long double fraction) {
    long double power;
    asm volatile("f2xm1" : "=t"(power) : "0"(fraction));
    return power;
}

// value * 2^count, exact, for an integer `count`.
long double X87Scale(long double value, long double count) {
    long double scaled;
    asm volatile("fscale" : "=t"(scaled) : "0"(value), "u"(count));
    return scaled;
}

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

// base^exponent for a finite positive `base` and a finite nonzero exponent,
// at extended precision. With base = m * 2^e (m within [sqrt(1/2), sqrt(2)]),
// exponent * log2(base) = exponent * e + exponent * log2(m): the first
// product is exact (53 bits by at most 11), the second has one rounding and
// at most half the exponent's size. Each part is split into its integer and
// its fraction (both exact) before the fractions are added, so a large
// exponent * log2(base) keeps every bit of its fraction for f2xm1.
long double PowerOfPositive(long double base, long double exponent) {
    long double significand;
    long double binaryExponent;
    asm volatile("fxtract" : "=t"(significand), "=u"(binaryExponent) : "0"(base));
    if (significand > SQRT2) {
        significand /= 2;
        binaryExponent += 1;
    }
    const long double whole = exponent * binaryExponent;
    const long double part = X87Log2Times(significand, exponent);
    const long double wholeCount = X87Round(whole);
    const long double partCount = X87Round(part);
    const long double fraction = (whole - wholeCount) + (part - partCount);
    long double count = wholeCount + partCount;
    if (count > SCALE_LIMIT)
        count = SCALE_LIMIT;
    else if (count < -SCALE_LIMIT)
        count = -SCALE_LIMIT;
    return X87Scale(X87Exp2Minus1(fraction) + 1, count);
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
    const long double magnitude = PowerOfPositive(base < 0 ? -base : base, exponent);
    return Stored(negative ? -magnitude : magnitude);
}
