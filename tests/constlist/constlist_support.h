// What the constant-list, replacement and intrinsic tests share: a fixture
// that owns the interning pool and checks that no host block is left behind,
// and builders for the nodes the tests fold.
#ifndef QORGRAPH_TESTS_CONSTLIST_SUPPORT_H
#define QORGRAPH_TESTS_CONSTLIST_SUPPORT_H

#include "graph/graph_internal.h"
#include "support/qortest.h"

#include <qorcfe.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace constlist {

// The pool lives for one test; every block the test obtained, pooled copies
// included, must be released by its end.
class PooledTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(MemPoolInit(), 1) << "the pool was left initialised"; }
    void TearDown() override { MemPoolDelete(); }

  private:
    qortest::BlocksBalance balance_;
};

// Clears the two character-set options when it goes, whatever a test set.
struct OptionsCleared {
    ~OptionsCleared() {
        QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
        QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 0);
    }
};

inline unsigned long Constant(_sgraph* graph, unsigned long node) {
    SnodeAt(graph, node).flags |= SNODE_CONSTANT;
    return node;
}

inline unsigned long ConstInt(_sgraph* graph, int value, int line = 1) {
    return Constant(graph, SnodeInteger(graph, value, line));
}

inline const char* TextOf(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const char*>(SnodeAt(graph, node).value);
}

inline const REAL64* RealOf(_sgraph* graph, unsigned long node) {
    return reinterpret_cast<const REAL64*>(SnodeAt(graph, node).value);
}

// The pooled copy of `text` with its terminating zero, or null.
inline const char* PooledText(const char* text) {
    return MemPoolGet(const_cast<char*>(text), std::strlen(text) + 1);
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

// An OPERATOR node `op` over `left` and `right`, built unfolded.
inline unsigned long Operator(_sgraph* graph, int op, unsigned long left, unsigned long right,
                              int line = 1) {
    const unsigned long node = SnodeOperator(graph, op, line);
    SnodeSetLeftRight(graph, node, left, right);
    return node;
}

} // namespace constlist

#endif // QORGRAPH_TESTS_CONSTLIST_SUPPORT_H
