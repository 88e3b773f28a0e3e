// The module's two exports: the simulator's current releases make and delete a vessel's
// object through them, and deliver everything else through its VESSEL2 and VESSEL3 members.
#include "Orbitersdk.h"
#include "pipit.h"

DLLCLBK VESSEL *ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return new Pipit(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL *vessel) { delete static_cast<Pipit *>(vessel); }
