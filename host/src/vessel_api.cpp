// The simulator's side of the vessel interface: each operation checks what the module
// hands over, records the call, and updates what the simulator knows about the vessel.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "flight_state.h"
#include "part_operations.h"
#include "root_files.h"
#include "scenario_block.h"
#include "simulation_impl.h"
#include "text_lines.h"
#include "vesselbench/current_callbacks.h"

using namespace vbench;

namespace {

Simulation::Impl *Active() { return ActiveImpl(); }

// The vessel behind a VESSEL object, or null (with a fault) if there is none. The vessel
// whose callback is running is the one asked for nearly always: a comparison finds it.
__attribute__((noinline)) vbench::Vessel *SelfLookedUp(Simulation::Impl *im, OBJHANDLE h, const char *fn) {
    vbench::Vessel *v = im->VesselOf(h);
    if (!v) im->Fault(fn, "called on a VESSEL whose handle is no vessel of the simulation");
    return v;
}

// Without an active simulation this returns null and tells nobody, as there is nothing to record a
// fault in. Otherwise the running vessel is recognised by its handle bits alone, and any other
// handle goes through the table, where an unknown one becomes a fault naming fn.
inline vbench::Vessel *Self(Simulation::Impl *im, OBJHANDLE h, const char *fn) {
    if (!im) return nullptr;
    if (im->current_handle == HandleBits(h)) return im->current;
    return SelfLookedUp(im, h, fn);
}

// The arguments are evaluated only while a journal is kept, so they must not do work that the call
// itself depends on. The macro expands to an if without braces; between an if and its else it
// needs braces around it, or the else would attach to the macro's own if.
#define RECORD(im, v, fn, ret, ...) \
    if ((im)->journaling) (im)->RecordCall(v, fn, ret, __VA_ARGS__)
#define RECORD0(im, v, fn, ret) \
    if ((im)->journaling) (im)->RecordCall(v, fn, ret)

std::string PointerText(const VECTOR3 *p) { return p ? json::Vector(*p) : json::Null(); }

// What the checked path makes of a handle that is not one of the vessel's own.
__attribute__((noinline)) int NotOwn(Simulation::Impl *im, const void *h, HandleKind kind, const char *fn) {
    // NO_INDEX is returned so that a caller can report and answer in one expression. The message
    // tells a null handle apart from one that is merely foreign, and picks the article by the
    // first letter of the kind's name.
    const char *name = HandleKindName(kind);
    const char *article = h ? (std::strchr("aeiou", name[0]) ? "an " : "a ") : "a null ";
    im->Fault(fn, std::string(article) + name + " handle that is not one of this vessel's");
    return NO_INDEX;
}

// Index of one of the vessel's own objects, or NO_INDEX with a fault.
inline int Own(Simulation::Impl *im, vbench::Vessel *v, const void *h, HandleKind kind, const char *fn) {
    // What comes back is the index stored in the handle. For most kinds that is the place in the
    // vessel's list, but for airfoils and control surfaces it is the part's number, which
    // OwnAirfoil and OwnSurface still have to turn into a place.
    int i = im->handles.Own(v, h, kind);
    return i != NO_INDEX ? i : NotOwn(im, h, kind, fn);
}
// The same for a thruster or a tank.
inline int OwnPart(Simulation::Impl *im, vbench::Vessel *v, const void *h, HandleKind kind, const char *fn) {
    int i = im->handles.OwnPart(v, v->parts, h, kind);
    return i != NO_INDEX ? i : NotOwn(im, h, kind, fn);
}
#define OWN_THRUSTER(th, fn) OwnPart(im, v, th, HandleKind::Thruster, fn)
#define OWN_TANK(ph, fn) OwnPart(im, v, ph, HandleKind::Tank, fn)

// The quick path of the calls a frame makes: the running vessel's own object, with no
// journal to write, and its own part, checked against g_quick's copy of its part lists.
// Anything else (another vessel's handle, a handle of nothing, a journal, a build whose
// handles carry no index) takes the checked path below it, which calls the same function of
// part_operations.h and tells what went wrong.
inline bool Quick(const void *vessel) { return g_quick.handle == HandleBits(vessel); }
// The key and the count in g_quick belong to the running vessel, so this test means something only
// after Quick has accepted the vessel. The callers use i only when the result is true; otherwise
// they start again on the checked path with the handle itself.
inline bool QuickThruster(const void *h, std::uint32_t &i) {
    return PartHandleIndex(h, g_quick.parts.thruster_key, g_quick.parts.nthrusters, i);
}
inline bool QuickTank(const void *h, std::uint32_t &i) {
    return PartHandleIndex(h, g_quick.parts.tank_key, g_quick.parts.ntanks, i);
}

// The texture is written by way of the handle table instead of as a pointer, so the table has to
// be passed in along with the record. A null record becomes a JSON null and none of its fields is
// read.
std::string SpecText(const PARTICLESTREAMSPEC *s, const HandleTable &handles) {
    if (!s) return json::Null();
    return "{\"flags\":" + json::Integer(s->flags) + ",\"srcsize\":" + json::Number(s->srcsize) +
           ",\"srcrate\":" + json::Number(s->srcrate) + ",\"v0\":" + json::Number(s->v0) +
           ",\"srcspread\":" + json::Number(s->srcspread) + ",\"lifetime\":" + json::Number(s->lifetime) +
           ",\"growthrate\":" + json::Number(s->growthrate) + ",\"atmslowdown\":" + json::Number(s->atmslowdown) +
           ",\"ltype\":" + json::Integer(s->ltype) + ",\"levelmap\":" + json::Integer(s->levelmap) +
           ",\"lmin\":" + json::Number(s->lmin) + ",\"lmax\":" + json::Number(s->lmax) +
           ",\"atmsmap\":" + json::Integer(s->atmsmap) + ",\"amin\":" + json::Number(s->amin) +
           ",\"amax\":" + json::Number(s->amax) + ",\"tex\":" + HandleText(handles, s->tex, HandleKind::Texture) + "}";
}

// The two ngrp fields differ: the outer one counts the component's own group list as it was
// copied, the inner one is the number that the module put into the transformation record.
std::string AnimCompText(const AnimComponent &c) {
    std::vector<std::string> grp;
    for (UINT g : c.groups) grp.push_back(json::Integer(g));
    return "{\"grp\":" + json::Array(grp) + ",\"ngrp\":" + json::Integer(c.groups.size()) +
           ",\"state0\":" + json::Number(c.state0) + ",\"state1\":" + json::Number(c.state1) +
           ",\"trans\":{\"ref\":" + json::Vector(c.ref) + ",\"axis\":" + json::Vector(c.axis) +
           ",\"angle\":" + json::Number(c.angle) + ",\"nmesh\":" + json::Integer(c.nmesh) +
           ",\"ngrp\":" + json::Integer(c.ngrp) + ",\"transform\":" + json::Integer(c.transform) + "}}";
}

// The simulator's mesh store loads a file once, by its name compared ignoring letter case;
// one that cannot be loaded stays null.
void *MeshHandle(Simulation::Impl *im, const std::string &n) {
    // The result is remembered even when it is null, so a file that cannot be loaded is tried once
    // and its warnings appear once. Names such as "Ship" and "SHIP" share one key, while the
    // handle keeps the spelling that came first.
    const std::string key = Lower(n);
    auto known = im->mesh_handles.find(key);
    if (known == im->mesh_handles.end()) {
        std::vector<std::string> warnings;
        Mesh m = LoadMeshFromRoot(ActiveSimulation()->root(), n, warnings);
        for (const std::string &w : warnings) im->Warn(WarningKind::RootFile, w);
        void *made = nullptr;
        if (m.loaded) {
            // handles.meshes and mesh_data grow together, because the single index in the handle
            // is used for both: the name in one, the loaded data in the other. Adding to one alone
            // would shift every later mesh.
            im->handles.meshes.push_back(n);
            im->mesh_data.push_back(m);
            made = im->handles.Make(HandleKind::Mesh, nullptr, (int)im->handles.meshes.size() - 1);
        }
        known = im->mesh_handles.emplace(key, made).first;
    }
    return known->second;
}

// Group members a module hands over are read at the call; so are particle stream and
// animation records. A module may overwrite or drop them afterwards.
const int MAX_GROUP_SIZE = 4096;
// These limits are checked before a list is read. They bound how far a wrong count from a module
// can make the bench read, and how large the copy can become.
const UINT MAX_ANIM_GROUPS = 4096;

const double DEFAULT_ISP = 5e4;  // [m/s] what the simulator gives a thruster made with an Isp of 0

}  // namespace

// ==============================================================
// Construction
// ==============================================================

// The bench keeps its tagged vessel handle where the simulator keeps its vessel object.
VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel)
    : vessel(static_cast<::Vessel *>(hVessel)), flightmodel((short)fmodel), version(0) {
    // The handle is taken from the argument, not from the object. If it is no vessel of the
    // simulation, Self has already reported that, and the object is still constructed with the
    // handle it was given.
    Simulation::Impl *im = Active();
    vbench::Vessel *v = Self(im, hVessel, "VESSEL");
    if (!v) return;
    RECORD(im, v, "VESSEL", "", JStr(v->state.name), fmodel);
}

VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) {
    // The base constructor has run by now and written its own VESSEL line, so making a VESSEL2
    // leaves two lines in the journal, the plainer class first.
    version = 1;
    Simulation::Impl *im = Active();
    vbench::Vessel *v = Self(im, hVessel, "VESSEL2");
    if (!v) return;
    RECORD(im, v, "VESSEL2", "", JStr(v->state.name), fmodel);
}

// VESSEL3's constructor runs VESSEL2's and then records its own line.
void vbConstructVessel3(void *, void *hVessel, int fmodel) {
    // The first argument, the object, is not used here: the vessel is found from the handle alone,
    // and nothing but the journal is touched.
    Simulation::Impl *im = Active();
    vbench::Vessel *v = Self(im, hVessel, "VESSEL3");
    if (!v) return;
    RECORD(im, v, "VESSEL3", "", JStr(v->state.name), fmodel);
}

