// The folder's own power: C99's special cases with their flags, exact powers
// (halfway ones among them), the rounding at the ends of the double range, a
// large exponent whose fraction must keep every bit, and the hardest pairs
// known to the suite, correctly rounded.
#include "fp/guard.h"
#include "fp/home.h"
#include "fold/fold_support.h"
#include "power_hardest.h"
#include "power_near_one.h"

#include <cstdint>

namespace {

constexpr uint64_t ZERO = 0x0000000000000000;
constexpr uint64_t NEG_ZERO = 0x8000000000000000;
constexpr uint64_t ONE = 0x3FF0000000000000;
constexpr uint64_t NEG_ONE = 0xBFF0000000000000;
constexpr uint64_t HALF = 0x3FE0000000000000;
constexpr uint64_t NEG_HALF = 0xBFE0000000000000;
constexpr uint64_t TWO = 0x4000000000000000;
constexpr uint64_t NEG_TWO = 0xC000000000000000;
constexpr uint64_t THREE = 0x4008000000000000;
constexpr uint64_t NEG_THREE = 0xC008000000000000;
constexpr uint64_t FOUR = 0x4010000000000000;
constexpr uint64_t NINE = 0x4022000000000000;
constexpr uint64_t NEG_EIGHT = 0xC020000000000000;
constexpr uint64_t INF = 0x7FF0000000000000;
constexpr uint64_t NEG_INF = 0xFFF0000000000000;
constexpr uint64_t QNAN = 0x7FF8000000000000;
constexpr uint64_t SNAN = 0x7FF0000000000001;
// The x87's default NaN, the answer of an invalid operation.
constexpr uint64_t X87_INDEFINITE = 0xFFF8000000000000;
constexpr uint64_t SUBNORMAL = 0x0000000000000001;
// 2^53 (even) and 2^52 + 1 (odd): the parity of the largest exponents.
constexpr uint64_t TWO_53 = 0x4340000000000000;
constexpr uint64_t TWO_52_PLUS_1 = 0x4330000000000001;
// 2^52 and 2^62, and the double above 1: (1 + 2^-52)^(2^52) is e to the
// nearest double only with the logarithm of a base next to 1 at full
// precision.
constexpr uint64_t TWO_52 = 0x4330000000000000;
constexpr uint64_t TWO_62 = 0x43D0000000000000;
constexpr uint64_t ABOVE_ONE = 0x3FF0000000000001;
constexpr uint64_t E = 0x4005BF0A8B145769;
constexpr uint64_t SQRT2 = 0x3FF6A09E667F3BCD;
// 5^23 = 11920928955078125 rounded to even.
constexpr uint64_t FIVE_TO_23 = 0x43452D02C7E14AF6;

struct PowerCase {
    const char* label;
    uint64_t left;
    uint64_t right;
    uint64_t expected;
    bool flagged; // invalid, denormal, zero-divide, overflow or underflow
};

constexpr PowerCase CASES[] = {
    {"x ** 0 is 1, even for NaN", QNAN, ZERO, ONE, false},
    {"x ** -0 is 1, a signalling NaN flagged on loading", SNAN, NEG_ZERO, ONE, true},
    {"1 ** NaN is 1", ONE, QNAN, ONE, false},
    {"1 ** -inf is 1", ONE, NEG_INF, ONE, false},
    {"NaN base", QNAN, TWO, QNAN, false},
    {"NaN exponent", TWO, QNAN, QNAN, false},
    {"-0 ** negative odd", NEG_ZERO, NEG_THREE, NEG_INF, true},
    {"-0 ** negative even", NEG_ZERO, NEG_TWO, INF, true},
    {"0 ** negative fraction", ZERO, NEG_HALF, INF, true},
    {"-0 ** positive odd", NEG_ZERO, THREE, NEG_ZERO, false},
    {"-0 ** positive even", NEG_ZERO, TWO, ZERO, false},
    {"-0 ** positive fraction", NEG_ZERO, HALF, ZERO, false},
    {"0 ** -inf", ZERO, NEG_INF, INF, false},
    {"-0 ** +inf", NEG_ZERO, INF, ZERO, false},
    {"-1 ** +inf", NEG_ONE, INF, ONE, false},
    {"-1 ** -inf", NEG_ONE, NEG_INF, ONE, false},
    {"|x| < 1 ** -inf", NEG_HALF, NEG_INF, INF, false},
    {"|x| < 1 ** +inf", HALF, INF, ZERO, false},
    {"|x| > 1 ** -inf", NEG_TWO, NEG_INF, ZERO, false},
    {"|x| > 1 ** +inf", TWO, INF, INF, false},
    {"-inf ** negative odd", NEG_INF, NEG_THREE, NEG_ZERO, false},
    {"-inf ** negative even", NEG_INF, NEG_TWO, ZERO, false},
    {"-inf ** positive odd", NEG_INF, THREE, NEG_INF, false},
    {"-inf ** positive fraction", NEG_INF, HALF, INF, false},
    {"+inf ** negative", INF, NEG_HALF, ZERO, false},
    {"+inf ** positive", INF, TWO, INF, false},
    {"negative base, fractional exponent", NEG_TWO, HALF, X87_INDEFINITE, true},
    {"negative base, odd exponent", NEG_TWO, THREE, NEG_EIGHT, false},
    {"negative base, -1", NEG_TWO, NEG_ONE, NEG_HALF, false},
    {"-1 ** 2^53 (even)", NEG_ONE, TWO_53, ONE, false},
    {"-2 ** 2^52 + 1 (odd) overflows", NEG_TWO, TWO_52_PLUS_1, NEG_INF, true},
    {"-2 ** 2^53 (even) overflows", NEG_TWO, TWO_53, INF, true},
    {"3 ** 2 is exact", THREE, TWO, NINE, false},
    {"4 ** 0.5 is exact", FOUR, HALF, TWO, false},
    {"2 ** 0.5 to the nearest", TWO, HALF, SQRT2, false},
    // 5^23 has 54 bits: halfway between two doubles, to even. Reached as an
    // integer power, through a square root and through a fourth root.
    {"5 ** 23 is halfway: to even", 0x4014000000000000, 0x4037000000000000, FIVE_TO_23, false},
    {"25 ** 11.5 is halfway: to even", 0x4039000000000000, 0x4027000000000000, FIVE_TO_23, false},
    {"625 ** 5.75 is halfway: to even", 0x4083880000000000, 0x4017000000000000, FIVE_TO_23, false},
    {"2.25 ** 1.5 is 3.375", 0x4002000000000000, 0x3FF8000000000000, 0x400B000000000000, false},
    {"2 ** 1023, the largest power of 2", TWO, 0x408FF80000000000, 0x7FE0000000000000, false},
    {"2 ** 1024 overflows", TWO, 0x4090000000000000, INF, true},
    {"2 ** -1022, the smallest normal", TWO, 0xC08FF00000000000, 0x0010000000000000, false},
    {"2 ** -1074, exact, flagged as a subnormal", TWO, 0xC090C80000000000, SUBNORMAL, true},
    {"2 ** -1075 underflows to 0", TWO, 0xC090CC0000000000, ZERO, true},
    {"0.5 ** 2^62 underflows", HALF, TWO_62, ZERO, true},
    {"a subnormal base is flagged on loading", SUBNORMAL, ONE, SUBNORMAL, true},
    {"(1 + 2^-52) ** 2^52 is e", ABOVE_ONE, TWO_52, E, false},
    {"(1 + 2^-52) ** 2^62 overflows", ABOVE_ONE, TWO_62, INF, true},
    // Near the ends of the range exponent * log2(base) is about +-1000: every
    // bit of its fraction counts. The nearest doubles, from a reference.
    {"10 ** 300", 0x4024000000000000, 0x4072C00000000000, 0x7E37E43C8800759C, false},
    {"10 ** -300", 0x4024000000000000, 0xC072C00000000000, 0x01A56E1FC2F8F359, false},
    {"10 ** 308", 0x4024000000000000, 0x4073400000000000, 0x7FE1CCF385EBC8A0, false},
    {"7 ** 364.5", 0x401C000000000000, 0x4076C80000000000, 0x7FE37056D100ED78, false},
    {"0.1 ** -307.5", 0x3FB999999999999A, 0xC073380000000000, 0x7FC68423588E3B74, false},
};

TEST(FpHomePower, AnswersC99sCasesWithTheirFlags) {
    QOR_SKIP_UNDER_VALGRIND();
    for (const PowerCase& c : CASES) {
        SCOPED_TRACE(c.label);
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomePower(FpFromBits(c.left), FpFromBits(c.right)));
        const bool flagged = FpGuardEnd();
        EXPECT_EQ(bits, c.expected) << std::hex << "0x" << bits;
        EXPECT_EQ(flagged, c.flagged);
    }
}

