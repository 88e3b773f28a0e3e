// Orbitersdk.h: the vessel-module interface of the flight simulator, as the stand-in
// simulator provides it. Module sources include this header and nothing else of the
// simulator; pointing the include path at the simulator's own SDK instead must build the
// same sources unchanged, so every name and type here matches the simulator's.
#ifndef ORBITERSDK_H
#define ORBITERSDK_H

#include <cstddef>
#include <cstdint>
// The simulator's header chain brings the C library's math and string functions with it, and
// modules rely on that: sin, modf, strlen, _strnicmp without an include of their own.
#include <math.h>
#include <stdio.h>
#include <string.h>
#if !defined(_WIN32)
#include <strings.h>
#endif

#if defined(_WIN32)
#define ORBITER_EXPORT __declspec(dllexport)
#if defined(VESSELHOST_BUILD)
#define OAPIFUNC __declspec(dllexport)
#else
#define OAPIFUNC __declspec(dllimport)
#endif
#else
#define ORBITER_EXPORT __attribute__((visibility("default")))
#define OAPIFUNC __attribute__((visibility("default")))
#endif

// Prefix of every export a vessel module offers the simulator.
#define DLLCLBK extern "C" ORBITER_EXPORT

#if defined(_WIN32)
typedef unsigned long DWORD;  // as the system headers define it: 32 bits on Windows
#else
typedef std::uint32_t DWORD;
#endif
typedef unsigned int UINT;
typedef unsigned short WORD;  // 16 bits, as the system headers define it

// The instance handle of a loaded library, declared as the Windows headers declare it (STRICT),
// so that both may meet in one file.
typedef struct HINSTANCE__ *HINSTANCE;

#if !defined(_WIN32)
// The Windows C library's case-blind comparison of at most n characters, which modules get
// through the simulator's header.
inline int _strnicmp(const char *a, const char *b, size_t n) { return strncasecmp(a, b, n); }
#endif

typedef union {
    double data[3];
#if defined(__GNUC__)
    __extension__
#endif
    struct {
        double x, y, z;
    };
} VECTOR3;

