// vesselbench as a user calls it: the built program run in a folder of the test's own,
// its exit status, the lines that matter and the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "vesselbench/warnings.h"

namespace {

// Takes a whole path; files of a test's own folder are reached through TempDir instead.
bool fs_exists(const std::string &path) { return std::filesystem::exists(path); }

// Compares whole lines, leading blanks and column spacing included, so a line with words added at
// its end does not count. Use Find to look for a part of a line.
bool HasLine(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The index of the first line holding text, or -1.
int Find(const std::vector<std::string> &lines, const std::string &text) {
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].find(text) != std::string::npos) return (int)i;
    return -1;
}

// The search moves on by one character after a hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The texts counted here cannot overlap themselves, so for them the result is the
// plain number of appearances.
int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// ==============================================================
// Help
// ==============================================================

struct HelpCase {
    // The whole command line after the program's name, the subcommand included where there is one.
    std::vector<std::string> args;
    // Only the start of that line is compared, so a case may give a shortened form, as the last
    // one does.
    const char *usage;  // the first line
};

// googletest finds this overload by the argument's type and uses it to show the parameter when a
// test fails; without it the struct would be shown as raw bytes. It has to stay in the namespace
// of HelpCase to be found.
void PrintTo(const HelpCase &c, std::ostream *os) {
    for (const std::string &a : c.args) *os << a << ' ';
}

// Holds no state; it exists to hand one HelpCase to each run of the test body.
class HelpTest : public ::testing::TestWithParam<HelpCase> {};

// Asking for help is a success, not a usage error: status 0, the text on standard output and
// nothing on standard error. The check that there is a first line has to be fatal, as the next
// step indexes it.
TEST_P(HelpTest, PrintsUsageOnStandardOutput) {
    TempDir dir;
    Outcome o = RunVesselbench(GetParam().args, dir.path());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    ASSERT_FALSE(o.OutLines().empty());
    // rfind with position 0 can match only at the start of the line, so 0 means "begins with" and
    // npos means it does not. The same idiom serves the other prefix checks in these tests.
    EXPECT_EQ(o.OutLines()[0].rfind(GetParam().usage, 0), 0u) << o.out;
}

// The last case puts --help after a value that --frames does not take. Help must win over the bad
// value: were the options judged first, the run would end with status 2, as it does for an empty
// --frames in ConventionsTest.
INSTANTIATE_TEST_SUITE_P(, HelpTest,
                         ::testing::Values(HelpCase{{"--help"}, "usage: vesselbench COMMAND"},
                                           HelpCase{{"run", "--help"}, "usage: vesselbench run [SCENARIO]"},
                                           HelpCase{{"inspect", "--help"}, "usage: vesselbench inspect CLASS"},
                                           HelpCase{{"draw", "--help"}, "usage: vesselbench draw CLASS"},
                                           HelpCase{{"list", "--help"}, "usage: vesselbench list"},
                                           HelpCase{{"render", "--help"}, "usage: vesselbench render CLASS"},
                                           HelpCase{{"run", "demo", "--frames", "x", "--help"}, "usage: vesselbench run"}));

// ==============================================================
// The demo
// ==============================================================

// The demo runs from any folder: its scenario and events are inside the program, and the
// modules come from the root folder above the program's bin/. It tells the same story
// whether the bench drives the modules as the older releases do or as the current ones.
class DemoStoryTest : public ::testing::TestWithParam<const char *> {};

// The interface's name becomes the end of the test's name, so a failure says which interface it
// was. googletest takes only letters, digits and underscores there, and no two alike, which a
// further value must respect.
INSTANTIATE_TEST_SUITE_P(, DemoStoryTest, ::testing::Values("legacy", "current"),
                         [](const ::testing::TestParamInfo<const char *> &param) { return std::string(param.param); });

