// The stand-in simulator itself: what it does between frames, the scenario lines it
// reads and writes for every vessel, when events take effect, and how it reports a
// module that breaks the interface's rules or scenario data it cannot take.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench_fixture.h"
#include "vesselbench/error.h"

namespace {

// A simulation with a journal, whose every call takes the checked path, or without one, whose
// running vessel's calls take the quick path; and how a failure names the path.
struct OnPath {
    OnPath(const std::string &root, bool journaled) : sim(root) {
        if (journaled) sim.AddJournal(&records);
    }
    vbench::MemoryJournal records;
    vbench::Simulation sim;
};
const char *PathName(bool journaled) { return journaled ? ", journaled" : ""; }

class Bench : public ::testing::Test {
protected:
    Bench() {
        LinkModule(root, "Corvane");
        LinkModule(root, "Probe");
        LinkModule(root, "Rack");
        root.Write("Config/Corvane.cfg", "ClassName = Corvane\nModule = Corvane\n");
        root.Write("Config/Probe.cfg", "ClassName = Probe\nModule = Probe\n");
        root.Write("Config/Rack.cfg", "ClassName = Rack\nModule = Rack\n");
        sim.reset(new vbench::Simulation(root.path()));
        sim->AddJournal(&journal);
    }

    void Load(const std::string &ships) { sim->LoadScenario(ScenarioOf(ships)); }

    std::string Saved() { return sim->SaveScenarioText(); }
    std::vector<std::string> SavedBlock(const std::string &vessel) { return SavedBlockOf(Saved(), vessel); }

