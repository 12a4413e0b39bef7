// The folder's remainder, by the x87's own partial remainder on every
// target: the remainder is exact, so only NaN operands could tell a C
// library's fmod from the home platform's, and here none can.
#include "fp/home.h"
#include "fp/registers.h"

namespace {

// The truncating remainder of dividend by divisor: fprem reduces the
// exponent difference by at most 63 a step and sets C2 (status bit 10)
// while the reduction is incomplete.
long double X87Remainder(long double dividend, long double divisor) {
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

} // namespace

double FpHomeRemainder(double left, double right) {
    const long double divisor = X87LoadDouble(right);
    const long double dividend = X87LoadDouble(left);
    return FpFromBits(FpSettle(static_cast<double>(X87Remainder(dividend, divisor))));
}
