/* qorgraph/cpp/graph.hpp: the Graph, its nodes' construction and folds (part of qorgraph.hpp). */
#ifndef QORGRAPH_CPP_GRAPH_HPP
#define QORGRAPH_CPP_GRAPH_HPP

#include "../../qorgraph.h"
#include "checks.hpp"
#include "codes.hpp"
#include "core.hpp"
#include "kept.hpp"
#include "node.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace qorgraph {

// What SnodeConst answers: the declaration node and the list's status.
struct ConstList {
    Node declaration;
    ConstStatus status;
};

// A graph: one compiled unit's syntax. Move-only; a moved-from Graph is
// empty (false) and may only be assigned to or destroyed.
class Graph {
  public:
    explicit Graph(unsigned int capacity = 2) noexcept
        : core_(NewCore(capacity)), raw_(core_->raw) {
        ++detail::census.graphs;
        detail::LiveGraphs()[raw_] = core_;
    }
    Graph(Graph&& other) noexcept
        : core_(std::exchange(other.core_, nullptr)), raw_(std::exchange(other.raw_, nullptr)) {}
    Graph& operator=(Graph&& other) noexcept {
        if (this != &other) {
            Delete();
            core_ = std::exchange(other.core_, nullptr);
            raw_ = std::exchange(other.raw_, nullptr);
        }
        return *this;
    }
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph() { Delete(); }

    explicit operator bool() const noexcept { return core_ != nullptr; }
    // The C record, for the C interface and for reading the array directly.
    _sgraph* c_graph() const noexcept { return raw_; }
    // Resets so far. A handle does not carry this count: with the checks it
    // carries the stamp its graph had when it was made, a number that no other
    // graph or reset of the process takes.
    uint32_t generation() const noexcept { return Core("Graph::generation")->resets; }
    uint32_t count() const noexcept { return Raw("Graph::count")->count; }
    uint32_t capacity() const noexcept { return Raw("Graph::capacity")->capacity; }
    struct PRAGMAVECTOR* pragmas() const noexcept {
        return Raw("Graph::pragmas")->pragmas;
    }

    // The handle of a node in use (1 <= index < count), or of index 0; a
    // const Graph hands out handles that only read.
    Node node(uint32_t index) noexcept {
        detail::Check(index < Raw("Graph::node")->count, "Graph::node", "an index not in use");
        return Make(index);
    }
    ConstNode node(uint32_t index) const noexcept {
        detail::Check(index < Raw("Graph::node")->count, "Graph::node", "an index not in use");
        return ConstNode(raw_, index, Stamp());
    }
    // Every node in use when the call is made, in index order (node 0 left
    // out): for (Node n : graph.nodes()). Nodes the loop's body adds are not
    // visited; a reset in it makes the handles of the rest stale.
    template <typename H>
    class BasicNodes;
    BasicNodes<Node> nodes() noexcept;
    BasicNodes<ConstNode> nodes() const noexcept;
    // The same, as a call of `visit` for each.
    template <typename Visit>
    void for_each_node(Visit&& visit);
    template <typename Visit>
    void for_each_node(Visit&& visit) const;

