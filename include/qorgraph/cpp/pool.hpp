/* qorgraph/cpp/pool.hpp: the two process-wide pools (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_POOL_HPP
#define QORGRAPH_CPP_POOL_HPP

#include "../../qorgraph.h"
#include "checks.hpp"

#include <cstddef>
#include <string_view>

namespace qorgraph {

namespace detail {

static_assert(sizeof(unsigned long) >= sizeof(size_t), "a string's length fits the C length");

inline const char* BytesOf(std::string_view bytes) noexcept {
    return bytes.data() != nullptr ? bytes.data() : "";
}
inline unsigned long LengthOf(std::string_view bytes) noexcept {
    return static_cast<unsigned long>(bytes.size());
}

} // namespace detail

// The interning pool for the length of a scope. Deletes the pool at the end
// only when its own MemPoolInit created it.
class PoolScope {
  public:
    PoolScope() noexcept : created_(MemPoolInit() == 1) { ++detail::census.poolScopes; }
    ~PoolScope() {
        --detail::census.poolScopes;
        if (!created_)
            return;
        detail::Check(detail::census.graphs == 0, "PoolScope::~PoolScope",
                      "the pool is deleted while a graph that may point into it is alive");
        MemPoolDelete();
    }
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

    // Whether this scope created the pool (and so deletes it).
    bool created() const noexcept { return created_; }

  private:
    bool created_;
};

// The keyed pool for the length of a scope, as PoolScope.
class KeyedPoolScope {
  public:
    KeyedPoolScope() noexcept : created_(AslPoolInit() == 1) {}
    ~KeyedPoolScope() {
        if (created_)
            AslPoolDelete();
    }
    KeyedPoolScope(const KeyedPoolScope&) = delete;
    KeyedPoolScope& operator=(const KeyedPoolScope&) = delete;

    bool created() const noexcept { return created_; }

  private:
    bool created_;
};

// The interning pool's operations on byte strings (no terminator added or
// expected). A pooled copy belongs to the pool: never change or free it.
namespace pool {
// The pooled copy of the bytes, pooling them first when none is: as long as
// the bytes, with no terminator of its own.
inline std::string_view intern(std::string_view bytes) noexcept {
    return {MPAlloc(detail::BytesOf(bytes), detail::LengthOf(bytes)), bytes.size()};
}
// The pooled copy of equal bytes; an empty view whose data() is nullptr when
// there is none.
inline std::string_view find(std::string_view bytes) noexcept {
    const char* copy = MemPoolGet(detail::BytesOf(bytes), detail::LengthOf(bytes));
    return copy != nullptr ? std::string_view(copy, bytes.size()) : std::string_view();
}
// Adds a copy without looking for an equal one first.
inline void insert(std::string_view bytes) noexcept {
    MemPoolInsert(detail::BytesOf(bytes), detail::LengthOf(bytes));
}
// Releases the pooled copy of equal bytes, if there is one.
inline void release(std::string_view bytes) noexcept {
    MPFree(detail::BytesOf(bytes), detail::LengthOf(bytes));
}
} // namespace pool

// The keyed pool: byte strings with a pointer each, given and answered as a
// void* both ways (the pool keeps it at pointer width).
namespace keyed {
static_assert(sizeof(unsigned long) >= sizeof(void*), "the keyed pool's word holds a pointer");

struct Hit {
    std::string_view copy; // the pooled copy; data() is nullptr when there is none
    void* value;
    explicit operator bool() const noexcept { return copy.data() != nullptr; }
};
inline void insert(std::string_view bytes, void* value) noexcept {
    AslPoolInsert(detail::BytesOf(bytes), detail::LengthOf(bytes), value);
}
// The first equal string and its value; an empty Hit when there is none.
inline Hit find(std::string_view bytes) noexcept {
    unsigned long word = 0;
    const char* copy = AslPoolGet(detail::BytesOf(bytes), detail::LengthOf(bytes), &word);
    if (copy == nullptr)
        return {std::string_view(), nullptr};
    return {std::string_view(copy, bytes.size()), reinterpret_cast<void*>(word)};
}
} // namespace keyed

} // namespace qorgraph

#endif // QORGRAPH_CPP_POOL_HPP
