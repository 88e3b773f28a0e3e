// The dock mechanism (two hull parts that swing a quarter turn apart) and the two rotors.
#include "corvane.h"

namespace {

const double HALF_TURN = 3.14159265358979;  // pi [rad], to the digits the craft were drawn with
const double DOCK_RATE = 0.2;  // dock mechanism state per second: full travel in 5 s

struct AnimPart {
    UINT group;         // mesh group
    VECTOR3 ref;        // rotation axis passes through here, parallel to z
    double turn;        // rotation over the full state range, in half turns
};

const AnimPart ANIM_PARTS[4] = {
    // group  reference point                         turn
    {55, {{-10.959433,  4.865375, -38.4478  }},  0.5},  // port dock part
    {54, {{ 10.959433,  4.865375, -38.4478  }}, -0.5},  // starboard dock part
    {48, {{ 20.470577, -3.162665, -39.481308}},  2.0},  // starboard rotor
    {63, {{-20.765787, -3.179218, -39.071167}}, -2.0},  // port rotor
};

// The simulator is handed the addresses of these records, so they live as long as the
// module; every heavy ship shares them. Completed on the first DefineAnimations.
UINT anim_grp[4][1];
ANIMCOMP anim_comp[4];
bool anim_comp_done = false;

void CompleteAnimComps() {
    for (int i = 0; i < 4; i++) {
        const AnimPart &part = ANIM_PARTS[i];
        ANIMCOMP &c = anim_comp[i];
        anim_grp[i][0] = part.group;
        c.grp = anim_grp[i];
        c.ngrp = 1;
        c.state0 = 0.0;
        c.state1 = 1.0;
        c.trans.P.rotparam.ref = part.ref;
        c.trans.P.rotparam.axis = _V(0, 0, 1);
        c.trans.P.rotparam.angle = (float)(part.turn * HALF_TURN);
        c.trans.nmesh = 0;
        c.trans.ngrp = 0;
        c.trans.transform = MESHGROUP_TRANSFORM::ROTATE;
    }
}

}  // namespace

void Corvane::DefineAnimations() {
    if (!anim_comp_done) {
        anim_comp_done = true;
        CompleteAnimComps();
    }
    anim_dock = RegisterAnimSequence(0.0);
    AddAnimComp(anim_dock, &anim_comp[0]);
    AddAnimComp(anim_dock, &anim_comp[1]);
    anim_rotor = RegisterAnimSequence(0.0);
    AddAnimComp(anim_rotor, &anim_comp[2]);
    AddAnimComp(anim_rotor, &anim_comp[3]);
}

void Corvane::SetDockStatus(int status) { dock_status = status; }

void Corvane::ToggleDock() {
    if (dock_status == DOCK_CLOSED || dock_status == DOCK_CLOSING)
        SetDockStatus(DOCK_OPENING);
    else
        SetDockStatus(DOCK_CLOSING);
}

// Any code of DOCK_OPENING or above opens; codes below DOCK_CLOSING never move.
void Corvane::DockStep() {
    if (dock_status < DOCK_CLOSING) return;
    double d = oapiGetSimStep() * DOCK_RATE;
    if (dock_status == DOCK_CLOSING) {
        if (dock_proc > 0.0)
            dock_proc = dock_proc - d < 0.0 ? 0.0 : dock_proc - d;
        else
            dock_status = DOCK_CLOSED;
    } else {
        if (dock_proc < 1.0)
            dock_proc = d + dock_proc > 1.0 ? 1.0 : d + dock_proc;
        else
            dock_status = DOCK_OPEN;
    }
    SetAnimState(anim_dock, dock_proc);
}
