// Where vesselbench writes: a regular file replaced whole through an exclusive temporary
// file, links followed, devices and FIFOs written in place, "-" as standard output, one
// file never named twice, concurrent writers, and signals that leave no temporary file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
    Outcome Run(std::vector<std::string> args) {
        std::vector<std::string> all = {"run", "a.scn", "--root", ".", "--frames", "2", "--quiet"};
        all.insert(all.end(), args.begin(), args.end());
        return RunVesselbench(all, dir.path());
    }
    // The text that --save writes for a.scn, as a fresh file.
    std::string SavedText() {
        Outcome o = Run({"--save", "expected.scn"});
        EXPECT_EQ(o.status, 0) << o.err;
        return dir.Read("expected.scn");
    }
    std::vector<std::string> TempFiles() const { return dir.FilesEndingIn(".tmp"); }

    TempDir dir;
};

TEST_F(OutputTest, ARegularFileIsReplacedWholeAndKeepsItsPermissions) {
    std::string expected = SavedText();
    dir.Write("x.scn", "old text\n");
    ASSERT_EQ(chmod((dir / "x.scn").c_str(), 0640), 0);
    Outcome o = Run({"--save", "x.scn"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.Read("x.scn"), expected);
    struct stat st;
    ASSERT_EQ(stat((dir / "x.scn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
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

// A run stopped by SIGINT or SIGTERM removes its temporary files and exits 130 or 143.
TEST_F(OutputTest, ASignalLeavesNoTemporaryFile) {
    struct Case {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const Case &c : cases) {
        dir.Write("out.scn", "old\n");
        RunningVesselbench run({"run", "a.scn", "--root", ".", "--frames", "100000000", "--quiet", "--save",
                                "out.scn", "--journal", "j.json"},
                               dir.path());
        // wait until both temporary files exist, then stop the run
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (TempFiles().size() < 2 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(TempFiles().size(), 2u);
        kill(run.pid(), c.signal);
        EXPECT_EQ(run.Wait().status, c.status);
        EXPECT_TRUE(TempFiles().empty());
        EXPECT_EQ(dir.Read("out.scn"), "old\n");
        EXPECT_FALSE(dir.Exists("j.json"));
    }
}

}  // namespace
