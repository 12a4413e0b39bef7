// A stack in host memory for the walks that must not recurse as deep as their
// input: it starts empty, takes room on its first push and doubles whenever
// it is full. The owner releases it with HostStackFree.
#ifndef QORGRAPH_UTIL_STACK_H
#define QORGRAPH_UTIL_STACK_H

#include "host/alloc.h"
#include "util/assert.h"

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(hidden)

// Items a stack makes room for on its first push.
constexpr size_t HOST_STACK_FIRST_ITEMS = 64;

// `items` holds `size` items with room for `capacity`; a zero-initialised
// record ({}) is an empty stack that owns nothing.
template <typename T>
struct HostStack {
    T* items;
    size_t size;
    size_t capacity;
};

// Makes room for at least one more item: out of line, so that a push is a
// few instructions where it is used.
template <typename T>
__attribute__((noinline, cold)) void HostStackGrow(HostStack<T>& stack) {
    // Doubled in 64 bits: a count that no longer fits reaches the host as
    // the impossible size, which fails loudly.
    const uint64_t grown =
        stack.capacity == 0 ? HOST_STACK_FIRST_ITEMS : uint64_t{stack.capacity} * 2;
    stack.items = HostReallocArray(stack.items, grown);
    stack.capacity = static_cast<size_t>(grown);
}

// Pushes `item`. Growing may move the items: a reference to one of them
// does not survive a push.
template <typename T>
inline void HostStackPush(HostStack<T>& stack, const T& item) {
    if (stack.size == stack.capacity)
        HostStackGrow(stack);
    stack.items[stack.size++] = item;
}

template <typename T>
bool HostStackEmpty(const HostStack<T>& stack) {
    return stack.size == 0;
}

// The item on top; the stack must not be empty.
template <typename T>
T& HostStackTop(HostStack<T>& stack) {
    QOR_ASSERT(stack.size != 0);
    return stack.items[stack.size - 1];
}

// Takes the item on top off; the stack must not be empty.
template <typename T>
T HostStackPop(HostStack<T>& stack) {
    QOR_ASSERT(stack.size != 0);
    return stack.items[--stack.size];
}

// Releases the room; the stack is empty afterwards and may be used again.
template <typename T>
void HostStackFree(HostStack<T>& stack) {
    ndbgfree(stack.items);
    stack = {};
}

#pragma GCC visibility pop

#endif // QORGRAPH_UTIL_STACK_H
