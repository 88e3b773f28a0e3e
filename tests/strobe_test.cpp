// The strobe cycle: 61 steps of one module-wide counter; a vessel lights its slots when
// its own step lands on count 1, 10 or 20, and every step first darkens all of them.
#include "bench_fixture.h"

namespace {

// The heavy ship's lit colours after a step: white, green, red, blue (th_strobe[0..3]).
std::string Lit(const vbench::VesselState &s) {
    static const char *const COLOUR[] = {"white", "green", "red", "blue"};
    std::string lit;
    for (int i = 0; i < 4; i++)
        if (s.thrusters[i].level > 0) lit += std::string(lit.empty() ? "" : "+") + COLOUR[i];
    return lit;
}

class Strobes : public BenchTest {};

TEST_F(Strobes, OneShipRunsTheCycle) {
    Load("Corvane-1:Corvane\nEND\n");
    for (int step = 1; step <= 2 * 61 + 1; step++) {
        sim->RunFrame();
        int count = step % 61;
        const char *expected = count == 1 ? "red+blue" : count == 10 ? "white+blue" : count == 20 ? "green" : "";
        EXPECT_EQ(Lit(V("Corvane-1")), expected) << "step " << step;
        if (count == 1 || count == 10 || count == 20) {
            EXPECT_EQ(V("Corvane-1").thrusters[count == 20 ? 1 : 3].level, 0.025);
        }
    }
}

TEST_F(Strobes, CountTwentyClearsRedAndBlueThenLightsGreen) {
    Load("Corvane-1:Corvane\nEND\n");
    sim->Run(20);
    std::vector<std::string> calls = Calls("ovcTimestep", 20, "Corvane-1");
    std::vector<std::string> strobes(calls.end() - 7, calls.end());
    EXPECT_EQ(strobes, (std::vector<std::string>{
                           R"(SetThrusterLevel ["thruster:1",0])", R"(SetThrusterLevel ["thruster:2",0])",
                           R"(SetThrusterLevel ["thruster:3",0])", R"(SetThrusterLevel ["thruster:4",0])",
                           R"(SetThrusterLevel ["thruster:3",0])", R"(SetThrusterLevel ["thruster:4",0])",
                           R"(SetThrusterLevel ["thruster:2",0.025])"}));
}

// Two ships advance one counter: the first step on a fresh module is count 1, the
// second ship's step in the same frame count 2.
TEST_F(Strobes, ShipsOfOneClassShareTheCounter) {
    Load("Corvane-1:Corvane\nEND\nCorvane-2:Corvane\nEND\n");
    sim->RunFrame();
    EXPECT_EQ(Lit(V("Corvane-1")), "red+blue");
    EXPECT_EQ(Lit(V("Corvane-2")), "");
    sim->Run(4);  // counts 3 to 10: the second ship's step in frame 5 lands on 10
    EXPECT_EQ(Lit(V("Corvane-1")), "");
    EXPECT_EQ(Lit(V("Corvane-2")), "white+blue");
}

}  // namespace
