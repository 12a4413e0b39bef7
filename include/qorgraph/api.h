/*
 * qorgraph: export and calling-convention macros, and the few numbers that
 * the library shares with its host (warning codes, option numbers).
 *
 * Every exported function carries QOR_API and a calling convention:
 * QOR_CALL (the C convention) for all of them but the version function,
 * which is QOR_STDCALL.
 */
#ifndef QORGRAPH_API_H
#define QORGRAPH_API_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(QORGRAPH_BUILD)
#define QOR_API
#else
#define QOR_API __declspec(dllimport)
#endif
#define QOR_CALL    __cdecl
#define QOR_STDCALL __stdcall
#else
#define QOR_API __attribute__((visibility("default")))
#define QOR_CALL
#define QOR_STDCALL
#endif

#ifdef __cplusplus
#define QOR_EXTERN_C_BEGIN extern "C" {
#define QOR_EXTERN_C_END   }
#else
#define QOR_EXTERN_C_BEGIN
#define QOR_EXTERN_C_END
#endif

/* Warning codes the library reports through the host's Zm4Warning. */
#define QOR_WARNING_FP_FAULT      0x4000006C /* a folded computation raised a floating-point fault */
#define QOR_WARNING_OPERAND_TYPES 0x4000006D /* operand types that do not fit the operator */

/* Front-end options the string constructors ask for, in this order. */
#define QOR_OPTION_OEM_TO_ANSI 37 /* convert literal texts from OEM to ANSI */
#define QOR_OPTION_ANSI_TO_OEM 38 /* convert literal texts from ANSI to OEM */

#endif /* QORGRAPH_API_H */
