// The stand-in simulator's vessel interface in Visual C++'s ABI: the VESSEL members and
// oapi functions that a module built for the simulator imports from Orbiter.exe, under
// the names that ABI gives them. Each one hands its call to the bench library through
// its table of plain functions.
#include "orbiter_bridge.h"

#include "vesselbench/abi_bridge.h"

namespace {
const VbAbiBridge *g_bridge = nullptr;
}

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel) { g_bridge->construct_vessel(this, hVessel, fmodel); }

VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) {
    g_bridge->construct_vessel2(this, hVessel, fmodel);
}

#define VB_DEFINE(ret, name, constness, params, args) \
    ret VESSEL::name params constness { return g_bridge->name(this, VB_UNPAREN args); }
#define VB_DEFINE0(ret, name, constness) \
    ret VESSEL::name() constness { return g_bridge->name(this); }
#define VB_DEFINE_OVERLOAD(ret, entry, name, constness, params, args) \
    ret VESSEL::name params constness { return g_bridge->entry(this, VB_UNPAREN args); }
#define VB_DEFINE_OVERLOAD0(ret, entry, name, constness) \
    ret VESSEL::name() constness { return g_bridge->entry(this); }
VB_VESSEL_MEMBERS(VB_DEFINE, VB_DEFINE0)
VB_VESSEL_OVERLOADS(VB_DEFINE_OVERLOAD, VB_DEFINE_OVERLOAD0)
#undef VB_DEFINE
#undef VB_DEFINE0
#undef VB_DEFINE_OVERLOAD
#undef VB_DEFINE_OVERLOAD0

// The simulator asks the transformation's type in its own ABI, the module's.
ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM *trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    int type = trans ? (int)trans->Type() : MGROUP_TRANSFORM::NULLTRANSFORM;
    return g_bridge->AddAnimationComponent(this, anim, state0, state1, trans, parent, type);
}

double oapiGetSimStep() { return g_bridge->oapiGetSimStep(); }

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) { return g_bridge->oapiSetFocusObject(hVessel); }
bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
    return g_bridge->oapiDeleteVessel(hVessel, hAlternativeCameraTarget);
}
double oapiGetInducedDrag(double cl, double A, double e) { return g_bridge->oapiGetInducedDrag(cl, A, e); }
double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax) {
    return g_bridge->oapiGetWaveDrag(M, M1, M2, M3, cmax);
}

SURFHANDLE oapiRegisterExhaustTexture(char *name) { return g_bridge->oapiRegisterExhaustTexture(name); }

#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const OBJHANDLE VESSEL::GetHandle() const { return g_bridge->GetHandle(this); }

const MESHHANDLE oapiLoadMeshGlobal(const char *fname) { return g_bridge->oapiLoadMeshGlobal(fname); }

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line) {
    return g_bridge->oapiReadScenario_nextline(scn, line);
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string) {
    g_bridge->oapiWriteScenario_string(scn, item, string);
}

// ==============================================================
// VESSEL2's default members, and the calls into a module's VESSEL2 members, in the
// simulator's ABI
// ==============================================================

namespace vb_abi {
void DefaultLoadStateEx(VESSEL *vessel, FILEHANDLE scn, void *status) {
    g_bridge->default_load_state_ex(vessel, scn, status);
}
void DefaultSaveState(VESSEL *vessel, FILEHANDLE scn) { g_bridge->default_save_state(vessel, scn); }
void ConstructVessel3(VESSEL *vessel, OBJHANDLE hVessel, int fmodel) {
    g_bridge->construct_vessel3(vessel, hVessel, fmodel);
}
double VesselSize(const VESSEL *vessel) { return g_bridge->vessel_size(vessel); }
}  // namespace vb_abi

#include "vesselbench/vessel2_abi.inl"

void ConnectBench(const VbAbiBridge *bridge) {
    g_bridge = bridge;
    g_bridge->set_current_callbacks(&vb_abi::VESSEL2_CALLBACKS);
}
