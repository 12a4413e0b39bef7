/* qorgraph/cpp/core.hpp: what a Graph shares with its tables and handles (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_CORE_HPP
#define QORGRAPH_CPP_CORE_HPP

#include "../../qorgraph.h"
#include "checks.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorgraph {

namespace detail {

static_assert(sizeof(unsigned long) >= sizeof(size_t), "a string's length fits the C length");

inline const char* BytesOf(std::string_view bytes) noexcept {
    return bytes.data() != nullptr ? bytes.data() : "";
}
inline unsigned long LengthOf(std::string_view bytes) noexcept {
    return static_cast<unsigned long>(bytes.size());
}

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
    void Clear() noexcept {
        blocks_.clear();
        block_ = nullptr;
        used_ = 0;
    }

  private:
    // Bytes of each shared block; a copy above a quarter of it gets its own.
    static constexpr size_t OWNED_BLOCK = 4096;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_ = nullptr;
    size_t used_ = 0;
};

// What a Graph and its tables share; it stays where it is when the Graph
// object moves, so handles and tables keep pointing at it. It lives as long
// as the Graph or any of its tables.
struct GraphCore {
    _sgraph* raw;
    uint32_t resets;
    uint32_t stamp; // what the handles made since the last reset carry; 0 without checks
    uint32_t refs;
    std::vector<_stable*> tables;
    Owned owned;
};

// The handles' stamps: with the checks, each graph and each reset takes a
// number no graph of the process had before, so a handle of a deleted graph
// whose record's address came back is stale too. Without them a handle
// carries 0 and nothing reads it: build every unit of a program with the same
// QORGRAPH_HPP_CHECKS.
inline uint32_t NewStamp() noexcept {
#if QORGRAPH_HPP_CHECKS
    static uint32_t last = 0;
    return ++last;
#else
    return 0;
#endif
}

#if QORGRAPH_HPP_CHECKS
// The graphs alive, by their record, for the checks of a handle.
inline std::unordered_map<const _sgraph*, const GraphCore*>& LiveGraphs() {
    static std::unordered_map<const _sgraph*, const GraphCore*> live;
    return live;
}
#endif

inline void Release(GraphCore* core) noexcept {
    if (--core->refs == 0)
        delete core;
}

} // namespace detail

} // namespace qorgraph

#endif // QORGRAPH_CPP_CORE_HPP
