// The scout's frame (contrails by airspeed, tanks by docking state, strobes) and its
// scenario block, which holds the simulator's own lines only. Its keys are in
// key_dispatch_test.cpp, with the heavy ship's.
#include <cmath>

#include "bench_fixture.h"

namespace {

using Texts = std::vector<std::string>;

const char *const SCOUT = "Tessil-1:Tessil\nEND\n";

class TessilStep : public BenchTest {};

TEST_F(TessilStep, MakesItsCallsInOrder) {
    Load(SCOUT);
    sim->RunFrame();
    EXPECT_EQ(Calls("ovcTimestep", 1, "Tessil-1"), (Texts{
                  "GetAirspeed [] -> 0",
                  R"(SetThrusterLevel ["thruster:4",0])",
                  "DockingStatus [0] -> 0",
                  R"(SetPropellantMass ["tank:1",100])",
                  R"(SetPropellantMass ["tank:2",100])",
                  R"(SetPropellantMass ["tank:3",10])",
                  // strobes: all dark, then count 1 lights the white lamps
                  R"(SetThrusterLevel ["thruster:1",0])",
                  R"(SetThrusterLevel ["thruster:2",0])",
                  R"(SetThrusterLevel ["thruster:3",0])",
                  R"(SetThrusterLevel ["thruster:3",0.025])",
              }));
    EXPECT_EQ(CallbacksIn(journal.records, 1, "Tessil-1"), Texts{"ovcTimestep [0.02,0.02]"});
}

// Docked to a heavy ship, the scout's tanks are empty from the first frame on; the first
// frame after undocking fills them again. The heavy ship rates its pitch and yaw
// thrusters by the same connection. Main engine and pitch thrusters burn all along, so a
// missed refill shows. The same with a journal and without one (the calls' quick path).
TEST_F(TessilStep, TanksFollowTheDockingPort) {
    const std::string ships = "Tessil-1:Tessil\nEND\nCorvane-1:Corvane\nEND\n";
    enum class Act { Fly, Dock, Undock };
    struct Phase {
        const char *what;
        Act act;
        const char *docked;
        double main, rcs, strobe;  // scout tanks [kg]
        double pitch_yaw;          // heavy ship's pitch and yaw rating [N]
    } phases[] = {
        {"free", Act::Fly, "0", 100, 100, 10, 70000},
        {"docked", Act::Dock, "1", 0, 0, 0, 700000},
        {"still docked", Act::Fly, "1", 0, 0, 0, 700000},
        {"undocked", Act::Undock, "0", 100, 100, 10, 70000},
        {"free again", Act::Fly, "0", 100, 100, 10, 70000},
    };
    vbench::Simulation quiet(VB_ROOT);
    quiet.LoadScenario(ScenarioOf(ships));
    Load(ships);
    for (vbench::Simulation *run : {&quiet, sim.get()}) {
        const bool journalled = run == sim.get();
        run->SetGroupLevel("Tessil-1", THGROUP_MAIN, 1.0);
        run->SetGroupLevel("Tessil-1", THGROUP_ATT_PITCHUP, 1.0);
        int frame = 0;
        for (const Phase &p : phases) {
            if (p.act == Act::Dock) run->Dock("Tessil-1", 0, "Corvane-1", 0);
            if (p.act == Act::Undock) run->Undock("Tessil-1", 0);
            run->RunFrame();
            frame++;
            const vbench::VesselState &s = run->vessel("Tessil-1");
            EXPECT_EQ(s.tanks[0].mass, p.main) << p.what;
            EXPECT_EQ(s.tanks[1].mass, p.rcs) << p.what;
            EXPECT_EQ(s.tanks[2].mass, p.strobe) << p.what;
            const vbench::VesselState &heavy = run->vessel("Corvane-1");
            for (int i = 11; i <= 18; i++)
                EXPECT_EQ(heavy.thrusters[i].max0, p.pitch_yaw) << p.what << ", thruster " << i + 1;
            if (!journalled) continue;
            Texts calls = Calls("ovcTimestep", frame, "Tessil-1");
            ASSERT_GE(calls.size(), 6u);
            auto mass = [](int tank, double kg) {
                return "SetPropellantMass [\"tank:" + std::to_string(tank) + "\"," + vbench::json::Number(kg) + "]";
            };
            EXPECT_EQ(Texts(calls.begin() + 2, calls.begin() + 6),
                      (Texts{std::string("DockingStatus [0] -> ") + p.docked, mass(1, p.main), mass(2, p.rcs),
                             mass(3, p.strobe)}))
                << p.what;
        }
    }
}

// Every line of the block goes to the simulator unchanged and in order, the heavy ship's
// DOCK line included; the save holds the simulator's own lines and nothing else, and
// reads back to the same save.
TEST_F(TessilStep, ScenarioBlockIsTheSimulatorsOwn) {
    // an empty block loads every tank empty, and an empty tank is not named
    const Texts DEFAULT_SAVE = {"STATUS Landed Earth", "NAVFREQ 0 0 0 0", "XPDR 0"};
    struct Case {
        Texts lines;
        Texts saved;
    } cases[] = {
        {{}, DEFAULT_SAVE},
        {{"STATUS Orbiting Earth", "DOCK 1 1.0", "RCSMODE 2", "PRPLEVEL 0:0.5 2:0.25", "NAVFREQ 1 2", "XPDR 7",
          "Some words 1 2 3"},
         {"STATUS Orbiting Earth", "RCSMODE 2", "PRPLEVEL 0:0.500000 2:0.250000", "NAVFREQ 1 2 0 0",
          "XPDR 7"}},
    };
    for (const Case &c : cases) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        std::string block;
        Texts expected;
        for (const std::string &l : c.lines) {
            block += "  " + l + "\n";
            expected.push_back(R"(oapiReadScenario_nextline ["file"] -> [true,")" + l + "\"]");
            expected.push_back(R"(ParseScenarioLineEx [")" + l + R"(","status"])");
        }
        expected.push_back(R"(oapiReadScenario_nextline ["file"] -> [false])");
        Load("Tessil-1:Tessil\n" + block + "END\n");
        EXPECT_EQ(Calls("ovcLoadStateEx", 0, "Tessil-1"), expected);

        std::string text = sim->SaveScenarioText();
        EXPECT_EQ(Calls("ovcSaveState", 0, "Tessil-1"), Texts{R"(SaveDefaultState ["file"])"});
        EXPECT_EQ(SavedBlock("Tessil-1"), c.saved);

        vbench::Simulation again(VB_ROOT);
        again.LoadScenario(vbench::ParseScenario("saved.scn", text));
        EXPECT_EQ(again.SaveScenarioText(), text);
    }
}

}  // namespace
