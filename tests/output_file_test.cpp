// Where vesselbench writes: a regular file replaced whole through an exclusive temporary
// file, links followed, devices and FIFOs written in place, "-" as standard output, one
// file never named twice, concurrent writers, names as long as the file system allows,
// closed standard streams, running out of memory, and signals that leave no temporary file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;

const std::string ONE_SHIP = "BEGIN_SHIPS\nA:Corvane\nEND\nEND_SHIPS\n";

class OutputTest : public ::testing::Test {
protected:
    OutputTest() {
        MakeRoot(dir);
        dir.Write("a.scn", ONE_SHIP);
        dir.Write("b.scn", "BEGIN_SHIPS\nB:Tessil\nEND\nEND_SHIPS\n");
    }
    // A quiet run of a.scn for the frames given, with more arguments.
    static std::vector<std::string> RunArgs(const char *frames, const std::vector<std::string> &more) {
        std::vector<std::string> all = {"run", "a.scn", "--root", ".", "--frames", frames, "--quiet"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    Outcome Run(const std::vector<std::string> &args) {
        return RunVesselbench(RunArgs("2", args), dir.path());
    }
    // The text that --save writes for a.scn, as a fresh file.
    std::string SavedText() {
        Outcome o = Run({"--save", "expected.scn"});
        EXPECT_EQ(o.status, 0) << o.err;
        return dir.Read("expected.scn");
    }
    // The same run through a line of bash in which "$0" "$@" is vesselbench.
    Outcome RunInBash(const std::string &line, const std::vector<std::string> &args) {
        return RunProgram(VesselbenchInBash(line, RunArgs("2", args)), dir.path());
    }
    // A run that goes on until it is stopped, with these outputs.
    static std::vector<std::string> EndlessRun(const std::vector<std::string> &outputs) {
        return RunArgs("100000000", outputs);
    }
    std::vector<std::string> TempFiles() const { return dir.FilesEndingIn(".tmp"); }
    // Waits until the folder holds n temporary files, woken by each file created in it;
    // false if that has not happened in 30 s.
    bool WaitForTempFiles(size_t n) const {
        int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 || inotify_add_watch(watch, dir.path().c_str(), IN_CREATE) < 0) return false;
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool there;
        while (!(there = TempFiles().size() >= n)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up -
                                                                              std::chrono::steady_clock::now());
            struct pollfd p = {watch, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, (int)left.count()) == 0) break;
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
        close(watch);
        return there;
    }
    unsigned Mode(const std::string &file) const {
        struct stat st;
        return stat((dir / file).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    TempDir dir;
};

// A new file gets what the umask leaves of 0666; a file that is replaced is replaced whole
// and keeps its permissions, also those that the umask would take away.
TEST_F(OutputTest, ANewFileHasTheUmasksPermissionsAndAReplacedOneKeepsItsOwn) {
    std::string expected = SavedText();
    struct Case {
        const char *umask;
        unsigned before;  // 0: no file yet
        unsigned after;
    } cases[] = {
        {"022", 0, 0644}, {"077", 0, 0600}, {"027", 0, 0640}, {"002", 0, 0664},
        {"022", 0640, 0640}, {"077", 0640, 0640}, {"022", 0606, 0606}, {"077", 0666, 0666},
    };
    for (const Case &c : cases) {
        std::string what = std::string("umask ") + c.umask + ", before " + std::to_string(c.before);
        for (const char *file : {"x.scn", "x.json"}) {
            fs::remove(dir / file);
            if (c.before) {
                dir.Write(file, "old text\n");
                ASSERT_EQ(chmod((dir / file).c_str(), c.before), 0);
            }
        }
        Outcome o = RunInBash(std::string("umask ") + c.umask + "; exec \"$0\" \"$@\"",
                              {"--save", "x.scn", "--journal", "x.json"});
        EXPECT_EQ(o.status, 0) << what << ": " << o.err;
        EXPECT_EQ(dir.Read("x.scn"), expected) << what;
        EXPECT_EQ(Mode("x.scn"), c.after) << what;
        EXPECT_EQ(Mode("x.json"), c.after) << what;
    }
    EXPECT_TRUE(TempFiles().empty());
}

// A link is followed: its target gets the new text, the link stays a link.
TEST_F(OutputTest, ALinkIsFollowedAndItsTargetReplaced) {
    std::string expected = SavedText();
    dir.MakeFolder("real");
    for (const char *target : {"real/there.scn", "real/new.scn"}) {
        if (std::string(target) == "real/there.scn") dir.Write(target, "old\n");
        fs::remove(dir / "link.scn");
        dir.Link("link.scn", dir / target);
        Outcome o = Run({"--save", "link.scn"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(fs::is_symlink(dir / "link.scn")) << target;
        EXPECT_EQ(dir.Read(target), expected) << target;
    }
    EXPECT_TRUE(TempFiles().empty());
}

// A link planted where a fixed temporary name would be changes nothing it points to.
TEST_F(OutputTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    dir.Write("victim", "keep me\n");
    for (const char *planted : {"x.scn.tmp", ".x.scn.tmp", "x.scn~", ".x.scn"}) dir.Link(planted, dir / "victim");
    Outcome o = Run({"--save", "x.scn", "--journal", "j.json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.Read("victim"), "keep me\n");
    EXPECT_TRUE(fs::is_symlink(dir / "x.scn.tmp"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "x.scn")));
}

// Devices and the standard streams are written as they are and never replaced.
TEST_F(OutputTest, ADeviceIsWrittenInPlace) {
    for (const char *device : {"/dev/null", "/dev/stdout"}) {
        fs::file_status before = fs::symlink_status(device);
        Outcome o = Run({"--journal", device});
        EXPECT_EQ(o.status, 0) << device << ": " << o.err;
        fs::file_status after = fs::symlink_status(device);
        EXPECT_EQ(after.type(), before.type()) << device;
        if (std::string(device) == "/dev/stdout") {
            EXPECT_NE(o.out.find("\"fn\":\"ovcInit\""), std::string::npos) << o.out;
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputTest, AFifoIsWrittenInPlace) {
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] {
        std::ifstream in(dir / "pipe", std::ios::binary);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    Outcome o = Run({"--save", "pipe"});
    reader.join();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(got.rfind("BEGIN_SHIPS\nA:Corvane\n", 0), 0u) << got;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(TempFiles().empty());
}

// "-" is standard output, for the journal or the saved scenario; the timeline moves to
// standard error then, and two outputs on the one stream are refused.
TEST_F(OutputTest, ADashIsStandardOutput) {
    std::string expected = SavedText();
    Outcome save = RunVesselbench({"run", "a.scn", "--root", ".", "--frames", "2", "--save", "-"}, dir.path());
    EXPECT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(save.out, expected);
    EXPECT_NE(save.err.find("created: class Corvane"), std::string::npos) << save.err;

    Outcome journal = Run({"--journal", "-"});
    EXPECT_EQ(journal.status, 0) << journal.err;
    for (const std::string &l : journal.OutLines()) EXPECT_TRUE(IsJson(l)) << l;
    EXPECT_FALSE(journal.OutLines().empty());

    // the summary names the stream, not "-"
    struct Said {
        const char *option, *line;
    } said[] = {
        {"--journal", "journal written to standard output"},
        {"--save", "scenario saved to standard output"},
        {"--plot", "plot written to standard output"},
    };
    for (const Said &c : said) {
        Outcome o = Run({c.option, "-"});
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<std::string> lines = o.ErrLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << o.err;
    }

    for (const char *other : {"-", "/dev/stdout"}) {
        Outcome both = Run({"--journal", "-", "--save", other});
        EXPECT_EQ(both.status, 2);
        EXPECT_EQ(both.err, "vesselbench: run: --journal and --save both write to standard output; see vesselbench run --help\n");
        EXPECT_EQ(both.out, "");
    }
}

// One file named twice, however it is spelt, before or after it exists.
TEST_F(OutputTest, OneFileIsNeverBothOutputs) {
    dir.MakeFolder("sub");
    dir.Link("alias.json", dir / "sub/x.json");
    struct Case {
        const char *journal, *save;
    } cases[] = {
        {"x.json", "./x.json"},
        {"sub/x.json", "sub/../sub/x.json"},
        {"alias.json", "sub/x.json"},
    };
    for (bool exists : {false, true}) {
        for (const Case &c : cases) {
            fs::remove(dir / "x.json");
            fs::remove(dir / "sub/x.json");
            if (exists) {
                dir.Write("x.json", "before\n");
                dir.Write("sub/x.json", "before\n");
            }
            Outcome o = Run({"--journal", c.journal, "--save", c.save});
            EXPECT_EQ(o.status, 2) << c.journal << " " << c.save;
            EXPECT_NE(o.err.find("--journal and --save name the same file"), std::string::npos) << o.err;
            EXPECT_EQ(dir.Exists("sub/x.json"), exists);
            if (exists) {
                EXPECT_EQ(dir.Read("sub/x.json"), "before\n");
            }
        }
    }
}

// Runs saving to one file at the same time each leave a complete file: one or the other.
TEST_F(OutputTest, ConcurrentWritersLeaveOneCompleteFile) {
    Outcome a = Run({"--save", "a-alone.scn"});
    Outcome b = RunVesselbench({"run", "b.scn", "--root", ".", "--frames", "2", "--quiet", "--save", "b-alone.scn"},
                               dir.path());
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    std::string text_a = dir.Read("a-alone.scn"), text_b = dir.Read("b-alone.scn");
    for (int round = 0; round < 20; round++) {
        RunningVesselbench first({"run", "a.scn", "--root", ".", "--frames", "2", "--quiet", "--save", "one.scn"},
                                 dir.path());
        RunningVesselbench second({"run", "b.scn", "--root", ".", "--frames", "2", "--quiet", "--save", "one.scn"},
                                  dir.path());
        EXPECT_EQ(first.Wait().status, 0);
        EXPECT_EQ(second.Wait().status, 0);
        std::string got = dir.Read("one.scn");
        EXPECT_TRUE(got == text_a || got == text_b) << "round " << round << ":\n" << got;
    }
    EXPECT_TRUE(TempFiles().empty());
}

// A run stopped by a signal removes its temporary files. A signal that ends a program
// without a core dump makes it exit with 128 + the signal's number; one that dumps core
// still ends it. Once the temporary files are there, they are on the list that a signal
// removes, so the signal is sent the moment both exist.
TEST_F(OutputTest, ASignalLeavesNoTemporaryFile) {
    struct Case {
        int signal;
        int status;  // 0: ended by the signal itself
    } cases[] = {
        {SIGINT, 130},  {SIGTERM, 143}, {SIGHUP, 129},  {SIGUSR1, 138}, {SIGUSR2, 140},
        {SIGALRM, 142}, {SIGQUIT, 0},   {SIGABRT, 0},
    };
    for (const Case &c : cases) {
        std::string what = strsignal(c.signal);
        dir.Write("out.scn", "old\n");
        RunningVesselbench run(EndlessRun({"--save", "out.scn", "--journal", "j.json"}), dir.path());
        ASSERT_TRUE(WaitForTempFiles(2)) << what;
        kill(run.pid(), c.signal);
        Outcome o = run.Wait();
        if (c.status) {
            EXPECT_EQ(o.status, c.status) << what;
        } else {
            EXPECT_EQ(o.signal, c.signal) << what;
        }
        EXPECT_TRUE(TempFiles().empty()) << what;
        EXPECT_EQ(dir.Read("out.scn"), "old\n") << what;
        EXPECT_FALSE(dir.Exists("j.json")) << what;
    }
}

// A signal that is ignored when the run starts (nohup, a shell's background job) stays
// ignored: the hangup changes nothing and the termination after it ends the run.
TEST_F(OutputTest, AnIgnoredSignalStaysIgnored) {
    RunningProgram run(VesselbenchInBash("trap '' HUP; exec \"$0\" \"$@\"",
                                         EndlessRun({"--save", "out.scn", "--journal", "j.json"})),
                       dir.path());
    ASSERT_TRUE(WaitForTempFiles(2));
    kill(run.pid(), SIGHUP);
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.Wait().status, 143);
    EXPECT_TRUE(TempFiles().empty());
}

// Standard output closed on the reader's side, as by `| head`: the run ends at once with
// one line and exit status 141, and leaves no temporary file.
TEST_F(OutputTest, AClosedPipeEndsTheRunInOneLine) {
    dir.Write("out.scn", "old\n");
    Outcome o = RunProgram(VesselbenchInBash("\"$0\" \"$@\" | head -n 1 >/dev/null; exit ${PIPESTATUS[0]}",
                                             EndlessRun({"--journal", "-", "--save", "out.scn"})),
                           dir.path());
    EXPECT_EQ(o.status, 141);
    EXPECT_EQ(o.err, "vesselbench: standard output closed (broken pipe)\n");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(dir.Read("out.scn"), "old\n");
}

// A standard stream closed when the bench starts becomes none of its files; a run that
// cannot write its timeline or an output to a closed one fails and puts nothing in place.
TEST_F(OutputTest, AClosedStandardStreamFailsTheRunAndCommitsNothing) {
    std::string expected = SavedText();
    struct Case {
        const char *line;
        std::vector<std::string> args;
        int status;
        const char *last_error;  // the last line on standard error; null: none
        bool streamed;           // the journal goes out on standard output as the run goes
    } cases[] = {
        {"exec \"$0\" \"$@\" >&-", {"--save", "s.scn", "--journal", "j.json"}, 1,
         "vesselbench: cannot write to standard output", false},
        {"exec \"$0\" \"$@\" >&-", {"--save", "s.scn", "--events", "k.events", "--frames", "50"}, 1,
         "vesselbench: cannot write to standard output", false},
        {"exec \"$0\" \"$@\" >&-", {"--save", "-", "--journal", "j.json"}, 1, "vesselbench: -: cannot be written",
         false},
        {"exec \"$0\" \"$@\" 2>&-", {"--save", "-", "--journal", "j.json"}, 1, nullptr, false},
        {"exec \"$0\" \"$@\" 2>&-", {"--journal", "-", "--save", "s.scn"}, 1, nullptr, true},
        {"exec \"$0\" \"$@\" <&-", {"--save", "s.scn", "--journal", "j.json"}, 0, nullptr, false},
    };
    dir.Write("k.events", "0.1 A key K\n");
    for (const Case &c : cases) {
        std::string what = std::string(c.line) + " " + c.args[0] + " " + c.args[1];
        fs::remove(dir / "s.scn");
        fs::remove(dir / "j.json");
        Outcome o = RunInBash(c.line, c.args);
        EXPECT_EQ(o.status, c.status) << what << ": " << o.err;
        std::vector<std::string> err = o.ErrLines();
        if (c.last_error) {
            EXPECT_TRUE(!err.empty() && err.back() == c.last_error) << what << ": " << o.err;
        } else {
            EXPECT_EQ(o.err, "") << what;
        }
        bool wrote = c.status == 0;
        EXPECT_EQ(dir.Exists("j.json"), wrote) << what;
        EXPECT_EQ(dir.Exists("s.scn"), wrote) << what;
        if (wrote) {
            EXPECT_EQ(dir.Read("s.scn"), expected) << what;
        } else if (c.streamed) {
            EXPECT_EQ(o.out.rfind("{\"frame\":0,", 0), 0u) << what;
        } else {
            EXPECT_EQ(o.out, "") << what;  // nor the saved text on standard output
        }
        EXPECT_TRUE(TempFiles().empty()) << what;
    }
}

// The temporary file's name is longer than its target's: it is cut so that a target name
// of any length the file system takes can be written; a longer one fails before the run.
TEST_F(OutputTest, ANameAsLongAsTheFileSystemAllowsCanBeWritten) {
    std::string expected = SavedText();
    long name_max = pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GE(name_max, 238);
    for (long length : {237L, 238L, 250L, name_max, name_max + 1}) {
        std::string name(length, 'n');
        Outcome o = Run({"--save", name});
        if (length <= name_max) {
            EXPECT_EQ(o.status, 0) << length << ": " << o.err;
            EXPECT_EQ(dir.Read(name), expected) << length;
            fs::remove(dir / name);
        } else {
            EXPECT_EQ(o.status, 1) << length;
            EXPECT_EQ(o.err, "vesselbench: " + name + ": cannot be written: File name too long\n");
            EXPECT_EQ(o.out, "");
        }
        EXPECT_TRUE(TempFiles().empty()) << length;
    }
}

// A fleet larger than the memory the bench may have ends in the one-line error, and leaves
// no temporary file and no output. The limit is the address space's, set low for the run.
TEST_F(OutputTest, RunningOutOfMemoryEndsInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs far more address space than the limit";
#endif
    std::string ships;
    for (int i = 0; i < 40000; i++) ships += "V" + std::to_string(i) + ":Corvane\nEND\n";
    dir.Write("fleet.scn", "BEGIN_SHIPS\n" + ships + "END_SHIPS\n");
    dir.Write("out.scn", "old\n");
    Outcome o = RunProgram(VesselbenchInBash("ulimit -v 200000; exec \"$0\" \"$@\"",
                                             {"run", "fleet.scn", "--root", ".", "--frames", "1", "--quiet",
                                              "--save", "out.scn", "--journal", "j.json"}),
                           dir.path());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "vesselbench: out of memory\n");
    EXPECT_EQ(dir.Read("out.scn"), "old\n");
    EXPECT_FALSE(dir.Exists("j.json"));
    EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
