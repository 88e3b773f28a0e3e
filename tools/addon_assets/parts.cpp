/*
 * Turns a few measurements into closed solids by laying out points and leaving the triangles to
 * two builders. LoftHull, LoftWing and CanopyGlass fill rings for Sweep; Bell, PortOn, LampOn and
 * Pad write a profile for Revolve. Hull and canopy both take their points from HullPoint, which is
 * what keeps the glass on the skin. PortOn and LampOn first cast a ray back to the parent surface,
 * so the parent must be built before them, and they throw if it is out of reach.
 */
#include "parts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace addon_assets {

// name          diffuse                      specular                   power emissive
const Material NOZZLE_METAL = {"nozzle", {0.22f, 0.20f, 0.19f, 1}, {0.50f, 0.45f, 0.40f, 1}, 40, {0, 0, 0, 1}};
// These constants reach other files only because parts.h declares them extern first; a const at
// namespace scope is otherwise local to its file. A new material needs its name there too.
const Material GEAR_METAL = {"gear", {0.55f, 0.56f, 0.58f, 1}, {0.50f, 0.50f, 0.50f, 1}, 40, {0, 0, 0, 1}};
const Material HOUSING_PAINT = {"housing", {0.30f, 0.31f, 0.33f, 1}, {0.30f, 0.30f, 0.30f, 1}, 20, {0, 0, 0, 1}};
const Material LENS_WHITE_GLASS = {"lens_white", {0.95f, 0.95f, 0.92f, 0.9f}, {1, 1, 1, 1}, 80, {0.35f, 0.35f, 0.33f, 1}};
const Material LENS_GREEN_GLASS = {"lens_green", {0.15f, 0.85f, 0.25f, 0.9f}, {1, 1, 1, 1}, 80, {0.05f, 0.35f, 0.10f, 1}};
const Material LENS_RED_GLASS = {"lens_red", {0.90f, 0.12f, 0.10f, 0.9f}, {1, 1, 1, 1}, 80, {0.35f, 0.04f, 0.03f, 1}};
const Material LENS_BLUE_GLASS = {"lens_blue", {0.20f, 0.40f, 0.95f, 0.9f}, {1, 1, 1, 1}, 80, {0.06f, 0.14f, 0.38f, 1}};
const Material DOCKING_RING_PAINT = {"ring", {0.80f, 0.62f, 0.18f, 1}, {0.40f, 0.40f, 0.40f, 1}, 30, {0, 0, 0, 1}};

// Keys may come in any order, but no two may share a z, since the secant slopes divide by the gap
// between neighbours.
Curve::Curve(std::vector<std::pair<double, double>> keys) {
    std::sort(keys.begin(), keys.end());
    for (const auto &k : keys) {
        z_.push_back(k.first);
        v_.push_back(k.second);
    }
    // Fritsch-Carlson slopes: no overshoot between keys.
    size_t n = z_.size();
    std::vector<double> d(n > 1 ? n - 1 : 0);
    for (size_t i = 0; i + 1 < n; i++) d[i] = (v_[i + 1] - v_[i]) / (z_[i + 1] - z_[i]);
    slope_.assign(n, 0);
    // An inner key gets the harmonic mean of its two secants, which leans to the flatter one: 1
    // and 3 give 1.5. Where they differ in sign or one is 0, the slope stays 0, so a peak among
    // the keys remains the peak of the curve.
    for (size_t i = 1; i + 1 < n; i++)
        if (d[i - 1] * d[i] > 0) slope_[i] = 2 / (1 / d[i - 1] + 1 / d[i]);
    if (n > 1) {
        slope_[0] = d[0];
        slope_[n - 1] = d[n - 2];
    }
}

double Curve::operator()(double z) const {
    // Needs at least one key. These two returns also leave z strictly inside the keys, so the
    // search below always finds an interval with a key at both ends.
    if (z <= z_.front()) return v_.front();
    if (z >= z_.back()) return v_.back();
    size_t i = std::upper_bound(z_.begin(), z_.end(), z) - z_.begin() - 1;
    double h = z_[i + 1] - z_[i], t = (z - z_[i]) / h;
    double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t, h01 = -2 * t * t * t + 3 * t * t,
           h11 = t * t * t - t * t;
    // A cubic Hermite blend. The slopes are per unit of z while t runs from 0 to 1 over the
    // interval, hence the factor h.
    return h00 * v_[i] + h10 * h * slope_[i] + h01 * v_[i + 1] + h11 * h * slope_[i + 1];
}

