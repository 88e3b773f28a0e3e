#include "pipit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pipit_aero.h"

namespace {

// ==============================================================
// The Pipit's figures
// ==============================================================

const double SIZE = 3.0;                // mean radius [m]
const double EMPTY_MASS = 2200.0;       // [kg]
const double FUEL_MASS = 800.0;         // [kg]
const double ISP = 3000.0;              // specific impulse of every engine [m/s]
const double MAIN_THRUST = 18e3;        // [N]
const double HOVER_THRUST = 16e3;       // each of two [N]
const double RCS_THRUST = 300.0;        // [N]
const double HOVER_HOLD_LEVEL = 0.92;   // the two hover engines carry 3000 kg at 1 g
const double GLIDE_AOA = 8.0 * RAD;     // the angle of attack of the best glide [rad]
const double GLIDE_GAIN = 5.0;          // elevator level per rad off that angle
const VECTOR3 CROSS_SECTIONS = {{4.6, 11.0, 2.9}};  // [m²]
const VECTOR3 PMI = {{2.2, 2.5, 0.9}};              // principal moments of inertia over mass [m²]

// The hull is 5 m long, 2.4 m wide at its tail and 1 m high, with a flat belly at y = -0.5.
const VECTOR3 MAIN_POS = {{0.0, 0.0, -2.5}};  // the tail's face
const VECTOR3 HOVER_POS[2] = {{{-0.7, -0.5, 0.0}}, {{0.7, -0.5, 0.0}}};  // under the belly
const VECTOR3 PADS[3] = {{{0.0, -0.5, 2.0}}, {{-1.0, -0.5, -2.0}}, {{1.0, -0.5, -2.0}}};
const VECTOR3 CAMERA = {{0.0, 0.3, 1.6}};

// The cargo hook between the hover engines: a load hangs from it nose forward.
const VECTOR3 HOOK_POS = {{0.0, -0.5, 0.0}};
const VECTOR3 HOOK_DIR = {{0.0, -1.0, 0.0}};
const VECTOR3 HOOK_ROT = {{0.0, 0.0, 1.0}};
const char *const HOOK_ID = "PIPHOOK";  // the simulator keeps 8 characters

// The attitude thrusters in pairs, one pair a group: a pair turns the craft about its centre.
struct RcsRow {
    VECTOR3 pos;
    VECTOR3 dir;
    THGROUP_TYPE group;
};
const RcsRow RCS[8] = {
    //  position              direction
    {{{ 0.0, 0.0,  2.3}}, {{ 0.0,  1.0, 0.0}}, THGROUP_ATT_PITCHUP},
    {{{ 0.0, 0.0, -2.3}}, {{ 0.0, -1.0, 0.0}}, THGROUP_ATT_PITCHUP},
    {{{ 0.0, 0.0,  2.3}}, {{ 0.0, -1.0, 0.0}}, THGROUP_ATT_PITCHDOWN},
    {{{ 0.0, 0.0, -2.3}}, {{ 0.0,  1.0, 0.0}}, THGROUP_ATT_PITCHDOWN},
    {{{ 0.0, 0.0,  2.3}}, {{-1.0,  0.0, 0.0}}, THGROUP_ATT_YAWLEFT},
    {{{ 0.0, 0.0, -2.3}}, {{ 1.0,  0.0, 0.0}}, THGROUP_ATT_YAWLEFT},
    {{{ 0.0, 0.0,  2.3}}, {{ 1.0,  0.0, 0.0}}, THGROUP_ATT_YAWRIGHT},
    {{{ 0.0, 0.0, -2.3}}, {{-1.0,  0.0, 0.0}}, THGROUP_ATT_YAWRIGHT},
};

// The keys the Pipit takes, by their scan codes.
struct KeyRow {
    DWORD key;
    void (Pipit::*action)();
};

// The scenario line that says the hover engines are held.
char HOVER_HOLD_ITEM[] = "HOVERHOLD";

}  // namespace

Pipit::Pipit(OBJHANDLE hVessel, int fmodel) : VESSEL3(hVessel, fmodel) {}

