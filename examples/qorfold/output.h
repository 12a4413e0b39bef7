// What qorfold writes: the printed expressions as folded source text, and
// the diagnostics `file:line: error: ...` and `file:line: warning 0x...: ...`.
#ifndef QORFOLD_OUTPUT_H
#define QORFOLD_OUTPUT_H

#include <qorgraph.h>

#include <cstdio>
#include <string>

// The name diagnostics give the source by.
void DiagnosticSource(const char* name);

// file:line: error: message, on standard error.
void ReportError(int line, const std::string& message);

// The front end's handler for the library's warnings (QorerrSetWarningHandler).
void ReportWarning(int code, char* text1, int line, char* text2, int extra);

// One line per print statement of the list from `first` (loop bodies
// included, in source order): its expressions as folded source text.
void PrintStatements(std::FILE* out, _sgraph* graph, unsigned long first);

// A text as a string literal of the language: quoted, with escapes.
std::string QuotedText(const char* text);

// A real with as many decimals as its record counts.
std::string RealText(const REAL64& real);

#endif // QORFOLD_OUTPUT_H
