// How the simulator side keeps a vessel: what each call and each frame reads of it first, then
// what the simulator knows about it (VesselState), then what it holds while its scenario block
// is being loaded.
#ifndef VESSELBENCH_VESSEL_H
#define VESSELBENCH_VESSEL_H

#include <memory_resource>
#include <string>
#include <vector>

#include "Orbitersdk.h"
#include "handles.h"
#include "vesselbench/state.h"

namespace vbench {

class ModuleLibrary;
struct BlockReader;

// A DOCKINFO entry of the vessel's block, joined once every vessel of the scenario exists.
struct PendingDock {
    std::string file;
    int line = 0;
    int port = 0;
    int other_port = 0;
    std::string other;
};

// A component of one of the vessel's current animations, and the module's object that the
// simulator keeps for it.
struct AnimComponentRef {
    int anim;
    int component;
    const MGROUP_TRANSFORM *trans;
    void *handle;  // its ANIMATIONCOMPONENT_HANDLE, dropped with the animations
};

// What each call and each frame reads of a vessel comes first, in its first cache line: its
// handle, its module's object, the key to its parts; then the front of its state.
struct alignas(64) Vessel {
    Vessel(std::pmr::memory_resource *frame_memory, std::pmr::memory_resource *kept_memory)
        : state(frame_memory, kept_memory) {}

    void *handle = nullptr;    // OBJHANDLE
    VESSEL *object = nullptr;  // what ovcInit returned
    ModuleLibrary *module = nullptr;
    int version = 0;           // its Version(): 1 or more for a VESSEL2
    // Whether the frame has no more to look for whether the vessel would leave the ground: it
    // has been told, or a force acted on it in flight (a vessel's status stays as loaded).
    bool take_off_settled = false;
    // Where state.thrusters and state.tanks lie, how many there are and the low half of their
    // handles: derived here only, from the lists and the handle, so that
    //   parts.thrusters == state.thrusters.data(), parts.nthrusters == state.thrusters.size(),
    //   parts.thruster_key == PartBits(HandleKind::Thruster, handle), and the same for tanks,
    // from the moment the handle is made. Simulation::Impl::ListsMoved calls it whenever the
    // lists have moved or grown, and refreshes the copy that the quick path reads.
    PartLists parts;
    VesselState state;

    void ListsMoved() {
        parts.thrusters = state.thrusters.data();
        parts.tanks = state.tanks.data();
        parts.thruster_key = PartBits(HandleKind::Thruster, handle);
        parts.tank_key = PartBits(HandleKind::Tank, handle);
        parts.nthrusters = (std::uint32_t)state.thrusters.size();
        parts.ntanks = (std::uint32_t)state.tanks.size();
    }
    void *status_handle = nullptr;
    std::vector<PendingDock> pending_docks;
    std::vector<AnimComponentRef> anim_components;  // numbered as "animcomp:N" counts, from 0
    BlockReader *reading = nullptr;  // while its scenario block is being loaded
    // The handles of its airfoils and control surfaces, by their place in the state's lists;
    // each handle's index is the part's number, which no later part of the vessel takes.
    std::vector<void *> airfoil_handles, surface_handles;
    int airfoils_made = 0, surfaces_made = 0;
    std::vector<void *> dock_handles;  // DOCKHANDLE of each port, made when first asked for
    std::vector<void *> attachment_handles;  // ATTACHMENTHANDLE of each attachment point
};

}  // namespace vbench

#endif
