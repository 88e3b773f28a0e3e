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
VB_VESSEL_MEMBERS(VB_DEFINE, VB_DEFINE0)
#undef VB_DEFINE
#undef VB_DEFINE0

// The simulator asks the transformation's type in its own ABI, the module's.
ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM *trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    int type = trans ? (int)trans->Type() : MGROUP_TRANSFORM::NULLTRANSFORM;
    return g_bridge->AddAnimationComponent(this, anim, state0, state1, trans, parent, type);
}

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

// ==============================================================
// VESSEL2's default members, in the simulator's ABI
// ==============================================================

void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}
void VESSEL2::clbkSaveState(FILEHANDLE scn) { g_bridge->default_save_state(static_cast<VESSEL *>(this), scn); }
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void *status) {
    g_bridge->default_load_state_ex(static_cast<VESSEL *>(this), scn, status);
}
// The bench applies a vessel's status while it reads the block, as on every platform.
void VESSEL2::clbkSetStateEx(const void *) {}
void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) {}
void VESSEL2::clbkPreStep(double, double, double) {}
void VESSEL2::clbkPostStep(double, double, double) {}
bool VESSEL2::clbkPlaybackEvent(double, double, const char *, const char *) { return false; }
void VESSEL2::clbkVisualCreated(VISHANDLE, int) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE, int) {}
void VESSEL2::clbkDrawHUD(int, const HUDPAINTSPEC *, HDC) {}
void VESSEL2::clbkRCSMode(int) {}
void VESSEL2::clbkADCtrlMode(DWORD) {}
void VESSEL2::clbkHUDMode(int) {}
void VESSEL2::clbkMFDMode(int, int) {}
void VESSEL2::clbkNavMode(int, bool) {}
void VESSEL2::clbkDockEvent(int, OBJHANDLE) {}
void VESSEL2::clbkAnimate(double) {}
int VESSEL2::clbkConsumeDirectKey(char *) { return 0; }
int VESSEL2::clbkConsumeBufferedKey(DWORD, bool, char *) { return 0; }
bool VESSEL2::clbkLoadGenericCockpit() { return false; }
bool VESSEL2::clbkLoadPanel(int) { return false; }
bool VESSEL2::clbkPanelMouseEvent(int, int, int, int) { return false; }
bool VESSEL2::clbkPanelRedrawEvent(int, int, SURFHANDLE) { return false; }
bool VESSEL2::clbkLoadVC(int) { return false; }
bool VESSEL2::clbkVCMouseEvent(int, int, VECTOR3 &) { return false; }
bool VESSEL2::clbkVCRedrawEvent(int, int, SURFHANDLE) { return false; }

// ==============================================================
// The bench's calls into a module's VESSEL2 members, made in the simulator's ABI. The
// bench hands over the VESSEL pointer that ovcInit returned and calls these only for an
// object whose Version() is 1 or more, which makes it the VESSEL part of a VESSEL2.
// ==============================================================

namespace {

VESSEL2 *AsVessel2(void *vessel) { return static_cast<VESSEL2 *>(static_cast<VESSEL *>(vessel)); }

void SetClassCaps(void *vessel, void *cfg) { AsVessel2(vessel)->clbkSetClassCaps(cfg); }
void LoadStateEx(void *vessel, void *scn, void *status) { AsVessel2(vessel)->clbkLoadStateEx(scn, status); }
void SaveState(void *vessel, void *scn) { AsVessel2(vessel)->clbkSaveState(scn); }
void SetStateEx(void *vessel, const void *status) { AsVessel2(vessel)->clbkSetStateEx(status); }
void PostCreation(void *vessel) { AsVessel2(vessel)->clbkPostCreation(); }
void PreStep(void *vessel, double simt, double simdt, double mjd) { AsVessel2(vessel)->clbkPreStep(simt, simdt, mjd); }
void PostStep(void *vessel, double simt, double simdt, double mjd) {
    AsVessel2(vessel)->clbkPostStep(simt, simdt, mjd);
}
int ConsumeBufferedKey(void *vessel, unsigned long key, int down, char *kstate) {
    return AsVessel2(vessel)->clbkConsumeBufferedKey((DWORD)key, down != 0, kstate);
}

const VbCurrentCallbacks CALLBACKS = {SetClassCaps, LoadStateEx, SaveState, SetStateEx,
                                      PostCreation, PreStep,     PostStep,  ConsumeBufferedKey};

}  // namespace

void ConnectBench(const VbAbiBridge *bridge) {
    g_bridge = bridge;
    g_bridge->set_current_callbacks(&CALLBACKS);
}