namespace {
// The handle is a protected member of VESSEL. A derived class may form a pointer to it under its
// own name, and that pointer then works on any VESSEL, so no VesselField object is ever made.
struct VesselField : VESSEL {
    static OBJHANDLE Get(const VESSEL *self) { return self->*(&VesselField::vessel); }
};
}  // namespace

// The size comes from the bench's own state, where SetSize puts it. An object whose handle names
// no vessel gives 0, with a fault under the callback's name when a simulation is active.
double vbVesselSize(const void *object) {
    Simulation::Impl *im = Active();
    vbench::Vessel *v = Self(im, VesselField::Get(static_cast<const VESSEL *>(object)), "clbkGetRadiationForce");
    return v ? v->state.size : 0;
}

// ==============================================================
// Airframe
// ==============================================================

#define SELF(fn)                             \
    Simulation::Impl *im = Active();         \
    vbench::Vessel *v = Self(im, vessel, fn);        \
    if (!v) return

// Both macros declare im and v in the function that uses them and return early when there is no
// vessel, so the code after them can use both without a test. They read a name called vessel: in a
// member that is the object's field, and the static helpers have a parameter of the same name for
// this purpose.
#define SELF_OR(fn, value)                   \
    Simulation::Impl *im = Active();         \
    vbench::Vessel *v = Self(im, vessel, fn);        \
    if (!v) return value

void VESSEL::SetSize(double size) const {
    SELF("SetSize");
    // The call is recorded with the module's values before the state changes. The setters below
    // keep the same order and store what they are given without a range check unless they say
    // otherwise.
    RECORD(im, v, "SetSize", "", size);
    v->state.size = size;
}

void VESSEL::SetEmptyMass(double m) const {
    SELF("SetEmptyMass");
    RECORD(im, v, "SetEmptyMass", "", m);
    v->state.empty_mass = m;
}

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    SELF("SetCW");
    RECORD(im, v, "SetCW", "", cw_z_pos, cw_z_neg, cw_x,
           cw_y);
    // The order of the array is that of the arguments: forward and backward along z, then x, then
    // y. Whoever reads cw by index depends on it.
    double *cw = v->state.cw;
    cw[0] = cw_z_pos;
    cw[1] = cw_z_neg;
    cw[2] = cw_x;
    cw[3] = cw_y;
}

void VESSEL::SetWingAspect(double aspect) const {
    SELF("SetWingAspect");
    RECORD(im, v, "SetWingAspect", "", aspect);
    v->state.wing_aspect = aspect;
}

void VESSEL::SetWingEffectiveness(double eff) const {
    SELF("SetWingEffectiveness");
    RECORD(im, v, "SetWingEffectiveness", "", eff);
    v->state.wing_effectiveness = eff;
}

void VESSEL::SetCrossSections(const VECTOR3 &cs) const {
    SELF("SetCrossSections");
    RECORD(im, v, "SetCrossSections", "", cs);
    v->state.cross_sections = cs;
}

void VESSEL::SetPMI(const VECTOR3 &pmi) const {
    SELF("SetPMI");
    RECORD(im, v, "SetPMI", "", pmi);
    v->state.pmi = pmi;
}

void VESSEL::SetRotDrag(const VECTOR3 &rd) const {
    SELF("SetRotDrag");
    RECORD(im, v, "SetRotDrag", "", rd);
    v->state.rot_drag = rd;
}

// The pair is kept twice, once for the vessel and once in each touchdown point, where the lateral
// coefficient goes into mu and the longitudinal one into mu_lng. Calling this before
// SetTouchdownPoints therefore has another effect than calling it afterwards.
void VESSEL::SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const {
    SELF("SetSurfaceFrictionCoeff");
    RECORD(im, v, "SetSurfaceFrictionCoeff", "", mu_lng, mu_lat);
    v->state.mu_lng = mu_lng;
    v->state.mu_lat = mu_lat;
    // the points defined so far take the pair; later ones keep what they are given
    for (TouchdownPoint &p : v->state.touchdown) {
        p.mu = mu_lat;
        p.mu_lng = mu_lng;
    }
}

void VESSEL::SetTrimScale(double scale) const {
    SELF("SetTrimScale");
    RECORD(im, v, "SetTrimScale", "", scale);
    v->state.trim_scale = scale;
}

void VESSEL::SetCameraOffset(const VECTOR3 &co) const {
    SELF("SetCameraOffset");
    RECORD(im, v, "SetCameraOffset", "", co);
    v->state.camera_offset = co;
}

void VESSEL::SetLiftCoeffFunc(LiftCoeffFunc lcf) const {
    SELF("SetLiftCoeffFunc");
    // The journal tells whether a function was given, not which one. A null pointer is stored like
    // any other and recorded as null.
    RECORD(im, v, "SetLiftCoeffFunc", "", lcf ? json::String("function") : json::Null());
    v->state.lift = lcf;
}

void VESSEL::SetDockParams(const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot) const {
    SELF("SetDockParams");
    RECORD(im, v, "SetDockParams", "", pos, dir, rot);
    // The vessel's one docking port, port 0; a connection it already has is kept.
    if (v->state.ports.empty()) {
        // parts_changes goes up only when the port is new. A later call moves port 0 in place, and
        // because the fields are set one by one, whatever else the port holds, such as the other
        // vessel's name, stays.
        v->state.ports.resize(1);
        v->state.parts_changes++;
    }
    DockPort &p = v->state.ports[0];
    p.pos = pos;
    p.dir = dir;
    p.rot = rot;
}

void VESSEL::SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const {
    SELF("SetTouchdownPoints");
    RECORD(im, v, "SetTouchdownPoints", "", pt1, pt2, pt3);
    // The three vectors are copied into one array because SetTouchdownAt reads points by pointer
    // and count. This form gives positions alone; stiffness, damping and friction come with the
    // TOUCHDOWNVTX form further down.
    const VECTOR3 points[3] = {pt1, pt2, pt3};
    SetTouchdownAt(v->state, points, 3);
}

void VESSEL::EnableTransponder(bool enable) const {
    SELF("EnableTransponder");
    RECORD(im, v, "EnableTransponder", "", enable);
    v->state.transponder = enable;
}

void VESSEL::InitNavRadios(DWORD nnav) const {
    SELF("InitNavRadios");
    RECORD(im, v, "InitNavRadios", "", nnav);
    const DWORD MAX_NAV = 64;
    // 64 radios are accepted and 65 refused, and a refusal leaves the earlier radios and
    // frequencies as they were. An accepted call sets all frequencies back to 0, even when the
    // number is unchanged, and keeps nav_freq as long as nav_radios says.
    if (nnav > MAX_NAV) {
        im->Fault("InitNavRadios", "asks for " + std::to_string(nnav) + " radios; the simulator offers at most 64");
        return;
    }
    v->state.nav_radios = nnav;
    v->state.nav_freq.assign(nnav, 0);
}

// ==============================================================
// Propellant, thrusters and groups
// ==============================================================

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    SELF_OR("CreatePropellantResource", nullptr);
    Tank t;
    t.max_mass = maxmass;
    // A negative mass means a full tank. With a maxmass of 100, a mass of -1 gives 100, 30 stays
    // 30 and 150 is cut to 100. The journal line below still has the value the module passed.
    t.mass = mass < 0 ? maxmass : Clamp(mass, 0, maxmass);
    v->state.tanks.push_back(t);
    v->state.tank_efficiency.push_back(efficiency);
    v->state.parts_changes++;
    // Adding to the list may have moved it, and the quick path holds a pointer to it and its
    // length. Both must be renewed before the module can use the new handle. The tank's efficiency
    // lies at the same index in a list of its own.
    im->ListsMoved(*v);
    void *h = im->handles.Make(HandleKind::Tank, v, (int)v->state.tanks.size() - 1);
    RECORD(im, v, "CreatePropellantResource", JHandle{h, HandleKind::Tank}, maxmass,
           mass, efficiency);
    return h;
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxth0,
                                       PROPELLANT_HANDLE hp, double isp0, double isp_ref,
                                       double p_ref) const {
    SELF_OR("CreateThruster", nullptr);
    Thruster t;
    t.max0 = maxth0;
    // A null tank is allowed and gives a thruster without a feed. A handle that is not one of this
    // vessel's tanks is a fault, yet the thruster is still made, likewise unfed, so that the
    // numbers of later thrusters do not depend on it.
    int tank = hp ? OWN_TANK(hp, "CreateThruster") : NO_INDEX;
    v->state.thrusters.push_back(t);
    // The thruster is spread over three lists, thrusters, feeds and thruster_places, that share
    // one index, so each needs an entry here. An isp0 of 0 is stored as 50000 m/s, while the
    // journal keeps the 0 that was passed.
    v->state.feeds.push_back(ThrusterFeed{isp0 == 0 ? DEFAULT_ISP : isp0, tank});
    v->state.thruster_places.push_back(ThrusterPlace{pos, dir, isp_ref, p_ref});
    v->state.parts_changes++;
    im->ListsMoved(*v);
    void *h = im->handles.Make(HandleKind::Thruster, v, (int)v->state.thrusters.size() - 1);
    RECORD(im, v, "CreateThruster", JHandle{h, HandleKind::Thruster}, pos, dir,
           maxth0, JHandle{hp, HandleKind::Tank}, isp0, isp_ref,
           p_ref);
    return h;
}

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE *th, int nth, THGROUP_TYPE thgt) const {
    SELF_OR("CreateThrusterGroup", nullptr);
    // The count is checked before the array is touched. A count of 0 is accepted even with a null
    // pointer and makes an empty group; a negative one, one above 4096, or a positive one with a
    // null pointer makes no group and returns null.
    if (nth < 0 || nth > MAX_GROUP_SIZE || (nth > 0 && !th)) {
        im->Fault("CreateThrusterGroup", "asked to read " + std::to_string(nth) + " thruster handles from " +
                                             (th ? "an array" : "a null pointer"));
        return nullptr;
    }
    ThrusterGroup g;
    g.type = thgt;
    std::vector<std::string> read;
    for (int i = 0; i < nth; i++) {
        // A handle that is not the vessel's own is reported and stored as NO_INDEX, not skipped.
        // The group thus keeps nth members in the module's order, and whoever walks it has to
        // expect that value.
        g.thrusters.push_back(OWN_THRUSTER(th[i], "CreateThrusterGroup"));
        if (im->journaling) read.push_back(HandleText(im->handles, th[i], HandleKind::Thruster));
    }
    v->state.groups.push_back(std::move(g));
    v->state.parts_changes++;
    void *h = im->handles.Make(HandleKind::Group, v, (int)v->state.groups.size() - 1);
    RECORD(im, v, "CreateThrusterGroup", JHandle{h, HandleKind::Group}, json::Array(read),
           nth, (int)thgt);
    return h;
}