// The pairs of `table` whose power is not the nearest double, the first
// five reported.
template <size_t N>
int WrongPowers(const HardPower (&table)[N]) {
    int wrong = 0;
    for (const HardPower& hard : table) {
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomePower(hard.base, hard.exponent));
        const bool flagged = FpGuardEnd();
        EXPECT_FALSE(flagged) << std::hexfloat << hard.base << " ** " << hard.exponent;
        if (bits != hard.nearest && ++wrong <= 5)
            ADD_FAILURE() << std::hexfloat << hard.base << " ** " << hard.exponent << std::hex
                          << ": 0x" << bits << ", nearest 0x" << hard.nearest;
    }
    return wrong;
}

TEST(FpHomePower, RoundsTheHardestPairsToTheNearest) {
    QOR_SKIP_UNDER_VALGRIND();
    EXPECT_EQ(WrongPowers(HARDEST_POWERS), 0);
}

// sqrt(1 + 2^-52) and its kin lie 2^-56 to 2^-40 ulp from the middle of two
// doubles, where no fast stage can decide.
TEST(FpHomePower, RoundsBasesNextToOneWithSmallDenominatorsToTheNearest) {
    QOR_SKIP_UNDER_VALGRIND();
    EXPECT_EQ(WrongPowers(NEAR_ONE_POWERS), 0);
}

} // namespace
