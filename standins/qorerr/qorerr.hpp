/*
 * qorerr.hpp: the stand-in error library's warnings through a C++ callable
 * (C++17, header-only), for programs that use the stand-ins.
 *
 * A WarningScope routes every Zm4Warning of its lifetime to its callable,
 * through QorerrSetWarningHandler. The latest scope alive has the warnings:
 * scopes may end in any order, and a scope that ends leaves the others as
 * they were (one made inside another and ended after it, or a scope held
 * on the heap, is never called after its end). When the last ends, the
 * stand-in's default printing is back. The callable is called from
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
        : handler_(std::move(handler)), outer_(std::exchange(Latest(), this)) {
        if (outer_ != nullptr)
            outer_->inner_ = this;
        QorerrSetWarningHandler(&WarningScope::Forward);
    }
    // Unlinks the scope wherever it stands among the scopes alive.
    ~WarningScope() {
        if (inner_ != nullptr)
            inner_->outer_ = outer_;
        else
            Latest() = outer_;
        if (outer_ != nullptr)
            outer_->inner_ = inner_;
        QorerrSetWarningHandler(Latest() != nullptr ? &WarningScope::Forward : nullptr);
    }
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

  private:
    // The latest scope alive, one for the process (one thread at a time);
    // the scopes alive are linked from it through outer_.
    static WarningScope*& Latest() noexcept {
        static WarningScope* latest = nullptr;
        return latest;
    }
    static void QORERR_CALL Forward(int code, char* text1, int line, char* text2,
                                    int extra) noexcept {
        WarningScope* scope = Latest();
        if (scope != nullptr && scope->handler_)
            scope->handler_(Warning{code, text1, line, text2, extra});
    }

    std::function<void(const Warning&)> handler_;
    WarningScope* outer_;           // the scope made before this one, still alive
    WarningScope* inner_ = nullptr; // the one made after it, still alive
};

} // namespace qorgraph

#endif // QORERR_HPP
