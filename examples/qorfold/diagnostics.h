// qorfold's diagnostics on standard error: `file:line: error: ...` for a
// fault in the source, `file:line: warning 0x...: ...` for the library's
// warnings, each with the true source line.
#ifndef QORFOLD_DIAGNOSTICS_H
#define QORFOLD_DIAGNOSTICS_H

#include <qorerr.hpp>

#include <string>

// The name diagnostics give the source by.
void DiagnosticSource(const char* name);

// The source line the front end is building: the library's warnings are
// reported on it, since a node keeps only the low 16 bits of its line.
void DiagnosticLine(int line);

// file:line: error: message, on standard error.
void ReportError(int line, const std::string& message);

// The front end's handler for the library's warnings (a qorgraph::WarningScope).
void ReportWarning(const qorgraph::Warning& warning);

#endif // QORFOLD_DIAGNOSTICS_H