// No scenario and no root are named and the folder is empty, so whatever the run needs has to come
// from the program and the root it finds by itself. The save name is relative and so lands in the
// test's folder, where it is read back below.
TEST_P(DemoStoryTest, RunsFromAnyFolderAndTellsItsStory) {
    TempDir cwd;
    Outcome o = RunVesselbench({"run", "--save", "saved.scn", "--interface", GetParam()}, cwd.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(WithoutMeshFindings(o.err), "");
    std::vector<std::string> out = o.OutLines();
    // Both interfaces must give these very lines, in this order; other lines may stand between
    // them. Times follow from a step of 0.02 s: what a module does about a key at 0.500 shows on
    // the next frame, at 0.520, and the door's 5 s of travel then end at 5.520.
    const std::vector<std::string> story = {
        "    0.000  Corvane-1  created: class Corvane, module Corvane",
        "    0.000  Tessil-1   created: class Tessil, module Tessil",
        "    0.020  Corvane-1  lamps lit: red blue",  // the strobes, on the first frame
        // the rotors
        "    0.020  Corvane-1  animation 1 (rotor_starboard and rotor_port, mesh groups 48 and 63) starts rising from 0",
        "    0.020  Tessil-1   lamps lit: white",
        "    0.500  Corvane-1  key K: press taken, release passed on",
        // the dock mechanism
        "    0.520  Corvane-1  animation 0 (dock_door_port and dock_door_starboard, mesh groups 55 and 54) starts rising "
        "from 0",
        "    2.020  Corvane-1  contrails start (4 streams)",
        "    3.000  Corvane-1  key shift+K: press passed on, release passed on",
        "    5.520  Corvane-1  animation 0 stops at 1",  // open: 5 s of travel, and one frame to settle
        "    6.000  Tessil-1   docked: port 0 to Corvane-1 port 0",
        "    6.020  Corvane-1  8 thrusters (pitchup, pitchdown, yawleft, yawright) rated 700000 N, was 70000 N",
        "    6.020  Tessil-1   contrails stop",  // docked, its tanks are empty: nothing burns
        "    6.020  Tessil-1   tanks 1, 2 and 3 emptied",
        "    6.140  Tessil-1   lamps white missed a flash (due every 61 frames)",
        "    7.000  Corvane-1  attitude mode rotation (1), was off (0)",
        "    8.000  Corvane-1  main flames on (4)",
        "   11.000  Tessil-1   undocked: port 0 from Corvane-1 port 0",
        "   11.020  Tessil-1   contrails start (4 streams)",
        "   11.020  Tessil-1   tanks 1, 2 and 3 filled to capacity (100, 100, 10 kg)",
        "   11.500  Tessil-1   main exhaust streams start (16 streams)",
        "   12.020  Corvane-1  animation 0 (dock_door_port and dock_door_starboard, mesh groups 55 and 54) starts falling "
        "from 1",
        "   15.020  Corvane-1  contrails stop",
        "   17.020  Corvane-1  animation 0 stops at 0",
        "900 frames, 18 s simulated, 2 vessels",
        "scenario saved to saved.scn",
        "loaded it back into a fresh simulation: Corvane-1 (Corvane), Tessil-1 (Tessil); saving it again gives the same text",
    };
    // Starting at -1 lets the first story line stand at index 0. Find matches parts of lines, so
    // the line found is compared once more as a whole. A missing line gives -1 and fails both
    // checks, while the max keeps the last good place, so the lines after it are still judged
    // fairly.
    int last = -1;
    for (const std::string &line : story) {
        int at = Find(out, line);
        EXPECT_TRUE(at >= 0 && out[at] == line) << "missing: " << line << "\n" << o.out;
        EXPECT_GT(at, last) << "out of order: " << line;
        last = std::max(last, at);
    }
    // a strobe that keeps its interval is told on its first two flashes only
    int flashes = 0;
    // Each comparison adds 0 or 1. The text is a part of both lines wanted: the first flash at
    // 0.020 and the one that says "again after 61 frames". 61 frames of 0.02 s are 1.22 s, which
    // puts the second at 1.240. A third would mean that a steady strobe goes on being told.
    for (const std::string &l : out) flashes += l.find("Corvane-1  lamps lit: red blue") != std::string::npos;
    EXPECT_EQ(flashes, 2) << o.out;
    EXPECT_TRUE(HasLine(out, "    1.240  Corvane-1  lamps lit: red blue, again after 61 frames; not told again while they keep this interval"))
        << o.out;

    // The saved text shows the state at the end of the run, 18 s, not the story on the way: the
    // door has been shut since 17.020 and the vessels have been apart since 11.000, so a DOCKINFO
    // line would be left over from the docking.
    std::string saved = cwd.Read("saved.scn");
    EXPECT_NE(saved.find("Corvane-1:Corvane\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("  DOCK 0 0.0000\n"), std::string::npos) << saved;  // closed again
    EXPECT_NE(saved.find("Tessil-1:Tessil\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("DOCKINFO"), std::string::npos) << saved;  // undocked again
}

// Under the current interface the modules hear of every event through their VESSEL2
// members; ovcInit and ovcExit are the only exports called.
TEST(DemoTest, CurrentInterfaceCallsTheVessel2Members) {
    // The journal is the evidence here, as it names each call by its function; --quiet keeps the
    // timeline out of the way.
    TempDir cwd;
    Outcome o = RunVesselbench({"run", "--interface", "current", "--journal", "j.jsonl", "--quiet"}, cwd.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(WithoutMeshFindings(o.err), "");
    std::string journal = cwd.Read("j.jsonl");
    // The name is searched for with its quotes on both sides, so it has to match in full:
    // clbkLoadStateEx cannot be satisfied by a longer name that merely begins so. The second list
    // holds the older interface's exports, which must be absent altogether.
    for (const char *fn : {"ovcInit", "VESSEL2", "clbkSetClassCaps", "clbkLoadStateEx", "clbkPostCreation", "clbkPreStep",
                           "clbkPostStep", "clbkConsumeBufferedKey", "clbkSaveState", "CreateAnimation",
                           "AddAnimationComponent", "SetAnimation", "ovcExit"})
        EXPECT_NE(journal.find(std::string("\"fn\":\"") + fn + "\""), std::string::npos) << fn;
    for (const char *fn : {"ovcSetClassCaps", "ovcLoadStateEx", "ovcTimestep", "ovcConsumeBufferedKey", "ovcSaveState"})
        EXPECT_EQ(journal.find(std::string("\"fn\":\"") + fn + "\""), std::string::npos) << fn;
    // The two calls of frame 1 stand on either side of the step. Before it the time is 0, after it
    // 0.02. The third argument grows by about 2.31e-7, which is 0.02 s divided by the 86400 s of a
    // day, so it is a date counted in days and must be advanced together with the time.
    EXPECT_NE(journal.find(R"({"frame":1,"vessel":"Corvane-1","dir":"callback","fn":"clbkPreStep","args":[0,0.02,51982.5]})"),
              std::string::npos);
    // The date is compared to its last printed digit, so a change in how it is added up, or in how
    // numbers are written, shows here.
    EXPECT_NE(journal.find(R"({"frame":1,"vessel":"Corvane-1","dir":"callback","fn":"clbkPostStep","args":[0.02,0.02,51982.500000231485]})"),
              std::string::npos);
}

// --radiation-pressure switches the radiation force on, and the events file's HUD, panel and
// message actions reach a VESSEL3 and show in the timeline; neither happens without them.
TEST(RunCurrentTest, RadiationPressureAndPanelActionsFromTheCommandLine) {
    // Stock is linked from the fixtures because the panel and HUD calls need a module whose class
    // takes them. The same scenario is run without and then with the options; the events file lies
    // there both times, but is named on the command line only the second time.
    TempDir dir;
    MakeRoot(dir);
    for (const char *file : {"Config/Vessels/Stock.cfg", "Modules/Stock.so", "Meshes/Stock.msh"})
        dir.Link(file, std::string(VB_FIXTURE_ROOT) + "/" + file);
    dir.Write("s.scn", "BEGIN_SHIPS\nS:Stock\n  STATUS Orbiting Earth\nEND\nEND_SHIPS\n");
    dir.Write("s.events", "0 S hud 2\n0 S panelmouse 1 1 5 6\n");
    // The run without the options comes first, and its journal goes to the same name as the second
    // one's. Each expectation is tied to the flag, so the same checks prove both that the calls
    // come when asked for and that they stay away otherwise.
    for (bool on : {false, true}) {
        std::vector<std::string> args = {"run", "s.scn", "--frames", "2", "--interface", "current", "--root", ".",
                                         "--journal", "j.jsonl"};
        if (on) args.insert(args.end(), {"--radiation-pressure", "--events", "s.events"});
        Outcome o = RunVesselbench(args, dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string journal = dir.Read("j.jsonl");
        // One vessel and two frames: the force is asked for once a frame, so 2 calls, or none when
        // the option is absent.
        EXPECT_EQ(Occurrences(journal, "\"fn\":\"clbkGetRadiationForce\""), on ? 2 : 0);
        EXPECT_EQ(journal.find(R"("fn":"clbkDrawHUD","args":[2,null,null],"ret":true})") != std::string::npos, on);
        EXPECT_EQ(HasLine(o.OutLines(), "    0.000  S  HUD drawn in mode 2"), on) << o.out;
        EXPECT_EQ(HasLine(o.OutLines(), "    0.000  S  mouse event 1 on panel area 1 at (5, 6)"), on) << o.out;
    }
}

// The timeline tells the animations that the interface draws: the current releases draw
// only those of CreateAnimation, the older ones only the legacy sequences.
TEST(TimelineTest, TellsTheAnimationsTheInterfaceDraws) {
    // The scenario's ANIMATE line makes the Probe move its animation under both interfaces alike;
    // what differs is whether the timeline tells it. The whole line is looked for, and 5 frames
    // reach 0.1 s, well past the 0.040 at which it is due.
    struct Case {
        const char *interface;
        bool told;
    } cases[] = {{"current", true}, {"legacy", false}};
    for (const Case &c : cases) {
        TempDir dir;
        MakeRoot(dir);
        dir.Write("p.scn", "BEGIN_SHIPS\nP:Probe\n  ANIMATE\nEND\nEND_SHIPS\n");
        Outcome o = RunVesselbench({"run", "p.scn", "--frames", "5", "--interface", c.interface, "--root", "."}, dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(HasLine(o.OutLines(), "    0.040  P  animation 0 (mesh groups 7) starts rising from 0.1"), c.told)
            << c.interface << "\n" << o.out;
    }
}

// The timeline tells each change once, when it happens, in text and in JSON: tanks that
// drain, settle and run dry; a scout that docks with its engine and contrails running (they
// stop, and its lamps miss their flashes) and undocks again (they start again).
TEST(TimelineTest, TellsEachChangeWhenItHappens) {
    // PRPLEVEL counts tanks from 0 and gives a share of the capacity, while the timeline names the
    // same tank as 1 and gives kilograms: 0.02 of 100 kg is the 2 kg told. So little is loaded
    // that the tank runs dry within the run.
    const char *const PROBE = "BEGIN_SHIPS\nP-1:Probe\n  STATUS Orbiting Earth\n  PRPLEVEL 0:0.02\nEND\nEND_SHIPS\n";
    // The two start apart, with no docking in the scenario; the events dock and undock them, so
    // the lines before, during and after all come from one run.
    const char *const PAIR = "BEGIN_SHIPS\nCorvane-1:Corvane\n  STATUS Orbiting Earth\nEND\n"
                             "Tessil-1:Tessil\n  STATUS Orbiting Earth\nEND\nEND_SHIPS\n";
    // The same Probe on the ground with a full tank. Level 1 of 100 kg is the "draining from 100
    // kg" expected of it below.
    const char *const LANDED = "BEGIN_SHIPS\nP-1:Probe\n  STATUS Landed Earth\n  PRPLEVEL 0:1\nEND\nEND_SHIPS\n";
    // The tank times can be worked out from the burn of 1 kg a second at full thrust: 0.4 s takes
    // 2 kg to 1.6 kg, and from 1.0 s the rest lasts 1.6 s, so the tank is empty at 2.600. The long
    // decimals are the sums as the machine holds them and are compared as printed.
    struct Case {
        const char *scenario;
        // A missed flash is told one frame after it was due. White is lit on frame 1 and then each
        // 61 frames, so frames 62 and 123; docked since 2.0 s, the scout misses the latter, which
        // is told on frame 124, at 2.480.
        const char *events;
        const char *format;  // "--json", or none for text
        std::vector<std::string> lines;  // in this order, others between them
    } cases[] = {
        {PROBE, "0.1 P-1 thrust main 1\n0.5 P-1 thrust main 0\n1.0 P-1 thrust main 1\n", nullptr,
         {"    0.120  P-1  tank 1 draining from 2 kg", "    0.520  P-1  tank 1 steady at 1.5999999999999996 kg",
          "    1.020  P-1  tank 1 draining from 1.5999999999999996 kg", "    2.600  P-1  tank 1 emptied"}},
        {PROBE, "0.1 P-1 thrust main 1\n0.5 P-1 thrust main 0\n", "--json",
         {R"j({"time":0.12000000000000001,"frame":6,"vessel":"P-1","kind":"tanks","text":"tank 1 draining from 2 kg","change":"draining","tanks":[1],"mass":[2]})j",
          R"j({"time":0.5200000000000001,"frame":26,"vessel":"P-1","kind":"tanks","text":"tank 1 steady at 1.5999999999999996 kg","change":"steady","tanks":[1],"mass":[1.5999999999999996]})j"}},
        {PAIR, "0.0 Tessil-1 airspeed 0\n0.1 Tessil-1 thrust main 1\n0.2 Tessil-1 airspeed 150\n2.0 Tessil-1 dock 0 Corvane-1 0\n3.0 Tessil-1 undock 0\n",
         nullptr,
         {"    0.100  Tessil-1   main flames on (8)", "    0.100  Tessil-1   main exhaust streams start (16 streams)",
          "    0.220  Tessil-1   contrails start (4 streams)", "    2.000  Tessil-1   docked: port 0 to Corvane-1 port 0",
          "    2.020  Tessil-1   main flames off", "    2.020  Tessil-1   contrails stop",
          "    2.020  Tessil-1   main exhaust streams stop", "    2.020  Tessil-1   tanks 1, 2 and 3 emptied",
          "    2.480  Tessil-1   lamps white missed a flash (due every 61 frames)",
          "    2.660  Tessil-1   lamps red missed a flash (due every 61 frames)",
          "    3.000  Corvane-1  undocked: port 0 from Tessil-1 port 0", "    3.020  Tessil-1   main flames on (8)",
          "    3.020  Tessil-1   contrails start (4 streams)", "    3.020  Tessil-1   main exhaust streams start (16 streams)"}},
        {PAIR, "0.1 Tessil-1 thrust main 1\n2.0 Tessil-1 dock 0 Corvane-1 0\n", "--json",
         {R"j({"time":0.1,"frame":6,"vessel":"Tessil-1","kind":"flames","text":"main flames on (8)","label":"main","lit":8,"of":8})j",
          R"j({"time":2.0200000000000014,"frame":101,"vessel":"Tessil-1","kind":"flames","text":"main flames off","label":"main","lit":0,"of":8})j",
          R"j({"time":2.4800000000000018,"frame":124,"vessel":"Tessil-1","kind":"lamps","text":"lamps white missed a flash (due every 61 frames)","missed":["white"],"every":61})j"}},
        // a landed vessel that would take off, told once, before what its look finds
        {LANDED, "0.1 P-1 thrust main 0.5\n1.0 P-1 thrust main 1\n", nullptr,
         {"    0.100  P-1  thrust main set to 0.5",
          "    0.120  P-1  would take off: landed, and thruster:1 (main) gives 1000 N at level 0.5; kept on the ground",
          "    0.120  P-1  tank 1 draining from 100 kg"}},
        {LANDED, "0.1 P-1 thrust main 0.5\n", "--json",
         {R"j({"time":0.12000000000000001,"frame":6,"vessel":"P-1","kind":"takeoff","text":"would take off: landed, and thruster:1 (main) gives 1000 N at level 0.5; kept on the ground","thruster":1,"groups":"main","max0":1000,"level":0.5})j"}},
    };
    // 200 frames are 4 s, enough for the latest line expected, at 3.020. A later event or line in
    // the table needs a longer run.
    for (const Case &c : cases) {
        TempDir dir;
        MakeRoot(dir);
        dir.Write("t.scn", c.scenario);
        dir.Write("t.events", c.events);
        std::vector<std::string> args = {"run", "t.scn", "--events", "t.events", "--frames", "200", "--root", "."};
        if (c.format) args.push_back(c.format);
        Outcome o = RunVesselbench(args, dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        std::vector<std::string> out = o.OutLines();
        // The search for each line begins where the last one was found, which is what checks the
        // order: a line that stands earlier is as good as missing. The place is not moved past the
        // hit, so the same line given twice in a row would be satisfied by one appearance.
        auto at = out.begin();
        for (const std::string &line : c.lines) {
            at = std::find(at, out.end(), line);
            EXPECT_TRUE(at != out.end()) << "missing, or out of order: " << line << "\n" << o.out;
            // Once a line is not found the place is the end of the output and no later line could
            // be found either, so one failure is reported, not one for each line that remains.
            if (at == out.end()) break;
        }
    }
}

// A landed vessel that would take off is told once as a warning, with --quiet too, and stays
// landed in the saved scenario.
TEST(TimelineTest, WarnsOnceOfALandedVesselThatWouldTakeOff) {
    // LEVEL 1 in the scenario has the thruster burning from the start, so no events are needed.
    // The saved file is written anew for each interface and read back before the next run.
    TempDir dir;
    MakeRoot(dir);
    dir.Write("t.scn", "BEGIN_SHIPS\nP-1:Probe\n  STATUS Landed Earth\n  PRPLEVEL 0:1\n  LEVEL 1\nEND\nEND_SHIPS\n");
    for (const char *interface : {"legacy", "current"}) {
        Outcome o = RunVesselbench(
            {"run", "t.scn", "--frames", "50", "--interface", interface, "--quiet", "--save", "s.scn", "--root", "."},
            dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        const bool legacy = interface[0] == 'l';
        // Standard error is compared as a whole, after the mesh findings are taken out; that is
        // what proves the warning comes once in 50 frames. The frame differs by interface: frame
        // 2, at 0.040 s, with the older one and frame 1, at 0.020 s, with the current one.
        EXPECT_EQ(WithoutMeshFindings(o.err),
                  std::string("vesselbench: warning: vessel P-1: landed (STATUS Landed Earth), it would take off at ") +
                      (legacy ? "0.040 s (frame 2)" : "0.020 s (frame 1)") +
                      " in the simulator: thruster:1 gives 1000 N at level 1; the bench keeps it on the ground\n")
            << interface;
        // The warning belongs to standard error alone. Under --quiet the timeline's own line about
        // the take-off must not reach standard output.
        EXPECT_EQ(o.out.find("would take off"), std::string::npos) << o.out;
        EXPECT_NE(dir.Read("s.scn").find("P-1:Probe\n  STATUS Landed Earth\n"), std::string::npos) << dir.Read("s.scn");
    }
}

// The gliding heavy ship: the timeline tells its landing and its take-off, and the plot
// draws its altitude, its angle of attack and the lift coefficient its function returned.
TEST(TimelineTest, TellsTheFlightStateAndPlotsIt) {
    // The scenario is linked into the test's root so that it is found by its bare name, while the
    // events file is given by its whole path. 300 frames are 6 s, a second more than the last
    // event needs.
    TempDir dir;
    MakeRoot(dir);
    dir.Link("Scenarios/gliding.scn", std::string(VB_SOURCE_DIR) + "/scenarios/gliding.scn");
    Outcome o = RunVesselbench({"run", "gliding", "--events", std::string(VB_SOURCE_DIR) + "/scenarios/gliding.events",
                                "--frames", "300", "--plot", "p.svg", "--root", "."},
                               dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> out = o.OutLines();
    // Order is checked as in TellsEachChangeWhenItHappens, by searching on from the last hit. The
    // pairs at 4.500 and 5.000 tell the event first and then the state that it brought about.
    auto at = out.begin();
    for (const char *line : {"    0.500  Corvane-1  angle of attack set to 10 degrees",
                             "    2.000  Corvane-1  altitude set to 5000 m", "    3.000  Corvane-1  sideslip set to 10 degrees",
                             "    3.500  Corvane-1  airflow set to (0, -5, 80) m/s", "    4.500  Corvane-1  put on the ground",
                             "    4.500  Corvane-1  landed", "    5.000  Corvane-1  taken off the ground",
                             "    5.000  Corvane-1  in flight in air at 0 m"}) {
        at = std::find(at, out.end(), line);
        EXPECT_TRUE(at != out.end()) << "missing, or out of order: " << line << "\n" << o.out;
        if (at == out.end()) break;
    }
    // The closing quote is part of the text counted, so a lane with a longer name does not pass
    // for a shorter one, and 1 means the lane is drawn exactly once.
    const std::string svg = dir.Read("p.svg");
    for (const char *lane : {"lane-altitude", "lane-aoa", "lane-lift"})
        EXPECT_EQ(Occurrences(svg, std::string("<g class=\"lane ") + lane + "\">"), 1) << lane;
}

// A lane whose values fall below 0 reaches down to them: an angle of attack of -33 degrees
// and the negative lift coefficient it gives are drawn below the line of 0, not on it.
TEST(PlotTest, LanesReachBelowZero) {
    TempDir dir;
    MakeRoot(dir);
    dir.Link("Scenarios/gliding.scn", std::string(VB_SOURCE_DIR) + "/scenarios/gliding.scn");
    // The scenario's own events are replaced by two angles, one far below 0 and one above it, so
    // that the lane has to reach both ways. The run of 2 s covers both.
    dir.Write("n.ev", "0.5 Corvane-1 aoa -33\n1.5 Corvane-1 aoa 5\n");
    Outcome o = RunVesselbench({"run", "gliding", "--events", "n.ev", "--frames", "100", "--plot", "p.svg", "--quiet",
                                "--root", "."},
                               dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = dir.Read("p.svg");
    // Cuts out one lane, from its opening tag to the next closing one, so that a tick of another
    // lane cannot answer for it; this holds as long as a lane has no group inside it. A lane that
    // is not there gives an empty string, and the searches below then fail with their message.
    auto lane = [&](const std::string &name) {
        size_t at = svg.find("<g class=\"lane lane-" + name + "\">");
        return at == std::string::npos ? std::string() : svg.substr(at, svg.find("</g>", at) - at);
    };
    // The ticks have to enclose the values: -33 lies between -40 and -30, and 5 between 0 and 10.
    // The ">" before the number ties it to the start of the label; without it "0 deg" would be
    // found in "-40 deg" as well.
    for (const char *tick : {">-40 deg</text>", ">-30 deg</text>", ">0 deg</text>", ">10 deg</text>"})
        EXPECT_NE(lane("aoa").find(tick), std::string::npos) << tick << "\n" << lane("aoa");
    for (const char *tick : {">-0.1</text>", ">0</text>", ">0.1</text>"})
        EXPECT_NE(lane("lift").find(tick), std::string::npos) << tick << "\n" << lane("lift");
}

// Without --save the demo saves into the root's Scenarios folder, from where it runs again by name.
TEST(DemoTest, SavesIntoTheRootsScenariosAndRunsAgainFromThere) {
    // The root is given as a whole path and comes back in the message as it was given, so the
    // expected line is built from the same string.
    TempDir root;
    MakeRoot(root);
    Outcome o = RunVesselbench({"run", "--root", root.path(), "--quiet"}, root.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(HasLine(o.OutLines(), "scenario saved to " + root.path() + "/Scenarios/demo-saved.scn")) << o.out;
    ASSERT_TRUE(root.Exists("Scenarios/demo-saved.scn"));

    // The second run names the saved file without folder or ending, which works only if it was
    // saved where `run` looks for names. One frame is enough to show that both vessels load.
    Outcome again = RunVesselbench({"run", "demo-saved", "--root", root.path(), "--frames", "1"}, root.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(HasLine(again.OutLines(), "1 frames, 0.02 s simulated, 2 vessels")) << again.out;
}

// `run demo` is the built-in demo, also in a root whose Scenarios/ holds scenarios.
TEST(DemoTest, RunDemoIsTheBuiltInDemo) {
    // The run without a name is known to be the demo, so equal saved texts show that the name
    // gives the same scenario. Both are saved under other names than the default, so neither run
    // overwrites the other's file.
    TempDir root;
    MakeRoot(root);
    Outcome plain = RunVesselbench({"run", "--root", ".", "--quiet", "--save", "a.scn"}, root.path());
    Outcome named = RunVesselbench({"run", "demo", "--root", ".", "--quiet", "--save", "b.scn"}, root.path());
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(root.Read("a.scn"), root.Read("b.scn"));
    // A demo.scn in the program's own root could not be run as "demo", because that name is taken
    // by the built-in scenario; it would need its ending, as ListTest shows.
    EXPECT_FALSE(fs_exists(std::string(VB_ROOT) + "/Scenarios/demo.scn"));
}

// ==============================================================
// Command-line conventions
// ==============================================================

TEST(ConventionsTest, VersionAndOptionsWithEqualsSigns) {
    TempDir dir;
    MakeRoot(dir);
    dir.Write("one.scn", "BEGIN_SHIPS\nA:Corvane\nEND\nEND_SHIPS\n");
    for (const char *where : {"--version", "run --version"}) {
        // The text in `where` is a label that chooses between two argument lists; it is not split
        // into words. The version is told alike before and after a subcommand.
        std::vector<std::string> args = std::string(where) == "--version" ? std::vector<std::string>{"--version"}
                                                                         : std::vector<std::string>{"run", "--version"};
        Outcome v = RunVesselbench(args, dir.path());
        EXPECT_EQ(v.status, 0);
        EXPECT_EQ(v.out.rfind("vesselbench ", 0), 0u) << v.out;
        EXPECT_EQ(v.OutLines().size(), 1u) << v.out;
    }
    // The two spellings of the options are compared by their effect: equal saved texts mean that
    // each value arrived the same way. 3 frames of 0.5 s give the 1.5 s of the summary.
    Outcome spaced = RunVesselbench({"run", "one.scn", "--root", ".", "--frames", "3", "--dt", "0.5", "--save", "a.scn"},
                                    dir.path());
    Outcome equals = RunVesselbench({"run", "one.scn", "--root=.", "--frames=3", "--dt=0.5", "--save=b.scn"}, dir.path());
    EXPECT_EQ(spaced.status, 0) << spaced.err;
    EXPECT_EQ(equals.status, 0) << equals.err;
    EXPECT_TRUE(HasLine(equals.OutLines(), "3 frames, 1.5 s simulated, 1 vessel")) << equals.out;
    EXPECT_EQ(dir.Read("a.scn"), dir.Read("b.scn"));
    // "--frames=" does have a value, an empty one, so the message quotes it as not being a number.
    // That is another case than an option at the end of the line with nothing after it, tested
    // next. Both are usage errors and end with status 2.
    Outcome empty = RunVesselbench({"run", "one.scn", "--root=.", "--frames="}, dir.path());
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "vesselbench: run: --frames takes a whole number of 0 or more, not \"\"; see vesselbench run --help\n");
    // --events has to stand last for this: with another word behind it there would be something to
    // take as its value.
    Outcome last = RunVesselbench({"run", "one.scn", "--root=.", "--events"}, dir.path());
    EXPECT_EQ(last.status, 2);
    EXPECT_EQ(last.err, "vesselbench: run: --events needs a value; see vesselbench run --help\n");
}

// A scenario that is nowhere: the message names each place vesselbench looked, once.
TEST(ConventionsTest, NoSuchFileSaysWhereItLooked) {
    TempDir dir;
    MakeRoot(dir);
    // The whole path of the test's folder, for the cases in which Scenarios/ plays no part.
    const std::string here = dir.path();
    // The places named depend on the name. Without an ending it is tried under Scenarios/ both as
    // given and with .scn; with the ending once; a whole path is not looked for under Scenarios/
    // at all, but still gets .scn tried if it lacks it. The root appears as "." because it was
    // given so.
    struct Case {
        std::string name, message;
    } cases[] = {
        {"nowhere", "nowhere: no such file, nor at ./Scenarios/nowhere or ./Scenarios/nowhere.scn"},
        {"nowhere.scn", "nowhere.scn: no such file, nor at ./Scenarios/nowhere.scn"},
        {"Sub/nowhere", "Sub/nowhere: no such file, nor at ./Scenarios/Sub/nowhere or ./Scenarios/Sub/nowhere.scn"},
        // a whole path is the same place below the root's Scenarios/
        {here + "/nowhere.scn", here + "/nowhere.scn: no such file"},
        {here + "/nowhere", here + "/nowhere: no such file, nor at " + here + "/nowhere.scn"},
    };
    for (const Case &c : cases) {
        Outcome o = RunVesselbench({"run", c.name, "--root", "."}, dir.path());
        // Status 1 is for a command that was well formed but could not be carried out; 2 is for a
        // wrong command line.
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "vesselbench: " + c.message + "\n");
    }
}

// ==============================================================
// Running a scenario
// ==============================================================

class RunTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so each one starts with its own folder and
    // nothing saved by another test is found there. two.scn lists Corvane-1 first, and the journal
    // test relies on that order.
    RunTest() {
        MakeRoot(dir);
        dir.Write("two.scn", "BEGIN_SHIPS\nCorvane-1:Corvane\n  RCSMODE 0\nEND\nTessil-1:Tessil\nEND\nEND_SHIPS\n");
    }
    // Takes the arguments as a copy and completes them: "run" in front, the root at the end. The
    // caller's list therefore begins with the scenario and must not end with an option that still
    // wants its value, as --root would follow it.
    Outcome Run(std::vector<std::string> args) {
        args.insert(args.begin(), "run");
        args.insert(args.end(), {"--root", "."});
        return RunVesselbench(args, dir.path());
    }
    // The root of the runs and also the folder they run in, which is why the root is given as "."
    // and files are named without a folder.
    TempDir dir;
};

// Keys by name, by scan code and with modifiers; press and release on their own; a key's
// toggle; a step length change; comments.
TEST_F(RunTest, TellsEveryKeyAndWhetherTheModuleTookIt) {
    dir.Write("keys.events",
              "# keys\n"
              "0.1  Corvane-1  key 0x25            # K by scan code\n"
              "0.2  Corvane-1  key ctrl+shift+DIVIDE\n"
              "0.3  Tessil-1   press G\n"
              "0.36 Tessil-1   toggle LSHIFT\n"
              "0.38 Tessil-1   toggle lshift\n"
              "0.4  Tessil-1   release G\n"
              "0.5  Corvane-1  key alt+K\n"
              "0.6  Corvane-1  dt 0.01\n"
              "5.0  Tessil-1   key G\n");
    // The summary's 0.7 s follows from the change of step: 30 frames of 0.02 s reach 0.6 s, where
    // dt 0.01 takes effect, and the other 10 add 0.1 s. The event at 5 s is left out on purpose,
    // to bring out the warning checked at the end.
    Outcome o = Run({"two.scn", "--events", "keys.events", "--frames", "40"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> out = o.OutLines();
    // A key is named in the output the way the events file writes it: 0x25 is not turned into K,
    // nor lshift into LSHIFT. That both spellings are one key shows in the toggle, which goes on
    // with the first and off with the second.
    for (const char *line : {
             "    0.100  Corvane-1  key 0x25: press taken, release passed on",
             "    0.200  Corvane-1  key ctrl+shift+DIVIDE: press passed on, release passed on",
             "    0.300  Tessil-1   key G pressed: taken",
             "    0.360  Tessil-1   key LSHIFT toggled on",
             "    0.380  Tessil-1   key lshift toggled off",
             "    0.400  Tessil-1   key G released: passed on",
             "    0.500  Corvane-1  key alt+K: press taken, release passed on",
             "    0.600  Corvane-1  step length set to 0.01 s",
             "40 frames, 0.7 s simulated, 2 vessels",
         })
        EXPECT_TRUE(HasLine(out, line)) << "missing: " << line << "\n" << o.out;
    // K, then alt+K, reversed the mechanism
    EXPECT_GE(Find(out, "    0.520  Corvane-1  animation 0 turns back at 0.08"), 0) << o.out;
    // The file's line number counts its comment lines, so the tenth line is the one at 5 s. The
    // last frame starts at 0.69 s, one short step of 0.01 s before the end at 0.7 s.
    EXPECT_EQ(WithoutMeshFindings(o.err), "vesselbench: warning: keys.events:10: the event at 5 s comes after the last frame's start (0.69 s) and was not applied\n");
}

// An event is applied at the first frame that starts at or after its time: one due after
// the last frame's start, as the frames' times add up, is told as not applied.
TEST_F(RunTest, EventsAfterTheLastFramesStartAreTold) {
    // Ten frames of 0.02 s start at 0 to 0.18 s. An event at exactly 0.18 s must still be applied,
    // although the sum of the steps need not be exactly that number, while one a mere 0.000002 s
    // later is told as too late. Several late events share one warning, which points at the first.
    struct Case {
        const char *events;
        const char *frames;
        // Compared as the whole of standard error without the mesh findings, so a case with ""
        // also shows that nothing else is warned of.
        const char *warning;  // "" for none
    } cases[] = {
        {"0.18 Tessil-1 key G\n", "10", ""},
        {"0.180002 Tessil-1 key G\n", "10",
         "vesselbench: warning: e.ev:1: the event at 0.180002 s comes after the last frame's start (0.18 s) "
         "and was not applied\n"},
        {"0.19 Tessil-1 key G\n0.3 Tessil-1 key G\n", "10",
         "vesselbench: warning: e.ev:1: this event and 1 more, at 0.19 s to 0.3 s, come after the last frame's "
         "start (0.18 s) and were not applied\n"},
        {"0 Tessil-1 key G\n", "0", "vesselbench: warning: e.ev:1: the event at 0 s was not applied: the run has no frames\n"},
    };
    for (const Case &c : cases) {
        // The same file is written anew for each case, so the line number in the warnings counts
        // within that case's text.
        dir.Write("e.ev", c.events);
        Outcome o = Run({"two.scn", "--events", "e.ev", "--frames", c.frames, "--quiet"});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(WithoutMeshFindings(o.err), c.warning) << c.events;
    }
}

// Of a warning that comes once for each line of a scenario, the first few are told and the
// rest counted on one line.
TEST_F(RunTest, AFloodOfWarningsIsCounted) {
    std::string block;
    // Each line has its own number, so that the warnings differ and cannot be merged as repeats of
    // one text. 5000 is far above the number told one by one, which the sum at the end needs.
    for (int i = 0; i < 5000; i++) block += "  NOTE " + std::to_string(i) + "\n";
    dir.Write("many.scn", "BEGIN_SHIPS\nTessil-1:Tessil\n" + block + "END\nEND_SHIPS\n");
    Outcome o = Run({"many.scn", "--frames", "1", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> err;
    // IsMeshFinding is given the finding without the program's prefix, so that much is cut off
    // first. substr throws if a line is shorter than the prefix, so this expects warnings and
    // nothing else on standard error.
    for (const std::string &l : o.ErrLines())
        if (!IsMeshFinding(l.substr(std::string("vesselbench: warning: ").size()))) err.push_back(l);
    // The warnings told one by one and a single line for the rest. The count has to be right
    // before the first and last lines are looked at.
    ASSERT_EQ(err.size(), vbench::WARNINGS_TOLD + 1) << o.err;
    EXPECT_EQ(err[0], "vesselbench: warning: many.scn:3: vessel Tessil-1: line \"NOTE 0\" ignored, as the simulator ignores it");
    EXPECT_EQ(err.back(), "vesselbench: warning: and " + std::to_string(5000 - vbench::WARNINGS_TOLD) +
                              " more scenario lines that the simulator ignores, not told one by one");
}

// Equal numbers of lines show that neither form leaves out or adds an event. Since each line must
// carry the same five members, the closing summary has to be a record as well and not a line of
// plain text.
TEST_F(RunTest, JsonGivesTheSameEventsOneObjectALine) {
    dir.Write("k.events", "0.1 Corvane-1 key K\n2.0 Tessil-1 dock 0 Corvane-1 0\n");
    Outcome text = Run({"two.scn", "--events", "k.events", "--frames", "300"});
    Outcome json = Run({"two.scn", "--events", "k.events", "--frames", "300", "--json"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    std::vector<std::string> lines = json.OutLines();
    EXPECT_EQ(lines.size(), text.OutLines().size());
    for (const std::string &l : lines) {
        EXPECT_TRUE(IsJson(l) && l[0] == '{') << l;
        for (const char *key : {"\"time\":", "\"frame\":", "\"vessel\":", "\"kind\":", "\"text\":"})
            EXPECT_NE(l.find(key), std::string::npos) << key << " in " << l;
    }
    // The key at 0.1 s starts the door at 0.120 and its 5 s of travel end at 5.12, within the 6 s
    // of the run. Only "5.1" is looked for, since the time is printed with all its digits and may
    // end in a long tail.
    int stop = Find(lines, "\"kind\":\"anim\",\"text\":\"animation 0 stops at 1\"");
    ASSERT_GE(stop, 0) << json.out;
    EXPECT_NE(lines[stop].find("\"time\":5.1"), std::string::npos) << lines[stop];
    EXPECT_NE(lines[stop].find("\"seq\":0,\"change\":\"stop\",\"state\":1"), std::string::npos) << lines[stop];
    // The first docking record is the one whose other vessel is Tessil-1, although the event was
    // written for Tessil-1.
    int dock = Find(lines, "\"kind\":\"dock\"");
    ASSERT_GE(dock, 0);
    EXPECT_NE(lines[dock].find("\"port\":0,\"other\":\"Tessil-1\",\"other_port\":0"), std::string::npos) << lines[dock];
}

TEST_F(RunTest, JournalIsOneJsonObjectPerCall) {
    Outcome o = Run({"two.scn", "--frames", "3", "--journal", "calls.jsonl", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(HasLine(o.OutLines(), "journal written to calls.jsonl")) << o.out;
    std::string journal = dir.Read("calls.jsonl");
    // start is the beginning of the line being read and nl its end; each line is checked without
    // its line feed. The loop ends when no line feed is left, and start then equals the size only
    // if the file ends with one, so a last line cut short is noticed.
    size_t lines = 0, start = 0;
    for (size_t nl; (nl = journal.find('\n', start)) != std::string::npos; start = nl + 1, lines++)
        EXPECT_TRUE(IsJson(journal.substr(start, nl - start))) << journal.substr(start, nl - start);
    EXPECT_EQ(start, journal.size());  // nothing after the last line
    EXPECT_GT(lines, 100u);
    // Searching back from position 0 pins this call to the very start of the file: the first call
    // is ovcInit for the scenario's first vessel, before any frame, hence frame 0.
    EXPECT_EQ(journal.rfind(R"({"frame":0,"vessel":"Corvane-1","dir":"callback","fn":"ovcInit","args":["Corvane-1",1],"ret":true})", 0),
              0u);
    // Closing down is recorded too, under the number of the last frame run, 3. The journal must
    // therefore still be open when the vessels are removed.
    EXPECT_NE(journal.find(R"({"frame":3,"vessel":"Tessil-1","dir":"callback","fn":"ovcExit","args":[]})"), std::string::npos);
}

// The whole output is compared. It is one line because nothing is saved or journalled here; --save
// and --journal add lines of their own even with --quiet.
TEST_F(RunTest, QuietPrintsOnlyTheSummary) {
    Outcome o = Run({"two.scn", "--frames", "10", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "10 frames, 0.2 s simulated, 2 vessels\n");
}

// Standard error is not a terminal here: a long run shows no progress, so piped output
// holds nothing but what was asked for.
TEST_F(RunTest, PipedOutputStaysClean) {
    // The run has to be long for an empty standard error to mean anything, as a short one might
    // end before progress was due. Hence 200 vessels and 3000 frames; 3000 steps of 0.02 s make
    // the 60 s of the summary.
    std::string ships = "BEGIN_SHIPS\n";
    for (int i = 0; i < 200; i++) ships += "C" + std::to_string(i) + ":Corvane\nEND\n";
    dir.Write("many.scn", ships + "END_SHIPS\n");
    Outcome o = Run({"many.scn", "--frames", "3000", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(WithoutMeshFindings(o.err), "");
    EXPECT_EQ(o.out, "3000 frames, 60 s simulated, 200 vessels\n");
}

// A fleet is told for people by what its vessels do alike: past 8 vessels of a class that
// say the same at the same time, one line with a count, at the place of the first; the
// saved scenario's check counts each class. Up to 8 the lines are the vessels' own. The
// JSON Lines keep a record per vessel.
TEST_F(RunTest, AFleetIsToldByWhatItsVesselsDoAlike) {
    // The two cases lie on either side of the limit: 8 vessels are told one by one, 9 as one and
    // "8 more". P-3 alone gets an event, so its line about the tank stays its own in both. Half of
    // a Probe's 100 kg is the 50 kg told.
    struct Case {
        int probes;
        std::vector<std::string> lines;  // in this order
        // Parts of the output that must not appear: the count in the small fleet, a line for the
        // second vessel in the large one.
        std::vector<std::string> absent;
    } cases[] = {
        {8,
         {"    0.000  P-1  created: class Probe, module Probe", "    0.000  P-8  created: class Probe, module Probe",
          "    0.120  P-3  tank 1 draining from 50 kg",
          "loaded it back into a fresh simulation: P-1 (Probe), P-2 (Probe), P-3 (Probe), P-4 (Probe), P-5 (Probe), "
          "P-6 (Probe), P-7 (Probe), P-8 (Probe); saving it again gives the same text"},
         {"more of class"}},
        {9,
         {"    0.000  P-1  created: class Probe, module Probe (and 8 more of class Probe)",
          "    0.000  P-1  state loaded from the scenario (and 8 more of class Probe)",
          "    0.120  P-3  tank 1 draining from 50 kg",
          "    1.000  P-1  state saved (and 8 more of class Probe)",
          "loaded it back into a fresh simulation: 9 Probe; saving it again gives the same text"},
         {"    0.000  P-2  created: class Probe, module Probe"}},
    };
    dir.Write("p.events", "0.1 P-3 thrust main 1\n");
    for (const Case &c : cases) {
        std::string ships = "BEGIN_SHIPS\n";
        for (int i = 1; i <= c.probes; i++) ships += "P-" + std::to_string(i) + ":Probe\n  PRPLEVEL 0:0.5\nEND\n";
        dir.Write("fleet.scn", ships + "END_SHIPS\n");
        Outcome o = Run({"fleet.scn", "--events", "p.events", "--frames", "50", "--save", "again.scn"});
        ASSERT_EQ(o.status, 0) << o.err;
        std::vector<std::string> out = o.OutLines();
        int last = -1;
        for (const std::string &line : c.lines) {
            int at = Find(out, line);
            // Comparing the whole line matters here: "P-1  created: class Probe, module Probe" is
            // also the beginning of the line with the count, so Find alone would accept a merged
            // line for a fleet of 8.
            EXPECT_TRUE(at >= 0 && out[at] == line) << c.probes << " probes, missing: " << line << "\n" << o.out;
            EXPECT_GT(at, last) << "out of order: " << line;
            last = std::max(last, at);
        }
        for (const std::string &text : c.absent) EXPECT_EQ(o.out.find(text), std::string::npos) << text << "\n" << o.out;

        // The same fleet as JSON Lines must have one record of creation per vessel in both cases
        // and no merged text, so that a program reading it need not know of the limit.
        Outcome json = Run({"fleet.scn", "--events", "p.events", "--frames", "50", "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_EQ(Occurrences(json.out, "\"kind\":\"created\""), c.probes) << json.out;
        EXPECT_EQ(json.out.find("more of class"), std::string::npos);
    }
}

// A scenario saved with --save loads again and saves to the same text; a mechanism
// caught half open resumes from there.
TEST_F(RunTest, SavedScenarioRunsAgain) {
    // The key at 0 s starts the door on the first frame. 50 frames are 1 s of the 5 s it travels,
    // so it is saved at 0.2000.
    dir.Write("k.events", "0 Corvane-1 key K\n");
    Outcome first = Run({"two.scn", "--events", "k.events", "--frames", "50", "--save", "half.scn", "--quiet"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(dir.Read("half.scn").find("  DOCK 3 0.2000\n"), std::string::npos) << dir.Read("half.scn");
    EXPECT_GE(Find(first.OutLines(), "saving it again gives the same text"), 0) << first.out;

    // The second run has no events: the motion goes on from the saved state alone. From 0.2 there
    // is 0.8 of 5 s left, 4 s, and one frame to settle gives 4.020; 250 frames are 5 s, long
    // enough to see it stop.
    Outcome second = Run({"half.scn", "--frames", "250"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(HasLine(second.OutLines(), "    0.020  Corvane-1  animation 0 (dock_door_port and dock_door_starboard, "
                                           "mesh groups 55 and 54) starts rising from 0.2"))
        << second.out;
    EXPECT_TRUE(HasLine(second.OutLines(), "    4.020  Corvane-1  animation 0 stops at 1")) << second.out;
}

// A scenario as the simulator writes it on Windows, CR LF and a byte-order mark, saves so:
// the mark first, every line ending in CR LF, and it runs again as it was.
TEST_F(RunTest, AWindowsScenarioSavesWithItsLineEnds) {
    // The literal is broken after \xBF because a hex escape takes as many hex digits as follow,
    // and the B and E of BEGIN_DESC are such digits. Joined into one literal it would no longer be
    // the three bytes of the mark.
    dir.Write("win.scn", "\xEF\xBB\xBF" "BEGIN_DESC\r\nTwo\r\nEND_DESC\r\nBEGIN_SHIPS\r\nCorvane-1:Corvane\r\n"
                         "  PRPLEVEL 0:0.5\r\nEND\r\nEND_SHIPS\r\nBEGIN_CAMERA\r\nEND_CAMERA\r\n");
    Outcome o = Run({"win.scn", "--frames", "2", "--save", "saved.scn", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_GE(Find(o.OutLines(), "saving it again gives the same text"), 0) << o.out;
    std::string saved = dir.Read("saved.scn");
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF" "BEGIN_DESC\r\nTwo\r\nEND_DESC\r\nBEGIN_SHIPS\r\nCorvane-1:Corvane\r\n", 0), 0u)
        << saved;
    // The input has no XPDR line, so this one was written by the bench. It shows that new lines
    // take the file's line ends too, not just those copied from the input.
    EXPECT_NE(saved.find("\r\n  XPDR 0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nEND_SHIPS\r\nBEGIN_CAMERA\r\nEND_CAMERA\r\n"), std::string::npos) << saved;
    for (size_t i = saved.find('\n'); i != std::string::npos; i = saved.find('\n', i + 1))
        ASSERT_EQ(saved[i - 1], '\r') << "a line without CR at byte " << i;
}

// ==============================================================
// inspect
// ==============================================================

TEST(InspectTest, ShowsTheHeavyShipAndWhatFollowsFromIt) {
    // Lines are compared whole, with their spacing, so a change to a column's width shows as a
    // missing line.
    TempDir cwd;
    Outcome o = RunVesselbench({"inspect", "Corvane"}, cwd.path());
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> out = o.OutLines();
    // The derived figures follow from the tables: four hover engines of 770000 N give 3080000 N;
    // 110800 kg at 9.81 weigh 1086948 N; the quotient is 2.834. Likewise 586.6 divided by 9.81 is
    // 59.8 g. A change to a mass or a thruster has to be carried through to these lines.
    for (const char *line : {
             "  size                   93.4 m",
             "tanks (3)",
             "thrusters (29)",
             "  thruster:8      28  0  -78      0   1   0      770000  tank:1     400000  hover",
             "thruster groups (15), at full level; torque about the origin",
             "  group:3      2  hover      8 9 10 11            0  3080000          0               0          0          0",
             "  group:4      3  pitchup        12 13            0        0          0       -13020000          0          0",
             "lamps (12)",
             "  blue       11  thruster:4           0   -2.683863  -31.492537      0  0  -1     1.5    1.5  KRV_Strobe_Blue",
             "flames (12)",
             "particle streams (4)",
             "animations (2)",
             "docking ports (1)",
             "touchdown points (3)",
             "  mass with full tanks               110800 kg (empty 100000 + tanks 10800)",
             "  hover thrust / weight              3080000 N up / 1086948 N = 2.834",
             "  main engine acceleration           586.6 m/s2 (59.8 g) with full tanks",
             "  attitude groups, torque only       pitchup pitchdown yawleft yawright bankleft bankright",
             "  attitude groups that also push     none",
             "  translation groups, force only     up down right left forward back",
             "  translation groups that also turn  none",
         })
        EXPECT_TRUE(HasLine(out, line)) << "missing: " << line << "\n" << o.out;
}

// Airfoils and control surfaces in every form: the text's tables, the JSON's arrays, and
// the drawing's marks of their reference points, one per part in each view.
TEST(InspectTest, ShowsAirfoilsAndControlSurfaces) {
    // Glider is a fixture, not part of what MakeRoot sets up, so its class file and module are
    // linked in.
    TempDir dir;
    MakeRoot(dir);
    dir.Link("Config/Glider.cfg", std::string(VB_FIXTURE_ROOT) + "/Config/Glider.cfg");
    dir.Link("Modules/Glider.so", std::string(VB_FIXTURE_ROOT) + "/Modules/Glider.so");
    const std::vector<std::string> common = {"Glider", "--interface", "current", "--root", "."};
    // Puts the shared arguments between the subcommand and the options of the single run, since
    // the class has to follow the subcommand directly. The lists are taken by value, so head can
    // be built up and returned.
    auto with = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
        head.insert(head.end(), common.begin(), common.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    Outcome text = RunVesselbench(with({"inspect"}), dir.path());
    ASSERT_EQ(text.status, 0) << text.err;
    // The fin's row shows what its function was handed: at 10 degrees cl is the angle in radians,
    // 0.174533, cm the Mach number and cd the Reynolds number. That number grows with the chord,
    // so the airfoil of 0.5 m has half the number of the one of 1 m.
    for (const char *line : {
             "airfoils (3)",
             "  airfoil:2  CreateAirfoil2  LIFT_HORIZONTAL      0  1  -3  0.5 m   2 m2       1  -",
             "  airfoil:3  CreateAirfoil3  LIFT_VERTICAL        2  0   0    1 m   4 m2       3  given",
             "control surfaces (2)",
             "  ctrlsurf:1  CreateControlSurface   AILERON      -3  0  -2  1.5 m2  0.2  XNEG  -            1 s",
             // the functions sampled in slow flight at sea level: the fin against sideslip, and
             // the extended form handed its own vessel and context (else its cd were -1)
             "airfoil:2 (LIFT_HORIZONTAL): coefficients against sideslip, Mach 0.2 (68.06 m/s at sea level), "
             "Reynolds number 2329608",
             "airfoil:3 (LIFT_VERTICAL): coefficients against the angle of attack, Mach 0.2 (68.06 m/s at sea "
             "level), Reynolds number 4659217",
             "           10   0.174533  0.2  4659217",
         })
        EXPECT_TRUE(HasLine(text.OutLines(), line)) << "missing: " << line << "\n" << text.out;
    Outcome json = RunVesselbench(with({"inspect"}, {"--json"}), dir.path());
    ASSERT_EQ(json.status, 0) << json.err;
    // The JSON gives the same samples with all their digits, where the text rounds them; the first
    // is at -10 degrees, so its cl is the negative of the one in the text.
    EXPECT_NE(json.out.find(R"({"airfoil":"airfoil:3","made_by":"CreateAirfoil3","orientation":"LIFT_VERTICAL",)"
                            R"("ref":[2,0,0],"chord":1,"area":4,"aspect_ratio":3,"context":true,)"
                            R"("sampled_at":{"against":"aoa","mach":0.2,"speed":68.0587976052178,)"
                            R"("reynolds":4659216.96098743},"curve_points_without_cl":0,)"
                            R"("coefficients":[{"aoa_deg":-10,"cl":-0.17453292519943278,"cm":0.2,)"
                            R"("cd":4659216.96098743},)"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(R"("axis":"XPOS","animation":0,"delay":0.5})"), std::string::npos) << json.out;
    Outcome draw = RunVesselbench(with({"draw"}, {"--out", "g.svg"}), dir.path());
    ASSERT_EQ(draw.status, 0) << draw.err;
    const std::string svg = dir.Read("g.svg");
    // Three airfoils in three views. The tag is counted with its closing quote and bracket, so
    // other elements whose class merely begins alike are left out.
    EXPECT_EQ(Occurrences(svg, "<g class=\"airfoil\">"), 3 * 3) << "three views";
    EXPECT_EQ(Occurrences(svg, "<g class=\"control-surface\">"), 2 * 3);
    EXPECT_NE(svg.find("<title>airfoil:1 at (0, 0, 1), area 10 m2, chord 2 m</title>"), std::string::npos);
}

// A function that leaves an output unwritten or gives NaN: the text says which, JSON gives
// null, and how many points of the drawn curve it leaves without cl is said once.
TEST(InspectTest, SaysWhereAnAirfoilsFunctionGivesNoNumber) {
    TempDir dir;
    // The fixture root is used directly, as the class is only looked at and nothing is written
    // into the root.
    const std::vector<std::string> common = {"Wing", "--interface", "current", "--root", VB_FIXTURE_ROOT};
    std::vector<std::string> args = {"inspect"};
    args.insert(args.end(), common.begin(), common.end());
    Outcome text = RunVesselbench(args, dir.path());
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char *line : {
             "airfoil:1 (LIFT_VERTICAL): coefficients against the angle of attack, Mach 0.2 (68.06 m/s at sea "
             "level), Reynolds number 6988825",
             "  angle [deg]   cl    cm    cd",
             "           20  0.5  -0.2  0.02",
             "airfoil:2 (LIFT_HORIZONTAL): coefficients against sideslip, Mach 0.2 (68.06 m/s at sea level), "
             "Reynolds number 3727374",
             "  curve points without cl  360 of 721 (unwritten or NaN), left out of the drawing",
             "           10   0.17101  unwritten  3.72737",
         })
        EXPECT_TRUE(HasLine(text.OutLines(), line)) << "missing: " << line << "\n" << text.out;
    // Two airfoils are shown but the line may come once, for the one that leaves points without
    // cl; an airfoil whose curve is complete must not get a line saying 0.
    EXPECT_EQ(Occurrences(text.out, "curve points without cl"), 1) << "the wing's function gives cl everywhere";
    EXPECT_NE(text.out.find("  lift coefficient       none registered\n"), std::string::npos) << text.out;
    // The same list goes on with --json added, so both forms describe the same class under the
    // same interface.
    args.push_back("--json");
    Outcome json = RunVesselbench(args, dir.path());
    ASSERT_EQ(json.status, 0) << json.err;
    // Where the text says "unwritten" the JSON has null, as JSON has no way to write NaN. The
    // values beside it, cl and cd, are still given: one missing output does not drop the whole
    // row.
    EXPECT_NE(json.out.find(R"("curve_points_without_cl":360,"coefficients":[{"slip_deg":-10,)"
                            R"("cl":-0.1710100716628342,"cm":null,"cd":3.7273735687899436},)"),
              std::string::npos)
        << json.out;
}

// The current releases need only ovcInit and ovcExit of a module; one whose object is a
// plain VESSEL loads, and the run says what the current release would do with it.
TEST(InspectTest, CurrentInterfaceWarnsOfAPlainVessel) {
    TempDir dir;
    MakeRoot(dir);
    Outcome o = RunVesselbench({"inspect", "Partial", "--interface", "current", "--root", "."}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    // Exactly one line is asked for, so the command succeeds with this warning and no other. The
    // comparison covers the beginning of the line and leaves its end open.
    ASSERT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_EQ(o.ErrLines()[0].rfind("vesselbench: warning: ./Modules/Partial.so: class Partial: ovcInit returns a plain "
                                    "VESSEL (Version() 0), so the current release would create and destroy its vessels "
                                    "but never set them up",
                                    0),
              0u)
        << o.err;
}

// The heavy ship's animations of both kinds: the older releases' sequences whatever the
// interface, the current releases' animations only when it is set up through VESSEL2.
struct InspectAnimationCase {
    const char *interface;
    std::vector<const char *> lines;    // of the text
    std::vector<const char *> members;  // of the JSON
};

// Names the case by its interface in a failure, instead of the bytes of two vectors.
void PrintTo(const InspectAnimationCase &c, std::ostream *os) { *os << c.interface; }

class InspectAnimationTest : public ::testing::TestWithParam<InspectAnimationCase> {};

TEST_P(InspectAnimationTest, ListsBothKindsOfAnimation) {
    const InspectAnimationCase &c = GetParam();
    TempDir cwd;
    Outcome text = RunVesselbench({"inspect", "Corvane", "--interface", c.interface}, cwd.path());
    ASSERT_EQ(text.status, 0) << text.err;
    // These lines must stand under both interfaces, because the sequences are registered whichever
    // way the ship is set up. What depends on the interface is in the case's own lists.
    for (const char *line : {"animations (2)",
                             "    1        0      0          0           48  0 to 1   20.470577  -3.162665  -39.481308       "
                             "0  0  1          360  rotate        0      0"})
        EXPECT_TRUE(HasLine(text.OutLines(), line)) << "missing: " << line << "\n" << text.out;
    for (const char *line : c.lines) EXPECT_TRUE(HasLine(text.OutLines(), line)) << "missing: " << line << "\n" << text.out;

    Outcome json = RunVesselbench({"inspect", "Corvane", "--json", "--interface", c.interface}, cwd.path());
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(IsJson(json.out));
    EXPECT_NE(json.out.find(R"("animations":[{"seq":0,"default_state":0,"state":0,"components":[{"grp":[55],)"),
              std::string::npos);
    for (const char *member : c.members) EXPECT_NE(json.out.find(member), std::string::npos) << member;
}

// Literals that follow one another without a comma are one string, so the long piece of JSON is a
// single member; a comma slipped in would turn it into weaker, separate checks. The text gives
// angles in degrees and the JSON in radians: 90 becomes 1.5707963705062866, half of pi in single
// precision.
INSTANTIATE_TEST_SUITE_P(
    , InspectAnimationTest,
    ::testing::Values(
        InspectAnimationCase{
            "current",
            {"current animations (2), which the current releases draw",
             "  anim  initial  state  component  mesh  mesh groups  states  transform       ref x          y           z  "
             "axis x  y  z  angle [deg]  parent",
             "     0        0      0          0     0           55  0 to 1  rotate     -10.959433   4.865375    -38.4478       "
             "0  0  1           90  -",
             "                                1     0           63  0 to 1  rotate     -20.765787  -3.179218  -39.071167       "
             "0  0  1         -360  -"},
            {R"("interface":"current")",
             R"("current_animations":[{"anim":0,"initial_state":0,"state":0,"components":[{"mesh":0,"grp":[55],"state0":0,)"
             R"("state1":1,"transform":"rotate","ref":[-10.959433,4.865375,-38.4478],"axis":[0,0,1],)"
             R"("angle":1.5707963705062866,"parent":null},{"mesh":0,"grp":[54],)",
             R"({"anim":1,"initial_state":0,"state":0,"components":[{"mesh":0,"grp":[48],)"}},
        InspectAnimationCase{"legacy",
                             {"current animations (0), which the current releases draw",
                              "  none: set up as the older releases do (--interface legacy), which draw only the sequences"},
                             {R"("interface":"legacy")", R"("current_animations":[],)"}}),
    [](const ::testing::TestParamInfo<InspectAnimationCase> &p) { return std::string(p.param.interface); });

// The mesh as the simulator holds it: each group with its box, and the groups that the
// animations of either kind move.
struct InspectMeshCase {
    const char *vessel_class;
    const char *interface;
    const char *heading;  // of the mesh's groups, up to the file
    int groups;
    // Only groups that move are listed; the test expects "-" for the others, so a group wrongly
    // shown as moved fails as well.
    std::vector<std::pair<int, const char *>> moved;  // group, "moved by"; every other group "-"
    std::vector<const char *> members;                // of the JSON
};

// Class and interface together name a case, as Corvane appears under both interfaces.
void PrintTo(const InspectMeshCase &c, std::ostream *os) { *os << c.vessel_class << " " << c.interface; }

class InspectMeshTest : public ::testing::TestWithParam<InspectMeshCase> {};

TEST_P(InspectMeshTest, ListsTheGroupsAndWhatMovesThem) {
    const InspectMeshCase &c = GetParam();
    TempDir cwd;
    Outcome o = RunVesselbench({"inspect", c.vessel_class, "--interface", c.interface}, cwd.path());
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> out = o.OutLines();
    int heading = Find(out, c.heading);
    ASSERT_GE(heading, 0) << o.out;
    // The heading is followed by the bounding box and the column titles; both must exist before
    // they are indexed.
    ASSERT_LT(heading + 2, (int)out.size());
    EXPECT_EQ(out[heading + 1].rfind("  bounding box  x ", 0), 0u) << out[heading + 1];
    std::map<int, std::string> moved_by;
    // The rows begin three lines below the heading and end at the first empty line. The header's
    // own count is not trusted for this: the rows are counted and compared with the case
    // afterwards.
    for (size_t i = heading + 3; i < out.size() && !out[i].empty(); i++) {
        std::istringstream row(out[i]);
        int group = -1;
        ASSERT_TRUE(row >> group) << out[i];
        // The size is read before the row is stored, so it is the number expected next: 0 for the
        // first row, then 1. A skipped or repeated group fails here.
        EXPECT_EQ(group, (int)moved_by.size()) << "groups in order: " << out[i];
        std::string cell;
        // The last column may hold single blanks, as in "sequence 1, animation 1", so it cannot be
        // read word by word. It is taken from the last pair of blanks to the last character that
        // is not blank: with the pair at gap and the end at end, that is end - gap - 1 characters
        // from gap + 2.
        std::getline(row, cell);
        size_t end = cell.find_last_not_of(' ');
        size_t gap = cell.rfind("  ", end);
        moved_by[group] = cell.substr(gap + 2, end - gap - 1);
    }
    EXPECT_EQ((int)moved_by.size(), c.groups) << o.out;
    for (const auto &g : moved_by) {
        std::string want = "-";
        for (const auto &m : c.moved)
            if (m.first == g.first) want = m.second;
        EXPECT_EQ(g.second, want) << "group " << g.first;
    }

    Outcome json = RunVesselbench({"inspect", c.vessel_class, "--json", "--interface", c.interface}, cwd.path());
    ASSERT_EQ(json.status, 0) << json.err;
    // The brace in front keeps "file_group", which each group also has, from being counted.
    EXPECT_EQ(Occurrences(json.out, "{\"group\":"), c.groups);
    for (const char *member : c.members) EXPECT_NE(json.out.find(member), std::string::npos) << member;
}

// The same ship under both interfaces shows the difference: group 48 is moved by "sequence 1,
// animation 1" under the current one and by the sequence alone under the older one. Tessil has
// nothing that moves, so its empty list asks for "-" in all 49 rows.
INSTANTIATE_TEST_SUITE_P(
    , InspectMeshTest,
    ::testing::Values(
        InspectMeshCase{"Corvane",
                        "current",
                        "mesh 0 (Corvane): 85 groups, 39204 triangles, from ",
                        85,
                        {{48, "sequence 1, animation 1"},
                         {54, "sequence 0, animation 0"},
                         {55, "sequence 0, animation 0"},
                         {63, "sequence 1, animation 1"}},
                        {R"({"group":55,"label":"dock_door_port","file_group":55,"vertices":74,"triangles":64,)",
                         R"("moved_by":[{"seq":0,"component":0},{"anim":0,"component":0}]})",
                         R"("moved_by":[{"seq":1,"component":1},{"anim":1,"component":1}]})",
                         R"("triangles":39204,"lo":[-48.671127,-16.842775,-95.5],"hi":[48.671127,17.3716,93],)"}},
        InspectMeshCase{"Corvane",
                        "legacy",
                        "mesh 0 (Corvane): 85 groups, ",
                        85,
                        {{48, "sequence 1"}, {54, "sequence 0"}, {55, "sequence 0"}, {63, "sequence 1"}},
                        {R"("moved_by":[{"seq":0,"component":1}]})"}},
        InspectMeshCase{"Tessil", "current", "mesh 0 (Tessil): 49 groups, ", 49, {}, {R"("missing_groups":[])"}}),
    [](const ::testing::TestParamInfo<InspectMeshCase> &p) {
        // An underscore joins the two, as a blank or a hyphen is not allowed in a test's name; the
        // pair must be different for each case.
        return std::string(p.param.vessel_class) + "_" + p.param.interface;
    });

// One line of output that is valid JSON means no warning or summary has been mixed into it. The
// members are looked for as pieces of text, so their order and spacing matter within a piece.
TEST(InspectTest, JsonIsOneDocument) {
    TempDir cwd;
    Outcome o = RunVesselbench({"inspect", "Tessil", "--json"}, cwd.path());
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.OutLines().size(), 1u);
    EXPECT_TRUE(IsJson(o.out)) << o.out;
    for (const char *member : {
             R"("class":"Tessil")",
             R"("size":8.8)",
             R"("derived":{"gravity":9.81,"full_mass":1210,)",
             R"("attitude_torque_only":["pitchup","pitchdown","yawleft","yawright","bankleft","bankright"])",
             R"("colour":"red","thruster":"thruster:1")",
             // the simulator's enumerations by name, as the text names them
             R"("attitude_mode":"rotation")",
             R"("ltype":"DIFFUSE","levelmap":"LVL_PSQRT")",
             R"("atmsmap":"ATM_PLOG")",
         })
        EXPECT_NE(o.out.find(member), std::string::npos) << member;
}


// ==============================================================
// list
// ==============================================================

// A root with a class of each kind and scenarios in and below Scenarios/: the classes the
// bench finds, their modules and whether the files are there, and every scenario by a
// name that `run` takes to that very file.
class ListTest : public ::testing::Test {
protected:
    // Each file stands for one kind: a module that is missing, a class without a module, a module
    // name that is a path, a class file below Config/Vessels, and files with other endings that
    // must be passed over. Elsewhere.cfg gives no ClassName, so its name in the listing comes from
    // the file's.
    ListTest() {
        MakeRoot(dir);
        dir.Write("Config/Gone.cfg", "ClassName = Gone\nModule = Gone\n");
        dir.Write("Config/Plain.cfg", "ClassName = Plain\n");
        dir.Write("Config/Up.cfg", "Module = ../Modules/Corvane\n");
        dir.Write("Config/notes.txt", "not a class\n");
        dir.Write("Config/Vessels/Elsewhere.cfg", "Module = Probe\n");  // found there first
        dir.Write("Scenarios/a.scn", "BEGIN_SHIPS\nA:Probe\nEND\nEND_SHIPS\n");
        dir.Write("Scenarios/Sub/b.scn", "BEGIN_SHIPS\nB:Probe\nEND\nEND_SHIPS\n");
        dir.Write("Scenarios/demo.scn", "BEGIN_SHIPS\nD:Probe\nEND\nEND_SHIPS\n");  // `run demo` is the built-in one
        dir.Write("Scenarios/readme.txt", "not a scenario\n");
    }
    TempDir dir;
};

TEST_F(ListTest, ListsTheClassesAndTheScenariosThatRunTakes) {
    Outcome o = RunVesselbench({"list", "--root", "."}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // Eight classes are these four and the four from MakeRoot. A class file with an error gets its
    // message in place of a module file and does not end the listing. Scenarios come in byte
    // order, capitals first, which puts Sub/b before a; demo.scn keeps its ending, since "demo"
    // would run the built-in one.
    EXPECT_EQ(o.out,
              "classes in ./Config (8)\n"
              "  class      module   module file\n"
              "  Corvane    Corvane  ./Modules/Corvane.so\n"
              "  Elsewhere  Probe    ./Modules/Probe.so\n"
              "  Gone       Gone     ./Modules/Gone.so, missing\n"
              "  Partial    Partial  ./Modules/Partial.so\n"
              "  Plain      -        none: its vessels have no module\n"
              "  Probe      Probe    ./Modules/Probe.so\n"
              "  Tessil     Tessil   ./Modules/Tessil.so\n"
              "  Up         -        error: ./Config/Up.cfg:1: module name \"../Modules/Corvane\" is not a plain name; "
              "modules load from Modules/ only\n"
              "scenarios in ./Scenarios (3)\n"
              "  Sub/b\n"
              "  a\n"
              "  demo.scn\n");
    // The listed name and the vessel that only that file holds. Seeing the vessel created proves
    // that `run` opened the listed file, and for demo.scn that it was not the built-in demo.
    const std::pair<const char *, const char *> runs[] = {{"Sub/b", "B"}, {"a", "A"}, {"demo.scn", "D"}};
    for (const auto &r : runs) {
        Outcome run = RunVesselbench({"run", r.first, "--root", ".", "--frames", "1"}, dir.path());
        ASSERT_EQ(run.status, 0) << r.first << ": " << run.err;
        EXPECT_GE(Find(run.OutLines(), std::string("    0.000  ") + r.second + "  created: class Probe"), 0) << run.out;
    }
}

TEST_F(ListTest, JsonIsOneDocumentOfTheSameListing) {
    Outcome o = RunVesselbench({"list", "--root", ".", "--json"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.OutLines().size(), 1u) << o.out;
    EXPECT_TRUE(IsJson(o.out)) << o.out;
    // A module that is absent and a class without one both have module_found false; they differ in
    // that the first has a module name and the other null. For Up the name is null as well, and
    // error says why.
    for (const char *member : {
             R"({"root":".","classes_folder":"./Config","classes":[{"class":"Corvane","file":"./Config/Corvane.cfg",)"
             R"("module":"Corvane","module_file":"./Modules/Corvane.so","module_found":true,"error":null},)",
             R"({"class":"Gone","file":"./Config/Gone.cfg","module":"Gone","module_file":"./Modules/Gone.so",)"
             R"("module_found":false,"error":null})",
             R"({"class":"Plain","file":"./Config/Plain.cfg","module":null,"module_file":null,"module_found":false,)"
             R"("error":null})",
             R"({"class":"Up","file":"./Config/Up.cfg","module":null,"module_file":null,"module_found":false,)"
             R"("error":"./Config/Up.cfg:1: module name \"../Modules/Corvane\" is not a plain name; )",
             R"("scenarios_folder":"./Scenarios","scenarios":[{"name":"Sub/b","file":"./Scenarios/Sub/b.scn"},)"
             R"({"name":"a","file":"./Scenarios/a.scn"},{"name":"demo.scn","file":"./Scenarios/demo.scn"}]})",
         })
        EXPECT_NE(o.out.find(member), std::string::npos) << member << "\n" << o.out;
}

// A root without the folders: said, not an error.
TEST(ListRootTest, AnEmptyRootHoldsNone) {
    // MakeRoot is not called, so the folder is really empty, without Config or Scenarios.
    TempDir dir;
    Outcome o = RunVesselbench({"list", "--root", "."}, dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "classes in ./Config: none, there is no such folder\n"
              "scenarios in ./Scenarios: none, there is no such folder\n");
    Outcome json = RunVesselbench({"list", "--root", ".", "--json"}, dir.path());
    // In JSON a folder that does not exist is null and its list is empty, so a reader can go
    // through the lists without first asking whether the folder is there.
    EXPECT_EQ(json.out, R"({"root":".","classes_folder":null,"classes":[],"scenarios_folder":null,"scenarios":[]})" "\n");
}

}  // namespace
