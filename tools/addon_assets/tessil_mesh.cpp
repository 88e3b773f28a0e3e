// The scout: a slim fuselage with a drooped nose and the cockpit's bubble to starboard,
// delta wings with anhedral, an engine pod on each wing whose raked tail carries the four
// main nozzles and whose front the retro nozzle, fins at the wings' trailing edges with the
// navigation lamps, and the docking collar under the nose, which is also the front landing
// point. Nothing of it moves.
#include <cmath>
#include <stdexcept>

#include "craft_meshes.h"
#include "skins.h"
#include "tessil_shape.h"

namespace addon_assets {

namespace tessil {

namespace {

const Curve HALF_WIDTH({{TAIL, 0}, {-8.3, 0.5}, {-8.0, 0.85}, {-5.2, 1.25}, {-1.4, 1.55}, {1.5, 1.6}, {3.85, 1.5},
                        {5.5, 1.3}, {7.3, 0.8}, {8.307, 0.5}, {8.75, 0.3}, {NOSE, 0}});
const Curve MID({{TAIL, 1.0}, {-5.2, 0.95}, {-1.4, 0.6}, {1.5, 0.45}, {3.85, 0.35}, {5.5, 0.25}, {7.3, -0.25},
                 {8.5, -0.42}, {NOSE, -0.45}});
const Curve TOP({{TAIL, 1.0}, {-8.3, 1.25}, {-8.0, 1.38}, {-5.49, 1.46}, {-1.4, 1.62}, {1.5, 1.7}, {3.85, 1.72},
                 {5.5, 1.55}, {7.3, 0.45}, {8.536, -0.24}, {8.85, -0.36}, {NOSE, -0.45}});
const Curve BOTTOM({{TAIL, 1.0}, {-8.3, 0.75}, {-8.0, 0.6}, {-4.99, 0.40}, {-1.4, -0.10}, {1.5, -0.35},
                    {3.85, -0.45}, {5.5, -0.52}, {7.3, -0.56}, {8.167, -0.6}, {8.8, -0.52}, {NOSE, -0.45}});

}  // namespace

HullSection SectionAt(double z) {
    HullSection s;
    s.half_width = HALF_WIDTH(z);
    s.mid = MID(z);
    s.top = TOP(z);
    s.bottom = BOTTOM(z);
    s.top_power = 2.6;
    s.bottom_power = 2.4;
    return s;
}

Canopy CockpitCanopy() {
    Canopy c{3.7, 7.1, 0, 0.62};
    c.centre_angle = AngleAtX(SectionAt(5.4), 0.85, true);
    c.outside = 0.02;
    c.thickness = 0.06;
    c.bulge = 0.6;
    return c;
}
}  // namespace tessil

namespace {

using namespace tessil;

const HullTexture FUSELAGE_TEX = {true, TAIL, NOSE};
const Canopy CANOPY = CockpitCanopy();

double CockpitDip(double z, double angle) {
    double t = CanopyReach(CANOPY, z, angle) / 0.68;
    return t >= 1 ? 0 : 0.5 * (1 - t * t) * (1 - t * t);
}

const HullShape FUSELAGE = {SectionAt, CockpitDip};

enum MaterialId {
    HULL_SKIN = 1, PANEL, GLASS, ENGINE, NOZZLE, GEAR, HOUSING, LENS_WHITE, LENS_GREEN, LENS_RED, RING
};
const int LENS_OF_COLOUR[3] = {LENS_WHITE, LENS_GREEN, LENS_RED};
enum TextureId { NO_TEXTURE = 0, HULL_TEXTURE, WING_TEXTURE, CANOPY_TEXTURE, ENGINE_TEXTURE };

// --------------------------------------------------------------
// Wings, pods, fins
// --------------------------------------------------------------

const double WING_ROOT_X = 0.4, WING_ROOT_Y = 0.55, WING_TIP_X = 8.70, WING_TIP_Y = -1.675;

double WingY(double x) {
    return WING_ROOT_Y + (x - WING_ROOT_X) * (WING_TIP_Y - WING_ROOT_Y) / (WING_TIP_X - WING_ROOT_X);
}

Surface Wing() {
    Vec up = Unit({(WING_ROOT_Y - WING_TIP_Y) / (WING_TIP_X - WING_ROOT_X), 1, 0});
    const struct { double x, le, te, t; } ST[] = {
        {WING_ROOT_X, 3.3, -6.8, 0.06}, {2.0, 1.5, -7.1, 0.06}, {5.0, -1.9, -7.55, 0.055},
        {7.4, -4.6, -7.65, 0.05}, {WING_TIP_X, -6.05, -7.4, 0.05},
    };
    std::vector<WingStation> st;
    for (const auto &s : ST) st.push_back({{s.x, WingY(s.x), s.le}, {0, 0, s.te - s.le}, up, s.t});
    return LoftWing(st, 10, true);
}

// The pod at the starboard wing's tip, carrying the attitude thrusters and, under its
// side, the contrail's origin.
const Vec TIP_POD = {8.64, -1.74, 0};
Surface WingTip() { return Capsule({TIP_POD.x, TIP_POD.y, -7.45}, {TIP_POD.x, TIP_POD.y, -6.0}, 0.18, 14); }

// The starboard engine pod: a rounded box on the wing whose tail follows the row of main
// nozzles and whose flat front carries the retro nozzle, under a brow that reaches forward
// to the lamp.
const double POD_X = 4.0, POD_MID = 0.42, POD_HALF_WIDTH = 1.02, POD_TOP = 1.38, POD_BOTTOM = -0.55;
const double NOZZLE_WALL = 0.02;
const double POD_FRONT = RETRO_STBD.z - 0.3 - NOZZLE_WALL / 2;  // the retro bell's closed end lies in it
const double BROW_FRONT = 2.55;

double PodFront(double) { return POD_FRONT; }
double PodTail(double x) {
    const Vec &a = MAIN_STBD[1], &b = MAIN_STBD[3];
    return a.z + 0.45 + (x - a.x) * (b.z - a.z) / (b.x - a.x);
}

Surface EnginePod() {
    HullSection s;
    s.centre_x = POD_X;
    s.half_width = POD_HALF_WIDTH;
    s.mid = POD_MID;
    s.top = POD_TOP;
    s.bottom = POD_BOTTOM;
    s.top_power = s.bottom_power = 3.2;
    const int columns = 28, rows = 10;
    std::vector<std::vector<Vec>> rings;
    for (int i = 0; i <= rows; i++) {
        double t = (double)i / rows;
        std::vector<Vec> ring;
        for (int j = 0; j < columns; j++) {
            Vec p = HullPoint(s, 0, 2 * PI * j / columns);
            p.z = PodTail(p.x) + (PodFront(p.y) - PodTail(p.x)) * t;
            ring.push_back(p);
        }
        rings.push_back(ring);
    }
    SweepStyle style;
    style.cap_first = style.cap_last = true;
    style.uv = [=](size_t i, size_t j) { return Uv{(double)i / rows, (double)j / columns}; };
    style.cap_uv = [](Vec) { return Uv{0.5, 0.3}; };  // plain metal
    return Sweep(rings, style);
}

Surface PodBrow() {
    Axis axis{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    return Prism({{3.05, 0.95}, {4.95, 0.95}, {4.95, 1.22}, {4.78, 1.34}, {3.22, 1.34}, {3.05, 1.22}}, axis,
                 POD_FRONT - 0.15, BROW_FRONT);
}

// A fin in its own plane, through its two lamps (the two fins are not quite mirror images,
// as their lamps are not): the navigation lamp sits on the trailing edge's fairing, the
// white one on the tip's.
struct FinShape {
    double x_at_nav, lean;  // x at the navigation lamp's height, and dx / dy
    double tip_x, tip_r;    // the tip fairing's axis and radius, which reach the contrail's origin too
};
const double NAV_Y = 0.435464, FIN_ROOT_Y = -1.0, FIN_TOP_Y = 1.86, FIN_TE_Z = -8.47, FAIRING = 0.07;
const Vec FIN_CONTRAIL_STBD = {6.769289, 1.892513, -8.617417}, FIN_CONTRAIL_PORT = {-6.769289, 1.892513, -8.617417};

double FinX(const FinShape &f, double y) { return f.x_at_nav + f.lean * (y - NAV_Y); }

// The fin through its two lamps; its tip fairing reaches over to its side's contrail origin.
FinShape FinOf(const Vec &nav, const Vec &top, const Vec &contrail) {
    FinShape f{nav.x, (top.x - nav.x) / (top.y - nav.y), 0, FAIRING};
    const double plane = FinX(f, FIN_TOP_Y), reach = std::fabs(contrail.x - plane);
    // off the fin's plane, the fairing lies between the lamp (over it) and the contrail (beside it)
    f.tip_x = reach < FAIRING ? plane : (top.x + contrail.x) / 2;
    f.tip_r = reach < FAIRING ? FAIRING : std::fabs(top.x - contrail.x) / 2 + 0.001;
    return f;
}

Surface Fin(const FinShape &f) {
    Vec thick = Unit({1, -f.lean, 0});
    const struct { double y, le, te, t; } ST[] = {
        {FIN_ROOT_Y, -5.4, -7.55, 0.08}, {0.15, -6.2, FIN_TE_Z, 0.075}, {FIN_TOP_Y, -7.6, FIN_TE_Z, 0.08}};
    std::vector<WingStation> st;
    for (const auto &s : ST) st.push_back({{FinX(f, s.y), s.y, s.le}, {0, 0, s.te - s.le}, thick, s.t});
    return LoftWing(st, 8, true);
}

Surface FinFairings(const FinShape &f) {
    Surface s = Capsule({FinX(f, 0.15), 0.15, FIN_TE_Z}, {FinX(f, FIN_TOP_Y), FIN_TOP_Y, FIN_TE_Z}, FAIRING, 10);
    s.Add(Capsule({f.tip_x, FIN_TOP_Y, -8.55}, {f.tip_x, FIN_TOP_Y, -7.55}, f.tip_r, 10));
    return s;
}

// --------------------------------------------------------------
// Landing gear and the docking collar
// --------------------------------------------------------------

const double HOVER_EXIT = 0.12, HOVER_WALL = 0.035, HOVER_LENGTH = 0.32;
const double PLUG = 0.02;  // [m]: the exhaust cones' tips inside the exits, where the flames start

Surface HoverBell(const Vec &flame, double length) {
    return Bell({flame.x, GROUND_Y, flame.z}, {0, -1, 0}, HOVER_EXIT, 0.07, length, HOVER_WALL, 16, 4, PLUG);
}

// A rear foot: a ring pad round the touchdown point, the hover nozzle inside it, a block
// over the nozzle that the leg comes down into, and three spokes from the block to the ring.
struct Foot {
    Surface leg, pad, bell;
};
Foot RearFoot(const Vec &touchdown, const Vec &flame) {
    Foot f;
    f.bell = HoverBell(flame, HOVER_LENGTH);
    // the block's foot lies in the bell's closed end
    const double block_lo = GROUND_Y + HOVER_LENGTH + HOVER_WALL / 2, block_hi = block_lo + 0.17;
    Vec axis{flame.x, 0, flame.z};
    Surface block = Cylinder(axis + Vec{0, block_lo, 0}, axis + Vec{0, block_hi, 0}, 0.18, 16);
    double leg_x = touchdown.x + 0.65 * (flame.x - touchdown.x);  // over the nozzle's block
    Surface leg = Cylinder({leg_x, block_hi - 0.05, touchdown.z}, {leg_x, WingY(std::fabs(leg_x)) + 0.05, touchdown.z},
                           0.09, 12);
    f.leg = Join({block, leg});
    Axis ring_axis = AxisAlong({touchdown.x, 0, touchdown.z}, {0, 1, 0});
    f.pad = Revolve({{0.33, GROUND_Y, true},
                     {0.52, GROUND_Y, true},
                     {0.52, GROUND_Y + 0.08},
                     {0.46, GROUND_Y + 0.13, true},
                     {0.33, GROUND_Y + 0.13, true}},
                    ring_axis, 28, true);
    for (int k = 0; k < 3; k++) {
        double a = PI / 2 + 2 * PI * k / 3;
        Vec dir{std::cos(a), 0, std::sin(a)};
        Vec inner = axis + Vec{0, block_lo + 0.06, 0} + 0.12 * dir;
        Vec outer = Vec{touchdown.x, GROUND_Y + 0.09, touchdown.z} + 0.43 * dir;
        f.pad.Add(Cylinder(inner, outer, 0.03, 6));
    }
    return f;
}

// The front foot is the docking collar: a tunnel down from the fuselage, the docking ring
// at its foot, the hover nozzle inside the ring.
const double COLLAR_FOOT = -1.70;
Surface Collar() {
    return Cylinder({DOCK_PORT.x, COLLAR_FOOT, DOCK_PORT.z}, {DOCK_PORT.x, -0.2, DOCK_PORT.z}, 0.7, 32);
}
Surface DockingRing() {
    return Revolve({{0.62, GROUND_Y, true}, {0.82, GROUND_Y, true}, {0.82, COLLAR_FOOT + 0.05, true},
                    {0.62, COLLAR_FOOT + 0.05, true}},
                   AxisAlong({DOCK_PORT.x, 0, DOCK_PORT.z}, {0, 1, 0}), 32, true);
}

}  // namespace

Mesh TessilMesh() {
    Mesh m;
    m.materials = {
        // name        diffuse                      specular                   power emissive
        {"hull",       {1.00f, 1.00f, 1.00f, 1},    {0.40f, 0.40f, 0.40f, 1}, 25, {0, 0, 0, 1}},
        {"panel",      {0.25f, 0.33f, 0.48f, 1},    {0.20f, 0.20f, 0.20f, 1}, 10, {0, 0, 0, 1}},
        {"glass",      {1.00f, 1.00f, 1.00f, 1},    {0.90f, 0.90f, 0.90f, 1}, 60, {0, 0, 0, 1}},
        {"engine",     {1.00f, 1.00f, 1.00f, 1},    {0.45f, 0.45f, 0.45f, 1}, 30, {0, 0, 0, 1}},
        NOZZLE_METAL,
        GEAR_METAL,
        HOUSING_PAINT,
        LENS_WHITE_GLASS,
        LENS_GREEN_GLASS,
        LENS_RED_GLASS,
        DOCKING_RING_PAINT,
    };
    m.textures = SkinFiles(TessilSkins());  // in the order of TextureId

    const Surface fuselage = LoftHull(FUSELAGE, Stations(TAIL, NOSE, 0.45), FUSELAGE_COLUMNS, FUSELAGE_TEX);
    const Surface wing = Wing(), tip = WingTip(), pod = EnginePod();
    const FinShape fin_stbd = FinOf(LAMPS[1].point, LAMPS[2].point, FIN_CONTRAIL_STBD);
    const FinShape fin_port = FinOf(LAMPS[0].point, LAMPS[3].point, FIN_CONTRAIL_PORT);
    const Surface fairing_stbd = FinFairings(fin_stbd), fairing_port = FinFairings(fin_port);
    const Surface pod_port = Mirror(pod), tip_port = Mirror(tip);
    const Surface brow = PodBrow(), brow_port = Mirror(brow);
    const Foot foot_stbd = RearFoot(TOUCHDOWN_REAR_STBD, HOVER[1]), foot_port = RearFoot(TOUCHDOWN_REAR_PORT, HOVER[2]);

    struct LampMount {
        const Surface *parent;
        Vec facing;
        double radius;
    };
    const LampMount MOUNTS[8] = {
        {&fairing_port, {0, 0, -1}, 0.06}, {&fairing_stbd, {0, 0, -1}, 0.06}, {&fairing_stbd, {0, 1, 0}, 0.06},
        {&fairing_port, {0, 1, 0}, 0.06},  {&fuselage, {0, -1, 0}, 0.07},     {&brow, {0, 0, 1}, 0.09},
        {&brow_port, {0, 0, 1}, 0.09},      {&fuselage, {0, -1, 0}, 0.07},
    };
    LampParts lamps[8];
    for (int i = 0; i < 8; i++)
        lamps[i] = LampOn(*MOUNTS[i].parent, LAMPS[i].point, MOUNTS[i].facing, MOUNTS[i].radius, 14, 0.03);
    const Surface *rcs_parent[8] = {&fuselage, &fuselage, &fuselage, &fuselage, &fuselage, &fuselage, &tip, &tip_port};
    PortParts rcs[8];
    for (int i = 0; i < 8; i++) rcs[i] = PortOn(*rcs_parent[i], RCS[i].point, RCS[i].dir, 0.045, 10);

    Surface mains;
    // each bell's closed end lies in the pod, so that it is open to its throat
    for (const Vec &p : MAIN_STBD)
        mains.Add(Bell(p, {0, 0, -1}, 0.17, 0.07, PodTail(p.x) - p.z - NOZZLE_WALL / 2, NOZZLE_WALL, 16, 4, PLUG));
    const Surface retro = Bell(RETRO_STBD, {0, 0, 1}, 0.1, 0.045, 0.3, NOZZLE_WALL, 14, 3, PLUG);

    m.groups = {
        // label                   material   texture         surface
        {"fuselage",               HULL_SKIN, HULL_TEXTURE,   fuselage},
        {"cockpit_canopy",         GLASS,     CANOPY_TEXTURE, CanopyGlass(FUSELAGE, CANOPY, 14, 12)},
        {"wing_starboard",         HULL_SKIN, WING_TEXTURE,   wing},
        {"wing_port",              HULL_SKIN, WING_TEXTURE,   Mirror(wing)},
        {"engine_pod_starboard",   ENGINE,    ENGINE_TEXTURE, pod},
        {"engine_pod_port",        ENGINE,    ENGINE_TEXTURE, pod_port},
        {"tail_fin_starboard",     HULL_SKIN, WING_TEXTURE,   Fin(fin_stbd)},
        {"tail_fin_port",          HULL_SKIN, WING_TEXTURE,   Fin(fin_port)},
        {"dock_port_collar",       PANEL,     NO_TEXTURE,     Collar()},
        {"gear_leg_port",          GEAR,      NO_TEXTURE,     foot_port.leg},
        {"gear_leg_starboard",     GEAR,      NO_TEXTURE,     foot_stbd.leg},
        {"retro_nozzle_starboard", NOZZLE,    NO_TEXTURE,     retro},
        {"retro_nozzle_port",      NOZZLE,    NO_TEXTURE,     Mirror(retro)},
        {"rcs_nose",               HOUSING,   NO_TEXTURE,     Join({rcs[2].housing, rcs[3].housing, rcs[4].housing, rcs[5].housing})},
        {"rcs_wingtip_starboard",  HULL_SKIN, NO_TEXTURE,     tip},
        {"rcs_wingtip_port",       HULL_SKIN, NO_TEXTURE,     tip_port},
    };
    for (int i = 0; i < 8; i++) m.groups.push_back({"lamp_" + std::to_string(i + 1), HOUSING, NO_TEXTURE, lamps[i].housing});
    const Group rest[] = {
        {"main_nozzles_starboard", NOZZLE,    NO_TEXTURE,     mains},
        {"main_nozzles_port",      NOZZLE,    NO_TEXTURE,     Mirror(mains)},
        {"hover_nozzle_front",     NOZZLE,    NO_TEXTURE,     HoverBell(HOVER[0], COLLAR_FOOT - GROUND_Y - HOVER_WALL / 2)},
        {"hover_nozzle_starboard", NOZZLE,    NO_TEXTURE,     foot_stbd.bell},
        {"hover_nozzle_port",      NOZZLE,    NO_TEXTURE,     foot_port.bell},
        {"gear_pad_starboard",     GEAR,      NO_TEXTURE,     foot_stbd.pad},
        {"gear_pad_port",          GEAR,      NO_TEXTURE,     foot_port.pad},
        {"docking_ring",           RING,      NO_TEXTURE,     DockingRing()},
        {"fin_fairings_starboard", HULL_SKIN, NO_TEXTURE,     fairing_stbd},
        {"fin_fairings_port",      HULL_SKIN, NO_TEXTURE,     fairing_port},
        {"rcs_nozzles_nose",       NOZZLE,    NO_TEXTURE,     Join({rcs[2].bell, rcs[3].bell, rcs[4].bell, rcs[5].bell})},
        {"rcs_aft",                HOUSING,   NO_TEXTURE,     Join({rcs[0].housing, rcs[1].housing})},
        {"rcs_nozzles_aft",        NOZZLE,    NO_TEXTURE,     Join({rcs[0].bell, rcs[1].bell})},
        {"rcs_wingtip_housings",   HOUSING,   NO_TEXTURE,     Join({rcs[6].housing, rcs[7].housing})},
        {"rcs_nozzles_wingtips",   NOZZLE,    NO_TEXTURE,     Join({rcs[6].bell, rcs[7].bell})},
        {"pod_brow_starboard",     HULL_SKIN, NO_TEXTURE,     brow},
        {"pod_brow_port",          HULL_SKIN, NO_TEXTURE,     brow_port},
    };
    m.groups.insert(m.groups.end(), std::begin(rest), std::end(rest));
    for (int i = 0; i < 8; i++)
        m.groups.push_back({"lens_" + std::to_string(i + 1), LENS_OF_COLOUR[LAMPS[i].colour], NO_TEXTURE, lamps[i].lens});
    return m;
}

}  // namespace addon_assets
