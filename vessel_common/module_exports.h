// The seven callbacks through which the older releases drive a vessel module. A module
// instantiates them once for its ship class with VESSEL_MODULE_EXPORTS(Ship); the ship
// class derives from CurrentShell<Ship> and provides SetClassCaps, LoadState,
// SaveState, Timestep and a key table KEYS. The current releases call only ovcInit and
// ovcExit, and reach the rest through the shell's VESSEL2 members; the exports hand
// their events to the same shell, which lets one interface own each kind of event.
// No exception leaves a callback: the simulator calls them from C.
#ifndef VESSEL_COMMON_MODULE_EXPORTS_H
#define VESSEL_COMMON_MODULE_EXPORTS_H

#include <new>

#include "Orbitersdk.h"
#include "current_shell.h"
#include "key_dispatch.h"

namespace vessel_common {

template <class Ship>
struct ModuleExports {
    static VESSEL *Init(OBJHANDLE hvessel, int flightmodel) {
        try {
            return new (std::nothrow) Ship(hvessel, flightmodel);
        } catch (...) {
            return 0;
        }
    }

    static void Exit(VESSEL *vessel) {
        if (vessel) delete static_cast<Ship *>(vessel);
    }

    static void SetClassCaps(VESSEL *vessel, FILEHANDLE cfg) {
        try {
            static_cast<Ship *>(vessel)->DeliverSetClassCaps(ROUTE_LEGACY, cfg);
        } catch (...) {
        }
    }

    static void LoadStateEx(VESSEL *vessel, FILEHANDLE scn, void *status) {
        try {
            static_cast<Ship *>(vessel)->DeliverLoadState(ROUTE_LEGACY, scn, status);
        } catch (...) {
        }
    }

    static void SaveState(VESSEL *vessel, FILEHANDLE scn) {
        try {
            static_cast<Ship *>(vessel)->DeliverSaveState(ROUTE_LEGACY, scn);
        } catch (...) {
        }
    }

    static void Timestep(VESSEL *vessel, double simt, double simdt) {
        try {
            static_cast<Ship *>(vessel)->DeliverStep(ROUTE_LEGACY, simt, simdt);
        } catch (...) {
        }
    }

    static int ConsumeBufferedKey(VESSEL *vessel, DWORD key, bool down, char *kstate) {
        try {
            return static_cast<Ship *>(vessel)->DeliverKey(ROUTE_LEGACY, key, down, kstate);
        } catch (...) {
            return 0;
        }
    }
};

// Default scenario handling: every line of the vessel's block goes to the simulator, and
// only the simulator's own lines are saved.
inline void LoadDefaultState(VESSEL &vessel, FILEHANDLE scn, void *status) {
    char *line;
    while (oapiReadScenario_nextline(scn, line)) vessel.ParseScenarioLineEx(line, status);
}

}  // namespace vessel_common

#define VESSEL_MODULE_EXPORTS(Ship)                                                      \
    DLLCLBK VESSEL *ovcInit(OBJHANDLE hvessel, int flightmodel) {                         \
        return vessel_common::ModuleExports<Ship>::Init(hvessel, flightmodel);            \
    }                                                                                     \
    DLLCLBK void ovcExit(VESSEL *vessel) { vessel_common::ModuleExports<Ship>::Exit(vessel); } \
    DLLCLBK void ovcSetClassCaps(VESSEL *vessel, FILEHANDLE cfg) {                        \
        vessel_common::ModuleExports<Ship>::SetClassCaps(vessel, cfg);                    \
    }                                                                                     \
    DLLCLBK void ovcLoadStateEx(VESSEL *vessel, FILEHANDLE scn, void *status) {           \
        vessel_common::ModuleExports<Ship>::LoadStateEx(vessel, scn, status);             \
    }                                                                                     \
    DLLCLBK void ovcSaveState(VESSEL *vessel, FILEHANDLE scn) {                           \
        vessel_common::ModuleExports<Ship>::SaveState(vessel, scn);                       \
    }                                                                                     \
    DLLCLBK void ovcTimestep(VESSEL *vessel, double simt, double simdt) {                 \
        vessel_common::ModuleExports<Ship>::Timestep(vessel, simt, simdt);                \
    }                                                                                     \
    DLLCLBK int ovcConsumeBufferedKey(VESSEL *vessel, DWORD key, bool down, char *kstate) { \
        return vessel_common::ModuleExports<Ship>::ConsumeBufferedKey(vessel, key, down, kstate); \
    }

#endif
