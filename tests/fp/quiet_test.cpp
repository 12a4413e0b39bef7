// The quiet guard's operand rules and its product in integers, against the
// x87 itself: a product or quotient the rules let through raises no fault
// flag and lands among the normal doubles, and the integer product has the
// bits of the x87's, double rounding included.
#include "fp/guard.h"
#include "fp/home.h"
#include "fold/fold_support.h"

#include <cstdint>
#include <random>

namespace {

constexpr uint64_t ZERO = 0x0000000000000000;
constexpr uint64_t NEG_ZERO = 0x8000000000000000;
constexpr uint64_t ONE = 0x3FF0000000000000;
constexpr uint64_t SUBNORMAL = 0x0000000000000001;
constexpr uint64_t INF = 0x7FF0000000000000;
constexpr uint64_t QUIET_NAN = 0x7FF8000000000000;
constexpr uint64_t SIGNALLING_NAN = 0x7FF0000000000001;
// The largest significand: 2 - 2^-52.
constexpr uint64_t FULL_FRACTION = FP_FRACTION_BITS;

// The double 2^power times the significand 1.fraction.
constexpr uint64_t Scaled(int power, uint64_t fraction = 0) {
    return (static_cast<uint64_t>(power + FP_EXPONENT_BIAS) << FP_FRACTION_WIDTH) | fraction;
}

// One computation on the x87 inside the masked guard: its bits, and whether
// a fault flag showed.
struct X87Outcome {
    uint64_t bits;
    bool faulted;
};

X87Outcome X87Product(uint64_t left, uint64_t right) {
    FpGuardBegin();
    const uint64_t bits = FpSettle(FpHomeProduct(FpFromBits(left), FpFromBits(right)));
    return {bits, FpGuardEnd()};
}

X87Outcome X87Quotient(uint64_t left, uint64_t right) {
    FpGuardBegin();
    const uint64_t bits = FpSettle(FpHomeQuotient(FpFromBits(left), FpFromBits(right)));
    return {bits, FpGuardEnd()};
}

bool IsNormalOrZero(uint64_t bits) {
    return FpIsNormal(bits) || FpIsZero(bits);
}

TEST(FpQuiet, IntegerBitsAreTheDoublesBits) {
    const int32_t values[] = {0, 1, -1, 2, 3, -7, 12345, 1 << 30, INT32_MAX, INT32_MIN, -INT32_MAX};
    for (const int32_t value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FpBitsOfInt32(value), FpBits(static_cast<double>(value)));
    }
}

struct RuleCase {
    const char* label;
    uint64_t left;
    uint64_t right;
    bool product;
    bool quotient;
};

TEST(FpQuiet, RulesTakeNormalOperandsWhoseResultStaysNormal) {
    const RuleCase cases[] = {
        {"1, 1", ONE, ONE, true, true},
        {"0, 1", ZERO, ONE, true, true},
        {"1, 0: no divisor zero", ONE, ZERO, true, false},
        {"-0, -0", NEG_ZERO, NEG_ZERO, true, false},
        {"subnormal", SUBNORMAL, ONE, false, false},
        {"subnormal times 0", SUBNORMAL, ZERO, false, false},
        {"subnormal divisor", ONE, SUBNORMAL, false, false},
        {"infinity", INF, ONE, false, false},
        {"quiet NaN", ONE, QUIET_NAN, false, false},
        {"signalling NaN", SIGNALLING_NAN, ZERO, false, false},
        {"powers -511 and -511: the lowest product", Scaled(-511), Scaled(-511), true, true},
        {"powers -512 and -511", Scaled(-512), Scaled(-511), false, true},
        {"powers 511 and 510: the highest product", Scaled(511, FULL_FRACTION),
         Scaled(510, FULL_FRACTION), true, true},
        {"powers 511 and 511", Scaled(511), Scaled(511), false, true},
        {"powers -1021 over 0: the lowest quotient", Scaled(-1021), ONE, true, true},
        {"powers -1022 over 0", Scaled(-1022), ONE, true, false},
        {"powers 1022 over 0: the highest quotient", Scaled(1022, FULL_FRACTION), ONE, false, true},
        {"powers 1023 over 0", Scaled(1023), ONE, false, false},
        {"powers 0 over 1022", ONE, Scaled(1022), false, false},
        {"powers 0 over 1020", ONE, Scaled(1020), true, true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FpQuietProduct(c.left, c.right), c.product);
        EXPECT_EQ(FpQuietQuotient(c.left, c.right), c.quotient);
    }
}