namespace {

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off and
// put back.
double SignedPow(double s, double e) { return s < 0 ? -std::pow(-s, e) : std::pow(s, e); }

}  // namespace

// With exponent 2 / p the point satisfies |x|^p + |y|^p = 1 in units of the half axes. At 45
// degrees p = 2 gives 0.707 of each, p = 4 gives 0.841, nearer the corner. The halves may have
// different powers and still join, as both pass through mid at full half_width.
Vec HullPoint(const HullSection &s, double z, double angle) {
    double sn = std::sin(angle), c = std::cos(angle);
    bool lower = c > 0;
    double p = lower ? s.bottom_power : s.top_power;
    double x = s.centre_x + s.half_width * SignedPow(sn, 2 / p);
    double y = lower ? s.mid - (s.mid - s.bottom) * std::pow(c, 2 / p) : s.mid + (s.top - s.mid) * std::pow(-c, 2 / p);
    return {x, y, z};
}

// Takes the tangent from two points a hair either side of the angle. Both lie at the same z, so
// the normal ignores any taper of the hull along its length.
Vec HullNormal(const HullSection &s, double z, double angle) {
    const double h = 1e-5;
    Vec a = HullPoint(s, z, angle - h), b = HullPoint(s, z, angle + h);
    Vec t = b - a;
    // the outline runs anticlockwise seen from the front (+x at pi/2, +y at pi): outward is
    // the tangent turned a quarter turn clockwise
    return Unit(Vec{t.y, -t.x, 0});
}

// Solves HullPoint's x for the angle. For an ellipse with dx at half of half_width, the sine is
// 0.5: pi / 6 on the lower half, 5 pi / 6 on the upper, and 7 pi / 6 for the upper half at -dx. A
// dx beyond the hull's width gives the widest point. half_width must not be 0.
double AngleAtX(const HullSection &s, double dx, bool upper) {
    double p = upper ? s.top_power : s.bottom_power;
    double sn = std::pow(std::fabs(dx) / s.half_width, p / 2);
    double a = std::asin(std::min(1.0, sn));
    double angle = upper ? PI - a : a;
    return dx < 0 ? 2 * PI - angle : angle;
}

Surface LoftHull(const HullShape &shape, const std::vector<double> &stations, int columns, HullTexture tex) {
    std::vector<std::vector<Vec>> rings;
    for (double z : stations) {
        HullSection s = shape.at(z);
        std::vector<Vec> ring;
        for (int j = 0; j < columns; j++) {
            double angle = 2 * PI * j / columns;
            // A section without width puts the whole ring on one point, which Sweep takes as a
            // pole. The dip must then be the same at every angle, or the points would part again.
            Vec p = s.half_width <= 0 ? Vec{s.centre_x, s.mid, z} : HullPoint(s, z, angle);
            if (shape.dip) p.y -= shape.dip(z, angle);
            ring.push_back(p);
        }
        rings.push_back(ring);
    }
    SweepStyle style;
    style.cap_first = shape.at(stations.front()).half_width > 0;
    style.cap_last = shape.at(stations.back()).half_width > 0;
    if (tex.on) {
        style.uv = [&](size_t i, size_t j) {
            // At the seam j equals columns and v is 1, not 0, so the last strip does not run back
            // across the whole texture. The clamp keeps u in the 0 to 1 that WriteMesh accepts for
            // stations beyond u0 or u1.
            return Uv{std::clamp((stations[i] - tex.u0) / (tex.u1 - tex.u0), 0.0, 1.0), (double)j / columns};
        };
        // the flat ends show the colour of the skin at their edge
        style.cap_uv = [&](Vec p) {
            // v = 0.5 is angle pi, the top of the section, so a whole cap takes the single colour
            // found there.
            return Uv{std::clamp((p.z - tex.u0) / (tex.u1 - tex.u0), 0.0, 1.0), 0.5};
        };
    }
    return Sweep(rings, style);
}

