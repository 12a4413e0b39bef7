// Reads its input as a sequence of in-contract calls of every family and
// checks the library's invariants after each one.
//
// The input is a byte stream: one byte picks the operation, the following
// bytes its arguments (a missing byte reads as 0). The driver keeps every
// call inside the contract a front end must meet: links never close a cycle,
// text-carrying nodes always carry a text, table items are identifiers or
// aliases, and the strings the driver pools itself never coincide with those
// the folder interns (they never end in a zero byte and are never 12 long).
//
// REAL literals carry every class of bit pattern, with digit and decimal
// counts over their whole 16-bit range; they are folded, listed and
// renumbered, cloned and dumped. One more invariant is checked by running the
// inputs where the traps live (the replay programs on Windows, see
// replay_main.cpp): every call returns, whatever the floating-point state the
// previous calls left. The driver itself never loads a double for the same
// reason.
#include "fp/bits.h"
#include "graph/graph_internal.h"

#include <qorcfe.h>
#include "fuzz/fuzz_support.h"

#include <qorerr.h>
#include <qorgraph.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using Input = FuzzInput;

// Texts the nodes point to: they live as long as the process, as a front
// end's texts live as long as its graphs. High bytes exercise the
// character-set conversions, which change these buffers in place.
char TEXTS[][12] = {"",    "A",  "abc",    "CHR",        "asc", "x",
                    "Chr", "  ", "a\x81z", "\xE9t\xE9 ", "ASC", "y"};
// Ordinary literals, with the digits and decimals a front end gives them:
// the values that fold without a warning most of the time.
constexpr REAL64 PLAIN_REALS[] = {{0.0, 1, 0},     {2.5, 1, 1},     {-7.0, 1, 0},
                                  {1e308, 309, 2}, {1e-310, -1, 3}, {3.0, -1, 0}};

// The classes of REAL64 bit patterns a literal is drawn from. Every pattern
// is valid data: each export that reads a double must return with it, in
// whatever floating-point state the library leaves.
enum class RealClass : uint8_t {
    ZERO,           // +0.0 and -0.0
    SUBNORMAL,      // exponent 0, mantissa not 0
    NORMAL,         // any exponent from 1 to 2046
    LARGEST_FINITE, // +-DBL_MAX
    INFINITE,       // +-inf
    QUIET_NAN,      // exponent all ones, top mantissa bit set
    SIGNALLING_NAN, // exponent all ones, top mantissa bit clear, mantissa not 0
    RANDOM_BITS,    // whatever the input holds
    PLAIN,          // one of PLAIN_REALS, record and all
};
constexpr uint8_t REAL_CLASS_COUNT = static_cast<uint8_t>(RealClass::PLAIN) + 1;

// The bit pattern of class `kind` that the input's 64 bits `random` select:
// the sign and the mantissa come from `random` wherever the class leaves
// them free.
uint64_t RealBits(RealClass kind, uint64_t random) {
    const uint64_t sign = random & FP_SIGN_BIT;
    const uint64_t mantissa = random & FP_FRACTION_BITS;
    switch (kind) {
    case RealClass::ZERO:
        return sign;
    case RealClass::SUBNORMAL:
        return sign | (mantissa != 0 ? mantissa : 1);
    case RealClass::NORMAL:
        return sign |
               std::clamp(FpExponentField(random), FP_LOWEST_NORMAL_EXPONENT,
                          FP_HIGHEST_NORMAL_EXPONENT)
                   << FP_FRACTION_WIDTH |
               mantissa;
    case RealClass::LARGEST_FINITE:
        return sign | FP_LARGEST_FINITE;
    case RealClass::INFINITE:
        return sign | FP_EXPONENT_BITS;
    case RealClass::QUIET_NAN:
        return sign | FP_EXPONENT_BITS | FP_QUIET_BIT | mantissa;
    case RealClass::SIGNALLING_NAN: {
        const uint64_t payload = mantissa & ~FP_QUIET_BIT;
        return sign | FP_EXPONENT_BITS | (payload != 0 ? payload : 1);
    }
    case RealClass::RANDOM_BITS:
    case RealClass::PLAIN:
        break;
    }
    return random;
}

