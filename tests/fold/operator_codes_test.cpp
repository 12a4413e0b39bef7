// Each operator code pinned to the number a front end writes into an
// OPERATOR node, and the public lists of folded codes against those numbers.
// The binary folder's matrix is checked against its list when it compiles
// (fold/binary.cpp); that every enumerator is in a list is checked by
// operator_list.cmake; the matrix test has a row for each listed code.
#include <qorgraph/fold.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

struct Pin {
    int code;
    int number; // as the system's operator table gives it
};

// Single-character operators are their ASCII codes, the others count from 334.
constexpr Pin BINARY_PINS[] = {
    {OP_DOLLAR, '$'},   {OP_MODULO, '%'},      {OP_MULTIPLY, '*'},   {OP_ADD, '+'},
    {OP_SUBTRACT, '-'}, {OP_DIVIDE, '/'},      {OP_LESS, '<'},       {OP_GREATER, '>'},
    {OP_POWER, 334},    {OP_EXACT_EQUAL, 343}, {OP_AND, 344},        {OP_OR, 345},
    {OP_EQUAL, 347},    {OP_NOT_EQUAL, 348},   {OP_LESS_EQUAL, 349}, {OP_GREATER_EQUAL, 350},
};
constexpr Pin UNARY_PINS[] = {{OP_NOT, 346}, {OP_UNARY_PLUS, 369}, {OP_UNARY_MINUS, 370}};

constexpr int BINARY_CODES[] = {QOR_BINARY_OPERATOR_CODES};
constexpr int UNARY_CODES[] = {QOR_UNARY_OPERATOR_CODES};

template <size_t N, size_t M>
void ExpectPinned(const int (&codes)[N], const Pin (&pins)[M]) {
    ASSERT_EQ(N, M) << "one pin for each listed code";
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE("list entry " + std::to_string(i));
        EXPECT_EQ(codes[i], pins[i].code) << "the list and the pins in the same order";
        EXPECT_EQ(pins[i].code, pins[i].number) << "the code's number";
        if (i > 0) {
            EXPECT_LT(codes[i - 1], codes[i]) << "the list in increasing order";
        }
    }
}

TEST(OperatorCodes, EachBinaryCodeHasTheSystemsNumber) {
    ExpectPinned(BINARY_CODES, BINARY_PINS);
}

TEST(OperatorCodes, EachUnaryCodeHasTheSystemsNumber) {
    ExpectPinned(UNARY_CODES, UNARY_PINS);
}

TEST(OperatorCodes, NoCodeIsBothBinaryAndUnary) {
    for (const int binary : BINARY_CODES)
        EXPECT_EQ(std::find(std::begin(UNARY_CODES), std::end(UNARY_CODES), binary),
                  std::end(UNARY_CODES))
            << binary;
}

} // namespace
