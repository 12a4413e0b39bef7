/*
 * qorgraph: the two process-wide string pools.
 *
 * A string is a pointer and a length in bytes; it may hold zero bytes, and
 * the pools store exactly those bytes (no terminator added). `data` always
 * gives the bytes to look for: any pointer to equal bytes finds the same
 * entry, a copy either pool answered included (what MPAlloc answered, the
 * text or REAL64 record of a folded node): every call has read all it needs
 * of `data` before it releases or moves anything. The pools own every copy;
 * a caller holds a copy without owning it and never frees or changes it, nor
 * hands it to a call that changes it (SnodeString while a conversion option
 * is set). There is no lock: use the pools from one thread.
 *
 * Texts that the folder interns (a folded join, a folded CHR, the text of
 * SnodeReplWithConst) are pooled with their terminating zero counted in the
 * length: the folded "foo" + "bar" is the 7 bytes "foobar\0", found by
 * MemPoolGet("foobar", 7), not by MemPoolGet("foobar", 6). Its REAL64
 * records are pooled as their 12 bytes.
 */
#ifndef QORGRAPH_POOL_H
#define QORGRAPH_POOL_H

#include "api.h"

QOR_EXTERN_C_BEGIN

/* ---- interning pool ------------------------------------------------------ */

/* Creates the empty pool. Answers 1, or 0 (changing nothing) when it exists. */
QOR_API int QOR_CALL MemPoolInit(void);

/* Releases the pool and every copy in it. Always answers 1.
   A host that compiles unit after unit in one process keeps every string of
   every unit until it deletes the pool: to get that memory back between
   units, call MemPoolDelete and then MemPoolInit once no node refers into the
   pool any more (after SgraphReset or SgraphDelete of every graph whose
   constants the folder made, and with no copy the host itself still holds). */
QOR_API int QOR_CALL MemPoolDelete(void);

/* The pooled copy of the bytes: an equal string already pooled, else a new
   copy. Valid until MPFree of equal bytes or MemPoolDelete. */
QOR_API char* QOR_CALL MPAlloc(const char* data, unsigned long length);

/* The pooled copy of equal bytes, or NULL; adds nothing. */
QOR_API char* QOR_CALL MemPoolGet(const char* data, unsigned long length);

/* Adds a copy without looking for an equal string first. Always answers 1. */
QOR_API int QOR_CALL MemPoolInsert(const char* data, unsigned long length);

/* Releases the pooled copy of equal bytes, if there is one. `data` may be
   that copy itself: it is read before the copy goes, and is invalid after. */
QOR_API void QOR_CALL MPFree(const char* data, unsigned long length);

/* ---- keyed value pool ----------------------------------------------------- */

/* Creates the empty keyed pool. Answers 1, or 0 when it exists. */
QOR_API int QOR_CALL AslPoolInit(void);

/* Releases the keyed pool and everything in it. Always answers 1. */
QOR_API int QOR_CALL AslPoolDelete(void);

/* Adds a copy of the string with `value` (kept at pointer width), without
   looking for an equal string first. Always answers 1. */
QOR_API int QOR_CALL AslPoolInsert(const char* data, unsigned long length, void* value);

/* The pooled copy of the first equal string, storing its value in *value;
   NULL when there is none, and *value is left unchanged. *value is written
   after the pool has been read: it is a word of the caller's, never inside a
   pooled copy, which the caller does not change. */
QOR_API char* QOR_CALL AslPoolGet(const char* data, unsigned long length, unsigned long* value);

QOR_EXTERN_C_END

#endif /* QORGRAPH_POOL_H */
