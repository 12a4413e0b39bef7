/* qorgraph/cpp/pool.hpp: the two process-wide pools (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_POOL_HPP
#define QORGRAPH_CPP_POOL_HPP

#include "../../qorgraph.h"
#include "checks.hpp"
#include "core.hpp"

#include <string_view>

namespace qorgraph {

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
// The pooled copy of the bytes, pooling them first when none is.
inline const char* intern(std::string_view bytes) noexcept {
    return MPAlloc(detail::BytesOf(bytes), detail::LengthOf(bytes));
}
// The pooled copy of equal bytes, or nullptr.
inline const char* find(std::string_view bytes) noexcept {
    return MemPoolGet(detail::BytesOf(bytes), detail::LengthOf(bytes));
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

// The keyed pool: byte strings with a pointer-wide value each.
namespace keyed {
struct Hit {
    const char* copy; // the pooled copy, nullptr when there is none
    unsigned long value;
    explicit operator bool() const noexcept { return copy != nullptr; }
};
inline void insert(std::string_view bytes, void* value) noexcept {
    AslPoolInsert(detail::BytesOf(bytes), detail::LengthOf(bytes), value);
}
// The first equal string and its value; an empty Hit when there is none.
inline Hit find(std::string_view bytes) noexcept {
    Hit hit{nullptr, 0};
    hit.copy = AslPoolGet(detail::BytesOf(bytes), detail::LengthOf(bytes), &hit.value);
    return hit;
}
} // namespace keyed

} // namespace qorgraph

#endif // QORGRAPH_CPP_POOL_HPP
