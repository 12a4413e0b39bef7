/*
 * qorerr: the compiler's error library as qorgraph uses it (a stand-in).
 *
 * Memory: every block qorgraph uses comes from ndbgmalloc/ndbgrealloc and goes
 * back through ndbgfree. Neither allocator returns NULL: on exhaustion or an
 * impossible size they print one line to stderr and abort.
 * Warnings: Zm4Warning prints "warning 0x4000006C in line 12" to stderr, or
 * hands the call to the handler set with QorerrSetWarningHandler.
 */
#ifndef QORERR_H
#define QORERR_H

#include <stddef.h>

#if defined(_WIN32)
#if defined(QORERR_BUILD)
#define QORERR_API __declspec(dllexport)
#else
#define QORERR_API __declspec(dllimport)
#endif
#define QORERR_CALL __cdecl
#else
#define QORERR_API __attribute__((visibility("default")))
#define QORERR_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A block of at least max(size, 1) bytes. */
QORERR_API void* QORERR_CALL ndbgmalloc(size_t size);
/* Releases a block of ndbgmalloc/ndbgrealloc; NULL does nothing. */
QORERR_API void QORERR_CALL ndbgfree(void* block);
/* `block` resized to at least max(size, 1) bytes, contents kept up to the
   smaller size; NULL behaves as ndbgmalloc. */
QORERR_API void* QORERR_CALL ndbgrealloc(void* block, size_t size);
/* Reports a compile-time warning. Answers 0. */
QORERR_API int QORERR_CALL Zm4Warning(int code, char* text1, int line, char* text2, int extra);

/* ---- extras of the stand-in, for tests and front ends ---- */

typedef void (*QorerrWarningHandler)(int code, char* text1, int line, char* text2, int extra);
/* Routes every later Zm4Warning to `handler`; NULL restores the default printing. */
QORERR_API void QORERR_CALL QorerrSetWarningHandler(QorerrWarningHandler handler);
/* Blocks obtained and not yet released. */
QORERR_API long QORERR_CALL QorerrBlocksInUse(void);

#ifdef __cplusplus
}
#endif

#endif /* QORERR_H */
