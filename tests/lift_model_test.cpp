// The lift coefficient the modules register, called as the simulator calls it.
#include <cmath>

#include "bench_fixture.h"

namespace {

const double DEG = 3.14159265358979 / 180.0;

TEST(LiftModel, InterpolatesBetweenTheNinePoints) {
    vbench::Simulation sim(VB_ROOT);
    sim.CreateVessel("Corvane-1", "Corvane");
    LiftCoeffFunc cl = sim.vessel("Corvane-1").lift;
    ASSERT_NE(cl, nullptr);
    struct Case {
        double deg;
        double cl;
    } cases[] = {
        {-1000, 0}, {-180, 0}, {-90, 0},  {-60, 0},     {-45, -0.05}, {-30, -0.1}, {-1, 0},     {0, 0.0125},
        {15, 0.2},  {20, 0.25}, {22.5, 0.225}, {25, 0.2}, {40, 0.2 - 15.0 / 35.0 * 0.2}, {60, 0}, {180, 0}, {1000, 0},
    };
    for (const Case &c : cases) EXPECT_NEAR(cl(c.deg * DEG), c.cl, 1e-12) << c.deg << " deg";
    // far outside the table the first and last segments are flat
    EXPECT_EQ(cl(-1e300), 0.0);
    EXPECT_EQ(cl(1e300), 0.0);
}

TEST(LiftModel, VesselsShareOneFunction) {
    vbench::Simulation sim(VB_ROOT);
    sim.CreateVessel("Corvane-1", "Corvane");
    sim.CreateVessel("Corvane-2", "Corvane");
    LiftCoeffFunc a = sim.vessel("Corvane-1").lift, b = sim.vessel("Corvane-2").lift;
    EXPECT_EQ(a, b);
    for (double deg : {-45.0, 5.0, 18.0, 33.0}) EXPECT_EQ(a(deg * DEG), b(deg * DEG));
}

}  // namespace
