// The character-set conversions of literal texts.
#include "charset.h"

#if defined(_WIN32)

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void HostOemToAnsi(char* text) {
    OemToCharA(text, text);
}
void HostAnsiToOem(char* text) {
    CharToOemA(text, text);
}

#else

#include <array>
#include <cstdint>

namespace {

// Bytes below this are ASCII in both sets and never change.
constexpr unsigned kFirstHighByte = 0x80;
constexpr unsigned kHighBytes = 0x100 - kFirstHighByte;
constexpr char kUnmappable = '?';

using HighTable = std::array<char16_t, kHighBytes>;
using ByteMap = std::array<unsigned char, kHighBytes>;

// Unicode characters of the bytes 0x80-0xFF of code page 437.
constexpr HighTable kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Unicode characters of the bytes 0x80-0xFF of Windows-1252; 0 where the
// code page leaves a byte undefined.
constexpr HighTable kCp1252 = [] {
    HighTable table{};
    constexpr char16_t kControlRange[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98
    };
    for (unsigned i = 0; i < 32; ++i)
        table[i] = kControlRange[i];
    for (unsigned i = 32; i < kHighBytes; ++i) // 0xA0-0xFF are Latin-1
        table[i] = static_cast<char16_t>(kFirstHighByte + i);
    return table;
}();

// For each high byte of `from`, the byte of `to` with the same character.
constexpr ByteMap Translation(const HighTable& from, const HighTable& to) {
    ByteMap map{};
    for (unsigned i = 0; i < kHighBytes; ++i) {
        map[i] = static_cast<unsigned char>(kUnmappable);
        if (from[i] == 0)
            continue;
        for (unsigned j = 0; j < kHighBytes; ++j) {
            if (to[j] == from[i]) {
                map[i] = static_cast<unsigned char>(kFirstHighByte + j);
                break;
            }
        }
    }
    return map;
}

constexpr ByteMap kOemToAnsi = Translation(kCp437, kCp1252);
constexpr ByteMap kAnsiToOem = Translation(kCp1252, kCp437);

static_assert(kOemToAnsi[0x81 - kFirstHighByte] == 0xFC, "u-umlaut");
static_assert(kAnsiToOem[0xE9 - kFirstHighByte] == 0x82, "e-acute");

void Translate(char* text, const ByteMap& map) {
    for (auto* byte = reinterpret_cast<unsigned char*>(text); *byte != 0; ++byte) {
        if (*byte >= kFirstHighByte)
            *byte = map[*byte - kFirstHighByte];
    }
}

} // namespace

void HostOemToAnsi(char* text) {
    Translate(text, kOemToAnsi);
}
void HostAnsiToOem(char* text) {
    Translate(text, kAnsiToOem);
}

#endif
