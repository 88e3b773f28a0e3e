// The one place through which the bench calls a module's VESSEL2 members, and the members
// the simulator defines for VESSEL2, in the bench's own ABI. A stand-in simulator built
// with another compiler puts in its own calls through vbSetCurrentCallbacks.
#include "vesselbench/current_callbacks.h"

#include "module_library.h"

namespace vb_abi {
void DefaultLoadStateEx(VESSEL *vessel, FILEHANDLE scn, void *status) { vbDefaultLoadStateEx(vessel, scn, status); }
void DefaultSaveState(VESSEL *vessel, FILEHANDLE scn) { vbDefaultSaveState(vessel, scn); }
void ConstructVessel3(VESSEL *vessel, OBJHANDLE hVessel, int fmodel) { vbConstructVessel3(vessel, hVessel, fmodel); }
double VesselSize(const VESSEL *vessel) { return vbVesselSize(vessel); }
}  // namespace vb_abi

#include "vesselbench/vessel2_abi.inl"

namespace {
VbCurrentCallbacks g_callbacks = vb_abi::VESSEL2_CALLBACKS;
}  // namespace

void vbSetCurrentCallbacks(const VbCurrentCallbacks *callbacks) {
    g_callbacks = callbacks ? *callbacks : vb_abi::VESSEL2_CALLBACKS;
}

namespace vbench {

const VbCurrentCallbacks &CurrentCallbacks() { return g_callbacks; }

}  // namespace vbench
