// Strobe and navigation lamps: each colour is a dummy thruster whose lamps show while its
// level is above 0. One counter per loaded module, shared by every vessel of the class,
// runs a 61-step cycle; a vessel lights its slots when its own step lands on a listed count.
#ifndef VESSEL_COMMON_STROBE_SEQUENCER_H
#define VESSEL_COMMON_STROBE_SEQUENCER_H

#include "Orbitersdk.h"

namespace vessel_common {

const double STROBE_FLASH = 0.025;  // thruster level of a lit slot
const double STROBE_DARK = 0.0;
const int NO_SLOT = -1;

// One test of a schedule: on this count, set these slots (in order) to this level.
struct StrobeTest {
    int count;
    int slot[2];  // NO_SLOT marks an unused entry
    double level;
};

const int STROBE_TESTS = 6;

class StrobeSequencer {
public:
    StrobeSequencer(const StrobeTest (&schedule)[STROBE_TESTS]) : schedule_(schedule) {}

    // One step of the vessel: every slot dark, advance the counter, light what is due.
    void Step(const VESSEL &vessel, THRUSTER_HANDLE *slot, int nslot) const;

private:
    const StrobeTest (&schedule_)[STROBE_TESTS];
};

}  // namespace vessel_common

#endif