// Significands with few bits set, so that products and quotients often fall
// exactly on or next to a midpoint at 64 or 53 bits, where double rounding
// shows; and fully random ones.
uint64_t RandomFraction(std::mt19937_64& random) {
    if (random() % 2 == 0)
        return random() & FP_FRACTION_BITS;
    uint64_t fraction = 0;
    const int bits = static_cast<int>(random() % 4);
    for (int i = 0; i < bits; ++i)
        fraction |= uint64_t{1} << (random() % FP_FRACTION_WIDTH);
    if (random() % 2 == 0)
        fraction ^= FP_FRACTION_BITS; // runs of ones
    return fraction;
}

// A power near either end of what the rules allow, or anywhere.
int RandomPower(std::mt19937_64& random) {
    constexpr int EDGE_SPREAD = 4;
    const int pick = static_cast<int>(random() % 3);
    const int near = static_cast<int>(random() % EDGE_SPREAD);
    if (pick == 0)
        return -511 - near + 2;
    if (pick == 1)
        return 511 + near - 2;
    return static_cast<int>(random() % 2046) + FP_LOWEST_NORMAL_POWER;
}

uint64_t RandomNormal(std::mt19937_64& random, int power) {
    const uint64_t sign = random() % 2 == 0 ? 0 : FP_SIGN_BIT;
    return sign | Scaled(power, RandomFraction(random));
}

constexpr int RANDOM_PAIRS = 200000;
constexpr uint64_t RANDOM_SEED = 0x51A7E;

TEST(FpQuiet, IntegerProductHasTheX87sBits) {
    QOR_SKIP_UNDER_VALGRIND();
    // Products the x87 rounds differently from a single rounding to 53
    // bits: rounded to 64 bits, each lands on a midpoint of two doubles.
    const uint64_t fixed[][2] = {
        {Scaled(0, 0xFFFFFFFFFFBBF), Scaled(0, 0x8800000)},
        {Scaled(0, 0xFFFFFFFFFFFFF), Scaled(0, 0x8000004000)},
        {ONE, ONE},
        {ZERO, Scaled(5)},
        {NEG_ZERO, ONE},
        {Scaled(0, FULL_FRACTION), Scaled(0, FULL_FRACTION)},
        {Scaled(-511), Scaled(-511)},
        {Scaled(511, FULL_FRACTION), Scaled(510, FULL_FRACTION)},
        {FpBits(1.1), FpBits(2.3)},
        {FpBits(1.5), FpBits(2.25)},
    };
    for (const auto& pair : fixed) {
        SCOPED_TRACE(testing::Message() << std::hex << pair[0] << " * " << pair[1]);
        ASSERT_TRUE(FpQuietProduct(pair[0], pair[1]));
        EXPECT_EQ(FpHomeProductBits(pair[0], pair[1]), X87Product(pair[0], pair[1]).bits);
    }
    std::mt19937_64 random(RANDOM_SEED);
    int differ = 0;
    for (int i = 0; i < RANDOM_PAIRS; ++i) {
        const int leftPower = RandomPower(random);
        const uint64_t left = RandomNormal(random, leftPower);
        const uint64_t right = RandomNormal(random, RandomPower(random) - leftPower / 2);
        if (!FpQuietProduct(left, right))
            continue;
        const X87Outcome x87 = X87Product(left, right);
        if (FpHomeProductBits(left, right) != x87.bits && ++differ <= 5)
            ADD_FAILURE() << std::hex << left << " * " << right << ": integers "
                          << FpHomeProductBits(left, right) << ", x87 " << x87.bits;
    }
    EXPECT_EQ(differ, 0);
}

