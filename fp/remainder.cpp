// The folder's remainder, by the x87's own partial remainder on every
// target: the remainder is exact, so only NaN operands could tell a C
// library's fmod from the home platform's, and here none can.
#include "fp/home.h"
#include "fp/registers.h"

double FpHomeRemainder(double left, double right) {
    const long double divisor = X87LoadDouble(right);
    const long double dividend = X87LoadDouble(left);
    return FpFromBits(FpSettle(static_cast<double>(X87Remainder(dividend, divisor))));
}
