// Frames in steady state allocate nothing, neither in the bench nor in the modules,
// under either interface, as long as no journal and no timeline watch them: a fleet of
// each craft runs its first frames (which may make room once), then more frames with
// every allocation of the program counted.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace {

const int VESSELS = 20;
const int WARM_UP_FRAMES = 50;  // past the dock mechanism's and the lamps' first changes
const int COUNTED_FRAMES = 200;

struct Case {
    const char *craft;
    vbench::Interface interface;
    const char *interface_name;
};

vbench::Scenario FleetOf(const std::string &craft) {
    std::string text = "BEGIN_SHIPS\n";
    for (int i = 0; i < VESSELS; i++)
        text += craft + "-" + std::to_string(i) + ":" + craft + "\n  STATUS Orbiting Earth\n  RCSMODE 1\nEND\n";
    return vbench::ParseScenario("fleet.scn", text + "END_SHIPS\n");
}

TEST(FrameAllocation, SteadyFramesAllocateNothing) {
    const Case cases[] = {
        {"Corvane", vbench::Interface::Legacy, "legacy"},
        {"Corvane", vbench::Interface::Current, "current"},
        {"Tessil", vbench::Interface::Legacy, "legacy"},
        {"Tessil", vbench::Interface::Current, "current"},
    };
    for (const Case &c : cases) {
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(c.interface);
        sim.LoadScenario(FleetOf(c.craft));
        sim.Run(WARM_UP_FRAMES);
        // a thrust event on half the fleet changes the burning thrusters' lists too
        for (int i = 0; i < VESSELS; i += 2)
            sim.SetGroupLevel(std::string(c.craft) + "-" + std::to_string(i), THGROUP_MAIN, 1.0);
        sim.Run(WARM_UP_FRAMES);
        long long before = vbtest::Allocations();
        sim.Run(COUNTED_FRAMES);
        EXPECT_EQ(vbtest::Allocations() - before, 0) << c.craft << " under the " << c.interface_name << " interface";
        sim.ExitAll();
    }
}

}  // namespace
