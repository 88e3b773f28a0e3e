// Pipit: a light hopper that carries a survey crew of two between sites a few kilometres
// apart, and a load on the hook under its belly. It lifts off on two hover engines, crosses on
// its main engine with its flat hull giving some lift, and sets down on three pads. H holds the
// hover engines at the level that carries it loaded; G holds its best gliding angle of attack
// with the elevator.
#ifndef PIPIT_H
#define PIPIT_H

#include "Orbitersdk.h"

// The message of clbkGeneric by which another module or a script asks whether a load hangs
// from the hook: the answer is 1 if one does, else 0.
const int PIPIT_MSG_HOOK_LOADED = VMSG_USER;

class Pipit final : public VESSEL3 {
public:
    Pipit(OBJHANDLE hVessel, int fmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkLoadStateEx(FILEHANDLE scn, void *status) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override;
    int clbkGeneric(int msgid, int prm, void *context) override;

private:
    void ToggleHoverHold();
    void ToggleGlideHold();

    PROPELLANT_HANDLE tank = nullptr;
    THRUSTER_HANDLE main_engine = nullptr;
    THRUSTER_HANDLE hover_engines[2] = {};
    ATTACHMENTHANDLE hook = nullptr;
    bool hover_hold = false;
    bool glide_hold = false;
};

#endif
