// The dock mechanism: K reverses it, it travels 0.2 of its range per second, and it
// turns open or closed on the frame after reaching an end.
#include "bench_fixture.h"

namespace {

const DWORD KEY_K = 0x25;

class CorvaneDock : public BenchTest {
protected:
    void LoadWith(const std::string &line) { Load("Corvane-1:Corvane\n  " + line + "\nEND\n"); }

    std::string DockLine() {
        for (const std::string &l : SavedBlock("Corvane-1"))
            if (l.rfind("DOCK ", 0) == 0) return l;
        return "no DOCK line";
    }

    // The dock animation states handed over in a frame ("" when none).
    std::string DockAnim(int frame) {
        std::string out;
        for (const std::string &c : Calls("ovcTimestep", frame, "Corvane-1"))
            if (c.rfind("SetAnimState [0,", 0) == 0) out += c.substr(16, c.find(']') - 16);
        return out;
    }
};

TEST_F(CorvaneDock, KOpensOverFiveSecondsThenTurnsOpen) {
    LoadWith("STATUS Landed Earth");
    ASSERT_EQ(sim->Key("Corvane-1", KEY_K, true), 1);
    sim->Key("Corvane-1", KEY_K, false);
    EXPECT_EQ(DockLine(), "DOCK 3 0.0000");
    int reached = 0;
    for (int f = 1; f <= 260 && !reached; f++) {
        sim->RunFrame();
        if (DockAnim(f) == "1") reached = f;
    }
    EXPECT_NEAR(reached * 0.02, 5.0, 0.02 + 1e-9);
    EXPECT_EQ(DockLine(), "DOCK 3 1.0000");  // still opening on the frame that reaches the end
    sim->RunFrame();
    EXPECT_EQ(DockAnim(reached + 1), "1");
    EXPECT_EQ(DockLine(), "DOCK 1 1.0000");
    sim->RunFrame();
    EXPECT_EQ(DockAnim(reached + 2), "");
}

TEST_F(CorvaneDock, ReversalContinuesFromWhereItIs) {
    LoadWith("DOCK 3 0.3");
    sim->Key("Corvane-1", KEY_K, true);
    EXPECT_EQ(DockLine(), "DOCK 2 0.3000");
    int closed = 0;
    for (int f = 1; f <= 100 && !closed; f++) {
        sim->RunFrame();
        if (DockAnim(f) == "0") closed = f;
    }
    EXPECT_NEAR(closed * 0.02, 1.5, 0.02 + 1e-9);
    sim->RunFrame();
    EXPECT_EQ(DockLine(), "DOCK 0 0.0000");
}

TEST_F(CorvaneDock, ToggleReversesEveryState) {
    struct Case {
        const char *before, *after;
    } cases[] = {
        {"DOCK 0 0", "DOCK 3 0.0000"}, {"DOCK 1 1", "DOCK 2 1.0000"},  {"DOCK 2 0.5", "DOCK 3 0.5000"},
        {"DOCK 3 0.5", "DOCK 2 0.5000"}, {"DOCK -4 0.5", "DOCK 2 0.5000"}, {"DOCK 9 0.5", "DOCK 2 0.5000"},
    };
    for (const Case &c : cases) {
        BenchTest::SetUp();
        sim.reset(new vbench::Simulation(VB_ROOT));
        LoadWith(c.before);
        EXPECT_EQ(sim->Key("Corvane-1", KEY_K, true), 1) << c.before;
        EXPECT_EQ(DockLine(), c.after) << c.before;
    }
}

// Loaded states, including codes and positions outside the usual ranges, after some frames.
TEST_F(CorvaneDock, LoadedStatesMoveByTheSameRules) {
    struct Case {
        const char *loaded;
        int frames;
        const char *saved;
    } cases[] = {
        {"DOCK 2 0", 1, "DOCK 0 0.0000"},       // closing at the end: closed on the next frame
        {"DOCK 0 0.5", 20, "DOCK 0 0.5000"},    // at rest between the ends: stays
        {"DOCK 1 0.25", 20, "DOCK 1 0.2500"},
        {"DOCK 3 1.5", 1, "DOCK 1 1.5000"},     // opening beyond the end: open, position kept
        {"DOCK 2 -0.5", 1, "DOCK 0 -0.5000"},   // closing beyond the end: closed, position kept
        {"DOCK 3 -0.5", 400, "DOCK 1 1.0000"},  // travels the whole way
        {"DOCK 2 1.5", 400, "DOCK 0 0.0000"},
        {"DOCK 7 0.9", 400, "DOCK 1 1.0000"},   // any code above 3 opens
        {"DOCK -1 0.5", 20, "DOCK -1 0.5000"},  // a negative code never moves
    };
    for (const Case &c : cases) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        LoadWith(c.loaded);
        sim->Run(c.frames);
        EXPECT_EQ(DockLine(), c.saved) << c.loaded << " after " << c.frames << " frames";
    }
}

TEST_F(CorvaneDock, ShipsHaveTheirOwnMechanisms) {
    Load("Corvane-1:Corvane\nEND\nCorvane-2:Corvane\n  DOCK 1 1.0\nEND\n");
    sim->Key("Corvane-1", KEY_K, true);
    sim->Run(5);
    EXPECT_EQ(SavedBlock("Corvane-1").back(), "DOCK 3 0.0200");
    EXPECT_EQ(SavedBlock("Corvane-2").back(), "DOCK 1 1.0000");
    EXPECT_EQ(V("Corvane-2").anims.size(), 2u);
    EXPECT_EQ(V("Corvane-1").anims[0].components.size(), 2u);
}

}  // namespace

namespace {

// On a frame where the mechanism moves, the strobes are done before the dock step starts.
TEST_F(BenchTest, StrobesComeBeforeTheDockStep) {
    Load("Corvane-1:Corvane\n  DOCK 3 0.2\nEND\n");
    sim->RunFrame();
    std::vector<std::string> calls = Calls("ovcTimestep", 1, "Corvane-1");
    size_t last_strobe = 0, dock_step = calls.size();
    for (size_t i = 0; i < calls.size(); i++) {
        for (const char *lamp : {"thruster:1\"", "thruster:2\"", "thruster:3\"", "thruster:4\""})
            if (calls[i].rfind("SetThrusterLevel [\"", 0) == 0 && calls[i].find(lamp) != std::string::npos)
                last_strobe = i;
        if (calls[i].rfind("SetAnimState [0,", 0) == 0 && dock_step == calls.size()) dock_step = i;
    }
    ASSERT_LT(dock_step, calls.size()) << "the mechanism did not move";
    EXPECT_GT(last_strobe, 0u);
    EXPECT_LT(last_strobe, dock_step);
    EXPECT_EQ(dock_step, calls.size() - 1);  // the dock step is the frame's last call
}

}  // namespace