    TempDir root;
    vbench::MemoryJournal journal;
    std::unique_ptr<vbench::Simulation> sim;
};

// The engine at half its rating, 500 N at 1000 m/s: 0.5 kg/s, whether the level was set
// during the run or read from the scenario.
TEST_F(Bench, BurnsPropellantOfEveryFiringThruster) {
    for (bool from_scenario : {false, true}) {
        sim.reset(new vbench::Simulation(root.path()));
        Load(from_scenario ? "P:Probe\n  PRPLEVEL 0:1\n  THLEVEL 0:0.5\nEND\n" : "P:Probe\n  PRPLEVEL 0:1\nEND\n");
        sim->SetStep(0.5);
        if (!from_scenario) sim->SetGroupLevel("P", THGROUP_MAIN, 0.5);
        sim->RunFrame();
        EXPECT_DOUBLE_EQ(sim->vessel("P").tanks[0].mass, 99.75) << from_scenario;
        sim->Run(1000);
        EXPECT_EQ(sim->vessel("P").tanks[0].mass, 0.0) << from_scenario;
    }
}

// What the observers hear of a landed vessel that would take off: "frame 1: P thruster:1".
struct TakeOffs : vbench::SimObserver {
    std::vector<std::string> told;
    void WouldTakeOff(const vbench::Simulation &sim, size_t index, const vbench::VesselState &s,
                      int thruster) override {
        EXPECT_EQ(&sim.vessel_at(index), &s);
        told.push_back("frame " + std::to_string(sim.frame()) + ": " + s.name + " thruster:" + std::to_string(thruster + 1));
    }
};

// A landed vessel leaves the ground in the simulator in the first frame a force acts on it: a
// thruster that burns, whose tank is not empty and whose rating is above 0. The bench tells it
// once, in a warning and to its observers, naming the thruster, and keeps the vessel landed.
// Under the legacy interface a level set in ovcTimestep acts from the next frame on; one set by
// an event acts in the frame the event comes before, under either interface.
TEST_F(Bench, TellsOnceWhenALandedVesselWouldTakeOff) {
    using vbench::Interface;
    struct Case {
        const char *lines;
        const char *events;
        Interface i;
        const char *told;  // what the observers hear; "" for nothing
        const char *when;  // in the warning: "0.020 s (frame 1)"
        const char *what;  // "thruster:1 gives 1000 N at level 1"
    } cases[] = {
        {"LEVEL 1", "", Interface::Current, "frame 1: P thruster:1", "0.020 s (frame 1)",
         "thruster:1 gives 1000 N at level 1"},
        {"LEVEL 1", "", Interface::Legacy, "frame 2: P thruster:1", "0.040 s (frame 2)",
         "thruster:1 gives 1000 N at level 1"},
        {"STATUS landed Moon\n  LEVEL 1e-9", "", Interface::Current, "frame 1: P thruster:1", "0.020 s (frame 1)",
         "thruster:1 gives 1000 N at level 1e-09"},
        {"", "0.1 P thrust main 0.5\n", Interface::Legacy, "frame 6: P thruster:1", "0.120 s (frame 6)",
         "thruster:1 gives 1000 N at level 0.5"},
        {"", "0.1 P thrust main 0.5\n", Interface::Current, "frame 6: P thruster:1", "0.120 s (frame 6)",
         "thruster:1 gives 1000 N at level 0.5"},
        // a tank and an engine added while running
        {"LATE", "", Interface::Current, "frame 1: P thruster:2", "0.020 s (frame 1)",
         "thruster:2 gives 500 N at level 0.5"},
        // nothing pushes: in flight, an empty tank, thrusters of 0 N or fed by no tank
        {"STATUS Orbiting Earth\n  LEVEL 1", "", Interface::Current, "", nullptr, nullptr},
        {"LEVEL 1\n  MASS 0", "", Interface::Current, "", nullptr, nullptr},
        {"LEVEL 1\n  MASS 0", "", Interface::Legacy, "", nullptr, nullptr},
        {"DUMMIES", "", Interface::Current, "", nullptr, nullptr},
        {"DUMMIES", "", Interface::Legacy, "", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const std::string lines = *c.lines ? "  " + std::string(c.lines) + "\n" : "";
        SCOPED_TRACE(lines + c.events + (c.i == Interface::Legacy ? "legacy" : "current"));
        const std::string status =
            *c.lines == 'S' ? std::string(c.lines + 7, c.lines + std::strcspn(c.lines, "\n")) : "Landed Earth";
        TakeOffs observer;
        vbench::Simulation s(root.path());
        s.SetInterface(c.i);
        s.AddObserver(&observer);
        s.LoadScenario(ScenarioOf("P:Probe\n  PRPLEVEL 0:1\n" + lines + "END\n"));
        s.SetEvents(vbench::ParseEvents("p.events", c.events));
        s.Run(20);
        EXPECT_EQ(observer.told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        std::vector<std::string> warnings;
        if (c.when)
            warnings.push_back("vessel P: landed (STATUS " + status + "), it would take off at " + c.when +
                               " in the simulator: " + c.what + "; the bench keeps it on the ground");
        EXPECT_EQ(WithoutMeshFindings(s.warnings()), warnings);
        EXPECT_EQ(s.vessel("P").status, status);
    }
}

// The heavy ship's lamps and contrails, lit on the ground, show and run as ever, and give no
// force: a landed ship stays quietly where it is.
TEST_F(Bench, TheHeavyShipsLampsAndContrailsLiftNoLandedShip) {
    for (vbench::Interface i : {vbench::Interface::Legacy, vbench::Interface::Current}) {
        TakeOffs observer;
        vbench::Simulation s(root.path());
        s.SetInterface(i);
        s.AddObserver(&observer);
        s.LoadScenario(ScenarioOf("C:Corvane\n  STATUS Landed Earth\nEND\n"));
        s.SetAirspeed("C", 150);
        bool lamp_shown = false;
        for (int f = 0; f < 30; f++) {
            s.RunFrame();
            for (const vbench::Exhaust &x : s.vessel("C").exhausts)
                lamp_shown = lamp_shown || (x.thruster < 4 && s.vessel("C").shows(x));
        }
        const vbench::VesselState &c = s.vessel("C");
        EXPECT_TRUE(lamp_shown);
        for (const vbench::ParticleStream &p : c.streams) EXPECT_TRUE(c.runs(p));
        EXPECT_EQ(observer.told, std::vector<std::string>{});
        EXPECT_EQ(WithoutMeshFindings(s.warnings()), std::vector<std::string>{});
    }
}

// What the simulator makes of odd levels and masses, alike on the quick path (no journal)
// and the checked one (a journal): a level from 0 to 1, NaN none; a mass from 0 to the
// tank's capacity (100 kg), NaN none.
TEST_F(Bench, OddLevelsAndMassesAreClamped) {
    struct Case {
        const char *line;
        double level, mass;
    } cases[] = {
        {"LEVEL 0.5", 0.5, 100}, {"LEVEL 2", 1, 100},       {"LEVEL -1", 0, 100},     {"LEVEL nan", 0, 100},
        {"LEVEL inf", 1, 100},   {"LEVEL 1e-300", 1e-300, 100}, {"MASS 40", 0, 40},   {"MASS 250", 0, 100},
        {"MASS -5", 0, 0},       {"MASS nan", 0, 0},        {"MASS inf", 0, 100},     {"MASS -inf", 0, 0},
    };
    for (const Case &c : cases)
        for (bool journaled : {false, true}) {
            OnPath on(root.path(), journaled);
            vbench::Simulation &s = on.sim;
            s.LoadScenario(ScenarioOf("P:Probe\n  PRPLEVEL 0:1\n  " + std::string(c.line) + "\nEND\n"));
            s.RunFrame();
            const vbench::VesselState &p = s.vessel("P");
            EXPECT_EQ(p.thrusters[0].level, c.level) << c.line << PathName(journaled);
            EXPECT_EQ(p.tanks[0].mass, c.mass) << c.line << PathName(journaled);
            EXPECT_EQ(p.burning.size(), c.level > 0 ? 1u : 0u) << c.line << PathName(journaled);
        }
}

TEST_F(Bench, DefaultLinesRoundTrip) {
    const std::string block =
        "P:Probe\n  STATUS Orbiting Earth\n  RCSMODE 2\n  PRPLEVEL 0:0.250000\nEND\n";
    Load(block);
    EXPECT_EQ(sim->vessel("P").tanks[0].mass, 25.0);
    EXPECT_EQ(sim->vessel("P").attitude_mode, 2);
    EXPECT_EQ(Saved(), "BEGIN_SHIPS\n" + block + "END_SHIPS\n");
}

TEST_F(Bench, DockedPairLoadsDockedAgain) {
    Load("A:Corvane\nEND\nB:Probe\nEND\n");
    sim->Dock("B", 0, "A", 0);
    std::string text = Saved();
    EXPECT_NE(text.find("  DOCKINFO 0:0,B\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  DOCKINFO 0:0,A\n"), std::string::npos) << text;

    vbench::Simulation again(root.path());
    again.LoadScenario(vbench::ParseScenario("saved.scn", text));
    EXPECT_EQ(again.vessel("A").ports[0].other, "B");
    EXPECT_EQ(again.vessel("B").ports[0].other, "A");
    EXPECT_EQ(again.SaveScenarioText(), text);
}

TEST_F(Bench, BadDefaultLinesNameTheirLine) {
    struct Case {
        const char *block, *message;
    } cases[] = {
        {"  RCSMODE 7\n", "test.scn:5: vessel P: RCSMODE takes 0, 1 or 2"},
        {"  PRPLEVEL -1:0.5\n", "test.scn:5: vessel P: PRPLEVEL entry \"-1:0.5\" is not TANK:LEVEL"},
        {"  PRPLEVEL 0:1.5\n", "test.scn:5: vessel P: PRPLEVEL level \"1.5\" is not a fraction"},
        {"  PRPLEVEL 0-1\n", "test.scn:5: vessel P: PRPLEVEL entry \"0-1\" is not TANK:LEVEL"},
        {"  STATUS\n", "test.scn:5: vessel P: STATUS needs a text"},
        {"  DOCKINFO 0:0,Nobody\n", "test.scn:5: vessel P: DOCKINFO names vessel Nobody"},
        {"  IDS 0:588\n", "test.scn:5: vessel P: IDS entry \"0:588\" is not PORT:STEP RANGE"},
        {"  RPOS 1 x\n", "test.scn:5: vessel P: RPOS takes three coordinates in metres, not \"1 x\""},
        {"  RPOS 1 2 3 4\n", "test.scn:5: vessel P: RPOS takes three coordinates in metres, not \"1 2 3 4\""},
        {"  DOCKINFO 0:5,A\n", "test.scn:5: vessel P: DOCKINFO names port 5 of A"},
        {"  DOCKINFO 0:0,P\n", "test.scn:5: vessel P: DOCKINFO docks the vessel to itself"},
    };
    for (const Case &c : cases) {
        vbench::Simulation fresh(root.path());
        try {
            fresh.LoadScenario(ScenarioOf("A:Corvane\nEND\nP:Probe\n" + std::string(c.block) + "END\n"));
            ADD_FAILURE() << "no error for " << c.block;
        } catch (const vbench::BenchError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Loading a block empties every tank and stops every thruster before its lines apply, under
// either interface: what the block does not name loads empty or at rest, and saving names
// only the tanks that hold propellant and the thrusters that burn.
TEST_F(Bench, ABlockStartsFromEmptyTanksAndThrustersAtRest) {
    struct Case {
        const char *lines;
        double mass, level;
        std::vector<std::string> saved;
    } cases[] = {
        {"", 0, 0, {"STATUS Landed Earth"}},
        {"  THLEVEL 0:0.5\n", 0, 0.5, {"STATUS Landed Earth", "THLEVEL 0:0.500000"}},
        {"  PRPLEVEL 0:0.25\n", 25, 0, {"STATUS Landed Earth", "PRPLEVEL 0:0.250000"}},
        {"  PRPLEVEL 0:0\n  THLEVEL 0:0\n", 0, 0, {"STATUS Landed Earth"}},
    };
    for (vbench::Interface i : {vbench::Interface::Legacy, vbench::Interface::Current})
        for (const Case &c : cases) {
            sim.reset(new vbench::Simulation(root.path()));
            sim->SetInterface(i);
            Load("P:Probe\n" + std::string(c.lines) + "END\n");
            const vbench::VesselState &p = sim->vessel("P");
            EXPECT_EQ(p.tanks[0].mass, c.mass) << c.lines;
            EXPECT_EQ(p.thrusters[0].level, c.level) << c.lines;
            EXPECT_EQ(p.burning.size(), c.level > 0 ? 1u : 0u) << c.lines;
            EXPECT_EQ(SavedBlock("P"), c.saved) << c.lines;
        }
}

// A scenario written for vessels of other classes: the simulator skips the entries that
// name parts a vessel lacks and reads the rest of the line, without a word. The bench reads
// it alike and says once for each class and key what it ignored.
TEST_F(Bench, EntriesPastTheVesselsPartsAreSkippedAndToldOncePerClass) {
    Load("A:Corvane\n  NAVFREQ 1 2 3 4 5\n  DOCK 0 0\nEND\n"
         "P:Probe\n  PRPLEVEL 0:0.5 3:0.25\n  THLEVEL 2:1 0:0.5\n  DOCKINFO 4:0,A 0:0,A\n"
         "  IDS 0:588 100 2:590 10\n  NAVFREQ 94 84\nEND\n"
         "Q:Probe\n  PRPLEVEL 5:1 0:1\n  THLEVEL 1:1\n  IDS 1:2 3\n  NAVFREQ 7\nEND\n");
    EXPECT_EQ(WithoutMeshFindings(sim->warnings()),
              (std::vector<std::string>{
                  "test.scn:3: vessel A (class Corvane): NAVFREQ values \"5\" ignored: the class has 4 radios, and the "
                  "simulator reads no more values than that (told once for the class)",
                  "test.scn:7: vessel P (class Probe): PRPLEVEL entry \"3:0.25\" ignored: the class has 1 tank, and the "
                  "simulator skips entries past them (told once for the class)",
                  "test.scn:8: vessel P (class Probe): THLEVEL entry \"2:1\" ignored: the class has 1 thruster, and the "
                  "simulator skips entries past them (told once for the class)",
                  "test.scn:9: vessel P (class Probe): DOCKINFO entry \"4:0,A\" ignored: the class has 1 docking port, "
                  "and the simulator skips entries past them (told once for the class)",
                  "test.scn:10: vessel P (class Probe): IDS entries \"2:590 10\" ignored: the class has 1 docking port, "
                  "and the simulator reads one entry a port and skips those of other ports (told once for the class)",
                  "test.scn:11: vessel P (class Probe): NAVFREQ values \"94 84\" ignored: the class has 0 radios, and "
                  "the simulator reads no more values than that (told once for the class)",
              }));
    // the rest of each line applies
    const vbench::VesselState &p = sim->vessel("P");
    EXPECT_EQ(p.tanks[0].mass, 50.0);
    EXPECT_EQ(p.thrusters[0].level, 0.5);
    EXPECT_EQ(p.ports[0].other, "A");
    EXPECT_EQ(sim->vessel("Q").tanks[0].mass, 100.0);
    EXPECT_EQ(sim->vessel("A").nav_freq, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SavedBlock("P"), (std::vector<std::string>{"STATUS Landed Earth", "PRPLEVEL 0:0.500000",
                                                         "THLEVEL 0:0.500000", "DOCKINFO 0:0,A", "IDS 0:588 100"}));
    EXPECT_EQ(SavedBlock("Q"), (std::vector<std::string>{"STATUS Landed Earth", "PRPLEVEL 0:1.000000"}));
}

// A line of the simulator's with fewer numbers than it takes: it reads those there are and
// the others keep their values (0 for a new vessel); the line is saved as it was read.
TEST_F(Bench, ShortNumberLinesReadWhatTheyGive) {
    struct Case {
        const char *lines;
        std::vector<double> rpos;
        const char *saved;
    } cases[] = {
        {"  RPOS 1 2\n", {1, 2, 0}, "RPOS 1 2"},
        {"  rpos 1.5e0\n", {1.5, 0, 0}, "RPOS 1.5e0"},
        {"  RPOS\n", {0, 0, 0}, "RPOS"},
        {"  RPOS 7 8 9\n  RPOS 1\n", {1, 8, 9}, "RPOS 1"},
        {"  RPOS 1\n  RPOS 7 8 9\n", {7, 8, 9}, "RPOS 7.000 8.000 9.000"},
    };
    for (const Case &c : cases) {
        sim.reset(new vbench::Simulation(root.path()));
        Load("P:Probe\n" + std::string(c.lines) + "END\nQ:Probe\n  RPOS 4\nEND\n");
        EXPECT_EQ(sim->vessel("P").flight.rpos.values, c.rpos) << c.lines;
        EXPECT_EQ(SavedBlock("P"), (std::vector<std::string>{"STATUS Landed Earth", c.saved})) << c.lines;
        EXPECT_EQ(SavedBlock("Q"), (std::vector<std::string>{"STATUS Landed Earth", "RPOS 4"})) << c.lines;
        std::vector<std::string> told = sim->warnings();
        ASSERT_EQ(told.size(), 1u) << c.lines;  // Q's line is told no more
        EXPECT_EQ(told[0].rfind("test.scn:", 0), 0u);
        EXPECT_NE(told[0].find(": vessel P (class Probe): RPOS gives "), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("the simulator reads those and keeps the others, and the line is saved as read (told "
                               "once for the class)"),
                  std::string::npos)
            << told[0];
    }
    // a key of one number given none keeps its value
    sim.reset(new vbench::Simulation(root.path()));
    Load("P:Probe\n  RCSMODE 2\n  RCSMODE\n  AFCMODE\n  FUEL\n  XPDR\nEND\n");
    EXPECT_EQ(sim->vessel("P").attitude_mode, 2);
    ASSERT_EQ(sim->warnings().size(), 4u);
    EXPECT_EQ(sim->warnings()[0], "test.scn:4: vessel P (class Probe): RCSMODE gives no number: the simulator reads "
                                  "none and keeps the value it had (told once for the class)");
}

// The library these tests run on: the build's, or the one that looks every handle up in the
// table, whose folder VB_HANDLE_TABLE names when the tests run against it.
TEST(BenchLibrary, IsTheOneAskedFor) {
    const char *table = std::getenv("VB_HANDLE_TABLE");
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&vbench::ParseEvents), &info), 0);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(info.dli_fname).parent_path(),
                                            table ? std::string(table) : std::string(VB_ROOT) + "/bin"))
        << info.dli_fname;
}

// The scenario reader refuses exactly the text that the journal cannot write as it is.
TEST(TextRules, ReaderAndJournalAgreeOnWhatIsUtf8) {
    const char *const texts[] = {
        "plain", "\xC3\xA9vry", "\xE2\x82\xAC", "\xF0\x9F\x9A\x80", "\xF4\x8F\xBF\xBF",  // valid
        "\xE9vry", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xED\xBF\xBF",  // not
        "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xC3",
    };
    for (const char *t : texts) {
        bool read = true;
        try {
            vbench::CheckText("t.scn", t);
        } catch (const vbench::BenchError &) {
            read = false;
        }
        bool kept = vbench::json::String(t) == "\"" + std::string(t) + "\"";
        EXPECT_EQ(read, kept) << vbench::json::String(t);
    }
    EXPECT_EQ(vbench::json::String("\xED\xA0\x80"), "\"\\u00ed\\u00a0\\u0080\"");
    EXPECT_NO_THROW(vbench::CheckText("t.scn", "\xF4\x8F\xBF\xBF"));  // U+10FFFF, the last there is
}

TEST_F(Bench, UnknownLinesAreIgnoredWithAWarning) {
    Load("P:Probe\n  FLUX 3\nEND\n");
    ASSERT_EQ(sim->warnings().size(), 1u);
    EXPECT_EQ(sim->warnings()[0], "test.scn:3: vessel P: line \"FLUX 3\" ignored, as the simulator ignores it");
    EXPECT_EQ(Saved().find("FLUX"), std::string::npos);
}

TEST_F(Bench, EventsTakeEffectBeforeTheFirstFrameStartingAtOrAfterThem) {
    Load("P:Probe\nEND\n");
    sim->SetEvents(vbench::ParseEvents("ev", "0 P key P\n0.02 P key P\n0.03 P dt 0.5\n0.03 P key P\n"));
    sim->Run(4);
    std::vector<std::string> frames;
    for (int f = 1; f <= 4; f++) {
        std::string s;
        for (const std::string &c : CallbacksIn(journal.records, f, "P")) s += c.substr(0, c.find(' ')) + " ";
        frames.push_back(s);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "ovcConsumeBufferedKey ovcConsumeBufferedKey ovcTimestep ",  // press and release, then the step
                          "ovcConsumeBufferedKey ovcConsumeBufferedKey ovcTimestep ",
                          "ovcConsumeBufferedKey ovcConsumeBufferedKey ovcTimestep ",  // frame 3 starts at 0.04
                          "ovcTimestep ",
                      }));
    EXPECT_DOUBLE_EQ(sim->sim_time(), 0.04 + 2 * 0.5);
}

