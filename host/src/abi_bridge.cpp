// The bench's side of the table through which the stand-in Orbiter.exe, built in Visual
// C++'s ABI, reaches the bench: each entry calls the bench's own member on the module's
// VESSEL object, so every call is checked and journalled exactly as on Linux.
#include "vesselbench/abi_bridge.h"

#include <new>

#include "simulation_impl.h"
#include "vesselbench/journal.h"

using namespace vbench;

namespace {

void ConstructVessel(VESSEL *self, OBJHANDLE hVessel, int fmodel) { new (self) VESSEL(hVessel, fmodel); }

// The version field, which only VESSEL and its derived classes may name.
struct VersionField : VESSEL {
    static void Set(VESSEL *self, short version) { self->*(&VersionField::version) = version; }
};

// The bench's VESSEL2 constructor without its virtual table: the module's object has one
// of the caller's ABI.
void ConstructVessel2(VESSEL *self, OBJHANDLE hVessel, int fmodel) {
    VersionField::Set(self, 1);
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    const HandleEntry *e = im->handles.Lookup(hVessel, HandleKind::Vessel);
    if (!e) {
        im->Fault("VESSEL2", "called on a VESSEL whose handle is no vessel of the simulation");
        return;
    }
    if (im->journaling)
        Record(*im, e->vessel, "VESSEL2", {json::String(e->vessel->state.name), json::Integer(fmodel)});
}

#define VB_FORWARD(ret, name, constness, params, args) \
    ret name(constness VESSEL *self, VB_UNPAREN params) { return self->name args; }
#define VB_FORWARD0(ret, name, constness) \
    ret name(constness VESSEL *self) { return self->name(); }
#define VB_FORWARD_OVERLOAD(ret, entry, name, constness, params, args) \
    ret entry(constness VESSEL *self, VB_UNPAREN params) { return self->name args; }
#define VB_FORWARD_OVERLOAD0(ret, entry, name, constness) \
    ret entry(constness VESSEL *self) { return self->name(); }
VB_VESSEL_MEMBERS(VB_FORWARD, VB_FORWARD0)
VB_VESSEL_OVERLOADS(VB_FORWARD_OVERLOAD, VB_FORWARD_OVERLOAD0)
#undef VB_FORWARD
#undef VB_FORWARD0
#undef VB_FORWARD_OVERLOAD
#undef VB_FORWARD_OVERLOAD0

OBJHANDLE GetHandle(const VESSEL *self) { return self->GetHandle(); }

void ConstructVessel3(VESSEL *self, OBJHANDLE hVessel, int fmodel) { vbConstructVessel3(self, hVessel, fmodel); }
double VesselSize(const VESSEL *self) { return vbVesselSize(self); }
bool DeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
    return oapiDeleteVessel(hVessel, hAlternativeCameraTarget);
}

// The bench's view of a module's transformation object: the same data, and the type the
// caller asked for in the module's ABI.
class TypedTransform : public MGROUP_ROTATE {
public:
    TypedTransform(const MGROUP_TRANSFORM &t, int type)
        : MGROUP_ROTATE(t.mesh, t.grp, t.ngrp, Rotation(t, type).ref, Rotation(t, type).axis,
                        Rotation(t, type).angle),
          type_(static_cast<TYPE>(type)) {}
    TYPE Type() const override { return type_; }

private:
    static MGROUP_ROTATE Rotation(const MGROUP_TRANSFORM &t, int type) {
        if (type == ROTATE) return static_cast<const MGROUP_ROTATE &>(t);
        return MGROUP_ROTATE(t.mesh, t.grp, t.ngrp, _V(0, 0, 0), _V(0, 0, 0), 0.0f);
    }
    TYPE type_;
};

// The bench's vessel behind a module's VESSEL object, or null.
struct VesselField : VESSEL {
    static ::Vessel *Get(const VESSEL *self) { return self->*(&VesselField::vessel); }
};

vbench::Vessel *BenchVessel(const VESSEL *self) {
    Simulation::Impl *im = ActiveImpl();
    const HandleEntry *e = im ? im->handles.Lookup(VesselField::Get(self), HandleKind::Vessel) : nullptr;
    return e ? e->vessel : nullptr;
}

// The bench reads the copy during the call; the component it adds keeps the module's own
// object, which the bench reads again whenever the animation moves.
ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(const VESSEL *self, UINT anim, double state0, double state1,
                                                MGROUP_TRANSFORM *trans, ANIMATIONCOMPONENT_HANDLE parent,
                                                int type) {
    if (!trans) return self->AddAnimationComponent(anim, state0, state1, trans, parent);
    TypedTransform copy(*trans, type);
    vbench::Vessel *v = BenchVessel(self);
    size_t before = v ? v->anim_components.size() : 0;
    ANIMATIONCOMPONENT_HANDLE h = self->AddAnimationComponent(anim, state0, state1, &copy, parent);
    if (v && v->anim_components.size() > before) v->anim_components.back().trans = trans;
    return h;
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
#endif
MESHHANDLE LoadMeshGlobal(const char *fname) { return oapiLoadMeshGlobal(fname); }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#define VB_ENTRY(ret, name, constness, params, args) name,
#define VB_ENTRY0(ret, name, constness) name,
#define VB_OVERLOAD_ENTRY(ret, entry, name, constness, params, args) entry,
#define VB_OVERLOAD_ENTRY0(ret, entry, name, constness) entry,
const VbAbiBridge BRIDGE = {
    ConstructVessel,
    ConstructVessel2,
    VB_VESSEL_MEMBERS(VB_ENTRY, VB_ENTRY0)
    VB_VESSEL_OVERLOADS(VB_OVERLOAD_ENTRY, VB_OVERLOAD_ENTRY0)
    GetHandle,
    AddAnimationComponent,
    oapiGetSimStep,
    oapiRegisterExhaustTexture,
    LoadMeshGlobal,
    oapiReadScenario_nextline,
    oapiWriteScenario_string,
    vbDefaultLoadStateEx,
    vbDefaultSaveState,
    vbSetCurrentCallbacks,
    ConstructVessel3,
    VesselSize,
    oapiSetFocusObject,
    DeleteVessel,
    oapiGetInducedDrag,
    oapiGetWaveDrag,
};
#undef VB_ENTRY
#undef VB_ENTRY0
#undef VB_OVERLOAD_ENTRY
#undef VB_OVERLOAD_ENTRY0

}  // namespace

const VbAbiBridge *vbAbiBridge(void) { return &BRIDGE; }
