/* Each DLL of the project carries a version resource with the project's
 * version, read the way Explorer and installers read it (version.dll). */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* QOR_MAJOR, QOR_MINOR, QOR_PATCH and QOR_VERSION_TEXT come from the build. */
static const char* const DLLS[] = {"qorgraph.dll", "qorerr.dll", "qorcfe.dll", "QorSrtl.dll"};
/* An enum constant has type int, so the signed loop index in main compares with it without a
   conversion from size_t. */
enum { DLL_COUNT = sizeof DLLS / sizeof DLLS[0] };
#define VERSION_INFO_BYTES 4096

/* Returns 1 at the first mismatch and 0 when everything agrees, so main can add the results up as
   a count of failing DLLs. */
static int CheckDll(const char* name) {
    /* The pointers VerQueryValueA hands back point into this buffer: they need no freeing, and the
       next call overwrites what they refer to. */
    static char info[VERSION_INFO_BYTES];
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(name, &handle);
    if (size == 0 || size > sizeof info || !GetFileVersionInfoA(name, 0, size, info)) {
        printf("%s: no version resource (error %lu)\n", name, GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueA(info, "\\", (void**)&fixed, &length) || length < sizeof *fixed) {
        printf("%s: no fixed version record\n", name);
        return 1;
    }
    /* MAKELONG takes the low word first, hence minor before major. Version 1.90.331 gives
       0x0001005A here and 0x014B0000 below, with the fourth number 0. */
    const DWORD wantHigh = MAKELONG(QOR_MINOR, QOR_MAJOR);
    const DWORD wantLow = MAKELONG(0, QOR_PATCH);
    if (fixed->dwFileVersionMS != wantHigh || fixed->dwFileVersionLS != wantLow ||
        fixed->dwProductVersionMS != wantHigh || fixed->dwProductVersionLS != wantLow) {
        printf("%s: version %lu.%lu.%lu.%lu, expected %s\n", name, fixed->dwFileVersionMS >> 16,
               fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
               fixed->dwFileVersionLS & 0xFFFF, QOR_VERSION_TEXT);
        return 1;
    }
    /* 0409 is US English and 04B0 is code page 1200 (Unicode); strings filed under another
       language block are not found. */
    static const char* const TEXTS[] = {"\\StringFileInfo\\040904B0\\FileVersion",
                                        "\\StringFileInfo\\040904B0\\ProductVersion"};
    for (size_t i = 0; i < sizeof TEXTS / sizeof TEXTS[0]; ++i) {
        char* text = NULL;
        /* strcmp runs only after a successful query, so it never sees the initial NULL. */
        if (!VerQueryValueA(info, TEXTS[i], (void**)&text, &length) ||
            strcmp(text, QOR_VERSION_TEXT) != 0) {
            printf("%s: %s is '%s', expected %s\n", name, TEXTS[i], text ? text : "(none)",
                   QOR_VERSION_TEXT);
            return 1;
        }
    }
    char* original = NULL;
    /* The comparison is case-sensitive: the resource must spell the name exactly as DLLS does. */
    if (!VerQueryValueA(info, "\\StringFileInfo\\040904B0\\OriginalFilename", (void**)&original,
                        &length) ||
        strcmp(original, name) != 0) {
        printf("%s: OriginalFilename is '%s'\n", name, original ? original : "(none)");
        return 1;
    }
    printf("%s: %s\n", name, QOR_VERSION_TEXT);
    return 0;
}

int main(void) {
    int failures = 0;
    for (int i = 0; i < DLL_COUNT; ++i)
        failures += CheckDll(DLLS[i]);
    return failures == 0 ? 0 : 1;
}