// A toggle event flips the key's toggle bit, which every later key event shows and which holds
// nothing: with the shift's toggle on, the heavy ship still takes K; with the shift held too
// it does not; the journal lists the held keys only.
TEST_F(Bench, ToggledKeysAreShownButNotHeld) {
    Load("A:Corvane\nEND\n");
    sim->SetEvents(vbench::ParseEvents("ev", "0 A toggle LSHIFT\n0 A key K\n0.02 A key shift+K\n"
                                             "0.04 A toggle LSHIFT\n0.04 A toggle 0x2A\n0.04 A key K\n"));
    sim->Run(3);
    std::vector<std::string> keys;
    for (int f = 1; f <= 3; f++)
        for (const std::string &c : CallbacksIn(journal.records, f, "A"))
            if (c.rfind("ovcConsumeBufferedKey", 0) == 0) keys.push_back(c);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "ovcConsumeBufferedKey [37,true,[37]] -> 1", "ovcConsumeBufferedKey [37,false,[]] -> 0",
                        "ovcConsumeBufferedKey [37,true,[37,42]] -> 0", "ovcConsumeBufferedKey [37,false,[42]] -> 0",
                        "ovcConsumeBufferedKey [37,true,[37]] -> 1", "ovcConsumeBufferedKey [37,false,[]] -> 0",
                    }));
    EXPECT_TRUE(sim->KeyToggled(0x2A));  // toggled three times
    EXPECT_FALSE(sim->KeyToggled(0x25));
    EXPECT_EQ(vbench::ParseEvents("ev", "0 A toggle K\n")[0].action, vbench::Event::Action::Toggle);
}

