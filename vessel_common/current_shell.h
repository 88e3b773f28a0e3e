// The shell that lets one ship class serve both kinds of simulator. Older releases call
// the seven exports; the current releases call only ovcInit and ovcExit, and deliver
// every other event through the virtual members of VESSEL2, which they use only for an
// object of version 1 or more. A ship class derives from CurrentShell<Ship>, which is a
// VESSEL2 and forwards its callbacks to the ship's own members:
//
//   clbkSetClassCaps        SetClassCaps
//   clbkLoadStateEx         LoadState
//   clbkSaveState           SaveState
//   clbkPreStep             Timestep (which takes the step length from oapiGetSimStep)
//   clbkConsumeBufferedKey  the key dispatch over Ship::KEYS
//
// One owner per kind of event: a simulator could deliver an event both ways, so the
// interface that first delivers a kind of event (set-up, load, save, step, key) keeps it
// for the object's life, and the same event through the other interface does nothing
// (a key it does not own is not taken). Set-up therefore runs once, whoever asks first.
//
// The current releases keep the legacy animation calls but draw only the animation
// interface. The shell hides RegisterAnimSequence, AddAnimComp and SetAnimState with
// members of the same names, which the ship's code finds first: each calls VESSEL's own,
// and the shell remembers the sequences and their rotations. A vessel whose first event
// of any kind comes through VESSEL2 is a current vessel: at that event (for the set-up,
// right after SetClassCaps) the shell defines the same animations with CreateAnimation
// and AddAnimationComponent, and from then on hands every state given to SetAnimState to
// SetAnimation too. A legacy vessel never makes one of these calls. The transformation
// objects live in the shell, as long as the vessel; the shell allocates nothing.
#ifndef VESSEL_COMMON_CURRENT_SHELL_H
#define VESSEL_COMMON_CURRENT_SHELL_H

#include <new>

#include "Orbitersdk.h"
#include "key_dispatch.h"

namespace vessel_common {

// Who delivered an event.
enum Route { ROUTE_NONE, ROUTE_LEGACY, ROUTE_CURRENT };

// The kinds of event that have one owner each.
enum EventKind { EVENT_SETUP, EVENT_LOAD, EVENT_SAVE, EVENT_STEP, EVENT_KEY, EVENT_KINDS };

// Room for the animations a ship defines in its constructor; every vessel carries it, so
// it is kept small (the heavy ship uses 2, 4 and 4). Components beyond it are not drawn
// by the current releases.
const int SHELL_MAX_SEQUENCES = 4;
const int SHELL_MAX_COMPONENTS = 8;
const int SHELL_MAX_GROUPS = 16;  // mesh groups, over all components

template <class Ship>
class CurrentShell : public VESSEL2 {
public:
    CurrentShell(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) {}

    // ----- the events, from either interface

    void DeliverSetClassCaps(Route from, FILEHANDLE cfg) {
        if (!Take(EVENT_SETUP, from)) return;
        ship().SetClassCaps(cfg);
        if (from == ROUTE_CURRENT) DefineCurrentAnimations();
    }

    void DeliverLoadState(Route from, FILEHANDLE scn, void *status) {
        if (Take(EVENT_LOAD, from)) ship().LoadState(scn, status);
    }

    void DeliverSaveState(Route from, FILEHANDLE scn) {
        if (Take(EVENT_SAVE, from)) ship().SaveState(scn);
    }

    void DeliverStep(Route from, double simt, double simdt) {
        if (Take(EVENT_STEP, from)) ship().Timestep(simt, simdt);
    }

    int DeliverKey(Route from, DWORD key, bool down, char *kstate) {
        if (!Take(EVENT_KEY, from)) return 0;
        return DispatchKey(ship(), key, down, kstate, Ship::KEYS);
    }

    // ----- the current releases' callbacks. No exception leaves one.

    void clbkSetClassCaps(FILEHANDLE cfg) override {
        try {
            DeliverSetClassCaps(ROUTE_CURRENT, cfg);
        } catch (...) {
        }
    }

    void clbkLoadStateEx(FILEHANDLE scn, void *status) override {
        try {
            DeliverLoadState(ROUTE_CURRENT, scn, status);
        } catch (...) {
        }
    }

    void clbkSaveState(FILEHANDLE scn) override {
        try {
            DeliverSaveState(ROUTE_CURRENT, scn);
        } catch (...) {
        }
    }

