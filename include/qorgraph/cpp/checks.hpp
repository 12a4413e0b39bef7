/* qorgraph/cpp/checks.hpp: the checks of the C++ interface (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_CHECKS_HPP
#define QORGRAPH_CPP_CHECKS_HPP

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if !defined(QORGRAPH_HPP_CHECKS)
#if defined(QOR_CHECKED) || !defined(NDEBUG)
#define QORGRAPH_HPP_CHECKS 1
#else
#define QORGRAPH_HPP_CHECKS 0
#endif
#endif

namespace qorgraph {

namespace detail {

[[noreturn]] inline void Report(const char* where, const char* what) noexcept {
    std::fprintf(stderr, "qorgraph.hpp: %s: %s\n", where, what);
    std::fflush(stderr);
    std::abort();
}

// A typed reader on a node whose value word holds something else.
[[noreturn]] inline void ReportNodeType(const char* where, uint32_t index,
                                        const char* type) noexcept {
    std::fprintf(stderr, "qorgraph.hpp: %s: node %lu is of type %s\n", where,
                 static_cast<unsigned long>(index), type != nullptr ? type : "?");
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const char* where, const char* what) noexcept {
#if QORGRAPH_HPP_CHECKS
    if (!holds)
        Report(where, what);
#else
    (void)holds;
    (void)where;
    (void)what;
#endif
}

// What the checks count across the process: the PoolScopes alive (a fold
// needs one) and the graphs alive (a pool deleted under one is reported).
struct Census {
    long poolScopes;
    long graphs;
};
inline Census census{};

// The settings of QORGRAPH_HPP_CHECKS that the program's units were built
// with, one bit each. The setting changes the inline bodies of the whole
// header, so two units built with different settings would share one body of
// each function, picked by the linker, and a handle made by one would be read
// by the other's checks. Each unit registers its setting before main (or when
// its shared library is loaded) and the second setting to arrive is reported.
// Shared libraries that keep their symbols to themselves (Windows DLLs, or ELF
// ones linked with hidden visibility) each count alone, and do not clash.
enum SettingBit : unsigned { SETTING_OFF = 1u, SETTING_ON = 2u };
inline unsigned settingsSeen = 0; // constant-initialised: set before any unit registers

inline bool RegisterSetting(unsigned bit) noexcept {
    settingsSeen |= bit;
    if (settingsSeen == (SETTING_OFF | SETTING_ON))
        Report("start-up", "units built with QORGRAPH_HPP_CHECKS on and off meet in one program; "
                           "build every unit with the same setting");
    return true;
}
// One variable per setting, so the two never share a definition.
#if QORGRAPH_HPP_CHECKS
inline const bool checksOnRegistered = RegisterSetting(SETTING_ON);
#else
inline const bool checksOffRegistered = RegisterSetting(SETTING_OFF);
#endif

} // namespace detail

} // namespace qorgraph

#endif // QORGRAPH_CPP_CHECKS_HPP
