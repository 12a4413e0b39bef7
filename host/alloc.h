// Allocation helpers over the host's allocator. Sizes never wrap: a request
// that cannot be represented reaches ndbgmalloc as SIZE_MAX, which fails
// loudly, instead of as a short block that would then be overrun.
#ifndef QORGRAPH_HOST_ALLOC_H
#define QORGRAPH_HOST_ALLOC_H

#include "host.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// Bytes taken by `count` records of `recordSize` bytes, or SIZE_MAX.
inline size_t HostArrayBytes(uint64_t count, size_t recordSize) {
    if (recordSize != 0 && count > SIZE_MAX / recordSize)
        return SIZE_MAX;
    return static_cast<size_t>(count) * recordSize;
}

// Uninitialised room for one T from the host.
template <typename T>
T* HostAllocRecord() {
    return static_cast<T*>(ndbgmalloc(sizeof(T)));
}

// Uninitialised room for `count` Ts from the host.
template <typename T>
T* HostAllocArray(uint64_t count) {
    return static_cast<T*>(ndbgmalloc(HostArrayBytes(count, sizeof(T))));
}

// `block` resized to `count` Ts.
template <typename T>
T* HostReallocArray(T* block, uint64_t count) {
    return static_cast<T*>(ndbgrealloc(block, HostArrayBytes(count, sizeof(T))));
}

// `array`, of `capacity` Ts, resized to `capacity + step` Ts; `capacity` is
// updated. A capacity past 32 bits could not be described by the records'
// 32-bit counters, so it is asked for as the impossible size and the host
// allocator fails loudly.
template <typename T>
T* HostGrowArray(T* array, uint32_t& capacity, unsigned int step) {
    const uint64_t grown = uint64_t{capacity} + step;
    T* moved = HostReallocArray(array, grown > UINT32_MAX ? UINT64_MAX : grown);
    capacity = static_cast<uint32_t>(grown);
    return moved;
}

#pragma GCC visibility pop

#endif // QORGRAPH_HOST_ALLOC_H
