// Tessil: a scout with a downward-facing docking port under its nose, strobe and
// navigation lamps, engine and thruster flames, contrail, exhaust and smoke streams, and
// propellant that is full while it flies free and empty while it is docked.
#ifndef TESSIL_TESSIL_H
#define TESSIL_TESSIL_H

#include "Orbitersdk.h"
#include "current_shell.h"
#include "key_dispatch.h"

// final: deleted through its own class, since VESSEL2 has no virtual destructor
class Tessil final : public vessel_common::CurrentShell<Tessil> {
public:
    Tessil(OBJHANDLE hVessel, int fmodel);
    ~Tessil();

    void SetClassCaps(FILEHANDLE cfg);
    void LoadState(FILEHANDLE scn, void *status);
    void SaveState(FILEHANDLE scn);
    void Timestep(double simt, double simdt);

    static const vessel_common::KeyRow<Tessil> KEYS[2];

private:
    // Simulator handles, made in SetClassCaps. The attitude and translation thrusters and
    // their groups are not kept: after set-up only the simulator's groups fire them.
    THGROUP_HANDLE thg_main = nullptr, thg_retro = nullptr, thg_hover = nullptr;
    PROPELLANT_HANDLE ph_main = nullptr, ph_rcs = nullptr, ph_strobe = nullptr;
    THRUSTER_HANDLE th_main = nullptr, th_retro = nullptr;
    THRUSTER_HANDLE th_hover[4] = {};
    THRUSTER_HANDLE th_strobe[3] = {};  // red, green, white lamps
    THRUSTER_HANDLE th_contrail = nullptr;
};

#endif
