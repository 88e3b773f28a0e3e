// The floor: the least a simulator can do for a vessel module. A handle is a pointer to
// the object it names, each call is one store or one load, nothing is checked, recorded
// or kept beyond that. Built as a library named like the bench's own, so that a module
// loaded into a link namespace of its own (dlmopen) takes this library's VESSEL members
// instead of the bench's; the benchmark drives the same modules through both and prints
// how far apart they are.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Orbitersdk.h"

namespace {

// Sizes of the fixed arrays in FloorVessel. Creation calls past a limit share the last slot, and
// port and animation numbers wrap round by modulo, so no call has to allocate or fail.
const int MAX_PORTS = 8;
const int MAX_ANIMS = 16;
const int MAX_THRUSTERS = 256;
const int MAX_TANKS = 16;

struct FloorThruster {
    double level = 0;
    double max0 = 0;
};

struct FloorTank {
    double mass = 0;
};

// The state behind one vessel handle. Tanks and thrusters lie inside it and their handles are
// plain addresses into it, so a FloorVessel must stay where it is from the module's init call
// until its exit call.
struct FloorVessel {
    double size = 0, empty_mass = 0, airspeed = 0;
    int attitude = ATTMODE_ROT;
    int docked[MAX_PORTS] = {};
    double anim[MAX_ANIMS] = {};
    FloorThruster thrusters[MAX_THRUSTERS];
    FloorTank tanks[MAX_TANKS];
    int nthrusters = 0, ntanks = 0, nanims = 0;
    // Index of the next BLOCK line this vessel will be given. It only goes up, so a vessel reads
    // the block once.
    int next_line = 0;
    // What the module's init returned for this vessel; every later call into the module passes it
    // back.
    VESSEL *object = nullptr;
};

// Undoes the cast in the VESSEL constructor. It holds only because vbFloorCreate hands each module
// the address of a FloorVessel as its vessel handle.
FloorVessel *Of(Vessel *v) { return reinterpret_cast<FloorVessel *>(v); }

// The scenario block every vessel of the floor's fleet reads: the bench's fleet has the same.
const char *const BLOCK[] = {"STATUS Landed Earth", "RCSMODE 1"};
char g_line[64];
// The vessel whose state is being loaded. oapiReadScenario_nextline ignores its file handle, so
// this is how it knows whose lines to give out; null outside a load, when it reports no more
// lines.
FloorVessel *g_reading = nullptr;
double g_step = 0;
// Only the addresses of these are used, as distinct handles that are not null.
char g_texture, g_mesh, g_file;

}  // namespace

#define FLOOR_SELF FloorVessel *self = Of(vessel)

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel)
    : vessel(static_cast<Vessel *>(hVessel)), flightmodel((short)fmodel), version(0) {}
// The base constructor has already set version to 0, so this assignment must follow it.
VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) { version = 1; }

void VESSEL::SetSize(double size) const { Of(vessel)->size = size; }
void VESSEL::SetEmptyMass(double m) const { Of(vessel)->empty_mass = m; }
// This and the setters like it put their first number into the one field size. The store is there
// for its cost: nothing here reads size back, so it doesn't matter that they overwrite each other.
void VESSEL::SetCW(double a, double, double, double) const { Of(vessel)->size = a; }
void VESSEL::SetWingAspect(double a) const { Of(vessel)->size = a; }
void VESSEL::SetWingEffectiveness(double e) const { Of(vessel)->size = e; }
void VESSEL::SetCrossSections(const VECTOR3 &cs) const { Of(vessel)->size = cs.x; }
void VESSEL::SetPMI(const VECTOR3 &pmi) const { Of(vessel)->size = pmi.x; }
void VESSEL::SetRotDrag(const VECTOR3 &rd) const { Of(vessel)->size = rd.x; }
void VESSEL::SetSurfaceFrictionCoeff(double a, double) const { Of(vessel)->size = a; }
void VESSEL::SetTrimScale(double s) const { Of(vessel)->size = s; }
void VESSEL::SetCameraOffset(const VECTOR3 &co) const { Of(vessel)->size = co.x; }
void VESSEL::SetLiftCoeffFunc(LiftCoeffFunc) const {}
void VESSEL::SetDockParams(const VECTOR3 &, const VECTOR3 &, const VECTOR3 &) const {}
void VESSEL::SetTouchdownPoints(const VECTOR3 &, const VECTOR3 &, const VECTOR3 &) const {}
void VESSEL::EnableTransponder(bool) const {}
void VESSEL::InitNavRadios(DWORD) const {}

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double, double mass, double) const {
    FLOOR_SELF;
    // The first 15 calls take slots 0 to 14 and raise the count. At ntanks = 15 the test fails, so
    // the 16th call and any later one get slot 15 and the count stays at 15.
    FloorTank &t = self->tanks[self->ntanks < MAX_TANKS - 1 ? self->ntanks++ : self->ntanks];
    t.mass = mass;
    return &t;
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3 &, const VECTOR3 &, double maxth0, PROPELLANT_HANDLE, double,
                                       double, double) const {
    FLOOR_SELF;
    // Same scheme as the tanks: 255 thrusters of their own, then slot 255 shared by the rest.
    FloorThruster &t = self->thrusters[self->nthrusters < MAX_THRUSTERS - 1 ? self->nthrusters++ : self->nthrusters];
    t.max0 = maxth0;
    return &t;
}

