// Which key events a module takes, and what each does, for both craft: never a release or
// a shifted key; with control held only control + keypad divide, which switches the
// attitude thrusters on from off and off from any other mode; alt is not looked at;
// plain presses through the craft's own key table (the heavy ship's K reverses its dock
// mechanism; the scout takes G and K and does nothing on either).
#include "bench_fixture.h"

namespace {

const DWORD K = 0x25, G = 0x22, H = 0x23, DIVIDE = 0xB5;  // DIVIDE: numeric keypad
const DWORD LSHIFT = 0x2A, RSHIFT = 0x36, LCONTROL = 0x1D, RCONTROL = 0x9D;
const DWORD LALT = 0x38, RALT = 0xB8;

const char *const CORVANE = "Corvane", *const TESSIL = "Tessil";
enum Mode { OFF = ATTMODE_DISABLED, ROT = ATTMODE_ROT, LIN = ATTMODE_LIN };  // loaded as RCSMODE
enum Simulator { ACCEPTS, REFUSES };  // attitude mode changes
enum Event { PRESS, RELEASE };
enum Does {
    NOTHING,
    DOCK,      // the dock mechanism starts to open
    ATTITUDE,  // the attitude mode toggles
    ASKS,      // asks the simulator to toggle the attitude mode, which refuses: nothing changes
};

struct KeyCase {
    const char *craft;
    Mode mode;
    Simulator simulator;
    std::vector<DWORD> held;
    DWORD key;
    Event event;
    bool taken;
    Does does;
    std::vector<DWORD> toggled = {};  // keys whose toggle bit (0x01) is on, held or not
};

const KeyCase CASES[] = {
    // craft    mode  simulator  held                key     event    taken  does
    // the craft's own key tables, and the other craft's key
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      PRESS,   true,  DOCK},
    {CORVANE,   ROT,  ACCEPTS,   {},                 G,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 G,      PRESS,   true,  NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 K,      PRESS,   true,  NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 H,      PRESS,   false, NOTHING},
    {CORVANE,   OFF,  ACCEPTS,   {},                 DIVIDE, PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 DIVIDE, PRESS,   false, NOTHING},
    // shift and control keep a key from the table, alt does not
    {CORVANE,   ROT,  ACCEPTS,   {LSHIFT},           K,      PRESS,   false, NOTHING},
    {CORVANE,   ROT,  ACCEPTS,   {RSHIFT},           K,      PRESS,   false, NOTHING},
    {CORVANE,   ROT,  ACCEPTS,   {LCONTROL},         K,      PRESS,   false, NOTHING},
    {CORVANE,   ROT,  ACCEPTS,   {RCONTROL},         K,      PRESS,   false, NOTHING},
    {CORVANE,   ROT,  ACCEPTS,   {LALT},             K,      PRESS,   true,  DOCK},
    {CORVANE,   ROT,  ACCEPTS,   {RALT},             K,      PRESS,   true,  DOCK},
    {TESSIL,    ROT,  ACCEPTS,   {LSHIFT},           K,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {RSHIFT},           K,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LCONTROL},         K,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {RCONTROL},         K,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LALT},             K,      PRESS,   true,  NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {RALT},             K,      PRESS,   true,  NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LSHIFT},           G,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LCONTROL},         G,      PRESS,   false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LALT},             G,      PRESS,   true,  NOTHING},
    // a release is never taken
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      RELEASE, false, NOTHING},
    {CORVANE,   ROT,  ACCEPTS,   {LSHIFT},           K,      RELEASE, false, NOTHING},
    {CORVANE,   OFF,  ACCEPTS,   {LCONTROL},         DIVIDE, RELEASE, false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 K,      RELEASE, false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {LSHIFT},           K,      RELEASE, false, NOTHING},
    {TESSIL,    ROT,  ACCEPTS,   {},                 G,      RELEASE, false, NOTHING},
    {TESSIL,    OFF,  ACCEPTS,   {LCONTROL},         DIVIDE, RELEASE, false, NOTHING},
    // control + divide: on from off, off from any other mode; shift still keeps it
    {CORVANE,   OFF,  ACCEPTS,   {LCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE},
    {CORVANE,   ROT,  ACCEPTS,   {RCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE},
    {CORVANE,   LIN,  ACCEPTS,   {LCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE},
    {CORVANE,   OFF,  ACCEPTS,   {LSHIFT, LCONTROL}, DIVIDE, PRESS,   false, NOTHING},
    {TESSIL,    OFF,  ACCEPTS,   {LCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE},
    {TESSIL,    ROT,  ACCEPTS,   {LCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE},
    // a refused mode change leaves the key to the simulator
    {CORVANE,   OFF,  REFUSES,   {LCONTROL},         DIVIDE, PRESS,   false, ASKS},
    {TESSIL,    OFF,  REFUSES,   {LCONTROL},         DIVIDE, PRESS,   false, ASKS},
    // a key is held by its bit 0x80 alone: a toggle that is on holds nothing
    //                                                                           toggled
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      PRESS,   true,  DOCK,     {LSHIFT}},
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      PRESS,   true,  DOCK,     {RSHIFT, LCONTROL, RCONTROL}},
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      PRESS,   true,  DOCK,     {K}},
    {CORVANE,   ROT,  ACCEPTS,   {LSHIFT},           K,      PRESS,   false, NOTHING,  {LSHIFT}},
    {CORVANE,   OFF,  ACCEPTS,   {},                 DIVIDE, PRESS,   false, NOTHING,  {LCONTROL}},
    {CORVANE,   OFF,  ACCEPTS,   {RCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE, {RCONTROL}},
    {CORVANE,   ROT,  ACCEPTS,   {},                 K,      RELEASE, false, NOTHING,  {K}},
    {TESSIL,    ROT,  ACCEPTS,   {},                 G,      PRESS,   true,  NOTHING,  {LSHIFT, RCONTROL}},
    {TESSIL,    OFF,  ACCEPTS,   {},                 DIVIDE, PRESS,   false, NOTHING,  {RCONTROL}},
    {TESSIL,    OFF,  ACCEPTS,   {LCONTROL},         DIVIDE, PRESS,   true,  ATTITUDE, {LCONTROL, LSHIFT}},
};

// Off goes to rotation, any other mode to off.
int Toggled(int mode) { return mode == OFF ? ROT : OFF; }

std::string LineOf(const std::vector<std::string> &block, const std::string &keyword) {
    for (const std::string &l : block)
        if (l.rfind(keyword + " ", 0) == 0) return l;
    return "no " + keyword + " line";
}

class KeyDispatch : public BenchTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyDispatch, TakesAndDoesAsTheRowSays) {
    const KeyCase &c = GetParam();
    Load(std::string("V:") + c.craft + "\n  RCSMODE " + std::to_string(c.mode) + "\nEND\n");
    sim->RefuseAttitudeModeChanges(c.simulator == REFUSES);
    for (DWORD t : c.toggled) EXPECT_TRUE(sim->ToggleKey(t));
    const std::vector<std::string> before = SavedBlock("V");

    EXPECT_EQ(sim->Key("V", c.key, c.event == PRESS, c.held), c.taken ? 1 : 0);

    std::vector<std::string> calls;  // what the module asked of the simulator for the key
    if (c.does == ATTITUDE || c.does == ASKS)
        calls = {"GetAttitudeMode [] -> " + std::to_string(c.mode),
                 "SetAttitudeMode [" + std::to_string(Toggled(c.mode)) + "] -> " +
                     (c.does == ATTITUDE ? "true" : "false")};
    EXPECT_EQ(Calls("ovcConsumeBufferedKey", 0, "V"), calls);
    EXPECT_EQ(V("V").attitude_mode, c.does == ATTITUDE ? Toggled(c.mode) : c.mode);
    const std::vector<std::string> after = SavedBlock("V");
    EXPECT_EQ(LineOf(after, "DOCK"), c.does == DOCK ? "DOCK 3 0.0000" : LineOf(before, "DOCK"));
    if (c.does == NOTHING || c.does == ASKS) {
        EXPECT_EQ(after, before);
    }
    if (c.does == ASKS) {  // nothing is left over: once the simulator accepts, the key is taken
        sim->RefuseAttitudeModeChanges(false);
        EXPECT_EQ(sim->Key("V", c.key, c.event == PRESS, c.held), 1);
    }
}

std::string KeyName(DWORD key) {
    switch (key) {
    case K: return "K";
    case G: return "G";
    case H: return "H";
    case DIVIDE: return "Divide";
    case LSHIFT: return "LShift";
    case RSHIFT: return "RShift";
    case LCONTROL: return "LControl";
    case RCONTROL: return "RControl";
    case LALT: return "LAlt";
    case RALT: return "RAlt";
    }
    return "Key" + std::to_string(key);
}

// "Corvane_LControlDivide_FromOff_Refused": the row's test name (a row named twice fails
// the whole table) and what a failure prints of it.
std::string RowName(const KeyCase &c) {
    static const char *const MODE[] = {"Off", "Rot", "Lin"};
    std::string name = std::string(c.craft) + "_";
    for (DWORD m : c.held) name += KeyName(m);
    for (DWORD t : c.toggled) name += KeyName(t) + "Toggled";
    name += KeyName(c.key) + (c.event == RELEASE ? "Released" : "") + "_From" + MODE[c.mode];
    if (c.simulator == REFUSES) name += "_Refused";
    return name;
}
void PrintTo(const KeyCase &c, std::ostream *out) { *out << RowName(c); }

std::string TestName(const ::testing::TestParamInfo<KeyCase> &row) { return RowName(row.param); }

INSTANTIATE_TEST_SUITE_P(BothCraft, KeyDispatch, ::testing::ValuesIn(CASES), TestName);

}  // namespace