TEST(FpQuiet, WhatTheRulesTakeRaisesNoFault) {
    QOR_SKIP_UNDER_VALGRIND();
    std::mt19937_64 random(RANDOM_SEED + 1);
    int taken = 0;
    for (int i = 0; i < RANDOM_PAIRS; ++i) {
        const uint64_t left = RandomNormal(random, RandomPower(random));
        const uint64_t right = RandomNormal(random, RandomPower(random));
        const uint64_t dividend = RandomNormal(random, RandomPower(random) * 2);
        const uint64_t divisor = RandomNormal(random, RandomPower(random) * 2);
        if (FpQuietProduct(left, right)) {
            ++taken;
            const X87Outcome x87 = X87Product(left, right);
            ASSERT_FALSE(x87.faulted) << std::hex << left << " * " << right;
            ASSERT_TRUE(IsNormalOrZero(x87.bits)) << std::hex << left << " * " << right;
        }
        if (FpQuietQuotient(dividend, divisor)) {
            ++taken;
            const X87Outcome x87 = X87Quotient(dividend, divisor);
            ASSERT_FALSE(x87.faulted) << std::hex << dividend << " / " << divisor;
            ASSERT_TRUE(IsNormalOrZero(x87.bits)) << std::hex << dividend << " / " << divisor;
        }
    }
    EXPECT_GT(taken, RANDOM_PAIRS / 4) << "the random operands rarely reached the rules";
}

// ---- sums and differences ---------------------------------------------

// A sum or difference on the x87 inside the masked guard, as the runtime
// computes it.
X87Outcome X87Sum(uint64_t left, uint64_t right, bool difference) {
    FpGuardBegin();
    const double a = FpFromBits(left);
    const double b = FpFromBits(right);
    const uint64_t bits = FpSettle(difference ? FpHomeDifference(a, b) : FpHomeSum(a, b));
    return {bits, FpGuardEnd()};
}

// The same in the default state under the quiet guard: on the home platform
// four traps are unmasked there, so a pair the rule wrongly takes traps.
uint64_t QuietSum(uint64_t left, uint64_t right, bool difference) {
    const double a = FpFromBits(left);
    const double b = FpFromBits(right);
    const uint64_t bits = FpSettle(difference ? FpHomeDifference(a, b) : FpHomeSum(a, b));
    FpGuardQuietEnd();
    return bits;
}

TEST(FpQuiet, SumRuleTakesNormalOperandsWithinItsPowers) {
    const RuleCase cases[] = {
        // `product` holds the rule's answer for a sum (and a difference)
        {"1, 1", ONE, ONE, true, true},
        {"0, subnormal", ZERO, SUBNORMAL, false, false},
        {"0, the largest double", ZERO, FP_LARGEST_FINITE, true, true},
        {"-0, 0", NEG_ZERO, ZERO, true, true},
        {"0, the smallest normal", ZERO, Scaled(FP_LOWEST_NORMAL_POWER), true, true},
        {"infinity", INF, ONE, false, false},
        {"NaN", ONE, QUIET_NAN, false, false},
        {"powers -970 and 0: the lowest", Scaled(-970), ONE, true, true},
        {"powers -971 and 0", Scaled(-971), ONE, false, false},
        {"powers 1022 and -970: the widest", Scaled(1022, FULL_FRACTION), Scaled(-970), true, true},
        {"powers 1023 and 0", Scaled(1023), ONE, false, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FpQuietSum(c.left, c.right), c.product);
        EXPECT_EQ(FpQuietSum(c.right, c.left), c.product);
    }
}

// An operand pair near the sum rule's edges: powers at the lowest and
// highest it takes (and one or two beyond), exponent differences of 0 to
// 70, and right operands next to the left one's magnitude so that the
// difference cancels.
struct SumPair {
    uint64_t left;
    uint64_t right;
};

