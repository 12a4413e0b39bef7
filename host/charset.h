// In-place conversion of a zero-terminated text between the OEM character set
// (code page 437) and the ANSI one (Windows-1252); the text keeps its length.
// On Windows these are user32's OemToCharA and CharToOemA. Elsewhere two
// tables answer, byte for byte, what those calls answer: through Unicode with
// Windows' best fit, so a character the other set lacks becomes a look-alike
// (the OEM light shade 0xB0 the ANSI broken bar 0xA6, the box line 0xC4 '-')
// and '?' only where Windows has none. Bytes below 0x80 never change.
#ifndef QORGRAPH_HOST_CHARSET_H
#define QORGRAPH_HOST_CHARSET_H

#pragma GCC visibility push(hidden)

// One entry per byte value.
constexpr unsigned HOST_CHARSET_BYTES = 256;
using HostCharsetTable = unsigned char[HOST_CHARSET_BYTES];

// The byte each byte becomes. Compiled for every target, so that the Windows
// build can check them against the system's calls.
extern const HostCharsetTable HOST_OEM_TO_ANSI;
extern const HostCharsetTable HOST_ANSI_TO_OEM;

void HostOemToAnsi(char* text);
void HostAnsiToOem(char* text);

// Converts `text` by `table` up to its terminating zero, on every target.
void HostTranslateText(char* text, const HostCharsetTable& table);

#pragma GCC visibility pop

#endif // QORGRAPH_HOST_CHARSET_H
