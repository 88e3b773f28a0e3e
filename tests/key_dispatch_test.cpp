// Which key events a module takes: never a release or a shifted key; with control only
// control + keypad divide, which switches the attitude thrusters on from off and off
// from any other mode; plain presses through the module's own key table.
#include "bench_fixture.h"

namespace {

const DWORD K = 0x25, G = 0x22, DIVIDE = 0xB5;
const DWORD LSHIFT = 0x2A, RSHIFT = 0x36, LCONTROL = 0x1D, RCONTROL = 0x9D, LALT = 0x38;

struct Case {
    const char *what;
    int mode_before;
    DWORD key;
    bool down;
    std::vector<DWORD> held;
    int result;
    int mode_after;
    const char *dock_after;
};

const Case CASES[] = {
    {"release with control", 0, DIVIDE, false, {LCONTROL}, 0, 0, "DOCK 0 0.0000"},
    {"plain K", 1, K, true, {}, 1, 1, "DOCK 3 0.0000"},
    {"alt K", 1, K, true, {LALT}, 1, 1, "DOCK 3 0.0000"},
    {"control K", 1, K, true, {LCONTROL}, 0, 1, "DOCK 0 0.0000"},
    {"not in the table", 1, G, true, {}, 0, 1, "DOCK 0 0.0000"},
    {"divide alone", 0, DIVIDE, true, {}, 0, 0, "DOCK 0 0.0000"},
    {"control divide from off", 0, DIVIDE, true, {LCONTROL}, 1, 1, "DOCK 0 0.0000"},
    {"right control divide from rotation", 1, DIVIDE, true, {RCONTROL}, 1, 0, "DOCK 0 0.0000"},
    {"control divide from linear", 2, DIVIDE, true, {LCONTROL}, 1, 0, "DOCK 0 0.0000"},
    {"shift and control divide", 0, DIVIDE, true, {LSHIFT, LCONTROL}, 0, 0, "DOCK 0 0.0000"},
};

class KeyDispatch : public BenchTest {};

TEST_F(KeyDispatch, DecidesAsTheTableSays) {
    for (const Case &c : CASES) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        Load("Corvane-1:Corvane\n  RCSMODE " + std::to_string(c.mode_before) + "\nEND\n");
        EXPECT_EQ(sim->Key("Corvane-1", c.key, c.down, c.held), c.result) << c.what;
        EXPECT_EQ(V("Corvane-1").attitude_mode, c.mode_after) << c.what;
        EXPECT_EQ(SavedBlock("Corvane-1").back(), c.dock_after) << c.what;
        if (!c.down) {
            EXPECT_TRUE(Calls("ovcConsumeBufferedKey", 0, "Corvane-1").empty()) << c.what;
        }
    }
}

// The modifier rows of the shared dispatch, the same for both craft: K is in both key
// tables; shift or control keeps it from the table, alt does not, a release is never taken.
TEST_F(KeyDispatch, ModifiersDecideAlikeForBothCraft) {
    const DWORD RALT = 0xB8;
    struct Row {
        const char *what;
        bool down;
        std::vector<DWORD> held;
        int result;
    } rows[] = {
        {"K", true, {}, 1},
        {"shift K", true, {LSHIFT}, 0},
        {"right shift K", true, {RSHIFT}, 0},
        {"control K", true, {LCONTROL}, 0},
        {"right control K", true, {RCONTROL}, 0},
        {"alt K", true, {LALT}, 1},
        {"right alt K", true, {RALT}, 1},
        {"K released", false, {}, 0},
        {"shift K released", false, {LSHIFT}, 0},
    };
    for (const char *craft : {"Corvane", "Tessil"})
        for (const Row &r : rows) {
            sim.reset(new vbench::Simulation(VB_ROOT));
            journal.records.clear();
            sim->AddJournal(&journal);
            Load(std::string("V:") + craft + "\nEND\n");
            std::vector<std::string> before = SavedBlock("V");
            EXPECT_EQ(sim->Key("V", K, r.down, r.held), r.result) << craft << ": " << r.what;
            if (r.result == 0) {
                EXPECT_EQ(SavedBlock("V"), before) << craft << ": " << r.what;  // the dock mechanism stays
            }
            if (!r.down) {
                EXPECT_TRUE(Calls("ovcConsumeBufferedKey", 0, "V").empty()) << craft << ": " << r.what;
            }
        }
}

// When the simulator refuses the mode change, the key is left to it: on both craft.
TEST_F(KeyDispatch, RefusedModeChangeIsNotConsumed) {
    for (const char *craft : {"Corvane", "Tessil"}) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        Load(std::string("V:") + craft + "\n  RCSMODE 0\nEND\n");
        sim->RefuseAttitudeModeChanges(true);
        EXPECT_EQ(sim->Key("V", DIVIDE, true, {LCONTROL}), 0) << craft;
        EXPECT_EQ(Calls("ovcConsumeBufferedKey", 0, "V"),
                  (std::vector<std::string>{"GetAttitudeMode [] -> 0", "SetAttitudeMode [1] -> false"}))
            << craft;
        EXPECT_EQ(V("V").attitude_mode, 0) << craft;
        sim->RefuseAttitudeModeChanges(false);
        EXPECT_EQ(sim->Key("V", DIVIDE, true, {LCONTROL}), 1) << craft;
    }
}

}  // namespace
