// The strobe cycle as the simulator sees it, for both craft: each module steps a counter
// of its own through 61 counts, a fresh module's first step being count 1; every step
// darkens all the vessel's lamp dummies, then lights those its count names.
#ifndef TESTS_STROBE_SCHEDULE_H
#define TESTS_STROBE_SCHEDULE_H

#include <string>
#include <vector>

#include "vesselbench/simulation.h"

// The lamp dummies a vessel has lit, by colour in slot order ("red+blue"; "" when all are
// dark). A level other than the flash's 0.025 is shown with the lamp: "red@0.5".
std::string LitStrobes(const vbench::VesselState &s);

// What the schedule has a craft ("Corvane", "Tessil") light on a step at count.
std::string ScheduledStrobes(const std::string &craft, int count);

// Runs two whole cycles and a step more, each named vessel being the only one of its
// module, and checks after every frame that each shows what its schedule says.
void ExpectStrobeCycle(vbench::Simulation &sim, const std::vector<std::string> &vessels);

#endif