constexpr int SUM_EDGE_SPREAD = 3;
constexpr int SUM_WIDEST_GAP = 70;
constexpr uint64_t SUM_NEAR_STEPS = 16;

SumPair RandomSumPair(std::mt19937_64& random) {
    const int pick = static_cast<int>(random() % 3);
    const int near = static_cast<int>(random() % (2 * SUM_EDGE_SPREAD)) - SUM_EDGE_SPREAD + 1;
    int power = static_cast<int>(random() % 2046) + FP_LOWEST_NORMAL_POWER;
    if (pick == 0)
        power = FP_QUIET_SUM_LOWEST_POWER + near;
    else if (pick == 1)
        power = FP_QUIET_SUM_HIGHEST_POWER + near;
    if (power > FP_HIGHEST_NORMAL_POWER)
        power = FP_HIGHEST_NORMAL_POWER;
    const uint64_t left = RandomNormal(random, power);
    const uint64_t sign = random() % 2 == 0 ? 0 : FP_SIGN_BIT;
    if (random() % 2 == 0) {
        // the left magnitude a few ulps away: the difference (or the sum
        // of opposite signs) cancels to a few units of the last place
        const uint64_t magnitude = left & ~FP_SIGN_BIT;
        const uint64_t step = random() % SUM_NEAR_STEPS;
        const uint64_t close = random() % 2 == 0 ? magnitude + step : magnitude - step;
        return {left, sign | (FpIsFinite(close) ? close : magnitude)};
    }
    const int gap = static_cast<int>(random() % (SUM_WIDEST_GAP + 1));
    const int rightPower = random() % 2 == 0 ? power - gap : power + gap;
    if (rightPower < FP_LOWEST_NORMAL_POWER || rightPower > FP_HIGHEST_NORMAL_POWER)
        return {left, sign | ONE};
    return {left, sign | Scaled(rightPower, RandomFraction(random))};
}

constexpr int SUM_PAIRS = 1000000;

// Every pair the rule takes raises no fault and stays among the normal
// doubles on the x87, and gives the same bits in the default state; near
// its edges, pairs it declines do fault, so neither bound could be wider.
TEST(FpQuiet, WhatTheSumRuleTakesRaisesNoFault) {
    QOR_SKIP_UNDER_VALGRIND();
    std::mt19937_64 random(RANDOM_SEED + 2);
    int taken = 0;
    int declinedOverflows = 0;
    int declinedSubnormals = 0;
    for (int i = 0; i < SUM_PAIRS; ++i) {
        const SumPair pair = RandomSumPair(random);
        const bool difference = i % 2 != 0;
        const X87Outcome x87 = X87Sum(pair.left, pair.right, difference);
        const bool faulted = x87.faulted || FpIsSubnormal(x87.bits);
        if (!FpQuietSum(pair.left, pair.right)) {
            declinedOverflows += FpIsFinite(x87.bits) ? 0 : 1;
            declinedSubnormals += FpIsSubnormal(x87.bits) ? 1 : 0;
            continue;
        }
        ++taken;
        ASSERT_FALSE(faulted) << std::hex << pair.left << (difference ? " - " : " + ")
                              << pair.right;
        ASSERT_TRUE(IsNormalOrZero(x87.bits))
            << std::hex << pair.left << (difference ? " - " : " + ") << pair.right;
        ASSERT_TRUE(FpGuardQuietBegin());
        ASSERT_EQ(QuietSum(pair.left, pair.right, difference), x87.bits)
            << std::hex << pair.left << (difference ? " - " : " + ") << pair.right;
        ASSERT_TRUE(FpGuardIdle());
    }
    EXPECT_GT(taken, SUM_PAIRS / 3) << "the random operands rarely reached the rule";
    EXPECT_GT(declinedOverflows, SUM_PAIRS / 1000) << "the highest power was rarely passed";
    EXPECT_GT(declinedSubnormals, SUM_PAIRS / 1000) << "the lowest power was rarely passed";
}

} // namespace
