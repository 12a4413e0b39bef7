// The error library's stand-in: counted allocation that never answers null,
// and warnings printed to stderr or handed to a handler.
#include "qorerr.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Larger requests cannot be met by any allocator and are refused before
// malloc sees them, so the failure is the same with or without a sanitizer.
constexpr size_t LARGEST_BLOCK = PTRDIFF_MAX;

long blocksInUse = 0;
QorerrWarningHandler warningHandler = nullptr;

[[noreturn]] void OutOfMemory(const char* operation, size_t size) {
    std::fprintf(stderr, "qorerr: %s of %zu bytes failed: out of memory\n", operation, size);
    std::fflush(stderr);
    std::abort();
}

size_t AtLeastOneByte(size_t size) {
    return size == 0 ? 1 : size;
}

} // namespace

extern "C" {

void* ndbgmalloc(size_t size) {
    if (size > LARGEST_BLOCK)
        OutOfMemory("ndbgmalloc", size);
    void* block = std::malloc(AtLeastOneByte(size));
    if (block == nullptr)
        OutOfMemory("ndbgmalloc", size);
    ++blocksInUse;
    return block;
}

void ndbgfree(void* block) {
    if (block == nullptr)
        return;
    --blocksInUse;
    std::free(block);
}

void* ndbgrealloc(void* block, size_t size) {
    if (block == nullptr)
        return ndbgmalloc(size);
    if (size > LARGEST_BLOCK)
        OutOfMemory("ndbgrealloc", size);
    void* moved = std::realloc(block, AtLeastOneByte(size));
    if (moved == nullptr)
        OutOfMemory("ndbgrealloc", size);
    return moved;
}

int Zm4Warning(int code, char* text1, int line, char* text2, int extra) {
    if (warningHandler != nullptr) {
        warningHandler(code, text1, line, text2, extra);
        return 0;
    }
    std::fprintf(stderr, "warning 0x%08X in line %d\n", static_cast<unsigned>(code), line);
    return 0;
}

void QorerrSetWarningHandler(QorerrWarningHandler handler) {
    warningHandler = handler;
}

long QorerrBlocksInUse(void) {
    return blocksInUse;
}

} // extern "C"
