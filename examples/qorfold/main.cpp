// qorfold: a small compiler front end over qorgraph. It reads a program of
// the qorfold language, builds its syntax graph through the library (which
// folds constant expressions as they are built) and prints every `print`
// statement's expressions as folded source text; on request also the graph
// and symbol-table dumps and a DOT picture of the graph.
#include "diagnostics.h"
#include "dot.h"
#include "lexer.h"
#include "output.h"
#include "parser.h"
#include "sink.h"

#include <qorcfe.h>
#include <qorerr.hpp>
#include <qorgraph.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exit statuses.
constexpr int EXIT_OK = 0;
constexpr int EXIT_SOURCE_ERROR = 1;  // the program has errors
constexpr int EXIT_USAGE = 2;         // the command line is wrong or the source unreadable
constexpr int EXIT_OUTPUT_FAILED = 3; // a write to an output failed

// ParseArguments' answer when the run goes on.
constexpr int GO_ON = -1;

// First sizes of the graph and the symbol table; both grow as needed.
constexpr unsigned int GRAPH_CAPACITY = 64; // node records
constexpr unsigned int TABLE_SIZE = 16;     // item slots

const char USAGE[] =
    "usage: qorfold [options] FILE\n"
    "       qorfold [options] -e TEXT\n"
    "options:\n"
    "  --dump         print the graph and the symbol table after the output\n"
    "  --dot FILE     write the graph in Graphviz DOT to FILE (- for standard output)\n"
    "  --mark NAME    mark the symbol NAME in the table (may be repeated)\n"
    "  --mark-all     mark every symbol\n"
    "  --mark-global  mark every symbol that is not a loop variable\n"
    "  --oem-to-ansi  convert string literals from OEM to ANSI (option 37)\n"
    "  --ansi-to-oem  convert string literals from ANSI to OEM (option 38)\n"
    "  --no-fold      leave the literals' constant flag clear, so that nothing folds\n"
    "  --help         print this usage and stop\n"
    "  --version      print the version of the qorgraph library and stop\n";

struct Options {
    std::string sourceName; // as diagnostics name it
    std::string source;
    bool haveSource = false;
    bool dump = false;
    bool markAll = false;
    bool markGlobal = false;
    bool fold = true;
    bool oemToAnsi = false;
    bool ansiToOem = false;
    const char* dot = nullptr;
    std::vector<std::string> marks;
};

// The file's bytes as they are (line ends included: the lexer takes CRLF
// too). Answers an empty reason, or why the file cannot be read.
std::string ReadFile(const char* path, std::string& text) {
    if (IsDirectory(path))
        return DIRECTORY_REASON;
    errno = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::strerror(errno);
    // Room for the whole file at once, where its size is known: growing the
    // text as it comes would copy it and touch pages it then lets go.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && status.st_size > 0)
        text.reserve(static_cast<size_t>(status.st_size));
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    return error != 0 ? std::strerror(error) : "";
}

// A wrong command line: what is wrong, then how it goes.
int Usage(const std::string& message) {
    SinkWrite(StandardError(), "qorfold: " + PrintableText(message) + "\n" + USAGE);
    return EXIT_USAGE;
}

// The version export's word: major version in the top byte, minor version
// in the next, the build in the low 16 bits.
std::string VersionText() {
    const unsigned long version = zm4GRAPHVersion();
    return "qorfold, with qorgraph " + std::to_string((version >> 24) & 0xFF) + "." +
           std::to_string((version >> 16) & 0xFF) + " build " + std::to_string(version & 0xFFFF) +
           "\n";
}

// Reads the command line into `options`; answers an exit status to stop
// with, or GO_ON.
int ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0) {
            SinkWrite(StandardOutput(), USAGE);
            return EXIT_OK;
        } else if (std::strcmp(arg, "--version") == 0) {
            SinkWrite(StandardOutput(), VersionText());
            return EXIT_OK;
        } else if (std::strcmp(arg, "--dump") == 0) {
            options.dump = true;
        } else if (std::strcmp(arg, "--mark-all") == 0) {
            options.markAll = true;
        } else if (std::strcmp(arg, "--mark-global") == 0) {
            options.markGlobal = true;
        } else if (std::strcmp(arg, "--oem-to-ansi") == 0) {
            options.oemToAnsi = true;
        } else if (std::strcmp(arg, "--ansi-to-oem") == 0) {
            options.ansiToOem = true;
        } else if (std::strcmp(arg, "--no-fold") == 0) {
            options.fold = false;
        } else if (std::strcmp(arg, "--dot") == 0 && hasValue) {
            options.dot = argv[++i];
        } else if (std::strcmp(arg, "--mark") == 0 && hasValue) {
            options.marks.push_back(argv[++i]);
        } else if (std::strcmp(arg, "-e") == 0 && hasValue) {
            if (options.haveSource)
                return Usage("one source only");
            options.source = argv[++i];
            options.sourceName = "-e";
            options.haveSource = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return Usage(std::string("unknown option or missing value: ") + arg);
        } else if (!options.haveSource) {
            const std::string reason = ReadFile(arg, options.source);
            if (!reason.empty()) {
                SinkWrite(StandardError(),
                          "qorfold: cannot read " + PrintableText(arg) + ": " + reason + "\n");
                return EXIT_USAGE;
            }
            options.sourceName = arg;
            options.haveSource = true;
        } else {
            return Usage("one source only");
        }
    }
    return options.haveSource ? GO_ON : Usage("no source given");
}

