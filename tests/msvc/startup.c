/* The start of an MSVC-ABI program without the MSVC C runtime's startup
   objects: the arguments from msvcr120.dll, then main, then exit (which
   flushes msvcr120's streams). */
#include "crt.h"

int main(int argc, char** argv);

/* The compiler refers to it in every program that uses floating point; the
   runtime's startup objects would define it. */
int _fltused = 0;

void __cdecl mainCRTStartup(void) {
    int argc = 0;
    char** argv = NULL;
    char** envp = NULL;
    int startup = 0;
    __getmainargs(&argc, &argv, &envp, 0, &startup);
    exit(main(argc, argv));
}