    // ---- construction -----------------------------------------------------------
    Node add(NodeType type, int line) noexcept {
        return Make(Snode(Raw("Graph::add"), static_cast<int>(type), line));
    }
    Node identifier(KeptText name, int line) noexcept {
        return Make(SnodeIdentifier(Raw("Graph::identifier"), name.get(), line));
    }
    Node identifier(std::string_view name, int line) noexcept {
        return identifier(Keep(name), line);
    }
    Node integer(int value, int line) noexcept {
        return Make(SnodeInteger(Raw("Graph::integer"), value, line));
    }
    Node boolean(bool value, int line) noexcept {
        return Make(SnodeBoolean(Raw("Graph::boolean"), value ? 1 : 0, line));
    }
    Node nil(int line) noexcept { return Make(SnodeNil(Raw("Graph::nil"), line)); }
    Node real(KeptReal value, int line) noexcept {
        return Make(SnodeReal(Raw("Graph::real"), value.get(), line));
    }
    // The copy is aligned for its double, though the record only asks for 4.
    Node real(const REAL64& value, int line) noexcept {
        auto* copy = static_cast<REAL64*>(
            detail::OwnStore(Core("Graph::real")).Take(sizeof value, alignof(double)));
        std::memcpy(static_cast<void*>(copy), &value, sizeof value);
        return real(caller_keeps(copy), line);
    }
    Node real(double value, int16_t digits, int16_t decimals, int line) noexcept {
        return real(REAL64{value, digits, decimals}, line);
    }
    Node string(KeptBuffer text, int line) noexcept {
        return Make(SnodeString(Raw("Graph::string"), text.get(), line));
    }
    Node string(std::string_view text, int line) noexcept {
        return string(KeepWritable(text), line);
    }
    Node macro_string(KeptBuffer text, int line) noexcept {
        return Make(SnodeMacroString(Raw("Graph::macro_string"), text.get(), line));
    }
    Node macro_string(std::string_view text, int line) noexcept {
        return macro_string(KeepWritable(text), line);
    }
    Node macro_var(KeptText name, int line) noexcept {
        return Make(SnodeMacroVar(Raw("Graph::macro_var"), name.get(), line));
    }
    Node macro_var(std::string_view name, int line) noexcept { return macro_var(Keep(name), line); }
    Node array(KeptText name, int line) noexcept {
        return Make(SnodeArray(Raw("Graph::array"), name.get(), line));
    }
    Node array(std::string_view name, int line) noexcept { return array(Keep(name), line); }
    Node expression(Node node, int line) noexcept {
        return Make(SnodeExpression(Raw("Graph::expression", node), node.index_, line));
    }
    Node operator_node(Op op, int line) noexcept {
        return Make(SnodeOperator(Raw("Graph::operator_node"), code_of(op), line));
    }
    Node function(KeptText name, int line) noexcept {
        return Make(SnodeFunction(Raw("Graph::function"), name.get(), line));
    }
    Node function(std::string_view name, int line) noexcept { return function(Keep(name), line); }
    Node static_function(KeptText name, int line) noexcept {
        return Make(SnodeStaticFunction(Raw("Graph::static_function"), name.get(), line));
    }
    Node static_function(std::string_view name, int line) noexcept {
        return static_function(Keep(name), line);
    }
    Node for_iteration(int line) noexcept {
        return Make(SnodeFor(Raw("Graph::for_iteration"), line));
    }
    Node while_iteration(int line) noexcept {
        return Make(SnodeWhile(Raw("Graph::while_iteration"), line));
    }
    Node class_node(KeptText name, int line) noexcept {
        return Make(SnodeClass(Raw("Graph::class_node"), name.get(), line));
    }
    Node class_node(std::string_view name, int line) noexcept {
        return class_node(Keep(name), line);
    }
    Node static_class(KeptText name, int line) noexcept {
        return Make(SnodeStaticClass(Raw("Graph::static_class"), name.get(), line));
    }
    Node static_class(std::string_view name, int line) noexcept {
        return static_class(Keep(name), line);
    }
    Node base_class(int line) noexcept {
        return Make(SnodeBaseClass(Raw("Graph::base_class"), line));
    }
    Node share_class(int line) noexcept {
        return Make(SnodeShareClass(Raw("Graph::share_class"), line));
    }
    Node method(KeptText name, int line) noexcept {
        return Make(SnodeMethod(Raw("Graph::method"), name.get(), line));
    }
    Node method(std::string_view name, int line) noexcept { return method(Keep(name), line); }
    Node static_method(KeptText name, int line) noexcept {
        return Make(SnodeStaticMethod(Raw("Graph::static_method"), name.get(), line));
    }
    Node static_method(std::string_view name, int line) noexcept {
        return static_method(Keep(name), line);
    }
    Node class_method(KeptText name, int line) noexcept {
        return Make(SnodeClassMethod(Raw("Graph::class_method"), name.get(), line));
    }
    Node class_method(std::string_view name, int line) noexcept {
        return class_method(Keep(name), line);
    }
    Node static_class_method(KeptText name, int line) noexcept {
        return Make(SnodeStaticClassMethod(Raw("Graph::static_class_method"), name.get(), line));
    }
    Node static_class_method(std::string_view name, int line) noexcept {
        return static_class_method(Keep(name), line);
    }
    Node send_var(int line) noexcept { return Make(SnodeSendVar(Raw("Graph::send_var"), line)); }
    Node send_meth(int line) noexcept { return Make(SnodeSendMeth(Raw("Graph::send_meth"), line)); }

