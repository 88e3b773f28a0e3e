// Running the built vesselbench as a user does, in a folder of the test's own, and
// looking at what it printed.
#ifndef TESTS_CLI_PROCESS_H
#define TESTS_CLI_PROCESS_H

#include <string>
#include <vector>

#include "bench_fixture.h"

struct Outcome {
    int status = -1;  // exit status; -1 if the program did not exit normally
    int signal = 0;   // the signal that ended it, 0 if it exited
    std::string out, err;
    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

// Runs a program (found on PATH) with its arguments in the folder cwd, standard input empty.
Outcome RunProgram(const std::vector<std::string> &command, const std::string &cwd);

// Runs build/bin/vesselbench with args in the folder cwd, standard input empty.
Outcome RunVesselbench(const std::vector<std::string> &args, const std::string &cwd);

// The command that has bash run a line in which "$0" "$@" is build/bin/vesselbench with
// args, as in: umask 077; exec "$0" "$@"
std::vector<std::string> VesselbenchInBash(const std::string &line,
                                           const std::vector<std::string> &args);

// A program started and left running until Wait; killed if never waited for. It starts
// with every signal's default action, dumps no core and writes no file beyond 1 GiB.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string> &command, const std::string &cwd);
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;
    int pid() const { return pid_; }
    Outcome Wait();

private:
    TempDir capture_;
    int pid_ = -1;
};

// build/bin/vesselbench, started with args.
class RunningVesselbench : public RunningProgram {
public:
    RunningVesselbench(const std::vector<std::string> &args, const std::string &cwd)
        : RunningProgram(Command(args), cwd) {}

private:
    static std::vector<std::string> Command(const std::vector<std::string> &args) {
        std::vector<std::string> command{VESSELBENCH};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }
};

// A simulator folder of the test's own: the build tree's class configurations and
// modules linked in, an empty Scenarios/ folder, and the fixture modules Partial and Probe.
void MakeRoot(const TempDir &dir);

// Whether text is exactly one JSON value (object, array, string, number, true, false, null).
bool IsJson(const std::string &text);

#endif
