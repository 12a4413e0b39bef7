// Which units a target computes with.
#include "fp/registers.h"

// Known when compiling on the home platform and on x86-64 (fp/registers.h);
// Linux i686 asks the CPU once.
#if !QOR_FP_HOME_PLATFORM && !QOR_FP_SSE_DOUBLES
namespace {
bool FpDetectSse() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse");
}
} // namespace
extern const bool FP_HAS_SSE = FpDetectSse();
#endif
