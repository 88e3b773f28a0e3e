#include "corvane.h"

#include "lift_model.h"
#include "thruster_row.h"

// ==============================================================
// Ship parameters
// ==============================================================

const double SHIP_SIZE = 93.4;        // mean radius [m]
const double EMPTY_MASS = 100000.0;   // [kg]
const double MAX_MAIN_FUEL = 10000.0; // main tank capacity [kg]
const double MAX_RCS_FUEL = 700.0;    // attitude tank capacity [kg]
const double MAX_STROBE_FUEL = 100.0; // lamp and contrail dummy tank capacity [kg]
const double FULL = -1.0;             // initial tank mass: filled to capacity
const double TANK_EFFICIENCY = 1.0;

const double MAX_MAIN_THRUST = 65000000.0;  // [N]
const double MAX_RETRO_THRUST = 65000000.0; // [N]
const double MAX_HOVER_THRUST = 770000.0;   // per engine [N]
const double MAX_RCS_THRUST = 70000.0;      // attitude thrusters, undocked [N]
const double DOCKED_RCS_THRUST = 700000.0;  // pitch and yaw thrusters while docked [N]
const double MAX_FB_THRUST = 2 * MAX_RCS_THRUST; // forward and back translation [N]
// The lamp and contrail dummies push nothing: the simulator lets a landed vessel take off in
// the first frame any force acts on it, however small, and a flame or a particle stream
// scales with its thruster's level, not its thrust, so a lamp shows all the same.
const double STROBE_THRUST = 0.0;           // lamp dummies [N]
const double CONTRAIL_THRUST = 0.0;         // contrail dummy [N]
const double ISP = 400000.0;                // vacuum specific impulse [m/s]
const double ISP_REF = 0.0;                 // thrust independent of ambient pressure
const double P_REF = 101400.0;              // reference pressure [Pa]

const double LAMP_SIZE = 1.5;         // length and width scale of a lamp
const double FLAME_SIZE = 2.0;        // length and width scale of an engine flame
const double CONTRAIL_SPEED = 100.0;  // airspeed above which contrails run [m/s]
const double ROTOR_RATE = 0.8;        // rotor turns per second
const double ROTOR_WRAP = 1.0;        // rotor state after which it restarts at 0

// ==============================================================
// Tables, in creation order
// ==============================================================

const VECTOR3 AFT = {{0.0, 0.0, -1.0}};  // every flame and lamp points aft

enum Colour { RED, GREEN, WHITE, BLUE };  // strobe textures, in registration order

using vessel_common::MAIN_TANK;
using vessel_common::RCS_TANK;
using vessel_common::STROBE_TANK;
using vessel_common::ThrusterRow;

// Lamp dummies th_strobe[0..3], then the contrail dummy: they only carry lamps and streams.
const ThrusterRow LAMP_DUMMIES[4] = {
    // position              direction             rating            tank
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0,  1.0}}, STROBE_THRUST,    STROBE_TANK},  // white
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0, -1.0}}, STROBE_THRUST,    STROBE_TANK},  // green
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0,  1.0}}, STROBE_THRUST,    STROBE_TANK},  // red
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0, -1.0}}, STROBE_THRUST,    STROBE_TANK},  // blue
};
const ThrusterRow CONTRAIL_DUMMY =
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0,  1.0}}, CONTRAIL_THRUST,  STROBE_TANK};

// Main and retro engines act through the origin.
const ThrusterRow MAIN_ENGINE =
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0,  1.0}}, MAX_MAIN_THRUST,  MAIN_TANK};
const ThrusterRow RETRO_ENGINE =
    {{{  0.0, 0.0,   0.0}}, {{0.0, 0.0, -1.0}}, MAX_RETRO_THRUST, MAIN_TANK};

