// The bench library's vessel interface as a table of plain functions, for a program built
// in another C++ ABI than the bench's own: the stand-in Orbiter.exe is built in Visual
// C++'s ABI, as the simulator is, and exports the VESSEL members and oapi functions under
// their Visual C++ names; each of them forwards here. The functions use the C calling
// convention, which both ABIs share, and take the module's VESSEL object as it is: VESSEL
// has no virtual member, so its data lies the same way in both.
#ifndef VESSELBENCH_ABI_BRIDGE_H
#define VESSELBENCH_ABI_BRIDGE_H

#include "Orbitersdk.h"
#include "vesselbench/current_callbacks.h"

#if defined(_WIN32)
#if defined(VB_ABI_BRIDGE_CLIENT)
// A program that only calls through the table defines VB_ABI_BRIDGE_CLIENT before it includes this
// header. vbAbiBridge is then imported, and it is the one symbol such a program has to link
// against from here: everything else is reached through the pointers in the table it returns.
#define VB_ABI_BRIDGE_API __declspec(dllimport)
#else
// The library's own build defines nothing and exports. Export is thus the default on Windows, so a
// caller that leaves VB_ABI_BRIDGE_CLIENT out declares the function as one that it provides
// itself.
#define VB_ABI_BRIDGE_API __declspec(dllexport)
#endif
#else
// Elsewhere one attribute serves the library and its callers alike, so VB_ABI_BRIDGE_CLIENT
// changes nothing here. It keeps the symbol visible even where the library is built with hidden
// visibility.
#define VB_ABI_BRIDGE_API __attribute__((visibility("default")))
#endif

// Every VESSEL member that forwards one to one, as a row: result, name, the member's
// constness, its parameters, and the arguments that pass them on. A member without
// parameters is a VB_VESSEL_MEMBER0 row.
#define VB_VESSEL_MEMBERS(X, X0)                                                                \
    X(void, SetSize, const, (double size), (size))                                              \
    X(void, SetEmptyMass, const, (double m), (m))                                               \
    X(void, SetCW, const, (double cw_z_pos, double cw_z_neg, double cw_x, double cw_y),          \
      (cw_z_pos, cw_z_neg, cw_x, cw_y))                                                         \
    X(void, SetWingAspect, const, (double aspect), (aspect))                                    \
    X(void, SetWingEffectiveness, const, (double eff), (eff))                                   \
    X(void, SetCrossSections, const, (const VECTOR3 &cs), (cs))                                 \
    X(void, SetPMI, const, (const VECTOR3 &pmi), (pmi))                                         \
    X(void, SetRotDrag, const, (const VECTOR3 &rd), (rd))                                       \
    X(void, SetSurfaceFrictionCoeff, const, (double mu_lng, double mu_lat), (mu_lng, mu_lat))   \
    X(void, SetTrimScale, const, (double scale), (scale))                                       \
    X(void, SetCameraOffset, const, (const VECTOR3 &co), (co))                                  \
    X(void, SetLiftCoeffFunc, const, (LiftCoeffFunc lcf), (lcf))                                \
    X(void, SetDockParams, const, (const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot), \
      (pos, dir, rot))                                                                          \
    X(void, SetTouchdownPoints, const,                                                          \
      (const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3), (pt1, pt2, pt3))            \
    X(void, EnableTransponder, const, (bool enable), (enable))                                  \
    X(void, InitNavRadios, const, (DWORD nnav), (nnav))                                         \
    X(PROPELLANT_HANDLE, CreatePropellantResource, const,                                       \
      (double maxmass, double mass, double efficiency), (maxmass, mass, efficiency))            \
    X(THRUSTER_HANDLE, CreateThruster, const,                                                   \
      (const VECTOR3 &pos, const VECTOR3 &dir, double maxth0, PROPELLANT_HANDLE hp,             \
       double isp0, double isp_ref, double p_ref),                                              \
      (pos, dir, maxth0, hp, isp0, isp_ref, p_ref))                                             \
    X(THGROUP_HANDLE, CreateThrusterGroup, const,                                               \
      (THRUSTER_HANDLE *th, int nth, THGROUP_TYPE thgt), (th, nth, thgt))                       \
    X(UINT, AddExhaust, const,                                                                  \
      (THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3 &pos,                    \
       const VECTOR3 &dir, SURFHANDLE tex),                                                     \
      (th, lscale, wscale, pos, dir, tex))                                                      \
    X(PSTREAM_HANDLE, AddExhaustStream, const,                                                  \
      (THRUSTER_HANDLE th, const VECTOR3 &pos, PARTICLESTREAMSPEC *pss), (th, pos, pss))        \
    X(UINT, AddMesh, const, (MESHHANDLE hMesh, const VECTOR3 *ofs), (hMesh, ofs))               \
    X(void, SetThrusterLevel, const, (THRUSTER_HANDLE th, double level), (th, level))           \
    X(void, SetThrusterMax0, const, (THRUSTER_HANDLE th, double maxth0), (th, maxth0))          \
    X(void, SetPropellantMass, const, (PROPELLANT_HANDLE ph, double mass), (ph, mass))          \
    X0(double, GetAirspeed, const)                                                              \
    X(UINT, DockingStatus, const, (UINT port), (port))                                          \
    X(UINT, RegisterAnimSequence, const, (double defmeshstate), (defmeshstate))                 \
    X(bool, AddAnimComp, , (UINT seq, ANIMCOMP *comp), (seq, comp))                             \
    X(bool, SetAnimState, , (UINT seq, double state), (seq, state))                             \
    X(UINT, CreateAnimation, const, (double initial_state), (initial_state))                    \
    X(bool, SetAnimation, const, (UINT anim, double state), (anim, state))                      \
    X(void, ParseScenarioLineEx, const, (char *line, void *status), (line, status))             \
    X(void, SaveDefaultState, const, (FILEHANDLE scn), (scn))                                   \
    X0(int, GetAttitudeMode, const)                                                             \
    X(bool, SetAttitudeMode, const, (int mode), (mode))                                         \
    X(void, SetMeshVisibilityMode, const, (UINT idx, WORD mode), (idx, mode))                   \
    X0(void, ClearExhaustRefs, const)                                                           \
    X0(void, ClearAttExhaustRefs, const)                                                        \
    X0(void, ClearPropellantResources, const)                                                   \
    X0(void, ClearThrusterDefinitions, const)                                                   \
    X(void, SetCOG_elev, const, (double h), (h))                                                \
    X(void, SetPitchMomentScale, const, (double scale), (scale))                                \
    X(void, SetYawMomentScale, const, (double scale), (scale))                                  \
    X(DOCKHANDLE, GetDockHandle, const, (UINT n), (n))                                          \
    X(OBJHANDLE, GetDockStatus, const, (DOCKHANDLE hDock), (hDock))                             \
    X(ATTACHMENTHANDLE, CreateAttachment, const,                                                \
      (bool toparent, const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot,               \
       const char *id, bool loose),                                                             \
      (toparent, pos, dir, rot, id, loose))                                                     \
    X(OBJHANDLE, GetAttachmentStatus, const, (ATTACHMENTHANDLE attachment), (attachment))          \
    VB_AIR_MEMBERS(X, X0)

