// qorfold against another compiler on the same program: the benchmark
// writes one generated program (qorfold_program.h) in qorfold's language
// and in Lua, then times `qorfold FILE` against `luac5.4 -p FILE` (which
// lexes, parses, folds constants and generates code) and against the
// library's floor, qorfold_floor, which makes qorfold's library calls
// without a front end. Each runs as a child process, best of several runs;
// it prints the elapsed and CPU times, the peak resident memory and the
// ratios, and what of qorfold's time and peak is its own: qorfold less the
// floor.
//
//   qorfold_bench [--statements N] [--runs R] [--bin DIR] [--wrapper PROGRAM]
//                 [--luac PROGRAM|none] [--dir DIR] [--profile] [--smoke]
//
// --bin names the directory of qorfold and qorfold_floor (default: this
// program's own), --wrapper a program to run them under (cmake/wine-run.sh
// for a Windows build's .exe files). Without luac5.4 (Debian: lua5.4) the
// comparison is skipped, with a message. Before timing, the benchmark checks
// that the floor builds qorfold's graph: the dumps of a short program must
// be equal. --smoke fails (status 1) where that check or a run fails.
//
// --profile also samples one run of qorfold with perf (Debian: linux-perf),
// with each sample's call chain: a sample with a frame in the library or in
// the runtime library it calls (libqorgraph, libQorSrtl) is the library's,
// page faults included; any other sample under qorfold's main is qorfold's
// own (its code, the inline code of qorgraph.hpp, the C library calls it
// makes); the rest is the process's start and exit.
#include "qorfold_program.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int DEFAULT_RUNS = 5;
// The short program whose dumps must agree.
constexpr long CHECK_STATEMENTS = 300;
constexpr double BYTES_PER_MB = 1e6;
constexpr double KB = 1024.0; // ru_maxrss counts KiB on Linux
constexpr double NS_PER_S = 1e9;
constexpr int PERCENT = 100;

struct Options {
    long statements = PROGRAM_STATEMENTS;
    int runs = DEFAULT_RUNS;
    std::string bin;
    std::string wrapper;
    std::string luac = "luac5.4";
    std::string dir;
    bool smoke = false;
    bool profile = false;
};

// One run of a child: elapsed and CPU seconds, peak resident bytes.
struct Run {
    bool ok = false;
    double elapsed = 0.0;
    double cpu = 0.0;
    double peak = 0.0;
};

double Seconds(const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / NS_PER_S;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs `args` with standard output into `out` (or nowhere when empty), and
// standard error nowhere when `quiet`; a failure to start or a status other
// than 0 is a failed run.
Run RunOnce(const std::vector<std::string>& args, const std::string& out, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        const int fd =
            open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            dup2(fd, STDOUT_FILENO);
        const int null = quiet ? open("/dev/null", O_WRONLY) : -1;
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "qorfold_bench: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    Run run;
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.elapsed = Seconds(end) - Seconds(start);
    run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peak = static_cast<double>(usage.ru_maxrss) * KB;
    return run;
}

// The best of `runs` runs: the least of each figure, since interference only
// adds to them. Not ok when any run failed.
Run Best(const std::vector<std::string>& args, int runs, const std::string& out = "") {
    Run best;
    for (int i = 0; i < runs; ++i) {
        const Run run = RunOnce(args, out);
        if (!run.ok)
            return Run{};
        if (i == 0 || run.elapsed < best.elapsed)
            best.elapsed = run.elapsed;
        if (i == 0 || run.cpu < best.cpu)
            best.cpu = run.cpu;
        if (i == 0 || run.peak < best.peak)
            best.peak = run.peak;
        best.ok = true;
    }
    return best;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes the program of `statements` statements; answers its size in bytes.
size_t WriteProgram(const std::string& path, ProgramLanguage language, long statements) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    ProgramSequence sequence;
    size_t size = 0;
    for (long i = 0; i < statements; ++i) {
        const std::string line = ProgramStatement(language, i, ProgramNext(sequence));
        size += std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0 ? size : 0;
}

// The directory this program was started from.
std::string OwnDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string self(path, static_cast<size_t>(length));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Whether `program` can be started: a path that exists, or a name on PATH.
bool Findable(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--smoke") {
            options.smoke = true;
        } else if (arg == "--profile") {
            options.profile = true;
        } else if (arg == "--statements" && hasValue) {
            options.statements = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::atoi(argv[++i]);
        } else if (arg == "--bin" && hasValue) {
            options.bin = argv[++i];
        } else if (arg == "--wrapper" && hasValue) {
            options.wrapper = argv[++i];
        } else if (arg == "--luac" && hasValue) {
            options.luac = argv[++i];
        } else if (arg == "--dir" && hasValue) {
            options.dir = argv[++i];
        } else {
            return false;
        }
    }
    return options.statements > 0 && options.runs > 0;
}

