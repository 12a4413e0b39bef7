/* qorgraph/cpp/core.hpp: what a Graph shares with its tables and handles (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_CORE_HPP
#define QORGRAPH_CPP_CORE_HPP

#include "../../qorgraph.h"
#include "checks.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorgraph {

namespace detail {

// Copies a graph keeps for its nodes: bump blocks that never move, all
// released together at the graph's reset or deletion.
class Owned {
  public:
    void* Take(size_t bytes, size_t align) noexcept {
        size_t at = (used_ + align - 1) / align * align;
        if (bytes > OWNED_BLOCK / 4) {
            blocks_.push_back(std::make_unique<char[]>(bytes));
            return blocks_.back().get();
        }
        if (block_ == nullptr || at + bytes > OWNED_BLOCK) {
            blocks_.push_back(std::make_unique<char[]>(OWNED_BLOCK));
            block_ = blocks_.back().get();
            at = 0;
        }
        used_ = at + bytes;
        return block_ + at;
    }
    char* Text(std::string_view text) noexcept {
        char* copy = static_cast<char*>(Take(text.size() + 1, 1));
        if (!text.empty())
            std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }

  private:
    // Bytes of each shared block; a copy above a quarter of it gets its own.
    static constexpr size_t OWNED_BLOCK = 4096;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_ = nullptr;
    size_t used_ = 0;
};

// The stores of owned copies a graph's nodes may point into: its own, and
// those of the graphs it cloned from (a clone shares its source's texts and
// records). A store lives as long as any graph that holds it; a reset or the
// deletion lets go of the graph's stores, and a store no other graph holds is
// released then.
using Store = std::shared_ptr<Owned>;

// What a Graph and its tables share; it stays where it is when the Graph
// object moves, so handles and tables keep pointing at it. It lives as long
// as the Graph or any of its tables.
struct GraphCore {
    _sgraph* raw;
    uint32_t resets;
    uint32_t stamp;      // what the handles made since the last reset carry; 0 without checks
    uint32_t firstStamp; // the stamp the graph was made with: older handles are of another graph
    uint32_t refs;
    std::vector<_stable*> tables;
    Store owned;                 // made when the first copy is taken
    std::vector<Store> borrowed; // the stores of the graphs cloned from, since the last reset
};

// The graph's own store, made on first use.
inline Owned& OwnStore(GraphCore* core) {
    if (!core->owned)
        core->owned = std::make_shared<Owned>();
    return *core->owned;
}

inline void Borrow(GraphCore* core, const Store& store) {
    if (!store || store == core->owned)
        return;
    for (const Store& held : core->borrowed) {
        if (held == store)
            return;
    }
    core->borrowed.push_back(store);
}

// After a clone from `source` into `target`: the target holds every store the
// source's nodes may point into, so the copies outlive the source's reset or
// deletion.
inline void ShareStores(GraphCore* target, const GraphCore* source) {
    if (source == target)
        return;
    Borrow(target, source->owned);
    for (const Store& store : source->borrowed)
        Borrow(target, store);
}

// At a reset or deletion: the graph's nodes point at none of its copies now.
// A store no other graph holds goes; the next copy makes a new one.
inline void LetGoOfStores(GraphCore* core) noexcept {
    core->borrowed.clear();
    core->owned.reset();
}

// The handles' stamps: with the checks, each graph and each reset takes a
// number no graph of the process had before, so a handle of a deleted graph
// whose record's address came back is told by its stamp, older than the new
// graph's first. Without them a handle carries 0 and nothing reads it: build
// every unit of a program with the same QORGRAPH_HPP_CHECKS.
inline uint32_t NewStamp() noexcept {
#if QORGRAPH_HPP_CHECKS
    static uint32_t last = 0;
    return ++last;
#else
    return 0;
#endif
}

// The graphs alive, by their record: for the checks of a handle, and for a
// clone to find the stores of its source.
inline std::unordered_map<const _sgraph*, GraphCore*>& LiveGraphs() {
    static std::unordered_map<const _sgraph*, GraphCore*> live;
    return live;
}

inline void Release(GraphCore* core) noexcept {
    if (--core->refs == 0)
        delete core;
}

// What every input iterator of these ranges has alike: its types, the
// postfix step and != from the iterator's own prefix step and ==.
template <typename Iterator, typename Value>
struct InputIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = const Value*;
    using reference = Value;

    friend Iterator operator++(Iterator& at, int) noexcept {
        Iterator before = at;
        ++at;
        return before;
    }
    friend bool operator!=(const Iterator& a, const Iterator& b) noexcept { return !(a == b); }
};

} // namespace detail

} // namespace qorgraph

#endif // QORGRAPH_CPP_CORE_HPP
