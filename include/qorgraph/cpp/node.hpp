/* qorgraph/cpp/node.hpp: node handles and their ranges (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_NODE_HPP
#define QORGRAPH_CPP_NODE_HPP

#include "../../qorgraph.h"
#include "checks.hpp"
#include "codes.hpp"
#include "core.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

namespace qorgraph {

class Graph;
class SymbolTable;
class Node;
class ConstNode;

namespace detail {

// What both kinds of handle are: a graph's record, an index, and with the
// checks the stamp of the graph when the handle was made. Handles compare
// and order by graph and index (the stamp aside), so they serve as keys of
// ordered and unordered containers.
class Handle {
  public:
    explicit operator bool() const noexcept { return index_ != 0; }
    uint32_t index() const noexcept { return index_; }

    friend bool operator==(const Handle& a, const Handle& b) noexcept {
        return a.graph_ == b.graph_ && a.index_ == b.index_;
    }
    friend bool operator!=(const Handle& a, const Handle& b) noexcept { return !(a == b); }
    // By graph (in the total order std::less gives pointers), then by index.
    friend bool operator<(const Handle& a, const Handle& b) noexcept {
        if (a.graph_ != b.graph_)
            return std::less<const _sgraph*>()(a.graph_, b.graph_);
        return a.index_ < b.index_;
    }
    friend bool operator>(const Handle& a, const Handle& b) noexcept { return b < a; }
    friend bool operator<=(const Handle& a, const Handle& b) noexcept { return !(b < a); }
    friend bool operator>=(const Handle& a, const Handle& b) noexcept { return !(a < b); }

  protected:
    constexpr Handle() noexcept = default;
    Handle(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
        : graph_(graph), index_(index), stamp_(stamp) {}

    // With the checks: the graph is alive and not reset since the handle was
    // made. A graph made after the handle (whose record took the address of
    // the handle's deleted graph) has a first stamp above the handle's.
    void Fresh(const char* where) const noexcept {
        Check(graph_ != nullptr, where, "an empty handle of no graph");
#if QORGRAPH_HPP_CHECKS
        const auto found = LiveGraphs().find(graph_);
        if (found == LiveGraphs().end() || stamp_ < found->second->firstStamp)
            Report(where, "a node of a deleted graph");
        if (found->second->stamp != stamp_)
            Report(where, "a handle made before the graph's last reset");
#endif
    }
    // With the checks: a handle given with a call on `graph` is empty, or of
    // that graph and fresh.
    void OfGraph(const char* where, const _sgraph* graph) const noexcept {
        if (graph_ == nullptr)
            return;
        Check(graph_ == graph, where, "a node of another graph");
        Fresh(where);
    }
    // The record in the graph's current array: read or written at once,
    // never kept across a call.
    _snode& At(const char* where) const noexcept {
        Fresh(where);
        Check(index_ < graph_->count, where, "an index not in use");
        return graph_->nodes[index_];
    }
    // The record of a typed reader: with the checks, the node's value word
    // holds what the reader answers (`kind`, or the exact `type` when that is
    // not NodeType::Undefined). Node 0, what an unset link leads to, answers
    // the zero of every reader.
    _snode& Typed(const char* where, ValueKind kind, NodeType type) const noexcept {
        _snode& record = At(where);
#if QORGRAPH_HPP_CHECKS
        const auto actual = static_cast<NodeType>(record.type);
        const bool fits = type != NodeType::Undefined ? actual == type : value_kind(actual) == kind;
        if (index_ != 0 && !fits)
            ReportNodeType(where, index_, SnodeType2String(static_cast<NODETYPE>(record.type)));
#else
        static_cast<void>(kind);
        static_cast<void>(type);
#endif
        return record;
    }

    _sgraph* graph_ = nullptr;
    uint32_t index_ = 0;
    uint32_t stamp_ = 0;
};

// The fields and links both handles read. `Self` is the handle a link
// answers: a Node's links are Nodes, a ConstNode's ConstNodes.
template <typename Self>
class NodeReads : public Handle {
  public:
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

    // The value word by type, each checked against the node's type with the
    // checks: the text of names and literals (zero-terminated; its length is
    // not kept), the number of INTEGER (and of the other types whose value
    // word is a number), the truth of BOOLEAN, the record of REAL, the code of
    // OPERATOR, the node of EXPRESSION (and of the other types whose value
    // word is a node). value() reads the word unchecked.
    const char* text() const noexcept {
        return reinterpret_cast<const char*>(
            Typed("Node::text", ValueKind::Text, NodeType::Undefined).value);
    }
    int integer() const noexcept {
        return static_cast<int>(
            Typed("Node::integer", ValueKind::Number, NodeType::Undefined).value);
    }
    bool truth() const noexcept {
        return Typed("Node::truth", ValueKind::Number, NodeType::Boolean).value != 0;
    }
    const REAL64* real() const noexcept {
        return reinterpret_cast<const REAL64*>(
            Typed("Node::real", ValueKind::Real, NodeType::Undefined).value);
    }
    Op op() const noexcept {
        return op_code(
            static_cast<int>(Typed("Node::op", ValueKind::Number, NodeType::Operator).value));
    }
    Self expression() const noexcept {
        const intptr_t node = Typed("Node::expression", ValueKind::Node, NodeType::Undefined).value;
        return Self(graph_, static_cast<uint32_t>(node), stamp_);
    }

    Self next() const noexcept { return Self(graph_, At("Node::next").next, stamp_); }
    Self left() const noexcept { return Self(graph_, At("Node::left").left, stamp_); }
    Self right() const noexcept { return Self(graph_, At("Node::right").right, stamp_); }

    bool is_constant() const noexcept { return (flags() & SNODE_CONSTANT) != 0; }
    bool is_marked() const noexcept { return (flags() & SNODE_MARKED) != 0; }

  protected:
    constexpr NodeReads() noexcept = default;
    NodeReads(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
        : Handle(graph, index, stamp) {}
    explicit NodeReads(const Handle& handle) noexcept : Handle(handle) {}

    // The loop record of FOR/WHILE-ITERATION, owned by the graph; it does not
    // move when the array grows.
    _siter* Loop() const noexcept {
        return reinterpret_cast<_siter*>(
            Typed("Node::loop", ValueKind::Loop, NodeType::Undefined).value);
    }
};

} // namespace detail

// The nodes along `next` from a first node: for (Node n : node.chain()).
// The next link is read when the step is taken, so the body of a loop may
// create nodes and relink the one it stands on.
template <typename H>
class BasicChain {
  public:
    class iterator : public detail::InputIterator<iterator, H> {
      public:
        iterator() noexcept = default;
        explicit iterator(H at) noexcept : at_(at) {}
        H operator*() const noexcept { return at_; }
        const H* operator->() const noexcept { return &at_; }
        iterator& operator++() noexcept {
            at_ = at_.next();
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.at_.index() == b.at_.index();
        }

      private:
        H at_;
    };

    explicit BasicChain(H first) noexcept : first_(first) {}
    iterator begin() const noexcept { return iterator(first_); }
    // Any handle of index 0 ends a chain.
    iterator end() const noexcept { return iterator(H()); }

  private:
    H first_;
};

// A node's children: its left, then its right child, those that are set.
// Those of an empty handle are none.
template <typename H>
class BasicChildren {
  public:
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int DONE = 2;

    class iterator : public detail::InputIterator<iterator, H> {
      public:
        iterator() noexcept = default;
        iterator(H parent, int slot) noexcept : parent_(parent), slot_(parent ? slot : DONE) {
            Settle();
        }
        H operator*() const noexcept { return Current(); }
        iterator& operator++() noexcept {
            ++slot_;
            Settle();
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.slot_ == b.slot_;
        }

      private:
        H Current() const noexcept { return slot_ == LEFT ? parent_.left() : parent_.right(); }
        // Skips the children that are not set.
        void Settle() noexcept {
            while (slot_ < DONE && !Current())
                ++slot_;
        }
        H parent_;
        int slot_ = DONE;
    };

    explicit BasicChildren(H parent) noexcept : parent_(parent) {}
    iterator begin() const noexcept { return iterator(parent_, LEFT); }
    iterator end() const noexcept { return iterator(parent_, DONE); }

  private:
    H parent_;
};

using Chain = BasicChain<Node>;
using Children = BasicChildren<Node>;
using ConstChain = BasicChain<ConstNode>;
using ConstChildren = BasicChildren<ConstNode>;

// A handle of one node: its graph and its index. Cheap to copy; good until
// the graph's next reset. An empty handle (index 0) stands for "no node", as
// a link that holds 0 does; it reads as node 0 of its graph (UNDEFINED).
class Node : public detail::NodeReads<Node> {
  public:
    constexpr Node() noexcept = default;

    // The C record of the handle's graph (what Graph::c_graph() of its Graph
    // answers); nullptr for a handle of no graph.
    _sgraph* graph() const noexcept { return graph_; }
    // The loop record of FOR/WHILE-ITERATION, owned by the graph; the front
    // end fills its indices.
    _siter* loop() const noexcept { return Loop(); }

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
    friend class detail::NodeReads<Node>;

    Node(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
        : NodeReads(graph, index, stamp) {}

    // The graph of a link call; `other` must be of the same graph or empty.
    _sgraph* Raw(const char* where, Node other) const noexcept {
        At(where);
        other.OfGraph(where, graph_);
        return graph_;
    }
    Node Answer(unsigned long index) const noexcept {
        return Node(graph_, static_cast<uint32_t>(index), stamp_);
    }
};

// A handle that only reads: what a const Graph hands out. Every Node is one
// too; it compares, orders and hashes with Nodes of the same node alike.
class ConstNode : public detail::NodeReads<ConstNode> {
  public:
    constexpr ConstNode() noexcept = default;
    ConstNode(const Node& node) noexcept : NodeReads(static_cast<const detail::Handle&>(node)) {}

    const _sgraph* graph() const noexcept { return graph_; }
    const _siter* loop() const noexcept { return Loop(); }

    ConstChain chain() const noexcept { return ConstChain(*this); }
    ConstChildren children() const noexcept { return ConstChildren(*this); }

  private:
    friend class Graph;
    friend class detail::NodeReads<ConstNode>;

    ConstNode(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
        : NodeReads(graph, index, stamp) {}
};

} // namespace qorgraph

// Handles as keys of unordered containers: by graph and index, as they compare.
namespace std {
template <>
struct hash<qorgraph::Node> {
    size_t operator()(const qorgraph::Node& node) const noexcept {
        return hash<const _sgraph*>()(node.graph()) * 31u + node.index();
    }
};
template <>
struct hash<qorgraph::ConstNode> {
    size_t operator()(const qorgraph::ConstNode& node) const noexcept {
        return hash<const _sgraph*>()(node.graph()) * 31u + node.index();
    }
};
} // namespace std

#endif // QORGRAPH_CPP_NODE_HPP