inline VECTOR3 _V(double x, double y, double z) {
    VECTOR3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

typedef void *OBJHANDLE;
typedef void *FILEHANDLE;
typedef void *THRUSTER_HANDLE;
typedef void *THGROUP_HANDLE;
typedef void *PROPELLANT_HANDLE;
typedef void *SURFHANDLE;
typedef void *MESHHANDLE;
typedef void *PSTREAM_HANDLE;

// ----- handles, constants, keys and mesh visibility of the simpler stock vessels
typedef void *DOCKHANDLE;
typedef void *ATTACHMENTHANDLE;
typedef void *AIRFOILHANDLE;
typedef void *CTRLSURFHANDLE;
typedef void *PANELHANDLE;

namespace oapi {
class Sketchpad;  // the drawing surface of the HUD and the panels, passed by pointer only
}

// Objects of the header itself (internal linkage), so that a module's static initialisers
// may use them.
const double PI = 3.14159265358979323846;
const double PI05 = PI / 2.0;
const double PI2 = PI * 2.0;
const double RAD = PI / 180.0;  // degrees to radians
const double DEG = 180.0 / PI;  // radians to degrees
const double C0 = 299792458.0;  // speed of light [m/s]
const double GGRAV = 6.67259e-11;  // gravitational constant [m^3/(kg s^2)]
const double G = 9.81;  // gravity at the Earth's surface [m/s^2]
const double ATMP = 101.4e3;  // atmospheric pressure at sea level [Pa]
const double ATMD = 1.293;  // atmospheric density at sea level [kg/m^3]

// How an airfoil's lift acts: in the vessel's plane of symmetry (a wing), across it (a fin).
typedef enum { LIFT_VERTICAL, LIFT_HORIZONTAL, FORCE_AND_MOMENT } AIRFOIL_ORIENTATION;
typedef enum {
    AIRCTRL_ELEVATOR,
    AIRCTRL_RUDDER,
    AIRCTRL_AILERON,
    AIRCTRL_FLAP,
    AIRCTRL_ELEVATORTRIM,
    AIRCTRL_RUDDERTRIM
} AIRCTRL_TYPE;
// The axis a control surface's lift acts along; AUTO lets the simulator choose by its type.
#define AIRCTRL_AXIS_AUTO 0
#define AIRCTRL_AXIS_YPOS 1
#define AIRCTRL_AXIS_YNEG 2
#define AIRCTRL_AXIS_XPOS 3
#define AIRCTRL_AXIS_XNEG 4

// When a mesh is drawn: the modes, and EXTPASS, a modifier bit.
#define MESHVIS_NEVER 0x00
#define MESHVIS_EXTERNAL 0x01
#define MESHVIS_COCKPIT 0x02
#define MESHVIS_ALWAYS (MESHVIS_EXTERNAL | MESHVIS_COCKPIT)
#define MESHVIS_VC 0x04
#define MESHVIS_EXTPASS 0x10

// The key state a key callback gets: 256 bytes, bit 0x80 of a key's byte set while it is down.
// Key codes are the keyboard's scan codes.
#define OAPI_KEY_E 0x12
#define OAPI_KEY_LCONTROL 0x1D
#define OAPI_KEY_LSHIFT 0x2A
#define OAPI_KEY_RSHIFT 0x36
#define OAPI_KEY_LALT 0x38
#define OAPI_KEY_RCONTROL 0x9D
#define OAPI_KEY_RALT 0xB8
#define KEYDOWN(buf, key) (buf[key] & 0x80)
#define KEYMOD_SHIFT(buf) (KEYDOWN(buf, OAPI_KEY_LSHIFT) || KEYDOWN(buf, OAPI_KEY_RSHIFT))
#define KEYMOD_CONTROL(buf) (KEYDOWN(buf, OAPI_KEY_LCONTROL) || KEYDOWN(buf, OAPI_KEY_RCONTROL))
#define KEYMOD_ALT(buf) (KEYDOWN(buf, OAPI_KEY_LALT) || KEYDOWN(buf, OAPI_KEY_RALT))

// A touchdown point: a plain aggregate, so that members a brace list leaves out are 0.
typedef struct {
    VECTOR3 pos;       // vessel frame [m]
    double stiffness;  // [N/m]
    double damping;    // [N s/m]
    double mu;         // friction sideways (every way for the points after the third)
    double mu_lng;     // friction along the vessel; the first three points only
} TOUCHDOWNVTX;
// ----- end of the simpler stock vessels' handles and constants

enum THGROUP_TYPE {
    THGROUP_MAIN,
    THGROUP_RETRO,
    THGROUP_HOVER,
    THGROUP_ATT_PITCHUP,
    THGROUP_ATT_PITCHDOWN,
    THGROUP_ATT_YAWLEFT,
    THGROUP_ATT_YAWRIGHT,
    THGROUP_ATT_BANKLEFT,
    THGROUP_ATT_BANKRIGHT,
    THGROUP_ATT_RIGHT,
    THGROUP_ATT_LEFT,
    THGROUP_ATT_UP,
    THGROUP_ATT_DOWN,
    THGROUP_ATT_FORWARD,
    THGROUP_ATT_BACK
};

#define ATTMODE_DISABLED 0
#define ATTMODE_ROT 1
#define ATTMODE_LIN 2

typedef double (*LiftCoeffFunc)(double aoa);

struct PARTICLESTREAMSPEC {
    DWORD flags;
    double srcsize, srcrate, v0, srcspread, lifetime, growthrate, atmslowdown;
    enum LTYPE { EMISSIVE, DIFFUSE } ltype;
    enum LEVELMAP { LVL_FLAT, LVL_LIN, LVL_SQRT, LVL_PLIN, LVL_PSQRT } levelmap;
    double lmin, lmax;
    enum ATMSMAP { ATM_FLAT, ATM_PLIN, ATM_PLOG } atmsmap;
    double amin, amax;
    SURFHANDLE tex;
};

#pragma pack(push, 1)
struct MESHGROUP_TRANSFORM {
    union {
        struct {
            VECTOR3 ref;
            VECTOR3 axis;
            float angle;
        } rotparam;
        struct {
            VECTOR3 shift;
        } transparam;
        struct {
            VECTOR3 scale;
        } scaleparam;
    } P;
    int nmesh;
    int ngrp;
    enum { TRANSLATE, ROTATE, SCALE } transform;
};
#pragma pack(pop)

struct ANIMCOMP {
    UINT *grp;
    UINT ngrp;
    double state0;
    double state1;
    MESHGROUP_TRANSFORM trans;
};

typedef void *ANIMATIONCOMPONENT_HANDLE;
typedef void *VISHANDLE;  // a visual of a vessel, passed through only

// A drawing context and the HUD's paint record, passed through to a module only. HDC is
// declared as the Windows headers declare it, so that both may meet in one file.
typedef struct HDC__ *HDC;
struct HUDPAINTSPEC;

// A transformation of mesh groups for the animation interface (CreateAnimation). The
// simulator keeps the pointer it is given, so the object must outlive the animation.
class MGROUP_TRANSFORM {
public:
    MGROUP_TRANSFORM() : mesh(0), grp(0), ngrp(0) {}
    MGROUP_TRANSFORM(UINT _mesh, UINT *_grp, UINT _ngrp) : mesh(_mesh), grp(_grp), ngrp(_ngrp) {}
    enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
    virtual TYPE Type() const { return NULLTRANSFORM; }

    UINT mesh;
    UINT *grp;
    UINT ngrp;
};

// Turns the groups through angle [rad] about axis through ref, across the component's
// state range.
class MGROUP_ROTATE : public MGROUP_TRANSFORM {
public:
    MGROUP_ROTATE(UINT _mesh, UINT *_grp, UINT _ngrp, const VECTOR3 &_ref, const VECTOR3 &_axis, float _angle)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), axis(_axis), angle(_angle) {}
    TYPE Type() const { return ROTATE; }

    VECTOR3 ref;
    VECTOR3 axis;
    float angle;
};

