// Masked sections of the thread's floating-point unit, per target. The
// unit's registers are read and written directly: a section costs a few
// instructions, not the environment functions' full save and restore.
#include "host/fpstate.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)

// The six exception masks of the x87 control word and the six exception
// flags of its status word (invalid, denormal, zero-divide, overflow,
// underflow, precision).
constexpr uint16_t X87_EXCEPTION_BITS = 0x3F;
// The six exception masks of MXCSR.
constexpr uint32_t MXCSR_MASK_BITS = 0x1F80;

// The home platform's library computes on the x87 alone; elsewhere the C
// library may use SSE as well, where the unit exists.
#if defined(_WIN32) && defined(__i386__)
bool FpHasSse() {
    return false;
}
#elif defined(__x86_64__)
bool FpHasSse() {
    return true;
}
#else
bool FpDetectSse() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse");
}
const bool FP_HAS_SSE = FpDetectSse();
bool FpHasSse() {
    return FP_HAS_SSE;
}
#endif

uint16_t X87ControlRead() {
    uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

void X87ControlWrite(uint16_t control) {
    asm volatile("fldcw %0" : : "m"(control) : "memory");
}

uint16_t X87StatusRead() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

uint32_t MxcsrRead() {
    uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

void MxcsrWrite(uint32_t csr) {
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

#endif

} // namespace

#if defined(__i386__) || defined(__x86_64__)

// Precision and rounding stay the caller's; only the masks change.
FpCallerState FpMaskedBegin() {
    FpCallerState saved{X87ControlRead(), 0};
    X87ControlWrite(static_cast<uint16_t>(saved.control | X87_EXCEPTION_BITS));
    if (FpHasSse()) {
        saved.csr = MxcsrRead();
        MxcsrWrite(saved.csr | MXCSR_MASK_BITS);
    }
    return saved;
}

// MXCSR comes back whole, with the caller's own flags; the x87 flags can
// only be cleared together, and only when one shows.
void FpMaskedEnd(const FpCallerState& saved) {
    if ((X87StatusRead() & X87_EXCEPTION_BITS) != 0)
        asm volatile("fnclex" : : : "memory");
    X87ControlWrite(saved.control);
    if (FpHasSse())
        MxcsrWrite(saved.csr);
}

#else

FpCallerState FpMaskedBegin() {
    FpCallerState saved;
    std::feholdexcept(&saved.env);
    return saved;
}

void FpMaskedEnd(const FpCallerState& saved) {
    std::fesetenv(&saved.env);
}

#endif