// The command line of one of the build's programs, under the wrapper if any.
std::vector<std::string> Command(const Options& options, const std::string& program,
                                 const std::string& suffix, std::vector<std::string> args) {
    std::vector<std::string> command;
    if (!options.wrapper.empty())
        command.push_back(options.wrapper);
    command.push_back(options.bin + "/" + program + suffix);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

double Megabytes(double bytes) {
    return bytes / BYTES_PER_MB;
}

void PrintRow(const char* name, const Run& run) {
    std::printf("%-24s %8.3f s %8.3f s %9.1f MB\n", name, run.elapsed, run.cpu,
                Megabytes(run.peak));
}

// A figure of the floor's report: "names-bytes", "node-array-bytes".
double FloorFigure(const std::string& report, const std::string& name) {
    const std::string key = name + " ";
    const size_t at = report.find(key);
    return at == std::string::npos ? 0.0 : std::strtod(report.c_str() + at + key.size(), nullptr);
}

// The samples of one profile, by whose they are.
struct Shares {
    long library = 0;
    long own = 0;
    long other = 0;
};

// perf script's text: one sample a paragraph, one frame a line, each frame
// naming its object in parentheses.
Shares ShareSamples(const std::string& script, const std::string& program) {
    Shares shares;
    std::istringstream lines(script);
    std::string line;
    bool any = false;
    bool library = false;
    bool own = false;
    const auto close = [&]() {
        if (any)
            ++(library ? shares.library : own ? shares.own : shares.other);
        any = library = own = false;
    };
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            close();
            continue;
        }
        any = true;
        library = library || line.find("libqorgraph") != std::string::npos ||
                  line.find("libQorSrtl") != std::string::npos;
        own = own || line.find("(" + program + ")") != std::string::npos;
    }
    close();
    return shares;
}

