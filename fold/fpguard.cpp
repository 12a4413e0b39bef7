// The floating-point guard, per target. The unit's registers are read and
// written directly: a guarded fold costs a few instructions, not the
// environment functions' full save and restore.
#include "fold/fpguard.h"

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define QOR_FP_X86 1
#else
#include <cfenv>
#endif

namespace {

#if defined(QOR_FP_X86)
// Exception flags and masks, the same five bits in the x87 status word and
// in MXCSR: invalid 0x01, denormal 0x02, zero-divide 0x04, overflow 0x08,
// underflow 0x10. Precision (inexact, 0x20) is not a fault.
constexpr uint32_t FP_FAULT_FLAGS = 0x1F;
// All six exception flags of the x87 status word.
constexpr uint16_t X87_ALL_FLAGS = 0x3F;
// x87 control word: all six exceptions masked, 64-bit precision, nearest.
const uint16_t X87_MASKED_CONTROL = 0x037F;
#endif

#if defined(_WIN32) && defined(__i386__)

// x87 control word of the default state on the home platform: invalid,
// zero-divide, overflow and underflow unmasked; denormal and precision
// masked; 64-bit precision; round to nearest.
const uint16_t X87_DEFAULT_CONTROL = 0x0322;

// fninit empties the register stack; the calls below are never inlined, so
// the calling convention guarantees that no value lives there meanwhile.
__attribute__((noinline)) void X87Reset(const uint16_t* control) {
    asm volatile("fninit\n\tfldcw %0" : : "m"(*control) : "memory");
}

uint16_t X87Status() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

#elif defined(QOR_FP_X86)

// MXCSR of the default environment: all exceptions masked, flags clear,
// round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr uint32_t MXCSR_DEFAULT = 0x1F80;

#if defined(__x86_64__)
bool HasSse() {
    return true;
}
#else
// 32-bit code may run where the SSE unit is missing; where it exists the C
// library may compute with it.
bool DetectSse() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse");
}
const bool HAS_SSE = DetectSse();
bool HasSse() {
    return HAS_SSE;
}
#endif

uint32_t MxcsrRead() {
    uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

void MxcsrWrite(uint32_t csr) {
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

uint16_t X87Status() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

// The default environment. Loading MXCSR and the x87 control word is cheap;
// reading MXCSR and clearing the x87 flags are not, so the flags are cleared
// only when the status read anyway shows one.
void FpDefaultState(uint16_t status) {
    if (HasSse())
        MxcsrWrite(MXCSR_DEFAULT);
    asm volatile("fldcw %0" : : "m"(X87_MASKED_CONTROL) : "memory");
    if ((status & X87_ALL_FLAGS) != 0)
        asm volatile("fnclex" : : : "memory");
}

#endif

} // namespace

#if defined(_WIN32) && defined(__i386__)

// Reset (flags cleared) and all six exceptions masked.
void FpGuardBegin() {
    X87Reset(&X87_MASKED_CONTROL);
}

bool FpGuardEnd() {
    const uint16_t status = X87Status();
    X87Reset(&X87_DEFAULT_CONTROL);
    return (status & FP_FAULT_FLAGS) != 0;
}

#elif defined(QOR_FP_X86)

// Both units: doubles are computed with SSE on x86-64 and on the x87 with
// 32-bit code, and the C library may use either.
void FpGuardBegin() {
    FpDefaultState(X87Status());
}

bool FpGuardEnd() {
    const uint32_t csr = HasSse() ? MxcsrRead() : MXCSR_DEFAULT;
    const uint16_t status = X87Status();
    FpDefaultState(status);
    return ((csr | status) & FP_FAULT_FLAGS) != 0;
}

#else

void FpGuardBegin() {
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool FpGuardEnd() {
    int faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
#if defined(FE_DENORMAL)
    faults |= FE_DENORMAL;
#endif
    const bool fault = std::fetestexcept(faults) != 0;
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);
    return fault;
}

#endif
