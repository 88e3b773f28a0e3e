#include "part_operations.h"

#include "flight_state.h"

#include <algorithm>

namespace vbench {

void UpdateBurning(VesselState &s, int i, bool burning) {
    FrameList<int> &b = s.burning;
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
        if (listed >= s.burning.size() || s.burning[listed] != (int)i)
            return "the list of burning thrusters is not the thrusters whose level is above 0";
        listed++;
        if (i < (size_t)BURNING_BITS) bits |= std::uint64_t(1) << i;
    }
    if (listed != s.burning.size()) return "the list of burning thrusters is not the thrusters whose level is above 0";
    if (bits != s.burning_bits) return "the bits of the burning thrusters are not the thrusters whose level is above 0";
    std::uint32_t docked = 0;
    for (size_t i = 0; i < s.ports.size() && i < 32; i++)
        if (!s.ports[i].other.empty()) docked |= std::uint32_t(1) << i;
    if (docked != s.docked_ports) return "the bits of the docked ports are not the ports that name another vessel";
    return FlightFormsDisagree(s);
}

}  // namespace vbench
