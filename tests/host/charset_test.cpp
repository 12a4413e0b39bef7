#include "host/charset.h"

#include <gtest/gtest.h>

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

#if !defined(_WIN32)
TEST(Charset, CharactersTheOtherSetLacksBecomeQuestionMarks) {
    EXPECT_EQ(OemToAnsi("\xB0\xC4\xE0"), "???"); // shade, box line, alpha
    EXPECT_EQ(AnsiToOem("\x80\x81\xA6"), "???"); // euro, undefined, broken bar
    EXPECT_EQ(OemToAnsi("a\xB0z").size(), 3u);   // the length never changes
}
#endif

} // namespace
