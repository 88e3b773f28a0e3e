// Parts that both craft are built of: hulls lofted through smooth cross sections, wings
// of aerofoil sections, nozzle bells, lamps, canopies and landing gear.
#ifndef ADDON_ASSETS_PARTS_H
#define ADDON_ASSETS_PARTS_H

#include <utility>
#include <vector>

#include "mesh_builder.h"

namespace addon_assets {

constexpr double PI = 3.14159265358979;

// A smooth curve through (z, value) keys: monotone between keys, flat beyond the ends.
class Curve {
public:
    Curve(std::vector<std::pair<double, double>> keys);
    double operator()(double z) const;

private:
    std::vector<double> z_, v_, slope_;
};

// A hull's cross section at one station: a superellipse above and one below the line of
// its greatest width. The angle runs from the bottom of the centre line (0) up the starboard
// side (pi / 2) over the top (pi) and down the port side.
struct HullSection {
    double half_width;
    double mid;              // y of the widest line
    double top, bottom;      // y on the centre line
    double top_power = 2, bottom_power = 2;  // 2 an ellipse; more, squarer
    double centre_x = 0;
};
Vec HullPoint(const HullSection &s, double z, double angle);
// The outward direction of the section's outline at that angle, in its plane.
Vec HullNormal(const HullSection &s, double z, double angle);
// The angle at which the upper (or lower) half of the outline passes x = centre_x + dx.
double AngleAtX(const HullSection &s, double dx, bool upper);

// A hull's shape along its length, and how its stations are spaced.
struct HullShape {
    std::function<HullSection(double z)> at;
    // Sinks the skin along -y at (z, angle) by this much [m]: a cockpit under its canopy.
    std::function<double(double z, double angle)> dip;
};

// The hull between two stations as one solid; `columns` points round each section. An end
// whose section has no width is a pointed end; any other end is closed flat. Texture
// coordinates, if asked for: u = (z - u0) / (u1 - u0), v = angle / 2 pi.
struct HullTexture {
    bool on = false;
    double u0 = 0, u1 = 1;
};
Surface LoftHull(const HullShape &shape, const std::vector<double> &stations, int columns, HullTexture tex = {});
// Stations from z0 to z1 at most `step` apart, closer towards an end that closes to a point
// over its last `nose` metres (cosine spacing there).
std::vector<double> Stations(double z0, double z1, double step, double nose0 = 0, double nose1 = 0);

// A wing, fin or blade: symmetric aerofoil sections (NACA four digits, closed trailing
// edge) lofted between stations. Each station gives its leading edge, the direction to
// its trailing edge times the chord, the direction of its upper surface, and its
// thickness as a share of the chord. Flat caps close both ends. Texture coordinates, if
// asked for, are the station's share of the span (u) and the chord's (v), the upper side
// in the upper half of the texture and the lower side in the lower half.
struct WingStation {
    Vec leading_edge, chord, up;
    double thickness;
};
Surface LoftWing(const std::vector<WingStation> &stations, int points_per_side, bool uv = false);

// A nozzle bell whose exit is centred on `exit` and opens along `dir` (the flame's
// direction): a hollow cup of thin wall, closed at its throat; `steps` rings along its wall.
// With a plug, a pointed cone stands on the throat's plate along the axis, its tip `plug`
// metres inside the exit (an exhaust cone, as in a jet engine's nozzle): the flame starts
// at its tip.
Surface Bell(Vec exit, Vec dir, double exit_radius, double throat_radius, double length, double wall, int sides,
             int steps = 4, double plug = -1);

// A small thruster port: a bell of that exit radius in a round housing that reaches into the
// parent surface, found along -dir from the exit.
struct PortParts {
    Surface housing, bell;
};
PortParts PortOn(const Surface &parent, Vec exit, Vec dir, double exit_radius, int sides);

// A lamp: its housing and its lens. The lens is a dome facing `facing`, whose top lies just
// inside the lamp's point; the housing carries it from the parent surface, into which it
// reaches a little, found along -facing from the point.
struct LampParts {
    Surface housing, lens;
};
LampParts LampOn(const Surface &parent, Vec point, Vec facing, double lens_radius, int sides, double embed);

// A canopy's glass over a patch of a hull: a shell lying just outside the hull's undipped
// skin over an oval from z0 to z1 and `half_angle` either side of `centre_angle`, thinning
// to nothing at its rim, where it reaches into the skin.
struct Canopy {
    double z0, z1, centre_angle, half_angle;
    double outside = 0.03, thickness = 0.12;  // [m]
    double bulge = 0;  // how far the glass rises above the skin at the oval's centre [m]
};
Surface CanopyGlass(const HullShape &shape, const Canopy &c, int rows, int columns);
// How far inside the canopy's oval a point of the hull lies: 0 at the centre, 1 on the rim.
double CanopyReach(const Canopy &c, double z, double angle);

// The materials of the parts both craft have: nozzles, landing gear, lamp housings, the
// lamps' lenses (white, green, red, blue: lit a little, as a lamp's glass is) and the
// docking ring.
extern const Material NOZZLE_METAL, GEAR_METAL, HOUSING_PAINT, LENS_WHITE_GLASS, LENS_GREEN_GLASS, LENS_RED_GLASS,
    LENS_BLUE_GLASS, DOCKING_RING_PAINT;

// A foot pad: a disc whose flat bottom is centred on the touchdown point.
Surface Pad(Vec touchdown, double radius, double height, int sides);

}  // namespace addon_assets

#endif