// The air around the vessel: its flight state, airfoils and control surfaces.
#define VB_AIR_MEMBERS(X, X0)                                                                   \
    X0(double, GetAltitude, const)                                                              \
    X0(double, GetAtmPressure, const)                                                           \
    X0(double, GetAtmDensity, const)                                                            \
    X0(double, GetAtmTemperature, const)                                                        \
    X0(double, GetDynPressure, const)                                                           \
    X0(double, GetMachNumber, const)                                                            \
    X0(double, GetAOA, const)                                                                   \
    X0(double, GetSlipAngle, const)                                                             \
    X0(bool, GroundContact, const)                                                              \
    X(void, CreateAirfoil, const,                                                               \
      (AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c, double S,  \
       double A),                                                                               \
      (align, ref, cf, c, S, A))                                                                \
    X(AIRFOILHANDLE, CreateAirfoil2, const,                                                     \
      (AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c, double S,  \
       double A),                                                                               \
      (align, ref, cf, c, S, A))                                                                \
    X(AIRFOILHANDLE, CreateAirfoil3, const,                                                     \
      (AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFuncEx cf, void *context,     \
       double c, double S, double A),                                                           \
      (align, ref, cf, context, c, S, A))                                                       \
    X(bool, GetAirfoilParam, const,                                                             \
      (AIRFOILHANDLE hAirfoil, VECTOR3 *ref, AirfoilCoeffFunc *cf, void **context, double *c,   \
       double *S, double *A),                                                                   \
      (hAirfoil, ref, cf, context, c, S, A))                                                    \
    X(bool, DelAirfoil, const, (AIRFOILHANDLE hAirfoil), (hAirfoil))                            \
    X0(void, ClearAirfoilDefinitions, const)                                                    \
    X(void, CreateControlSurface, const,                                                        \
      (AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis, UINT anim),    \
      (type, area, dCl, ref, axis, anim))                                                       \
    X(CTRLSURFHANDLE, CreateControlSurface2, const,                                             \
      (AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis, UINT anim),    \
      (type, area, dCl, ref, axis, anim))                                                       \
    X(CTRLSURFHANDLE, CreateControlSurface3, const,                                             \
      (AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis, double delay,  \
       UINT anim),                                                                              \
      (type, area, dCl, ref, axis, delay, anim))                                                \
    X(bool, DelControlSurface, const, (CTRLSURFHANDLE hCtrlSurf), (hCtrlSurf))                  \
    X0(void, ClearControlSurfaceDefinitions, const)                                             \
    X(void, SetControlSurfaceLevel, const, (AIRCTRL_TYPE type, double level, bool direct),      \
      (type, level, direct))                                                                    \
    X(double, GetControlSurfaceLevel, const, (AIRCTRL_TYPE type), (type))

