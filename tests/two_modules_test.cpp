// A heavy ship and a scout in one simulation: each module keeps its own strobe counter
// and its own lift model, and they meet only through the simulator, as in the shipped
// scenario of the scout docked to the heavy ship.
#include <cmath>

#include "bench_fixture.h"

namespace {

// Lit strobe colours after a step, by th_strobe slot.
std::string Lit(const vbench::VesselState &s, std::initializer_list<const char *> colours) {
    std::string lit;
    int slot = 0;
    for (const char *colour : colours) {
        if (s.thrusters[slot++].level > 0) lit += std::string(lit.empty() ? "" : "+") + colour;
    }
    return lit;
}
std::string HeavyLit(const vbench::VesselState &s) { return Lit(s, {"white", "green", "red", "blue"}); }
std::string ScoutLit(const vbench::VesselState &s) { return Lit(s, {"red", "green", "white"}); }

class TwoModules : public BenchTest {};

// Whichever ship the simulator steps first, each meets count 1 on its own first step: a
// shared counter would give the second ship count 2, and it would stay dark.
TEST_F(TwoModules, EachModuleHasItsOwnStrobeCounter) {
    const char *const orders[] = {
        "Corvane-1:Corvane\nEND\nTessil-1:Tessil\nEND\n",
        "Tessil-1:Tessil\nEND\nCorvane-1:Corvane\nEND\n",
    };
    for (const char *ships : orders) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        Load(ships);
        sim->RunFrame();
        EXPECT_EQ(V("Corvane-1").thrusters[2].level, 0.025) << ships;
        EXPECT_EQ(V("Corvane-1").thrusters[3].level, 0.025) << ships;
        EXPECT_EQ(V("Tessil-1").thrusters[2].level, 0.025) << ships;
        EXPECT_EQ(HeavyLit(V("Corvane-1")), "red+blue") << ships;
        EXPECT_EQ(ScoutLit(V("Tessil-1")), "white") << ships;
        for (int frame = 2; frame <= 2 * 61 + 1; frame++) {
            sim->RunFrame();
            int count = frame % 61;
            EXPECT_EQ(HeavyLit(V("Corvane-1")),
                      count == 1 ? "red+blue" : count == 10 ? "white+blue" : count == 20 ? "green" : "")
                << ships << "frame " << frame;
            EXPECT_EQ(ScoutLit(V("Tessil-1")), count == 1 ? "white" : count == 10 ? "red" : count == 20 ? "green" : "")
                << ships << "frame " << frame;
        }
    }
}

// Both modules register the same lift curve, each from its own copy.
TEST_F(TwoModules, EachModuleHasItsOwnLiftModel) {
    Load("Tessil-1:Tessil\nEND\nCorvane-1:Corvane\nEND\n");
    LiftCoeffFunc scout = V("Tessil-1").lift, heavy = V("Corvane-1").lift;
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(heavy, nullptr);
    EXPECT_NE(scout, heavy);
    const double DEG = 3.14159265358979 / 180.0;
    for (double deg : {-200.0, -45.0, -30.0, 0.0, 10.0, 20.0, 22.5, 40.0, 90.0, 200.0}) {
        double a = scout(deg * DEG);  // the scout's copy fills its tables first
        EXPECT_EQ(heavy(deg * DEG), a) << deg << " deg";
    }
}

// The shipped scenario: the scout's port 0, under its nose, on the heavy ship's port 0.
TEST_F(TwoModules, DockedScenarioLoadsDocked) {
    sim->LoadScenario(std::string(VB_ROOT) + "/Scenarios/docked.scn");
    // the heavy ship reads DOCKINFO as its own DOCK line; the scout's line docks the pair
    EXPECT_EQ(WithoutMeshFindings(sim->warnings()), std::vector<std::string>{std::string(VB_ROOT) + "/Scenarios/docked.scn:19: vessel Corvane-1: "
                                                        "module Corvane takes the line \"DOCKINFO 0:0,Tessil-1\" as its own, "
                                                        "so the simulator never sees it"});
    const vbench::DockPort &heavy = V("Corvane-1").ports.at(0), &scout = V("Tessil-1").ports.at(0);
    EXPECT_TRUE(V("Corvane-1").docked(0));
    EXPECT_TRUE(V("Tessil-1").docked(0));
    EXPECT_EQ(heavy.other, "Tessil-1");
    EXPECT_EQ(heavy.other_port, 0);
    EXPECT_EQ(scout.other, "Corvane-1");
    EXPECT_EQ(scout.other_port, 0);

    sim->RunFrame();
    for (const vbench::Tank &t : V("Tessil-1").tanks) EXPECT_EQ(t.mass, 0.0);
    for (int i = 11; i <= 18; i++) EXPECT_EQ(V("Corvane-1").thrusters[i].max0, 700000) << "thruster " << i + 1;
}

}  // namespace

