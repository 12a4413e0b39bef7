/* qorgraph/cpp/node.hpp: node handles and their ranges (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_NODE_HPP
#define QORGRAPH_CPP_NODE_HPP

#include "../../qorgraph.h"
#include "checks.hpp"
#include "codes.hpp"
#include "core.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qorgraph {

class Graph;
class SymbolTable;
class Node;

// The nodes along `next` from a first node: for (Node n : node.chain()).
class Chain {
  public:
    class iterator;
    explicit Chain(Node first) noexcept;
    iterator begin() const noexcept;
    iterator end() const noexcept;

  private:
    _sgraph* graph_;
    uint32_t first_;
    uint32_t stamp_;
};

// A node's children: its left, then its right child, those that are set.
class Children {
  public:
    class iterator;
    explicit Children(Node parent) noexcept;
    iterator begin() const noexcept;
    iterator end() const noexcept;

  private:
    _sgraph* graph_;
    uint32_t parent_;
    uint32_t stamp_;
};

// A handle of one node: its graph and its index. Cheap to copy; good until
// the graph's next reset. An empty handle (index 0) stands for "no node", as
// a link that holds 0 does; it reads as node 0 of its graph (UNDEFINED).
class Node {
  public:
    constexpr Node() noexcept = default;

    explicit operator bool() const noexcept { return index_ != 0; }
    uint32_t index() const noexcept { return index_; }
    friend bool operator==(Node a, Node b) noexcept {
        return a.graph_ == b.graph_ && a.index_ == b.index_;
    }
    friend bool operator!=(Node a, Node b) noexcept { return !(a == b); }

    // ---- fields, read from the current array --------------------------------
    NodeType type() const noexcept { return static_cast<NodeType>(At("Node::type").type); }
    const char* type_name() const noexcept { return qorgraph::type_name(type()); }
    int line() const noexcept { return At("Node::line").line; }
    uint32_t flags() const noexcept { return At("Node::flags").flags; }
    intptr_t value() const noexcept { return At("Node::value").value; }
    uint32_t origin() const noexcept { return At("Node::origin").origin; }
    uint8_t ext8() const noexcept { return At("Node::ext8").ext8; }
    uint16_t ext16a() const noexcept { return At("Node::ext16a").ext16a; }
    uint16_t ext16b() const noexcept { return At("Node::ext16b").ext16b; }
    // A copy of the whole record, for reading many fields at once.
    _snode record() const noexcept { return At("Node::record"); }

    // The value word by type: the text of names and strings, the number of
    // INTEGER, the truth of BOOLEAN, the record of REAL, the code of OPERATOR,
    // the node of EXPRESSION, the loop record of FOR/WHILE-ITERATION (owned by
    // the graph; it does not move when the array grows).
    const char* text() const noexcept {
        return reinterpret_cast<const char*>(At("Node::text").value);
    }
    int integer() const noexcept { return static_cast<int>(At("Node::integer").value); }
    bool truth() const noexcept { return At("Node::truth").value != 0; }
    const REAL64* real() const noexcept {
        return reinterpret_cast<const REAL64*>(At("Node::real").value);
    }
    Op op() const noexcept { return op_code(static_cast<int>(At("Node::op").value)); }
    Node expression() const noexcept {
        return Node(graph_, static_cast<uint32_t>(At("Node::expression").value), stamp_);
    }
    _siter* loop() const noexcept { return reinterpret_cast<_siter*>(At("Node::loop").value); }

    Node next() const noexcept { return Node(graph_, At("Node::next").next, stamp_); }
    Node left() const noexcept { return Node(graph_, At("Node::left").left, stamp_); }
    Node right() const noexcept { return Node(graph_, At("Node::right").right, stamp_); }

    bool is_constant() const noexcept { return (flags() & SNODE_CONSTANT) != 0; }
    bool is_marked() const noexcept { return (flags() & SNODE_MARKED) != 0; }

    // ---- fields the front end writes ----------------------------------------
    // Sets the constant flag: the node takes part in folding.
    Node constant() const noexcept {
        At("Node::constant").flags |= SNODE_CONSTANT;
        return *this;
    }
    void set_flags(uint32_t flags) const noexcept { At("Node::set_flags").flags = flags; }
    void set_origin(uint32_t origin) const noexcept { At("Node::set_origin").origin = origin; }
    void set_ext8(uint8_t value) const noexcept { At("Node::set_ext8").ext8 = value; }
    void set_ext16a(uint16_t value) const noexcept { At("Node::set_ext16a").ext16a = value; }
    void set_ext16b(uint16_t value) const noexcept { At("Node::set_ext16b").ext16b = value; }

    // ---- links (the library checks the index; a refusal is an empty handle) --
    Node set_next(Node next) const noexcept {
        return Answer(SnodeSetNext(Raw("Node::set_next", next), index_, next.index_));
    }
    Node set_left(Node left) const noexcept {
        return Answer(SnodeSetLeft(Raw("Node::set_left", left), index_, left.index_));
    }
    Node set_right(Node right) const noexcept {
        return Answer(SnodeSetRight(Raw("Node::set_right", right), index_, right.index_));
    }
    Node set_left_right(Node left, Node right) const noexcept {
        Raw("Node::set_left_right", right);
        return Answer(SnodeSetLeftRight(Raw("Node::set_left_right", left), index_, left.index_,
                                        right.index_));
    }
    // Links `node` behind the last member of this node's next chain.
    Node append_next(Node node) const noexcept {
        return Answer(SnodeAppendNext(Raw("Node::append_next", node), index_, node.index_));
    }
    // Links `node` behind the last member of this node's left chain.
    Node append_left(Node node) const noexcept {
        return Answer(SnodeAppendLeft(Raw("Node::append_left", node), index_, node.index_));
    }

    // ---- ranges ---------------------------------------------------------------
    // This node and the ones after it along next.
    Chain chain() const noexcept { return Chain(*this); }
    // The left child and the right child, those that are set.
    Children children() const noexcept { return Children(*this); }

  private:
    friend class Graph;
    friend class SymbolTable;
    friend class Chain;
    friend class Children;

    Node(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
        : graph_(graph), index_(index), stamp_(stamp) {}

    // With the checks: the graph is alive and not reset since the handle was made.
    void Fresh(const char* where) const noexcept {
        detail::Check(graph_ != nullptr, where, "an empty handle of no graph");
#if QORGRAPH_HPP_CHECKS
        const auto found = detail::LiveGraphs().find(graph_);
        if (found == detail::LiveGraphs().end())
            detail::Report(where, "a node of a deleted graph");
        if (found->second->stamp != stamp_)
            detail::Report(where, "a handle made before the graph's last reset");
#endif
    }
    // The record in the graph's current array: read or written at once,
    // never kept across a call.
    _snode& At(const char* where) const noexcept {
        Fresh(where);
        detail::Check(index_ < graph_->count, where, "an index not in use");
        return graph_->nodes[index_];
    }
    // The graph of a link call; `other` must be of the same graph or empty.
    _sgraph* Raw(const char* where, Node other) const noexcept {
        At(where);
        if (other.graph_ != nullptr) {
            detail::Check(other.graph_ == graph_, where, "a node of another graph");
            other.Fresh(where);
        }
        return graph_;
    }
    Node Answer(unsigned long index) const noexcept {
        return Node(graph_, static_cast<uint32_t>(index), stamp_);
    }

    _sgraph* graph_ = nullptr;
    uint32_t index_ = 0;
    uint32_t stamp_ = 0;
};

class Chain::iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = const Node*;
    using reference = Node;

    iterator() noexcept = default;
    explicit iterator(Node at) noexcept : at_(at) {}
    Node operator*() const noexcept { return at_; }
    const Node* operator->() const noexcept { return &at_; }
    // The next link is read when the step is taken, so the body of a loop may
    // create nodes and relink the one it stands on.
    iterator& operator++() noexcept {
        at_ = at_.next();
        return *this;
    }
    iterator operator++(int) noexcept {
        iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
        return a.at_.index() == b.at_.index();
    }
    friend bool operator!=(const iterator& a, const iterator& b) noexcept { return !(a == b); }

  private:
    Node at_;
};

inline Chain::Chain(Node first) noexcept
    : graph_(first.graph_), first_(first.index_), stamp_(first.stamp_) {}
inline Chain::iterator Chain::begin() const noexcept {
    return iterator(Node(graph_, first_, stamp_));
}
inline Chain::iterator Chain::end() const noexcept {
    return iterator(Node(graph_, 0, stamp_));
}

class Children::iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = const Node*;
    using reference = Node;

    iterator() noexcept = default;
    iterator(Node parent, int slot) noexcept : parent_(parent), slot_(slot) { Settle(); }
    Node operator*() const noexcept { return Current(); }
    iterator& operator++() noexcept {
        ++slot_;
        Settle();
        return *this;
    }
    iterator operator++(int) noexcept {
        iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
        return a.slot_ == b.slot_;
    }
    friend bool operator!=(const iterator& a, const iterator& b) noexcept { return !(a == b); }

    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int DONE = 2;

  private:
    Node Current() const noexcept { return slot_ == LEFT ? parent_.left() : parent_.right(); }
    // Skips the children that are not set.
    void Settle() noexcept {
        while (slot_ < DONE && !Current())
            ++slot_;
    }
    Node parent_;
    int slot_ = DONE;
};

inline Children::Children(Node parent) noexcept
    : graph_(parent.graph_), parent_(parent.index_), stamp_(parent.stamp_) {}
inline Children::iterator Children::begin() const noexcept {
    return iterator(Node(graph_, parent_, stamp_), iterator::LEFT);
}
inline Children::iterator Children::end() const noexcept {
    return iterator(Node(graph_, parent_, stamp_), iterator::DONE);
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_NODE_HPP
