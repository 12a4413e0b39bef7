// Checked writes on the C streams.
#include "sink.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// The control bytes a message never carries raw: below the space, and DEL.
constexpr unsigned char CONTROL_BYTES_END = 0x20;
constexpr unsigned char DELETE_BYTE = 0x7F;

// The reason for a failure the system did not explain (errno left 0).
const char* const UNEXPLAINED_FAILURE = "the write failed";

// Keeps the first failure only: its reason is the one worth reporting.
void NoteFailure(Sink& sink, int error) {
    if (sink.failed)
        return;
    sink.failed = true;
    sink.error = error;
}

} // namespace

Sink& StandardOutput() {
    // Built on the first call and shared by every later one, so a failure noted anywhere stays on
    // the stream's one sink for the rest of the run.
    static Sink sink{stdout, "standard output", false, 0};
    return sink;
}

Sink& StandardError() {
    static Sink sink{stderr, "standard error", false, 0};
    return sink;
}

const char* const DIRECTORY_REASON = "Is a directory";

bool IsDirectory(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

Sink SinkOpen(const char* path) {
    Sink sink{nullptr, PrintableText(path), false, 0};
    if (IsDirectory(path)) {
        // errno explains nothing here, so the reason is set by hand and the error stays 0. The
        // file stays null, so a later flush or finish returns at once.
        sink.reason = DIRECTORY_REASON;
        NoteFailure(sink, 0);
        return sink;
    }
    // Cleared first, so that a failure which sets no errno is not reported with a stale reason.
    errno = 0;
    sink.file = std::fopen(path, "w");
    if (!sink.file)
        NoteFailure(sink, errno);
    return sink;
}

void SinkWrite(Sink& sink, const std::string& text) {
    if (sink.failed || text.empty())
        return;
    // Tested before the stream is touched, so a collecting sink may have a null file.
    if (sink.collected) {
        *sink.collected += text;
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), sink.file) != text.size())
        NoteFailure(sink, errno);
}

void SinkNoteStream(Sink& sink) {
    // errno is taken as the earlier writer left it; clearing it here would lose the reason.
    if (sink.file && std::ferror(sink.file))
        NoteFailure(sink, errno);
}

void SinkFlush(Sink& sink) {
    if (!sink.file)
        return;
    // Must come before errno is cleared, while the reason for an earlier failed write may still be
    // there.
    SinkNoteStream(sink);
    errno = 0;
    if (std::fflush(sink.file) != 0)
        NoteFailure(sink, errno);
}

bool SinkFinish(Sink& sink, bool close) {
    if (!sink.file)
        return false;
    SinkFlush(sink);
    if (close) {
        errno = 0;
        if (std::fclose(sink.file) != 0)
            NoteFailure(sink, errno);
        // Dropped even when the close fails, since the stream may not be used after fclose either
        // way.
        sink.file = nullptr;
    }
    return !sink.failed;
}

std::string PrintableText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would compare as negative and be escaped as a
        // control byte.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= CONTROL_BYTES_END && byte != DELETE_BYTE) {
            out += c;
            continue;
        }
        // An escape takes four characters and the terminator: a newline becomes \x0A.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        out += escape;
    }
    return out;
}

std::string SinkFailureText(const Sink& sink) {
    const char* reason = sink.reason       ? sink.reason
                         : sink.error != 0 ? std::strerror(sink.error)
                                           : UNEXPLAINED_FAILURE;
    return "qorfold: cannot write " + sink.name + ": " + reason + "\n";
}