// The overloads of a name, as rows with an entry name of their own: result, entry, the
// member's name, constness, parameters, arguments.
#define VB_VESSEL_OVERLOADS(X, X0)                                                              \
    X(UINT, AddMeshNamed, AddMesh, const, (const char *meshname, const VECTOR3 *ofs),           \
      (meshname, ofs))                                                                          \
    X(UINT, AddExhaustOnThruster, AddExhaust, const,                                            \
      (THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex),                       \
      (th, lscale, wscale, tex))                                                                \
    X(UINT, AddExhaustShifted, AddExhaust, const,                                               \
      (THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex),          \
      (th, lscale, wscale, lofs, tex))                                                          \
    X0(void, ClearMeshes, ClearMeshes, const)                                                   \
    X(void, ClearMeshesRetaining, ClearMeshes, const, (bool retain_anim), (retain_anim))        \
    X(void, SetTouchdownPointList, SetTouchdownPoints, const,                                   \
      (const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx), (tdvtx, ntdvtx))                               \
    X(double, GetAltitudeMode, GetAltitude, , (AltitudeMode mode, int *reslvl), (mode, reslvl))

// Takes the parentheses off a row's parameter list. A row wraps its list in them so that the
// commas inside do not split it into several macro arguments; written as VB_UNPAREN params, with
// params being (UINT idx, WORD mode), it becomes a call of this macro and leaves UINT idx, WORD
// mode, which can then follow self. An empty list would leave a comma with nothing after it, hence
// the separate X0 rows.
#define VB_UNPAREN(...) __VA_ARGS__

