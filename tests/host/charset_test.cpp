#include "host/charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

std::string OemToAnsi(std::string text) {
    HostOemToAnsi(text.data());
    return text;
}

std::string AnsiToOem(std::string text) {
    HostAnsiToOem(text.data());
    return text;
}

std::string Byte(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

TEST(Charset, AsciiNeverChanges) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(OemToAnsi(ascii), ascii);
    EXPECT_EQ(AnsiToOem(ascii), ascii);
}

TEST(Charset, HighBytesMapToTheSameCharacterInTheOtherSet) {
    struct Pair {
        const char* oem;
        const char* ansi;
    } pairs[] = {
        {"\x81", "\xFC"}, // u-umlaut
        {"\x82", "\xE9"}, // e-acute
        {"\x9C", "\xA3"}, // pound sign
        {"\xE1", "\xDF"}, // sharp s
        {"\xF8", "\xB0"}, // degree sign
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(OemToAnsi(p.oem), p.ansi);
        EXPECT_EQ(AnsiToOem(p.ansi), p.oem);
    }
}

// A character the other set lacks becomes a look-alike, as Windows' best fit
// chooses it; '?' only where there is none. On Windows these are the system's
// own answers, so the cases hold there as well.
TEST(Charset, CharactersTheOtherSetLacksBecomeLookAlikes) {
    struct Case {
        unsigned from;
        unsigned to;
        const char* what;
    };
    const Case oemToAnsi[] = {
        {0xB0, 0xA6, "light shade -> broken bar"},
        {0xB2, 0xA6, "dark shade -> broken bar"},
        {0xDB, 0xA6, "full block -> broken bar"},
        {0xB3, 0xA6, "vertical box line -> broken bar"},
        {0xBA, 0xA6, "double vertical line -> broken bar"},
        {0xC4, '-', "horizontal box line"},
        {0xCD, '-', "double horizontal line"},
        {0xC1, '-', "up and horizontal"},
        {0xDA, '+', "down and right corner"},
        {0xC5, '+', "cross"},
        {0xBC, '+', "double up and left corner"},
        {0xDC, '_', "lower half block"},
        {0xDF, 0xAF, "upper half block -> macron"},
        {0xE0, 'a', "alpha"},
        {0xE4, 'S', "capital sigma"},
        {0xEC, '8', "infinity"},
        {0xF7, 0x98, "almost equal -> small tilde"},
        {0x9E, 'P', "peseta sign"},
        {0xA9, 0xAC, "reversed not sign -> not sign"},
    };
    const Case ansiToOem[] = {
        {0xC0, 'A', "A grave"},
        {0xC3, 'A', "A tilde"},
        {0xCA, 'E', "E circumflex"},
        {0xE3, 'a', "a tilde"},
        {0xF5, 'o', "o tilde"},
        {0xD8, 'O', "O stroke"},
        {0xFD, 'y', "y acute"},
        {0x8A, 'S', "S caron"},
        {0x9F, 'Y', "Y diaeresis"},
        {0xA6, 0xDD, "broken bar -> left half block"},
        {0x87, 0xD8, "double dagger -> box cross"},
        {0x95, 0x07, "bullet -> the glyph of 0x07"},
        {0xA7, 0x15, "section sign -> the glyph of 0x15"},
        {0x93, '"', "left double quotation mark"},
        {0x97, '-', "em dash"},
        {0xAD, '-', "soft hyphen"},
        {0x80, '?', "euro sign: no look-alike"},
        {0x81, '?', "undefined in 1252"},
        {0x9D, '?', "undefined in 1252"},
    };
    for (const Case& c : oemToAnsi)
        EXPECT_EQ(OemToAnsi(Byte(c.from)), Byte(c.to)) << std::hex << c.from << ": " << c.what;
    for (const Case& c : ansiToOem)
        EXPECT_EQ(AnsiToOem(Byte(c.from)), Byte(c.to)) << std::hex << c.from << ": " << c.what;
}

// The OEM bytes 0x80-0xFF whose character Windows-1252 holds too: the
// accented letters, currency signs and symbols of 0x80-0xAF but the peseta
// (0x9E) and the reversed not sign (0xA9), and these few above.
constexpr unsigned char SHARED_ABOVE_AF[] = {
    0xE1, 0xE6, 0xF1, 0xF6, 0xF8, 0xFA, 0xFD, 0xFF, // sharp s, micro, plus-minus, division,
                                                    // degree, middle dot, squared, no-break space
};

bool BothSetsHold(unsigned oem) {
    if (oem >= 0x80 && oem <= 0xAF)
        return oem != 0x9E && oem != 0xA9;
    return std::find(std::begin(SHARED_ABOVE_AF), std::end(SHARED_ABOVE_AF), oem) !=
           std::end(SHARED_ABOVE_AF);
}

// A byte both sets hold goes to a high ANSI byte and comes back unchanged.
TEST(Charset, BytesBothSetsHoldRoundTrip) {
    for (unsigned oem = 0x80; oem < HOST_CHARSET_BYTES; ++oem) {
        if (!BothSetsHold(oem))
            continue;
        const std::string ansi = OemToAnsi(Byte(oem));
        EXPECT_GE(static_cast<unsigned char>(ansi[0]), 0x80u) << std::hex << oem;
        EXPECT_EQ(AnsiToOem(ansi), Byte(oem)) << std::hex << oem;
    }
}

TEST(Charset, ATextIsConvertedUpToItsZeroAndKeepsItsLength) {
    char text[] = "a\xB0\xC4z\0\xB0";
    HostOemToAnsi(text);
    EXPECT_EQ(std::string(text, sizeof text), std::string("a\xA6-z\0\xB0", sizeof text));
    char empty[] = "";
    HostAnsiToOem(empty);
    EXPECT_EQ(empty[0], '\0');
}

} // namespace