// A caller's record as bytes: copied and compared without ever loading its
// double, which could trap where the library left the traps unmasked.
using RealImage = std::array<unsigned char, sizeof(REAL64)>;

// Node types the generic constructor may make: none whose value word any
// operation reads as a pointer (those come from their typed constructors).
bool GenericTypeAllowed(uint8_t type) {
    switch (type) {
    case NODE_IDENTIFIER:
    case NODE_REAL:
    case NODE_STRING:
    case NODE_MACROSTRING:
    case NODE_FUNCTION:
    case NODE_METHOD:
    case NODE_CLASSMETHOD:
    case NODE_FOR_ITERATION:
    case NODE_WHILE_ITERATION:
        return false;
    default:
        return true;
    }
}

// Every node index that `node` refers to: its links, a node index held in its
// value word, and the indices of its loop record.
std::vector<uint32_t> Successors(_sgraph* graph, uint32_t node) {
    const _snode& n = graph->nodes[node];
    std::vector<uint32_t> out = {n.next, n.left, n.right};
    if (NodeValueWord(n.type) == ValueWord::NODE_INDEX)
        out.push_back(static_cast<uint32_t>(n.value));
    if (SnodeOwnsLoop(n.type)) {
        const _siter* loop = SnodeLoop(graph, node);
        out.insert(out.end(), {loop->extra, loop->init, loop->test, loop->step, loop->body});
    }
    return out;
}

// True when `to` can be reached from `from` (explicit stack: inputs may be deep).
bool Reaches(_sgraph* graph, uint32_t from, uint32_t to) {
    std::vector<bool> seen(graph->count, false);
    std::vector<uint32_t> stack = {from};
    while (!stack.empty()) {
        const uint32_t node = stack.back();
        stack.pop_back();
        if (node == to)
            return true;
        if (node == 0 || node >= graph->count || seen[node])
            continue;
        seen[node] = true;
        for (uint32_t next : Successors(graph, node))
            stack.push_back(next);
    }
    return false;
}

// Number of nodes a walk from `root` visits when it follows `follow` and
// visits a shared node once per path (as cloning and re-folding do), capped
// at `limit`. Inputs whose walks would explode are skipped by the driver.
template <typename Follow>
uint64_t PathCount(_sgraph* graph, uint32_t root, Follow follow, uint64_t limit) {
    if (root == 0 || root >= graph->count)
        return 0;
    std::vector<uint64_t> memo(graph->count, 0);
    std::vector<std::pair<uint32_t, bool>> stack = {{root, false}};
    while (!stack.empty()) {
        const auto [node, expanded] = stack.back();
        stack.pop_back();
        if (node == 0 || node >= graph->count || memo[node] != 0)
            continue;
        const std::vector<uint32_t> next = follow(node);
        if (!expanded) {
            stack.push_back({node, true});
            for (uint32_t n : next)
                stack.push_back({n, false});
            continue;
        }
        uint64_t total = 1;
        for (uint32_t n : next)
            if (n != 0 && n < graph->count)
                total = std::min(limit, total + memo[n]);
        memo[node] = total;
    }
    return memo[root];
}

// Setting an edge node -> target keeps the graph acyclic.
bool EdgeAllowed(_sgraph* graph, uint32_t node, uint32_t target) {
    return target == 0 || (target < graph->count && !Reaches(graph, target, node));
}

// Count and capacity agree, node 0 stays the null node, and every node in use
// that carries a text, a record or a loop record has one.
void CheckGraph(const _sgraph* graph) {
    CHECK(graph->count >= 1 && graph->count <= graph->maxindex, graph->count, graph->maxindex);
    CHECK(graph->maxindex == graph->capacity - 1, graph->maxindex, graph->capacity);
    CHECK(graph->nodes[0].type == NODE_UNDEFINED);
    for (uint32_t i = 1; i < graph->count; ++i) {
        const uint8_t type = graph->nodes[i].type;
        if (!GenericTypeAllowed(type) && type != NODE_MACROSTRING)
            CHECK(graph->nodes[i].value != 0, i, type);
    }
}