// Placed symmetrically, so that a hover burn lifts without turning the ship.
const ThrusterRow HOVER_ENGINES[4] = {
    {{{ 28.0, 0.0, -78.0}}, {{0.0, 1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // starboard rear
    {{{ 28.0, 0.0,  78.0}}, {{0.0, 1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // starboard front
    {{{-28.0, 0.0, -78.0}}, {{0.0, 1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // port rear
    {{{-28.0, 0.0,  78.0}}, {{0.0, 1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // port front
};

struct Lamp {
    int slot;  // th_strobe index
    VECTOR3 pos;
    Colour colour;
};

const Lamp LAMPS[12] = {
    // slot  position                                   colour
    {0, {{ 48.221127,  16.9216,   -93.090912}}, WHITE},
    {0, {{-48.221127,  16.9216,   -93.090912}}, WHITE},
    {0, {{  0.0,       10.06636,   56.427433}}, WHITE},
    {0, {{ -5.769361,  -9.096698,  54.754463}}, WHITE},
    {0, {{  5.769361,  -9.096698,  54.754463}}, WHITE},
    {0, {{  0.0,      -13.304461,   4.66682 }}, WHITE},
    {0, {{ 26.905624,  -3.408213, -21.215668}}, WHITE},
    {0, {{-26.775415,  -3.408274, -21.215681}}, WHITE},
    {1, {{ 45.277615, -12.800904, -59.492371}}, GREEN},  // starboard
    {2, {{-45.277615, -12.800904, -59.492371}}, RED},    // port
    {3, {{ -5.255851,   4.109839, -84.963249}}, BLUE},   // stern
    {3, {{  0.0,       -2.683863, -31.492537}}, BLUE},   // just aft of the docking port
};

// Contrails start at the navigation lamps and the two rearmost upper white lamps.
const VECTOR3 CONTRAILS[4] = {
    {{-45.277615, -12.800904, -59.492371}},
    {{ 45.277615, -12.800904, -59.492371}},
    {{-48.221127,  16.9216,   -93.090912}},
    {{ 48.221127,  16.9216,   -93.090912}},
};

// Main, retro and hover engines all show their flames at these nozzles, pointing aft.
const VECTOR3 NOZZLES[4] = {
    {{ 20.394142, -3.056613, -48.924095}},
    {{ 20.394138, -3.05659,  -32.351532}},
    {{-20.394138, -3.05659,  -32.351532}},
    {{-20.394142, -3.056613, -48.924095}},
};


struct RcsThruster {
    int slot;  // th_rcs index
    ThrusterRow row;
};

struct RcsGroup {
    int slot;  // first of count consecutive th_rcs slots
    int count;
    THGROUP_TYPE type;
};

// Each stage creates its thrusters, then two groups from them. The translation pairs all
// pass through slots 12 and 13; the simulator copies a group's handles when it is made.
const int RCS_STAGES = 6;
const int RCS_STAGE_SIZE[RCS_STAGES] = {4, 4, 4, 2, 2, 2};  // pitch, yaw, bank, up/down, right/left, fwd/back

const RcsThruster RCS_THRUSTERS[18] = {
    // slot  position               direction            rating          tank
    { 8, {{{  0.0, 0.0,  93.0}}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // pitch up, nose
    { 9, {{{  0.0, 0.0, -93.0}}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // pitch up, tail
    {10, {{{  0.0, 0.0,  93.0}}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // pitch down, nose
    {11, {{{  0.0, 0.0, -93.0}}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // pitch down, tail
    { 4, {{{  0.0, 0.0,  93.0}}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // yaw left, nose
    { 5, {{{  0.0, 0.0, -93.0}}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // yaw left, tail
    { 6, {{{  0.0, 0.0,  93.0}}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // yaw right, nose
    { 7, {{{  0.0, 0.0, -93.0}}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // yaw right, tail
    { 0, {{{ 93.0, 0.0,   0.0}}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // bank left, starboard
    { 1, {{{-93.0, 0.0,   0.0}}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // bank left, port
    { 2, {{{-93.0, 0.0,   0.0}}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // bank right, port
    { 3, {{{ 93.0, 0.0,   0.0}}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // bank right, starboard
    {12, {{{  0.0, 0.0,   0.0}}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // translation up
    {13, {{{  0.0, 0.0,   0.0}}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // translation down
    {12, {{{  0.0, 0.0,   0.0}}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // translation right
    {13, {{{  0.0, 0.0,   0.0}}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST, RCS_TANK}},  // translation left
    {12, {{{  0.0, 0.0,   0.0}}, {{ 0.0,  0.0,  1.0}}, MAX_FB_THRUST,  RCS_TANK}},  // translation forward
    {13, {{{  0.0, 0.0,   0.0}}, {{ 0.0,  0.0, -1.0}}, MAX_FB_THRUST,  RCS_TANK}},  // translation back
};

const RcsGroup RCS_GROUPS[2 * RCS_STAGES] = {
    // slot count type
    { 8, 2, THGROUP_ATT_PITCHUP},
    {10, 2, THGROUP_ATT_PITCHDOWN},
    { 4, 2, THGROUP_ATT_YAWLEFT},
    { 6, 2, THGROUP_ATT_YAWRIGHT},
    { 0, 2, THGROUP_ATT_BANKLEFT},
    { 2, 2, THGROUP_ATT_BANKRIGHT},
    {12, 1, THGROUP_ATT_UP},
    {13, 1, THGROUP_ATT_DOWN},
    {12, 1, THGROUP_ATT_RIGHT},
    {13, 1, THGROUP_ATT_LEFT},
    {12, 1, THGROUP_ATT_FORWARD},
    {13, 1, THGROUP_ATT_BACK},
};

// Pitch and yaw thrusters, re-rated every step by docking state
const int PITCH_YAW[8] = {8, 9, 10, 11, 4, 5, 6, 7};

using vessel_common::NO_SLOT;
using vessel_common::STROBE_DARK;
using vessel_common::STROBE_FLASH;
const vessel_common::StrobeTest STROBE_SCHEDULE[vessel_common::STROBE_TESTS] = {
    // count  slots                level
    { 1, {2, 3},            STROBE_FLASH},  // red, blue
    {20, {2, 3},            STROBE_DARK },
    {10, {0, 3},            STROBE_FLASH},  // white, blue
    {30, {0, 3},            STROBE_DARK },
    {20, {1, NO_SLOT},      STROBE_FLASH},  // green
    {40, {1, NO_SLOT},      STROBE_DARK },
};
const vessel_common::StrobeSequencer strobes(STROBE_SCHEDULE);

const vessel_common::KeyRow<Corvane> Corvane::KEYS[1] = {
    {vessel_common::SC_K, &Corvane::ToggleDock},
};

// ==============================================================
// Construction
// ==============================================================

Corvane::Corvane(OBJHANDLE hVessel, int fmodel) : CurrentShell(hVessel, fmodel) {
    dock_status = DOCK_CLOSED;
    dock_proc = 0.0;
    rotor_proc = 0.0;
    DefineAnimations();
}

Corvane::~Corvane() {}

// ==============================================================
// Class set-up
// ==============================================================

void Corvane::SetClassCaps(FILEHANDLE) {
    PARTICLESTREAMSPEC contrail = {
        0,     // flags
        1.0,   // particle size at creation [m]
        10.0,  // generation rate [1/s]
        150.0, // emission speed [m/s]
        0.1,   // speed spread
        3.5,   // lifetime [s]
        4.0,   // growth rate [m/s]
        3.0,   // atmospheric slow-down
        PARTICLESTREAMSPEC::EMISSIVE,
        PARTICLESTREAMSPEC::LVL_PSQRT, 0.0, 2.0,
        PARTICLESTREAMSPEC::ATM_PLOG, 1e-4, 1.0,
        0,     // default particle texture
    };

    // physical parameters
    SetSize(SHIP_SIZE);
    SetEmptyMass(EMPTY_MASS);
    SetCW(0.09, 0.09, 2, 1.4);
    SetWingAspect(0.7);
    SetWingEffectiveness(2.8);
    SetCrossSections(_V(3144.23, 6818.01, 1057.05));
    SetPMI(_V(2236.34, 2353.7, 186.73));
    SetRotDrag(_V(1.5, 1.5, 1.5));
    SetSurfaceFrictionCoeff(0.07, 0.4);
    SetTrimScale(0.05);
    SetCameraOffset(_V(0.0, 8.023972, 62.757862));
    SetLiftCoeffFunc(LiftCoeff);
    SetDockParams(_V(0.0, -2.683863, -30.535599), _V(0.0, 1.0, 0.0), _V(0.0, 0.0, 1.0));
    SetTouchdownPoints(_V(0.0, -16.842775, 85.0),
                       _V(-12.784007, -16.842775, -85.0),
                       _V(12.784007, -16.842775, -85.0));
    EnableTransponder(true);
    InitNavRadios(4);

    // propellant resources
    ph_main = CreatePropellantResource(MAX_MAIN_FUEL, FULL, TANK_EFFICIENCY);
    ph_rcs = CreatePropellantResource(MAX_RCS_FUEL, FULL, TANK_EFFICIENCY);
    ph_strobe = CreatePropellantResource(MAX_STROBE_FUEL, FULL, TANK_EFFICIENCY);

    // strobe textures
    char tex_name[4][20] = {"KRV_Strobe_Red", "KRV_Strobe_Green", "KRV_Strobe_White", "KRV_Strobe_Blue"};
    SURFHANDLE tex[4];
    for (int i = 0; i < 4; i++) tex[i] = oapiRegisterExhaustTexture(tex_name[i]);

    const PROPELLANT_HANDLE tank[] = {ph_main, ph_rcs, ph_strobe};
    auto thruster = [&](const ThrusterRow &r) {
        return CreateThruster(r.pos, r.dir, r.maxth, tank[r.tank], ISP, ISP_REF, P_REF);
    };

    // lamp and contrail dummies
    for (int i = 0; i < 4; i++) th_strobe[i] = thruster(LAMP_DUMMIES[i]);
    th_contrail = thruster(CONTRAIL_DUMMY);

    for (const Lamp &lamp : LAMPS)
        AddExhaust(th_strobe[lamp.slot], LAMP_SIZE, LAMP_SIZE, lamp.pos, AFT, tex[lamp.colour]);
    for (const VECTOR3 &pos : CONTRAILS)
        AddExhaustStream(th_contrail, pos, &contrail);

    // main engine
    th_main = thruster(MAIN_ENGINE);
    thg_main = CreateThrusterGroup(&th_main, 1, THGROUP_MAIN);
    for (const VECTOR3 &pos : NOZZLES)
        AddExhaust(th_main, FLAME_SIZE, FLAME_SIZE, pos, AFT, tex[RED]);

    // retro engine
    th_retro = thruster(RETRO_ENGINE);
    thg_retro = CreateThrusterGroup(&th_retro, 1, THGROUP_RETRO);
    for (const VECTOR3 &pos : NOZZLES)
        AddExhaust(th_retro, FLAME_SIZE, FLAME_SIZE, pos, AFT, tex[RED]);

    // hover engines: every flame hangs on the first
    for (int i = 0; i < 4; i++) th_hover[i] = thruster(HOVER_ENGINES[i]);
    thg_hover = CreateThrusterGroup(th_hover, 4, THGROUP_HOVER);
    for (const VECTOR3 &pos : NOZZLES)
        AddExhaust(th_hover[0], FLAME_SIZE, FLAME_SIZE, pos, AFT, tex[RED]);

    // attitude and translation thrusters
    const RcsThruster *th = RCS_THRUSTERS;
    const RcsGroup *grp = RCS_GROUPS;
    for (int stage = 0; stage < RCS_STAGES; stage++) {
        for (int i = 0; i < RCS_STAGE_SIZE[stage]; i++, th++)
            th_rcs[th->slot] = thruster(th->row);
        for (int i = 0; i < 2; i++, grp++)
            CreateThrusterGroup(th_rcs + grp->slot, grp->count, grp->type);
    }

    // visual
    AddMesh(oapiLoadMeshGlobal("Corvane"));
}

// ==============================================================
// Time step
// ==============================================================

void Corvane::Timestep(double, double) {
    double rotor_inc = oapiGetSimStep() * ROTOR_RATE;

    SetThrusterLevel(th_contrail, GetAirspeed() > CONTRAIL_SPEED ? 1.0 : 0.0);

    if (rotor_proc > ROTOR_WRAP) rotor_proc = 0.0;
    rotor_proc = rotor_inc + rotor_proc;
    SetAnimState(anim_rotor, rotor_proc);

    // unlimited propellant
    SetPropellantMass(ph_main, MAX_MAIN_FUEL);
    SetPropellantMass(ph_rcs, MAX_RCS_FUEL);
    SetPropellantMass(ph_strobe, MAX_STROBE_FUEL);

    double rating = DockingStatus(0) ? DOCKED_RCS_THRUST : MAX_RCS_THRUST;
    for (int slot : PITCH_YAW) SetThrusterMax0(th_rcs[slot], rating);

    strobes.Step(*this, th_strobe, 4);

    DockStep();
}