// As the current releases do: a thruster fed from an empty tank produces nothing and
// burns nothing, and a docking port that a vessel lacks reads as free.
TEST_F(Bench, AThrusterWithAnEmptyTankProducesNothing) {
    Load("Empty:Probe\n  PRPLEVEL 0:0.000000\n  MISUSE far-port\nEND\nFull:Probe\n  PRPLEVEL 0:1\nEND\nA:Corvane\nEND\n");
    for (const char *name : {"Empty", "Full"}) sim->SetGroupLevel(name, THGROUP_MAIN, 0.5);
    sim->Dock("Empty", 0, "A", 0);
    sim->Run(2);
    const vbench::VesselState &empty = sim->vessel("Empty");
    EXPECT_EQ(empty.thrusters[0].level, 0.5);  // as the module set it
    EXPECT_EQ(empty.level(0), 0.0);
    EXPECT_FALSE(empty.fires(0));
    EXPECT_EQ(empty.tanks[0].mass, 0.0);
    EXPECT_EQ(sim->vessel("Full").level(0), 0.5);
    EXPECT_TRUE(sim->vessel("Full").fires(0));
    // port 0 is docked; port 5 does not exist
    EXPECT_EQ(CallsIn(journal.records, "ovcTimestep", 1, "Empty"), std::vector<std::string>{"DockingStatus [5] -> 0"});
}