struct PooledText {
    std::string bytes;
    char* copy;
};

void IgnoreWarning(int, char*, int, char*, int) {}

constexpr size_t DUMP_BUFFER_BYTES = 65536;

struct Session {
    std::array<_sgraph*, 2> graphs{};
    _stable* table = nullptr; // over graphs[0]
    std::vector<PooledText> pooled;
    // The REAL64 records of the literals made, at fixed addresses for as
    // long as the graphs live, and the bytes each was made with.
    std::deque<REAL64> reals;
    std::deque<RealImage> realImages;
    Input in;

    explicit Session(Input input) : in(input) {
        graphs[0] = Sgraph(in.byte());
        graphs[1] = Sgraph(in.byte());
        table = Stable(in.byte() % 40, graphs[0]);
    }

    _sgraph* graph() { return graphs[in.byte() & 1]; }
    // Some node in use (0 when only the null node exists).
    uint32_t node(_sgraph* g) { return g->count > 1 ? 1 + in.word() % (g->count - 1) : 0; }
    // Any index, valid or not, to probe the link operations' checks.
    uint32_t anyIndex(_sgraph* g) {
        switch (in.byte() % 4) {
        case 0:
            return 0;
        case 1:
            return g->maxindex + 1 + in.byte();
        default:
            return node(g);
        }
    }
    char* text() { return TEXTS[in.byte() % (sizeof TEXTS / sizeof TEXTS[0])]; }
    int line() { return in.integer(); }

    // A new record of a drawn class. Its digits and decimals take any 16-bit
    // value; its double is written as bytes, never through the FPU.
    REAL64* real() {
        const auto kind = static_cast<RealClass>(in.byte() % REAL_CLASS_COUNT);
        const uint64_t random = in.wide();
        const auto digits = static_cast<int16_t>(in.word());
        const auto decimals = static_cast<int16_t>(in.word());
        RealImage image{};
        if (kind == RealClass::PLAIN) {
            const REAL64& plain =
                PLAIN_REALS[random % (sizeof PLAIN_REALS / sizeof PLAIN_REALS[0])];
            std::memcpy(image.data(), &plain, sizeof plain);
        } else {
            const uint64_t bits = RealBits(kind, random);
            std::memcpy(image.data() + offsetof(REAL64, value), &bits, sizeof bits);
            std::memcpy(image.data() + offsetof(REAL64, digits), &digits, sizeof digits);
            std::memcpy(image.data() + offsetof(REAL64, decimals), &decimals, sizeof decimals);
        }
        REAL64& record = reals.emplace_back();
        std::memcpy(&record, image.data(), sizeof record);
        realImages.push_back(image);
        return &record;
    }

    void MakeGeneric() {
        _sgraph* g = graph();
        const uint8_t type = in.byte();
        if (!GenericTypeAllowed(type))
            return;
        const unsigned long made = Snode(g, type, line());
        CHECK(made == g->count - 1 && g->nodes[made].type == type, made);
    }

    // Each argument is read before the line number: the order in which a
    // call's arguments are evaluated differs between compilers, and an input
    // must mean the same calls on every target.
    void MakeTyped() {
        _sgraph* g = graph();
        const uint32_t before = g->count;
        unsigned long made = 0;
        switch (in.byte() % 14) {
        case 0: {
            char* const name = text();
            made = SnodeIdentifier(g, name, line());
            break;
        }
        case 1: {
            const int32_t number = in.integer() % 300;
            made = SnodeInteger(g, number, line());
            break;
        }
        case 2: {
            const int truth = in.byte() % 3;
            made = SnodeBoolean(g, truth, line());
            break;
        }
        case 3:
            made = SnodeNil(g, line());
            break;
        case 4: {
            REAL64* const record = real();
            made = SnodeReal(g, record, line());
            CHECK(g->nodes[made].value == reinterpret_cast<intptr_t>(record), made);
            break;
        }
        case 5: {
            char* const string = text();
            made = SnodeString(g, string, line());
            break;
        }
        case 6: {
            char* const string = text();
            made = SnodeMacroString(g, string, line());
            break;
        }
        case 7:
            made = SnodeFor(g, line());
            break;
        case 8:
            made = SnodeWhile(g, line());
            break;
        case 9: {
            const uint16_t code = in.word();
            made = SnodeOperator(g, code, line());
            break;
        }
        case 10: {
            char* const name = text();
            made = SnodeFunction(g, name, line());
            break;
        }
        case 11: {
            const uint32_t expression = node(g);
            made = SnodeExpression(g, expression, line());
            break;
        }
        case 12: {
            char* const name = text();
            made = SnodeMethod(g, name, line());
            break;
        }
        case 13:
            made = SnodeSendVar(g, line());
            break;
        }
        CHECK(made == before && g->count == before + 1, made, before);
        CHECK(g->nodes[made].flags == 0 && g->nodes[made].left == 0 && g->nodes[made].next == 0);
    }

