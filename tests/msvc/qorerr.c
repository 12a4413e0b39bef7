/* A qorerr.dll of the host's own, built in the MSVC ABI on msvcr120.dll:
   the library's imports from qorerr.dll bind to it by name, which is how a
   Windows host puts its error library in the place of the stand-in. It
   keeps the stand-in's interface (qorerr.h), so the consumer can count its
   blocks and take the warnings, and counts its resizings. */
#define QORERR_BUILD
#include <qorerr.h>

#include "crt.h"

static long blocks_in_use;
static long reallocations;
static QorerrWarningHandler warning_handler;

/* Neither allocator answers NULL. */
static void* QorerrChecked(void* block) {
    if (block == NULL) {
        fprintf(stderr, "qorerr (MSVC host): out of memory\n");
        abort();
    }
    return block;
}

void* QORERR_CALL ndbgmalloc(size_t size) {
    ++blocks_in_use;
    return QorerrChecked(malloc(size == 0 ? 1 : size));
}

void QORERR_CALL ndbgfree(void* block) {
    if (block == NULL)
        return;
    --blocks_in_use;
    free(block);
}

void* QORERR_CALL ndbgrealloc(void* block, size_t size) {
    if (block == NULL)
        return ndbgmalloc(size);
    ++reallocations;
    return QorerrChecked(realloc(block, size == 0 ? 1 : size));
}

int QORERR_CALL Zm4Warning(int code, char* text1, int line, char* text2, int extra) {
    if (warning_handler != NULL)
        warning_handler(code, text1, line, text2, extra);
    else
        fprintf(stderr, "warning 0x%08X in line %d\n", (unsigned)code, line);
    return 0;
}

void QORERR_CALL QorerrSetWarningHandler(QorerrWarningHandler handler) {
    warning_handler = handler;
}

long QORERR_CALL QorerrBlocksInUse(void) {
    return blocks_in_use;
}

/* This host's own: how often a block was resized (a graph's array grows so). */
__declspec(dllexport) long QORERR_CALL HostReallocations(void) {
    return reallocations;
}

/* The DLL's entry, which the runtime's startup objects would define. */
int __stdcall _DllMainCRTStartup(void* module, unsigned long reason, void* reserved) {
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
