/*
 * qorgraph.hpp: the C++ interface of qorgraph (C++17, header-only).
 *
 * Built over the 62 exports of qorgraph.h and nothing else; every call is an
 * inline forward to one of them. It is the one public header that is not
 * plain C and the one place with classes of the library's own.
 *
 * Owners and the order they must keep:
 * - PoolScope and KeyedPoolScope create the two process-wide pools and delete
 *   them at the end of the scope, but only when their own Init created them
 *   (answered 1): a scope inside another, or inside a C front end that made
 *   the pool, leaves the pool alone. Make the PoolScope before the graphs that
 *   fold; a checked build reports a fold before the pool exists (made by
 *   neither a PoolScope nor the C interface) and a pool that a PoolScope
 *   deletes while a graph is alive.
 * - Graph owns an _sgraph (Sgraph to SgraphDelete); move-only.
 * - SymbolTable owns an _stable over one Graph; move-only. A table does not
 *   keep its graph alive: the graph resets its tables (StableReset) before it
 *   resets itself, and deletes them (StableDelete) before it deletes itself,
 *   so the C order "table first" always holds. A table whose graph is gone is
 *   empty (false); a call on it does nothing, and a checked build reports it.
 *
 * Nodes: a Node is a handle of a graph record and an index, never a node's
 * address. Every field is read and written through the graph's current node
 * array, so a handle stays good across any call that grows the array. A reset
 * makes the indices new: the graph counts its resets (generation()), and with
 * the checks each handle carries the stamp of the generation it was made in,
 * so a handle of an older one is reported. Build every unit of a program with
 * the same QORGRAPH_HPP_CHECKS (a handle carries no stamp without them).
 *
 * Texts and REAL64 records: a node keeps the pointer it is given and never
 * copies the bytes. Each constructor that takes one has two forms:
 * - std::string_view / const REAL64&: the graph keeps a copy, alive until its
 *   next reset or its deletion (as long as the nodes that point at it);
 * - caller_keeps(...): the caller's bytes, which must live as long as the
 *   graph's nodes use them. The STRING and MACROSTRING constructors convert
 *   their text in place (options 37 and 38), so they take only a writable,
 *   zero-terminated buffer (caller_keeps(char*) or caller_keeps(std::string&)).
 *
 * Refusals: nothing throws. A link the library refuses answers an empty
 * handle (index 0, false). Every call is noexcept: should the header's own
 * bookkeeping (a graph's core, its copies, its list of tables) find no
 * memory, the program terminates, as the host's allocator aborts. The checks of this header are on
 * when QOR_CHECKED is defined or NDEBUG is not (or as QORGRAPH_HPP_CHECKS says); a failed check
 * prints "qorgraph.hpp: <call>: <what is wrong>" to standard error and aborts.
 * The library's own checked-build messages reach the program unchanged.
 */
#ifndef QORGRAPH_HPP
#define QORGRAPH_HPP

#include "qorgraph.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#if !defined(QORGRAPH_HPP_CHECKS)
#if defined(QOR_CHECKED) || !defined(NDEBUG)
#define QORGRAPH_HPP_CHECKS 1
#else
#define QORGRAPH_HPP_CHECKS 0
#endif
#endif