// A module may add parts after its set-up: its lists grow again, its new handles work, the
// new engine burns its tank, and the vessels made after it keep theirs.
TEST_F(Bench, PartsAddedAfterSetUpWork) {
    const std::string ships = "A:Probe\n  LATE\nEND\nB:Probe\nEND\n";
    auto check = [](vbench::Simulation &s) {
        s.SetGroupLevel("A", THGROUP_MAIN, 1.0);
        s.SetGroupLevel("B", THGROUP_MAIN, 0.25);
        s.Run(3);
        const vbench::VesselState &a = s.vessel("A");
        ASSERT_EQ(a.thrusters.size(), 2u);
        ASSERT_EQ(a.tanks.size(), 2u);
        EXPECT_EQ(a.thrusters[0].level, 1.0);
        EXPECT_EQ(a.thrusters[1].level, 0.5);
        EXPECT_EQ(a.feeds[1].tank, 1);
        EXPECT_EQ(std::vector<int>(a.burning.begin(), a.burning.end()), (std::vector<int>{0, 1}));
        EXPECT_LT(a.tanks[1].mass, 40.0);  // burnt in the frames after the first
        EXPECT_GT(a.tanks[1].mass, 39.0);
        const vbench::VesselState &b = s.vessel("B");
        ASSERT_EQ(b.thrusters.size(), 1u);
        EXPECT_EQ(b.thrusters[0].level, 0.25);
        EXPECT_LT(b.tanks[0].mass, 100.0);
    };
    // without a journal, the calls take the quick path
    vbench::Simulation quiet(root.path());
    quiet.LoadScenario(ScenarioOf(ships));
    check(quiet);
    // with one, the checked path, and the journal tells the new handles
    Load(ships);
    check(*sim);
    EXPECT_EQ(CallsIn(journal.records, "ovcTimestep", 1, "A"),
              (std::vector<std::string>{"CreatePropellantResource [50,-1,1] -> \"tank:2\"",
                                        "CreateThruster [[0,0,0],[0,0,1],500,\"tank:2\",1000,0,101400] -> \"thruster:2\"",
                                        "SetThrusterLevel [\"thruster:2\",0.5]", "SetPropellantMass [\"tank:2\",40]"}));
}

