/*
 * Checks case folding that is limited to ASCII, first over all 256 byte values and then through
 * the ordering of string pairs.
 */
#include "util/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiLower, OnlyTheAsciiCapitalsFold) {
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and never end the
    // loop.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const bool capital = byte >= 'A' && byte <= 'Z';
        EXPECT_EQ(AsciiLower(static_cast<unsigned char>(byte)), capital ? byte + 0x20 : byte)
            << "byte " << byte;
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int sign; // of the answer
};

TEST(AsciiCompareNoCase, OrdersByFoldedUnsignedBytes) {
    const CompareCase cases[] = {
        {"CHR", "chr", 0},  {"Chr", "cHR", 0},    {"", "", 0},
        {"ASC", "CHR", -1}, {"chr", "ASC", 1},    {"CH", "CHR", -1},
        {"CHR", "CH", 1},   {"\xC4", "\xE4", -1}, // above 0x7F nothing folds
        {"\xE4", "A", 1},   {"[", "a", -1},       // '[' sorts below the small letters
        {"_", "A", -1},
    };
    for (const CompareCase& c : cases) {
        const int answer = AsciiCompareNoCase(c.a, c.b);
        // Reduces the answer to -1, 0 or 1, so the test fixes its sign and not its size.
        EXPECT_EQ((answer > 0) - (answer < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

} // namespace