// Marks the symbols the command line names. StableMark compares the names
// of the table's items with the name of a node, so each name gets a node of
// its own; those nodes belong to no statement.
void MarkSymbols(FrontEnd& fe, const Options& options, std::vector<unsigned long>& roots) {
    for (const std::string& name : options.marks) {
        const qorgraph::Node node = fe.graph.identifier(name, 0);
        fe.table.mark(node);
        roots.push_back(node.index());
    }
    if (options.markGlobal)
        fe.table.mark_all_not_lexical();
    if (options.markAll)
        fe.table.mark_all();
}

// The picture into `path`, or onto standard output after the rest for "-".
// A file is closed here; a failure to open, write or close it is reported
// with the other outputs' at the end.
void WriteDotFile(FrontEnd& fe, const char* path, const std::vector<unsigned long>& roots,
                  Sink& file) {
    if (std::strcmp(path, "-") == 0) {
        WriteDot(StandardOutput(), fe.graph, roots);
        return;
    }
    file = SinkOpen(path);
    if (!file.failed)
        WriteDot(file, fe.graph, roots);
    SinkFinish(file, true);
}

// Builds, prints and pictures the program; answers the exit status.
int Run(FrontEnd& fe, const Options& options, Sink& dotFile) {
    try {
        ParseProgram(fe, options.source);
    } catch (const SourceError& error) {
        ReportError(error.line, error.message);
        return EXIT_SOURCE_ERROR;
    }
    DiagnosticLine(0);
    std::vector<unsigned long> roots;
    if (fe.program)
        roots.push_back(fe.program.index());
    MarkSymbols(fe, options, roots);
    Sink& out = StandardOutput();
    PrintStatements(out, fe.graph, fe.program.index());
    if (options.dump && !out.failed) {
        // The dumps print on standard output themselves.
        SinkFlush(out);
        errno = 0;
        fe.graph.print();
        fe.table.print();
        SinkNoteStream(out);
    }
    if (options.dot)
        WriteDotFile(fe, options.dot, roots, dotFile);
    return fe.errors == 0 ? EXIT_OK : EXIT_SOURCE_ERROR;
}

// The last flush and close of every output. A failed write turns any status
// into EXIT_OUTPUT_FAILED, with one line that names the output and the
// system's reason (on standard error, unless that is what failed too).
int FinishOutputs(int status, const Sink& dotFile) {
    Sink& out = StandardOutput();
    Sink& err = StandardError();
    SinkFinish(out, true);
    SinkFlush(err);
    const Sink* failed = out.failed       ? &out
                         : dotFile.failed ? &dotFile
                         : err.failed     ? &err
                                          : nullptr;
    if (!failed)
        return status;
    std::fputs(SinkFailureText(*failed).c_str(), stderr);
    std::fflush(stderr);
    return EXIT_OUTPUT_FAILED;
}

} // namespace

// The order a front end keeps: host settings, the pool, the graph and its
// table; at the end the table, the graph and last the pool.
int main(int argc, char** argv) {
    Options options;
    Sink dotFile{nullptr, "", false, 0};
    const int stop = ParseArguments(argc, argv, options);
    if (stop != GO_ON)
        return FinishOutputs(stop, dotFile);
    DiagnosticSource(options.sourceName.c_str());
    const qorgraph::WarningScope warnings(ReportWarning);
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, options.oemToAnsi ? 1 : 0);
    QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, options.ansiToOem ? 1 : 0);

    // The pool first: folding interns its texts and REAL64 records there.
    // Scopes end in reverse: the table and the graph (its copies with it),
    // then the pool, once no node is read again.
    const qorgraph::PoolScope pool;
    FrontEnd fe{qorgraph::Graph(GRAPH_CAPACITY), {}, options.fold, {}, {}, 0};
    fe.table = qorgraph::SymbolTable(fe.graph, TABLE_SIZE);
    const int status = Run(fe, options, dotFile);
    return FinishOutputs(status, dotFile);
}
