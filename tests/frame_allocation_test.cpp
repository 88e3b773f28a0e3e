// Frames in steady state allocate nothing, neither in the bench nor in the modules,
// under either interface, as long as no journal watches them: a fleet of each craft runs
// its first frames (which may make room once), then more frames with every allocation of
// the program counted. The timeline's look at every vessel allocates nothing either once
// its lamps have told their rhythm and no vessel changes.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter.h"
#include "timeline.h"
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

const Case CASES[] = {
    {"Corvane", vbench::Interface::Legacy, "legacy"},
    {"Corvane", vbench::Interface::Current, "current"},
    {"Tessil", vbench::Interface::Legacy, "legacy"},
    {"Tessil", vbench::Interface::Current, "current"},
};

TEST(FrameAllocation, SteadyFramesAllocateNothing) {
    for (const Case &c : CASES) {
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

TEST(FrameAllocation, TheTimelineAllocatesNothingInSteadyFrames) {
    const int TOLD_FRAMES = 150;  // the slowest lamps' first two flashes, 61 frames apart
    std::FILE *null_out = std::fopen("/dev/null", "wb");
    ASSERT_TRUE(null_out);
    for (const Case &c : CASES) {
        vbcli::TimelineText printer(null_out);
        vbcli::Timeline timeline(&printer, false);
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(c.interface);
        sim.AddObserver(&timeline);
        sim.LoadScenario(FleetOf(c.craft));
        timeline.Begin(sim);
        sim.Run(TOLD_FRAMES);
        long long before = vbtest::Allocations();
        sim.Run(COUNTED_FRAMES);
        EXPECT_EQ(vbtest::Allocations() - before, 0) << c.craft << " under the " << c.interface_name << " interface";
        sim.ExitAll();
    }
    std::fclose(null_out);
}

}  // namespace
