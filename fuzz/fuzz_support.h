// What both fuzz targets share: reading the input as a stream of arguments,
// and stopping with a message when a checked invariant does not hold.
#ifndef QORGRAPH_FUZZ_SUPPORT_H
#define QORGRAPH_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Where the dumps go: they are exercised, not read.
#ifdef _WIN32
constexpr const char* NULL_DEVICE = "NUL";
#else
constexpr const char* NULL_DEVICE = "/dev/null";
#endif

// The environment variable that names a file for what the targets print
// (the api target's dumps, the pool target's answers): the gate replays the
// corpora on every target with it and compares the files. Unset, the output
// goes to the null device.
constexpr const char* FUZZ_OUTPUT_VARIABLE = "QOR_FUZZ_OUTPUT";

inline const char* FuzzKeptOutput() {
    return std::getenv(FUZZ_OUTPUT_VARIABLE);
}

// Standard output to the kept file (binary, so that every target writes the
// same bytes) or to the null device.
inline bool FuzzRedirectOutput() {
    const char* kept = FuzzKeptOutput();
    return std::freopen(kept != nullptr ? kept : NULL_DEVICE, "wb", stdout) != nullptr;
}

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
    // Little-endian, low part first. Each part is read in a statement of its
    // own: the operands of one expression are evaluated in an order that
    // differs between compilers, and an input must read the same everywhere.
    uint16_t word() {
        const uint8_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    int32_t integer() {
        const uint16_t low = word();
        return static_cast<int32_t>(low | uint32_t{word()} << 16);
    }
    uint64_t wide() {
        const uint32_t low = static_cast<uint32_t>(integer());
        return low | uint64_t{static_cast<uint32_t>(integer())} << 32;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

#endif // QORGRAPH_FUZZ_SUPPORT_H
