// The one place through which the bench calls a module's VESSEL2 members.
#include "vesselbench/current_callbacks.h"

#include "host_internal.h"

namespace {

VESSEL2 *AsVessel2(void *vessel) { return static_cast<VESSEL2 *>(static_cast<VESSEL *>(vessel)); }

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

const VbCurrentCallbacks DEFAULTS = {SetClassCaps, LoadStateEx, SaveState, SetStateEx,
                                     PostCreation, PreStep,     PostStep,  ConsumeBufferedKey};

VbCurrentCallbacks g_callbacks = DEFAULTS;

}  // namespace

void vbSetCurrentCallbacks(const VbCurrentCallbacks *callbacks) { g_callbacks = callbacks ? *callbacks : DEFAULTS; }

namespace vbench {

const VbCurrentCallbacks &CurrentCallbacks() { return g_callbacks; }

}  // namespace vbench