// The caller's own array serves as the group handle. It is not copied, and nothing here reads
// through it.
THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE *th, int, THGROUP_TYPE) const { return th; }
UINT VESSEL::AddExhaust(THRUSTER_HANDLE, double, double, const VECTOR3 &, const VECTOR3 &, SURFHANDLE) const {
    return 0;
}
PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3 &, PARTICLESTREAMSPEC *) const { return th; }
UINT VESSEL::AddMesh(MESHHANDLE, const VECTOR3 *) const { return 0; }

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
    static_cast<FloorThruster *>(th)->level = level;
}
void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
    static_cast<FloorThruster *>(th)->max0 = maxth0;
}
void VESSEL::SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const { static_cast<FloorTank *>(ph)->mass = mass; }
double VESSEL::GetAirspeed() const { return Of(vessel)->airspeed; }
// Port 9 reads slot 1. Nothing here writes docked, so the answer is 0 for any port.
UINT VESSEL::DockingStatus(UINT port) const { return (UINT)Of(vessel)->docked[port % MAX_PORTS]; }

UINT VESSEL::RegisterAnimSequence(double) const {
    FLOOR_SELF;
    // Shares its counter with CreateAnimation, so the old and new style of animation never get the
    // same number until the count stops at 15, which is then handed out again and again.
    return (UINT)(self->nanims < MAX_ANIMS - 1 ? self->nanims++ : self->nanims);
}
bool VESSEL::AddAnimComp(UINT, ANIMCOMP *) { return true; }
bool VESSEL::SetAnimState(UINT seq, double state) {
    Of(vessel)->anim[seq % MAX_ANIMS] = state;
    return true;
}
UINT VESSEL::CreateAnimation(double) const {
    FLOOR_SELF;
    return (UINT)(self->nanims < MAX_ANIMS - 1 ? self->nanims++ : self->nanims);
}
ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT, double, double, MGROUP_TRANSFORM *trans,
                                                        ANIMATIONCOMPONENT_HANDLE) const {
    return trans;
}
bool VESSEL::SetAnimation(UINT anim, double state) const {
    Of(vessel)->anim[anim % MAX_ANIMS] = state;
    return true;
}

void VESSEL::ParseScenarioLineEx(char *line, void *) const {
    // Tests the first seven characters only, and atoi skips the blank after them: "RCSMODE 1"
    // gives 1. Any other line, such as the STATUS one, is dropped.
    if (std::strncmp(line, "RCSMODE", 7) == 0) Of(vessel)->attitude = std::atoi(line + 7);
}
void VESSEL::SaveDefaultState(FILEHANDLE) const {}
int VESSEL::GetAttitudeMode() const { return Of(vessel)->attitude; }
bool VESSEL::SetAttitudeMode(int mode) const {
    Of(vessel)->attitude = mode;
    return true;
}

// From here on, the defaults for callbacks that a module's class does not override: they do
// nothing, and those with a result return false or 0.
void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}
void VESSEL2::clbkSaveState(FILEHANDLE) {}
void VESSEL2::clbkLoadStateEx(FILEHANDLE, void *) {}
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

