// The simulator's side of VESSEL2, compiled once in each C++ ABI that meets a module: in
// the bench library (the bench's own compiler) and in the stand-in Orbiter.exe (the
// simulator's). It holds the members the simulator defines for VESSEL2, which a module's
// class inherits where it does not override them, and the calls through which the
// simulator delivers a module's VESSEL2 members.
//
// The file that includes it defines, before it, the simulator's default scenario handling
// in its ABI:
//   void vb_abi::DefaultLoadStateEx(VESSEL *vessel, FILEHANDLE scn, void *status);
//   void vb_abi::DefaultSaveState(VESSEL *vessel, FILEHANDLE scn);
// and what VESSEL3 adds to VESSEL2's construction, and the vessel's size:
//   void vb_abi::ConstructVessel3(VESSEL *vessel, OBJHANDLE hVessel, int fmodel);  // its record
//   double vb_abi::VesselSize(const VESSEL *vessel);
// and gets the table vb_abi::VESSEL2_CALLBACKS of the calls below.

// ----- the default members: only loading and saving do something

void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}
void VESSEL2::clbkSaveState(FILEHANDLE scn) { vb_abi::DefaultSaveState(this, scn); }
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void *status) { vb_abi::DefaultLoadStateEx(this, scn, status); }
// The bench applies a vessel's status while it reads the block, so there is nothing left
// to apply here.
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

// ----- VESSEL3's defaults. The bench draws no HUD: the default HUD counts as drawn.

VESSEL3::VESSEL3(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) {
    version = 2;
    vb_abi::ConstructVessel3(this, hVessel, fmodel);
}
bool VESSEL3::clbkPanelMouseEvent(int, int, int, int, void *) { return false; }
bool VESSEL3::clbkPanelRedrawEvent(int, int, SURFHANDLE, void *) { return false; }
int VESSEL3::clbkGeneric(int, int, void *) { return 0; }
bool VESSEL3::clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) { return false; }
bool VESSEL3::clbkDrawHUD(int, const HUDPAINTSPEC *, oapi::Sketchpad *) { return true; }
void VESSEL3::clbkRenderHUD(int, const HUDPAINTSPEC *, SURFHANDLE) {}
// The pressure of the radiation on a body of the vessel's size, at its centre.
void VESSEL3::clbkGetRadiationForce(const VECTOR3 &mflux, VECTOR3 &F, VECTOR3 &pos) {
    const double size = vb_abi::VesselSize(this);
    const double area = 1.5 * size * size;
    F = _V(mflux.x * area, mflux.y * area, mflux.z * area);
    pos = _V(0, 0, 0);
}

// ----- the simulator's calls into a module's VESSEL2 members. It hands over the VESSEL
// pointer that ovcInit returned and calls these only for an object whose Version() is 1
// or more, which makes it the VESSEL part of a VESSEL2; VESSEL3's members only for one whose
// Version() is 2 or more.

namespace vb_abi {
namespace {

VESSEL2 *AsVessel2(void *vessel) { return static_cast<VESSEL2 *>(static_cast<VESSEL *>(vessel)); }
VESSEL3 *AsVessel3(void *vessel) { return static_cast<VESSEL3 *>(static_cast<VESSEL *>(vessel)); }

void SetClassCaps(void *vessel, void *cfg) { AsVessel2(vessel)->clbkSetClassCaps(cfg); }
void LoadStateEx(void *vessel, void *scn, void *status) { AsVessel2(vessel)->clbkLoadStateEx(scn, status); }
void SaveState(void *vessel, void *scn) { AsVessel2(vessel)->clbkSaveState(scn); }
void SetStateEx(void *vessel, const void *status) { AsVessel2(vessel)->clbkSetStateEx(status); }
void PostCreation(void *vessel) { AsVessel2(vessel)->clbkPostCreation(); }
void PreStep(void *vessel, double simt, double simdt, double mjd) { AsVessel2(vessel)->clbkPreStep(simt, simdt, mjd); }
void PostStep(void *vessel, double simt, double simdt, double mjd) { AsVessel2(vessel)->clbkPostStep(simt, simdt, mjd); }
int ConsumeBufferedKey(void *vessel, unsigned long key, int down, char *kstate) {
    return AsVessel2(vessel)->clbkConsumeBufferedKey((DWORD)key, down != 0, kstate);
}
void FocusChanged(void *vessel, int getfocus, void *new_vessel, void *old_vessel) {
    AsVessel2(vessel)->clbkFocusChanged(getfocus != 0, new_vessel, old_vessel);
}
void DockEvent(void *vessel, int dock, void *mate) { AsVessel2(vessel)->clbkDockEvent(dock, mate); }
int PanelMouseEvent(void *vessel, int id, int event, int mx, int my) {
    return AsVessel2(vessel)->clbkPanelMouseEvent(id, event, mx, my);
}
int PanelRedrawEvent(void *vessel, int id, int event, void *surf) {
    return AsVessel2(vessel)->clbkPanelRedrawEvent(id, event, surf);
}
int PanelMouseEvent3(void *vessel, int id, int event, int mx, int my, void *context) {
    return AsVessel3(vessel)->clbkPanelMouseEvent(id, event, mx, my, context);
}
int PanelRedrawEvent3(void *vessel, int id, int event, void *surf, void *context) {
    return AsVessel3(vessel)->clbkPanelRedrawEvent(id, event, surf, context);
}
int Generic(void *vessel, int msgid, int prm, void *context) { return AsVessel3(vessel)->clbkGeneric(msgid, prm, context); }
int LoadPanel2D(void *vessel, int id, void *panel, unsigned long view_w, unsigned long view_h) {
    return AsVessel3(vessel)->clbkLoadPanel2D(id, panel, (DWORD)view_w, (DWORD)view_h);
}
int DrawHud(void *vessel, int mode, const void *hps, void *skp) {
    return AsVessel3(vessel)->clbkDrawHUD(mode, static_cast<const HUDPAINTSPEC *>(hps), static_cast<oapi::Sketchpad *>(skp));
}
void RenderHud(void *vessel, int mode, const void *hps, void *default_tex) {
    AsVessel3(vessel)->clbkRenderHUD(mode, static_cast<const HUDPAINTSPEC *>(hps), default_tex);
}
void RadiationForce(void *vessel, const double *mflux, double *F, double *pos) {
    const VECTOR3 flux = _V(mflux[0], mflux[1], mflux[2]);
    VECTOR3 f = _V(F[0], F[1], F[2]), p = _V(pos[0], pos[1], pos[2]);
    AsVessel3(vessel)->clbkGetRadiationForce(flux, f, p);
    for (int i = 0; i < 3; i++) F[i] = f.data[i], pos[i] = p.data[i];
}

}  // namespace

const VbCurrentCallbacks VESSEL2_CALLBACKS = {SetClassCaps, LoadStateEx,        SaveState,    SetStateEx,
                                              PostCreation, PreStep,            PostStep,     ConsumeBufferedKey,
                                              FocusChanged, DockEvent,          PanelMouseEvent, PanelRedrawEvent,
                                              PanelMouseEvent3, PanelRedrawEvent3, Generic, LoadPanel2D,
                                              DrawHud,      RenderHud,          RadiationForce};

}  // namespace vb_abi
