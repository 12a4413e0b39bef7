// The library's own invariants, asserted where the checked, sanitizer and
// fuzz builds run and free in Release: QOR_ASSERT. Beside it the one way the
// library reports a broken precondition and stops, which the checked build's
// export checks (graph/checked.h) use as well. Whether AddressSanitizer is on is
// asked in util/sanitizer.h.
#ifndef QORGRAPH_UTIL_ASSERT_H
#define QORGRAPH_UTIL_ASSERT_H

#include "util/sanitizer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// On with QOR_CHECKED and under AddressSanitizer (the sanitizer presets and
// the fuzz preset), off otherwise.
#if defined(QOR_CHECKED) || defined(QOR_ADDRESS_SANITIZER)
#define QOR_ASSERTIONS 1
#endif

#pragma GCC visibility push(hidden)

// Prints `qorgraph: <where>: <what>` as one line on standard error and
// aborts. Out of line and cold: it is reached only by a mistake.
__attribute__((noreturn, cold, noinline, format(printf, 2, 3))) inline void
QorFail(const char* where, const char* format, ...) {
    std::fprintf(stderr, "qorgraph: %s: ", where);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

#pragma GCC visibility pop

#if defined(QOR_ASSERTIONS)
#define QOR_ASSERT(condition)                                                                      \
    ((condition) ? static_cast<void>(0)                                                            \
                 : QorFail("assertion failed", "%s (%s:%d)", #condition, __FILE__, __LINE__))
#else
#define QOR_ASSERT(condition) static_cast<void>(sizeof(condition))
#endif

#endif // QORGRAPH_UTIL_ASSERT_H