// Each run leaves out its end point because the next one starts with it, and z1 is added last. A
// nose of 1 with step 1 gives 0, 0.134 and 0.5 before the even part begins at 1. The two noses
// together must be shorter than z1 - z0, or stations would repeat or run backwards.
std::vector<double> Stations(double z0, double z1, double step, double nose0, double nose1) {
    std::vector<double> out;
    double a = z0 + nose0, b = z1 - nose1;
    if (nose0 > 0) {
        int n = std::max(3, (int)std::ceil(nose0 / step * 2));
        for (int k = 0; k < n; k++) out.push_back(z0 + nose0 * (1 - std::cos(PI / 2 * k / n)));
    }
    int m = std::max(1, (int)std::ceil((b - a) / step));
    for (int k = 0; k < m; k++) out.push_back(a + (b - a) * k / m);
    if (nose1 > 0) {
        int n = std::max(3, (int)std::ceil(nose1 / step * 2));
        for (int k = 0; k < n; k++) out.push_back(z1 - nose1 * std::cos(PI / 2 * k / n));
    }
    out.push_back(z1);
    return out;
}

Surface LoftWing(const std::vector<WingStation> &stations, int m, bool with_uv) {
    // chordwise positions, closer at the leading edge; column 0 is the trailing edge
    std::vector<double> xs;
    for (int k = 0; k <= m; k++) xs.push_back(0.5 * (1 + std::cos(PI * k / m)));  // 1 (TE) .. 0 (LE)
    auto half = [](double x, double t) {
        // Half the thickness at x, as a share of the chord. The five coefficients sum to 0, so the
        // section closes at x = 1.
        return 5 * t * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    };
    std::vector<std::vector<Vec>> rings;
    for (const WingStation &s : stations) {
        std::vector<Vec> ring;
        double chord = Length(s.chord);
        Vec up = Unit(s.up);
        // The ring has 2 * m points: this loop stops short of the leading edge and the next stops
        // short of the trailing edge, so neither appears twice. The crease on column 0 keeps the
        // trailing edge sharp.
        for (int k = 0; k < m; k++)  // trailing edge, then the upper side to the leading edge
            ring.push_back(s.leading_edge + xs[k] * s.chord + (chord * half(xs[k], s.thickness)) * up);
        for (int k = m; k > 0; k--)  // leading edge, then the lower side back
            ring.push_back(s.leading_edge + xs[k] * s.chord - (chord * half(xs[k], s.thickness)) * up);
        // Puts the trailing edge exactly on the chord's end, without the rounding left by the
        // thickness sum.
        ring[0] = s.leading_edge + s.chord;
        rings.push_back(ring);
    }
    SweepStyle style;
    style.cap_first = style.cap_last = true;
    style.column_crease.assign(2 * m, false);
    style.column_crease[0] = true;
    if (with_uv) {
        size_t n = stations.size();
        style.uv = [=](size_t i, size_t j) {
            // Counts stations, not distance, so unevenly spaced stations still get equal shares of
            // u.
            double span = n > 1 ? (double)i / (n - 1) : 0;
            size_t jj = j % (2 * m);
            bool upper = jj < (size_t)m;
            double x = upper ? xs[jj] : xs[2 * m - jj];
            if (j == (size_t)(2 * m)) upper = false, x = 1;
            return Uv{span, upper ? 0.5 * x : 1 - 0.5 * x};
        };
        style.cap_uv = [](Vec) { return Uv{0.5, 0.5}; };
    }
    return Sweep(rings, style);
}

// Along the axis 0 is the exit and the inside is negative. The profile starts on the axis at the
// plate, follows the inner wall out to the lip and returns along the outer wall to the axis, one
// wall thickness behind the plate. steps must be at least 1, and a plug must be less than 0.75 *
// (length + wall) for its cone to taper forwards.
Surface Bell(Vec exit, Vec dir, double re, double rt, double length, double wall, int sides, int steps, double plug) {
    Axis axis = AxisAlong(exit, dir);
    Surface cone;
    if (plug >= 0) {
        // from inside the plate's wall (clear of the middle of it, where a body it stands on
        // may end), round, then tapering to its point
        const double base = -length - 0.75 * wall, r = 0.55 * rt;
        cone = Revolve({{0, base}, {r, base, true}, {r, base + 0.25 * length}, {0, -plug}}, axis, sides);
    }
    std::vector<ProfilePoint> p;
    p.push_back({0, -length});  // the injector plate, seen from the exit
    for (int k = 0; k <= steps; k++) {  // inner wall, throat to lip
        double s = (double)k / steps;
        // The power 0.6 makes the bell open quickly at the throat and flatten towards the lip:
        // from 0.4 to 1, halfway along is already about 0.8.
        p.push_back({rt + (re - rt) * std::pow(s, 0.6), -length * (1 - s), k == 0 || k == steps});
    }
    for (int k = steps; k >= 0; k--) {  // the lip, then the outer wall back to the throat
        double s = (double)k / steps;
        p.push_back({rt + wall + (re - rt) * std::pow(s, 0.6), -length * (1 - s) - wall * (1 - s), k == 0 || k == steps});
    }
    p.push_back({0, -length - wall});
    Surface bell = Revolve(p, axis, sides);
    bell.Add(cone);
    return bell;
}