// ---- The air around a vessel: airfoils, control surfaces, flight state ----

// Whether an altitude is above the body's mean radius or above the ground below.
enum AltitudeMode { ALTMODE_MEANRAD, ALTMODE_GROUND };

class VESSEL;

// An airfoil's coefficients of lift, moment and drag at an angle of attack [rad] (sideslip for
// a horizontal one), a Mach number and a Reynolds number; the extended form is also handed its
// vessel and the context it was created with.
typedef void (*AirfoilCoeffFunc)(double aoa, double M, double Re, double *cl, double *cm, double *cd);
typedef void (*AirfoilCoeffFuncEx)(VESSEL *v, double aoa, double M, double Re, void *context, double *cl,
                                   double *cm, double *cd);

// ---- end of the air ----

// The simulator's own vessel object; modules only hold a pointer to it.
class Vessel;

// The simulator's view of one vessel. The module's ship class derives from it (or from
// VESSEL2). It has no virtual member, so its layout is the same for every compiler: the
// simulator's vessel, the flight model, and the interface version.
class OAPIFUNC VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);

    // 0 for VESSEL, 1 for VESSEL2: the current releases call a module's VESSEL2 members
    // only for an object of version 1 or more.
    int Version() const { return version; }

    // Airframe and physical parameters
    void SetSize(double size) const;
    void SetEmptyMass(double m) const;
    void SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const;
    void SetWingAspect(double aspect) const;
    void SetWingEffectiveness(double eff) const;
    void SetCrossSections(const VECTOR3 &cs) const;
    void SetPMI(const VECTOR3 &pmi) const;
    void SetRotDrag(const VECTOR3 &rd) const;
    void SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const;
    void SetTrimScale(double scale) const;
    void SetCameraOffset(const VECTOR3 &co) const;
    void SetLiftCoeffFunc(LiftCoeffFunc lcf) const;
    void SetDockParams(const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot) const;
    void SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const;
    void EnableTransponder(bool enable) const;
    void InitNavRadios(DWORD nnav) const;

    // Propellant, thrusters and groups
    PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0,
                                               double efficiency = 1.0) const;
    THRUSTER_HANDLE CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxth0,
                                   PROPELLANT_HANDLE hp = NULL, double isp0 = 0.0,
                                   double isp_ref = 0.0, double p_ref = 101.4e3) const;
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE *th, int nth, THGROUP_TYPE thgt) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3 &pos,
                    const VECTOR3 &dir, SURFHANDLE tex = 0) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3 &pos,
                                    PARTICLESTREAMSPEC *pss = 0) const;
    UINT AddMesh(MESHHANDLE hMesh, const VECTOR3 *ofs = 0) const;

    // ----- set-up and queries of the simpler stock vessels
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
#endif
    const OBJHANDLE GetHandle() const;  // the top-level const is part of the simulator's name
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    UINT AddMesh(const char *meshname, const VECTOR3 *ofs = 0) const;
    void SetMeshVisibilityMode(UINT idx, WORD mode) const;
    void ClearMeshes() const;
    void ClearMeshes(bool retain_anim) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex = 0) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs,
                    SURFHANDLE tex = 0) const;
    void ClearExhaustRefs() const;
    void ClearAttExhaustRefs() const;
    void ClearPropellantResources() const;
    void ClearThrusterDefinitions() const;
    void SetTouchdownPoints(const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx) const;
    void SetCOG_elev(double h) const;
    void SetPitchMomentScale(double scale) const;
    void SetYawMomentScale(double scale) const;
    DOCKHANDLE GetDockHandle(UINT n) const;
    OBJHANDLE GetDockStatus(DOCKHANDLE hDock) const;
    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3 &pos, const VECTOR3 &dir,
                                      const VECTOR3 &rot, const char *id,
                                      bool loose = false) const;
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    // ----- end of the simpler stock vessels' members

    // Per-step control
    void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
    void SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const;
    void SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const;
    double GetAirspeed() const;
    UINT DockingStatus(UINT port) const;

    // ---- The air around the vessel: flight state, airfoils, control surfaces ----
    double GetAltitude() const;
    double GetAltitude(AltitudeMode mode, int *reslvl = 0);
    double GetAtmPressure() const;
    double GetAtmDensity() const;
    double GetAtmTemperature() const;
    double GetDynPressure() const;
    double GetMachNumber() const;
    double GetAOA() const;
    double GetSlipAngle() const;
    bool GroundContact() const;

    void CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c,
                       double S, double A) const;
    AIRFOILHANDLE CreateAirfoil2(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf,
                                 double c, double S, double A) const;
    AIRFOILHANDLE CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFuncEx cf,
                                 void *context, double c, double S, double A) const;
    bool GetAirfoilParam(AIRFOILHANDLE hAirfoil, VECTOR3 *ref, AirfoilCoeffFunc *cf, void **context,
                         double *c, double *S, double *A) const;
    bool DelAirfoil(AIRFOILHANDLE hAirfoil) const;
    void ClearAirfoilDefinitions() const;

    void CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref,
                              int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    CTRLSURFHANDLE CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref,
                                         int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    CTRLSURFHANDLE CreateControlSurface3(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref,
                                         int axis = AIRCTRL_AXIS_AUTO, double delay = 1.0,
                                         UINT anim = (UINT)-1) const;
    bool DelControlSurface(CTRLSURFHANDLE hCtrlSurf) const;
    void ClearControlSurfaceDefinitions() const;
    void SetControlSurfaceLevel(AIRCTRL_TYPE type, double level, bool direct = false) const;
    double GetControlSurfaceLevel(AIRCTRL_TYPE type) const;
    // ---- end of the air ----

    // Animations: the legacy sequences, which the current releases keep but do not draw
    UINT RegisterAnimSequence(double defmeshstate) const;
    bool AddAnimComp(UINT seq, ANIMCOMP *comp);
    bool SetAnimState(UINT seq, double state);

    // Animations: the interface that the current releases draw
    UINT CreateAnimation(double initial_state) const;
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1,
                                                    MGROUP_TRANSFORM *trans,
                                                    ANIMATIONCOMPONENT_HANDLE parent = NULL) const;
    bool SetAnimation(UINT anim, double state) const;

    // Scenario state
    void ParseScenarioLineEx(char *line, void *status) const;
    void SaveDefaultState(FILEHANDLE scn) const;

    // Attitude thruster mode
    int GetAttitudeMode() const;
    bool SetAttitudeMode(int mode) const;

