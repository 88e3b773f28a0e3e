// The heavy ship: a long hull of smooth sections with an open bay amidships for the
// docking port, whose two doors hinge along the bay's top edges; a ducted rotor on either
// side of the bay, its burner ahead and its exhaust behind; swept wings, a canted tail,
// three landing legs. The animations move groups by number, so the rows below are in group
// order and four of them must stay where they are.
#include <cmath>
#include <stdexcept>

#include "corvane_shape.h"
#include "craft_meshes.h"
#include "skins.h"

namespace addon_assets {

namespace corvane {

HullSection BaySection() {
    HullSection s;
    s.half_width = 14.0;
    s.mid = -3.0;
    s.bottom = -13.3;
    s.top_power = 4;
    s.bottom_power = 3.5;
    double sn = std::pow(DOOR_HINGE_STBD.x / s.half_width, s.top_power / 2);
    double f = std::pow(std::sqrt(1 - sn * sn), 2 / s.top_power);
    s.top = s.mid + (DOOR_HINGE_STBD.y - s.mid) / f;
    return s;
}

namespace {

const Curve HALF_WIDTH({{STERN + STERN_LENGTH, 10.5}, {-90, 12.2}, {-84, 13.2}, {-70, 13.8}, {BAY_BACK, 14.0},
                        {BAY_FRONT, 14.0}, {0, 14.0}, {20, 13.5}, {40, 11.6}, {55, 9.7}, {NOSE - NOSE_LENGTH, 7.6}});
const Curve MID({{STERN + STERN_LENGTH, -2.8}, {BAY_BACK, -3.0}, {BAY_FRONT, -3.0}, {20, -2.8}, {50, -1.8}, {NOSE - NOSE_LENGTH, -1.4}});
const Curve TOP({{STERN + STERN_LENGTH, 2.3}, {-85, 3.74}, {-70, 4.9}, {BAY_BACK, 5.847}, {BAY_FRONT, 5.847}, {0, 6.6},
                 {20, 7.8}, {40, 9.3}, {52, 9.82}, {56.4, 9.72}, {62.76, 9.15}, {NOSE - NOSE_LENGTH, 8.2}});
const Curve BOTTOM({{STERN + STERN_LENGTH, -7.8}, {-90, -9.6}, {-84, -10.6}, {-70, -12.0}, {-60, -12.9}, {BAY_BACK, -13.3},
                    {BAY_FRONT, -13.3}, {4.67, -12.95}, {20, -12.6}, {40, -11.4}, {54.75, -9.4}, {NOSE - NOSE_LENGTH, -8.2}});
const Curve TOP_POWER({{-85, 4}, {BAY_FRONT, 4}, {40, 3.6}, {NOSE - NOSE_LENGTH, 3.0}, {NOSE, 2.4}});
const Curve BOTTOM_POWER({{-85, 4.5}, {-60, 3.5}, {BAY_FRONT, 3.5}, {40, 3.0}, {NOSE - NOSE_LENGTH, 2.8}, {NOSE, 2.4}});

}  // namespace

HullSection SectionAt(double z) {
    if (z >= BAY_BACK && z <= BAY_FRONT) return BaySection();
    HullSection s;
    s.half_width = HALF_WIDTH(z);
    s.mid = MID(z);
    s.top = TOP(z);
    s.bottom = BOTTOM(z);
    s.top_power = TOP_POWER(z);
    s.bottom_power = BOTTOM_POWER(z);
    // the two ends close round to a point
    double f = 1;
    if (z > NOSE - NOSE_LENGTH) f = std::pow(std::max(0.0, 1 - std::pow((z - (NOSE - NOSE_LENGTH)) / NOSE_LENGTH, 1.6)), 0.65);
    if (z < STERN + STERN_LENGTH) f = std::sqrt(std::max(0.0, 1 - std::pow((STERN + STERN_LENGTH - z) / STERN_LENGTH, 2)));
    s.half_width *= f;
    s.top = s.mid + (s.top - s.mid) * f;
    s.bottom = s.mid - (s.mid - s.bottom) * f;
    return s;
}

double DoorHingeAngle() { return AngleAtX(BaySection(), DOOR_HINGE_STBD.x, true); }

Uv HullUv(double z, double angle) {
    double a = std::fmod(angle + 2 * PI, 2 * PI);
    return {std::clamp((z - STERN) / (NOSE - STERN), 0.0, 1.0), a / (2 * PI)};
}

double DuctV(double z, bool inner) {
    const double lip_z = DUCT_FRONT - DUCT_LIP;
    double t = std::clamp((z - DUCT_BACK) / (lip_z - DUCT_BACK), 0.0, 1.0);  // 0 at the back, 1 at the lip
    return inner ? 0.48 * t : 1 - 0.48 * t;
}

}  // namespace corvane

namespace {

using namespace corvane;

const HullTexture HULL_TEX = {true, STERN, NOSE};
const double COCKPIT_DEPTH = 1.9;  // of the dip under the canopy [m]

double CockpitDip(double z, double angle) {
    double t = CanopyReach(CANOPY, z, angle) / 0.68;
    return t >= 1 ? 0 : COCKPIT_DEPTH * (1 - t * t) * (1 - t * t);
}

const HullShape HULL = {SectionAt, CockpitDip};

enum MaterialId {
    HULL_SKIN = 1, PANEL, GLASS, ENGINE, NOZZLE, GEAR, HOUSING, LENS_WHITE, LENS_GREEN, LENS_RED, LENS_BLUE, RING,
    FLOODLIGHT
};
const int LENS_OF_COLOUR[4] = {LENS_WHITE, LENS_GREEN, LENS_RED, LENS_BLUE};
enum TextureId { NO_TEXTURE = 0, HULL_TEXTURE, WING_TEXTURE, CANOPY_TEXTURE, ENGINE_TEXTURE };

// --------------------------------------------------------------
// The middle of the hull: the bay's walls, its floor and keel, and its doors, each a prism
// along z of the bay section's outline.
// --------------------------------------------------------------

// The angles of the hull's columns strictly between two angles, in the order from a to b.
std::vector<double> ColumnsBetween(double a, double b) {
    std::vector<double> out;
    for (int j = 0; j < HULL_COLUMNS; j++) {
        double t = 2 * PI * j / HULL_COLUMNS;
        if ((t > std::min(a, b) + 1e-6) && (t < std::max(a, b) - 1e-6)) out.push_back(t);
    }
    if (a > b) std::reverse(out.begin(), out.end());
    return out;
}

struct OutlinePoint {
    double x, y;
    bool smooth;
    double angle;  // of the hull's skin here, for its texture; -1 off the skin
};

// A prism along z, from z0 to z1, of a convex outline, with the hull's texture on its skin.
Surface HullPrism(const std::vector<OutlinePoint> &outline, double z0, double z1) {
    std::vector<Vec> a, b;
    SweepStyle style;
    for (const OutlinePoint &p : outline) {
        a.push_back({p.x, p.y, z0});
        b.push_back({p.x, p.y, z1});
        style.column_crease.push_back(!p.smooth);
    }
    style.cap_first = style.cap_last = true;
    std::vector<double> zs = {z0, z1};
    style.uv = [=](size_t i, size_t j) {
        const OutlinePoint &p = outline[j % outline.size()];
        Uv uv = HullUv(zs[i], p.angle < 0 ? 0 : p.angle);
        return uv;
    };
    style.cap_uv = [](Vec p) { return HullUv(p.z, 0); };
    return Sweep({a, b}, style);
}

OutlinePoint Skin(double angle, bool smooth = true) {
    Vec p = HullPoint(BaySection(), 0, angle);
    return {p.x, p.y, smooth, angle};
}

// The angle at which the lower half of the bay section's outline passes height y, starboard.
double AngleAtY(double y) {
    HullSection s = BaySection();
    return std::acos(std::min(1.0, std::pow((s.mid - y) / (s.mid - s.bottom), s.bottom_power / 2)));
}

// The starboard wall: the skin from the hinge down to just above the floor's level, then
// inwards and up the bay's side to the hinge. The bay's inside shows the belly's dark
// texture (its points come twice, once for the skin and once for the inside).
Surface BayWall() {
    const double hinge = DoorHingeAngle(), foot = AngleAtY(FLOOR_Y + JOINT);
    std::vector<OutlinePoint> o = {{DOOR_HINGE_STBD.x, DOOR_HINGE_STBD.y, false, hinge}};
    for (double a : ColumnsBetween(hinge, foot)) o.push_back(Skin(a));
    OutlinePoint q = Skin(foot, false);
    o.push_back(q);
    o.push_back({q.x, q.y, false, 0});
    o.push_back({DOOR_HINGE_STBD.x, q.y, false, 0});
    o.push_back({DOOR_HINGE_STBD.x, DOOR_HINGE_STBD.y, false, 0});
    return HullPrism(o, BAY_BACK + JOINT, BAY_FRONT - JOINT);
}

// The floor and the keel under it: the skin from one wall's foot round the bottom to the
// other's, closed by the floor.
Surface BayFloor() {
    const double floor = AngleAtY(FLOOR_Y);
    OutlinePoint q = Skin(floor, false), p = Skin(2 * PI - floor, false);
    std::vector<OutlinePoint> o = {q};
    for (double a : ColumnsBetween(floor, 0)) o.push_back(Skin(a));
    o.push_back(Skin(0));
    for (double a : ColumnsBetween(2 * PI, 2 * PI - floor)) o.push_back(Skin(a));
    o.push_back(p);
    o.push_back({p.x, p.y, false, 0});
    o.push_back({q.x, q.y, false, 0});
    return HullPrism(o, BAY_BACK + JOINT, BAY_FRONT - JOINT);
}

// The starboard door: the top of the skin from its hinge to the centre line, swept along z
// as a curved plate. The hinge edge lies on the hinge line; the other edge stops just short
// of the centre line, where the two doors meet.
Surface Door() {
    HullSection s = BaySection();
    double hinge = AngleAtX(s, DOOR_HINGE_STBD.x, true);
    double centre = AngleAtX(s, 0.02, true);
    std::vector<double> angles = {hinge};
    for (double a : ColumnsBetween(hinge, centre)) angles.push_back(a);
    angles.push_back(centre);
    const double z0 = BAY_BACK + 2 * JOINT, z1 = BAY_FRONT - 2 * JOINT;
    std::vector<std::vector<Vec>> rings;
    for (size_t i = 0; i < angles.size(); i++) {
        Vec p = i == 0 ? Vec{DOOR_HINGE_STBD.x, DOOR_HINGE_STBD.y, 0} : HullPoint(s, 0, angles[i]);
        Vec in = p - DOOR_THICKNESS * HullNormal(s, 0, angles[i]);
        rings.push_back({{p.x, p.y, z0}, {p.x, p.y, z1}, {in.x, in.y, z1}, {in.x, in.y, z0}});
    }
    SweepStyle style;
    style.column_crease = {true, true, true, true};
    style.cap_first = style.cap_last = true;
    style.uv = [=](size_t i, size_t j) { return HullUv(j % 4 == 1 || j % 4 == 2 ? z1 : z0, angles[i]); };
    style.cap_uv = [=](Vec p) { return HullUv(p.z, centre); };
    return Sweep(rings, style);
}

// --------------------------------------------------------------
// Rotors in their ducts. Each duct is centred on its rotor's axis; the burner ahead of the
// rotor and the exhaust behind it sit on the nozzles' own line, a few centimetres off.
// --------------------------------------------------------------

const double SHAFT_RADIUS = 0.55;
const int DUCT_SIDES = 48, ROTOR_BLADES = 12, SHAFT_SIDES = 24;

Surface Duct(Vec rotor) {
    Axis axis{{rotor.x, rotor.y, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<ProfilePoint> p;
    std::vector<double> v;  // the skin's v at each profile point
    const double lip_z = DUCT_FRONT - DUCT_LIP, lip_r = DUCT_INNER + DUCT_LIP;
    auto add = [&](double r, double z, double tv, bool crease = false) {
        p.push_back({r, z, crease});
        v.push_back(tv);
    };
    add(5.6, DUCT_BACK, 0, true);  // the trailing edge
    for (double z : {DUCT_BACK + 0.5, -45.0, -33.0, lip_z}) add(DUCT_INNER, z, DuctV(z, true));
    for (int k = 1; k < 8; k++) {  // round the lip
        double t = PI * k / 8;
        add(lip_r - DUCT_LIP * std::cos(t), lip_z + DUCT_LIP * std::sin(t), 0.48 + 0.04 * k / 8);
    }
    add(lip_r + DUCT_LIP, lip_z, DuctV(lip_z, false));
    add(6.34, -27, DuctV(-27, false));
    add(6.36, -34, DuctV(-34, false));
    add(6.2, -43, DuctV(-43, false));
    add(5.85, -49.5, DuctV(-49.5, false));
    add(5.6, DUCT_BACK, 1, true);  // the trailing edge again: the skin's seam
    auto uv = [v](size_t i, size_t j) { return Uv{(double)j / DUCT_SIDES, v[i]}; };
    return Revolve(p, axis, DUCT_SIDES, false, 0, uv);
}

// A vane from a body on one axis to the duct round another, at angle a, between z0 and z1.
Surface Vane(Vec body, double body_r, Vec duct, double duct_r, double a, double z0, double z1) {
    Vec dir{std::cos(a), std::sin(a), 0};
    Vec root = Vec{body.x, body.y, z0} + body_r * dir, tip = Vec{duct.x, duct.y, z0} + duct_r * dir;
    Vec chord{0, 0, z1 - z0};
    Vec up = Cross(dir, Vec{0, 0, 1});
    return LoftWing({{root, chord, up, 0.1}, {tip, chord, up, 0.1}}, 5);
}

// The nozzles' bells [m], and where the body each stands on ends: in the bell's closed end,
// between its throat's plate and its back, so that the bell is open all the way to its throat.
struct BellSize {
    double exit, throat, length, wall;
};
const BellSize BURNER_BELL = {1.0, 0.5, 0.92, 0.06}, EXHAUST_BELL = {0.95, 0.45, 1.2, 0.06};

double BodyTail(Vec exit, const BellSize &b) { return exit.z + b.length + b.wall / 2; }

const double PLUG = 0.04;  // [m]: the exhaust cone's tip inside the exit, where the flame starts

Surface NozzleBell(Vec exit, const BellSize &b) {
    return Bell(exit, {0, 0, -1}, b.exit, b.throat, b.length, b.wall, 32, 4, PLUG);
}

// A body on the nozzles' line inside the duct: a rounded nose, a cylinder that narrows to
// its tail in the bell's closed end, and the vanes that hold it in the duct.
struct CoreShape {
    double nose, shoulder, waist;  // z where it starts, where it is full, where it narrows [m]
    const BellSize *bell;
    int vanes;
    double first_vane, vane_front, vane_back;  // the first vane's angle, the vanes' z
};
const CoreShape BURNER = {-22.6, -25.2, -30.6, &BURNER_BELL, 5, PI / 2, -24.2, -27.4};    // ahead of the rotor
const CoreShape EXHAUST = {-40.85, -42.3, -46.4, &EXHAUST_BELL, 4, PI / 4, -44.4, -47.2};  // behind it

Surface CoreBody(Vec nozzle, Vec rotor, const CoreShape &c) {
    Axis axis{{nozzle.x, nozzle.y, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<ProfilePoint> p;
    const double r = 1.55, tail = BodyTail(nozzle, *c.bell);
    const int steps = 8;
    for (int k = 0; k <= steps; k++) {
        double t = PI / 2 * k / steps;
        p.push_back({r * std::sin(t), c.shoulder + (c.nose - c.shoulder) * std::cos(t)});
    }
    p.push_back({r, c.waist});
    p.push_back({1.3, tail, true});
    p.push_back({0, tail});
    Surface s = Revolve(p, axis, 32);
    for (int k = 0; k < c.vanes; k++)
        s.Add(Vane(nozzle, 1.2, rotor, DUCT_INNER + 0.3, c.first_vane + 2 * PI * k / c.vanes, c.vane_front, c.vane_back));
    return s;
}

// The fixed shaft the rotor turns on, from just ahead of its hub into the exhaust's body.
Surface Shaft(Vec rotor) {
    return Capsule({rotor.x, rotor.y, rotor.z - 3.3}, {rotor.x, rotor.y, rotor.z + 0.95}, SHAFT_RADIUS, SHAFT_SIDES);
}

// Hub and blades about the rotor's own axis. The hub's bore clears the shaft at any turn.
Surface Rotor(Vec c) {
    Axis axis{{c.x, c.y, c.z}, {0, 0, 1}, {1, 0, 0}};
    const double bore = SHAFT_RADIUS / std::cos(PI / SHAFT_SIDES) + 0.004, hub = 1.35, half = 0.65;
    std::vector<ProfilePoint> p = {{bore, -half, true}, {bore, half, true}};
    for (int k = 0; k <= 4; k++) {
        double t = PI / 2 * k / 4;
        p.push_back({hub - 0.2 + 0.2 * std::sin(t), half - 0.2 + 0.2 * std::cos(t)});
    }
    for (int k = 0; k <= 4; k++) {
        double t = PI / 2 * k / 4;
        p.push_back({hub - 0.2 + 0.2 * std::cos(t), -half + 0.2 - 0.2 * std::sin(t)});
    }
    Surface s = Revolve(p, axis, SHAFT_SIDES, true);
    for (int b = 0; b < ROTOR_BLADES; b++) {
        double a = 2 * PI * b / ROTOR_BLADES;
        Vec radial{std::cos(a), std::sin(a), 0}, tangent{-std::sin(a), std::cos(a), 0};
        std::vector<WingStation> st;
        const int n = 4;
        for (int k = 0; k <= n; k++) {
            double t = (double)k / n;
            double r = 1.15 + (DUCT_INNER - 0.17 - 1.15) * t;
            double pitch = (40 + 25 * t) * PI / 180;  // from the axis: flatter towards the tip
            double chord = 1.05 - 0.25 * t;
            Vec along = Unit(std::cos(pitch) * Vec{0, 0, -1} + std::sin(pitch) * tangent);
            Vec mid = Vec{c.x, c.y, c.z} + r * radial;
            st.push_back({mid - (0.5 * chord) * along, chord * along, Cross(radial, along), 0.09 - 0.03 * t});
        }
        s.Add(LoftWing(st, 6));
    }
    return s;
}

// The strut that holds a duct on the bay's wall.
Surface Pylon(Vec rotor) {
    double side = rotor.x > 0 ? 1 : -1;
    double inner = 13.4, outer = std::fabs(rotor.x) - DUCT_INNER - 0.15;
    Vec up{0, 1, 0};
    return LoftWing({{{side * inner, rotor.y, BAY_FRONT - 0.6}, {0, 0, -22.8}, up, 0.07},
                     {{side * outer, rotor.y, BAY_FRONT - 0.9}, {0, 0, -22.2}, up, 0.07}},
                    8);
}

// --------------------------------------------------------------
// Wings, tail, keel
// --------------------------------------------------------------

const double WING_TIP_X = 44.55, WING_TIP_Y = -12.800904;

Surface Wing() {
    Vec up{0, 1, 0};
    return LoftWing({{{8.5, -9.8, -16.0}, {0, 0, -58.0}, Unit({0.08, 1, 0}), 0.05},
                     {{14.0, -10.25, -22.0}, {0, 0, -51.5}, Unit({0.08, 1, 0}), 0.048},
                     {{30.0, -11.55, -40.0}, {0, 0, -29.0}, Unit({0.08, 1, 0}), 0.05},
                     {{WING_TIP_X, WING_TIP_Y, -55.0}, {0, 0, -8.5}, up, 0.055}},
                    12, true);
}

Surface WingTipPod() {
    Axis axis{{WING_TIP_X, WING_TIP_Y, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<ProfilePoint> p;
    const double front = -52.6, back = -67.0, r = 0.45;
    for (int k = 0; k <= 6; k++) {
        double t = PI / 2 * k / 6;
        p.push_back({r * std::sin(t), front - 2.2 * (1 - std::cos(t))});
    }
    p.push_back({r, back + 2.5});
    p.push_back({0.15, back});
    p.push_back({0, back});
    p.front().a = front;
    std::reverse(p.begin(), p.end());
    return Revolve(p, axis, 16);
}

const Vec FIN_TIP = {48.221127, 16.9216, 0};

// A canted fin from inside the hull's upper shoulder out to the pod at its tip.
Surface TailFin() {
    const Vec root = {7.5, 1.5, -64.0}, tip = {FIN_TIP.x - 0.2, FIN_TIP.y - 0.05, -86.9};
    Vec lean = Unit({-(tip.y - root.y), tip.x - root.x, 0});  // the fin's upper side, across its span
    return LoftWing({{root, {0, 0, -28.5}, lean, 0.06}, {tip, {0, 0, -5.4}, lean, 0.06}}, 12, true);
}

Surface FinTipPod() {
    Axis axis{{FIN_TIP.x, FIN_TIP.y, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<ProfilePoint> p;
    const double front = -84.8, back = -92.6, r = 0.45;
    p.push_back({0, back});
    p.push_back({r, back, true});
    p.push_back({r, front - 1.6});
    for (int k = 1; k <= 6; k++) {
        double t = PI / 2 * k / 6;
        p.push_back({r * std::cos(t), front - 1.6 + 1.6 * std::sin(t)});
    }
    p.back().r = 0;
    return Revolve(p, axis, 16);
}

Surface KeelFin() {
    Vec side{1, 0, 0};
    return LoftWing({{{0, -11.0, -58.0}, {0, 0, -26.0}, side, 0.07}, {{0, -14.9, -70.0}, {0, 0, -13.0}, side, 0.07}},
                    10, true);
}

// --------------------------------------------------------------
// Landing gear: a leg from the hull to each pad, the front one braced.
// --------------------------------------------------------------

const double PAD_HEIGHT = 0.5;

Surface Leg(Vec pad_top, Vec mount) {
    Vec mid = Lerp(pad_top, mount, 0.45);
    return Join({Cylinder(pad_top - Vec{0, 0.1, 0}, mid + Vec{0, 0.6, 0}, 0.6, 20), Cylinder(mid, mount, 0.9, 20)});
}

Surface GearPod(double x) {
    Axis axis{{x, -10.1, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<ProfilePoint> p;
    const double front = -66.0, back = -94.0, r = 2.3;
    for (int k = 0; k <= 6; k++) {
        double t = PI / 2 * k / 6;
        p.push_back({r * std::sin(t), front - 5.0 * (1 - std::cos(t))});
    }
    p.push_back({r, -88});
    for (int k = 1; k <= 6; k++) {
        double t = PI / 2 * k / 6;
        p.push_back({r * std::cos(t), -88 + (back + 88) * std::sin(t)});
    }
    p.back().r = 0;
    return Revolve(p, axis, 24);
}

// --------------------------------------------------------------
// Lamps, the docking collar, details
// --------------------------------------------------------------

// A raised panel on the skin between two stations and two angles.
Surface SkinPanel(double z0, double z1, double a0, double a1, double height, int steps) {
    std::vector<std::vector<Vec>> rings;
    const int rows = std::max(2, (int)std::ceil((z1 - z0) / 2));
    for (int i = 0; i <= rows; i++) {
        double z = z0 + (z1 - z0) * i / rows;
        HullSection s = SectionAt(z);
        std::vector<Vec> ring;
        for (int k = 0; k <= steps; k++) {
            double a = a0 + (a1 - a0) * k / steps;
            ring.push_back(HullPoint(s, z, a) + height * HullNormal(s, z, a));
        }
        ring.push_back(HullPoint(s, z, a1) - 0.3 * HullNormal(s, z, a1));
        ring.push_back(HullPoint(s, z, a0) - 0.3 * HullNormal(s, z, a0));
        rings.push_back(ring);
    }
    SweepStyle style;
    style.column_crease.assign(steps + 3, false);
    style.column_crease[0] = style.column_crease[steps] = style.column_crease[steps + 1] = style.column_crease[steps + 2] = true;
    style.row_crease.assign(rings.size(), false);
    style.cap_first = style.cap_last = true;
    return Sweep(rings, style);
}

Surface RearLeg(Vec touchdown) { return Leg(touchdown + Vec{0, PAD_HEIGHT, 0}, {touchdown.x, -10.1 - 1.0, touchdown.z}); }

// The front leg's mount in the nose, and the brace from the leg back to the hull.
Vec FrontMount() { return {0, SectionAt(TOUCHDOWN_FRONT.z).bottom + 0.6, TOUCHDOWN_FRONT.z}; }
Surface FrontBrace() {
    const Vec pad_top = TOUCHDOWN_FRONT + Vec{0, PAD_HEIGHT, 0};
    return Cylinder(Lerp(pad_top, FrontMount(), 0.35), {0, SectionAt(79).bottom + 0.5, 79}, 0.42, 14);
}

// The antenna on the back, its dish looking up and ahead; the sensor dome under the nose.
const Vec ANTENNA = {0, 0, 20};
Surface AntennaMast() { return Cylinder({0, TOP(ANTENNA.z) - 0.5, ANTENNA.z}, {0, TOP(ANTENNA.z) + 6, ANTENNA.z}, 0.22, 10); }
Surface AntennaDish() {
    return Revolve({{0, 0}, {1.6, 0.45, true}, {1.55, 0.55, true}, {0, 0.1}},
                   AxisAlong({0, TOP(ANTENNA.z) + 6, ANTENNA.z}, {0, 1, 0.4}), 24);
}
Surface SensorDome() {
    return Revolve({{0, -0.3}, {1.5, -0.3, true}, {1.4, 0.3}, {1.0, 0.8}, {0, 1.0}},
                   AxisAlong({0, SectionAt(70).bottom + 0.2, 70}, {0, -1, 0}), 24);
}

// The docking ring on the collar's pedestal, its face at the port, and the hatch inside it.
Surface DockingRing() {
    return Revolve({{0.62, -2.95, true}, {0.82, -2.95, true}, {0.82, DOCK_PORT.y, true}, {0.62, DOCK_PORT.y, true}},
                   AxisAlong({DOCK_PORT.x, 0, DOCK_PORT.z}, {0, 1, 0}), 32, true);
}
Surface DockingHatch() {
    return Cylinder({DOCK_PORT.x, -2.93, DOCK_PORT.z}, {DOCK_PORT.x, -2.76, DOCK_PORT.z}, 0.66, 32);
}

// The attitude thrusters' clusters at the nose and the stern: a port up, down and to either
// side of the hull at one station, each standing a little off the skin.
PortParts RcsRing(const Surface &hull, double z) {
    PortParts out;
    HullSection s = SectionAt(z);
    for (double angle : {0.0, PI / 2, PI, 3 * PI / 2}) {
        Vec n = HullNormal(s, z, angle), exit = HullPoint(s, z, angle) + 0.3 * n;
        PortParts p = PortOn(hull, exit, n, 0.35, 16);
        out.housing.Add(p.housing);
        out.bell.Add(p.bell);
    }
    return out;
}

}  // namespace

Mesh CorvaneMesh() {
    Mesh m;
    m.materials = {
        // name        diffuse                      specular                   power emissive
        {"hull",       {1.00f, 1.00f, 1.00f, 1},    {0.35f, 0.35f, 0.35f, 1}, 20, {0, 0, 0, 1}},
        {"panel",      {0.42f, 0.44f, 0.48f, 1},    {0.20f, 0.20f, 0.20f, 1}, 10, {0, 0, 0, 1}},
        {"glass",      {1.00f, 1.00f, 1.00f, 1},    {0.90f, 0.90f, 0.90f, 1}, 60, {0, 0, 0, 1}},
        {"engine",     {0.50f, 0.50f, 0.52f, 1},    {0.45f, 0.45f, 0.45f, 1}, 30, {0, 0, 0, 1}},
        NOZZLE_METAL,
        GEAR_METAL,
        HOUSING_PAINT,
        LENS_WHITE_GLASS,
        LENS_GREEN_GLASS,
        LENS_RED_GLASS,
        LENS_BLUE_GLASS,
        DOCKING_RING_PAINT,
        {"floodlight", {1.00f, 0.97f, 0.85f, 1},    {0.50f, 0.50f, 0.50f, 1}, 40, {0.6f, 0.58f, 0.5f, 1}},
    };
    m.textures = SkinFiles(CorvaneSkins());  // in the order of TextureId

    // The hull first: the lamps and fittings are placed on it.
    const Surface hull_forward = LoftHull(HULL, Stations(BAY_FRONT, NOSE, 2.2, 0, 8.0), HULL_COLUMNS, HULL_TEX);
    const Surface hull_aft = LoftHull(HULL, Stations(STERN, BAY_BACK, 2.2, STERN_LENGTH, 0), HULL_COLUMNS, HULL_TEX);
    const Surface wall_stbd = BayWall(), floor = BayFloor();
    const Surface wing = Wing(), wing_pod = WingTipPod(), fin = TailFin(), fin_pod = FinTipPod();
    const Surface duct_stbd = Duct(ROTOR_STBD), duct_port = Duct(ROTOR_PORT);
    const Surface pedestal = Cylinder({DOCK_PORT.x, FLOOR_Y - 0.05, DOCK_PORT.z}, {DOCK_PORT.x, -2.9, DOCK_PORT.z}, 1.4, 32);

    // Lamp 12 stands on the collar's pedestal beside the ring; lamps 7 and 8 on pods at
    // the ducts' lips, lamps 1, 2, 9 and 10 on the pods at the fin and wing tips.
    auto lamp_pod = [](Vec lamp) {
        Axis axis{{lamp.x, lamp.y, 0}, {0, 0, 1}, {1, 0, 0}};
        const double front = -21.5, r = 0.4;
        return Revolve({{0, front}, {r, front, true}, {r, -24.5}, {0.2, -27.0}, {0, -27.2}}, axis, 16);
    };
    const Surface duct_pod_stbd = lamp_pod(LAMPS[6].point), duct_pod_port = lamp_pod(LAMPS[7].point);
    struct LampMount {
        const Surface *parent;
        Vec facing;
        double radius, embed;
    };
    const Surface fin_pod_port = Mirror(fin_pod), wing_pod_port = Mirror(wing_pod);
    const LampMount MOUNTS[12] = {
        {&fin_pod, {0, 0, -1}, 0.3, 0.1},
        {&fin_pod_port, {0, 0, -1}, 0.3, 0.1},
        {&hull_forward, {0, 1, 0}, 0.35, 0.12},
        {&hull_forward, Unit({-0.45, -1, 0}), 0.35, 0.15},
        {&hull_forward, Unit({0.45, -1, 0}), 0.35, 0.15},
        {&hull_forward, {0, -1, 0}, 0.35, 0.12},
        {&duct_pod_stbd, {0, 0, 1}, 0.25, 0.1},
        {&duct_pod_port, {0, 0, 1}, 0.25, 0.1},
        {&wing_pod, {1, 0, 0}, 0.3, 0.25},
        {&wing_pod_port, {-1, 0, 0}, 0.3, 0.25},
        {&hull_aft, {0, 1, 0}, 0.35, 0.15},
        {&pedestal, {0, 1, 0}, 0.1, 0.05},
    };
    LampParts lamps[12];
    for (int i = 0; i < 12; i++)
        lamps[i] = LampOn(*MOUNTS[i].parent, LAMPS[i].point, MOUNTS[i].facing, MOUNTS[i].radius, 16, MOUNTS[i].embed);


    std::vector<Group> &g = m.groups;
    g = {
        // group: label                  material     texture         surface
        /*  0 */ {"hull_forward",          HULL_SKIN, HULL_TEXTURE,   hull_forward},
        /*  1 */ {"hull_aft",              HULL_SKIN, HULL_TEXTURE,   hull_aft},
        /*  2 */ {"bay_wall_port",         HULL_SKIN, HULL_TEXTURE,   Mirror(wall_stbd)},
        /*  3 */ {"bay_wall_starboard",    HULL_SKIN, HULL_TEXTURE,   wall_stbd},
        /*  4 */ {"bay_floor",             HULL_SKIN, HULL_TEXTURE,   floor},
        /*  5 */ {"dock_port_collar",      PANEL,     NO_TEXTURE,     pedestal},
        /*  6 */ {"cockpit_canopy",        GLASS,     CANOPY_TEXTURE, CanopyGlass(HULL, CANOPY, 18, 14)},
        /*  7 */ {"wing_starboard",        HULL_SKIN, WING_TEXTURE,   wing},
        /*  8 */ {"wing_port",             HULL_SKIN, WING_TEXTURE,   Mirror(wing)},
        /*  9 */ {"tail_fin_starboard",    HULL_SKIN, WING_TEXTURE,   fin},
        /* 10 */ {"tail_fin_port",         HULL_SKIN, WING_TEXTURE,   Mirror(fin)},
        /* 11 */ {"rotor_duct_starboard",  ENGINE,    ENGINE_TEXTURE, duct_stbd},
        /* 12 */ {"rotor_duct_port",       ENGINE,    ENGINE_TEXTURE, duct_port},
        /* 13 */ {"rotor_shaft_starboard", GEAR,      NO_TEXTURE,     Shaft(ROTOR_STBD)},
        /* 14 */ {"rotor_shaft_port",      GEAR,      NO_TEXTURE,     Shaft(ROTOR_PORT)},
        /* 15 */ {"duct_pylon_starboard",  PANEL,     NO_TEXTURE,     Pylon(ROTOR_STBD)},
        /* 16 */ {"duct_pylon_port",       PANEL,     NO_TEXTURE,     Pylon(ROTOR_PORT)},
        /* 17 */ {"gear_leg_front",        GEAR,      NO_TEXTURE,     Leg(TOUCHDOWN_FRONT + Vec{0, PAD_HEIGHT, 0}, FrontMount())},
        /* 18 */ {"gear_leg_port",         GEAR,      NO_TEXTURE,     RearLeg(TOUCHDOWN_REAR_PORT)},
        /* 19 */ {"gear_leg_starboard",    GEAR,      NO_TEXTURE,     RearLeg(TOUCHDOWN_REAR_STBD)},
        /* 20 */ {"gear_pad_front",        GEAR,      NO_TEXTURE,     Pad(TOUCHDOWN_FRONT, 1.9, PAD_HEIGHT, 24)},
        /* 21 */ {"gear_pad_port",         GEAR,      NO_TEXTURE,     Pad(TOUCHDOWN_REAR_PORT, 1.9, PAD_HEIGHT, 24)},
        /* 22 */ {"gear_pad_starboard",    GEAR,      NO_TEXTURE,     Pad(TOUCHDOWN_REAR_STBD, 1.9, PAD_HEIGHT, 24)},
        /* 23 */ {"gear_bay_port",         HULL_SKIN, NO_TEXTURE,     Mirror(GearPod(TOUCHDOWN_REAR_STBD.x))},
        /* 24 */ {"gear_bay_starboard",    HULL_SKIN, NO_TEXTURE,     GearPod(TOUCHDOWN_REAR_STBD.x)},
    };
    for (int i = 0; i < 12; i++)
        /* 25-36 */ g.push_back({"lamp_" + std::to_string(i + 1), HOUSING, NO_TEXTURE, lamps[i].housing});
    const Vec flood = {-10.3, 3.4, BAY_FRONT - 0.2};
    const Group rest[] = {
        /* 37 */ {"wingtip_pod_starboard", HULL_SKIN, NO_TEXTURE,     wing_pod},
        /* 38 */ {"wingtip_pod_port",      HULL_SKIN, NO_TEXTURE,     wing_pod_port},
        /* 39 */ {"fintip_pod_starboard",  HULL_SKIN, NO_TEXTURE,     fin_pod},
        /* 40 */ {"fintip_pod_port",       HULL_SKIN, NO_TEXTURE,     fin_pod_port},
        /* 41 */ {"duct_pod_starboard",    ENGINE,    NO_TEXTURE,     duct_pod_stbd},
        /* 42 */ {"duct_pod_port",         ENGINE,    NO_TEXTURE,     duct_pod_port},
        /* 43 */ {"burner_starboard",      ENGINE,    NO_TEXTURE,     CoreBody(BURNER_STBD, ROTOR_STBD, BURNER)},
        /* 44 */ {"burner_port",           ENGINE,    NO_TEXTURE,     CoreBody(BURNER_PORT, ROTOR_PORT, BURNER)},
        /* 45 */ {"exhaust_body_starboard", ENGINE,   NO_TEXTURE,     CoreBody(EXHAUST_STBD, ROTOR_STBD, EXHAUST)},
        /* 46 */ {"exhaust_body_port",     ENGINE,    NO_TEXTURE,     CoreBody(EXHAUST_PORT, ROTOR_PORT, EXHAUST)},
        /* 47 */ {"antenna_mast",          GEAR,      NO_TEXTURE,     AntennaMast()},
        /* 48 */ {"rotor_starboard",       GEAR,      NO_TEXTURE,     Rotor(ROTOR_STBD)},
        /* 49 */ {"antenna_dish",          PANEL,     NO_TEXTURE,     AntennaDish()},
        /* 50 */ {"radiator_starboard_1",  PANEL,     NO_TEXTURE,     SkinPanel(-16, 0, 2.5, 2.8, 0.12, 6)},
        /* 51 */ {"radiator_starboard_2",  PANEL,     NO_TEXTURE,     SkinPanel(2, 18, 2.5, 2.8, 0.12, 6)},
        /* 52 */ {"radiator_port_1",       PANEL,     NO_TEXTURE,     Mirror(SkinPanel(-16, 0, 2.5, 2.8, 0.12, 6))},
        /* 53 */ {"radiator_port_2",       PANEL,     NO_TEXTURE,     Mirror(SkinPanel(2, 18, 2.5, 2.8, 0.12, 6))},
        /* 54 */ {"dock_door_starboard",   HULL_SKIN, HULL_TEXTURE,   Door()},
        /* 55 */ {"dock_door_port",        HULL_SKIN, HULL_TEXTURE,   Mirror(Door())},
        /* 56 */ {"sensor_dome",           GLASS,     NO_TEXTURE,     SensorDome()},
        /* 57 */ {"nozzle_burner_starboard", NOZZLE,  NO_TEXTURE,     NozzleBell(BURNER_STBD, BURNER_BELL)},
        /* 58 */ {"plating_aft_starboard", PANEL,     NO_TEXTURE,     SkinPanel(-70, -52, 1.25, 1.75, 0.15, 6)},
        /* 59 */ {"plating_aft_port",      PANEL,     NO_TEXTURE,     Mirror(SkinPanel(-70, -52, 1.25, 1.75, 0.15, 6))},
        /* 60 */ {"keel_fin",              HULL_SKIN, WING_TEXTURE,   KeelFin()},
        /* 61 */ {"nozzle_burner_port",    NOZZLE,    NO_TEXTURE,     NozzleBell(BURNER_PORT, BURNER_BELL)},
        /* 62 */ {"bay_floodlight",        FLOODLIGHT, NO_TEXTURE,    Capsule(flood, flood + Vec{0.3, -0.3, -0.5}, 0.25, 12)},
        /* 63 */ {"rotor_port",            GEAR,      NO_TEXTURE,     Rotor(ROTOR_PORT)},
        /* 64 */ {"nozzle_exhaust_starboard", NOZZLE, NO_TEXTURE,     NozzleBell(EXHAUST_STBD, EXHAUST_BELL)},
        /* 65 */ {"nozzle_exhaust_port",   NOZZLE,    NO_TEXTURE,     NozzleBell(EXHAUST_PORT, EXHAUST_BELL)},
        /* 66 */ {"docking_ring",          RING,      NO_TEXTURE,     DockingRing()},
        /* 67 */ {"docking_hatch",         PANEL,     NO_TEXTURE,     DockingHatch()},
        /* 68 */ {"gear_brace_front",      GEAR,      NO_TEXTURE,     FrontBrace()},
    };
    g.insert(g.end(), std::begin(rest), std::end(rest));
    for (int i = 0; i < 12; i++)
        /* 69-80 */ g.push_back({"lens_" + std::to_string(i + 1), LENS_OF_COLOUR[LAMPS[i].colour], NO_TEXTURE, lamps[i].lens});
    const PortParts rcs_nose = RcsRing(hull_forward, 84.0), rcs_tail = RcsRing(hull_aft, -89.0);
    const Group rcs[] = {
        /* 81 */ {"rcs_nose",              HOUSING,   NO_TEXTURE,     rcs_nose.housing},
        /* 82 */ {"rcs_nose_nozzles",      NOZZLE,    NO_TEXTURE,     rcs_nose.bell},
        /* 83 */ {"rcs_tail",              HOUSING,   NO_TEXTURE,     rcs_tail.housing},
        /* 84 */ {"rcs_tail_nozzles",      NOZZLE,    NO_TEXTURE,     rcs_tail.bell},
    };
    g.insert(g.end(), std::begin(rcs), std::end(rcs));

    // The animations name these groups by number.
    const struct { size_t group; const char *label; } ANIMATED[] = {
        {48, "rotor_starboard"}, {54, "dock_door_starboard"}, {55, "dock_door_port"}, {63, "rotor_port"}};
    for (const auto &a : ANIMATED)
        if (a.group >= g.size() || g[a.group].label != a.label)
            throw std::logic_error(std::string("Corvane mesh: group ") + std::to_string(a.group) + " is not " + a.label);
    return m;
}

}  // namespace addon_assets
