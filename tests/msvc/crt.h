/* The few C runtime and system functions the MSVC-ABI programs call,
   declared here: no Windows SDK or MSVC C runtime headers are at hand. They
   are imported from msvcr120.dll (the C runtime of an older MSVC, not the
   msvcrt.dll qorgraph.dll uses) and kernel32.dll through import libraries
   that run.sh makes from msvcr120.def and kernel32.def. */
#ifndef QOR_MSVC_CRT_H
#define QOR_MSVC_CRT_H

#include <stddef.h>

typedef struct FILE FILE;

__declspec(dllimport) int __cdecl printf(const char* format, ...);
__declspec(dllimport) int __cdecl fprintf(FILE* stream, const char* format, ...);
__declspec(dllimport) int __cdecl fflush(FILE* stream);
__declspec(dllimport) FILE* __cdecl __iob_func(void);
__declspec(dllimport) void* __cdecl malloc(size_t size);
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) void* __cdecl realloc(void* block, size_t size);
__declspec(dllimport) void __cdecl abort(void);
__declspec(dllimport) int __cdecl strcmp(const char* a, const char* b);
__declspec(dllimport) void __cdecl exit(int status);
__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** envp,
                                                int wildcards, void* startup);

/* msvcr120's streams are an array of its FILE records, whose size only the
   runtime knows: stdout and stderr are the second and third. */
#define QOR_FILE_RECORD_SIZE 32
#define stdout               ((FILE*)((char*)__iob_func() + QOR_FILE_RECORD_SIZE))
#define stderr               ((FILE*)((char*)__iob_func() + 2 * QOR_FILE_RECORD_SIZE))

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall GetFileSizeEx(void* file, long long* size);
#define QOR_STD_OUTPUT_HANDLE ((unsigned long)-11)

#endif /* QOR_MSVC_CRT_H */