PortParts PortOn(const Surface &parent, Vec exit, Vec dir, double re, int sides) {
    dir = Unit(dir);
    // The ray needs a unit direction, hence dir is normalised first. The parent must lie within 2
    // m behind the exit.
    double d = RayHit(parent, exit, -1.0 * dir, 2.0);
    if (d < 0) throw std::logic_error("a thruster port is not over its parent part");
    const double wall = 0.15 * re, length = 1.5 * re;
    PortParts out;
    out.bell = Bell(exit, dir, re, 0.45 * re, length, wall, sides, 2);
    // the housing's face lies a little behind the bell's lip, its foot inside the parent
    Axis axis = AxisAlong(exit, dir);
    // The housing's foot goes 0.6 * re below the skin that the ray found. For re = 0.1 and d =
    // 0.05 it runs from -0.11 to -0.025, leaving the lip 0.025 proud of its face.
    double face = -0.25 * re, foot = -(d + 0.6 * re), r = re + 2.5 * wall;
    if (face - foot < 0.3 * re) foot = face - 0.3 * re;
    // a ring round the bell, so that the bell stays open to its throat
    out.housing = Revolve({{re, foot, true}, {r, foot, true}, {r, face, true}, {re, face, true}}, axis, sides, true);
    return out;
}

LampParts LampOn(const Surface &parent, Vec point, Vec facing, double r, int sides, double embed) {
    facing = Unit(facing);
    double d = RayHit(parent, point, -1.0 * facing, 5.0);
    if (d < 0) throw std::logic_error("a lamp is not over its parent part");
    const double gap = 0.01 * r / 0.3 + 0.002;  // the lamp's point lies just outside its lens
    double protrude = d - gap;                   // from the parent's skin to the lens's top
    if (protrude < 0.3 * r) throw std::logic_error("a lamp sits too close to its parent part");
    // The lens takes at most 70 percent of the height above the skin, so some housing always shows
    // below it. With r = 0.15 and d = 0.107 the gap is 0.007, protrude 0.1 and the lens 0.07,
    // which leaves 0.03 of housing plus the embedded part.
    double lens_h = std::min(0.6 * r, 0.7 * protrude);
    Vec top = point - gap * facing, base = top - lens_h * facing;
    Axis axis = AxisAlong(base, facing);
    std::vector<ProfilePoint> dome;
    // The lens starts slightly below the housing's face, which lies at 0, so the two flat faces do
    // not coincide.
    dome.push_back({0, -0.02 * r});
    dome.push_back({r, -0.02 * r, true});
    const int steps = 6;
    for (int k = 0; k <= steps; k++) {
        double t = PI / 2 * k / steps;
        dome.push_back({r * std::cos(t), lens_h * std::sin(t)});
    }
    // The cosine of the rounded PI / 2 is not exactly 0, and the profile has to end on the axis.
    dome.back().r = 0;
    LampParts out;
    out.lens = Revolve(dome, axis, sides);
    double housing_len = d - gap - lens_h + embed;  // from inside the parent up to the lens
    double rh = 1.2 * r;
    out.housing = Revolve({{0, -housing_len}, {rh, -housing_len, true}, {rh, 0.0, true}, {0, 0.0}}, axis, sides);
    return out;
}