    void SetLink() {
        _sgraph* g = graph();
        const uint32_t target = in.byte() % 8 == 0 ? 0 : node(g);
        const uint32_t at = anyIndex(g);
        const uint8_t which = in.byte() % 4;
        const bool valid = at != 0 && at <= g->maxindex;
        if (valid && (at >= g->count || !EdgeAllowed(g, at, target)))
            return;
        const std::vector<_snode> before(g->nodes, g->nodes + g->capacity);
        unsigned long answer = 0;
        switch (which) {
        case 0:
            answer = SnodeSetNext(g, at, target);
            break;
        case 1:
            answer = SnodeSetLeft(g, at, target);
            break;
        case 2:
            answer = SnodeSetRight(g, at, target);
            break;
        case 3:
            answer = SnodeSetLeftRight(g, at, target, target);
            break;
        }
        if (!valid) {
            CHECK(answer == 0, at);
            CHECK(std::memcmp(before.data(), g->nodes, before.size() * sizeof(_snode)) == 0, at);
            return;
        }
        CHECK(answer == at, answer, at);
        const _snode& n = g->nodes[at];
        CHECK(which == 0   ? n.next == target
              : which == 1 ? n.left == target
              : which == 2 ? n.right == target
                           : n.left == target && n.right == target,
              at);
    }

    void Append() {
        _sgraph* g = graph();
        const bool alongNext = in.byte() & 1;
        const uint32_t list = anyIndex(g);
        const uint32_t added = anyIndex(g);
        const bool valid = list != 0 && list <= g->maxindex && added != 0 && added <= g->maxindex;
        if (valid) {
            if (list >= g->count || added >= g->count)
                return;
            uint32_t last = list;
            while ((alongNext ? g->nodes[last].next : g->nodes[last].left) != 0)
                last = alongNext ? g->nodes[last].next : g->nodes[last].left;
            if (!EdgeAllowed(g, last, added))
                return;
            const unsigned long answer =
                alongNext ? SnodeAppendNext(g, list, added) : SnodeAppendLeft(g, list, added);
            CHECK(answer == list, answer, list);
            CHECK((alongNext ? g->nodes[last].next : g->nodes[last].left) == added, last, added);
            return;
        }
        const std::vector<_snode> before(g->nodes, g->nodes + g->capacity);
        const unsigned long answer =
            alongNext ? SnodeAppendNext(g, list, added) : SnodeAppendLeft(g, list, added);
        CHECK(answer == 0, list, added);
        CHECK(std::memcmp(before.data(), g->nodes, before.size() * sizeof(_snode)) == 0);
    }

    void SetFlags() {
        _sgraph* g = graph();
        const uint32_t at = node(g);
        if (at == 0)
            return;
        static const uint32_t FLAGS[] = {
            SNODE_CONSTANT,         SNODE_CONSTANT, SNODE_CONSTANT | 1u, SNODE_MARKED, 0,
            SNODE_CONSTANT | 0x100u};
        g->nodes[at].flags = FLAGS[in.byte() % (sizeof FLAGS / sizeof FLAGS[0])];
    }

