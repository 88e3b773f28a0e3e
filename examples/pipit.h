// Pipit: a light hopper that carries a survey crew of two between sites a few kilometres
// apart. It lifts off on two hover engines under its belly, crosses on its main engine with
// its flat hull giving some lift, and sets down on three pads. H holds the hover engines at
// the level that carries it loaded.
#ifndef PIPIT_H
#define PIPIT_H

#include "Orbitersdk.h"

class Pipit final : public VESSEL2 {
public:
    Pipit(OBJHANDLE hVessel, int fmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkLoadStateEx(FILEHANDLE scn, void *status) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override;

private:
    void ToggleHoverHold();

    PROPELLANT_HANDLE tank = nullptr;
    THRUSTER_HANDLE main_engine = nullptr;
    THRUSTER_HANDLE hover_engines[2] = {};
    bool hover_hold = false;
};

#endif
