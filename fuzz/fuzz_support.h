// What both fuzz targets share: reading the input as a stream of arguments,
// and stopping with a message when a checked invariant does not hold.
#ifndef QORGRAPH_FUZZ_SUPPORT_H
#define QORGRAPH_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Prints what broke, with up to two figures, and aborts so libFuzzer keeps
// the input.
[[noreturn]] inline void FuzzFail(const char* what, unsigned long a = 0, unsigned long b = 0) {
    std::fprintf(stderr, "invariant broken: %s (%lu, %lu)\n", what, a, b);
    std::abort();
}

#define CHECK(condition, ...)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzFail(#condition, ##__VA_ARGS__);                                                   \
    } while (0)

// The input as a stream: a missing byte reads as 0.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
    int32_t integer() { return static_cast<int32_t>(word() | uint32_t{word()} << 16); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

#endif // QORGRAPH_FUZZ_SUPPORT_H
