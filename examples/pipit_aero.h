// The Pipit's aerodynamics: its flat hull as a lifting body.
#ifndef PIPIT_AERO_H
#define PIPIT_AERO_H

#include "Orbitersdk.h"

namespace pipit {

// The hull's lift coefficient at an angle of attack aoa [rad].
double HullLift(double aoa);

// Gives the vessel its drag, wing figures and lift.
void SetUpAerodynamics(const VESSEL &vessel);

}  // namespace pipit

#endif