void Pipit::clbkSetClassCaps(FILEHANDLE) {
    // physical parameters
    SetSize(SIZE);
    SetEmptyMass(EMPTY_MASS);
    SetCrossSections(CROSS_SECTIONS);
    SetPMI(PMI);
    SetTouchdownPoints(PADS[0], PADS[1], PADS[2]);
    SetCameraOffset(CAMERA);

    // aerodynamics: airfoils and the elevator
    pipit::SetUpAerodynamics(*this);

    // cargo hook, a point at which a child vessel hangs
    hook = CreateAttachment(false, HOOK_POS, HOOK_DIR, HOOK_ROT, HOOK_ID);

    // propellant resource
    tank = CreatePropellantResource(FUEL_MASS);

    // main engine
    main_engine = CreateThruster(MAIN_POS, _V(0, 0, 1), MAIN_THRUST, tank, ISP);
    CreateThrusterGroup(&main_engine, 1, THGROUP_MAIN);
    AddExhaust(main_engine, 3.0, 0.5, MAIN_POS, _V(0, 0, -1));

    // hover engines
    for (int i = 0; i < 2; i++)
        hover_engines[i] = CreateThruster(HOVER_POS[i], _V(0, 1, 0), HOVER_THRUST, tank, ISP);
    CreateThrusterGroup(hover_engines, 2, THGROUP_HOVER);
    for (int i = 0; i < 2; i++) AddExhaust(hover_engines[i], 2.0, 0.4, HOVER_POS[i], _V(0, -1, 0));

    // attitude thrusters
    for (int i = 0; i < 8; i += 2) {
        THRUSTER_HANDLE pair[2];
        for (int j = 0; j < 2; j++)
            pair[j] = CreateThruster(RCS[i + j].pos, RCS[i + j].dir, RCS_THRUST, tank, ISP);
        CreateThrusterGroup(pair, 2, RCS[i].group);
    }

    // mesh
    AddMesh(oapiLoadMeshGlobal("Pipit"));
}

void Pipit::clbkLoadStateEx(FILEHANDLE scn, void *status) {
    const size_t n = sizeof HOVER_HOLD_ITEM - 1;
    char *line;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!std::strncmp(line, HOVER_HOLD_ITEM, n))
            hover_hold = std::atoi(line + n) != 0;
        else
            ParseScenarioLineEx(line, status);
    }
}

void Pipit::clbkSaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    char on[] = "1";
    if (hover_hold) oapiWriteScenario_string(scn, HOVER_HOLD_ITEM, on);
}

void Pipit::clbkPreStep(double, double, double) {
    if (hover_hold)
        for (THRUSTER_HANDLE th : hover_engines) SetThrusterLevel(th, HOVER_HOLD_LEVEL);
    // a positive elevator level pitches the nose up
    if (glide_hold && !GroundContact())
        SetControlSurfaceLevel(AIRCTRL_ELEVATOR,
                               std::clamp(GLIDE_GAIN * (GLIDE_AOA - GetAOA()), -1.0, 1.0));
}

int Pipit::clbkConsumeBufferedKey(DWORD key, bool down, char *) {
    static const KeyRow KEYS[] = {
        {0x23, &Pipit::ToggleHoverHold},  // H
        {0x22, &Pipit::ToggleGlideHold},  // G
    };
    if (!down) return 0;
    for (const KeyRow &row : KEYS)
        if (row.key == key) {
            (this->*row.action)();
            return 1;
        }
    return 0;
}

void Pipit::ToggleHoverHold() {
    hover_hold = !hover_hold;
    if (!hover_hold)
        for (THRUSTER_HANDLE th : hover_engines) SetThrusterLevel(th, 0.0);
}

void Pipit::ToggleGlideHold() {
    glide_hold = !glide_hold;
    if (!glide_hold) SetControlSurfaceLevel(AIRCTRL_ELEVATOR, 0.0);
}

int Pipit::clbkGeneric(int msgid, int, void *) {
    if (msgid == PIPIT_MSG_HOOK_LOADED) return GetAttachmentStatus(hook) ? 1 : 0;
    return 0;
}
