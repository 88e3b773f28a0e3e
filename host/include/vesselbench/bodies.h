// The bodies a vessel may fly at, as the bench knows them: size, rotation and air. A body
// the table does not hold has no size, no rotation and no air.
#ifndef VESSELBENCH_BODIES_H
#define VESSELBENCH_BODIES_H

#include <string>

#include "vesselbench/atmosphere.h"
#include "vesselbench/export.h"

namespace vbench {

struct Body {
    const char *name;
    double radius;      // mean [m]
    double gm;          // gravitational parameter [m^3/s^2]
    double rotation;    // sidereal day [s]; 0: it does not turn
    double obliquity;   // of its axis to the ecliptic [rad]
    enum Air { NONE, STANDARD, EXPONENTIAL } air;
    ExponentialAir exponential;  // for EXPONENTIAL

    // The air at an altitude [m] above the mean radius.
    Atmosphere AirAt(double altitude) const {
        switch (air) {
        case STANDARD: return StandardAtmosphere(altitude);
        case EXPONENTIAL: return ExponentialAtmosphere(exponential, altitude);
        case NONE: break;
        }
        return Atmosphere();
    }
};

// The body of that name (case as written), or the body with no size, rotation or air, named
// so, for any other.
VB_API const Body &FindBody(const std::string &name);

}  // namespace vbench

#endif