// Lists that grow, and move, between the calls of one callback: each call after a part was
// added reaches the part where it lies now, the first parts as the new ones, on either path.
TEST_F(Bench, PartsAddedDuringACallbackMoveTheirLists) {
    const int GROWN = 40;
    for (bool journaled : {false, true}) {
        OnPath on(root.path(), journaled);
        vbench::Simulation &s = on.sim;
        s.LoadScenario(ScenarioOf("P:Probe\n  GROW " + std::to_string(GROWN) + "\nEND\n"));
        s.RunFrame();
        const vbench::VesselState &p = s.vessel("P");
        ASSERT_EQ(p.thrusters.size(), 1u + GROWN);
        ASSERT_EQ(p.tanks.size(), 1u + GROWN);
        EXPECT_EQ(p.thrusters[0].level, 1.0) << PathName(journaled);
        EXPECT_EQ(p.tanks[0].mass, GROWN) << PathName(journaled);
        for (int i = 1; i <= GROWN; i++) {
            EXPECT_EQ(p.thrusters[i].level, 1.0) << "thruster " << i << PathName(journaled);
            EXPECT_EQ(p.tanks[i].mass, i) << "tank " << i << PathName(journaled);
        }
        EXPECT_EQ(p.burning.size(), 1u + GROWN);
    }
}