namespace {

// The per-step code of both craft takes the step length from oapiGetSimStep: whatever
// time values the callback gets, a frame makes the same calls with the same values.
TEST(TimestepArguments, AreIgnoredByBothCraft) {
    struct Case {
        double simt, simdt;
    } cases[] = {{-1e300, 1e6}, {0, 0}, {NAN, -5}};
    const std::string ships = "Corvane-1:Corvane\n  DOCK 3 0.5\nEND\nTessil-1:Tessil\nEND\n";
    auto run = [&](const Case *c) {
        vbench::MemoryJournal j;
        vbench::Simulation sim(VB_ROOT);
        sim.AddJournal(&j);
        sim.LoadScenario(ScenarioOf(ships));
        if (c) sim.OverrideTimestepArguments(c->simt, c->simdt);
        sim.SetAirspeed("Corvane-1", 150);
        sim.Run(3);
        sim.Dock("Tessil-1", 0, "Corvane-1", 0);
        sim.Run(3);
        std::vector<std::string> calls;
        for (int f = 1; f <= 6; f++)
            for (const char *v : {"Corvane-1", "Tessil-1"})
                for (const std::string &call : CallsIn(j.records, "ovcTimestep", f, v)) calls.push_back(call);
        return calls;
    };
    std::vector<std::string> normal = run(nullptr);
    ASSERT_FALSE(normal.empty());
    for (const Case &c : cases) EXPECT_EQ(run(&c), normal) << c.simt << " " << c.simdt;
}

}  // namespace

namespace {

// The contrail dummy of both craft is set on every frame from that frame's airspeed, by
// the same rule: above 100 m/s it runs.
TEST(Contrails, RunOnlyAbove100MetresPerSecond) {
    struct Craft {
        const char *name;
        int contrail;  // the contrail dummy's thruster index
        size_t streams;
    } crafts[] = {{"Corvane", 4, 4}, {"Tessil", 3, 0}};
    struct Case {
        double airspeed;
        const char *level;
    } cases[] = {{0, "0"}, {100.0000001, "1"}, {250, "1"}, {250, "1"}, {100.0, "0"}, {99.9, "0"}, {NAN, "0"}, {1e9, "1"}};
    for (const Craft &craft : crafts) {
        vbench::MemoryJournal j;
        vbench::Simulation sim(VB_ROOT);
        sim.AddJournal(&j);
        sim.LoadScenario(ScenarioOf(std::string("V:") + craft.name + "\nEND\n"));
        const std::string set = "SetThrusterLevel [\"thruster:" + std::to_string(craft.contrail + 1) + "\",";
        int frame = 0;
        for (const Case &c : cases) {
            sim.SetAirspeed("V", c.airspeed);
            sim.RunFrame();
            frame++;
            std::vector<std::string> calls = CallsIn(j.records, "ovcTimestep", frame, "V");
            // right after the airspeed is read
            size_t at = 0;
            while (at < calls.size() && calls[at] != "GetAirspeed [] -> " + vbench::json::Number(c.airspeed)) at++;
            ASSERT_LT(at + 1, calls.size()) << craft.name << " at " << c.airspeed << " m/s";
            EXPECT_EQ(calls[at + 1], set + c.level + "]") << craft.name << " at " << c.airspeed << " m/s";
            EXPECT_EQ(sim.vessel("V").thrusters.at(craft.contrail).level, std::stod(c.level))
                << craft.name << " at " << c.airspeed << " m/s";
        }
        if (craft.streams) {
            EXPECT_EQ(sim.vessel("V").streams.size(), craft.streams);
        }
    }
}

}  // namespace
