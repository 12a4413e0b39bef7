// A double as its 64 bits: the fields, the classes the folder tells apart,
// and reads and writes that never load the value into the unit. A REAL64
// record may hold any bit pattern (a subnormal, a signalling NaN), and on the
// home platform a load of such a value traps in the state a fold leaves.
#ifndef QORGRAPH_FP_BITS_H
#define QORGRAPH_FP_BITS_H

#include <cstdint>
#include <cstring>

#pragma GCC visibility push(hidden)

// The fields of a double's bits.
constexpr uint64_t FP_SIGN_BIT = 0x8000000000000000;
constexpr uint64_t FP_EXPONENT_BITS = 0x7FF0000000000000;
constexpr uint64_t FP_FRACTION_BITS = 0x000FFFFFFFFFFFFF;
constexpr int FP_FRACTION_WIDTH = 52;
constexpr int FP_EXPONENT_BIAS = 1023;
// The fraction's top bit: set in a quiet NaN, clear in a signalling one.
constexpr uint64_t FP_QUIET_BIT = 0x0008000000000000;
// The significand's leading bit, implicit in a normal double's bits.
constexpr uint64_t FP_IMPLICIT_BIT = uint64_t{1} << FP_FRACTION_WIDTH;
// Biased exponents of the normal doubles.
constexpr uint64_t FP_LOWEST_NORMAL_EXPONENT = 1;
constexpr uint64_t FP_HIGHEST_NORMAL_EXPONENT = 2046;

// Values the folder and its tests name by their bits.
constexpr uint64_t FP_ONE = 0x3FF0000000000000;
constexpr uint64_t FP_INFINITY = FP_EXPONENT_BITS;
constexpr uint64_t FP_LARGEST_FINITE = 0x7FEFFFFFFFFFFFFF;

// The biased exponent field of `bits`.
constexpr uint64_t FpExponentField(uint64_t bits) {
    return (bits & FP_EXPONENT_BITS) >> FP_FRACTION_WIDTH;
}

// Infinities and NaNs have an exponent of all ones.
constexpr bool FpIsFinite(uint64_t bits) {
    return (bits & FP_EXPONENT_BITS) != FP_EXPONENT_BITS;
}

constexpr bool FpIsNaN(uint64_t bits) {
    return !FpIsFinite(bits) && (bits & FP_FRACTION_BITS) != 0;
}

// Nonzero and below the smallest normal double.
constexpr bool FpIsSubnormal(uint64_t bits) {
    return (bits & FP_EXPONENT_BITS) == 0 && (bits & ~FP_SIGN_BIT) != 0;
}

// Less than or equal to 0.0 (either zero, or the sign bit set), and no NaN.
constexpr bool FpIsNotPositive(uint64_t bits) {
    return !FpIsNaN(bits) && ((bits & FP_SIGN_BIT) != 0 || (bits & ~FP_SIGN_BIT) == 0);
}

// The bits of the double that equals `value`, made without the unit (every
// 32-bit integer is a double exactly).
constexpr uint64_t FpBitsOfInt32(int32_t value) {
    if (value == 0)
        return 0;
    const uint64_t sign = value < 0 ? FP_SIGN_BIT : 0;
    const uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const int power = 63 - __builtin_clzll(magnitude);
    const uint64_t exponent = static_cast<uint64_t>(power + FP_EXPONENT_BIAS) << FP_FRACTION_WIDTH;
    return sign | exponent | ((magnitude << (FP_FRACTION_WIDTH - power)) & FP_FRACTION_BITS);
}

// The bits of the double stored at `address` (a REAL64 record's value may
// sit at 4-byte alignment), read without a floating-point load.
inline uint64_t FpBitsAt(const void* address) {
    uint64_t bits;
    std::memcpy(&bits, address, sizeof bits);
    return bits;
}

inline uint64_t FpBits(const double& value) {
    return FpBitsAt(&value);
}

// The bits of `value` as stored to memory now: the store (which rounds an
// x87 register to a double) happens at this point, inside a guard or masked
// section, and no floating-point load reads it back.
inline uint64_t FpSettle(double value) {
    asm volatile("" : "+m"(value));
    return FpBits(value);
}

// The double of `bits`, for a masked section or the guard.
inline double FpFromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Powers of two of the lowest normal double and of the highest one below
// the largest double.
constexpr int FP_LOWEST_NORMAL_POWER = 1 - FP_EXPONENT_BIAS;
constexpr int FP_HIGHEST_NORMAL_POWER = FP_EXPONENT_BIAS;

constexpr bool FpIsZero(uint64_t bits) {
    return (bits & ~FP_SIGN_BIT) == 0;
}

constexpr bool FpIsNormal(uint64_t bits) {
    const uint64_t exponent = FpExponentField(bits);
    return exponent >= FP_LOWEST_NORMAL_EXPONENT && exponent <= FP_HIGHEST_NORMAL_EXPONENT;
}

// The power of two of a normal double's leading bit.
constexpr int FpPower(uint64_t bits) {
    return static_cast<int>(FpExponentField(bits)) - FP_EXPONENT_BIAS;
}

#pragma GCC visibility pop

#endif // QORGRAPH_FP_BITS_H
