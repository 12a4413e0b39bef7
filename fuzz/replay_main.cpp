// A fuzz target without libFuzzer: runs the target's entry function once over
// every input named on the command line, a directory standing for its files
// in name order. It builds wherever the library builds, so the corpora reach
// the 32-bit targets and Windows, where the floating-point traps live.
//
// All inputs run in one process, one after the other, and nothing here
// touches the floating-point state: each input meets the state that the
// library left after the previous ones, as a front end's next call would.
// Each input is named on standard error before it runs, so the last name
// printed is the input that crashed, trapped or broke an invariant; any of
// those ends the program with a failure status.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// An unhandled exception (a floating-point trap above all) would end the
// process without a word under wine: say which, then end it with the
// exception's code as its status.
LONG WINAPI ReplayReportException(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "replay: unhandled exception 0x%08lX at %p\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

// The files an argument stands for: itself, or a directory's regular files
// sorted by name, so that every target replays them in one order.
bool ReplayCollect(const char* argument, std::vector<fs::path>& files) {
    const fs::path path(argument);
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        if (!fs::is_regular_file(path, error))
            return false;
        files.push_back(path);
        return true;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file(error))
            found.push_back(entry.path());
    if (error)
        return false;
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool ReplayRead(const fs::path& file, std::vector<uint8_t>& bytes) {
    std::ifstream stream(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetUnhandledExceptionFilter(ReplayReportException);
#endif
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!ReplayCollect(argv[i], files)) {
            std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    // A mistyped or empty corpus would otherwise pass without testing anything.
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<uint8_t> bytes;
    for (const fs::path& file : files) {
        std::fprintf(stderr, "replaying %s\n", file.string().c_str());
        std::fflush(stderr);
        if (!ReplayRead(file, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
            return 2;
        }
        // In kept output, each input's part begins with its name.
        if (FuzzKeptOutput() != nullptr) {
            std::printf("== %s\n", file.generic_string().c_str());
            std::fflush(stdout);
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "replayed %lu inputs\n", static_cast<unsigned long>(files.size()));
    return 0;
}
