// What the folding tests share: operands described as values, builders of
// the nodes the folds are given, a fixture that owns a graph and the warning
// log beside the interning pool, and the check of the thread's floating-point
// state after a guarded fold.
#ifndef QORGRAPH_TESTS_FOLD_SUPPORT_H
#define QORGRAPH_TESTS_FOLD_SUPPORT_H

#include "fp/registers.h"
#include "graph/graph_internal.h"
#include "support/qortest.h"

#include <qorcfe.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define QOR_TEST_HAS_VALGRIND_H 1
#endif

namespace foldtest {

// Lines of the left and right operands: a result must carry the left one.
constexpr int LEFT_LINE = 11;
constexpr int RIGHT_LINE = 22;

// An operand as a test states it; the fixture builds it into a node.
struct Operand {
    NODETYPE type;
    double number;    // INTEGER, BOOLEAN and REAL value
    const char* text; // STRING text, IDENTIFIER name
    int16_t digits;   // REAL record's integer-digit count
    int16_t decimals; // REAL record's decimal count
    uint64_t bits;    // REAL: when nonzero, the value's bit pattern instead of `number`
};

inline Operand Int(int value) {
    return {NODE_INTEGER, static_cast<double>(value), nullptr, -1, 0, 0};
}
inline Operand Real(double value, int16_t decimals = 0, int16_t digits = -1) {
    return {NODE_REAL, value, nullptr, digits, decimals, 0};
}
// A REAL given by its bits, so that a subnormal never passes through the
// x87, which traps on one where underflow traps are unmasked (Windows).
inline Operand RealBits(uint64_t bits) {
    return {NODE_REAL, 0, nullptr, -1, 0, bits};
}
inline Operand Text(const char* text) {
    return {NODE_STRING, 0, text, -1, 0, 0};
}
inline Operand Logic(int value) {
    return {NODE_BOOLEAN, static_cast<double>(value), nullptr, -1, 0, 0};
}
inline Operand Nil() {
    return {NODE_NIL, 0, nullptr, -1, 0, 0};
}
inline Operand Name(const char* name) {
    return {NODE_IDENTIFIER, 0, name, -1, 0, 0};
}

// Clears the two character-set options when it goes, whatever a test set.
struct OptionsCleared {
    ~OptionsCleared() {
        QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
        QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 0);
    }
};

inline const char* TextOf(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const char*>(SnodeAt(graph, node).value);
}

inline const REAL64* RealOf(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value);
}

// The pooled copy of `text` with its terminating zero, or null.
inline const char* PooledText(const char* text) {
    return MemPoolGet(text, std::strlen(text) + 1);
}

// The pooled copy of a one-character text as CHR interns it: the character
// and the terminating zero, two bytes even when the character is 0.
inline const char* PooledCharText(const char* text) {
    char bytes[2] = {text[0], '\0'};
    return MemPoolGet(bytes, sizeof bytes);
}

// A node of `type` carrying the name `name` (which may be null).
inline unsigned long NameNode(_sgraph* graph, NODETYPE type, const char* name, int line = 1) {
    const unsigned long node = Snode(graph, type, line);
    SnodeAt(graph, node).value = reinterpret_cast<intptr_t>(name);
    return node;
}

// A FUNCALL node as the front end makes one: `name` as its left child and
// the arguments chained from the name's next link.
inline unsigned long Call(_sgraph* graph, unsigned long name,
                          std::initializer_list<unsigned long> arguments) {
    const unsigned long call = Snode(graph, NODE_FUNCALL, 1);
    SnodeSetLeft(graph, call, name);
    unsigned long last = name;
    for (const unsigned long argument : arguments) {
        SnodeSetNext(graph, last, argument);
        last = argument;
    }
    return call;
}

// valgrind does not emulate the floating-point exception flags; a run under it
// is told by its client request or by QOR_UNDER_VALGRIND in the environment.
inline bool UnderValgrind() {
#if defined(QOR_TEST_HAS_VALGRIND_H)
    if (RUNNING_ON_VALGRIND)
        return true;
#endif
    return std::getenv("QOR_UNDER_VALGRIND") != nullptr;
}

#define QOR_SKIP_UNDER_VALGRIND()                                                                  \
    if (foldtest::UnderValgrind())                                                                 \
    GTEST_SKIP() << "valgrind does not emulate the floating-point exception flags"

