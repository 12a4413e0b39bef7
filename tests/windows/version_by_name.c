/* A host that loads qorgraph.dll at run time finds the version function by
 * its decorated stdcall name and calls it through a __stdcall pointer. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#define QOR_VERSION_EXPORT "_zm4GRAPHVersion@0"
/* QOR_MAJOR, QOR_MINOR and QOR_PATCH come from the build: the major version
   in the top byte, the minor in the next, the build in the low 16 bits. */
#define QOR_VERSION                                                                                \
    (((unsigned long)QOR_MAJOR << 24) | ((unsigned long)QOR_MINOR << 16) | QOR_PATCH)

typedef unsigned long(__stdcall* VersionFunction)(void);

int main(void) {
    HMODULE library = LoadLibraryA("qorgraph.dll");
    if (library == NULL) {
        printf("LoadLibraryA(qorgraph.dll) failed: error %lu\n", GetLastError());
        return 1;
    }
    FARPROC found = GetProcAddress(library, QOR_VERSION_EXPORT);
    if (found == NULL) {
        printf("GetProcAddress(%s) failed: error %lu\n", QOR_VERSION_EXPORT, GetLastError());
        return 1;
    }
    /* Only the decorated name is exported: a lookup of the plain one fails. */
    if (GetProcAddress(library, "zm4GRAPHVersion") != NULL) {
        printf("the undecorated name zm4GRAPHVersion is exported as well\n");
        return 1;
    }
    /* By way of void (*)(void), which GCC takes as a generic function type
       and so does not warn about the change of signature. */
    VersionFunction version = (VersionFunction)(void (*)(void))found;
    unsigned long answer = version();
    if (answer != QOR_VERSION) {
        printf("%s answered %lu, expected %lu\n", QOR_VERSION_EXPORT, answer, QOR_VERSION);
        return 1;
    }
    FreeLibrary(library);
    printf("%s: %lu\n", QOR_VERSION_EXPORT, answer);
    return 0;
}