// A flame of the vessel's, with its texture's name; its number, which is the flame's before it
// plus one.
static UINT AddFlame(Simulation::Impl *im, vbench::Vessel *v, Exhaust x, SURFHANDLE tex) {
    // The texture's name is copied into the flame, so the flame does not depend on the handle
    // later. An unknown handle is a fault, but the flame is still added, without a name, and the
    // numbers of the flames after it stay the same.
    if (tex) {
        const HandleEntry *e = im->handles.Lookup(tex, HandleKind::Texture);
        if (e)
            x.texture = im->handles.textures[e->index];
        else
            im->Fault("AddExhaust", "a texture handle the simulator did not give out");
    }
    v->state.exhausts.push_back(std::move(x));
    v->state.parts_changes++;
    return (UINT)v->state.exhausts.size() - 1;
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3 &pos,
                        const VECTOR3 &dir, SURFHANDLE tex) const {
    SELF_OR("AddExhaust", 0);
    Exhaust x;
    // The handle is checked before the journal line is written, so a fault about the thruster
    // comes ahead of the call it belongs to. The flame is added even then, with NO_INDEX for its
    // thruster.
    x.thruster = OWN_THRUSTER(th, "AddExhaust");
    x.lscale = lscale;
    x.wscale = wscale;
    x.pos = pos;
    x.dir = dir;
    UINT id = AddFlame(im, v, std::move(x), tex);
    RECORD(im, v, "AddExhaust", id, JHandle{th, HandleKind::Thruster}, lscale,
           wscale, pos, dir, JHandle{tex, HandleKind::Texture});
    return id;
}

// A flame on the thruster itself: at its position, pointing against its thrust, moved lofs
// along the flame. (The bench moves no thruster, so a flame that follows its thruster stays
// where it was made.)
static UINT AddThrusterFlame(OBJHANDLE vessel, THRUSTER_HANDLE th, double lscale, double wscale, bool has_lofs,
                             double lofs, SURFHANDLE tex) {
    SELF_OR("AddExhaust", 0);
    Exhaust x;
    x.thruster = OWN_THRUSTER(th, "AddExhaust");
    x.lscale = lscale;
    x.wscale = wscale;
    x.on_thruster = true;
    x.lofs = lofs;
    // For a thruster at (0,0,-5) pushing along (0,0,1) with lofs 2, the flame points along
    // (0,0,-1) and starts at (0,0,-7). If the thruster is not the vessel's own there is no place
    // to start from, and pos and dir keep their defaults.
    if (x.thruster != NO_INDEX) {
        const ThrusterPlace &p = v->state.thruster_places[x.thruster];
        x.dir = _V(-p.dir.x, -p.dir.y, -p.dir.z);
        x.pos = _V(p.pos.x + lofs * x.dir.x, p.pos.y + lofs * x.dir.y, p.pos.z + lofs * x.dir.z);
    }
    UINT id = AddFlame(im, v, std::move(x), tex);
    // The two public forms differ in one argument, and the journal shows the form that was called:
    // a lofs of 0 passed by the module is written, while the form without lofs writes none.
    if (has_lofs) {
        RECORD(im, v, "AddExhaust", id, JHandle{th, HandleKind::Thruster}, lscale, wscale, lofs,
               JHandle{tex, HandleKind::Texture});
    } else {
        RECORD(im, v, "AddExhaust", id, JHandle{th, HandleKind::Thruster}, lscale, wscale,
               JHandle{tex, HandleKind::Texture});
    }
    return id;
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex) const {
    return AddThrusterFlame(vessel, th, lscale, wscale, false, 0, tex);
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex) const {
    return AddThrusterFlame(vessel, th, lscale, wscale, true, lofs, tex);
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3 &pos, PARTICLESTREAMSPEC *pss) const {
    SELF_OR("AddExhaustStream", nullptr);
    ParticleStream s;
    s.thruster = OWN_THRUSTER(th, "AddExhaustStream");
    s.pos = pos;
    // The record is copied because the module may reuse it after the call. The copy's texture
    // pointer is cleared and the texture's name kept beside it, so the name is what tells later
    // which texture is meant. Without a record the stream is still added, with no spec.
    if (pss) {
        s.has_spec = true;
        s.spec = *pss;
        s.spec.tex = nullptr;
        if (pss->tex) {
            const HandleEntry *e = im->handles.Lookup(pss->tex, HandleKind::Texture);
            if (e)
                s.texture = im->handles.textures[e->index];
            else
                im->Fault("AddExhaustStream", "a particle texture handle the simulator did not give out");
        }
    }
    v->state.streams.push_back(std::move(s));
    v->state.parts_changes++;
    void *h = im->handles.Make(HandleKind::Stream, v, (int)v->state.streams.size() - 1);
    RECORD(im, v, "AddExhaustStream", JHandle{h, HandleKind::Stream}, JHandle{th, HandleKind::Thruster},
           pos, SpecText(pss, im->handles));
    return h;
}

// The mesh behind a handle of the mesh store (null: none) added to the vessel at ofs; its
// number. A null mesh, from a mesh file that could not be loaded, is taken: the vessel is
// invisible, as in the simulator.
static UINT AddStoredMesh(Simulation::Impl *im, vbench::Vessel *v, const void *hMesh, const VECTOR3 *ofs) {
    // The mesh is copied from the store into the vessel, so an offset or visibility set here does
    // not reach other vessels that use the same file. A handle that is unknown or null adds an
    // empty mesh, which still takes a number and keeps the numbering in step with the module's
    // calls.
    Mesh m;
    const HandleEntry *e = hMesh ? im->handles.Lookup(hMesh, HandleKind::Mesh) : nullptr;
    if (e)
        m = im->mesh_data[e->index];
    else if (hMesh)
        im->Fault("AddMesh", "a mesh handle the simulator did not give out");
    if (ofs) {
        m.has_offset = true;
        m.offset = *ofs;
    }
    v->state.meshes.push_back(std::move(m));
    v->state.parts_changes++;
    return (UINT)v->state.meshes.size() - 1;
}

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3 *ofs) const {
    SELF_OR("AddMesh", 0);
    UINT id = AddStoredMesh(im, v, hMesh, ofs);
    RECORD(im, v, "AddMesh", id, JHandle{hMesh, HandleKind::Mesh}, PointerText(ofs));
    return id;
}

// The simulator reads the file only when it makes the vessel's visual, and tells of a bad
// name then; the bench, which draws the vessel from what it has at once, reads it now from
// the same store as oapiLoadMeshGlobal.
UINT VESSEL::AddMesh(const char *meshname, const VECTOR3 *ofs) const {
    SELF_OR("AddMesh", 0);
    // A null name is the one case in which this call adds no mesh; it returns 0, which is also the
    // number of a first mesh. Any other name goes through the store and takes a number, whether or
    // not the file could be loaded.
    if (!meshname) {
        RECORD(im, v, "AddMesh", 0, JNull(), PointerText(ofs));
        im->Fault("AddMesh", "a null mesh name");
        return 0;
    }
    // At most 256 characters are read, so a name that lacks its terminator cannot make the bench
    // read on without end.
    std::string n(meshname, strnlen(meshname, 256));
    UINT id = AddStoredMesh(im, v, MeshHandle(im, n), ofs);
    RECORD(im, v, "AddMesh", id, JStr(n), PointerText(ofs));
    return id;
}

// ==============================================================
// Set-up and queries of the simpler stock vessels
// ==============================================================

