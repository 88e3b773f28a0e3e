/*
 * Runs a command in a forked child whose output goes to two files, then reaps it and turns its
 * exit state and those files into an Outcome. The constructor starts the child, Wait collects it,
 * and the destructor ends a child still held in pid_. RunProgram does both steps at once, and
 * RunVesselbench puts the built program in front of the arguments. The rest prepares a simulator
 * folder and checks JSON text with a small recursive parser that moves one shared position
 * forward.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b". Empty text gives no lines.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

std::vector<std::string> Outcome::OutLines() const { return Lines(out); }
std::vector<std::string> Outcome::ErrLines() const { return Lines(err); }

Outcome RunProgram(const std::vector<std::string> &command, const std::string &cwd) {
    return RunningProgram(command, cwd).Wait();
}

// Output goes to files, not pipes, so the program cannot stall on a full pipe while nobody reads
// before Wait. If fork fails, pid_ becomes -1 and Wait leaves status at -1 and signal at 0.
RunningProgram::RunningProgram(const std::vector<std::string> &command, const std::string &cwd) {
    std::string out_path = capture_ / "stdout", err_path = capture_ / "stderr";
    std::vector<char *> argv;
    for (const std::string &a : command) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so cwd cannot change where their paths lead. _exit
        // skips the exit handlers and stream buffers copied from the test process.
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        // Every signal as a program started from a terminal has it, whatever the test's own
        // (nohup, a background job), no core dumped, and a run that a test fails to stop
        // writes no file beyond 1 GiB: a journal grows by more than that a second.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals and the signal mask survive exec, so both must be reset here. The calls
        // for SIGKILL and SIGSTOP fail without effect.
        for (int sig = 1; sig < NSIG; sig++) signal(sig, SIG_DFL);
        struct rlimit no_core = {0, 0}, file_size = {1u << 30, 1u << 30};
        setrlimit(RLIMIT_CORE, &no_core);
        // Writing past the limit raises SIGXFSZ, whose default action, restored above, ends the
        // program, so the overrun shows up in Outcome::signal.
        setrlimit(RLIMIT_FSIZE, &file_size);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    pid_ = pid;
}

// Runs before capture_ is destroyed, so the program has been killed and reaped by the time its
// output folder goes.
RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

Outcome RunningProgram::Wait() {
    Outcome o;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
        if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    }
    // Keeps the destructor from killing a process that has since been given the same id. A second
    // Wait reads the files again but reports status -1 and signal 0.
    pid_ = -1;
    o.out = ReadBytes(capture_ / "stdout");
    o.err = ReadBytes(capture_ / "stderr");
    return o;
}

Outcome RunVesselbench(const std::vector<std::string> &args, const std::string &cwd) {
    std::vector<std::string> command{VESSELBENCH};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(command, cwd);
}

std::vector<std::string> VesselbenchInBash(const std::string &line,
                                           const std::vector<std::string> &args) {
    // Bash assigns the first word after the line to $0 and the rest to $1 onwards, so "$@" holds
    // just args.
    std::vector<std::string> command{"bash", "-c", line, VESSELBENCH};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

void MakeRoot(const TempDir &dir) {
    for (const char *folder : {"Config", "Modules", "Meshes", "Textures"})
        for (const fs::directory_entry &e : fs::directory_iterator(fs::path(VB_ROOT) / folder))
            dir.Link(std::string(folder) + "/" + e.path().filename().string(), e.path().string());
    dir.Link("Config/Partial.cfg", std::string(VB_FIXTURE_ROOT) + "/Config/Partial.cfg");
    dir.Link("Modules/Partial.so", std::string(VB_FIXTURE_ROOT) + "/Modules/Partial.so");
    dir.Link("Config/Probe.cfg", std::string(VB_FIXTURE_ROOT) + "/Config/Probe.cfg");
    dir.Link("Modules/Probe.so", std::string(VB_FIXTURE_ROOT) + "/Modules/Probe.so");
    dir.MakeFolder("Scenarios");
}

// ==============================================================
// A JSON checker: enough to tell that a line is one well-formed value.
// ==============================================================

namespace {

struct JsonReader {
    const std::string &s;
    size_t i = 0;

    void Blank() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) i++;
    }
    bool Literal(const char *word) {
        size_t n = std::string(word).size();
        // compare stops at the end of the text, so a cut-off "tru" is simply unequal.
        if (s.compare(i, n, word) != 0) return false;
        i += n;
        return true;
    }
    bool String() {
        if (i >= s.size() || s[i] != '"') return false;
        for (i++; i < s.size(); i++) {
            // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control
            // character test below.
            unsigned char c = (unsigned char)s[i];
            if (c == '"') {
                i++;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++i >= s.size()) return false;
                char e = s[i];
                if (e == 'u') {
                    // Ends on the fourth hex digit; the outer loop's i++ then steps past it.
                    for (int k = 0; k < 4; k++)
                        if (++i >= s.size() || !std::isxdigit((unsigned char)s[i])) return false;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool Digits() {
        size_t start = i;
        while (i < s.size() && std::isdigit((unsigned char)s[i])) i++;
        return i > start;
    }
    bool Number() {
        if (i < s.size() && s[i] == '-') i++;
        // A leading zero stands alone: "012" stops after the 0, and the caller rejects the
        // leftover "12".
        if (i < s.size() && s[i] == '0')
            i++;
        else if (!Digits())
            return false;
        if (i < s.size() && s[i] == '.') {
            i++;
            if (!Digits()) return false;
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            i++;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
            if (!Digits()) return false;
        }
        return true;
    }
    bool Value(int depth) {
        // Bounds the recursion: 65 nested arrays pass, since the innermost has depth 64, and a
        // 66th fails.
        if (depth > 64) return false;
        Blank();
        if (i >= s.size()) return false;
        char c = s[i];
        if (c == '{' || c == '[') {
            char close = c == '{' ? '}' : ']';
            i++;
            Blank();
            if (i < s.size() && s[i] == close) {
                i++;
                return true;
            }
            for (;;) {
                if (c == '{') {
                    Blank();
                    if (!String()) return false;
                    Blank();
                    if (i >= s.size() || s[i++] != ':') return false;
                }
                if (!Value(depth + 1)) return false;
                Blank();
                if (i >= s.size()) return false;
                if (s[i] == ',') {
                    i++;
                    // Another member must follow, so "[1,]" fails: Value meets the bracket and
                    // Number finds no digit.
                    continue;
                }
                if (s[i] != close) return false;
                i++;
                return true;
            }
        }
        if (c == '"') return String();
        if (c == 't') return Literal("true");
        if (c == 'f') return Literal("false");
        if (c == 'n') return Literal("null");
        return Number();
    }
};

}  // namespace

bool IsJson(const std::string &text) {
    JsonReader r{text};
    if (!r.Value(0)) return false;
    // Value stops right after the value, so trailing blanks are skipped before the end check. "{}
    // {}" stops at position 3 of 5 and is refused.
    r.Blank();
    return r.i == text.size();
}
