// Which units a target computes with.
#include "fp/registers.h"

#if QOR_FP_HOME_PLATFORM
bool FpHasSse() {
    return false;
}
#elif QOR_FP_SSE_DOUBLES
bool FpHasSse() {
    return true;
}
#else
namespace {
bool FpDetectSse() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse");
}
const bool FP_HAS_SSE = FpDetectSse();
} // namespace
bool FpHasSse() {
    return FP_HAS_SSE;
}
#endif