namespace qorgraph {

// Node type codes, as NODETYPE gives them.
enum class NodeType : uint8_t {
    Undefined = NODE_UNDEFINED,
    Identifier = NODE_IDENTIFIER,
    Integer = NODE_INTEGER,
    Boolean = NODE_BOOLEAN,
    Nil = NODE_NIL,
    Real = NODE_REAL,
    String = NODE_STRING,
    Macrostring = NODE_MACROSTRING,
    Macrovar = NODE_MACROVAR,
    Macroexpression = NODE_MACROEXPRESSION,
    Vardecl = NODE_VARDECL,
    Array = NODE_ARRAY,
    Litarray = NODE_LITARRAY,
    Arrayref = NODE_ARRAYREF,
    Expression = NODE_EXPRESSION,
    Operator = NODE_OPERATOR,
    Alias = NODE_ALIAS,
    NewWorkarea = NODE_NEW_WORKAREA,
    Codeblock = NODE_CODEBLOCK,
    Function = NODE_FUNCTION,
    StaticFunction = NODE_STATIC_FUNCTION,
    Funcall = NODE_FUNCALL,
    IfFuncall = NODE_IF_FUNCALL,
    Parameter = NODE_PARAMETER,
    PrivParameter = NODE_PRIV_PARAMETER,
    Paramlist = NODE_PARAMLIST,
    Reference = NODE_REFERENCE,
    If = NODE_IF,
    Return = NODE_RETURN,
    Loop = NODE_LOOP,
    Exit = NODE_EXIT,
    Break = NODE_BREAK,
    SequenceRecover = NODE_SEQUENCE_RECOVER,
    ForIteration = NODE_FOR_ITERATION,
    WhileIteration = NODE_WHILE_ITERATION,
    SequenceRecoverUsing = NODE_SEQUENCE_RECOVER_USING,
    Class = NODE_CLASS,
    StaticClass = NODE_STATIC_CLASS,
    BaseClass = NODE_BASE_CLASS,
    ShareClass = NODE_SHARE_CLASS,
    Objvar = NODE_OBJVAR,
    ObjvarAlias = NODE_OBJVAR_ALIAS,
    ObjvarClassAlias = NODE_OBJVAR_CLASS_ALIAS,
    Classvar = NODE_CLASSVAR,
    ClassvarAlias = NODE_CLASSVAR_ALIAS,
    ClassvarClassAlias = NODE_CLASSVAR_CLASS_ALIAS,
    Method = NODE_METHOD,
    Methdef = NODE_METHDEF,
    StaticMethdef = NODE_STATIC_METHDEF,
    ClassMethdef = NODE_CLASS_METHDEF,
    StaticClassMethdef = NODE_STATIC_CLASS_METHDEF,
    Message = NODE_MESSAGE,
    MessageAlias = NODE_MESSAGE_ALIAS,
    MessageClassAlias = NODE_MESSAGE_CLASS_ALIAS,
    Classmethod = NODE_CLASSMETHOD,
    ClassMessageAlias = NODE_CLASS_MESSAGE_ALIAS,
    ClassMessageClassAlias = NODE_CLASS_MESSAGE_CLASS_ALIAS,
    Export = NODE_EXPORT,
    Protected = NODE_PROTECTED,
    Hidden = NODE_HIDDEN,
    Internal = NODE_INTERNAL,
    Sendvar = NODE_SENDVAR,
    Sendmeth = NODE_SENDMETH,
    Classpre = NODE_CLASSPRE,
    Fileid = NODE_FILEID,
    Handle = NODE_HANDLE,
    Const = NODE_CONST,
    Constname = NODE_CONSTNAME
};

// Operator codes. The type is an int underneath, so any other code of the
// front end goes through as it is: Op{61}, or op_code(61). Codes without a
// name here are carried in OPERATOR nodes and never folded.
enum class Op : int {
    Dollar = OP_DOLLAR,
    Modulo = OP_MODULO,
    Multiply = OP_MULTIPLY,
    Add = OP_ADD,
    Subtract = OP_SUBTRACT,
    Divide = OP_DIVIDE,
    Less = OP_LESS,
    Greater = OP_GREATER,
    Power = OP_POWER,
    ExactEqual = OP_EXACT_EQUAL,
    And = OP_AND,
    Or = OP_OR,
    Not = OP_NOT,
    Equal = OP_EQUAL,
    NotEqual = OP_NOT_EQUAL,
    LessEqual = OP_LESS_EQUAL,
    GreaterEqual = OP_GREATER_EQUAL,
    UnaryPlus = OP_UNARY_PLUS,
    UnaryMinus = OP_UNARY_MINUS
};

namespace detail {
// Every code the folders fold has its name in Op, and Op names no other:
// checked against the library's own lists when this header compiles.
constexpr Op NAMED_OPS[] = {Op::Dollar,       Op::Modulo,     Op::Multiply,  Op::Add,
                            Op::Subtract,     Op::Divide,     Op::Less,      Op::Greater,
                            Op::Power,        Op::ExactEqual, Op::And,       Op::Or,
                            Op::Not,          Op::Equal,      Op::NotEqual,  Op::LessEqual,
                            Op::GreaterEqual, Op::UnaryPlus,  Op::UnaryMinus};
constexpr int FOLDED_CODES[] = {QOR_BINARY_OPERATOR_CODES, QOR_UNARY_OPERATOR_CODES};
constexpr bool EveryFoldedCodeNamed() {
    for (const int code : FOLDED_CODES) {
        bool named = false;
        for (const Op op : NAMED_OPS)
            named = named || static_cast<int>(op) == code;
        if (!named)
            return false;
    }
    return true;
}
static_assert(EveryFoldedCodeNamed(), "an operator code the folders fold has no name in Op");
static_assert(sizeof NAMED_OPS / sizeof NAMED_OPS[0] == sizeof FOLDED_CODES / sizeof(int),
              "Op names a code the folders do not fold");
} // namespace detail

constexpr Op op_code(int code) noexcept {
    return static_cast<Op>(code);
}
constexpr int code_of(Op op) noexcept {
    return static_cast<int>(op);
}

// What SnodeConst says of a constant list.
enum class ConstStatus : int {
    Accepted = SNODE_CONST_ACCEPTED,
    Partly = SNODE_CONST_PARTLY,
    Irreducible = SNODE_CONST_IRREDUCIBLE,
    TypeDiffers = SNODE_CONST_TYPE_DIFFERS
};

// The display name of `type`, static text; nullptr for a code outside 0..67
// (a record's type byte cast to NodeType may hold one), as SnodeType2String.
inline const char* type_name(NodeType type) noexcept {
    return SnodeType2String(static_cast<NODETYPE>(type));
}

// The library's version word.
inline unsigned long version() noexcept {
    return zm4GRAPHVersion();
}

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
// constructors may convert it in place, keeping its length.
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

namespace detail {

[[noreturn]] inline void Report(const char* where, const char* what) noexcept {
    std::fprintf(stderr, "qorgraph.hpp: %s: %s\n", where, what);
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const char* where, const char* what) noexcept {
#if QORGRAPH_HPP_CHECKS
    if (!holds)
        Report(where, what);
#else
    (void)holds;
    (void)where;
    (void)what;
#endif
}

// What the checks count across the process: the PoolScopes alive (a fold
// needs one) and the graphs alive (a pool deleted under one is reported).
struct Census {
    long poolScopes;
    long graphs;
};
inline Census census{};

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

// What SnodeConst answers: the declaration node and the list's status.
struct ConstList {
    Node declaration;
    ConstStatus status;
};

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

// A graph: one compiled unit's syntax. Move-only; a moved-from Graph is
// empty (false) and may only be assigned to or destroyed.
class Graph {
  public:
    explicit Graph(unsigned int capacity = 2) noexcept
        : core_(new detail::GraphCore{Sgraph(capacity), 0, detail::NewStamp(), 1, {}, {}}),
          raw_(core_->raw) {
        ++detail::census.graphs;
#if QORGRAPH_HPP_CHECKS
        detail::LiveGraphs()[raw_] = core_;
#endif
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
    ~Graph() {
        Delete();
    }

    explicit operator bool() const noexcept {
        return core_ != nullptr;
    }
    // The C record, for the C interface and for reading the array directly.
    _sgraph* c_graph() const noexcept {
        return raw_;
    }
    // Resets so far: a handle remembers the count it was made at.
    uint32_t generation() const noexcept {
        return Core("Graph::generation")->resets;
    }
    uint32_t count() const noexcept {
        return Raw("Graph::count")->count;
    }
    uint32_t capacity() const noexcept {
        return Raw("Graph::capacity")->capacity;
    }
    struct PRAGMAVECTOR* pragmas() const noexcept {
        return Raw("Graph::pragmas")->pragmas;
    }

    // The handle of a node in use (1 <= index < count), or of index 0.
    Node node(uint32_t index) const noexcept {
        detail::Check(index < Raw("Graph::node")->count, "Graph::node", "an index not in use");
        return Make(index);
    }
    // Every node in use, in index order (node 0 left out).
    template <typename Visit>
    void for_each_node(Visit&& visit) const {
        for (uint32_t i = 1; i < Raw("Graph::for_each_node")->count; ++i)
            visit(Make(i));
    }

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
    Node nil(int line) noexcept {
        return Make(SnodeNil(Raw("Graph::nil"), line));
    }
    Node real(KeptReal value, int line) noexcept {
        return Make(SnodeReal(Raw("Graph::real"), value.get(), line));
    }
    // The copy is aligned for its double, though the record only asks for 4.
    Node real(const REAL64& value, int line) noexcept {
        auto* copy =
            static_cast<REAL64*>(Core("Graph::real")->owned.Take(sizeof value, alignof(double)));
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
    Node macro_var(std::string_view name, int line) noexcept {
        return macro_var(Keep(name), line);
    }
    Node array(KeptText name, int line) noexcept {
        return Make(SnodeArray(Raw("Graph::array"), name.get(), line));
    }
    Node array(std::string_view name, int line) noexcept {
        return array(Keep(name), line);
    }
    Node expression(Node node, int line) noexcept {
        return Make(SnodeExpression(Raw("Graph::expression", node), node.index_, line));
    }
    Node operator_node(Op op, int line) noexcept {
        return Make(SnodeOperator(Raw("Graph::operator_node"), code_of(op), line));
    }
    Node function(KeptText name, int line) noexcept {
        return Make(SnodeFunction(Raw("Graph::function"), name.get(), line));
    }
    Node function(std::string_view name, int line) noexcept {
        return function(Keep(name), line);
    }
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
    Node method(std::string_view name, int line) noexcept {
        return method(Keep(name), line);
    }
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
    Node send_var(int line) noexcept {
        return Make(SnodeSendVar(Raw("Graph::send_var"), line));
    }
    Node send_meth(int line) noexcept {
        return Make(SnodeSendMeth(Raw("Graph::send_meth"), line));
    }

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
    // of this graph or another; texts and records are shared.
    Node clone(Node node) noexcept {
        _sgraph* target = Raw("Graph::clone");
        if (node.graph_ == nullptr)
            return Make(0); // nothing hangs from no node
        node.At("Graph::clone");
        return Make(SgraphClone(node.graph_, node.index_, target));
    }

    // Empties the graph for the next unit: its tables first, then its nodes.
    // Every handle made before is stale; owned copies are released.
    void reset() noexcept {
        detail::GraphCore* core = Core("Graph::reset");
        for (_stable* table : core->tables)
            StableReset(table);
        SgraphReset(core->raw);
        core->owned.Clear();
        ++core->resets;
        core->stamp = detail::NewStamp();
    }
    void print() const noexcept {
        SgraphPrint(Raw("Graph::print"));
    }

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
        if (node.graph_ != nullptr) {
            detail::Check(node.graph_ == raw_, where, "a node of another graph");
            node.Fresh(where);
        }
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
    Node Make(unsigned long index) const noexcept {
#if QORGRAPH_HPP_CHECKS
        return Node(raw_, static_cast<uint32_t>(index), core_->stamp);
#else
        return Node(raw_, static_cast<uint32_t>(index), 0);
#endif
    }
    KeptText Keep(std::string_view text) noexcept {
        return caller_keeps(static_cast<const char*>(Core("Graph::keep")->owned.Text(text)));
    }
    KeptBuffer KeepWritable(std::string_view text) noexcept {
        return caller_keeps(Core("Graph::keep")->owned.Text(text));
    }
    void Delete() noexcept {
        if (core_ == nullptr)
            return;
        for (_stable* table : core_->tables)
            StableDelete(table);
        core_->tables.clear();
#if QORGRAPH_HPP_CHECKS
        detail::LiveGraphs().erase(raw_);
#endif
        SgraphDelete(raw_);
        raw_ = nullptr;
        core_->raw = nullptr;
        core_->owned.Clear();
        detail::Release(std::exchange(core_, nullptr));
        --detail::census.graphs;
    }

    detail::GraphCore* core_;
    // The record, kept beside the core: a call needs one load less. It never
    // changes while the graph lives (a reset keeps it).
    _sgraph* raw_;
};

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
        if (node.graph_ != nullptr) {
            detail::Check(node.graph_ == core_->raw, where, "a node of another graph");
            node.Fresh(where);
        }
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

class SymbolTable::iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = Item;

    iterator() noexcept = default;
    iterator(const SymbolTable* table, uint32_t position) noexcept
        : table_(table), position_(position) {}
    Item operator*() const noexcept { return table_->At(position_); }
    iterator& operator++() noexcept {
        ++position_;
        return *this;
    }
    iterator operator++(int) noexcept {
        iterator before = *this;
        ++position_;
        return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
        return a.position_ == b.position_;
    }
    friend bool operator!=(const iterator& a, const iterator& b) noexcept { return !(a == b); }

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

#endif // QORGRAPH_HPP
