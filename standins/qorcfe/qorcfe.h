/*
 * qorcfe: the compiler front end's services as qorgraph uses them (a stand-in).
 *
 * OptionIsSet answers the compile options (the stand-in's are set with
 * QorcfeSetOption; all are 0 at start). A pragma vector is an opaque vector
 * that a graph carries for the front end.
 */
#ifndef QORCFE_H
#define QORCFE_H

#if defined(_WIN32)
#if defined(QORCFE_BUILD)
#define QORCFE_API __declspec(dllexport)
#else
#define QORCFE_API __declspec(dllimport)
#endif
#define QORCFE_CALL __cdecl
#else
#define QORCFE_API __attribute__((visibility("default")))
#define QORCFE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PRAGMAVECTOR PRAGMAVECTOR;

/* Nonzero when compile option `option` is set. */
QORCFE_API int QORCFE_CALL OptionIsSet(int option);
/* A new, empty pragma vector with room for `capacity` entries. */
QORCFE_API PRAGMAVECTOR* QORCFE_CALL PragmaVectorNew(unsigned long capacity);
/* Empties the vector. */
QORCFE_API void QORCFE_CALL PragmaVectorReset(PRAGMAVECTOR* vector);
/* Releases the vector. */
QORCFE_API void QORCFE_CALL PragmaVectorDelete(PRAGMAVECTOR* vector);

/* ---- extras of the stand-in ---- */

/* Sets what OptionIsSet(option) answers from now on. */
QORCFE_API void QORCFE_CALL QorcfeSetOption(int option, int value);
/* The capacity a vector was created with, and the vectors not yet deleted. */
QORCFE_API unsigned long QORCFE_CALL QorcfePragmaVectorCapacity(const PRAGMAVECTOR* vector);
QORCFE_API long QORCFE_CALL QorcfePragmaVectorsInUse(void);

#ifdef __cplusplus
}
#endif

#endif /* QORCFE_H */
