/*
 * Puts a vessel's lamp levels and the expected schedule into the same text form, so that a whole
 * cycle is checked by comparing strings. LitStrobes reads the vessel's first thruster slots
 * through LAMPS, ScheduledStrobes looks a count up in SCHEDULE, and ExpectStrobeCycle steps the
 * simulation and compares the two. Colours in SCHEDULE must therefore be joined by "+" in LAMPS
 * order: "blue+red" would not match "red+blue".
 */
#include "strobe_schedule.h"

#include <gtest/gtest.h>

#include "vesselbench/journal.h"

namespace {

const int CYCLE = 61;        // counts of a module's strobe counter
const double FLASH = 0.025;  // a lit lamp dummy's level

// The lamp dummies th_strobe[0..] by colour.
struct Lamps {
    const char *craft;
    std::vector<const char *> colours;
} const LAMPS[] = {
    {"Corvane", {"white", "green", "red", "blue"}},
    {"Tessil",  {"red", "green", "white"}},
};

// count -> the lamps each craft lights; every other count leaves them all dark.
struct Count {
    int count;
    const char *corvane, *tessil;
} const SCHEDULE[] = {
    // count  Corvane        Tessil
    { 1,      "red+blue",    "white"},
    {10,      "white+blue",  "red"  },
    {20,      "green",       "green"},
};

const Lamps *LampsOf(const std::string &craft) {
    for (const Lamps &l : LAMPS)
        if (craft == l.craft) return &l;
    // Both string functions return "?" for an unknown craft and so compare equal; this recorded
    // failure is what fails the test.
    ADD_FAILURE() << "no strobe lamps known for " << craft;
    return nullptr;
}

}  // namespace

std::string LitStrobes(const vbench::VesselState &s) {
    const Lamps *lamps = LampsOf(s.class_name);
    if (!lamps) return "?";
    std::string lit;
    for (size_t slot = 0; slot < lamps->colours.size(); slot++) {
        double level = s.thrusters.at(slot).level;
        if (level == 0) continue;
        lit += std::string(lit.empty() ? "" : "+") + lamps->colours[slot];
        if (level != FLASH) lit += "@" + vbench::json::Number(level);
    }
    return lit;
}

std::string ScheduledStrobes(const std::string &craft, int count) {
    if (!LampsOf(craft)) return "?";
    for (const Count &c : SCHEDULE)
        if (c.count == count) return craft == "Corvane" ? c.corvane : c.tessil;
    return "";
}

void ExpectStrobeCycle(vbench::Simulation &sim, const std::vector<std::string> &vessels) {
    // Step 1 must be count 1, so sim may not have run a frame before. Step 61 gives count 0, dark;
    // steps 62 and 123 give count 1 again.
    for (int step = 1; step <= 2 * CYCLE + 1; step++) {
        sim.RunFrame();
        for (const std::string &v : vessels) {
            const vbench::VesselState &s = sim.vessel(v);
            EXPECT_EQ(LitStrobes(s), ScheduledStrobes(s.class_name, step % CYCLE))
                << v << ", step " << step;
        }
    }
}
