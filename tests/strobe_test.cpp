// The strobe cycle: 61 steps of one module-wide counter; a vessel lights its slots when
// its own step lands on count 1, 10 or 20, and every step first darkens all of them.
#include "bench_fixture.h"
#include "strobe_schedule.h"

namespace {

class Strobes : public BenchTest {};

TEST_F(Strobes, OneShipRunsTheCycle) {
    Load("Corvane-1:Corvane\nEND\n");
    ExpectStrobeCycle(*sim, {"Corvane-1"});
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
    EXPECT_EQ(LitStrobes(V("Corvane-1")), "red+blue");
    EXPECT_EQ(LitStrobes(V("Corvane-2")), "");
    sim->Run(4);  // counts 3 to 10: the second ship's step in frame 5 lands on 10
    EXPECT_EQ(LitStrobes(V("Corvane-1")), "");
    EXPECT_EQ(LitStrobes(V("Corvane-2")), "white+blue");
}

}  // namespace
