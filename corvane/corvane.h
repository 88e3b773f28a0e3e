// Corvane: a heavy ship with an opening dock mechanism, two turning rotors, strobe and
// navigation lamps, contrails above 100 m/s and propellant that never runs out.
#ifndef CORVANE_CORVANE_H
#define CORVANE_CORVANE_H

#include "Orbitersdk.h"
#include "current_shell.h"
#include "key_dispatch.h"
#include "strobe_sequencer.h"

// Dock mechanism states
const int DOCK_CLOSED = 0;
const int DOCK_OPEN = 1;
const int DOCK_CLOSING = 2;
const int DOCK_OPENING = 3;

// final: deleted through its own class, since VESSEL2 has no virtual destructor
class Corvane final : public vessel_common::CurrentShell<Corvane> {
public:
    Corvane(OBJHANDLE hVessel, int fmodel);
    ~Corvane();

    void SetClassCaps(FILEHANDLE cfg);
    void LoadState(FILEHANDLE scn, void *status);
    void SaveState(FILEHANDLE scn);
    void Timestep(double simt, double simdt);

    // Dock mechanism and rotors (dock_mechanism.cpp)
    void DefineAnimations();
    void SetDockStatus(int status);
    void ToggleDock();

    static const vessel_common::KeyRow<Corvane> KEYS[1];

private:
    void DockStep();

    int dock_status;
    double dock_proc;
    double rotor_proc;
    UINT anim_dock, anim_rotor;

    THGROUP_HANDLE thg_main, thg_retro, thg_hover;
    PROPELLANT_HANDLE ph_main, ph_rcs, ph_strobe;
    THRUSTER_HANDLE th_main, th_retro;
    THRUSTER_HANDLE th_hover[4];
    THRUSTER_HANDLE th_strobe[4];
    THRUSTER_HANDLE th_contrail;
    THRUSTER_HANDLE th_rcs[14];
};

#endif