    void SetLoopIndex() {
        _sgraph* g = graph();
        const uint32_t at = node(g);
        if (at == 0 || !SnodeOwnsLoop(g->nodes[at].type))
            return;
        _siter* loop = SnodeLoop(g, at);
        uint32_t* fields[] = {&loop->extra, &loop->init, &loop->test, &loop->step, &loop->body};
        uint32_t* field = fields[in.byte() % 5];
        const uint32_t target = node(g);
        const uint32_t old = *field;
        *field = 0; // the edge being replaced does not count for the cycle check
        *field = EdgeAllowed(g, at, target) ? target : old;
    }

    void Binary() {
        _sgraph* g = graph();
        // Every code that folds, and two that have no row ('=' and 0).
        static const int CODES[] = {QOR_BINARY_OPERATOR_CODES, '=', 0};
        const int op = CODES[in.byte() % (sizeof CODES / sizeof CODES[0])];
        const uint32_t left = node(g), right = node(g);
        if (left == 0 || right == 0)
            return;
        const uint32_t before = g->count;
        const unsigned long made = BuildBinaryOperation(g, op, left, right);
        CHECK(made == before && g->count == before + 1, made, before);
        const _snode& n = g->nodes[made];
        if (n.type == NODE_OPERATOR) {
            CHECK(n.value == op && n.left == left && n.right == right, made);
        } else {
            CHECK(n.flags == SNODE_CONSTANT && n.left == 0 && n.right == 0, made);
        }
        CHECK(n.line == g->nodes[left].line, made);
    }

    void Unary() {
        _sgraph* g = graph();
        // Every unary code, and a binary one.
        static const int CODES[] = {QOR_UNARY_OPERATOR_CODES, OP_ADD};
        const int op = CODES[in.byte() % (sizeof CODES / sizeof CODES[0])];
        const uint32_t operand = node(g);
        if (operand == 0)
            return;
        const unsigned long made = BuildUnaryOperation(g, op, operand);
        CHECK(made != 0 && made < g->count, made);
    }

    void Call() {
        _sgraph* g = graph();
        const uint32_t name = node(g);
        const uint32_t argument = in.byte() % 4 == 0 ? 0 : node(g);
        if (name == 0 || !EdgeAllowed(g, name, argument))
            return;
        const unsigned long made = SnodeOptimizeCHRFunction(g, name, argument, line());
        CHECK(made == g->count - 1, made);
        const _snode& n = g->nodes[made];
        CHECK(n.type == NODE_STRING ||
                  (n.type == NODE_FUNCALL && n.left == name && g->nodes[name].next == argument),
              made);
    }

    void ConstList() {
        _sgraph* g = graph();
        const uint32_t list = in.byte() % 5 == 0 ? 0 : node(g);
        const uint32_t at = node(g);
        if (at != 0 && in.byte() & 1)
            g->nodes[at].origin = in.byte() & 1 ? SNODE_VALUE_WRITTEN : 0;
        // Re-folding rebuilds a shared operand once per path.
        constexpr uint64_t MOST_REBUILDS = 20000;
        const auto operands = [g](uint32_t n) {
            const _snode& v = g->nodes[n];
            return v.type == NODE_OPERATOR ? std::vector<uint32_t>{v.left, v.right}
                                           : std::vector<uint32_t>{};
        };
        uint64_t rebuilds = 0;
        for (uint32_t item = list; item != 0 && rebuilds < MOST_REBUILDS;
             item = g->nodes[item].left)
            rebuilds += PathCount(g, g->nodes[item].right, operands, MOST_REBUILDS);
        if (rebuilds >= MOST_REBUILDS)
            return;
        int status = -1;
        const unsigned long decl = SnodeConst(g, list, line(), &status);
        CHECK(status >= SNODE_CONST_ACCEPTED && status <= SNODE_CONST_TYPE_DIFFERS, status);
        CHECK(g->nodes[decl].type == NODE_VARDECL && g->nodes[decl].left == list, decl, list);
    }

