/*
 * Changes a vessel's thrusters, tanks and touchdown points while keeping what is derived from them
 * in step. Level changes go through SetThrusterLevel, which calls UpdateBurning when a thruster
 * starts or stops; DerivedFormsDisagree works the same forms out afresh and compares. The clearing
 * functions depend on order: levels go to 0 while the thrusters still exist.
 */
#include "part_operations.h"

#include "flight_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vbench {

void UpdateBurning(VesselState &s, int i, bool burning) {
    FrameList<int> &b = s.burning;
    // The list is sorted, so this is either i's entry or the place to insert it: stopping 2 in {0,
    // 2, 5} leaves {0, 5}.
    auto at = std::lower_bound(b.begin(), b.end(), i);
    bool listed = at != b.end() && *at == i;
    if (burning && !listed)
        b.insert(at, i);
    else if (!burning && listed)
        b.erase(at);
    if (i < BURNING_BITS) {
        std::uint64_t bit = std::uint64_t(1) << i;
        s.burning_bits = burning ? s.burning_bits | bit : s.burning_bits & ~bit;
    }
}

std::string DerivedFormsDisagree(const VesselState &s) {
    // without allocating: a debug build checks every frame of the tests that count allocations
    size_t listed = 0;
    std::uint64_t bits = 0;
    for (size_t i = 0; i < s.thrusters.size(); i++) {
        if (!(s.thrusters[i].level > 0)) continue;
        // Both run in ascending order, so the next burning thruster must be the next entry.
        if (listed >= s.burning.size() || s.burning[listed] != (int)i)
            return "the list of burning thrusters is not the thrusters whose level is above 0";
        listed++;
        if (i < (size_t)BURNING_BITS) bits |= std::uint64_t(1) << i;
    }
    // Entries left over name thrusters that are not burning or do not exist.
    if (listed != s.burning.size()) return "the list of burning thrusters is not the thrusters whose level is above 0";
    if (bits != s.burning_bits) return "the bits of the burning thrusters are not the thrusters whose level is above 0";
    std::uint32_t docked = 0;
    // The mask has 32 bits, so later ports are not compared; ports 0 and 2 docked give 5.
    for (size_t i = 0; i < s.ports.size() && i < 32; i++)
        if (!s.ports[i].other.empty()) docked |= std::uint32_t(1) << i;
    if (docked != s.docked_ports) return "the bits of the docked ports are not the ports that name another vessel";
    return FlightFormsDisagree(s);
}

void SetTouchdown(VesselState &s, const TouchdownPoint *points, size_t n) {
    s.touchdown.assign(points, points + n);
    const VECTOR3 &p0 = points[0].pos, &p1 = points[1].pos, &p2 = points[2].pos;
    const double a[3] = {p0.x - (p1.x + p2.x) / 2, p0.y - (p1.y + p2.y) / 2, p0.z - (p1.z + p2.z) / 2};
    const double b[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    // The cross product of a (from the middle of p1 and p2 to p0) and b (from p1 to p2) is normal
    // to the ground plane. For (0,-2,5), (-1,-2,-3) and (1,-2,-3) it is (0,16,0) with length 16,
    // and the elevation is |16 * -2| / 16 = 2.
    const double up[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    if (length < 1e-12) return;
    s.cog_elev = std::fabs((up[0] * p0.x + up[1] * p0.y + up[2] * p0.z) / length);
}

void SetTouchdownAt(VesselState &s, const VECTOR3 *positions, size_t n) {
    std::vector<TouchdownPoint> points(n);
    for (size_t i = 0; i < n; i++) {
        points[i].pos = positions[i];
        points[i].mu = s.mu_lat;
        points[i].mu_lng = s.mu_lng;
    }
    SetTouchdown(s, points.data(), n);
}

void ClearThrusters(VesselState &s) {
    for (size_t i = 0; i < s.thrusters.size(); i++) SetThrusterLevel(s, s.thrusters[i], (int)i, 0);
    s.thrusters.clear();
    s.feeds.clear();
    s.thruster_places.clear();
    s.exhausts.clear();
    s.streams.clear();
    // The groups themselves stay, empty, since their members' indices no longer name a thruster.
    for (ThrusterGroup &g : s.groups) g.thrusters.clear();
    s.parts_changes++;
}

void ClearTanks(VesselState &s) {
    for (size_t i = 0; i < s.thrusters.size(); i++) {
        SetThrusterLevel(s, s.thrusters[i], (int)i, 0);
        // feeds runs parallel to thrusters, so it needs an entry for each; a tank index kept here
        // would point into the emptied list.
        s.feeds[i].tank = NO_INDEX;
    }
    s.tanks.clear();
    s.tank_efficiency.clear();
    s.parts_changes++;
}

}  // namespace vbench
