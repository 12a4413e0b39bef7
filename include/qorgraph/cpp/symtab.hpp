/* qorgraph/cpp/symtab.hpp: symbol tables over a Graph (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_SYMTAB_HPP
#define QORGRAPH_CPP_SYMTAB_HPP

#include "../../qorgraph.h"
#include "checks.hpp"
#include "core.hpp"
#include "graph.hpp"
#include "node.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace qorgraph {

// One item of a symbol table: its node and its flags (SITEM_*).
struct Item {
    Node node;
    uint32_t flags;
    bool is_marked() const noexcept { return (flags & SITEM_MARKED) != 0; }
};

// A symbol table over one Graph. Move-only. Its graph resets it when the
// graph is reset and deletes it when the graph is deleted; after that the
// table is empty (false) and every call on it does nothing (a checked build
// reports it).
class SymbolTable {
  public:
    class iterator;

    SymbolTable() noexcept = default;
    explicit SymbolTable(Graph& graph, unsigned int size = 2) noexcept
        : core_(graph.Core("SymbolTable::SymbolTable")), raw_(Stable(size, core_->raw)) {
        ++core_->refs;
        core_->tables.push_back(raw_);
    }
    SymbolTable(SymbolTable&& other) noexcept
        : core_(std::exchange(other.core_, nullptr)), raw_(std::exchange(other.raw_, nullptr)) {}
    SymbolTable& operator=(SymbolTable&& other) noexcept {
        if (this != &other) {
            Delete();
            core_ = std::exchange(other.core_, nullptr);
            raw_ = std::exchange(other.raw_, nullptr);
        }
        return *this;
    }
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    ~SymbolTable() { Delete(); }

    // False when moved from, default-made, or when its graph was deleted.
    explicit operator bool() const noexcept { return Alive(); }
    _stable* c_table() const noexcept { return Alive() ? raw_ : nullptr; }

    // Appends the item (`node`, `flags`).
    void add(Node node, uint32_t flags = 0) noexcept {
        if (Usable("SymbolTable::add", node))
            Sitem(raw_, node.index_, flags);
    }
    void reset() noexcept {
        if (Usable("SymbolTable::reset"))
            StableReset(raw_);
    }
    // Marks the items named as IDENTIFIER `identifier` is (and ALIAS items).
    void mark(Node identifier) noexcept {
        if (Usable("SymbolTable::mark", identifier))
            StableMark(raw_, identifier.index_);
    }
    void mark_all() noexcept {
        if (Usable("SymbolTable::mark_all"))
            StableMarkAll(raw_);
    }
    void mark_all_not_lexical() noexcept {
        if (Usable("SymbolTable::mark_all_not_lexical"))
            StableMarkAllNotLexicalScoped(raw_);
    }
    void print() const noexcept {
        if (Usable("SymbolTable::print"))
            StablePrint(raw_);
    }
    // Items in the table; 0 when it is not usable.
    uint32_t size() const noexcept { return Alive() ? raw_->count - raw_->start : 0; }
    // The items in order, each read from the current item array when reached.
    iterator begin() const noexcept;
    iterator end() const noexcept;

  private:
    friend class iterator;

    bool Alive() const noexcept { return raw_ != nullptr && core_->raw != nullptr; }
    bool Usable(const char* where) const noexcept {
        detail::Check(raw_ != nullptr, where, "a moved-from or empty table");
        detail::Check(raw_ == nullptr || core_->raw != nullptr, where,
                      "the table's graph was deleted");
        return Alive();
    }
    bool Usable(const char* where, Node node) const noexcept {
        if (!Usable(where))
            return false;
        node.OfGraph(where, core_->raw);
        return true;
    }
    Item At(uint32_t position) const noexcept {
        const _sitem item = raw_->items[position];
        return {Node(core_->raw, item.node, core_->stamp), item.flags};
    }
    void Delete() noexcept {
        if (core_ == nullptr)
            return;
        if (core_->raw != nullptr && raw_ != nullptr) {
            StableDelete(raw_);
            auto& tables = core_->tables;
            for (size_t i = 0; i < tables.size(); ++i) {
                if (tables[i] == raw_) {
                    tables[i] = tables.back();
                    tables.pop_back();
                    break;
                }
            }
        }
        raw_ = nullptr;
        detail::Release(std::exchange(core_, nullptr));
    }

    detail::GraphCore* core_ = nullptr;
    _stable* raw_ = nullptr;
};

class SymbolTable::iterator : public detail::InputIterator<SymbolTable::iterator, Item> {
  public:
    iterator() noexcept = default;
    iterator(const SymbolTable* table, uint32_t position) noexcept
        : table_(table), position_(position) {}
    Item operator*() const noexcept { return table_->At(position_); }
    iterator& operator++() noexcept {
        ++position_;
        return *this;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
        return a.position_ == b.position_;
    }

  private:
    const SymbolTable* table_ = nullptr;
    uint32_t position_ = 0;
};

inline SymbolTable::iterator SymbolTable::begin() const noexcept {
    return iterator(this, Alive() ? raw_->start : 0);
}
// The count is read when the loop starts: items added by the loop's body are
// not visited.
inline SymbolTable::iterator SymbolTable::end() const noexcept {
    return iterator(this, Alive() ? raw_->count : 0);
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_SYMTAB_HPP
