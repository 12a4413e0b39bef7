// ASCII case folding, the one rule the library compares names by: only the
// 26 ASCII capitals fold, and every other byte, 0x80 and up included, stands
// for itself whatever the locale or the C library. Written out because the C
// libraries' own case-insensitive comparison differs between POSIX and
// Windows; constexpr so that tables ordered by it are checked at build time.
#ifndef QORGRAPH_UTIL_ASCII_H
#define QORGRAPH_UTIL_ASCII_H

#pragma GCC visibility push(hidden)

// `byte` with an ASCII capital turned into its small letter.
constexpr unsigned char AsciiLower(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The order of two zero-terminated texts up to ASCII case: negative, 0 or
// positive, the bytes taken as unsigned after folding.
constexpr int AsciiCompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int left = AsciiLower(static_cast<unsigned char>(*a));
        const int right = AsciiLower(static_cast<unsigned char>(*b));
        if (left != right || left == 0)
            return left - right;
    }
}

#pragma GCC visibility pop

#endif // QORGRAPH_UTIL_ASCII_H