    // The ship's step reads the step length from oapiGetSimStep, as under the legacy export.
    void clbkPreStep(double simt, double simdt, double) override {
        try {
            DeliverStep(ROUTE_CURRENT, simt, simdt);
        } catch (...) {
        }
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override {
        try {
            return DeliverKey(ROUTE_CURRENT, key, down, kstate);
        } catch (...) {
            return 0;
        }
    }

    // ----- the legacy animation calls, mirrored for the current releases

    UINT RegisterAnimSequence(double defmeshstate) {
        UINT seq = VESSEL::RegisterAnimSequence(defmeshstate);
        if (nsequences_ < SHELL_MAX_SEQUENCES) {
            Sequence &s = sequences_[nsequences_++];
            s.seq = seq;
            s.default_state = defmeshstate;
        }
        return seq;
    }

    bool AddAnimComp(UINT seq, ANIMCOMP *comp) {
        bool ok = VESSEL::AddAnimComp(seq, comp);
        Sequence *s = Find(seq);
        if (ok && s && comp && ncomponents_ < SHELL_MAX_COMPONENTS &&
            comp->trans.transform == MESHGROUP_TRANSFORM::ROTATE && comp->ngrp <= UINT(SHELL_MAX_GROUPS - ngroups_)) {
            Component &c = components_[ncomponents_++];
            c.sequence = (int)(s - sequences_);
            c.state0 = comp->state0;
            c.state1 = comp->state1;
            UINT *grp = &groups_[ngroups_];
            for (UINT i = 0; i < comp->ngrp; i++) groups_[ngroups_++] = comp->grp[i];
            new (&c.rotation.bytes) MGROUP_ROTATE((UINT)comp->trans.nmesh, grp, comp->ngrp, comp->trans.P.rotparam.ref,
                                                  comp->trans.P.rotparam.axis, comp->trans.P.rotparam.angle);
        }
        return ok;
    }

    bool SetAnimState(UINT seq, double state) {
        bool ok = VESSEL::SetAnimState(seq, state);
        Sequence *s = Find(seq);
        if (animations_defined_ && s) SetAnimation(s->anim, state);
        return ok;
    }

private:
    struct Sequence {
        UINT seq;  // the legacy sequence id
        double default_state;
        UINT anim;  // the current animation id, once defined
    };

    // Room for one MGROUP_ROTATE, made in place when the component is recorded.
    struct RotationStorage {
        alignas(MGROUP_ROTATE) unsigned char bytes[sizeof(MGROUP_ROTATE)];
    };

    struct Component {
        int sequence;  // index into sequences_
        double state0, state1;
        RotationStorage rotation;  // the simulator keeps its address: it lives as long as the vessel
        MGROUP_ROTATE *rotate() { return reinterpret_cast<MGROUP_ROTATE *>(&rotation.bytes); }
    };

    Ship &ship() { return static_cast<Ship &>(*this); }

    // Whether `from` owns this kind of event; the first to deliver it becomes its owner,
    // and the first event of any kind decides whether the vessel is a current one.
    bool Take(EventKind kind, Route from) {
        if (first_ == ROUTE_NONE) {
            first_ = from;
            if (from == ROUTE_CURRENT && kind != EVENT_SETUP) DefineCurrentAnimations();
        }
        if (owner_[kind] == ROUTE_NONE) owner_[kind] = from;
        return owner_[kind] == from;
    }

    Sequence *Find(UINT seq) {
        for (int i = 0; i < nsequences_; i++)
            if (sequences_[i].seq == seq) return &sequences_[i];
        return 0;
    }

    void DefineCurrentAnimations() {
        if (animations_defined_) return;
        animations_defined_ = true;
        for (int i = 0; i < nsequences_; i++) sequences_[i].anim = CreateAnimation(sequences_[i].default_state);
        for (int i = 0; i < ncomponents_; i++) {
            Component &c = components_[i];
            AddAnimationComponent(sequences_[c.sequence].anim, c.state0, c.state1, c.rotate());
        }
    }

    Route owner_[EVENT_KINDS] = {ROUTE_NONE, ROUTE_NONE, ROUTE_NONE, ROUTE_NONE, ROUTE_NONE};
    Route first_ = ROUTE_NONE;
    bool animations_defined_ = false;

    Sequence sequences_[SHELL_MAX_SEQUENCES] = {};
    int nsequences_ = 0;
    Component components_[SHELL_MAX_COMPONENTS] = {};
    int ncomponents_ = 0;
    UINT groups_[SHELL_MAX_GROUPS] = {};
    int ngroups_ = 0;
};

}  // namespace vessel_common

#endif