// Alike on the quick path (no journal) and the checked one.
TEST_F(Bench, ModulesBreakingTheRulesAreNamed) {
    const std::string not_own = "vessel P: SetThrusterLevel: a thruster handle that is not one of this vessel's";
    const std::string not_own_tank = "vessel P: SetPropellantMass: a tank handle that is not one of this vessel's";
    struct Case {
        const char *misuse;
        std::string message;
    } cases[] = {
        {"thruster", not_own},
        {"tank-as-thruster", not_own},
        {"foreign-thruster", not_own},
        {"next-handle", not_own},
        {"past-end", not_own},  // the index of the thruster after the last
        {"forged", not_own},
        {"tank-past-end", not_own_tank},
        {"tank-forged", not_own_tank},
        {"animation", "vessel P: SetAnimState: animation sequence 7 was never registered"},
        {"animation-count", "vessel P: SetAnimState: animation sequence 0 was never registered"},
        {"current-animation", "vessel P: SetAnimation: animation 7 was never created"},
        {"current-animation-count", "vessel P: SetAnimation: animation 0 was never created"},
        {"component", "vessel P: AddAnimationComponent: animation 0 was never created"},
        {"group", "vessel P: CreateThrusterGroup: asked to read 3 thruster handles from a null pointer"},
        {"write", "vessel P: oapiWriteScenario_string: a file handle that is not the scenario being written"},
    };
    for (const Case &c : cases)
        for (bool journaled : {false, true}) {
            OnPath on(root.path(), journaled);
            vbench::Simulation &fresh = on.sim;
            // A, made first, runs first and breaks no rule
            fresh.LoadScenario(ScenarioOf("A:Probe\nEND\nP:Probe\n  PRPLEVEL 0:1\n  MISUSE " + std::string(c.misuse) + "\nEND\n"));
            try {
                fresh.RunFrame();
                ADD_FAILURE() << "no error for " << c.misuse << PathName(journaled);
            } catch (const vbench::BenchError &e) {
                EXPECT_EQ(std::string(e.what()), root.path() + "/Modules/Probe.so: " + c.message)
                    << PathName(journaled);
            }
            // nothing was written past the vessel's parts, nor to its own
            const vbench::VesselState &p = fresh.vessel("P");
            EXPECT_EQ(p.thrusters.size(), 1u);
            EXPECT_EQ(p.thrusters[0].level, 0.0) << c.misuse;
            EXPECT_EQ(p.tanks[0].mass, 100.0) << c.misuse;
            EXPECT_TRUE(p.anims.empty());
        }
}

