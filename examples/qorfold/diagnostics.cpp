// Errors and warnings, written through the checked standard error.
#include "diagnostics.h"

#include "sink.h"

#include <qorgraph.h>

#include <cstdio>

namespace {

const char* g_source = "-";
int g_buildingLine = 0; // 0: none yet, the library's own line stands

struct WarningText {
    int code;
    const char* text;
};

const WarningText WARNING_TEXTS[] = {
    {QOR_WARNING_FP_FAULT,
     "floating-point fault while folding a constant expression; the operation is kept"},
    {QOR_WARNING_OPERAND_TYPES, "operand types do not fit the operator; the operation is kept"},
};

const char* const UNKNOWN_WARNING_TEXT = "the library reports a warning";

// What the program printed so far comes first, so that a terminal shows
// both streams in the order they were written.
void FlushOutputFirst() {
    SinkFlush(StandardOutput());
}

} // namespace

void DiagnosticSource(const char* name) {
    g_source = name;
}

void DiagnosticLine(int line) {
    g_buildingLine = line;
}

void ReportError(int line, const std::string& message) {
    FlushOutputFirst();
    SinkWrite(StandardError(), PrintableText(std::string(g_source) + ":" + std::to_string(line) +
                                             ": error: " + message) +
                                   "\n");
}

void ReportWarning(const qorgraph::Warning& warning) {
    const int code = warning.code;
    const int line = warning.line;
    const char* text = UNKNOWN_WARNING_TEXT;
    for (const WarningText& entry : WARNING_TEXTS) {
        if (entry.code == code)
            text = entry.text;
    }
    const int trueLine = g_buildingLine != 0 ? g_buildingLine : line;
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "0x%08X", static_cast<unsigned>(code));
    FlushOutputFirst();
    SinkWrite(StandardError(), PrintableText(g_source) + ":" + std::to_string(trueLine) +
                                   ": warning " + codeText + ": " + text + "\n");
}
