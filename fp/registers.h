// The floating-point unit's registers, read and written directly: the guard
// and the masked sections cost a few instructions this way, not the
// environment functions' full save and restore; and the x87 instructions
// the folder's power and remainder compute with. Every target of the library
// is x86 (the x87 and, where it exists, SSE); the x87's own behaviour is the
// home platform's rule, so there is no portable fallback to drift from it.
#ifndef QORGRAPH_FP_REGISTERS_H
#define QORGRAPH_FP_REGISTERS_H

#if !defined(__i386__) && !defined(__x86_64__)
#error "qorgraph computes on the x87 and SSE: it builds for x86 targets only"
#endif

#include <cstdint>

// Which unit the compiled code computes doubles with: SSE on x86-64, the x87
// on the 32-bit targets. The one place the code asks for the architecture.
#if defined(__x86_64__)
#define QOR_FP_SSE_DOUBLES 1
#else
#define QOR_FP_SSE_DOUBLES 0
#endif

#pragma GCC visibility push(hidden)

// The six exception bits are the same in the x87 control word (masks), its
// status word (flags) and MXCSR (flags; masks 7 bits up): invalid 0x01,
// denormal 0x02, zero-divide 0x04, overflow 0x08, underflow 0x10,
// precision 0x20.
constexpr uint16_t X87_EXCEPTION_BITS = 0x3F;
constexpr uint32_t MXCSR_FLAG_BITS = 0x3F;
constexpr uint32_t MXCSR_MASK_BITS = 0x1F80;
// The five flags that are faults: every exception but precision (an inexact
// result is no fault).
constexpr uint32_t FP_FAULT_FLAGS = 0x1F;
// The rounding fields; 0 in either means round to nearest.
constexpr uint16_t X87_ROUNDING_BITS = 0x0C00;
constexpr uint32_t MXCSR_ROUNDING_BITS = 0x6000;
// The control word's defined fields: exception masks, precision and
// rounding (bit 6 is reserved and reads as 1; bit 12 is the 287's infinity
// control).
constexpr uint16_t X87_CONTROL_BITS = 0x0F3F;
// The bits of the control word that a load keeps and a store shows as
// loaded: the defined fields and the infinity control. Bit 6 reads as 1,
// bits 7 and 13 to 15 as 0, whatever was loaded; so two words equal in
// these bits are one state.
constexpr uint16_t X87_STORED_CONTROL_BITS = 0x1F3F;

// Every exception masked, 64-bit precision, round to nearest: the control
// word inside the guard, and the default one off the home platform.
constexpr uint16_t X87_MASKED_CONTROL = 0x037F;
// The home platform's default: invalid, zero-divide, overflow and underflow
// unmasked; denormal and precision masked; 64-bit precision; round to
// nearest.
constexpr uint16_t X87_HOME_CONTROL = 0x0322;
// MXCSR of the default environment: every exception masked, flags clear,
// round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr uint32_t MXCSR_DEFAULT = 0x1F80;

#if defined(_WIN32) && !QOR_FP_SSE_DOUBLES
#define QOR_FP_HOME_PLATFORM 1
// The control word a fold leaves on this target.
constexpr uint16_t X87_DEFAULT_CONTROL = X87_HOME_CONTROL;
#else
#define QOR_FP_HOME_PLATFORM 0
// Elsewhere the default environment masks every exception.
constexpr uint16_t X87_DEFAULT_CONTROL = X87_MASKED_CONTROL;
#endif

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

// `value` loaded from memory onto the x87's stack, as the x87 loads a double
// argument: a signalling NaN raises invalid operation and comes out quiet.
// Volatile, so that it runs where it stands, inside a guard.
inline long double X87LoadDouble(const double& value) {
    long double loaded;
    asm volatile("fldl %1" : "=t"(loaded) : "m"(value));
    return loaded;
}

// ---- the x87's computing instructions, for the folder's power and
// remainder. Volatile, so that each runs where it stands, inside the guard.

// `value` rounded to an integer (to nearest, the guard's rounding).
inline long double X87Round(long double value) {
    long double rounded;
    asm volatile("frndint" : "=t"(rounded) : "0"(value));
    return rounded;
}

// An integral `value` as an int: a store in the rounding the unit has,
// without the two control-word loads of a truncating conversion.
inline int X87Integer(long double value) {
    int integer;
    asm volatile("fistl %0" : "=m"(integer) : "t"(value));
    return integer;
}

// value * 2^count, exact, for an integer `count`.
inline long double X87Scale(long double value, long double count) {
    long double scaled;
    asm volatile("fscale" : "=t"(scaled) : "0"(value), "u"(count));
    return scaled;
}

// A positive value's significand in [1, 2) and its binary exponent.
struct X87Parts {
    long double significand;
    long double exponent;
};

inline X87Parts X87Extract(long double value) {
    long double significand;
    long double exponent;
    asm volatile("fxtract" : "=t"(significand), "=u"(exponent) : "0"(value));
    return {significand, exponent};
}

// The truncating remainder of dividend by divisor: fprem reduces the
// exponent difference by at most 63 a step and sets C2 (status bit 10)
// while the reduction is incomplete.
inline long double X87Remainder(long double dividend, long double divisor) {
    long double remainder;
    asm volatile("1:\n\t"
                 "fprem\n\t"
                 "fnstsw %%ax\n\t"
                 "testw $0x400, %%ax\n\t"
                 "jnz 1b"
                 : "=t"(remainder)
                 : "0"(dividend), "u"(divisor)
                 : "ax", "cc");
    return remainder;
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
// i686 where the unit exists. Where it is known when compiling, the guard's
// checks cost no call.
#if QOR_FP_HOME_PLATFORM || QOR_FP_SSE_DOUBLES
inline bool FpHasSse() {
    return QOR_FP_SSE_DOUBLES != 0;
}
#else
// Asked of the CPU when the library loads (fp/registers.cpp).
extern const bool FP_HAS_SSE;
inline bool FpHasSse() {
    return FP_HAS_SSE;
}
#endif

#pragma GCC visibility pop

#endif // QORGRAPH_FP_REGISTERS_H