// The state a guarded fold must leave: on the home platform the x87 reset
// with control word 0x0322, elsewhere the default environment.
inline void ExpectDefaultFpState() {
#if QOR_FP_HOME_PLATFORM
    EXPECT_EQ(X87ControlRead() & X87_STORED_CONTROL_BITS, 0x0322);
    EXPECT_EQ(X87StatusRead() & X87_EXCEPTION_BITS, 0);
#else
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "exception flags left raised";
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(MxcsrRead(), 0x1F80u) << "MXCSR: traps masked, flags clear, nearest, no FTZ/DAZ";
    EXPECT_EQ(X87ControlRead() & X87_STORED_CONTROL_BITS, 0x037F & X87_STORED_CONTROL_BITS);
    EXPECT_EQ(X87StatusRead() & X87_EXCEPTION_BITS, 0);
#endif
}

// Each test has a fresh pool, a small graph (so that folds grow the array)
// and a warning log; every host block must be back at its end.
class FoldTest : public qortest::PooledTest {
  protected:
    void TearDown() override {
        graph_.reset();
        PooledTest::TearDown();
    }

    _sgraph* graph() { return graph_.get(); }
    _snode& Node(unsigned long index) { return SnodeAt(graph(), index); }

    // A node for `operand` at `line` with flag word `flags`.
    unsigned long Make(const Operand& operand, int line, uint32_t flags = SNODE_CONSTANT) {
        unsigned long node = 0;
        if (operand.type == NODE_INTEGER) {
            node = SnodeInteger(graph(), static_cast<int>(operand.number), line);
        } else if (operand.type == NODE_BOOLEAN) {
            node = SnodeBoolean(graph(), static_cast<int>(operand.number), line);
        } else if (operand.type == NODE_REAL) {
            reals_.push_back(REAL64{operand.number, operand.digits, operand.decimals});
            if (operand.bits != 0)
                std::memcpy(&reals_.back().value, &operand.bits, sizeof operand.bits);
            node = SnodeReal(graph(), &reals_.back(), line);
        } else if (operand.type == NODE_STRING || operand.type == NODE_IDENTIFIER) {
            texts_.emplace_back(operand.text);
            char* text = &texts_.back()[0];
            node = operand.type == NODE_STRING ? SnodeString(graph(), text, line)
                                               : SnodeIdentifier(graph(), text, line);
        } else {
            node = Snode(graph(), operand.type, line);
        }
        Node(node).flags = flags;
        return node;
    }

    const char* TextOf(unsigned long node) { return foldtest::TextOf(graph(), node); }
    const REAL64* RealOf(unsigned long node) { return foldtest::RealOf(graph(), node); }

    // The warnings given since the log's `from`th.
    std::vector<qortest::Warning> WarningsSince(size_t from) const {
        const auto& all = warnings_.warnings();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    // A folded constant of `type`: new, flag word exactly SNODE_CONSTANT,
    // the left operand's line, no links. False when it is not of that type,
    // so that the caller reads no value through it.
    bool ExpectConstant(unsigned long result, NODETYPE type, int line = LEFT_LINE) {
        const _snode& node = Node(result);
        EXPECT_NE(result, 0u);
        EXPECT_EQ(node.type, type) << SnodeType2String(static_cast<NODETYPE>(node.type));
        EXPECT_EQ(node.flags, SNODE_CONSTANT);
        EXPECT_EQ(node.line, line);
        EXPECT_EQ(node.next, 0u);
        EXPECT_EQ(node.left, 0u);
        EXPECT_EQ(node.right, 0u);
        return result != 0 && node.type == type;
    }

    // The unfolded operation: an OPERATOR node of `op` over the operands.
    void ExpectOperator(unsigned long result, int op, unsigned long left, unsigned long right,
                        int line = LEFT_LINE) {
        EXPECT_NE(result, 0u);
        const _snode& node = Node(result);
        EXPECT_EQ(node.type, NODE_OPERATOR);
        EXPECT_EQ(node.value, op);
        EXPECT_EQ(node.left, left);
        EXPECT_EQ(node.right, right);
        EXPECT_EQ(node.line, line);
    }

    qortest::WarningLog warnings_;

  private:
    qortest::Graph graph_ = qortest::NewGraph(2);
    std::deque<REAL64> reals_;
    std::deque<std::string> texts_;
};

// A node's record, to show that an operation left it as it was.
inline std::string Bytes(const _snode& node) {
    return std::string(reinterpret_cast<const char*>(&node), sizeof node);
}

} // namespace foldtest

#endif // QORGRAPH_TESTS_FOLD_SUPPORT_H
