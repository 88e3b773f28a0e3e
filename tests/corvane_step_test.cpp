// The heavy ship's frame: contrails by airspeed, rotors, unlimited propellant, pitch and
// yaw ratings by docking state, the strobes, and the dock mechanism last.
#include <cmath>

#include "bench_fixture.h"

namespace {

using vbench::json::Number;

class CorvaneStep : public BenchTest {
protected:
    void SetUp() override { Load("Corvane-1:Corvane\nEND\n"); }

    // The rotor states the frames handed to the simulator, in order.
    std::vector<double> RotorStates(int frames) {
        std::vector<double> states;
        for (int f = 1; f <= frames; f++) {
            sim->RunFrame();
            for (const vbench::CallRecord &r : journal.records)
                if (r.frame == f && r.fn == "SetAnimState" && r.args.rfind("[1,", 0) == 0)
                    states.push_back(std::stod(r.args.substr(3)));
        }
        return states;
    }
};

TEST_F(CorvaneStep, MakesItsCallsInOrder) {
    sim->RunFrame();
    std::string inc = Number(0.02 * 0.8);
    std::vector<std::string> expected = {
        "oapiGetSimStep [] -> 0.02",
        "GetAirspeed [] -> 0",
        R"(SetThrusterLevel ["thruster:5",0])",
        "SetAnimState [1," + inc + "] -> true",
        R"(SetPropellantMass ["tank:1",10000])",
        R"(SetPropellantMass ["tank:2",700])",
        R"(SetPropellantMass ["tank:3",100])",
        "DockingStatus [0] -> 0",
        // pitch up, pitch down, yaw left, yaw right
        R"(SetThrusterMax0 ["thruster:12",70000])",
        R"(SetThrusterMax0 ["thruster:13",70000])",
        R"(SetThrusterMax0 ["thruster:14",70000])",
        R"(SetThrusterMax0 ["thruster:15",70000])",
        R"(SetThrusterMax0 ["thruster:16",70000])",
        R"(SetThrusterMax0 ["thruster:17",70000])",
        R"(SetThrusterMax0 ["thruster:18",70000])",
        R"(SetThrusterMax0 ["thruster:19",70000])",
        // strobes: all dark, then count 1 lights red and blue
        R"(SetThrusterLevel ["thruster:1",0])",
        R"(SetThrusterLevel ["thruster:2",0])",
        R"(SetThrusterLevel ["thruster:3",0])",
        R"(SetThrusterLevel ["thruster:4",0])",
        R"(SetThrusterLevel ["thruster:3",0.025])",
        R"(SetThrusterLevel ["thruster:4",0.025])",
    };
    EXPECT_EQ(Calls("ovcTimestep", 1, "Corvane-1"), expected);
    EXPECT_EQ(CallbacksIn(journal.records, 1, "Corvane-1"), std::vector<std::string>{"ovcTimestep [0.02,0.02]"});
}

TEST_F(CorvaneStep, RotorStateRestartsAfterPassingOne) {
    // 0.3125 s steps advance the rotors by exactly 0.25: 1.0 itself does not restart
    sim->SetStep(0.3125);
    EXPECT_EQ(RotorStates(7), (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.25, 0.25, 0.5}));
}

TEST_F(CorvaneStep, RotorCycleDropsTheExcessOverOne) {
    std::vector<double> s = RotorStates(64);
    ASSERT_EQ(s.size(), 64u);
    EXPECT_NEAR(s[0], 0.016, 1e-12);
    EXPECT_NEAR(s[62], 1.008, 1e-9);  // the 63rd step, 1.26 s
    EXPECT_DOUBLE_EQ(s[63], s[0]);
    for (int i = 1; i < 63; i++) EXPECT_GT(s[i], s[i - 1]);
}

TEST_F(CorvaneStep, TanksAreFullAfterEveryStep) {
    sim->SetGroupLevel("Corvane-1", THGROUP_MAIN, 1.0);
    sim->SetGroupLevel("Corvane-1", THGROUP_ATT_PITCHUP, 1.0);
    for (int f = 0; f < 3; f++) {
        sim->RunFrame();
        const vbench::VesselState &s = V("Corvane-1");
        EXPECT_EQ(s.tanks[0].mass, 10000);
        EXPECT_EQ(s.tanks[1].mass, 700);
        EXPECT_EQ(s.tanks[2].mass, 100);
    }
}

// Docked, the pitch and yaw thrusters are ten times stronger from that very frame; bank
// and translation thrusters keep their ratings.
TEST_F(CorvaneStep, PitchAndYawRatingFollowTheDockingPort) {
    sim->CreateVessel("Corvane-2", "Corvane");
    auto ratings = [&] {
        std::vector<double> r;
        for (const vbench::Thruster &t : V("Corvane-1").thrusters) r.push_back(t.max0);
        return r;
    };
    auto expect = [&](double pitch_yaw, const char *when) {
        std::vector<double> r = ratings();
        for (int i = 11; i <= 18; i++) EXPECT_EQ(r[i], pitch_yaw) << "thruster " << i + 1 << " " << when;
        for (int i = 19; i <= 26; i++) EXPECT_EQ(r[i], 70000) << "thruster " << i + 1 << " " << when;
        EXPECT_EQ(r[27], 140000) << when;
        EXPECT_EQ(r[28], 140000) << when;
    };
    sim->RunFrame();
    expect(70000, "free");
    sim->Dock("Corvane-1", 0, "Corvane-2", 0);
    sim->RunFrame();
    expect(700000, "docked");
    EXPECT_EQ(Calls("ovcTimestep", 2, "Corvane-1")[7], "DockingStatus [0] -> 1");
    sim->Undock("Corvane-1", 0);
    sim->RunFrame();
    expect(70000, "after undocking");
}

TEST_F(CorvaneStep, AtRestTheDockMechanismMakesNoCalls) {
    sim->Run(3);
    for (int f = 1; f <= 3; f++) {
        int step_reads = 0, dock_anims = 0;
        for (const std::string &c : Calls("ovcTimestep", f, "Corvane-1")) {
            step_reads += c.rfind("oapiGetSimStep", 0) == 0;
            dock_anims += c.rfind("SetAnimState [0,", 0) == 0;
        }
        EXPECT_EQ(step_reads, 1);
        EXPECT_EQ(dock_anims, 0);
    }
}

}  // namespace