namespace {

// Touchdown points a module may hand over at once.
const DWORD MAX_TOUCHDOWN_POINTS = 4096;

std::string TouchdownText(const TOUCHDOWNVTX &t) {
    return "{\"pos\":" + json::Vector(t.pos) + ",\"stiffness\":" + json::Number(t.stiffness) +
           ",\"damping\":" + json::Number(t.damping) + ",\"mu\":" + json::Number(t.mu) +
           ",\"mu_lng\":" + json::Number(t.mu_lng) + "}";
}

// The handle of the vessel named, or null for none ("").
OBJHANDLE HandleOfNamed(Simulation::Impl *im, const std::string &name) {
    // An empty name means that nothing is connected, and the search is left out. A name that no
    // vessel of the simulation has gives null as well, so a caller cannot tell the two cases
    // apart.
    if (name.empty()) return nullptr;
    vbench::Vessel *o = im->Named(name);
    return o ? o->handle : nullptr;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const OBJHANDLE VESSEL::GetHandle() const {
    SELF_OR("GetHandle", nullptr);
    RECORD0(im, v, "GetHandle", json::String(v->state.name));
    return v->handle;
}
#pragma GCC diagnostic pop

void VESSEL::SetMeshVisibilityMode(UINT idx, WORD mode) const {
    SELF("SetMeshVisibilityMode");
    RECORD(im, v, "SetMeshVisibilityMode", "", idx, mode);
    // a mesh past the list is no fault: the simulator ignores the call
    if (idx < v->state.meshes.size()) v->state.meshes[idx].visibility = mode;
}

// The meshes go and the list starts again at 0. The animations stay, unless retain_anim is
// false: then they go too, and so do the handles of their components.
static void ClearVesselMeshes(OBJHANDLE vessel, bool has_argument, bool retain_anim) {
    // has_argument changes nothing but the journal line, which shows whether the module called the
    // form with retain_anim. What is cleared depends on retain_anim alone.
    SELF("ClearMeshes");
    if (has_argument) {
        RECORD(im, v, "ClearMeshes", "", retain_anim);
    } else {
        RECORD0(im, v, "ClearMeshes", "");
    }
    v->state.meshes.clear();
    v->state.parts_changes++;
    if (retain_anim) return;
    // The handles are dropped while the list still holds them. If the list were cleared first,
    // they would remain valid in the table and point at components that are gone.
    for (const AnimComponentRef &r : v->anim_components) im->handles.Drop(r.handle);
    v->anim_components.clear();
    v->state.animations.clear();
}

// The form without an argument passes true for retain_anim, so it keeps the animations created
// with CreateAnimation and the handles of their components.
void VESSEL::ClearMeshes() const { ClearVesselMeshes(vessel, false, true); }
void VESSEL::ClearMeshes(bool retain_anim) const { ClearVesselMeshes(vessel, true, retain_anim); }

void VESSEL::ClearExhaustRefs() const {
    SELF("ClearExhaustRefs");
    RECORD0(im, v, "ClearExhaustRefs", "");
    v->state.exhausts.clear();  // the particle streams stay
    v->state.parts_changes++;
}

// Kept for old modules; the current release does nothing with it.
void VESSEL::ClearAttExhaustRefs() const {
    SELF("ClearAttExhaustRefs");
    RECORD0(im, v, "ClearAttExhaustRefs", "");
}

void VESSEL::ClearPropellantResources() const {
    SELF("ClearPropellantResources");
    RECORD0(im, v, "ClearPropellantResources", "");
    ClearTanks(v->state);
    // The quick path compares handles against a copy of the list's length and reads through a
    // copied pointer. Both describe the list from before the clearing until this call renews them,
    // so it must come before the module's next call. The same holds for the thrusters below.
    im->ListsMoved(*v);
}

void VESSEL::ClearThrusterDefinitions() const {
    SELF("ClearThrusterDefinitions");
    RECORD0(im, v, "ClearThrusterDefinitions", "");
    ClearThrusters(v->state);
    im->ListsMoved(*v);
}

void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx) const {
    SELF("SetTouchdownPoints");
    // The array is read only when it is non-null and the count is from 3 to 4096. Both the journal
    // text and the copy further down depend on this test. A refused call is recorded with null in
    // place of the points, and the vessel keeps those it had.
    const bool readable = tdvtx && ntdvtx >= 3 && ntdvtx <= MAX_TOUCHDOWN_POINTS;
    std::vector<std::string> read;
    if (readable && im->journaling)
        for (DWORD i = 0; i < ntdvtx; i++) read.push_back(TouchdownText(tdvtx[i]));
    RECORD(im, v, "SetTouchdownPoints", "", readable ? json::Array(read) : json::Null(), ntdvtx);
    if (!readable) {
        im->Fault("SetTouchdownPoints", "asked to read " + std::to_string(ntdvtx) + " touchdown points from " +
                                            (tdvtx ? "an array" : "a null pointer") +
                                            "; the simulator takes 3 to " + std::to_string(MAX_TOUCHDOWN_POINTS));
        return;
    }
    // The points are translated into the bench's own type before they are handed on, so nothing
    // keeps a pointer into the module's array after the call.
    std::vector<TouchdownPoint> points(ntdvtx);
    for (DWORD i = 0; i < ntdvtx; i++)
        points[i] = TouchdownPoint{tdvtx[i].pos, tdvtx[i].stiffness, tdvtx[i].damping, tdvtx[i].mu, tdvtx[i].mu_lng};
    SetTouchdown(v->state, points.data(), points.size());
}

// Nothing of the current release reads it but GetCOG_elev; the next SetTouchdownPoints
// overwrites it.
void VESSEL::SetCOG_elev(double h) const {
    SELF("SetCOG_elev");
    RECORD(im, v, "SetCOG_elev", "", h);
    v->state.cog_elev = h;
}

// Both are used only by the aerodynamics of a vessel without airfoils.
void VESSEL::SetPitchMomentScale(double scale) const {
    SELF("SetPitchMomentScale");
    RECORD(im, v, "SetPitchMomentScale", "", scale);
    v->state.pitch_moment_scale = scale;
}

void VESSEL::SetYawMomentScale(double scale) const {
    SELF("SetYawMomentScale");
    RECORD(im, v, "SetYawMomentScale", "", scale);
    v->state.yaw_moment_scale = scale;
}

// One handle per port, the same at every call; null for a port the vessel lacks.
DOCKHANDLE VESSEL::GetDockHandle(UINT n) const {
    SELF_OR("GetDockHandle", nullptr);
    void *h = nullptr;
    if (n < v->state.ports.size()) {
        // The list of handles is brought to the length of the ports when a port beyond it is first
        // asked for, and a handle is made just for the port in question. With two ports and no
        // handles yet, asking for port 1 leaves slot 0 null; a second call finds the handle made
        // by the first.
        if (v->dock_handles.size() <= n) v->dock_handles.resize(v->state.ports.size(), nullptr);
        if (!v->dock_handles[n]) v->dock_handles[n] = im->handles.Make(HandleKind::Dock, v, (int)n);
        h = v->dock_handles[n];
    }
    RECORD(im, v, "GetDockHandle", JHandle{h, HandleKind::Dock}, n);
    return h;
}

// The simulator reads the port behind the handle without a check; the bench refuses a
// handle that is no port of this vessel's, null included.
OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE hDock) const {
    SELF_OR("GetDockStatus", nullptr);
    // The handle is looked up here without a fault, so that the call can be recorded first and
    // NotOwn can report afterwards. The port keeps the other vessel by name, and the name is
    // turned into a handle at each call, so a free port, or a name without a vessel, gives null.
    int i = im->handles.Own(v, hDock, HandleKind::Dock);
    OBJHANDLE mate = i != NO_INDEX ? HandleOfNamed(im, v->state.ports[i].other) : nullptr;
    RECORD(im, v, "GetDockStatus", i != NO_INDEX && mate ? json::String(v->state.ports[i].other) : json::Null(),
           JHandle{hDock, HandleKind::Dock});
    if (i == NO_INDEX) NotOwn(im, hDock, HandleKind::Dock, "GetDockStatus");
    return mate;
}

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3 &pos, const VECTOR3 &dir,
                                          const VECTOR3 &rot, const char *id, bool loose) const {
    // Of the id, the attachment keeps 8 characters and the journal up to 256, so the journal shows
    // what was cut. A null id is a fault, but the point is made all the same with an empty id, and
    // its handle is returned and usable.
    SELF_OR("CreateAttachment", nullptr);
    Attachment a;
    a.toparent = toparent;
    a.pos = pos;
    a.dir = dir;
    a.rot = rot;
    // the simulator keeps 8 characters of the id
    if (id) a.id.assign(id, strnlen(id, 8));
    a.loose = loose;
    v->state.attachments.push_back(std::move(a));
    v->state.parts_changes++;
    void *h = im->handles.Make(HandleKind::Attachment, v, (int)v->state.attachments.size() - 1);
    v->attachment_handles.push_back(h);
    RECORD(im, v, "CreateAttachment", JHandle{h, HandleKind::Attachment}, toparent, pos, dir, rot,
           id ? json::String(std::string(id, strnlen(id, 256))) : json::Null(), loose);
    if (!id) im->Fault("CreateAttachment", "a null attachment id");
    return h;
}

// The vessel on the other side of one of this vessel's attachment points, or null; a handle
// that is not one of its points (another vessel's, null, forged) is refused.
OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    SELF_OR("GetAttachmentStatus", nullptr);
    // As with the docking ports, the lookup stays quiet until the call is recorded. The index is
    // used only where mate is set, which cannot happen when the handle was refused.
    int i = im->handles.Own(v, attachment, HandleKind::Attachment);
    OBJHANDLE mate = i != NO_INDEX ? HandleOfNamed(im, v->state.attachments[i].mate) : nullptr;
    RECORD(im, v, "GetAttachmentStatus",
           mate ? json::String(v->state.attachments[i].mate) : json::Null(),
           JHandle{attachment, HandleKind::Attachment});
    if (i == NO_INDEX) NotOwn(im, attachment, HandleKind::Attachment, "GetAttachmentStatus");
    return mate;
}

// ==============================================================
// Per-step control
// ==============================================================

// Each call a frame makes has its quick path in the member and its checked path in a
// function of its own, so that the quick one needs no stack frame. Both end in the same
// function of part_operations.h.
static __attribute__((noinline)) void CheckedSetThrusterLevel(OBJHANDLE vessel, THRUSTER_HANDLE th, double level) {
    SELF("SetThrusterLevel");
    // The line is written before the handle is checked, so a call with a bad handle still appears
    // in the journal, followed by its fault. The level is changed only for a thruster of this
    // vessel.
    RECORD(im, v, "SetThrusterLevel", "", JHandle{th, HandleKind::Thruster}, level);
    int i = OWN_THRUSTER(th, "SetThrusterLevel");
    if (i != NO_INDEX) vbench::SetThrusterLevel(v->state, v->state.thrusters[i], i, level);
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
    // The quick branch writes no journal and reports no fault, and it depends on g_quick
    // describing the running vessel and its lists as they are now. Whatever it does not accept is
    // handled from the start by the checked function, so a refused handle has changed nothing yet.
    std::uint32_t i;
    if (Quick(vessel) && QuickThruster(th, i))
        return vbench::SetThrusterLevel(g_quick.vessel->state, g_quick.parts.thrusters[i], (int)i, level);
    CheckedSetThrusterLevel(vessel, th, level);
}

