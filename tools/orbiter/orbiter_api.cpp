// The stand-in simulator's vessel interface in Visual C++'s ABI: the VESSEL members and
// oapi functions that a module built for the simulator imports from Orbiter.exe, under
// the names that ABI gives them. Each one hands its call to the bench library through
// its table of plain functions.
#include "orbiter_bridge.h"

#include "vesselbench/abi_bridge.h"

namespace {
const VbAbiBridge *g_bridge = nullptr;
}

void ConnectBench(const VbAbiBridge *bridge) { g_bridge = bridge; }

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel) { g_bridge->construct_vessel(this, hVessel, fmodel); }

VESSEL::~VESSEL() { g_bridge->destroy_vessel(this); }

#define VB_DEFINE(ret, name, constness, params, args) \
    ret VESSEL::name params constness { return g_bridge->name(this, VB_UNPAREN args); }
#define VB_DEFINE0(ret, name, constness) \
    ret VESSEL::name() constness { return g_bridge->name(this); }
VB_VESSEL_MEMBERS(VB_DEFINE, VB_DEFINE0)
#undef VB_DEFINE
#undef VB_DEFINE0

double oapiGetSimStep() { return g_bridge->oapiGetSimStep(); }

SURFHANDLE oapiRegisterExhaustTexture(char *name) { return g_bridge->oapiRegisterExhaustTexture(name); }

#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const MESHHANDLE oapiLoadMeshGlobal(const char *fname) { return g_bridge->oapiLoadMeshGlobal(fname); }

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line) {
    return g_bridge->oapiReadScenario_nextline(scn, line);
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string) {
    g_bridge->oapiWriteScenario_string(scn, item, string);
}
