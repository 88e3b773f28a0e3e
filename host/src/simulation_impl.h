// The simulator side of a simulation (Simulation::Impl): its handles, the vessel whose callback
// is running, the journal's records of that callback, and what went wrong in it.
#ifndef VESSELBENCH_SIMULATION_IMPL_H
#define VESSELBENCH_SIMULATION_IMPL_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "class_config.h"
#include "frame_memory.h"
#include "handles.h"
#include "journal_record.h"
#include "vessel.h"
#include "vesselbench/error.h"
#include "vesselbench/simulation.h"

namespace vbench {

// What the quick path of a call reads first, in one place: the running vessel, its handle and
// its part lists as they lie now (see Simulation::Impl::SetCurrent). Hidden, as the globals
// below, so that every file of the library reads it directly rather than through the GOT.
struct QuickCall {
    std::uintptr_t handle;
    Vessel *vessel;
    PartLists parts;
};
extern VB_INTERNAL QuickCall g_quick;

struct VB_INTERNAL Simulation::Impl {
    FrameMemory frame_memory;  // the vessels and their frame lists; outlives both
    FrameMemory kept_memory;   // the vessels' other lists, once set up
    HandleTable handles;
    std::vector<Mesh> mesh_data;  // what each mesh handle stands for, by its entry's index
    std::map<std::string, void *> texture_handles;  // one handle per name
    std::map<std::string, void *> mesh_handles;
    std::map<std::string, ClassConfig> class_configs;  // each class's file, read once

    // The vessel whose callback is running, and its handle, which nearly every call of its
    // module names; while none runs, a handle's value that no handle has (kind 15), so that a
    // null handle is still looked up and refused.
    Vessel *current = nullptr;
    std::uintptr_t current_handle = NO_CURRENT;
    static constexpr std::uintptr_t NO_CURRENT = ~std::uintptr_t(0);

    // The running vessel is set here; current_handle and g_quick are derived from it, from
    // its part lists and from whether a journal is written in DeriveRunning only, which
    // everything that changes one of those calls, so that
    //   current_handle == HandleBits(current->handle), or NO_CURRENT while none runs;
    //   g_quick.handle == current_handle while no journal is written, NO_CURRENT while one is
    //     (every call then takes the checked path, which records it);
    //   g_quick.vessel == current, and g_quick.parts == current->parts while one runs.
    __attribute__((always_inline)) void SetCurrent(Vessel *v) {
        current = v;
        DeriveRunning();
    }
    void ClearCurrent() { SetCurrent(nullptr); }
    // After a vessel's thrusters or tanks have moved or grown.
    void ListsMoved(Vessel &v) {
        v.ListsMoved();
        if (&v == current) DeriveRunning();
    }
    void StartJournal(bool takes_records) {
        journaling = true;
        if (takes_records) journal.takes_records = true;
        DeriveRunning();
    }
    // What of vessel v's derived forms (its part lists, its burning and docked bits) or of the
    // running vessel's (current_handle, g_quick) disagrees with what they are derived from, or
    // "" where all agree.
    std::string FormsDisagree(const Vessel &v) const;

    // The vessel whose VESSEL object holds handle h: the vessel whose callback is running
    // (compared, not looked up) or any other of the simulation's; null if none.
    Vessel *VesselOf(const void *h) const {
        if (current && current->handle == h) return current;
        const HandleEntry *e = handles.Lookup(h, HandleKind::Vessel);
        return e ? e->vessel : nullptr;
    }

    // The vessel of that name, or null: the simulation's own index of its vessels.
    const std::unordered_map<std::string, Vessel *> *by_name = nullptr;
    Vessel *Named(const std::string &name) const {
        auto at = by_name->find(name);
        return at == by_name->end() ? nullptr : at->second;
    }

    std::unique_ptr<BenchError> error;  // the first thing that went wrong in this callback
    WarningList *warnings = nullptr;  // the simulation's
    std::set<std::string> warned;  // each warning (or key of WarnOnce) told once
    bool journaling = false;
    JournalRecorder journal;  // the records of the callback in progress, while journaling
    int depth = 0;
    int frame = 0;
    double step = 0;  // length of the last frame [s]
    bool refuse_attitude_mode = false;

    // Records a call out of a module, made by vessel v or while the running vessel runs: its
    // result ("" for none) and its arguments. Not inlined, so that the calls, whose quick path
    // records nothing, stay small.
    template <size_t N, class Ret, class... Args>
    __attribute__((noinline)) void RecordCall(Vessel *v, const char (&fn)[N], const Ret &ret, const Args &...args) {
        journal.Call(handles, frame, current ? current : v, fn, ret, args...);
    }

    // A module broke the interface's rules in the call fn.
    void Fault(const char *fn, const std::string &what);
    // Something the simulator would do silently and the player would only see; told once.
    void Warn(WarningKind kind, const std::string &w) {
        if (warned.insert(w).second) warnings->Add(kind, w);
    }
    // The same, told once for the key `once` whatever its text.
    void WarnOnce(WarningKind kind, const std::string &once, const std::string &w) {
        if (warned.insert(once).second) warnings->Add(kind, w);
    }
    // Scenario data that the simulator cannot take.
    void InputError(const BenchError &e) {
        if (!error) error.reset(new BenchError(e));
    }

private:
    __attribute__((always_inline)) void DeriveRunning() {
        current_handle = current ? HandleBits(current->handle) : NO_CURRENT;
        g_quick.handle = journaling ? NO_CURRENT : current_handle;
        g_quick.vessel = current;
        if (current) g_quick.parts = current->parts;
    }
};

// The same as RecordCall, with the arguments' and the result's JSON texts made already.
inline void Record(Simulation::Impl &im, Vessel *v, const char *fn, const std::vector<std::string> &args,
                   const std::string &ret = std::string()) {
    im.journal.CallText(im.frame, im.current ? im.current : v, fn, args, ret);
}

// The simulation whose modules are being called, and its simulator side; set around every
// callback.
extern VB_INTERNAL Simulation *g_active_simulation;
extern VB_INTERNAL Simulation::Impl *g_active_impl;
inline Simulation *ActiveSimulation() { return g_active_simulation; }
inline Simulation::Impl *ActiveImpl() { return g_active_impl; }
inline void SetActiveSimulation(Simulation *sim) {
    g_active_simulation = sim;
    g_active_impl = sim ? &sim->impl() : nullptr;
}

}  // namespace vbench

#endif
