// The heavy ship's creation as the simulator sees it: construction defines the two
// animations, then the class set-up makes every call below, in this order, with these
// values, whatever the configuration file holds.
#include "bench_fixture.h"

namespace {

const char *const CONSTRUCTION[] = {
    R"(VESSEL ["Corvane-1",1])",
    R"(VESSEL2 ["Corvane-1",1])",
    R"(RegisterAnimSequence [0] -> 0)",
    R"(AddAnimComp [0,{"grp":[55],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[-10.959433,4.865375,-38.4478],"axis":[0,0,1],"angle":1.5707963705062866,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(AddAnimComp [0,{"grp":[54],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[10.959433,4.865375,-38.4478],"axis":[0,0,1],"angle":-1.5707963705062866,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(RegisterAnimSequence [0] -> 1)",
    R"(AddAnimComp [1,{"grp":[48],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[20.470577,-3.162665,-39.481308],"axis":[0,0,1],"angle":6.2831854820251465,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
    R"(AddAnimComp [1,{"grp":[63],"ngrp":1,"state0":0,"state1":1,"trans":{"ref":[-20.765787,-3.179218,-39.071167],"axis":[0,0,1],"angle":-6.2831854820251465,"nmesh":0,"ngrp":0,"transform":1}}] -> true)",
};

#define CONTRAIL_SPEC                                                                                          \
    R"({"flags":0,"srcsize":1,"srcrate":10,"v0":150,"srcspread":0.1,"lifetime":3.5,"growthrate":4,"atmslowdown":3,)" \
    R"("ltype":0,"levelmap":4,"lmin":0,"lmax":2,"atmsmap":2,"amin":0.0001,"amax":1,"tex":null})"
#define TH(pos, dir, max, tank, n) \
    "CreateThruster [" pos "," dir "," max ",\"tank:" tank "\",400000,0,101400] -> \"thruster:" n "\""
#define LAMP(th, pos, colour, n) \
    "AddExhaust [\"thruster:" th "\",1.5,1.5," pos ",[0,0,-1],\"texture:KRV_Strobe_" colour "\"] -> " n
#define FLAME(th, pos, n) "AddExhaust [\"thruster:" th "\",2,2," pos ",[0,0,-1],\"texture:KRV_Strobe_Red\"] -> " n
#define NOZZLE1 "[20.394142,-3.056613,-48.924095]"
#define NOZZLE2 "[20.394138,-3.05659,-32.351532]"
#define NOZZLE3 "[-20.394138,-3.05659,-32.351532]"
#define NOZZLE4 "[-20.394142,-3.056613,-48.924095]"

const char *const SET_UP[] = {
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
    R"(CreatePropellantResource [10000,-1,1] -> "tank:1")",
    R"(CreatePropellantResource [700,-1,1] -> "tank:2")",
    R"(CreatePropellantResource [100,-1,1] -> "tank:3")",
    R"(oapiRegisterExhaustTexture ["KRV_Strobe_Red"] -> "texture:KRV_Strobe_Red")",
    R"(oapiRegisterExhaustTexture ["KRV_Strobe_Green"] -> "texture:KRV_Strobe_Green")",
    R"(oapiRegisterExhaustTexture ["KRV_Strobe_White"] -> "texture:KRV_Strobe_White")",
    R"(oapiRegisterExhaustTexture ["KRV_Strobe_Blue"] -> "texture:KRV_Strobe_Blue")",
    // lamp dummies th_strobe[0..3], contrail dummy
    TH("[0,0,0]", "[0,0,1]", "1", "3", "1"),
    TH("[0,0,0]", "[0,0,-1]", "1", "3", "2"),
    TH("[0,0,0]", "[0,0,1]", "1", "3", "3"),
    TH("[0,0,0]", "[0,0,-1]", "1", "3", "4"),
    TH("[0,0,0]", "[0,0,1]", "0.01", "3", "5"),
    LAMP("1", "[48.221127,16.9216,-93.090912]", "White", "0"),
    LAMP("1", "[-48.221127,16.9216,-93.090912]", "White", "1"),
    LAMP("1", "[0,10.06636,56.427433]", "White", "2"),
    LAMP("1", "[-5.769361,-9.096698,54.754463]", "White", "3"),
    LAMP("1", "[5.769361,-9.096698,54.754463]", "White", "4"),
    LAMP("1", "[0,-13.304461,4.66682]", "White", "5"),
    LAMP("1", "[26.905624,-3.408213,-21.215668]", "White", "6"),
    LAMP("1", "[-26.775415,-3.408274,-21.215681]", "White", "7"),
    LAMP("2", "[45.277615,-12.800904,-59.492371]", "Green", "8"),
    LAMP("3", "[-45.277615,-12.800904,-59.492371]", "Red", "9"),
    LAMP("4", "[-5.255851,4.109839,-84.963249]", "Blue", "10"),
    LAMP("4", "[0,-2.683863,-31.492537]", "Blue", "11"),
    R"(AddExhaustStream ["thruster:5",[-45.277615,-12.800904,-59.492371],)" CONTRAIL_SPEC R"(] -> "stream:1")",
    R"(AddExhaustStream ["thruster:5",[45.277615,-12.800904,-59.492371],)" CONTRAIL_SPEC R"(] -> "stream:2")",
    R"(AddExhaustStream ["thruster:5",[-48.221127,16.9216,-93.090912],)" CONTRAIL_SPEC R"(] -> "stream:3")",
    R"(AddExhaustStream ["thruster:5",[48.221127,16.9216,-93.090912],)" CONTRAIL_SPEC R"(] -> "stream:4")",
    // main engine
    TH("[0,0,0]", "[0,0,1]", "65000000", "1", "6"),
    R"(CreateThrusterGroup [["thruster:6"],1,0] -> "group:1")",
    FLAME("6", NOZZLE1, "12"), FLAME("6", NOZZLE2, "13"), FLAME("6", NOZZLE3, "14"), FLAME("6", NOZZLE4, "15"),
    // retro engine
    TH("[0,0,0]", "[0,0,-1]", "65000000", "1", "7"),
    R"(CreateThrusterGroup [["thruster:7"],1,1] -> "group:2")",
    FLAME("7", NOZZLE1, "16"), FLAME("7", NOZZLE2, "17"), FLAME("7", NOZZLE3, "18"), FLAME("7", NOZZLE4, "19"),
    // hover engines, all flames on the first
    TH("[28,0,-78]", "[0,1,0]", "770000", "1", "8"),
    TH("[28,0,78]", "[0,1,0]", "770000", "1", "9"),
    TH("[-28,0,-78]", "[0,1,0]", "770000", "1", "10"),
    TH("[-28,0,78]", "[0,1,0]", "770000", "1", "11"),
    R"(CreateThrusterGroup [["thruster:8","thruster:9","thruster:10","thruster:11"],4,2] -> "group:3")",
    FLAME("8", NOZZLE1, "20"), FLAME("8", NOZZLE2, "21"), FLAME("8", NOZZLE3, "22"), FLAME("8", NOZZLE4, "23"),
    // pitch
    TH("[0,0,93]", "[0,1,0]", "70000", "2", "12"),
    TH("[0,0,-93]", "[0,-1,0]", "70000", "2", "13"),
    TH("[0,0,93]", "[0,-1,0]", "70000", "2", "14"),
    TH("[0,0,-93]", "[0,1,0]", "70000", "2", "15"),
    R"(CreateThrusterGroup [["thruster:12","thruster:13"],2,3] -> "group:4")",
    R"(CreateThrusterGroup [["thruster:14","thruster:15"],2,4] -> "group:5")",
    // yaw
    TH("[0,0,93]", "[-1,0,0]", "70000", "2", "16"),
    TH("[0,0,-93]", "[1,0,0]", "70000", "2", "17"),
    TH("[0,0,93]", "[1,0,0]", "70000", "2", "18"),
    TH("[0,0,-93]", "[-1,0,0]", "70000", "2", "19"),
    R"(CreateThrusterGroup [["thruster:16","thruster:17"],2,5] -> "group:6")",
    R"(CreateThrusterGroup [["thruster:18","thruster:19"],2,6] -> "group:7")",
    // bank
    TH("[93,0,0]", "[0,1,0]", "70000", "2", "20"),
    TH("[-93,0,0]", "[0,-1,0]", "70000", "2", "21"),
    TH("[-93,0,0]", "[0,1,0]", "70000", "2", "22"),
    TH("[93,0,0]", "[0,-1,0]", "70000", "2", "23"),
    R"(CreateThrusterGroup [["thruster:20","thruster:21"],2,7] -> "group:8")",
    R"(CreateThrusterGroup [["thruster:22","thruster:23"],2,8] -> "group:9")",
    // translation pairs through th_rcs[12] and th_rcs[13]: up/down, right/left, forward/back
    TH("[0,0,0]", "[0,1,0]", "70000", "2", "24"),
    TH("[0,0,0]", "[0,-1,0]", "70000", "2", "25"),
    R"(CreateThrusterGroup [["thruster:24"],1,11] -> "group:10")",
    R"(CreateThrusterGroup [["thruster:25"],1,12] -> "group:11")",
    TH("[0,0,0]", "[1,0,0]", "70000", "2", "26"),
    TH("[0,0,0]", "[-1,0,0]", "70000", "2", "27"),
    R"(CreateThrusterGroup [["thruster:26"],1,9] -> "group:12")",
    R"(CreateThrusterGroup [["thruster:27"],1,10] -> "group:13")",
    TH("[0,0,0]", "[0,0,1]", "140000", "2", "28"),
    TH("[0,0,0]", "[0,0,-1]", "140000", "2", "29"),
    R"(CreateThrusterGroup [["thruster:28"],1,13] -> "group:14")",
    R"(CreateThrusterGroup [["thruster:29"],1,14] -> "group:15")",
    // mesh last
    R"(oapiLoadMeshGlobal ["Corvane"] -> "mesh:Corvane")",
    R"(AddMesh ["mesh:Corvane",null] -> 0)",
};

std::vector<std::string> Lines(const char *const *begin, const char *const *end) {
    return std::vector<std::string>(begin, end);
}

class CorvaneSetUp : public BenchTest {};

TEST_F(CorvaneSetUp, ConstructionDefinesBothAnimations) {
    Load("Corvane-1:Corvane\nEND\n");
    EXPECT_EQ(Calls("ovcInit", 0, "Corvane-1"), Lines(std::begin(CONSTRUCTION), std::end(CONSTRUCTION)));
}

TEST_F(CorvaneSetUp, MakesEveryCallInOrder) {
    Load("Corvane-1:Corvane\nEND\n");
    EXPECT_EQ(Calls("ovcSetClassCaps", 0, "Corvane-1"), Lines(std::begin(SET_UP), std::end(SET_UP)));
}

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
    Load("Corvane-1:Corvane\nEND\n");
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
    ASSERT_EQ(s.groups.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); i++) {
        EXPECT_EQ(s.groups[i].type, rows[i].type) << "group " << i;
        EXPECT_EQ(s.groups[i].thrusters, rows[i].members) << "group " << i;
    }
    // the tanks start full
    for (const vbench::Tank &t : s.tanks) EXPECT_EQ(t.mass, t.max_mass);
}

// Every engine shows its four flames at the same nozzles; the hover engines' all hang on
// the first of them. No lamp shows until the strobes light one.
TEST_F(CorvaneSetUp, FlamesShowWithTheirEngines) {
    for (int group : {THGROUP_MAIN, THGROUP_RETRO, THGROUP_HOVER}) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        Load("Corvane-1:Corvane\nEND\n");
        sim->SetGroupLevel("Corvane-1", group, 1.0);
        const vbench::VesselState &s = V("Corvane-1");
        std::vector<std::string> shown;
        for (const vbench::Exhaust &x : s.exhausts)
            if (s.shows(x)) shown.push_back(vbench::json::Vector(x.pos) + " " + x.texture);
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "[20.394142,-3.056613,-48.924095] KRV_Strobe_Red", "[20.394138,-3.05659,-32.351532] KRV_Strobe_Red",
                             "[-20.394138,-3.05659,-32.351532] KRV_Strobe_Red", "[-20.394142,-3.056613,-48.924095] KRV_Strobe_Red"}))
            << "group " << group;
        for (const vbench::ParticleStream &p : s.streams) EXPECT_FALSE(s.runs(p));
    }
}

}  // namespace
