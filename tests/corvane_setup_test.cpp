// The heavy ship's creation as the simulator sees it: construction defines the two
// animations, then the class set-up makes every call below, in this order, with these
// values, whatever the configuration file holds.
#include "bench_fixture.h"
#include "set_up_calls.h"

namespace {

using namespace set_up_calls;

// The animations as text, compared whole, so each digit counts. Sequence 0 turns groups 55 and 54
// a quarter turn in opposite senses about mirrored points; sequence 1 turns groups 48 and 63
// through one full turn, so its state 1 looks like its state 0. The angles are pi/2 and 2 pi
// rounded to single precision: an angle kept in double precision would print 1.5707963267948966
// instead of 1.5707963705062866 and fail.
const std::vector<std::string> CONSTRUCTION = {
    Constructed("VESSEL", "Corvane-1"),
    Constructed("VESSEL2", "Corvane-1"),
    R"(RegisterAnimSequence [0] -> 0)",
    R"(AddAnimComp [0,{"grp":[55],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[-10.959433,4.865375,-38.4478],"axis":[0,0,1],"angle":1.5707963705062866,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(AddAnimComp [0,{"grp":[54],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[10.959433,4.865375,-38.4478],"axis":[0,0,1],"angle":-1.5707963705062866,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(RegisterAnimSequence [0] -> 1)",
    R"(AddAnimComp [1,{"grp":[48],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[20.470577,-3.162665,-39.481308],"axis":[0,0,1],"angle":6.2831854820251465,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(AddAnimComp [1,{"grp":[63],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[-20.765787,-3.179218,-39.071167],"axis":[0,0,1],"angle":-6.2831854820251465,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
};

// One specification shared by all four contrail streams. The two raw literals join into one string
// with no blank or line break between them, which the exact text comparison needs.
const char *const CONTRAIL =
    R"({"flags":0,"srcsize":1,"srcrate":10,"v0":150,"srcspread":0.1,"lifetime":3.5,"growthrate":4,"atmslowdown":3,)"
    R"("ltype":0,"levelmap":4,"lmin":0,"lmax":2,"atmsmap":2,"amin":0.0001,"amax":1,"tex":null})";
// Nozzles 1 and 4 mirror each other across the ship, as do 2 and 3. The front and rear pairs
// differ slightly even in x and y (20.394138 against 20.394142), so they must not be rounded to a
// common value. The main, retro and hover flames all use these four.
const char *const NOZZLE1 = "[20.394142,-3.056613,-48.924095]";
const char *const NOZZLE2 = "[20.394138,-3.05659,-32.351532]";
const char *const NOZZLE3 = "[-20.394138,-3.05659,-32.351532]";
const char *const NOZZLE4 = "[-20.394142,-3.056613,-48.924095]";

// Handles are numbered by creation, so the order here is part of the expected values. Tanks,
// thrusters and groups count from 1, each in its own series, while exhausts count from 0. For
// example, the main engine draws on tank 1 and becomes thruster 6 after the five dummies;
// Group({6}, 0, 1) then makes it group 1, of type 0. One thruster added early shifts each later
// thruster number, and with it the groups and exhausts that name those thrusters.
const std::vector<std::string> SET_UP = {
    // airframe
    "SetSize [93.4]",
    "SetEmptyMass [100000]",
    "SetCW [0.09,0.09,2,1.4]",
    "SetWingAspect [0.7]",
    "SetWingEffectiveness [2.8]",
    "SetCrossSections [[3144.23,6818.01,1057.05]]",
    "SetPMI [[2236.34,2353.7,186.73]]",
    "SetRotDrag [[1.5,1.5,1.5]]",
    "SetSurfaceFrictionCoeff [0.07,0.4]",
    "SetTrimScale [0.05]",
    "SetCameraOffset [[0,8.023972,62.757862]]",
    R"(SetLiftCoeffFunc ["function"])",
    "SetDockParams [[0,-2.683863,-30.535599],[0,1,0],[0,0,1]]",
    "SetTouchdownPoints [[0,-16.842775,85],[-12.784007,-16.842775,-85],[12.784007,-16.842775,-85]]",
    "EnableTransponder [true]",
    "InitNavRadios [4]",
    // tanks: main, attitude, lamps and contrails
    Tank("10000", 1),
    Tank("700", 2),
    Tank("100", 3),
    ExhaustTexture(RED),
    ExhaustTexture(GREEN),
    ExhaustTexture(WHITE),
    ExhaustTexture(BLUE),
    // lamp dummies th_strobe[0..3], contrail dummy, of 0 N: a lit lamp lifts no landed ship
    Thruster("[0,0,0]", "[0,0,1]",  "0",    3, 1),
    Thruster("[0,0,0]", "[0,0,-1]", "0",    3, 2),
    Thruster("[0,0,0]", "[0,0,1]",  "0",    3, 3),
    Thruster("[0,0,0]", "[0,0,-1]", "0",    3, 4),
    Thruster("[0,0,0]", "[0,0,1]",  "0",    3, 5),
    Exhaust(1, "1.5", "1.5", "[48.221127,16.9216,-93.090912]",     "[0,0,-1]", WHITE, 0),
    Exhaust(1, "1.5", "1.5", "[-48.221127,16.9216,-93.090912]",    "[0,0,-1]", WHITE, 1),
    Exhaust(1, "1.5", "1.5", "[0,10.06636,56.427433]",             "[0,0,-1]", WHITE, 2),
    Exhaust(1, "1.5", "1.5", "[-5.769361,-9.096698,54.754463]",    "[0,0,-1]", WHITE, 3),
    Exhaust(1, "1.5", "1.5", "[5.769361,-9.096698,54.754463]",     "[0,0,-1]", WHITE, 4),
    Exhaust(1, "1.5", "1.5", "[0,-13.304461,4.66682]",             "[0,0,-1]", WHITE, 5),
    Exhaust(1, "1.5", "1.5", "[26.905624,-3.408213,-21.215668]",   "[0,0,-1]", WHITE, 6),
    Exhaust(1, "1.5", "1.5", "[-26.775415,-3.408274,-21.215681]",  "[0,0,-1]", WHITE, 7),
    Exhaust(2, "1.5", "1.5", "[45.277615,-12.800904,-59.492371]",  "[0,0,-1]", GREEN, 8),
    Exhaust(3, "1.5", "1.5", "[-45.277615,-12.800904,-59.492371]", "[0,0,-1]", RED,   9),
    Exhaust(4, "1.5", "1.5", "[-5.255851,4.109839,-84.963249]",    "[0,0,-1]", BLUE,  10),
    Exhaust(4, "1.5", "1.5", "[0,-2.683863,-31.492537]",           "[0,0,-1]", BLUE,  11),
    Stream(5, "[-45.277615,-12.800904,-59.492371]", CONTRAIL, 1),
    Stream(5, "[45.277615,-12.800904,-59.492371]",  CONTRAIL, 2),
    Stream(5, "[-48.221127,16.9216,-93.090912]",    CONTRAIL, 3),
    Stream(5, "[48.221127,16.9216,-93.090912]",     CONTRAIL, 4),
    // main engine
    Thruster("[0,0,0]", "[0,0,1]", "65000000", 1, 6),
    Group({6}, 0, 1),
    Exhaust(6, "2", "2", NOZZLE1, "[0,0,-1]", RED, 12),
    Exhaust(6, "2", "2", NOZZLE2, "[0,0,-1]", RED, 13),
    Exhaust(6, "2", "2", NOZZLE3, "[0,0,-1]", RED, 14),
    Exhaust(6, "2", "2", NOZZLE4, "[0,0,-1]", RED, 15),
    // retro engine
    Thruster("[0,0,0]", "[0,0,-1]", "65000000", 1, 7),
    Group({7}, 1, 2),
    Exhaust(7, "2", "2", NOZZLE1, "[0,0,-1]", RED, 16),
    Exhaust(7, "2", "2", NOZZLE2, "[0,0,-1]", RED, 17),
    Exhaust(7, "2", "2", NOZZLE3, "[0,0,-1]", RED, 18),
    Exhaust(7, "2", "2", NOZZLE4, "[0,0,-1]", RED, 19),
    // hover engines, all flames on the first
    Thruster("[28,0,-78]",  "[0,1,0]", "770000", 1, 8),
    Thruster("[28,0,78]",   "[0,1,0]", "770000", 1, 9),
    Thruster("[-28,0,-78]", "[0,1,0]", "770000", 1, 10),
    Thruster("[-28,0,78]",  "[0,1,0]", "770000", 1, 11),
    Group({8, 9, 10, 11}, 2, 3),
    Exhaust(8, "2", "2", NOZZLE1, "[0,0,-1]", RED, 20),
    Exhaust(8, "2", "2", NOZZLE2, "[0,0,-1]", RED, 21),
    Exhaust(8, "2", "2", NOZZLE3, "[0,0,-1]", RED, 22),
    Exhaust(8, "2", "2", NOZZLE4, "[0,0,-1]", RED, 23),
    // pitch
    Thruster("[0,0,93]",  "[0,1,0]",  "70000", 2, 12),
    Thruster("[0,0,-93]", "[0,-1,0]", "70000", 2, 13),
    Thruster("[0,0,93]",  "[0,-1,0]", "70000", 2, 14),
    Thruster("[0,0,-93]", "[0,1,0]",  "70000", 2, 15),
    Group({12, 13}, 3, 4),
    Group({14, 15}, 4, 5),
    // yaw
    Thruster("[0,0,93]",  "[-1,0,0]", "70000", 2, 16),
    Thruster("[0,0,-93]", "[1,0,0]",  "70000", 2, 17),
    Thruster("[0,0,93]",  "[1,0,0]",  "70000", 2, 18),
    Thruster("[0,0,-93]", "[-1,0,0]", "70000", 2, 19),
    Group({16, 17}, 5, 6),
    Group({18, 19}, 6, 7),
    // bank
    Thruster("[93,0,0]",  "[0,1,0]",  "70000", 2, 20),
    Thruster("[-93,0,0]", "[0,-1,0]", "70000", 2, 21),
    Thruster("[-93,0,0]", "[0,1,0]",  "70000", 2, 22),
    Thruster("[93,0,0]",  "[0,-1,0]", "70000", 2, 23),
    Group({20, 21}, 7, 8),
    Group({22, 23}, 8, 9),
    // translation pairs through th_rcs[12] and th_rcs[13]: up/down, right/left, forward/back
    Thruster("[0,0,0]", "[0,1,0]",  "70000", 2, 24),
    Thruster("[0,0,0]", "[0,-1,0]", "70000", 2, 25),
    Group({24}, 11, 10),
    Group({25}, 12, 11),
    Thruster("[0,0,0]", "[1,0,0]",  "70000", 2, 26),
    Thruster("[0,0,0]", "[-1,0,0]", "70000", 2, 27),
    Group({26}, 9, 12),
    Group({27}, 10, 13),
    Thruster("[0,0,0]", "[0,0,1]",  "140000", 2, 28),
    Thruster("[0,0,0]", "[0,0,-1]", "140000", 2, 29),
    Group({28}, 13, 14),
    Group({29}, 14, 15),
    // mesh last
    LoadMesh("Corvane"),
    AddMesh("Corvane", 0),
};

// Adds nothing to the fixture, and in particular loads no ship: the tests below need one ship, two
// ships, or a fresh simulation for each engine.
class CorvaneSetUp : public BenchTest {};

// Equality of whole lists also catches extra calls. SET_UP contains no animation call, so moving
// these definitions into the class set-up would fail both this test and the next.
TEST_F(CorvaneSetUp, ConstructionDefinesBothAnimations) {
    Load("Corvane-1:Corvane\nEND\n");
    EXPECT_EQ(Calls("ovcInit", 0, "Corvane-1"), CONSTRUCTION);
}

// Swapping two thruster creations fails here even if the ship would fly the same, because the
// handles in the text would change places with them.
TEST_F(CorvaneSetUp, MakesEveryCallInOrder) {
    Load("Corvane-1:Corvane\nEND\n");
    EXPECT_EQ(Calls("ovcSetClassCaps", 0, "Corvane-1"), SET_UP);
}

// The lists can only be equal if handle numbers start again for each vessel: the second ship's
// first thruster is 1 again, not 30, although the first ship already has 29.
TEST_F(CorvaneSetUp, EveryVesselOfTheClassGetsTheSameDefinition) {
    Load("Corvane-1:Corvane\nEND\nCorvane-2:Corvane\nEND\n");
    std::vector<std::string> second = Calls("ovcSetClassCaps", 0, "Corvane-2");
    EXPECT_EQ(second, Calls("ovcSetClassCaps", 0, "Corvane-1"));
    // the second ship shares the simulator's one mesh and its textures
    EXPECT_EQ(V("Corvane-2").meshes.at(0).name, "Corvane");
}

// What the simulator holds afterwards: the overwritten translation slots left each
// group with its own thruster, and the handles read at each group's creation.
TEST_F(CorvaneSetUp, GroupsHoldTheThrustersOfTheirCreation) {
    // Created directly, without a scenario block, so that the tanks are still full for the check
    // at the end.
    sim->CreateVessel("Corvane-1", "Corvane");
    const vbench::VesselState &s = V("Corvane-1");
    struct Row {
        int type;
        std::vector<int> members;  // thruster indices, from 0
    } rows[] = {
        {THGROUP_MAIN, {5}},          {THGROUP_RETRO, {6}},          {THGROUP_HOVER, {7, 8, 9, 10}},
        {THGROUP_ATT_PITCHUP, {11, 12}}, {THGROUP_ATT_PITCHDOWN, {13, 14}}, {THGROUP_ATT_YAWLEFT, {15, 16}},
        {THGROUP_ATT_YAWRIGHT, {17, 18}}, {THGROUP_ATT_BANKLEFT, {19, 20}}, {THGROUP_ATT_BANKRIGHT, {21, 22}},
        {THGROUP_ATT_UP, {23}},       {THGROUP_ATT_DOWN, {24}},      {THGROUP_ATT_RIGHT, {25}},
        {THGROUP_ATT_LEFT, {26}},     {THGROUP_ATT_FORWARD, {27}},   {THGROUP_ATT_BACK, {28}},
    };
    // Stops the test on a mismatch, because the loop below indexes both lists with the same i and
    // would read past the end of a shorter one.
    ASSERT_EQ(s.groups.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); i++) {
        // Groups are listed in creation order, which is not the order of their type numbers: up,
        // type 11, stands at index 9, while right, type 9, stands at index 11.
        EXPECT_EQ(s.groups[i].type, rows[i].type) << "group " << i;
        // Members are one less than the handles in SET_UP: main engine handle 6 is index 5. Up,
        // right and forward pass through the same slot in turn, so a group that looked at the slot
        // later would show index 27 for up instead of 23.
        EXPECT_EQ(s.groups[i].thrusters, rows[i].members) << "group " << i;
    }
    // the tanks start full (a scenario's block empties them before its PRPLEVEL)
    for (const vbench::Tank &t : s.tanks) EXPECT_EQ(t.mass, t.max_mass);
}