protected:
    Vessel *vessel;
    short flightmodel;
    short version;
};

// The interface of the current releases: they deliver every event after creation
// through these members, in this order in the virtual table. Each default does nothing,
// except clbkLoadStateEx (the simulator reads the block itself), clbkSaveState (it
// writes its own lines) and clbkSetStateEx (it applies the status). There is no
// virtual destructor: a module deletes its object through its own class.
class OAPIFUNC VESSEL2 : public VESSEL {
public:
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);

    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    virtual void clbkLoadStateEx(FILEHANDLE scn, void *status);
    virtual void clbkSetStateEx(const void *status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char *event_type, const char *event);
    virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC);
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    virtual void clbkAnimate(double simt);
    virtual int clbkConsumeDirectKey(char *kstate);
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate);
    virtual bool clbkLoadGenericCockpit();
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3 &p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

// ----- the third interface class of the current releases
// VESSEL2 with the panel, HUD and radiation callbacks of the current releases, appended to
// VESSEL2's in this order. The first two and clbkDrawHUD take other parameters than VESSEL2's
// members of the same names: they are new members, not overrides. Version() is 2.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class OAPIFUNC VESSEL3 : public VESSEL2 {
public:
    VESSEL3(OBJHANDLE hVessel, int fmodel = 1);

    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my, void *context);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void *context);
    virtual int clbkGeneric(int msgid = 0, int prm = 0, void *context = NULL);
    virtual bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH);
    virtual bool clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp);
    virtual void clbkRenderHUD(int mode, const HUDPAINTSPEC *hps, SURFHANDLE hDefaultTex);
    virtual void clbkGetRadiationForce(const VECTOR3 &mflux, VECTOR3 &F, VECTOR3 &pos);
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The messages of clbkGeneric: the script module's, and the first of the modules' own.
#define VMSG_LUAINTERPRETER 0x0001
#define VMSG_LUAINSTANCE 0x0002
#define VMSG_USER 0x1000
// ----- end of the third interface class

