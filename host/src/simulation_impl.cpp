/*
 * Defines the globals that the quick path of a call reads, and two routines of the simulator side.
 * One keeps the first fault of a callback as an error naming module, vessel and call. The other
 * compares derived copies with their sources, first the given vessel's and then the running
 * vessel's, and returns the first mismatch as text.
 */
#include "simulation_impl.h"

#include "module_library.h"
#include "part_operations.h"

namespace vbench {

Simulation *g_active_simulation = nullptr;
Simulation::Impl *g_active_impl = nullptr;
// Matches what DeriveRunning sets while no vessel runs, so FormsDisagree holds before the first
// SetCurrent.
QuickCall g_quick = {Simulation::Impl::NO_CURRENT, nullptr, PartLists()};

void Simulation::Impl::Fault(const char *fn, const std::string &what) {
    // InputError fills the same slot, so an earlier input error also keeps later faults out.
    if (error) return;
    std::string who = current ? "vessel " + current->state.name : std::string("no vessel");
    std::string module = current && current->module ? current->module->path() : std::string("module");
    error.reset(new BenchError(module, who + ": " + fn + ": " + what));
}

std::string Simulation::Impl::FormsDisagree(const Vessel &v) const {
    const PartLists &p = v.parts;
    const VesselState &s = v.state;
    // Addresses are compared too: storage that moved with its count unchanged would otherwise
    // pass.
    if (p.thrusters != s.thrusters.data() || p.nthrusters != s.thrusters.size() ||
        p.thruster_key != PartBits(HandleKind::Thruster, v.handle))
        return "its part lists do not tell where its thrusters lie and how many there are";
    if (p.tanks != s.tanks.data() || p.ntanks != s.tanks.size() || p.tank_key != PartBits(HandleKind::Tank, v.handle))
        return "its part lists do not tell where its tanks lie and how many there are";
    std::string state = DerivedFormsDisagree(s);
    if (!state.empty()) return state;
    if (current_handle != (current ? HandleBits(current->handle) : NO_CURRENT))
        return "the running vessel's handle is not the running vessel's";
    if (g_quick.vessel != current || g_quick.handle != (journaling ? NO_CURRENT : current_handle))
        return "the quick path's running vessel is not the running vessel";
    // DeriveRunning leaves the last vessel's lists in g_quick.parts when none runs, so they are
    // compared only while one does.
    if (current) {
        const PartLists &q = g_quick.parts, &c = current->parts;
        if (q.thrusters != c.thrusters || q.tanks != c.tanks || q.thruster_key != c.thruster_key ||
            q.tank_key != c.tank_key || q.nthrusters != c.nthrusters || q.ntanks != c.ntanks)
            return "the quick path's part lists are not the running vessel's";
    }
    return std::string();
}

}  // namespace vbench
