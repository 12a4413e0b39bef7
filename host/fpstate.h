// The thread's floating-point unit as the library meets it outside the
// folding guard. A REAL64 record may hold any bit pattern (a subnormal, a
// signalling NaN), and the state the library itself leaves after a fold on
// the home platform (x87 control word 0x0322) traps on moving such a value
// through the x87. So the library reads doubles as bits where it can, and
// where a double must pass through the unit (printing one, renumbering a
// list) it does so in a masked section: every exception masked meanwhile,
// then any flag raised meanwhile cleared and the caller's control word given
// back, so that the caller's next floating-point instruction does not trap on
// a flag the library raised.
#ifndef QORGRAPH_HOST_FPSTATE_H
#define QORGRAPH_HOST_FPSTATE_H

#include <cstdint>
#include <cstring>

#if !defined(__i386__) && !defined(__x86_64__)
#include <cfenv>
#endif

#pragma GCC visibility push(hidden)

// The caller's state, kept across a masked section.
struct FpCallerState {
#if defined(__i386__) || defined(__x86_64__)
    uint16_t control; // x87 control word
    uint32_t csr;     // MXCSR, where the unit exists
#else
    std::fenv_t env;
#endif
};

#if defined(__i386__) || defined(__x86_64__)
// The unit's registers, read and written directly (the environment functions
// save and restore far more). The six exception bits are the same in the x87
// control word (masks), its status word (flags) and MXCSR (flags; masks 7 bits
// up): invalid 0x01, denormal 0x02, zero-divide 0x04, overflow 0x08,
// underflow 0x10, precision 0x20.
constexpr uint16_t X87_EXCEPTION_BITS = 0x3F;
constexpr uint32_t MXCSR_FLAG_BITS = 0x3F;
constexpr uint32_t MXCSR_MASK_BITS = 0x1F80;
// The rounding fields; 0 in either means round to nearest.
constexpr uint16_t X87_ROUNDING_BITS = 0x0C00;
constexpr uint32_t MXCSR_ROUNDING_BITS = 0x6000;

inline uint16_t X87ControlRead() {
    uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

inline void X87ControlWrite(uint16_t control) {
    asm volatile("fldcw %0" : : "m"(control) : "memory");
}

inline uint16_t X87StatusRead() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

// Clears the x87 flags. By the calling convention the register stack is empty
// at every call boundary, so this and a control word leave what a reset
// (fninit) leaves, at half its cost.
inline void X87ClearFlags() {
    asm volatile("fnclex" : : : "memory");
}

inline uint32_t MxcsrRead() {
    uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

inline void MxcsrWrite(uint32_t csr) {
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

// Whether the C library and the compiled code may compute with SSE as well as
// the x87: never in the home platform's build, always on x86-64, and on Linux
// i686 where the unit exists.
bool FpHasSse();
#endif

// Masks every exception; answers what FpMaskedEnd gives back.
FpCallerState FpMaskedBegin();
// The same, and rounds to nearest meanwhile: for text that must not depend
// on the rounding the caller chose (the C libraries differ there: glibc's
// printf follows the rounding mode, mingw-w64's always rounds to nearest).
FpCallerState FpMaskedNearestBegin();
// Clears any flag raised since FpMaskedBegin and loads the caller's control
// word (and MXCSR) again.
void FpMaskedEnd(const FpCallerState& saved);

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

// The home platform computes with doubles on the x87 at 64-bit precision and
// rounds each result to a double when it stores it; SSE rounds the exact
// result once. The two differ where the exact result lies near the middle of
// two doubles (1 + (2^-53 + 2^-64) is 1.0 on the x87, the next double up on
// SSE), so the x87 decides: these compute at extended precision (long double
// is the x87's format on every x86 target) and round to a double, giving the
// home platform's answer on every target. Call them inside the guard or a
// masked section: the rounding to a double raises overflow and underflow.
inline double FpHomeSum(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) + right);
}
inline double FpHomeDifference(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) - right);
}
inline double FpHomeProduct(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) * right);
}
inline double FpHomeQuotient(double left, double right) {
    return static_cast<double>(static_cast<long double>(left) / right);
}

// The fields of a double's bits.
constexpr uint64_t FP_SIGN_BIT = 0x8000000000000000;
constexpr uint64_t FP_EXPONENT_BITS = 0x7FF0000000000000;
constexpr uint64_t FP_FRACTION_BITS = 0x000FFFFFFFFFFFFF;
// The fraction's top bit: set in a quiet NaN, clear in a signalling one.
constexpr uint64_t FP_QUIET_BIT = 0x0008000000000000;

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

#pragma GCC visibility pop

#endif // QORGRAPH_HOST_FPSTATE_H
