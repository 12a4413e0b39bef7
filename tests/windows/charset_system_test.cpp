// The character-set tables against the system's own conversions: on Windows
// the library calls user32, elsewhere it uses the tables, and both must give
// the same bytes for every byte value in both directions.
#include "host/charset.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The code pages the tables stand for.
constexpr UINT OEM_CODE_PAGE = 437;
constexpr UINT ANSI_CODE_PAGE = 1252;

using SystemConversion = BOOL(WINAPI*)(LPCSTR, LPSTR);

struct Direction {
    const char* name;
    SystemConversion system;
    const HostCharsetTable& table;
};

const Direction DIRECTIONS[] = {
    {"OemToCharA", OemToCharA, HOST_OEM_TO_ANSI},
    {"CharToOemA", CharToOemA, HOST_ANSI_TO_OEM},
};

class CharsetSystem : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetOEMCP(), OEM_CODE_PAGE);
        ASSERT_EQ(GetACP(), ANSI_CODE_PAGE);
    }
};

// One byte at a time, into a second buffer as well as in place, as the
// library calls it.
TEST_F(CharsetSystem, EveryByteConvertsAsTheTableSays) {
    for (const Direction& d : DIRECTIONS) {
        for (unsigned byte = 1; byte < HOST_CHARSET_BYTES; ++byte) {
            const char text[] = {static_cast<char>(byte), '\0'};
            char copy[] = {'\0', '\0'};
            char inPlace[] = {text[0], '\0'};
            d.system(text, copy);
            d.system(inPlace, inPlace);
            const unsigned expected = d.table[byte];
            EXPECT_EQ(static_cast<unsigned char>(copy[0]), expected)
                << d.name << " of 0x" << std::hex << byte;
            EXPECT_EQ(static_cast<unsigned char>(inPlace[0]), expected)
                << d.name << " of 0x" << std::hex << byte;
            EXPECT_EQ(copy[1], '\0');
        }
        EXPECT_EQ(d.table[0], 0u);
    }
}

// All 255 nonzero bytes as one text: the system's answer and the table's
// translation are the same text, and so is the library's own conversion.
TEST_F(CharsetSystem, AWholeTextConvertsAsTheTableSays) {
    std::string all;
    for (unsigned byte = 1; byte < HOST_CHARSET_BYTES; ++byte)
        all += static_cast<char>(byte);
    std::string bySystem[2] = {all, all};
    std::string byTable[2] = {all, all};
    std::string byLibrary[2] = {all, all};
    for (int i = 0; i < 2; ++i) {
        DIRECTIONS[i].system(bySystem[i].data(), bySystem[i].data());
        HostTranslateText(byTable[i].data(), DIRECTIONS[i].table);
    }
    HostOemToAnsi(byLibrary[0].data());
    HostAnsiToOem(byLibrary[1].data());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(byTable[i], bySystem[i]) << DIRECTIONS[i].name;
        EXPECT_EQ(byLibrary[i], bySystem[i]) << DIRECTIONS[i].name;
    }
}

} // namespace
