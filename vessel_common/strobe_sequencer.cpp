#include "strobe_sequencer.h"

#include <cstdint>

namespace vessel_common {

namespace {

const std::int32_t STROBE_LAST_COUNT = 60;  // the cycle is 0..60, 61 steps

std::int32_t strobe_counter = 0;  // module-wide: every vessel of the class advances it

}  // namespace

void StrobeSequencer::Step(const VESSEL &vessel, THRUSTER_HANDLE *slot, int nslot) const {
    for (int i = 0; i < nslot; i++) vessel.SetThrusterLevel(slot[i], STROBE_DARK);

    strobe_counter++;
    if (strobe_counter > STROBE_LAST_COUNT) strobe_counter = 0;

    for (const StrobeTest &test : schedule_) {
        if (strobe_counter != test.count) continue;
        for (int s : test.slot)
            if (s != NO_SLOT && s < nslot) vessel.SetThrusterLevel(slot[s], test.level);
    }
}

}  // namespace vessel_common