    // ---- folding (a PoolScope must be alive) ------------------------------------
    // `left` `op` `right`: a new constant node when it folds, else OPERATOR.
    Node binary(Op op, Node left, Node right) noexcept {
        _sgraph* raw = Folding("Graph::binary", left, right);
        return Make(BuildBinaryOperation(raw, code_of(op), left.index_, right.index_));
    }
    // `op` `operand`: the operand itself, a new constant node, or OPERATOR.
    Node unary(Op op, Node operand) noexcept {
        _sgraph* raw = Folding("Graph::unary", operand, operand);
        return Make(BuildUnaryOperation(raw, code_of(op), operand.index_));
    }
    // The declaration of the constant list starting at `first` (empty: none).
    ConstList constant_list(Node first, int line) noexcept {
        int status = SNODE_CONST_ACCEPTED;
        _sgraph* raw = Folding("Graph::constant_list", first, first);
        const unsigned long declaration = SnodeConst(raw, first.index_, line, &status);
        return {Make(declaration), static_cast<ConstStatus>(status)};
    }
    // Overwrites `target` with the type and value of the constant `source`.
    Node replace_with_constant(Node target, Node source) noexcept {
        _sgraph* raw = Folding("Graph::replace_with_constant", target, source);
        return Make(SnodeReplWithConst(raw, target.index_, source.index_));
    }
    // A call of the function named by `name` with first argument `argument`
    // (empty for none); CHR of a constant folds into a STRING.
    Node function_call(Node name, Node argument, int line) noexcept {
        _sgraph* raw = Folding("Graph::function_call", name, argument);
        return Make(SnodeOptimizeCHRFunction(raw, name.index_, argument.index_, line));
    }

    // A copy in this graph of the sub-graph hanging from `node`, which may be
    // of this graph or another; texts and records are shared. The copies the
    // source graph owns stay alive as long as this graph holds them: until its
    // next reset or its deletion, whatever becomes of the source.
    Node clone(ConstNode node) noexcept {
        detail::GraphCore* core = Core("Graph::clone");
        if (node.graph_ == nullptr)
            return Make(0); // nothing hangs from no node
        node.At("Graph::clone");
        const auto source = detail::LiveGraphs().find(node.graph_);
        if (source != detail::LiveGraphs().end())
            detail::ShareStores(core, source->second);
        return Make(SgraphClone(node.graph_, node.index_, raw_));
    }

    // Empties the graph for the next unit: its tables first, then its nodes.
    // Every handle made before is stale; owned copies are released.
    void reset() noexcept {
        detail::GraphCore* core = Core("Graph::reset");
        for (_stable* table : core->tables)
            StableReset(table);
        SgraphReset(core->raw);
        detail::LetGoOfStores(core);
        ++core->resets;
        core->stamp = detail::NewStamp();
    }
    void print() const noexcept { SgraphPrint(Raw("Graph::print")); }

  private:
    friend class SymbolTable;

