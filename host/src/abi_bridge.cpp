// The bench's side of the table through which the stand-in Orbiter.exe, built in Visual
// C++'s ABI, reaches the bench: each entry calls the bench's own member on the module's
// VESSEL object, so every call is checked and journalled exactly as on Linux.
#include "vesselbench/abi_bridge.h"

#include <new>

namespace {

void ConstructVessel(VESSEL *self, OBJHANDLE hVessel, int fmodel) { new (self) VESSEL(hVessel, fmodel); }

void DestroyVessel(VESSEL *self) { self->~VESSEL(); }

#define VB_FORWARD(ret, name, constness, params, args) \
    ret name(constness VESSEL *self, VB_UNPAREN params) { return self->name args; }
#define VB_FORWARD0(ret, name, constness) \
    ret name(constness VESSEL *self) { return self->name(); }
VB_VESSEL_MEMBERS(VB_FORWARD, VB_FORWARD0)
#undef VB_FORWARD
#undef VB_FORWARD0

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
const VbAbiBridge BRIDGE = {
    ConstructVessel,
    DestroyVessel,
    VB_VESSEL_MEMBERS(VB_ENTRY, VB_ENTRY0)
    oapiGetSimStep,
    oapiRegisterExhaustTexture,
    LoadMeshGlobal,
    oapiReadScenario_nextline,
    oapiWriteScenario_string,
};
#undef VB_ENTRY
#undef VB_ENTRY0

}  // namespace

const VbAbiBridge *vbAbiBridge(void) { return &BRIDGE; }
