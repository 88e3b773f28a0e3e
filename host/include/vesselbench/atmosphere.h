// The air at an altitude: the standard atmosphere of the Earth, and the simple model the
// simulator falls back on for a planet that has no model of its own.
#ifndef VESSELBENCH_ATMOSPHERE_H
#define VESSELBENCH_ATMOSPHERE_H

#include "vesselbench/export.h"

namespace vbench {

// The air around a vessel; every value 0 where there is none.
struct Atmosphere {
    double density = 0;         // [kg/m^3]
    double pressure = 0;        // static [Pa]
    double temperature = 0;     // [K]
    double speed_of_sound = 0;  // [m/s]
};

// The U.S. Standard Atmosphere of 1976 at a geometric altitude [m] above mean sea level, up
// to its top at 86 km; no air above it. Below sea level the lowest layer goes on.
const double STANDARD_ATMOSPHERE_TOP = 86000.0;  // [m], geometric
// Its table begins 5 km below sea level; deeper (a vessel placed inside its body) the air is
// that of its bottom, where the layer formulas would give no number.
const double STANDARD_ATMOSPHERE_BOTTOM = -5000.0;  // [m], geometric
VB_API Atmosphere StandardAtmosphere(double altitude);

// An exponential atmosphere from its pressure and density at the surface and the surface
// gravity, at one temperature, up to a limit; no air above it.
struct ExponentialAir {
    double pressure0 = 0;  // [Pa]
    double density0 = 0;   // [kg/m^3]
    double gravity0 = 0;   // [m/s^2]
    double limit = 0;      // [m]
};
VB_API Atmosphere ExponentialAtmosphere(const ExponentialAir &air, double altitude);

}  // namespace vbench

#endif