double oapiGetSimStep() { return g_step; }
SURFHANDLE oapiRegisterExhaustTexture(char *) { return &g_texture; }
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const MESHHANDLE oapiLoadMeshGlobal(const char *) { return &g_mesh; }
// Gives the vessel in g_reading its next line: index 0 is the STATUS line, 1 the RCSMODE line, and
// at 2 it returns false and leaves line as it was.
bool oapiReadScenario_nextline(FILEHANDLE, char *&line) {
    const int lines = (int)(sizeof BLOCK / sizeof BLOCK[0]);
    if (!g_reading || g_reading->next_line >= lines) return false;
    // Copied because the caller gets a char * it may write to, while BLOCK holds literals. All
    // vessels share g_line, so a line lasts only until the next call.
    std::strcpy(g_line, BLOCK[g_reading->next_line++]);
    line = g_line;
    return true;
}
void oapiWriteScenario_string(FILEHANDLE, char *, char *) {}

// The floor's side of the benchmark: a fleet of one class, created, loaded and stepped
// through the legacy exports as the bench does it.
namespace {

typedef VESSEL *(*InitFn)(OBJHANDLE, int);
typedef void (*ExitFn)(VESSEL *);
typedef void (*ClassCapsFn)(VESSEL *, FILEHANDLE);
typedef void (*LoadStateFn)(VESSEL *, FILEHANDLE, void *);
typedef void (*TimestepFn)(VESSEL *, double, double);

struct Fleet {
    void *module = nullptr;
    InitFn init = nullptr;
    ExitFn exit = nullptr;
    TimestepFn timestep = nullptr;
    // Sized once, before any handle is given out; growing it later would move the vessels and
    // leave the modules with stale pointers.
    std::vector<FloorVessel> vessels;
    double simt = 0;
};

}  // namespace

// Loads a module and brings up count vessels of its class, each through init, class caps and load
// in that order. Returns null if the module cannot be loaded or lacks one of the five exports. C
// linkage keeps the name plain for the benchmark's dlsym.
extern "C" __attribute__((visibility("default"))) void *vbFloorCreate(const char *module_path, int count) {
    // dlopen loads into the link namespace of its caller, so calling it from this library is what
    // binds the module to the VESSEL members above.
    void *lib = dlopen(module_path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    Fleet *f = new Fleet;
    f->module = lib;
    f->init = reinterpret_cast<InitFn>(dlsym(lib, "ovcInit"));
    f->exit = reinterpret_cast<ExitFn>(dlsym(lib, "ovcExit"));
    f->timestep = reinterpret_cast<TimestepFn>(dlsym(lib, "ovcTimestep"));
    ClassCapsFn caps = reinterpret_cast<ClassCapsFn>(dlsym(lib, "ovcSetClassCaps"));
    LoadStateFn load = reinterpret_cast<LoadStateFn>(dlsym(lib, "ovcLoadStateEx"));
    // No vessel exists yet at this point, so closing the library and deleting the fleet undoes
    // everything.
    if (!f->init || !f->exit || !f->timestep || !caps || !load) {
        dlclose(lib);
        delete f;
        return nullptr;
    }
    f->vessels.resize((size_t)count);
    for (FloorVessel &v : f->vessels) {
        v.object = f->init(&v, 1);
        caps(v.object, &g_file);
        g_reading = &v;
        load(v.object, &g_file, &v);
        g_reading = nullptr;
    }
    return f;
}

extern "C" __attribute__((visibility("default"))) void vbFloorFrame(void *fleet, double dt) {
    Fleet *f = static_cast<Fleet *>(fleet);
    // Time moves on before the modules are called: with steps of 0.02 the first frame sees 0.02,
    // not 0.
    f->simt += dt;
    // Set before the loop so that a module asking oapiGetSimStep gets the same step as the one
    // passed to it.
    g_step = dt;
    for (FloorVessel &v : f->vessels) f->timestep(v.object, f->simt, dt);
}

extern "C" __attribute__((visibility("default"))) void vbFloorDestroy(void *fleet) {
    Fleet *f = static_cast<Fleet *>(fleet);
    // Exit runs code inside the module, so it must come before dlclose. The vessels' memory goes
    // last, with the fleet, as the exits may still use their handles.
    for (FloorVessel &v : f->vessels) f->exit(v.object);
    dlclose(f->module);
    delete f;
}
