// qorfold: a small compiler front end over qorgraph. It reads a program of
// the qorfold language, builds its syntax graph through the library (which
// folds constant expressions as they are built) and prints every `print`
// statement's expressions as folded source text; on request also the graph
// and symbol-table dumps and a DOT picture of the graph.
#include "dot.h"
#include "lexer.h"
#include "output.h"
#include "parser.h"

#include <qorcfe.h>
#include <qorerr.h>
#include <qorgraph.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitSourceError = 1; // the program has errors
constexpr int kExitUsage = 2;       // the command line or a file is wrong

// First sizes of the graph and the symbol table; both grow as needed.
constexpr unsigned int kGraphCapacity = 64; // node records
constexpr unsigned int kTableSize = 16;     // item slots

const char kUsage[] =
    "usage: qorfold [options] FILE\n"
    "       qorfold [options] -e TEXT\n"
    "options:\n"
    "  --dump         print the graph and the symbol table after the output\n"
    "  --dot FILE     write the graph in Graphviz DOT to FILE (- for standard output)\n"
    "  --mark NAME    mark the symbol NAME in the table (may be repeated)\n"
    "  --mark-all     mark every symbol\n"
    "  --mark-global  mark every symbol that is not a loop variable\n"
    "  --oem-to-ansi  convert string literals from the OEM to the ANSI character set\n"
    "  --ansi-to-oem  convert string literals from the ANSI to the OEM character set\n"
    "  --no-fold      leave the literals' constant flag clear, so that nothing folds\n";

struct Options {
    std::string source_name; // as diagnostics name it
    std::string source;
    bool have_source = false;
    bool dump = false;
    bool mark_all = false;
    bool mark_global = false;
    bool fold = true;
    bool oem_to_ansi = false;
    bool ansi_to_oem = false;
    const char* dot = nullptr;
    std::vector<std::string> marks;
};

// The file's bytes as they are (line ends included: the lexer takes CRLF too).
bool ReadFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A wrong command line: what is wrong, then how it goes.
int Usage(const char* message) {
    std::fprintf(stderr, "qorfold: %s\n%s", message, kUsage);
    return kExitUsage;
}

// Reads the command line into `options`; answers an exit status to stop
// with, or -1 to go on.
int ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return kExitOk;
        } else if (std::strcmp(arg, "--dump") == 0) {
            options.dump = true;
        } else if (std::strcmp(arg, "--mark-all") == 0) {
            options.mark_all = true;
        } else if (std::strcmp(arg, "--mark-global") == 0) {
            options.mark_global = true;
        } else if (std::strcmp(arg, "--oem-to-ansi") == 0) {
            options.oem_to_ansi = true;
        } else if (std::strcmp(arg, "--ansi-to-oem") == 0) {
            options.ansi_to_oem = true;
        } else if (std::strcmp(arg, "--no-fold") == 0) {
            options.fold = false;
        } else if (std::strcmp(arg, "--dot") == 0 && has_value) {
            options.dot = argv[++i];
        } else if (std::strcmp(arg, "--mark") == 0 && has_value) {
            options.marks.push_back(argv[++i]);
        } else if (std::strcmp(arg, "-e") == 0 && has_value) {
            if (options.have_source)
                return Usage("one source only");
            options.source = argv[++i];
            options.source_name = "-e";
            options.have_source = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return Usage((std::string("unknown option or missing value: ") + arg).c_str());
        } else if (!options.have_source) {
            if (!ReadFile(arg, options.source)) {
                std::fprintf(stderr, "qorfold: cannot read %s\n", arg);
                return kExitUsage;
            }
            options.source_name = arg;
            options.have_source = true;
        } else {
            return Usage("one source only");
        }
    }
    return options.have_source ? -1 : Usage("no source given");
}

// Marks the symbols the command line names. StableMark compares the names
// of the table's items with the name of a node, so each name gets a node of
// its own; those nodes belong to no statement.
void MarkSymbols(FrontEnd& fe, const Options& options, std::vector<unsigned long>& roots) {
    for (const std::string& name : options.marks) {
        const unsigned long node = SnodeIdentifier(fe.graph, KeepText(fe, name), 0);
        StableMark(fe.table, node);
        roots.push_back(node);
    }
    if (options.mark_global)
        StableMarkAllNotLexicalScoped(fe.table);
    if (options.mark_all)
        StableMarkAll(fe.table);
}

// The picture into `path`, or onto standard output after the rest for "-".
int WriteDotFile(FrontEnd& fe, const char* path, const std::vector<unsigned long>& roots) {
    const bool to_stdout = std::strcmp(path, "-") == 0;
    std::FILE* file = to_stdout ? stdout : std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "qorfold: cannot write %s\n", path);
        return kExitUsage;
    }
    WriteDot(file, fe.graph, roots);
    const bool ok = to_stdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
    if (!ok) {
        std::fprintf(stderr, "qorfold: cannot write %s\n", path);
        return kExitUsage;
    }
    return kExitOk;
}

// Builds, prints and pictures the program; answers the exit status.
int Run(FrontEnd& fe, const Options& options) {
    try {
        ParseProgram(fe, options.source);
    } catch (const SourceError& error) {
        ReportError(error.line, error.message);
        return kExitSourceError;
    }
    std::vector<unsigned long> roots;
    if (fe.program != 0)
        roots.push_back(fe.program);
    MarkSymbols(fe, options, roots);
    PrintStatements(stdout, fe.graph, fe.program);
    if (options.dump) {
        SgraphPrint(fe.graph);
        StablePrint(fe.table);
    }
    if (options.dot) {
        const int status = WriteDotFile(fe, options.dot, roots);
        if (status != kExitOk)
            return status;
    }
    return fe.errors == 0 ? kExitOk : kExitSourceError;
}

} // namespace

// The order a front end keeps: host settings, the pool, the graph and its
// table; at the end the table, the graph and last the pool.
int main(int argc, char** argv) {
    Options options;
    const int stop = ParseArguments(argc, argv, options);
    if (stop >= 0)
        return stop;
    DiagnosticSource(options.source_name.c_str());
    QorerrSetWarningHandler(ReportWarning);
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, options.oem_to_ansi ? 1 : 0);
    QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, options.ansi_to_oem ? 1 : 0);

    // The pool first: folding interns its texts and REAL64 records there.
    MemPoolInit();
    FrontEnd fe;
    fe.fold = options.fold;
    fe.graph = Sgraph(kGraphCapacity);
    fe.table = Stable(kTableSize, fe.graph);
    const int status = Run(fe, options);
    std::fflush(stdout);
    // The table before its graph; the pool last, once no node is read again.
    StableDelete(fe.table);
    SgraphDelete(fe.graph);
    MemPoolDelete();
    return status;
}