// Every engine shows its four flames at the same nozzles; the hover engines' all hang on
// the first of them. No lamp shows until the strobes light one.
TEST_F(CorvaneSetUp, FlamesShowWithTheirEngines) {
    for (int group : {THGROUP_MAIN, THGROUP_RETRO, THGROUP_HOVER}) {
        // Each engine needs a fresh simulation. Otherwise the main group would still be at full
        // level during the retro pass, and eight flames would show instead of four.
        sim.reset(new vbench::Simulation(VB_ROOT));
        sim->CreateVessel("Corvane-1", "Corvane");
        // The level is set without running a frame, since the first step would light the red and
        // blue strobes and add their lamps to the list.
        sim->SetGroupLevel("Corvane-1", group, 1.0);
        // Taken anew in each pass, because the reset above destroys the simulation that an earlier
        // reference pointed into.
        const vbench::VesselState &s = V("Corvane-1");
        std::vector<std::string> shown;
        // Scans all 24 exhausts, the twelve lamps included, in creation order, which gives the
        // nozzle order expected below. The hover pass fires four thrusters but still yields four
        // flames, not sixteen, as only thruster 8 carries any.
        for (const vbench::Exhaust &x : s.exhausts)
            if (s.shows(x)) shown.push_back(vbench::json::Vector(x.pos) + " " + x.texture);
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "[20.394142,-3.056613,-48.924095] KRV_Strobe_Red", "[20.394138,-3.05659,-32.351532] KRV_Strobe_Red",
                             "[-20.394138,-3.05659,-32.351532] KRV_Strobe_Red", "[-20.394142,-3.056613,-48.924095] KRV_Strobe_Red"}))
            << "group " << group;
        // The contrails hang on thruster 5, which belongs to no group, so no engine level may
        // start them.
        for (const vbench::ParticleStream &p : s.streams) EXPECT_FALSE(s.runs(p));
    }
}

}  // namespace