    // A constant list of REAL literals, each written or not: renumbering
    // meets every class of bit pattern, and never changes a caller's record.
    void RealList() {
        _sgraph* g = graph();
        const int items = 1 + in.byte() % 4;
        uint32_t first = 0;
        uint32_t last = 0;
        for (int i = 0; i < items; ++i) {
            char* const name = text();
            const uint32_t item = SnodeIdentifier(g, name, line());
            REAL64* const record = real();
            const uint32_t value = SnodeReal(g, record, line());
            SnodeSetRight(g, item, value);
            g->nodes[item].origin = in.byte() & 1 ? SNODE_VALUE_WRITTEN : 0;
            if (last != 0)
                SnodeSetLeft(g, last, item);
            else
                first = item;
            last = item;
        }
        int status = -1;
        const unsigned long decl = SnodeConst(g, first, line(), &status);
        CHECK(status == SNODE_CONST_ACCEPTED || status == SNODE_CONST_PARTLY, status);
        CHECK(g->nodes[decl].type == NODE_VARDECL && g->nodes[decl].left == first, decl, first);
        for (uint32_t item = first; item != 0; item = g->nodes[item].left)
            CHECK(g->nodes[g->nodes[item].right].type == NODE_REAL, item);
    }

    void Replace() {
        _sgraph* g = graph();
        const uint32_t target = node(g), source = node(g);
        if (target == 0 || source == 0)
            return;
        const uint8_t targetType = g->nodes[target].type;
        const uint8_t sourceType = g->nodes[source].type;
        // A loop node would lose its record, a table item its name.
        if (SnodeOwnsLoop(targetType) || targetType == NODE_IDENTIFIER || targetType == NODE_ALIAS)
            return;
        if (sourceType != NODE_INTEGER && sourceType != NODE_BOOLEAN && sourceType != NODE_NIL &&
            sourceType != NODE_REAL && sourceType != NODE_STRING)
            return;
        // A node index in the old value word is not a link any more: fine.
        CHECK(SnodeReplWithConst(g, target, source) == target, target);
        CHECK(g->nodes[target].type == sourceType, target);
    }

    void Clone() {
        const bool same = in.byte() & 1;
        _sgraph* source = graphs[0];
        _sgraph* target = same ? source : graphs[1];
        const uint32_t at = node(source);
        // A node reached along several paths is copied once per path.
        constexpr uint64_t MOST_COPIES = 20000;
        const auto follow = [source](uint32_t n) { return Successors(source, n); };
        if (target->count > MOST_COPIES ||
            PathCount(source, at, follow, MOST_COPIES) >= MOST_COPIES)
            return;
        const uint32_t before = target->count;
        const uint8_t type = source->nodes[at].type;
        const unsigned long copy = SgraphClone(source, at, target);
        if (at == 0) {
            CHECK(copy == 0 && target->count == before);
            return;
        }
        CHECK(copy == before, copy, before);
        CHECK(target->nodes[copy].type == type, copy);
    }

    void Symbols() {
        _sgraph* g = graphs[0];
        const uint32_t at = node(g);
        switch (in.byte() % 6) {
        case 0:
            if (at != 0 &&
                (g->nodes[at].type == NODE_IDENTIFIER || g->nodes[at].type == NODE_ALIAS)) {
                const uint32_t count = table->count;
                Sitem(table, at, in.byte() & 1 ? SITEM_LEXVAR : 0);
                CHECK(table->count == count + 1 && table->items[count].node == at, count);
                CHECK(table->count <= table->maxindex && table->maxindex == table->capacity - 1);
            }
            break;
        case 1:
            if (at != 0 && g->nodes[at].type == NODE_IDENTIFIER)
                StableMark(table, at);
            break;
        case 2:
            StableMarkAll(table);
            break;
        case 3:
            StableMarkAllNotLexicalScoped(table);
            break;
        case 4:
            StableReset(table);
            CHECK(table->count == 1 && table->start == 1);
            break;
        case 5:
            StablePrint(table);
            break;
        }
    }