// What DockingStatus answers for every port, while port 0 (its only one) is docked and
// while it is free, on either path: the probe sets its engine's level to the answer.
TEST_F(Bench, DockingStatusOfEachPort) {
    const unsigned ports[] = {0, 1, 2, 5, 31, 32, 33, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (unsigned port : ports)
        for (bool docked : {true, false})
            for (bool journaled : {false, true}) {
                OnPath on(root.path(), journaled);
                vbench::Simulation &s = on.sim;
                s.LoadScenario(ScenarioOf("A:Probe\nEND\nP:Probe\n  PORT " + std::to_string(port) + "\nEND\n"));
                if (docked) s.Dock("P", 0, "A", 0);
                s.RunFrame();
                EXPECT_EQ(s.vessel("P").thrusters[0].level, docked && port == 0 ? 1.0 : 0.0)
                    << "port " << port << (docked ? ", docked" : ", free") << PathName(journaled);
            }
}

// A tank made with a mass beyond its capacity is full, one with a negative mass (the
// default) full too, on either path.
TEST_F(Bench, ATankStartsWithinItsCapacity) {
    struct Case {
        const char *tank;  // capacity, initial mass
        double mass;
    } cases[] = {
        {"100 40", 40}, {"100 150", 100}, {"100 100", 100}, {"100 0", 0},    {"100 -1", 100},
        {"100 -5", 100}, {"100 inf", 100}, {"100 nan", 0},  {"0 5", 0},      {"100 1e308", 100},
    };
    for (const Case &c : cases)
        for (bool journaled : {false, true}) {
            OnPath on(root.path(), journaled);
            vbench::Simulation &s = on.sim;
            s.LoadScenario(ScenarioOf("P:Probe\n  EXTRA-TANK " + std::string(c.tank) + "\nEND\n"));
            s.RunFrame();
            ASSERT_EQ(s.vessel("P").tanks.size(), 2u);
            EXPECT_EQ(s.vessel("P").tanks[1].mass, c.mass) << c.tank << PathName(journaled);
        }
}

// A thruster made with an Isp of 0 burns at the simulator's default Isp, 5e4 m/s: 1000 N
// for 0.5 s take 0.01 kg. The probe's engine stays off.
TEST_F(Bench, AThrusterOfIspZeroBurnsAtTheDefaultIsp) {
    struct Case {
        double isp, burnt;
    } cases[] = {{0, 0.01}, {1000, 0.5}, {5e4, 0.01}};
    for (const Case &c : cases) {
        vbench::Simulation s(root.path());
        s.LoadScenario(ScenarioOf("P:Probe\n  PRPLEVEL 0:1\n  EXTRA-ENGINE " + std::to_string(c.isp) + "\nEND\n"));
        s.SetStep(0.5);
        s.Run(2);  // the first frame adds the engine, the second burns
        EXPECT_DOUBLE_EQ(s.vessel("P").tanks[0].mass, 100 - c.burnt) << "Isp " << c.isp;
    }
}

// The thrusters from the 64th on, which the bits beside the burning list do not tell, start
// and stop burning as the first ones do, on either path; the list stays in ascending order.
TEST_F(Bench, ThrustersPastTheBitSetStartAndStop) {
    const std::string ships =
        "R:Rack\n"
        "  FIRE 1 63 1\n  FIRE 1 64 1\n  FIRE 1 65 0.5\n  FIRE 1 69 1\n"  // on
        "  FIRE 2 64 0\n  FIRE 2 0 1\n"                                   // 64 off, 0 on
        "  FIRE 3 65 0\n  FIRE 3 64 0.25\n  FIRE 3 63 0\n"               // 64 on again
        "  FIRE 4 69 0\n  FIRE 4 64 0\n  FIRE 4 0 0\n"                   // all off
        "END\n";
    const std::vector<std::vector<int>> burning = {{63, 64, 65, 69}, {0, 63, 65, 69}, {0, 64, 69}, {}};
    const std::uint64_t BIT_63 = std::uint64_t(1) << 63;
    const std::vector<std::uint64_t> bits = {BIT_63, BIT_63 | 1, 1, 0};
    for (bool journaled : {false, true}) {
        OnPath on(root.path(), journaled);
        vbench::Simulation &s = on.sim;
        s.LoadScenario(ScenarioOf(ships));
        for (size_t f = 0; f < burning.size(); f++) {
            s.RunFrame();
            const vbench::VesselState &r = s.vessel("R");
            EXPECT_EQ(std::vector<int>(r.burning.begin(), r.burning.end()), burning[f])
                << "frame " << f + 1 << PathName(journaled);
            EXPECT_EQ(r.burning_bits, bits[f])
                << "frame " << f + 1 << PathName(journaled);
        }
    }
}

}  // namespace