static __attribute__((noinline)) void CheckedSetThrusterMax0(OBJHANDLE vessel, THRUSTER_HANDLE th, double maxth0) {
    SELF("SetThrusterMax0");
    RECORD(im, v, "SetThrusterMax0", "", JHandle{th, HandleKind::Thruster}, maxth0);
    int i = OWN_THRUSTER(th, "SetThrusterMax0");
    if (i != NO_INDEX) SetThrusterRating(v->state, v->state.thrusters[i], maxth0);
}

// The same two steps as for the level: the vessel is compared first, then the handle. The rating
// function needs the vessel's state besides the thruster, but not the thruster's index.
void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
    std::uint32_t i;
    if (Quick(vessel) && QuickThruster(th, i))
        return SetThrusterRating(g_quick.vessel->state, g_quick.parts.thrusters[i], maxth0);
    CheckedSetThrusterMax0(vessel, th, maxth0);
}

static __attribute__((noinline)) void CheckedSetPropellantMass(OBJHANDLE vessel, PROPELLANT_HANDLE ph, double mass) {
    SELF("SetPropellantMass");
    RECORD(im, v, "SetPropellantMass", "", JHandle{ph, HandleKind::Tank}, mass);
    int i = OWN_TANK(ph, "SetPropellantMass");
    // The mass is passed on as the module gave it, and any limit is applied in SetTankMass. Both
    // paths end there, so a change to that function reaches both alike.
    if (i != NO_INDEX) SetTankMass(v->state.tanks[i], mass);
}

void VESSEL::SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const {
    std::uint32_t i;
    if (Quick(vessel) && QuickTank(ph, i)) return SetTankMass(g_quick.parts.tanks[i], mass);
    CheckedSetPropellantMass(vessel, ph, mass);
}

static __attribute__((noinline)) double CheckedGetAirspeed(OBJHANDLE vessel) {
    SELF_OR("GetAirspeed", 0.0);
    double a = v->state.airspeed;
    RECORD0(im, v, "GetAirspeed", a);
    return a;
}

double VESSEL::GetAirspeed() const {
    // No part handle is involved, so the vessel comparison is the only test. Both paths return the
    // same field of the state; the checked one adds the journal line.
    if (Quick(vessel)) return g_quick.vessel->state.airspeed;
    return CheckedGetAirspeed(vessel);
}

static __attribute__((noinline)) UINT CheckedDockingStatus(OBJHANDLE vessel, UINT port) {
    SELF_OR("DockingStatus", 0);
    // The port number is passed on without a test here, so what a port the vessel lacks means is
    // decided in one place for both paths.
    UINT docked = vbench::DockingStatus(v->state, port);
    RECORD(im, v, "DockingStatus", docked, port);
    return docked;
}

UINT VESSEL::DockingStatus(UINT port) const {
    if (Quick(vessel)) return vbench::DockingStatus(g_quick.vessel->state, port);
    return CheckedDockingStatus(vessel, port);
}

// ==============================================================
// The air around the vessel: flight state, airfoils, control surfaces
// ==============================================================

namespace {

// The text already carries its quotes: it is ready JSON, so it can stand in one expression beside
// the bare word null for a missing function.
const char *const FUNCTION = "\"function\"";
std::string ContextText(const void *context) { return context ? json::String("context") : json::Null(); }

// The part with that number in a list of airfoils or control surfaces, or NO_INDEX.
template <class Part>
int PlaceOf(const std::vector<Part> &parts, int number) {
    // The numbers have to be searched for because a deletion moves the places but not the numbers.
    // With airfoils 0, 1 and 2, deleting 1 leaves 2 at place 1, and its handle still says 2.
    for (size_t i = 0; i < parts.size(); i++)
        if (parts[i].number == number) return (int)i;
    return NO_INDEX;
}

// An airfoil's place in the vessel's list, or NO_INDEX with a fault.
int OwnAirfoil(Simulation::Impl *im, vbench::Vessel *v, const void *h, const char *fn) {
    // Two steps: the handle gives the number, or a fault, and the number gives the place. The
    // place holds just until the next deletion, so it is looked up again in each call.
    int number = Own(im, v, h, HandleKind::Airfoil, fn);
    return number == NO_INDEX ? NO_INDEX : PlaceOf(v->state.airfoils, number);
}
int OwnSurface(Simulation::Impl *im, vbench::Vessel *v, const void *h, const char *fn) {
    int number = Own(im, v, h, HandleKind::CtrlSurf, fn);
    return number == NO_INDEX ? NO_INDEX : PlaceOf(v->state.control_surfaces, number);
}

// Appends an airfoil, or faults on what the simulator cannot take; its handle, or null.
void *AddAirfoil(Simulation::Impl *im, vbench::Vessel *v, const char *fn, Airfoil a) {
    // All refusals come before the number is taken and the list grows, so a refused airfoil leaves
    // no trace but its fault. One of the two function pointers is enough; which one is set depends
    // on the form that created the airfoil.
    if (a.align < LIFT_VERTICAL || a.align > FORCE_AND_MOMENT) {
        im->Fault(fn, "orientation " + std::to_string(a.align) + " is none of LIFT_VERTICAL, LIFT_HORIZONTAL, "
                                                                  "FORCE_AND_MOMENT");
        return nullptr;
    }
    if (!a.cf && !a.cf_ex) {
        im->Fault(fn, "a null coefficient function, which the simulator would call each frame in the air");
        return nullptr;
    }
    // The number comes from a counter that does not go down when airfoils are deleted or cleared,
    // so it is not used twice. The airfoil and its handle are appended together because DeletePart
    // expects both at the same place.
    a.number = v->airfoils_made++;
    v->state.airfoils.push_back(a);
    v->state.parts_changes++;
    void *h = im->handles.Make(HandleKind::Airfoil, v, a.number);
    v->airfoil_handles.push_back(h);
    return h;
}

// The simulator resolves AIRCTRL_AXIS_AUTO at once, by the surface's type and side.
int ResolvedAxis(int type, int axis, const VECTOR3 &ref) {
    if (axis != AIRCTRL_AXIS_AUTO) return axis;
    switch (type) {
    case AIRCTRL_RUDDER:
    case AIRCTRL_RUDDERTRIM: return AIRCTRL_AXIS_YPOS;
    // The side is judged by the sign of ref.x: 5 gives XPOS and -5 gives XNEG. An aileron exactly
    // on the centre line, with x equal to 0, counts as XNEG. Types without a case of their own,
    // such as the elevator, take XPOS.
    case AIRCTRL_AILERON: return ref.x > 0 ? AIRCTRL_AXIS_XPOS : AIRCTRL_AXIS_XNEG;
    default: return AIRCTRL_AXIS_XPOS;
    }
}

void *AddSurface(Simulation::Impl *im, vbench::Vessel *v, const char *fn, ControlSurface c, double delay) {
    // The type is checked first because it serves as an index into controls.delay below. A value
    // outside the range would write past that array.
    if (c.type < AIRCTRL_ELEVATOR || c.type > AIRCTRL_RUDDERTRIM) {
        im->Fault(fn, "control surface type " + std::to_string(c.type) + " is none of the six AIRCTRL_TYPE values");
        return nullptr;
    }
    if (c.axis < AIRCTRL_AXIS_AUTO || c.axis > AIRCTRL_AXIS_XNEG) {
        im->Fault(fn, "axis " + std::to_string(c.axis) + " is none of the AIRCTRL_AXIS values");
        return nullptr;
    }
    // The stored axis is the resolved one, so AIRCTRL_AXIS_AUTO does not reach the list, while the
    // journal line of the call shows the value that the module passed.
    c.axis = ResolvedAxis(c.type, c.axis, c.ref);
    c.number = v->surfaces_made++;
    v->state.controls.delay[c.type] = delay;  // the last surface made of a type sets its delay
    v->state.control_surfaces.push_back(c);
    v->state.parts_changes++;
    void *h = im->handles.Make(HandleKind::CtrlSurf, v, c.number);
    v->surface_handles.push_back(h);
    return h;
}

// Deletes the part at place i of the vessel's airfoils or control surfaces, whose handles
// are `handles`; a handle of it the module keeps names nothing from then on.
template <class Part>
void DeletePart(Simulation::Impl *im, vbench::Vessel *v, std::vector<void *> &handles, std::vector<Part> &parts,
                int i) {
    // handles and parts must run in the same order, since one place is used for both. The handle
    // is dropped before it is erased from the list, where its value is read. The parts behind move
    // down one place, but their numbers and handles stay valid.
    im->handles.Drop(handles[i]);
    handles.erase(handles.begin() + i);
    parts.erase(parts.begin() + i);
    v->state.parts_changes++;
}
template <class Part>
void ClearParts(Simulation::Impl *im, vbench::Vessel *v, std::vector<void *> &handles, std::vector<Part> &parts) {
    // The counters of numbers handed out are left alone, so a surface made after a clearing does
    // not take the number of an old one. parts_changes goes up only if there was something to
    // clear.
    for (void *h : handles) im->handles.Drop(h);
    handles.clear();
    if (!parts.empty()) v->state.parts_changes++;
    parts.clear();
}

// Callers use the type as an index into the levels of the controls, so they must stop when this
// returns false. The fault has then already been reported.
bool ControlType(Simulation::Impl *im, int type, const char *fn) {
    if (type >= AIRCTRL_ELEVATOR && type <= AIRCTRL_RUDDERTRIM) return true;
    im->Fault(fn, "control surface type " + std::to_string(type) + " is none of the six AIRCTRL_TYPE values");
    return false;
}

}  // namespace

