#include "vesselbench/atmosphere.h"

#include <algorithm>
#include <cmath>

namespace vbench {

namespace {

const double EARTH_RADIUS_GEOPOTENTIAL = 6356766.0;  // [m], of the standard's geopotential heights
const double G0 = 9.80665;                            // [m/s^2]
const double AIR_GAS_CONSTANT = 287.05287;            // [J/(kg K)], of dry air
const double AIR_GAMMA = 1.4;                         // ratio of the specific heats

// The standard's layers: base geopotential height [m], base temperature [K], lapse rate
// [K/m]. The base pressures follow from the layers below them.
struct Layer {
    double base, temperature, lapse;
};
const Layer LAYERS[] = {
    {    0.0, 288.15, -0.0065},
    {11000.0, 216.65,  0.0},
    {20000.0, 216.65,  0.001},
    {32000.0, 228.65,  0.0028},
    {47000.0, 270.65,  0.0},
    {51000.0, 270.65, -0.0028},
    {71000.0, 214.65, -0.002},
};
const int NLAYERS = sizeof LAYERS / sizeof LAYERS[0];
const double SEA_LEVEL_PRESSURE = 101325.0;  // [Pa]

// The pressure at height h [m, geopotential] within layer l, whose base pressure is p.
double LayerPressure(const Layer &l, double p, double h) {
    const double dh = h - l.base;
    if (l.lapse == 0) return p * std::exp(-G0 * dh / (AIR_GAS_CONSTANT * l.temperature));
    return p * std::pow(l.temperature / (l.temperature + l.lapse * dh), G0 / (AIR_GAS_CONSTANT * l.lapse));
}

Atmosphere Air(double pressure, double temperature, double gas_constant) {
    Atmosphere a;
    a.pressure = pressure;
    a.temperature = temperature;
    a.density = pressure / (gas_constant * temperature);
    a.speed_of_sound = std::sqrt(AIR_GAMMA * gas_constant * temperature);
    return a;
}

}  // namespace

Atmosphere StandardAtmosphere(double altitude) {
    if (!(altitude <= STANDARD_ATMOSPHERE_TOP)) return Atmosphere();  // above the top, or NaN
    altitude = std::max(altitude, STANDARD_ATMOSPHERE_BOTTOM);
    const double h = EARTH_RADIUS_GEOPOTENTIAL * altitude / (EARTH_RADIUS_GEOPOTENTIAL + altitude);
    double p = SEA_LEVEL_PRESSURE;
    int l = 0;
    while (l + 1 < NLAYERS && h >= LAYERS[l + 1].base) {
        p = LayerPressure(LAYERS[l], p, LAYERS[l + 1].base);
        l++;
    }
    const Layer &layer = LAYERS[l];
    return Air(LayerPressure(layer, p, h), layer.temperature + layer.lapse * (h - layer.base), AIR_GAS_CONSTANT);
}

// The simulator's own model for a planet without one: p = p0 exp(-C h), C = rho0 g0 / p0, the
// density in proportion, at 288.16 K, with its gas constant.
Atmosphere ExponentialAtmosphere(const ExponentialAir &air, double altitude) {
    if (!(altitude < air.limit) || air.pressure0 <= 0 || air.density0 <= 0) return Atmosphere();
    const double TEMPERATURE = 288.16;   // [K]
    const double GAS_CONSTANT = 286.91;  // [J/(kg K)]
    const double c = air.density0 * air.gravity0 / air.pressure0;
    const double p = air.pressure0 * std::exp(-c * std::max(altitude, 0.0));
    Atmosphere a = Air(p, TEMPERATURE, GAS_CONSTANT);
    a.density = air.density0 * p / air.pressure0;
    return a;
}

}  // namespace vbench