extern "C" {

// The two sides share nothing but the order of these pointers: the table carries no size or
// version to compare. Adding, removing or moving a member, or a row of the lists above, shifts
// every pointer after it, and a caller built with the old header would then call the wrong
// function without any message. Build both sides from the same header. Each entry that works on a
// vessel takes the object as an explicit first argument, in place of a member function's hidden
// this, which the two ABIs need not pass alike.
struct VbAbiBridge {
    // Constructs the bench's VESSEL in the module's object (the VESSEL part of it).
    void (*construct_vessel)(VESSEL *self, OBJHANDLE hVessel, int fmodel);
    // What the bench's VESSEL2 constructor adds once the VESSEL part is made: the version
    // and the journal's record. The object's virtual table is the caller's own.
    void (*construct_vessel2)(VESSEL *self, OBJHANDLE hVessel, int fmodel);

// Makes a row a function pointer named after the member: the SetEmptyMass row gives void
// (*SetEmptyMass)(const VESSEL * self, double m). Where a row leaves constness blank, as
// AddAnimComp does, self is a plain VESSEL *. The args column goes unused, since a declaration
// calls nothing. A pointer has no default arguments either, so a caller passes every value, such
// as the mass of -1.0 that CreatePropellantResource fills in by itself in the class.
#define VB_BRIDGE_ROW(ret, name, constness, params, args) \
    ret (*name)(constness VESSEL * self, VB_UNPAREN params);
// The form for members without parameters, with no comma after self: GetAirspeed becomes double
// (*GetAirspeed)(const VESSEL * self).
#define VB_BRIDGE_ROW0(ret, name, constness) ret (*name)(constness VESSEL * self);
// Two pointers in a struct cannot share a name as overloaded members can, so the pointer is named
// by entry, and name only records which member it stands for. The AddMeshNamed row gives UINT
// (*AddMeshNamed)(const VESSEL * self, const char *meshname, const VECTOR3 *ofs), beside the
// AddMesh pointer that takes a mesh handle.
#define VB_BRIDGE_OVERLOAD(ret, entry, name, constness, params, args) \
    ret (*entry)(constness VESSEL * self, VB_UNPAREN params);
// Used by the ClearMeshes row, whose entry and member names are the same. That works because the
// main list has no ClearMeshes row, and the overload with a bool goes by ClearMeshesRetaining.
#define VB_BRIDGE_OVERLOAD0(ret, entry, name, constness) ret (*entry)(constness VESSEL * self);
    // Declares one pointer for each row, in list order. The main list ends by expanding
    // VB_AIR_MEMBERS with the same two macros, so the air members come before the overloads. A new
    // member that forwards one to one needs just a row in a list, not a line here. Version() has
    // no row, as it is inline and reads the object's own field.
    VB_VESSEL_MEMBERS(VB_BRIDGE_ROW, VB_BRIDGE_ROW0)
    VB_VESSEL_OVERLOADS(VB_BRIDGE_OVERLOAD, VB_BRIDGE_OVERLOAD0)
#undef VB_BRIDGE_ROW
#undef VB_BRIDGE_ROW0
#undef VB_BRIDGE_OVERLOAD
#undef VB_BRIDGE_OVERLOAD0
    // GetHandle, whose result is a const handle
    OBJHANDLE (*GetHandle)(const VESSEL *self);

    // AddAnimationComponent with the transformation's Type(), which the caller asks in
    // its own ABI: the object's virtual table is the module's.
    ANIMATIONCOMPONENT_HANDLE (*AddAnimationComponent)(const VESSEL *self, UINT anim, double state0,
                                                       double state1, MGROUP_TRANSFORM *trans,
                                                       ANIMATIONCOMPONENT_HANDLE parent, int type);

    // From here to oapiWriteScenario_string come free functions of the simulator, which take no
    // self. Each pointer bears its function's own name, which is no clash, since it is reached
    // only through the table.
    double (*oapiGetSimStep)();
    // The name is a char * without const, as in the simulator's header, so a caller that holds a
    // string literal has to cast it.
    SURFHANDLE (*oapiRegisterExhaustTexture)(char *name);
    // The header returns a const MESHHANDLE. On a result returned by value that const means
    // nothing to the caller, so it is dropped here as for GetHandle; a function exported under the
    // simulator's name has to declare it again.
    MESHHANDLE (*oapiLoadMeshGlobal)(const char *fname);
    // The line is a reference to the caller's pointer, which the function sets to the text it has
    // read; what crosses the boundary is the address of that pointer. The result is false at the
    // end of the vessel's block, which is what ends a module's reading loop.
    bool (*oapiReadScenario_nextline)(FILEHANDLE scn, char *&line);
    // Both texts are char * without const and of the same type, so the compiler does not notice
    // them swapped: the item's name comes first, then its value.
    void (*oapiWriteScenario_string)(FILEHANDLE scn, char *item, char *string);

    // The simulator's own parser and writer, which the default VESSEL2::clbkLoadStateEx
    // and clbkSaveState run, and the calls into a module's VESSEL2 members.
    void (*default_load_state_ex)(void *vessel, void *scn, void *status);
    // Both arguments are untyped, so the compiler accepts them in either order: the vessel goes
    // first, then the scenario, as in the loader above.
    void (*default_save_state)(void *vessel, void *scn);
    // The bench cannot call a module's virtual members itself, because the virtual table is laid
    // out by the other ABI. The caller therefore hands over plain functions that make those calls
    // on its side.
    void (*set_current_callbacks)(const VbCurrentCallbacks *callbacks);

    // What VESSEL3's constructor adds, and the size its default radiation force takes.
    void (*construct_vessel3)(VESSEL *self, OBJHANDLE hVessel, int fmodel);
    // VESSEL has SetSize but no member that reads the size back, so a default radiation force
    // written on the caller's side has to ask for it here.
    double (*vessel_size)(const VESSEL *self);

    // Null is an ordinary answer, and it does not tell a caller whether the handle was no vessel
    // or the vessel had the focus already.
    OBJHANDLE (*oapiSetFocusObject)(OBJHANDLE hVessel);
    // The camera target has no default here, so a caller without one passes null itself. As the
    // vessel goes only at the end of the frame, a module that deletes its own vessel can still
    // finish the callback it is in.
    bool (*oapiDeleteVessel)(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget);
    // Works on figures alone, with no vessel. For a lift coefficient of 0.572, an aspect ratio of
    // 1.9 and an efficiency of 0.7 it gives 0.327 / 4.178, about 0.078. The lift is squared, so
    // its sign does not matter; A and e are divisors and must not be 0.
    double (*oapiGetInducedDrag)(double cl, double A, double e);
    // All five are doubles, so a wrong order compiles: the Mach number, the three limits in rising
    // order, then the peak. With M3 at 1.1 and cmax at 0.2, Mach 2 gives 0.2 * sqrt(0.21 / 3),
    // about 0.053. At M3 itself the root is 1, so the curve leaves cmax without a jump. M3 has to
    // be above 1 for the fall to make sense.
    double (*oapiGetWaveDrag)(double M, double M1, double M2, double M3, double cmax);
};

// The bench library's table; it lives as long as the library.
VB_ABI_BRIDGE_API const VbAbiBridge *vbAbiBridge(void);
}

#endif
