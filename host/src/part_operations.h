// What the simulator does with a vessel's parts when a module sets them, one function for each
// operation: a call's quick path (the running vessel's own object and part, no journal) and its
// checked path both call it, so that the quick path is only a shortcut to the same effect.
#ifndef VESSELBENCH_PART_OPERATIONS_H
#define VESSELBENCH_PART_OPERATIONS_H

#include <climits>
#include <string>

#include "Orbitersdk.h"
#include "vesselbench/state.h"

namespace vbench {

// v limited to lo to hi, NaN to lo; where hi is below lo, a value above lo gives hi.
inline double Clamp(double v, double lo, double hi) { return v > lo ? (v > hi ? hi : v) : lo; }

// Keeps s.burning and s.burning_bits for thruster i, which has started (burning) or stopped;
// SetThrusterLevel's alone.
void UpdateBurning(VesselState &s, int i, bool burning);

// Thruster i's level, clamped to 0 to 1 (NaN: 0); t is s.thrusters[i], as the caller found it.
// The levels are the fact; the burning list and bits are derived from them here only, through
// UpdateBurning, so that at every moment
//   s.burning holds every i whose s.thrusters[i].level is above 0, in ascending order, and
//   bit i (i < BURNING_BITS) of s.burning_bits is set exactly while that level is above 0.
// Whether one of the first BURNING_BITS thrusters was burning is read from the bits once its
// level is written, so that the level is only written: a frame reads no thruster. A later
// thruster's own level tells, before it is written.
inline void SetThrusterLevel(VesselState &s, Thruster &t, int i, double level) {
    const bool later = i >= BURNING_BITS;
    const bool later_was = later && t.level > 0;
    t.level = Clamp(level, 0, 1);
    const bool on = t.level > 0;
    if ((later ? later_was : ((s.burning_bits >> i) & 1) != 0) != on) UpdateBurning(s, i, on);
}

// A thruster's rating [N]; s counts the changes to another value, for the views.
inline void SetThrusterRating(VesselState &s, Thruster &t, double max0) {
    if (t.max0 == max0) return;
    t.max0 = max0;
    s.rating_changes++;
}

// A tank's mass [kg], limited to 0 to its capacity.
inline void SetTankMass(Tank &t, double mass) { t.mass = Clamp(mass, 0, t.max_mass); }

// A legacy animation sequence's state; false (and nothing set) if there is no such sequence.
inline bool SetAnimState(VesselState &s, UINT seq, double state) {
    if (seq >= s.anims.size()) return false;
    s.anims[seq].state = state;
    return true;
}

// 1 while the port is docked; 0 while it is free, or if there is no such port. The first 32
// ports, which VesselState::docked tells from its bits, are asked for first.
inline UINT DockingStatus(const VesselState &s, UINT port) {
    if (port < 32) return s.docked((int)port);
    return port <= INT_MAX && s.docked((int)port);
}

// The vessel's touchdown points, at least three: the first three make the ground plane, and
// the origin's height above it becomes the COG elevation (kept as it was when the three lie
// on one line).
void SetTouchdown(VesselState &s, const TouchdownPoint *points, size_t n);
// The same for points given by their positions only: the simulator's spring and damper, and
// the vessel's friction as it stands.
void SetTouchdownAt(VesselState &s, const VECTOR3 *positions, size_t n);

// The vessel's thrusters gone: their levels to 0 first (so that the burning list and bits
// empty through the one level setter), then the thrusters with their flames, streams and the
// places they hold in the groups.
void ClearThrusters(VesselState &s);
// Every tank gone; no thruster draws from one, and none produces thrust any more.
void ClearTanks(VesselState &s);

// What of the state's derived forms disagrees with what it is derived from (the burning list
// and bits with the levels, the docked bits with the ports), or "" where all agree.
std::string DerivedFormsDisagree(const VesselState &s);

}  // namespace vbench

#endif