// The queries answer from the flight state as it stands: the bench moves no vessel, so it is
// the same before and after the frame's state advance.
#define FLIGHT_QUERY(name, expr)                      \
    double VESSEL::name() const {                     \
        SELF_OR(#name, 0.0);                          \
        const VesselState &s = v->state;              \
        const FlightState &f = s.flight_state;        \
        (void)f;                                      \
        double result = (expr);                       \
        RECORD0(im, v, #name, result);                \
        return result;                                \
    }
// Each line defines one getter, with s for the vessel's state and f for its flight state. On the
// ground the dynamic pressure is 0 whatever the airspeed; in flight a density of 1.2 and an
// airspeed of 100 give 6000. A speed of sound of 0 gives Mach 0 instead of a division by zero.
FLIGHT_QUERY(GetAltitude, f.altitude)
FLIGHT_QUERY(GetAtmPressure, f.air.pressure)
FLIGHT_QUERY(GetAtmDensity, f.air.density)
FLIGHT_QUERY(GetAtmTemperature, f.air.temperature)
FLIGHT_QUERY(GetDynPressure, f.landed ? 0.0 : 0.5 * f.air.density * s.airspeed * s.airspeed)
FLIGHT_QUERY(GetMachNumber, f.air.speed_of_sound > 0 ? s.airspeed / f.air.speed_of_sound : 0.0)
FLIGHT_QUERY(GetAOA, AngleOfAttack(f.airflow))
FLIGHT_QUERY(GetSlipAngle, Sideslip(f.airflow))
#undef FLIGHT_QUERY

// The ground is the body's mean radius: both altitudes are the same, and the terrain has
// one level of detail, 0.
double VESSEL::GetAltitude(AltitudeMode mode, int *reslvl) {
    SELF_OR("GetAltitude", 0.0);
    double altitude = v->state.flight_state.altitude;
    // The mode is recorded but does not change the answer. reslvl may be null and is written only
    // when it is not.
    RECORD(im, v, "GetAltitude", altitude, (int)mode, reslvl ? json::String("pointer") : json::Null());
    if (reslvl) *reslvl = 0;
    return altitude;
}

bool VESSEL::GroundContact() const {
    SELF_OR("GroundContact", false);
    bool landed = v->state.flight_state.landed;
    RECORD0(im, v, "GroundContact", landed);
    return landed;
}

void VESSEL::CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c, double S,
                           double A) const {
    SELF("CreateAirfoil");
    // This form returns no handle, so it can be recorded before the airfoil is added, and a fault
    // follows its call. The two forms below have the handle as their result and must add the
    // airfoil first, so there the fault comes ahead of the line.
    RECORD(im, v, "CreateAirfoil", "", (int)align, ref, cf ? FUNCTION : "null", c, S, A);
    Airfoil a;
    a.form = 1, a.align = align, a.ref = ref, a.cf = cf, a.c = c, a.S = S, a.A = A;
    AddAirfoil(im, v, "CreateAirfoil", a);
}

AIRFOILHANDLE VESSEL::CreateAirfoil2(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c,
                                     double S, double A) const {
    SELF_OR("CreateAirfoil2", nullptr);
    Airfoil a;
    a.form = 2, a.align = align, a.ref = ref, a.cf = cf, a.c = c, a.S = S, a.A = A;
    void *h = AddAirfoil(im, v, "CreateAirfoil2", a);
    RECORD(im, v, "CreateAirfoil2", JHandle{h, HandleKind::Airfoil}, (int)align, ref, cf ? FUNCTION : "null", c, S,
           A);
    return h;
}

AIRFOILHANDLE VESSEL::CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFuncEx cf,
                                     void *context, double c, double S, double A) const {
    SELF_OR("CreateAirfoil3", nullptr);
    Airfoil a;
    // This form sets cf_ex and the context and leaves cf as it is by default; the form number
    // tells them apart later. The context is stored as a bare pointer, which remains the module's
    // to keep alive.
    a.form = 3, a.align = align, a.ref = ref, a.cf_ex = cf, a.context = context, a.c = c, a.S = S, a.A = A;
    void *h = AddAirfoil(im, v, "CreateAirfoil3", a);
    RECORD(im, v, "CreateAirfoil3", JHandle{h, HandleKind::Airfoil}, (int)align, ref, cf ? FUNCTION : "null",
           ContextText(context), c, S, A);
    return h;
}

bool VESSEL::GetAirfoilParam(AIRFOILHANDLE hAirfoil, VECTOR3 *ref, AirfoilCoeffFunc *cf, void **context, double *c,
                             double *S, double *A) const {
    SELF_OR("GetAirfoilParam", false);
    RECORD(im, v, "GetAirfoilParam", "", JHandle{hAirfoil, HandleKind::Airfoil});
    int i = OwnAirfoil(im, v, hAirfoil, "GetAirfoilParam");
    // With a handle that is not one of the vessel's airfoils nothing is written through any of the
    // pointers, so the caller's variables keep their old values. Each pointer may be null when its
    // value is not wanted.
    if (i == NO_INDEX) return false;
    const Airfoil &a = v->state.airfoils[i];
    if (ref) *ref = a.ref;
    if (cf) *cf = a.cf;  // null for an airfoil of the extended form, whose function is of another type
    if (context) *context = a.context;
    if (c) *c = a.c;
    if (S) *S = a.S;
    if (A) *A = a.A;
    return true;
}

bool VESSEL::DelAirfoil(AIRFOILHANDLE hAirfoil) const {
    SELF_OR("DelAirfoil", false);
    int i = OwnAirfoil(im, v, hAirfoil, "DelAirfoil");
    // The line is written while the handle still names the airfoil. After DeletePart the table no
    // longer knows it, and the journal could not describe it.
    RECORD(im, v, "DelAirfoil", i != NO_INDEX, JHandle{hAirfoil, HandleKind::Airfoil});
    if (i == NO_INDEX) return false;
    DeletePart(im, v, v->airfoil_handles, v->state.airfoils, i);
    return true;
}

void VESSEL::ClearAirfoilDefinitions() const {
    SELF("ClearAirfoilDefinitions");
    RECORD0(im, v, "ClearAirfoilDefinitions", "");
    ClearParts(im, v, v->airfoil_handles, v->state.airfoils);
}

void VESSEL::CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis,
                                  UINT anim) const {
    SELF("CreateControlSurface");
    RECORD(im, v, "CreateControlSurface", "", (int)type, area, dCl, ref, axis, anim);
    ControlSurface c;
    c.form = 1, c.type = type, c.area = area, c.dcl = dCl, c.ref = ref, c.axis = axis, c.anim = anim;
    // This form and the next have no delay argument and pass 1.0. Because the delay is kept per
    // type, adding such a surface also sets the type back to 1.0 after an earlier
    // CreateControlSurface3 gave another value.
    AddSurface(im, v, "CreateControlSurface", c, 1.0);
}

CTRLSURFHANDLE VESSEL::CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis,
                                             UINT anim) const {
    SELF_OR("CreateControlSurface2", nullptr);
    ControlSurface c;
    c.form = 2, c.type = type, c.area = area, c.dcl = dCl, c.ref = ref, c.axis = axis, c.anim = anim;
    void *h = AddSurface(im, v, "CreateControlSurface2", c, 1.0);
    RECORD(im, v, "CreateControlSurface2", JHandle{h, HandleKind::CtrlSurf}, (int)type, area, dCl, ref, axis, anim);
    return h;
}

CTRLSURFHANDLE VESSEL::CreateControlSurface3(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis,
                                             double delay, UINT anim) const {
    SELF_OR("CreateControlSurface3", nullptr);
    ControlSurface c;
    c.form = 3, c.type = type, c.area = area, c.dcl = dCl, c.ref = ref, c.axis = axis, c.anim = anim;
    void *h = AddSurface(im, v, "CreateControlSurface3", c, delay);
    RECORD(im, v, "CreateControlSurface3", JHandle{h, HandleKind::CtrlSurf}, (int)type, area, dCl, ref, axis, delay,
           anim);
    return h;
}

bool VESSEL::DelControlSurface(CTRLSURFHANDLE hCtrlSurf) const {
    SELF_OR("DelControlSurface", false);
    int i = OwnSurface(im, v, hCtrlSurf, "DelControlSurface");
    RECORD(im, v, "DelControlSurface", i != NO_INDEX, JHandle{hCtrlSurf, HandleKind::CtrlSurf});
    if (i == NO_INDEX) return false;
    DeletePart(im, v, v->surface_handles, v->state.control_surfaces, i);
    return true;
}

void VESSEL::ClearControlSurfaceDefinitions() const {
    SELF("ClearControlSurfaceDefinitions");
    RECORD0(im, v, "ClearControlSurfaceDefinitions", "");
    ClearParts(im, v, v->surface_handles, v->state.control_surfaces);
}

// A module's target for a type; the level follows it in the state advance, at once when direct.
void VESSEL::SetControlSurfaceLevel(AIRCTRL_TYPE type, double level, bool direct) const {
    SELF("SetControlSurfaceLevel");
    RECORD(im, v, "SetControlSurfaceLevel", "", (int)type, level, direct);
    // A type outside the range is recorded and reported, but it must not go further, as the levels
    // are kept by type.
    if (!ControlType(im, type, "SetControlSurfaceLevel")) return;
    SetControlTarget(v->state, type, level, direct);
}

double VESSEL::GetControlSurfaceLevel(AIRCTRL_TYPE type) const {
    SELF_OR("GetControlSurfaceLevel", 0.0);
    bool known = ControlType(im, type, "GetControlSurfaceLevel");
    // An unknown type answers 0 without looking into the array. The fault from the check stands
    // before the journal line, which records the 0 that is returned.
    double level = known ? v->state.controls.level[type] : 0.0;
    RECORD(im, v, "GetControlSurfaceLevel", level, (int)type);
    return level;
}

// ==============================================================
// Animations
// ==============================================================