// Samples one run of qorfold; prints the shares, or why there are none.
void Profile(const Options& options, const std::string& source) {
    if (!options.wrapper.empty() || !Findable("perf")) {
        std::printf("\nprofile: needs perf (Debian: linux-perf) and a native build\n");
        return;
    }
    const std::string data = options.dir + "/perf.data";
    const std::string script = options.dir + "/perf.txt";
    const std::string program = options.bin + "/qorfold";
    const Run recorded = RunOnce({"perf", "record", "-q", "-F", "4000", "--call-graph",
                                  "dwarf,16384", "-o", data, "--", program, source},
                                 "", true);
    const Run read = recorded.ok
                         ? RunOnce({"perf", "script", "-i", data, "-F", "ip,sym,dso"}, script, true)
                         : Run{};
    const Shares shares = read.ok ? ShareSamples(ReadText(script), program) : Shares{};
    const long total = shares.library + shares.own + shares.other;
    std::remove(data.c_str());
    std::remove(script.c_str());
    if (total == 0) {
        std::printf("\nprofile: perf gave no samples (is kernel.perf_event_paranoid above 2?)\n");
        return;
    }
    if (shares.library + shares.own == 0) {
        std::printf("\nprofile: perf could not follow the call chains of this build\n");
        return;
    }
    const auto share = [total](long samples) {
        return PERCENT * static_cast<double>(samples) / static_cast<double>(total);
    };
    std::printf("\nprofile of one run, %ld samples with their call chains: the library %.1f %%, "
                "qorfold's own %.1f %%, start and exit %.1f %%\n",
                total, share(shares.library), share(shares.own), share(shares.other));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: qorfold_bench [--statements N] [--runs R] [--bin DIR] "
                             "[--wrapper PROGRAM] [--luac PROGRAM|none] [--dir DIR] [--profile] "
                             "[--smoke]\n");
        return 2;
    }
    if (options.bin.empty())
        options.bin = OwnDirectory();
    const std::string suffix = Exists(options.bin + "/qorfold.exe") ? ".exe" : "";
    bool madeDir = false;
    if (options.dir.empty()) {
        char pattern[] = "/tmp/qorfold_bench.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "qorfold_bench: cannot make a directory: %s\n",
                         std::strerror(errno));
            return 2;
        }
        options.dir = pattern;
        madeDir = true;
    }
    const std::string check = options.dir + "/check.qf";
    const std::string qorfoldSource = options.dir + "/program.qf";
    const std::string luaSource = options.dir + "/program.lua";
    const std::string output = options.dir + "/output.txt";
    // A directory the benchmark made goes with its programs on every way out.
    struct MadeFiles {
        bool made;
        const std::string& dir;
        const std::string* files[4];
        ~MadeFiles() {
            if (!made)
                return;
            for (const std::string* path : files)
                std::remove(path->c_str());
            rmdir(dir.c_str());
        }
    } madeFiles{madeDir, options.dir, {&check, &qorfoldSource, &luaSource, &output}};
    int status = 0;

    // The floor must build qorfold's graph, node for node.
    WriteProgram(check, ProgramLanguage::QORFOLD, CHECK_STATEMENTS);
    const std::string count = std::to_string(CHECK_STATEMENTS);
    const Run dumped = RunOnce(Command(options, "qorfold", suffix, {"--dump", check}), output);
    const std::string qorfoldDump = ReadText(output);
    const Run floorDumped =
        RunOnce(Command(options, "qorfold_floor", suffix, {"--dump", count}), output);
    const std::string floorDump = ReadText(output);
    const bool same =
        dumped.ok && floorDumped.ok && !qorfoldDump.empty() && qorfoldDump == floorDump;
    std::printf("the floor builds qorfold's graph (dumps of %ld statements): %s\n",
                CHECK_STATEMENTS, same ? "equal" : "DIFFERENT");
    if (!same)
        status = 1;

    const size_t qorfoldBytes =
        WriteProgram(qorfoldSource, ProgramLanguage::QORFOLD, options.statements);
    const size_t luaBytes = WriteProgram(luaSource, ProgramLanguage::LUA, options.statements);
    std::printf("program: %ld statements, %.1f MB in qorfold's language, %.1f MB in Lua (%s)\n",
                options.statements, Megabytes(static_cast<double>(qorfoldBytes)),
                Megabytes(static_cast<double>(luaBytes)), options.dir.c_str());
    std::printf("best of %d runs: elapsed time, CPU time (user + system), peak resident "
                "memory\n\n",
                options.runs);
    std::printf("%-24s %10s %10s %12s\n", "", "elapsed", "CPU", "peak");

    const Run qorfold = Best(Command(options, "qorfold", suffix, {qorfoldSource}), options.runs);
    const Run floor =
        Best(Command(options, "qorfold_floor", suffix, {std::to_string(options.statements)}),
             options.runs, output);
    if (!qorfold.ok || !floor.ok) {
        std::printf("qorfold or its floor failed\n");
        return 1;
    }
    PrintRow("qorfold", qorfold);
    const bool haveLuac = options.luac != "none" && Findable(options.luac);
    if (haveLuac) {
        const Run luac = Best({options.luac, "-p", luaSource}, options.runs);
        if (!luac.ok) {
            std::printf("%s -p failed\n", options.luac.c_str());
            status = 1;
        } else {
            PrintRow((options.luac + " -p").c_str(), luac);
            std::printf("%-24s %8.2fx   %8.2fx   %9.2fx\n", "qorfold / luac",
                        qorfold.elapsed / luac.elapsed, qorfold.cpu / luac.cpu,
                        qorfold.peak / luac.peak);
        }
    } else if (options.luac != "none") {
        std::printf("%s not found (Debian: apt-get install lua5.4): no comparison\n",
                    options.luac.c_str());
    }
    PrintRow("library floor", floor);

    // qorfold's own: what it takes beyond the floor. The names' copies are
    // the front end's, though the floor holds them too.
    const std::string report = ReadText(output);
    const double names = FloorFigure(report, "names-bytes");
    const double nodes = FloorFigure(report, "node-array-bytes");
    // What any run of the floor holds: the programs, the libraries, the stacks.
    const Run base = Best(Command(options, "qorfold_floor", suffix, {"1"}), options.runs);
    const double ownTime = qorfold.elapsed - floor.elapsed;
    const double ownCpu = qorfold.cpu - floor.cpu;
    const double ownPeak = qorfold.peak - (floor.peak - names);
    std::printf("%-24s %8.3f s %8.3f s %9.1f MB\n", "qorfold's own", ownTime, ownCpu,
                Megabytes(ownPeak));
    std::printf("%-24s %8.1f %% %8.1f %% %9.1f %%\n", "  share of qorfold's",
                PERCENT * ownTime / qorfold.elapsed, PERCENT * ownCpu / qorfold.cpu,
                PERCENT * ownPeak / qorfold.peak);
    std::printf("\nqorfold's own memory: the source text %.1f MB, the names' copies %.1f MB, "
                "the rest %.1f MB\n",
                Megabytes(static_cast<double>(qorfoldBytes)), Megabytes(names),
                Megabytes(ownPeak - static_cast<double>(qorfoldBytes) - names));
    std::printf("the floor's %.1f MB: the node array %.1f MB, the pool (copies and index) and "
                "the symbol table %.1f MB, the process at its start %.1f MB\n",
                Megabytes(floor.peak - names), Megabytes(nodes),
                Megabytes(floor.peak - names - nodes - base.peak), Megabytes(base.peak));

    if (options.profile)
        Profile(options, qorfoldSource);

    return options.smoke ? status : 0;
}
