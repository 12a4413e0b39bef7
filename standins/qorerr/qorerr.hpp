/*
 * qorerr.hpp: the stand-in error library's warnings through a C++ callable
 * (C++17, header-only), for programs that use the stand-ins.
 *
 * A WarningScope routes every Zm4Warning of its lifetime to its callable,
 * through QorerrSetWarningHandler. Scopes nest: the inner one has the
 * warnings until it ends, then the outer one has them again; when the last
 * ends, the stand-in's default printing is back. The callable is called from
 * inside the library and must not throw (the program terminates if it does).
 */
#ifndef QORERR_HPP
#define QORERR_HPP

#include "qorerr.h"

#include <functional>
#include <utility>

namespace qorgraph {

// What Zm4Warning is given: a warning code (QOR_WARNING_* of qorgraph/api.h)
// and the source line of the node it is about; the texts are null and extra
// is 0 from qorgraph, and are passed on as they come.
struct Warning {
    int code;
    const char* text1;
    int line;
    const char* text2;
    int extra;
};

class WarningScope {
  public:
    explicit WarningScope(std::function<void(const Warning&)> handler) noexcept
        : handler_(std::move(handler)), outer_(std::exchange(Current(), this)) {
        QorerrSetWarningHandler(&WarningScope::Forward);
    }
    ~WarningScope() {
        Current() = outer_;
        QorerrSetWarningHandler(outer_ != nullptr ? &WarningScope::Forward : nullptr);
    }
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

  private:
    // The innermost scope alive, one for the process (one thread at a time).
    static WarningScope*& Current() noexcept {
        static WarningScope* current = nullptr;
        return current;
    }
    static void QORERR_CALL Forward(int code, char* text1, int line, char* text2,
                                    int extra) noexcept {
        WarningScope* scope = Current();
        if (scope != nullptr && scope->handler_)
            scope->handler_(Warning{code, text1, line, text2, extra});
    }

    std::function<void(const Warning&)> handler_;
    WarningScope* outer_;
};

} // namespace qorgraph

#endif // QORERR_HPP
