// The folder's remainder: the x87's answer for NaN operands on every target
// (measured with fprem on the x87, every pair of signs, quiet and signalling
// NaNs and payloads), and the exact truncating remainder otherwise.
#include "fp/guard.h"
#include "fp/home.h"
#include "fold/fold_support.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr uint64_t QNAN = 0x7FF8000000000000;
constexpr uint64_t NEG_QNAN = 0xFFF8000000000000;
constexpr uint64_t QNAN_1 = 0x7FF8000000000001;
constexpr uint64_t NEG_QNAN_2 = 0xFFF8000000000002;
constexpr uint64_t QNAN_ALL = 0x7FFFFFFFFFFFFFFF;
constexpr uint64_t NEG_QNAN_ALL = 0xFFFFFFFFFFFFFFFF;
constexpr uint64_t SNAN_1 = 0x7FF0000000000001;
constexpr uint64_t NEG_SNAN_1 = 0xFFF0000000000001;
constexpr uint64_t SNAN_HIGH = 0x7FF4000000000000;
constexpr uint64_t SNAN_ALL = 0x7FF7FFFFFFFFFFFF;
constexpr uint64_t ONE = 0x3FF0000000000000;
constexpr uint64_t ZERO = 0x0000000000000000;
constexpr uint64_t INF = 0x7FF0000000000000;
// The x87's default NaN, the answer of an invalid operation.
constexpr uint64_t X87_INDEFINITE = 0xFFF8000000000000;

struct RemainderCase {
    const char* label;
    uint64_t left;
    uint64_t right;
    uint64_t expected;
    bool flagged;
};

// As the x87 answered them (i686 build, fprem).
constexpr RemainderCase CASES[] = {
    {"equal significands, signs differ: the positive", QNAN, NEG_QNAN, QNAN, false},
    {"the same, the other way round", NEG_QNAN, QNAN, QNAN, false},
    {"equal and both negative", NEG_QNAN, NEG_QNAN, NEG_QNAN, false},
    {"the larger payload, on the right", QNAN, QNAN_1, QNAN_1, false},
    {"the larger payload, on the left", QNAN_1, QNAN, QNAN_1, false},
    {"the larger payload decides, not the sign", QNAN_1, NEG_QNAN_2, NEG_QNAN_2, false},
    {"every fraction bit, negative", QNAN_ALL, NEG_QNAN_ALL, QNAN_ALL, false},
    {"a signalling NaN is quietened before the comparison", QNAN, SNAN_HIGH, 0x7FFC000000000000,
     true},
    {"quietened, it ties with the quiet NaN of its payload", QNAN_1, NEG_SNAN_1, QNAN_1, true},
    {"two signalling NaNs", SNAN_1, SNAN_ALL, QNAN_ALL, true},
    {"a signalling NaN alone", SNAN_1, ONE, 0x7FF8000000000001, true},
    {"a NaN divided by zero", NEG_QNAN_2, ZERO, NEG_QNAN_2, false},
    {"zero by a NaN", ZERO, QNAN_1, QNAN_1, false},
    {"infinity by a NaN", INF, NEG_QNAN, NEG_QNAN, false},
    {"a NaN by infinity", QNAN_ALL, INF, QNAN_ALL, false},
    {"one by zero is invalid", ONE, ZERO, X87_INDEFINITE, true},
    {"infinity by one is invalid", INF, ONE, X87_INDEFINITE, true},
    {"one by infinity is one", ONE, INF, ONE, false},
    {"-7 % 3 is -1", 0xC01C000000000000, 0x4008000000000000, 0xBFF0000000000000, false},
    {"1e308 % 3e-300: many partial steps, exact", 0x7FE1CCF385EBC8A0, 0x01C01297D23AB683,
     0x01B3F153025FE3B4, false},
};

TEST(FpHomeRemainder, AnswersTheX87sNaNsWithTheirFlags) {
    QOR_SKIP_UNDER_VALGRIND();
    for (const RemainderCase& c : CASES) {
        SCOPED_TRACE(c.label);
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomeRemainder(FpFromBits(c.left), FpFromBits(c.right)));
        const bool flagged = FpGuardEnd();
        EXPECT_EQ(bits, c.expected) << std::hex << "0x" << bits;
        EXPECT_EQ(flagged, c.flagged);
    }
}

// The rule as the home header states it, for random payloads and signs.
uint64_t RuleOfTwoNaNs(uint64_t left, uint64_t right) {
    const uint64_t quietLeft = left | FP_QUIET_BIT;
    const uint64_t quietRight = right | FP_QUIET_BIT;
    const uint64_t leftSignificand = quietLeft & ~FP_SIGN_BIT;
    const uint64_t rightSignificand = quietRight & ~FP_SIGN_BIT;
    if (leftSignificand != rightSignificand)
        return leftSignificand > rightSignificand ? quietLeft : quietRight;
    return quietLeft & quietRight; // the positive one where the signs differ
}

TEST(FpHomeRemainder, GivesTheNaNWithTheLargerSignificandForEveryPayload) {
    QOR_SKIP_UNDER_VALGRIND();
    constexpr int PAIRS = 20000;
    std::mt19937_64 random(27);
    for (int i = 0; i < PAIRS; ++i) {
        // a NaN's fraction is never 0; a few high bits vary often, so that
        // ties and near ties come up
        const uint64_t sizes[] = {FP_FRACTION_BITS, 0xF, 0x000F000000000000 | 0x3};
        const uint64_t mask = sizes[i % 3];
        const uint64_t left =
            FP_EXPONENT_BITS | (random() & (mask | FP_SIGN_BIT | FP_QUIET_BIT)) | 1;
        const uint64_t right =
            FP_EXPONENT_BITS | (random() & (mask | FP_SIGN_BIT | FP_QUIET_BIT)) | 1;
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomeRemainder(FpFromBits(left), FpFromBits(right)));
        const bool flagged = FpGuardEnd();
        ASSERT_EQ(bits, RuleOfTwoNaNs(left, right)) << std::hex << left << " % " << right;
        ASSERT_EQ(flagged, (left & FP_QUIET_BIT) == 0 || (right & FP_QUIET_BIT) == 0);
    }
}

// A normal double of random sign, exponent and fraction.
uint64_t NormalBits(std::mt19937_64& random) {
    const uint64_t exponent = random() % FP_HIGHEST_NORMAL_EXPONENT + FP_LOWEST_NORMAL_EXPONENT;
    return (random() & ~FP_EXPONENT_BITS) | (exponent << FP_FRACTION_WIDTH);
}

// For finite operands the remainder is exact, so it is fmod's to the bit.
TEST(FpHomeRemainder, IsTheExactRemainderOfFiniteOperands) {
    QOR_SKIP_UNDER_VALGRIND();
    constexpr int PAIRS = 20000;
    std::mt19937_64 random(37);
    for (int i = 0; i < PAIRS; ++i) {
        const uint64_t left = NormalBits(random);
        const uint64_t right = NormalBits(random);
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomeRemainder(FpFromBits(left), FpFromBits(right)));
        const uint64_t library = FpSettle(std::fmod(FpFromBits(left), FpFromBits(right)));
        FpGuardEnd();
        ASSERT_EQ(bits, library) << std::hex << left << " % " << right;
    }
}

} // namespace
