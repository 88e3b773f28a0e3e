// Where vesselbench writes its outputs (the journal, the saved scenario), handled as a
// careful tool does: a regular file is replaced only once the new one is complete, through
// a temporary file created exclusively under an unpredictable name beside it; a symbolic
// link is followed and its target replaced that way; a device, a FIFO or the standard
// streams are written directly and never replaced; "-" is standard output.
#ifndef VESSELBENCH_OUTPUT_FILE_H
#define VESSELBENCH_OUTPUT_FILE_H

#include <cstdio>
#include <string>

namespace vbench {

class OutputFile {
public:
    // Checks the path and, for a regular file, creates the temporary file at once, so that a
    // path that cannot be written fails before any work. Throws BenchError.
    explicit OutputFile(const std::string &path);
    // Without Commit, the temporary file is removed and the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::FILE *file() { return f_; }
    const std::string &path() const { return path_; }
    bool is_stdout() const { return stdout_; }
    // Flushes everything to the disk and puts the file in place. Throws BenchError.
    void Commit();

private:
    std::string path_;    // as given
    std::string target_;  // the file that gets replaced: the path with its links followed
    std::string temp_;    // empty when written directly
    std::FILE *f_ = nullptr;
    bool stdout_ = false;
    int slot_ = -1;  // in the list of temporary files that a signal removes
};

// Whether two output paths name one file: compared resolved ("x.json" and "./x.json",
// links followed), also when neither exists yet.
bool SameOutput(const std::string &a, const std::string &b);

// The path refers to standard output ("-", /dev/stdout, /dev/fd/1).
bool IsStdoutPath(const std::string &path);

// On SIGINT and SIGTERM: remove every temporary file still open, exit with 128 + the
// signal's number (130, 143).
void RemoveTemporaryFilesOnSignals();

// Writes a whole text through an OutputFile.
void WriteOutput(const std::string &path, const std::string &text);

}  // namespace vbench

#endif
