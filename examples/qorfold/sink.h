// Checked output: every write qorfold makes goes through a sink, which keeps
// the first failure and the system's reason for it, so that the run can end
// with one line naming the output and status 3 instead of hiding the loss.
#ifndef QORFOLD_SINK_H
#define QORFOLD_SINK_H

#include <cstdio>
#include <string>

struct Sink {
    std::FILE* file;
    std::string name; // as the failure message names it
    bool failed;
    int error;                        // errno of the first failure, 0 when the system gave none
    const char* reason = nullptr;     // the first failure's reason where errno gives none
    std::string* collected = nullptr; // set: the writes gather here instead (tests)
};

// The three outputs a run can have.
Sink& StandardOutput();
Sink& StandardError();

// A sink for a file opened for writing; the open's failure is the sink's
// (a directory is one on every system, with DIRECTORY_REASON).
Sink SinkOpen(const char* path);

// Writes the bytes; after a failure nothing more is written.
void SinkWrite(Sink& sink, const std::string& text);

// Takes note of a failure of writes made by others on the sink's stream
// (the library's dumps print on standard output themselves).
void SinkNoteStream(Sink& sink);

// Hands the buffered bytes to the system; a failure there counts.
void SinkFlush(Sink& sink);

// Flushes the sink, and closes it when `close`; a failure there counts.
// Answers true when every write reached the system.
bool SinkFinish(Sink& sink, bool close);

// The text with every control byte (0x00 to 0x1F and 0x7F) written as its
// escape \xHH, so that no message carries one raw. Other bytes stay.
std::string PrintableText(const std::string& text);

// The reason given for a path that names a directory: the systems disagree
// on whether, and how, opening one fails.
extern const char* const DIRECTORY_REASON;

// Whether the path names a directory.
bool IsDirectory(const char* path);

// The line that reports the sink's failure: "qorfold: cannot write NAME: reason".
std::string SinkFailureText(const Sink& sink);

#endif // QORFOLD_SINK_H
