/* qorgraph/cpp/kept.hpp: texts and records the caller keeps alive (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_KEPT_HPP
#define QORGRAPH_CPP_KEPT_HPP

#include "../../qorgraph.h"

#include <string>

namespace qorgraph {

// ---- texts and records whose lifetime the caller keeps ---------------------

// A zero-terminated text that the caller keeps alive as long as the nodes
// that point at it are read.
class KeptText {
  public:
    constexpr const char* get() const noexcept { return text_; }

  private:
    constexpr explicit KeptText(const char* text) noexcept : text_(text) {}
    friend constexpr KeptText caller_keeps(const char* text) noexcept;
    friend class KeptBuffer;
    const char* text_;
};

// A writable, zero-terminated buffer that the caller keeps alive; the string
// constructors may convert it in place, keeping its length. While a
// conversion option is set it must be the caller's own: never a pooled copy
// (a folded node's text, what pool::intern answered) nor a type's name.
class KeptBuffer {
  public:
    constexpr char* get() const noexcept { return text_; }
    constexpr operator KeptText() const noexcept { return KeptText(text_); }

  private:
    constexpr explicit KeptBuffer(char* text) noexcept : text_(text) {}
    friend constexpr KeptBuffer caller_keeps(char* text) noexcept;
    char* text_;
};

// A REAL64 record that the caller keeps alive.
class KeptReal {
  public:
    constexpr REAL64* get() const noexcept { return real_; }

  private:
    constexpr explicit KeptReal(REAL64* real) noexcept : real_(real) {}
    friend constexpr KeptReal caller_keeps(REAL64* real) noexcept;
    REAL64* real_;
};

constexpr KeptText caller_keeps(const char* text) noexcept {
    return KeptText(text);
}
constexpr KeptBuffer caller_keeps(char* text) noexcept {
    return KeptBuffer(text);
}
// A std::string is a writable, zero-terminated buffer; it must not be
// changed or reallocated while nodes point into it.
inline KeptBuffer caller_keeps(std::string& text) noexcept {
    return caller_keeps(text.data());
}
constexpr KeptReal caller_keeps(REAL64* real) noexcept {
    return KeptReal(real);
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_KEPT_HPP
