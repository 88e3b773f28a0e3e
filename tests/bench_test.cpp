// The stand-in simulator itself: what it does between frames, the scenario lines it
// reads and writes for every vessel, when events take effect, and how it reports a
// module that breaks the interface's rules or scenario data it cannot take.
#include <cstring>

#include "bench_fixture.h"
#include "vesselbench/error.h"

namespace {

class Bench : public ::testing::Test {
protected:
    Bench() {
        LinkModule(root, "Corvane");
        LinkModule(root, "Probe");
        root.Write("Config/Corvane.cfg", "ClassName = Corvane\nModule = Corvane\n");
        root.Write("Config/Probe.cfg", "ClassName = Probe\nModule = Probe\n");
        sim.reset(new vbench::Simulation(root.path()));
        sim->AddJournal(&journal);
    }

    void Load(const std::string &ships) { sim->LoadScenario(ScenarioOf(ships)); }

    std::string Saved() { return sim->SaveScenarioText(); }

    TempDir root;
    vbench::MemoryJournal journal;
    std::unique_ptr<vbench::Simulation> sim;
};

// The engine at half its rating, 500 N at 1000 m/s: 0.5 kg/s, whether the level was set
// during the run or read from the scenario.
TEST_F(Bench, BurnsPropellantOfEveryFiringThruster) {
    for (bool from_scenario : {false, true}) {
        sim.reset(new vbench::Simulation(root.path()));
        Load(from_scenario ? "P:Probe\n  THLEVEL 0:0.5\nEND\n" : "P:Probe\nEND\n");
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
        s.LoadScenario(ScenarioOf("P:Probe\n" + lines + "END\n"));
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
            vbench::MemoryJournal records;
            vbench::Simulation s(root.path());
            if (journaled) s.AddJournal(&records);
            s.LoadScenario(ScenarioOf("P:Probe\n  " + std::string(c.line) + "\nEND\n"));
            s.RunFrame();
            const vbench::VesselState &p = s.vessel("P");
            EXPECT_EQ(p.thrusters[0].level, c.level) << c.line << (journaled ? ", journaled" : "");
            EXPECT_EQ(p.tanks[0].mass, c.mass) << c.line << (journaled ? ", journaled" : "");
            EXPECT_EQ(p.burning.size(), c.level > 0 ? 1u : 0u) << c.line << (journaled ? ", journaled" : "");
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
        {"  PRPLEVEL 3:0.5\n", "test.scn:5: vessel P: PRPLEVEL names tank 3, but the vessel has 1 tanks"},
        {"  PRPLEVEL 0:1.5\n", "test.scn:5: vessel P: PRPLEVEL level \"1.5\" is not a fraction"},
        {"  PRPLEVEL 0-1\n", "test.scn:5: vessel P: PRPLEVEL entry \"0-1\" is not TANK:LEVEL"},
        {"  STATUS\n", "test.scn:5: vessel P: STATUS needs a text"},
        {"  DOCKINFO 0:0,Nobody\n", "test.scn:5: vessel P: DOCKINFO names vessel Nobody"},
        {"  DOCKINFO 2:0,A\n", "test.scn:5: vessel P: DOCKINFO names port 2, but the vessel has 1 docking ports"},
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

// As the current releases do: a thruster fed from an empty tank produces nothing and
// burns nothing, and a docking port that a vessel lacks reads as free.
TEST_F(Bench, AThrusterWithAnEmptyTankProducesNothing) {
    Load("Empty:Probe\n  PRPLEVEL 0:0.000000\n  MISUSE far-port\nEND\nFull:Probe\nEND\nA:Corvane\nEND\n");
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

TEST_F(Bench, ModulesBreakingTheRulesAreNamed) {
    struct Case {
        const char *misuse, *message;
    } cases[] = {
        {"thruster", "vessel P: SetThrusterLevel: a thruster handle that is not one of this vessel's"},
        {"tank-as-thruster", "vessel P: SetThrusterLevel: a thruster handle that is not one of this vessel's"},
        {"foreign-thruster", "vessel P: SetThrusterLevel: a thruster handle that is not one of this vessel's"},
        {"next-handle", "vessel P: SetThrusterLevel: a thruster handle that is not one of this vessel's"},
        {"animation", "vessel P: SetAnimState: animation sequence 7 was never registered"},
        {"current-animation", "vessel P: SetAnimation: animation 7 was never created"},
        {"component", "vessel P: AddAnimationComponent: animation 0 was never created"},
        {"group", "vessel P: CreateThrusterGroup: asked to read 3 thruster handles from a null pointer"},
        {"write", "vessel P: oapiWriteScenario_string: a file handle that is not the scenario being written"},
    };
    for (const Case &c : cases) {
        vbench::Simulation fresh(root.path());
        // A, made first, runs first and breaks no rule
        fresh.LoadScenario(ScenarioOf("A:Probe\nEND\nP:Probe\n  MISUSE " + std::string(c.misuse) + "\nEND\n"));
        try {
            fresh.RunFrame();
            ADD_FAILURE() << "no error for " << c.misuse;
        } catch (const vbench::BenchError &e) {
            EXPECT_EQ(std::string(e.what()), root.path() + "/Modules/Probe.so: " + c.message);
        }
    }
}

}  // namespace