OAPIFUNC double oapiGetSimStep();
OAPIFUNC SURFHANDLE oapiRegisterExhaustTexture(char *name);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
#endif
OAPIFUNC const MESHHANDLE oapiLoadMeshGlobal(const char *fname);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
OAPIFUNC bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line);
OAPIFUNC void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string);

// ----- focus, deletion and the drag helpers of the simpler stock vessels
// Gives the focus (the camera and the keyboard) to a vessel; the vessel that had it, or null
// when hVessel is no vessel or had the focus already.
OAPIFUNC OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);
// Marks a vessel for deletion at the end of the frame; the camera goes to
// hAlternativeCameraTarget where it was on the vessel.
OAPIFUNC bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget = 0);
// The induced drag coefficient cl^2 / (pi A e).
OAPIFUNC double oapiGetInducedDrag(double cl, double A, double e);
// The wave drag coefficient at Mach M: none below M1, rising to cmax at M2, cmax up to M3,
// falling as sqrt((M3^2 - 1)/(M^2 - 1)) above.
OAPIFUNC double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax);
// ----- end of focus, deletion and the drag helpers

// A module that defines ORBITER_MODULE before it includes this header gets the export that
// tells the simulator when it was built.
#if defined(ORBITER_MODULE)
DLLCLBK char *ModuleDate() { return (char *)__DATE__; }
#endif

#endif  // ORBITERSDK_H
