// Where vesselbench writes its outputs (the journal, the saved scenario), handled as a
// careful tool does: a regular file is replaced only once the new one is complete, through
// a temporary file created exclusively under an unpredictable name beside it; a symbolic
// link is followed and its target replaced that way; a device, a FIFO or the standard
// streams are written directly and never replaced; "-" is standard output.
#ifndef VESSELBENCH_OUTPUT_FILE_H
#define VESSELBENCH_OUTPUT_FILE_H

#include <cstdio>
#include <string>

#include "vesselbench/export.h"

namespace vbench {

class VB_API OutputFile {
public:
    // Checks the path and, for a regular file, creates the temporary file at once, so that a
    // path that cannot be written fails before any work. A new file gets the permissions
    // that the umask leaves of 0666; a file that is replaced keeps its own. Throws BenchError.
    explicit OutputFile(const std::string &path);
    // Without Commit, the temporary file is removed and the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::FILE *file() { return f_; }
    const std::string &path() const { return path_; }
    bool is_stdout() const { return stdout_; }
    // Flushes everything to the disk and closes the file, still under its temporary name.
    // Throws BenchError. A run finishes all of its outputs before it commits any.
    void Finish();
    // Finishes the file if it is not yet, and puts it in place. Throws BenchError.
    void Commit();

private:
    std::string path_;    // as given
    std::string target_;  // the file that gets replaced: the path with its links followed
    std::string temp_;    // empty when written directly
    std::FILE *f_ = nullptr;
    bool stdout_ = false;
    bool finished_ = false;
    int slot_ = -1;  // in the list of temporary files that a signal removes
};

// Whether two output paths name one file: compared resolved ("x.json" and "./x.json",
// links followed), also when neither exists yet.
VB_API bool SameOutput(const std::string &a, const std::string &b);

// The path refers to standard output ("-", /dev/stdout, /dev/fd/1).
VB_API bool IsStdoutPath(const std::string &path);

// How a message names an output: "standard output", or the path as given.
VB_API std::string OutputName(const std::string &path);

// Makes descriptors 0, 1 and 2 open before anything else is, so that no file the bench
// opens becomes one of the standard streams: each that is closed gets /dev/null (NUL),
// opened so that using it fails as it would have failed on the closed descriptor.
VB_API void OpenStandardStreams();

// Whether everything written to a standard stream so far got out (it is flushed for
// that), and the stream was open when the bench started.
VB_API bool StreamWorks(std::FILE *stream);

// On every terminating signal that can be caught (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGQUIT, SIGUSR1, ...): remove every temporary file still open; then end as the signal
// would have, except that a signal that ends a program without a core dump makes it exit
// with 128 + the signal's number (130 for SIGINT, 143 for SIGTERM, 141 for SIGPIPE, which
// also tells on standard error that the pipe was closed). A signal that is ignored stays
// ignored, and a handler that was set before (a sanitizer's) still runs. On Windows: a
// console's Ctrl-C, Ctrl-Break and close, and SIGTERM and SIGABRT; the temporary files
// are also marked for deletion, so that the system removes them however the bench ends.
VB_API void RemoveTemporaryFilesOnSignals();

// Removes every temporary file still open, as on a signal: for an end that skips the
// destructors. Safe in a signal handler.
VB_API void RemoveTemporaryFiles();

// Writes a whole text through an OutputFile.
VB_API void WriteOutput(const std::string &path, const std::string &text);

}  // namespace vbench

#endif