// The angle difference is first brought within half a turn, so a patch across angle 0 is measured
// the short way: centre 0.1 and angle 6.2 differ by about -0.18, not 6.1. Results above 1 lie
// outside the oval.
double CanopyReach(const Canopy &c, double z, double angle) {
    double zc = (c.z0 + c.z1) / 2, a = (c.z1 - c.z0) / 2;
    double da = angle - c.centre_angle;
    while (da > PI) da -= 2 * PI;
    while (da < -PI) da += 2 * PI;
    double u = (z - zc) / a, v = da / c.half_angle;
    return std::sqrt(u * u + v * v);
}

Surface CanopyGlass(const HullShape &shape, const Canopy &c, int rows, int columns) {
    // rows along z, each a ring: the outer skin across the oval, then the inner skin back
    std::vector<std::vector<Vec>> rings;
    double zc = (c.z0 + c.z1) / 2, a = (c.z1 - c.z0) / 2;
    for (int i = 0; i <= rows; i++) {
        double u = -std::cos(PI * i / rows);  // -1 .. 1, closer at the ends
        double z = zc + a * u;
        // Narrowing the angles by w makes the patch an oval: at t = -1 and 1 the reach is 1 in
        // every row, the same measure as in CanopyReach.
        double w = std::sqrt(std::max(0.0, 1 - u * u));  // share of the half angle here
        HullSection s = shape.at(z);
        std::vector<Vec> ring;
        for (int side = 0; side < 2; side++)
            for (int k = 0; k <= columns; k++) {
                int kk = side == 0 ? k : columns - k;
                double t = -1 + 2.0 * kk / columns;
                double angle = c.centre_angle + t * w * c.half_angle;
                // thin at the rim, full inside it
                double reach = std::sqrt(u * u + t * t * w * w);
                // Full thickness holds up to a reach of 0.75 and fades to 0 at the rim; a reach of
                // 0.9 gives 0.4. At the rim both skins sink to 0.6 * thickness under the hull,
                // where they meet and close the shell.
                double full = std::min(1.0, std::max(0.0, (1 - reach) / 0.25));
                double dome = c.bulge * std::max(0.0, 1 - reach * reach);
                double out = side == 0 ? (c.outside + dome) * full - 0.6 * c.thickness * (1 - full)
                                       : (c.outside - c.thickness + dome) * full - 0.6 * c.thickness * (1 - full);
                if (w == 0) out = -0.6 * c.thickness;
                // HullPoint is used without the shape's dip, so a cockpit sunk by LoftHull stays
                // below the glass.
                Vec p = HullPoint(s, z, angle) + out * HullNormal(s, z, angle);
                ring.push_back(p);
            }
        // The oval has no width at either end, so the ring becomes a single point, a pole for
        // Sweep, and no caps are needed.
        if (w == 0)
            for (Vec &p : ring) p = ring[0];
        rings.push_back(ring);
    }
    SweepStyle style;
    int n = 2 * (columns + 1);
    style.column_crease.assign(n, false);
    // The skins meet at both rims, where columns `columns` and `columns + 1` coincide, as do the
    // last and first. Creasing all four keeps the outer skin's normals apart from the inner's.
    style.column_crease[0] = style.column_crease[columns] = style.column_crease[columns + 1] =
        style.column_crease[n - 1] = true;
    style.uv = [=](size_t i, size_t j) {
        int jj = (int)(j % n);
        // The inner skin runs back, so its columns are counted down and a point gets the same
        // coordinates as the outer one above it.
        int k = jj <= columns ? jj : n - 1 - jj;
        return Uv{(double)k / columns, (double)i / rows};
    };
    return Sweep(rings, style);
}

Surface Pad(Vec touchdown, double r, double h, int sides) {
    Axis axis = AxisAlong(touchdown, {0, 1, 0});
    std::vector<ProfilePoint> p = {{0, 0}, {r, 0, true}, {r, 0.4 * h}};
    const int steps = 4;
    // Starts at 1 because step 0 would repeat the point at 0.4 * h. The rounded shoulder ends at
    // 0.7 * r and height h, where a crease sets it off from the flat top.
    for (int k = 1; k <= steps; k++) {
        double t = PI / 2 * k / steps;
        p.push_back({r - 0.3 * r * (1 - std::cos(t)), 0.4 * h + 0.6 * h * std::sin(t)});
    }
    p.back().crease = true;
    p.push_back({0, h});
    return Revolve(p, axis, sides);
}

}  // namespace addon_assets