    detail::GraphCore* Core(const char* where) const noexcept {
        detail::Check(core_ != nullptr, where, "a moved-from graph");
        return core_;
    }
    _sgraph* Raw(const char* where) const noexcept {
        Core(where);
        return raw_;
    }
    // The graph of a call on `node`, which must be of this graph or empty.
    _sgraph* Raw(const char* where, Node node) const noexcept {
        Core(where);
        node.OfGraph(where, raw_);
        return raw_;
    }
    _sgraph* Folding(const char* where, Node a, Node b) const noexcept {
#if QORGRAPH_HPP_CHECKS
        // No PoolScope is alive: the pool may still be the C front end's.
        // MemPoolInit answers 0 and changes nothing when it is; when it
        // creates the pool, the fold had none, and the probe is undone.
        if (detail::census.poolScopes == 0 && MemPoolInit() == 1) {
            MemPoolDelete();
            detail::Report(where, "a fold before the pool exists (no PoolScope alive)");
        }
#endif
        Raw(where, a);
        return Raw(where, b);
    }
    static detail::GraphCore* NewCore(unsigned int capacity) noexcept {
        const uint32_t stamp = detail::NewStamp();
        return new detail::GraphCore{Sgraph(capacity), 0, stamp, stamp, 1, {}, {}, {}};
    }
    uint32_t Stamp() const noexcept {
#if QORGRAPH_HPP_CHECKS
        return core_->stamp;
#else
        return 0;
#endif
    }
    Node Make(unsigned long index) const noexcept {
        return Node(raw_, static_cast<uint32_t>(index), Stamp());
    }
    KeptText Keep(std::string_view text) noexcept {
        return caller_keeps(
            static_cast<const char*>(detail::OwnStore(Core("Graph::keep")).Text(text)));
    }
    KeptBuffer KeepWritable(std::string_view text) noexcept {
        return caller_keeps(detail::OwnStore(Core("Graph::keep")).Text(text));
    }
    void Delete() noexcept {
        if (core_ == nullptr)
            return;
        for (_stable* table : core_->tables)
            StableDelete(table);
        core_->tables.clear();
        detail::LiveGraphs().erase(raw_);
        SgraphDelete(raw_);
        raw_ = nullptr;
        core_->raw = nullptr;
        detail::LetGoOfStores(core_);
        detail::Release(std::exchange(core_, nullptr));
        --detail::census.graphs;
    }

    detail::GraphCore* core_;
    // The record, kept beside the core: a call needs one load less. It never
    // changes while the graph lives (a reset keeps it).
    _sgraph* raw_;
};

template <typename H>
class Graph::BasicNodes {
  public:
    class iterator : public detail::InputIterator<iterator, H> {
      public:
        iterator() noexcept = default;
        H operator*() const noexcept { return H(graph_, index_, stamp_); }
        iterator& operator++() noexcept {
            ++index_;
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.index_ == b.index_;
        }

      private:
        friend class BasicNodes;
        iterator(_sgraph* graph, uint32_t index, uint32_t stamp) noexcept
            : graph_(graph), index_(index), stamp_(stamp) {}
        _sgraph* graph_ = nullptr;
        uint32_t index_ = 0;
        uint32_t stamp_ = 0;
    };

    iterator begin() const noexcept { return iterator(graph_, 1, stamp_); }
    iterator end() const noexcept { return iterator(graph_, count_, stamp_); }
    // Nodes in the range: those in use when it was made, node 0 left out.
    uint32_t size() const noexcept { return count_ - 1; }

  private:
    friend class Graph;
    BasicNodes(_sgraph* graph, uint32_t count, uint32_t stamp) noexcept
        : graph_(graph), count_(count), stamp_(stamp) {}
    _sgraph* graph_;
    uint32_t count_;
    uint32_t stamp_;
};

inline Graph::BasicNodes<Node> Graph::nodes() noexcept {
    return BasicNodes<Node>(raw_, Raw("Graph::nodes")->count, Stamp());
}
inline Graph::BasicNodes<ConstNode> Graph::nodes() const noexcept {
    return BasicNodes<ConstNode>(raw_, Raw("Graph::nodes")->count, Stamp());
}

template <typename Visit>
void Graph::for_each_node(Visit&& visit) {
    for (Node node : nodes())
        visit(node);
}
template <typename Visit>
void Graph::for_each_node(Visit&& visit) const {
    for (ConstNode node : nodes())
        visit(node);
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_GRAPH_HPP