UINT VESSEL::RegisterAnimSequence(double defmeshstate) const {
    // These sequences live in state.anims, apart from the list that CreateAnimation fills. The two
    // kinds of number count separately, so both can be 0 at the same time and neither can be used
    // in place of the other.
    SELF_OR("RegisterAnimSequence", 0);
    AnimSequence a;
    a.default_state = defmeshstate;
    a.state = defmeshstate;
    v->state.anims.push_back(a);
    v->state.parts_changes++;
    UINT id = (UINT)v->state.anims.size() - 1;
    RECORD(im, v, "RegisterAnimSequence", id, defmeshstate);
    return id;
}

bool VESSEL::AddAnimComp(UINT seq, ANIMCOMP *comp) {
    SELF_OR("AddAnimComp", false);
    AnimComponent c;
    bool ok = seq < v->state.anims.size() && comp && (comp->ngrp == 0 || comp->grp) && comp->ngrp <= MAX_ANIM_GROUPS;
    // Whether the component can be read is judged apart from the sequence number. A group list may
    // be null when it is empty; otherwise it must be present and hold no more than 4096 groups.
    // The values are copied here because the module may drop its record after the call.
    if (comp && (comp->ngrp == 0 || comp->grp) && comp->ngrp <= MAX_ANIM_GROUPS) {
        c.groups.assign(comp->grp, comp->grp + comp->ngrp);
        c.state0 = comp->state0;
        c.state1 = comp->state1;
        c.ref = comp->trans.P.rotparam.ref;
        c.axis = comp->trans.P.rotparam.axis;
        c.angle = comp->trans.P.rotparam.angle;
        c.nmesh = comp->trans.nmesh;
        c.ngrp = comp->trans.ngrp;
        c.transform = comp->trans.transform;
    }
    RECORD(im, v, "AddAnimComp", ok, seq, comp && ok ? AnimCompText(c) : json::Null());
    if (!ok) {
        // When both the sequence and the component are wrong, the fault names the sequence. Either
        // way nothing is added, and the journal shows null for the component.
        im->Fault("AddAnimComp", seq < v->state.anims.size() ? "an animation component the simulator cannot read"
                                                          : "animation sequence " + std::to_string(seq) +
                                                                " was never registered");
        return false;
    }
    v->state.anims[seq].components.push_back(std::move(c));
    v->state.parts_changes++;
    return true;
}

static __attribute__((noinline)) bool CheckedSetAnimState(OBJHANDLE vessel, UINT seq, double state) {
    SELF_OR("SetAnimState", false);
    bool ok = vbench::SetAnimState(v->state, seq, state);
    RECORD(im, v, "SetAnimState", ok, seq, state);
    if (!ok) im->Fault("SetAnimState", "animation sequence " + std::to_string(seq) + " was never registered");
    return ok;
}

bool VESSEL::SetAnimState(UINT seq, double state) {
    // A sequence that was never registered makes the quick call return false. It then runs through
    // the checked function, which is where the fault is reported.
    if (Quick(vessel) && vbench::SetAnimState(g_quick.vessel->state, seq, state)) return true;
    return CheckedSetAnimState(vessel, seq, state);
}

// The current releases' animations. The simulator keeps the transformation objects and
// reads them whenever it poses the mesh, so the bench reads them again at every
// SetAnimation: an object that did not live long enough shows up there.
namespace {

const char *TransformTypeName(int type) {
    switch (type) {
    case MGROUP_TRANSFORM::NULLTRANSFORM: return "NULLTRANSFORM";
    case MGROUP_TRANSFORM::ROTATE: return "ROTATE";
    case MGROUP_TRANSFORM::TRANSLATE: return "TRANSLATE";
    case MGROUP_TRANSFORM::SCALE: return "SCALE";
    }
    return "unknown";
}

// Reads a transformation into c; false (c partly filled) if its group list cannot be read.
bool ReadTransform(const MGROUP_TRANSFORM &t, int type, AnimationComponent &c) {
    // The type is passed in and not asked of the object, because the cast below must match what
    // the object was when it was added. SetAnimation hands over the stored type, so it makes no
    // virtual call on an object that may have changed.
    c.type = type;
    c.mesh = t.mesh;
    // The count is tested before the list is copied, so a failure leaves the old groups in c,
    // though type and mesh have been written by then. Zero groups are fine even with a null list.
    if (t.ngrp > MAX_ANIM_GROUPS || (t.ngrp > 0 && !t.grp)) return false;
    c.groups.assign(t.grp, t.grp + t.ngrp);
    // Only a rotation has its parameters read. For the other types the component keeps mesh and
    // groups, and TransformText below leaves out ref, axis and angle in the same cases.
    if (type == MGROUP_TRANSFORM::ROTATE) {
        const MGROUP_ROTATE &r = static_cast<const MGROUP_ROTATE &>(t);
        c.ref = r.ref;
        c.axis = r.axis;
        c.angle = r.angle;
    }
    return true;
}

std::string TransformText(const AnimationComponent &c) {
    std::vector<std::string> grp;
    for (UINT g : c.groups) grp.push_back(json::Integer(g));
    std::string t = "{\"type\":" + json::String(TransformTypeName(c.type)) + ",\"mesh\":" + json::Integer(c.mesh) +
                    ",\"grp\":" + json::Array(grp) + ",\"ngrp\":" + json::Integer(c.groups.size());
    if (c.type == MGROUP_TRANSFORM::ROTATE)
        t += ",\"ref\":" + json::Vector(c.ref) + ",\"axis\":" + json::Vector(c.axis) + ",\"angle\":" + json::Number(c.angle);
    return t + "}";
}

}  // namespace

UINT VESSEL::CreateAnimation(double initial_state) const {
    SELF_OR("CreateAnimation", 0);
    Animation a;
    a.initial_state = initial_state;
    // The animation starts in its initial state, and that value is also kept by itself, since
    // SetAnimation overwrites only state.
    a.state = initial_state;
    v->state.animations.push_back(a);
    v->state.parts_changes++;
    UINT id = (UINT)v->state.animations.size() - 1;
    RECORD(im, v, "CreateAnimation", id, initial_state);
    return id;
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM *trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    SELF_OR("AddAnimationComponent", nullptr);
    AnimationComponent c;
    c.state0 = state0;
    c.state1 = state1;
    // Type is asked once, here, where the module has just handed the object over; a null
    // transformation counts as NULLTRANSFORM. The result is stored in the component by
    // ReadTransform and reused at every later reading.
    int type = trans ? (int)trans->Type() : MGROUP_TRANSFORM::NULLTRANSFORM;
    bool readable = trans && ReadTransform(*trans, type, c);
    std::string parent_text = HandleText(im->handles, parent, HandleKind::AnimComp);
    const HandleEntry *p = parent ? im->handles.Lookup(parent, HandleKind::AnimComp) : nullptr;
    std::string wrong;
    // The first reason that applies becomes the fault, and wrong doubles as the flag for refusal.
    // The lookup accepts components of any vessel, so the parent's owner is compared as well: one
    // vessel's component cannot hang on another's.
    if (anim >= v->state.animations.size())
        wrong = "animation " + std::to_string(anim) + " was never created";
    else if (!trans)
        wrong = "a null transformation";
    else if (!readable)
        wrong = "a transformation whose group list the simulator cannot read";
    else if (parent && (!p || p->vessel != v))
        wrong = "a parent that is not one of this vessel's animation components";
    void *h = nullptr;
    if (wrong.empty()) {
        // The parent is kept as an index into anim_components, which runs over all of the vessel's
        // animations. It is not the place within the parent's own animation.
        c.parent = p ? p->index : NO_INDEX;
        v->state.animations[anim].components.push_back(c);
        v->state.parts_changes++;
        // The handle needs the index of an entry that exists, and the entry needs the handle, so
        // the entry goes in with a null handle and is completed right after. The raw
        // transformation pointer is kept for SetAnimation; the object must outlive the component.
        v->anim_components.push_back(
            AnimComponentRef{(int)anim, (int)v->state.animations[anim].components.size() - 1, trans, nullptr});
        h = im->handles.Make(HandleKind::AnimComp, v, (int)v->anim_components.size() - 1);
        v->anim_components.back().handle = h;
    }
    // The transformation is written whenever it could be read, even if the component was refused
    // for its animation or parent. A refused call has a null handle in the line, and its fault
    // follows.
    RECORD(im, v, "AddAnimationComponent", JHandle{h, HandleKind::AnimComp}, anim,
           state0, state1, trans && readable ? TransformText(c) : json::Null(), parent_text);
    if (!wrong.empty()) im->Fault("AddAnimationComponent", wrong);
    return h;
}

bool VESSEL::SetAnimation(UINT anim, double state) const {
    SELF_OR("SetAnimation", false);
    bool ok = anim < v->state.animations.size();
    RECORD(im, v, "SetAnimation", ok, anim, state);
    if (!ok) {
        im->Fault("SetAnimation", "animation " + std::to_string(anim) + " was never created");
        return false;
    }
    // The state is stored as given, without being held between 0 and 1, before the components are
    // read again.
    v->state.animations[anim].state = state;
    // The list holds the components of all the vessel's animations, so those of others are passed
    // over. Reading refreshes the stored copy in place: a module that changes the angle of its
    // rotation object has the new angle taken over here.
    for (const AnimComponentRef &r : v->anim_components) {
        if (r.anim != (int)anim) continue;
        AnimationComponent &c = v->state.animations[anim].components[r.component];
        // An unreadable group list is a fault for that component, but the loop goes on and the
        // call still returns true, because the animation itself exists and has its new state.
        if (!ReadTransform(*r.trans, c.type, c))
            im->Fault("SetAnimation", "the transformation of a component of animation " + std::to_string(anim) +
                                          " no longer has a group list the simulator can read");
    }
    return true;
}

// ==============================================================
// Attitude mode
// ==============================================================

int VESSEL::GetAttitudeMode() const {
    SELF_OR("GetAttitudeMode", 0);
    int mode = v->state.attitude_mode;
    RECORD0(im, v, "GetAttitudeMode", mode);
    return mode;
}