    // Bytes the folder never interns: no terminating zero, never 12 long.
    std::string OwnBytes() {
        std::string bytes(1 + in.byte() % 6, '\0');
        for (char& c : bytes)
            c = static_cast<char>(in.byte() % 4); // few distinct values: collisions and repeats
        if (bytes.back() == '\0')
            bytes.back() = '\x7F';
        return bytes;
    }

    void Pool() {
        std::string bytes = OwnBytes();
        char* const found = MemPoolGet(bytes.data(), bytes.size());
        PooledText* known = nullptr;
        for (PooledText& p : pooled)
            if (p.bytes == bytes)
                known = &p;
        CHECK((found != nullptr) == (known != nullptr));
        if (known != nullptr)
            CHECK(found == known->copy);
        if (in.byte() & 1) {
            char* copy = MPAlloc(bytes.data(), bytes.size());
            CHECK(copy != nullptr && std::memcmp(copy, bytes.data(), bytes.size()) == 0);
            if (known != nullptr)
                CHECK(copy == known->copy, 0, 0);
            else
                pooled.push_back({bytes, copy});
        } else if (known != nullptr) {
            MPFree(bytes.data(), bytes.size());
            CHECK(MemPoolGet(bytes.data(), bytes.size()) == nullptr);
            *known = pooled.back();
            pooled.pop_back();
        }
    }

    void Reset() {
        const unsigned which = in.byte() & 1;
        SgraphReset(graphs[which]);
        if (which == 0)
            StableReset(table); // a table is not used after its graph was reset
        CHECK(graphs[which]->count == 1 && graphs[which]->start == 1);
    }

    void Options() {
        const uint8_t bits = in.byte();
        QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, bits & 1);
        QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, (bits >> 1) & 1);
    }

    void Step() {
        switch (in.byte() % 20) {
        case 0:
            MakeGeneric();
            break;
        case 1:
        case 2:
            MakeTyped();
            break;
        case 3:
            SetLink();
            break;
        case 4:
            Append();
            break;
        case 5:
            SetFlags();
            break;
        case 6:
            SetLoopIndex();
            break;
        case 7:
        case 8:
            Binary();
            break;
        case 9:
            Unary();
            break;
        case 10:
            Call();
            break;
        case 11:
            ConstList();
            break;
        case 12:
            Replace();
            break;
        case 13:
            Clone();
            break;
        case 14:
            Symbols();
            break;
        case 15:
            Pool();
            break;
        case 16:
            Reset();
            break;
        case 17:
            if (in.byte() % 8 == 0)
                SgraphPrint(graph());
            else
                Options();
            break;
        case 18:
            RealList();
            break;
        case 19:
            SgraphPrint(graph());
            break;
        }
        CheckGraph(graphs[0]);
        CheckGraph(graphs[1]);
        for (const PooledText& p : pooled)
            CHECK(MemPoolGet(const_cast<char*>(p.bytes.data()), p.bytes.size()) == p.copy);
        for (size_t i = 0; i < reals.size(); ++i)
            CHECK(std::memcmp(&reals[i], realImages[i].data(), sizeof(REAL64)) == 0, i);
    }

    ~Session() {
        StableDelete(table);
        SgraphDelete(graphs[0]);
        SgraphDelete(graphs[1]);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The dumps are exercised, and read only by the gate (FuzzKeptOutput).
    if (!FuzzRedirectOutput())
        std::abort();
    // Windows leaves a device unbuffered: one system call per piece of a
    // dump made the replay under wine take 500 times as long as on Linux.
    if (std::setvbuf(stdout, nullptr, _IOFBF, DUMP_BUFFER_BYTES) != 0)
        std::abort();
    QorerrSetWarningHandler(IgnoreWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const long blocks = QorerrBlocksInUse();
    MemPoolInit();
    {
        Session session(Input(data, size));
        for (int steps = 0; !session.in.done() && steps < 2000; ++steps)
            session.Step();
    }
    MemPoolDelete();
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
    QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 0);
    CHECK(QorerrBlocksInUse() == blocks, static_cast<unsigned long>(QorerrBlocksInUse()),
          static_cast<unsigned long>(blocks));
    return 0;
}
