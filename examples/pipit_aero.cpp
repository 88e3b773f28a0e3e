#include "pipit_aero.h"

#include <cmath>

namespace pipit {

namespace {

const double LIFT_SLOPE = 2.2;       // lift coefficient per rad, below the stall
const double STALL_AOA = 0.26;       // angle of attack where the hull stalls [rad], 15 degrees
const double WING_ASPECT = 1.9;      // span squared over the hull's plan area
const double WING_EFFECTIVENESS = 1.4;

}  // namespace

double HullLift(double aoa) {
    // linear up to the stall; past it a flat plate's sin 2a, scaled to meet the line there
    const double a = std::fabs(aoa);
    const double at_stall = LIFT_SLOPE * STALL_AOA;
    const double cl = a <= STALL_AOA ? LIFT_SLOPE * a : at_stall * std::sin(2 * a) / std::sin(2 * STALL_AOA);
    return aoa < 0 ? -cl : cl;
}

void SetUpAerodynamics(const VESSEL &vessel) {
    // drag coefficients: forward, backward, sideways, up and down
    vessel.SetCW(0.35, 0.6, 1.1, 1.4);
    vessel.SetWingAspect(WING_ASPECT);
    vessel.SetWingEffectiveness(WING_EFFECTIVENESS);
    vessel.SetLiftCoeffFunc(HullLift);
}

}  // namespace pipit
