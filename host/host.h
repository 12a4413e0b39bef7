// What the library takes from its host: memory and warnings from the error
// library, options and pragma vectors from the front end. The library imports
// these functions and defines none of them.
#ifndef QORGRAPH_HOST_HOST_H
#define QORGRAPH_HOST_HOST_H

#include <qorgraph/api.h>
#include <qorgraph/graph.h>

#include <cstddef>
#include <cstdint>

extern "C" {

// Error library. The allocators answer usable memory or do not return.
void* QOR_CALL ndbgmalloc(size_t size);
void QOR_CALL ndbgfree(void* block);
void* QOR_CALL ndbgrealloc(void* block, size_t size);
int QOR_CALL Zm4Warning(int code, char* text1, int line, char* text2, int extra);

// Front end.
int QOR_CALL OptionIsSet(int option);
struct PRAGMAVECTOR* QOR_CALL PragmaVectorNew(unsigned long capacity);
void QOR_CALL PragmaVectorReset(struct PRAGMAVECTOR* vector);
void QOR_CALL PragmaVectorDelete(struct PRAGMAVECTOR* vector);

} // extern "C"

#pragma GCC visibility push(hidden)

// Reports `code` about the construct at `line`, as every warning of the
// library is given: no texts, no extra value.
inline void HostWarn(int code, int line) {
    Zm4Warning(code, nullptr, line, nullptr, 0);
}

#pragma GCC visibility pop

#endif // QORGRAPH_HOST_HOST_H