bool VESSEL::SetAttitudeMode(int mode) const {
    SELF_OR("SetAttitudeMode", false);
    // The simulator changes the mode only to another valid one.
    bool changed = mode >= ATTMODE_DISABLED && mode <= ATTMODE_LIN && mode != v->state.attitude_mode &&
                   !im->refuse_attitude_mode;
    // A mode that is out of range, equal to the present one, or refused by the
    // refuse_attitude_mode setting leaves the state alone and returns false. So false does not
    // mean that the vessel is in some other mode than the one asked for.
    if (changed) v->state.attitude_mode = mode;
    RECORD(im, v, "SetAttitudeMode", changed, mode);
    return changed;
}

// ==============================================================
// Global functions
// ==============================================================

double oapiGetSimStep() {
    Simulation::Impl *im = Active();
    // Without an active simulation the step is 0, so a caller that divides by it has to expect
    // that.
    if (!im) return 0;
    if (!im->journaling) return im->step;
    RECORD0(im, nullptr, "oapiGetSimStep", im->step);
    return im->step;
}

SURFHANDLE oapiRegisterExhaustTexture(char *name) {
    Simulation::Impl *im = Active();
    if (!im) return nullptr;
    if (!name) {
        im->Fault("oapiRegisterExhaustTexture", "a null texture name");
        RECORD(im, nullptr, "oapiRegisterExhaustTexture", JNull(), JNull());
        return nullptr;
    }
    std::string n(name, strnlen(name, 256));
    // h refers to the map's own slot, so assigning to it below is what makes the next call find
    // the handle. Unlike mesh names, texture names are compared with their letter case. The file
    // is checked on first use, and the handle is made even when that check gives warnings.
    void *&h = im->texture_handles[n];
    if (!h) {
        std::vector<std::string> warnings;
        CheckTextureInRoot(ActiveSimulation()->root(), n, warnings);
        for (const std::string &w : warnings) im->Warn(WarningKind::RootFile, w);
        im->handles.textures.push_back(n);
        h = im->handles.Make(HandleKind::Texture, nullptr, (int)im->handles.textures.size() - 1);
    }
    RECORD(im, nullptr, "oapiRegisterExhaustTexture", JHandle{h, HandleKind::Texture}, JStr(n));
    return h;
}

#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const MESHHANDLE oapiLoadMeshGlobal(const char *fname) {
    Simulation::Impl *im = Active();
    if (!im) return nullptr;
    if (!fname) {
        im->Fault("oapiLoadMeshGlobal", "a null mesh name");
        RECORD(im, nullptr, "oapiLoadMeshGlobal", JNull(), JNull());
        return nullptr;
    }
    std::string n(fname, strnlen(fname, 256));
    // The handle comes from the same store as AddMesh with a name, so a file used in both ways is
    // loaded once. A file that cannot be loaded gives a null handle, which AddMesh accepts.
    void *h = MeshHandle(im, n);
    RECORD(im, nullptr, "oapiLoadMeshGlobal", JHandle{h, HandleKind::Mesh}, JStr(n));
    return h;
}

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line) {
    Simulation::Impl *im = Active();
    if (!im) return false;
    // The handle must be a file handle, belong to the vessel whose callback is running and be the
    // one for reading. Only then is the object behind it cast to a BlockReader; the same table
    // also holds writers.
    const HandleEntry *e = im->handles.Lookup(scn, HandleKind::File);
    BlockReader *r = e && e->vessel == im->current && e->index == FILE_SCENARIO_READ
                         ? static_cast<BlockReader *>(im->handles.FileObject(scn))
                         : nullptr;
    if (!r || !r->block) {
        im->Fault("oapiReadScenario_nextline", "a file handle that is not the scenario being read");
        RECORD(im, nullptr, "oapiReadScenario_nextline", "[false]", JHandle{scn, HandleKind::File});
        return false;
    }
    // The end of the block is no fault: the call is recorded as false and line is left untouched.
    // Asking again gives the same answer.
    if (r->next >= r->block->lines.size()) {
        RECORD(im, nullptr, "oapiReadScenario_nextline", "[false]", JStr("file"));
        return false;
    }
    const ScenarioLine &l = r->block->lines[r->next++];
    r->line = l.line;
    // A text longer than SCENARIO_LINE_MAX is cut there and its rest is lost, because r->next has
    // already moved on to the following line.
    size_t n = l.text.size() < SCENARIO_LINE_MAX ? l.text.size() : SCENARIO_LINE_MAX;
    std::memcpy(r->buf, l.text.data(), n);
    r->buf[n] = '\0';
    // The module gets a pointer into the reader's own buffer, not a copy. The next call overwrites
    // it, so a text that is needed longer has to be copied by the module.
    line = r->buf;
    RECORD(im, nullptr, "oapiReadScenario_nextline", "[true," + json::String(std::string(r->buf)) + "]",
           JStr("file"));
    return true;
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string) {
    Simulation::Impl *im = Active();
    if (!im) return;
    const HandleEntry *e = im->handles.Lookup(scn, HandleKind::File);
    BlockWriter *w = e && e->vessel == im->current && e->index == FILE_SCENARIO_WRITE ? static_cast<BlockWriter *>(im->handles.FileObject(scn)) : nullptr;
    // Both strings are copied with a limit, 256 characters for the item and 1024 for the value,
    // and the copies are what is recorded and written. Anything beyond is dropped.
    std::string i = item ? std::string(item, strnlen(item, 256)) : std::string();
    std::string s = string ? std::string(string, strnlen(string, 1024)) : std::string();
    RECORD(im, nullptr, "oapiWriteScenario_string", "", JHandle{scn, HandleKind::File},
           item ? json::String(i) : json::Null(), string ? json::String(s) : json::Null());
    if (!w) {
        im->Fault("oapiWriteScenario_string", "a file handle that is not the scenario being written");
        return;
    }
    // A null value is refused, but an empty one passes: the item "NAME" with "" writes the line
    // "NAME " with its blank at the end. An empty item is always refused, since the line would
    // have nothing to be found by.
    if (!item || !string || i.empty()) {
        im->Fault("oapiWriteScenario_string", "an item or value that is null or empty");
        return;
    }
    w->lines.push_back(i + " " + s);
}

// ==============================================================
// Focus, deletion and the drag helpers
// ==============================================================

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) {
    Simulation::Impl *im = Active();
    if (!im) return nullptr;
    vbench::Vessel *target = im->VesselOf(hVessel);
    const std::string target_text = target ? json::String(target->state.name) : json::Null();
    if (!target) {
        RECORD(im, nullptr, "oapiSetFocusObject", JNull(), target_text);
        return nullptr;  // not a vessel: nothing happens
    }
    // the record comes first: the focus callbacks follow it
    const std::string before = ActiveSimulation()->focus();
    // The comparison is by name and comes before SetFocus, which changes the focus. If the vessel
    // already has it, no callback runs and null is returned, the same answer as for a handle that
    // is no vessel.
    const bool changes = before != target->state.name;
    RECORD(im, nullptr, "oapiSetFocusObject", changes && !before.empty() ? json::String(before) : json::Null(),
           target_text);
    if (!changes) return nullptr;
    // SetFocus returns the name of the vessel that had the focus, and it is looked up only after
    // the callbacks have run. If no vessel has that name, the result is null.
    vbench::Vessel *old = im->Named(ActiveSimulation()->SetFocus(target->state.name));
    return old ? old->handle : nullptr;
}

// The vessel is only marked now; it goes at the end of the frame.
bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
    Simulation::Impl *im = Active();
    if (!im) return false;
    vbench::Vessel *doomed = im->VesselOf(hVessel);
    // A null camera target is allowed and means that none was named. One that is given but unknown
    // refuses the whole deletion, although the vessel to delete was found; the journal line
    // already says true for it then.
    vbench::Vessel *camera = hAlternativeCameraTarget ? im->VesselOf(hAlternativeCameraTarget) : nullptr;
    RECORD(im, nullptr, "oapiDeleteVessel", doomed != nullptr,
           doomed ? json::String(doomed->state.name) : json::Null(),
           camera ? json::String(camera->state.name) : json::Null());
    if (!doomed) {
        im->Fault("oapiDeleteVessel", "a handle that is no vessel of the simulation");
        return false;
    }
    if (hAlternativeCameraTarget && !camera) {
        im->Fault("oapiDeleteVessel", "an alternative camera target that is no vessel of the simulation");
        return false;
    }
    // The bench has no camera apart from the focus, which moves when the vessel goes.
    ActiveSimulation()->MarkForDeletion(doomed->state.name);
    return true;
}

double oapiGetInducedDrag(double cl, double A, double e) {
    // With cl=0.5, A=2 and e=0.8 this is 0.25 / (pi * 1.6), about 0.0497. A and e must not be 0.
    // The value is worked out before the simulation is looked for, so the function also answers
    // without one.
    const double cd = cl * cl / (PI * A * e);
    Simulation::Impl *im = Active();
    if (im) RECORD(im, nullptr, "oapiGetInducedDrag", cd, cl, A, e);
    return cd;
}

double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax) {
    // With M1=0.8, M2=1, M3=1.2 and cmax=0.02, a Mach number of 0.9 gives 0.01, 1.1 gives 0.02 and
    // 2 gives about 0.0077. The branches rely on M1 <= M2 <= M3 and on M3 being above 1, which
    // keeps the root real. At M3 the root is 1, so the curve has no step there.
    double cd;
    if (M < M1)
        cd = 0;
    else if (M < M2)
        cd = cmax * (M - M1) / (M2 - M1);
    else if (M < M3)
        cd = cmax;
    else
        cd = cmax * std::sqrt((M3 * M3 - 1) / (M * M - 1));
    Simulation::Impl *im = Active();
    if (im) RECORD(im, nullptr, "oapiGetWaveDrag", cd, M, M1, M2, M3, cmax);
    return cd;
}
