#include "vesselbench/bodies.h"

namespace vbench {

namespace {

const double DEG = 3.14159265358979323846 / 180.0;

// Earth first: the body of a vessel whose status names none.
const Body BODIES[] = {
    // name     radius [m]  gm [m^3/s^2]     day [s]      obliquity  air
    {"Earth", 6371010.0, 3.986004418e14, 86164.10, 23.44 * DEG, Body::STANDARD, {}},
    {"Moon", 1737400.0, 4.9048695e12, 2360591.5, 1.54 * DEG, Body::NONE, {}},
    {"Mars", 3396190.0, 4.282837e13, 88642.66, 25.19 * DEG, Body::EXPONENTIAL,
     {610.0, 0.020, 4.282837e13 / (3396190.0 * 3396190.0), 200000.0}},
};

}  // namespace

const Body &FindBody(const std::string &name) {
    for (const Body &b : BODIES)
        if (name == b.name) return b;
    static const Body UNKNOWN = {"", 0, 0, 0, 0, Body::NONE, {}};
    return UNKNOWN;
}

}  // namespace vbench
