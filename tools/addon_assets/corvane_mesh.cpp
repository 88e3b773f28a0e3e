// The heavy ship: a long octagonal hull with an open bay amidships for the docking port,
// whose two doors hinge along the bay's top edges; a ducted rotor on either side of the
// bay, wings and canted tail fins, three landing legs. The animations move groups by
// number, so the rows below are in group order and four of them must stay where they are.
#include <cmath>
#include <stdexcept>

#include "craft_meshes.h"

namespace addon_assets {

namespace {

// ==============================================================
// Figures of the Corvane module [m, vessel frame]
// ==============================================================

const Vec DOCK_PORT = {0.0, -2.683863, -30.535599};
const double GROUND_Y = -16.842775;                      // every touchdown point
const Vec TOUCHDOWN_FRONT = {0.0, GROUND_Y, 85.0};
const Vec TOUCHDOWN_REAR = {12.784007, GROUND_Y, -85.0};  // and its mirror image

const Vec DOOR_HINGE_PORT = {-10.959433, 4.865375, -38.4478};  // group 55 turns about z here
const Vec DOOR_HINGE_STBD = {10.959433, 4.865375, -38.4478};   // group 54
const Vec ROTOR_STBD = {20.470577, -3.162665, -39.481308};     // group 48
const Vec ROTOR_PORT = {-20.765787, -3.179218, -39.071167};    // group 63
const double NOZZLE_X = 20.394142;   // nozzles of main, retro and hover flames, both sides
const double NOZZLE_Y = -3.056613;

const Vec LAMPS[12] = {
    { 48.221127,  16.9216,   -93.090912},  // white, starboard fin tip
    {-48.221127,  16.9216,   -93.090912},  // white, port fin tip
    {  0.0,       10.06636,   56.427433},  // white, above the cockpit
    { -5.769361,  -9.096698,  54.754463},  // white, under the nose
    {  5.769361,  -9.096698,  54.754463},
    {  0.0,      -13.304461,   4.66682 },  // white, belly
    { 26.905624,  -3.408213, -21.215668},  // white, starboard mast
    {-26.775415,  -3.408274, -21.215681},  // white, port mast
    { 45.277615, -12.800904, -59.492371},  // green, starboard wing tip
    {-45.277615, -12.800904, -59.492371},  // red, port wing tip
    { -5.255851,   4.109839, -84.963249},  // blue, stern
    {  0.0,       -2.683863, -31.492537},  // blue, bay floor aft of the port
};

// ==============================================================
// Shape of the ship [m]
// ==============================================================

const double BAY_FRONT = -24.0, BAY_BACK = -48.0;  // the open bay amidships, between the hulls
const double BAY_WALL = 14.0;                       // outer face of the bay walls
const double BAY_FLOOR = -3.183863;                 // the port's collar stands 0.5 m on it
const double DOOR_THICKNESS = 0.4;
const double DUCT_OUTER = 5.5, DUCT_INNER = 4.8, DUCT_FRONT = -31.0, DUCT_BACK = -50.0;
const double BLADE_ROOT = 1.0, BLADE_TIP = 4.0;    // clear of the duct wherever the hub sits
const double LAMP_HALF = 0.3;                      // lamp housings, cubes about the lamp

const std::vector<Section> FORWARD_HULL = {
    // z      half width  top     bottom   bottom flat
    {BAY_FRONT, 14.0,     4.87,  -13.3},
    { 10.0,     14.0,     8.0,   -13.3},
    { 40.0,     11.0,    10.0,   -11.0,    0.7},
    { 56.427433, 8.0,    10.06636, -9.1,   0.75},
    { 80.0,      4.5,     6.0,    -6.0,    0.6},
    { 92.0,      1.5,     1.0,    -3.5},
};

const std::vector<Section> AFT_HULL = {
    {BAY_BACK,  14.0,     4.87,  -13.3},
    {-70.0,     13.0,     4.5,   -11.0},
    {-93.0,     10.0,     4.1,    -8.0},
};

enum MaterialId { HULL = 1, PANEL, GLASS, ENGINE, LAMP };

// A bay wall, starboard: from the door hinge down to the hull's lower chamfer.
Solid BayWall() {
    return Extrude({{DOOR_HINGE_STBD.x, DOOR_HINGE_STBD.y}, {12.2, DOOR_HINGE_STBD.y}, {BAY_WALL, -7.85},
                    {DOOR_HINGE_STBD.x, -10.48}},
                   BAY_BACK, BAY_FRONT);
}

Solid BayFloor() {
    const double x = DOOR_HINGE_STBD.x;
    return Extrude({{-x, BAY_FLOOR}, {x, BAY_FLOOR}, {x, -10.48}, {7.7, -13.3}, {-7.7, -13.3}, {-x, -10.48}},
                   BAY_BACK, BAY_FRONT);
}

// A door: a plate from its hinge to the centre line, closing the bay's top.
Solid Door(Vec hinge) {
    double inner = hinge.x > 0 ? 0.05 : -0.05;
    return Box({std::fmin(hinge.x, inner), hinge.y - DOOR_THICKNESS, BAY_BACK},
               {std::fmax(hinge.x, inner), hinge.y, BAY_FRONT});
}

// Hub and four blades about the rotor's own axis.
Solid Rotor(Vec c) {
    Solid s = Cylinder(c.x, c.y, 1.2, c.z - 0.5, c.z + 0.5, 10);
    const double PI = 3.14159265358979;
    for (int k = 0; k < 4; k++) {
        Solid blade = Box({c.x + BLADE_ROOT, c.y - 0.35, c.z - 0.1}, {c.x + BLADE_TIP, c.y + 0.35, c.z + 0.1});
        Solid turned = RotatedZ(blade, c.x, c.y, PI / 8 + k * PI / 2);
        s.insert(s.end(), turned.begin(), turned.end());
    }
    return s;
}

Solid Wing() {
    const Vec outline[4] = {{BAY_WALL, -7.5, -20.0}, {45.9, -12.4, -55.0}, {45.9, -12.4, -64.0}, {BAY_WALL, -7.5, -76.0}};
    return Plate(outline, 1.0);
}

Solid TailFin() {
    const Vec outline[4] = {{7.0, 4.3, -68.0}, {48.72, 16.9216, -89.5}, {48.72, 16.9216, -96.5}, {7.0, 4.2, -93.0}};
    return Plate(outline, 0.8);
}

Solid Leg(Vec foot, double top) {
    return Box({foot.x - 0.5, GROUND_Y + 0.9, foot.z - 0.5}, {foot.x + 0.5, top, foot.z + 0.5});
}

Solid Pad(Vec foot, double half) {
    return Box({foot.x - half, GROUND_Y, foot.z - half}, {foot.x + half, GROUND_Y + 0.9, foot.z + half});
}

// A mast from the hull side out to a lamp.
Solid Mast(Vec lamp) {
    double inner = lamp.x > 0 ? BAY_WALL - 0.5 : -BAY_WALL + 0.5;
    return Box({std::fmin(inner, lamp.x), lamp.y - 0.3, lamp.z - 0.4}, {std::fmax(inner, lamp.x), lamp.y + 0.3, lamp.z + 0.4});
}

Solid Plating(double x, double y0, double y1, double z0, double z1) {
    return Box({x - 0.2, y0, z0}, {x + 0.2, y1, z1});
}

}  // namespace

Mesh CorvaneMesh() {
    Mesh m;
    m.materials = {
        // name        diffuse                     specular                   power emissive
        {"hull",     {0.62f, 0.64f, 0.66f, 1}, {0.30f, 0.30f, 0.30f, 1}, 20, {0, 0, 0, 1}},
        {"panel",    {0.28f, 0.30f, 0.34f, 1}, {0.20f, 0.20f, 0.20f, 1}, 10, {0, 0, 0, 1}},
        {"glass",    {0.10f, 0.18f, 0.28f, 0.7f}, {0.90f, 0.90f, 0.90f, 1}, 60, {0, 0, 0, 1}},
        {"engine",   {0.18f, 0.17f, 0.16f, 1}, {0.40f, 0.40f, 0.40f, 1}, 30, {0, 0, 0, 1}},
        {"lamp",     {0.90f, 0.90f, 0.85f, 1}, {0.50f, 0.50f, 0.50f, 1}, 40, {0.3f, 0.3f, 0.3f, 1}},
    };
    const Vec rear_port = {-TOUCHDOWN_REAR.x, GROUND_Y, TOUCHDOWN_REAR.z};
    const Vec rear_stbd = TOUCHDOWN_REAR;
    const Vec port_dock_top = DOCK_PORT;
    std::vector<Group> &g = m.groups;
    g = {
        // group: label                  material  solid
        /*  0 */ {"hull_forward",          HULL,   Loft(FORWARD_HULL)},
        /*  1 */ {"hull_aft",              HULL,   Loft(AFT_HULL)},
        /*  2 */ {"bay_wall_port",         HULL,   Mirror(BayWall())},
        /*  3 */ {"bay_wall_starboard",    HULL,   BayWall()},
        /*  4 */ {"bay_floor",             PANEL,  BayFloor()},
        /*  5 */ {"dock_port_collar",      ENGINE, Post(port_dock_top.x, port_dock_top.z, 2.0, BAY_FLOOR - 0.2, port_dock_top.y, 12)},
        /*  6 */ {"cockpit_canopy",        GLASS,  Box({-3.0, 8.6, 50.0}, {3.0, 11.2, 66.0})},
        /*  7 */ {"wing_starboard",        HULL,   Wing()},
        /*  8 */ {"wing_port",             HULL,   Mirror(Wing())},
        /*  9 */ {"tail_fin_starboard",    HULL,   TailFin()},
        /* 10 */ {"tail_fin_port",         HULL,   Mirror(TailFin())},
        /* 11 */ {"rotor_duct_starboard",  ENGINE, Duct(NOZZLE_X, NOZZLE_Y, DUCT_OUTER, DUCT_INNER, DUCT_BACK, DUCT_FRONT, 16)},
        /* 12 */ {"rotor_duct_port",       ENGINE, Duct(-NOZZLE_X, NOZZLE_Y, DUCT_OUTER, DUCT_INNER, DUCT_BACK, DUCT_FRONT, 16)},
        /* 13 */ {"rotor_shaft_starboard", ENGINE, Cylinder(NOZZLE_X, NOZZLE_Y, 0.6, DUCT_BACK + 0.5, DUCT_FRONT - 0.5, 8)},
        /* 14 */ {"rotor_shaft_port",      ENGINE, Cylinder(-NOZZLE_X, NOZZLE_Y, 0.6, DUCT_BACK + 0.5, DUCT_FRONT - 0.5, 8)},
        /* 15 */ {"duct_pylon_starboard",  PANEL,  Box({BAY_WALL - 0.5, -4.0, -47.0}, {BAY_WALL + 1.5, -2.0, -33.0})},
        /* 16 */ {"duct_pylon_port",       PANEL,  Box({-BAY_WALL - 1.5, -4.0, -47.0}, {-BAY_WALL + 0.5, -2.0, -33.0})},
        /* 17 */ {"gear_leg_front",        ENGINE, Leg(TOUCHDOWN_FRONT, -4.5)},
        /* 18 */ {"gear_leg_port",         ENGINE, Leg(rear_port, -8.0)},
        /* 19 */ {"gear_leg_starboard",    ENGINE, Leg(rear_stbd, -8.0)},
        /* 20 */ {"gear_pad_front",        PANEL,  Pad(TOUCHDOWN_FRONT, 1.0)},
        /* 21 */ {"gear_pad_port",         PANEL,  Pad(rear_port, 1.0)},
        /* 22 */ {"gear_pad_starboard",    PANEL,  Pad(rear_stbd, 1.0)},
        /* 23 */ {"gear_bay_port",         PANEL,  Box({-14.5, -10.0, -88.0}, {-9.5, -7.0, -82.0})},
        /* 24 */ {"gear_bay_starboard",    PANEL,  Box({9.5, -10.0, -88.0}, {14.5, -7.0, -82.0})},
    };
    for (int i = 0; i < 12; i++)
        /* 25-36 */ g.push_back({"lamp_" + std::to_string(i + 1), LAMP, Around(LAMPS[i], LAMP_HALF)});
    const Group rest[] = {
        /* 37 */ {"lamp_mast_starboard",   PANEL,  Mast(LAMPS[6])},
        /* 38 */ {"lamp_mast_port",        PANEL,  Mast(LAMPS[7])},
        /* 39 */ {"rcs_nose_top",          ENGINE, Around({0.0, 1.6, 89.5}, 0.6)},
        /* 40 */ {"rcs_nose_bottom",       ENGINE, Around({0.0, -4.0, 89.5}, 0.6)},
        /* 41 */ {"rcs_nose_starboard",    ENGINE, Around({2.6, -1.2, 89.0}, 0.6)},
        /* 42 */ {"rcs_nose_port",         ENGINE, Around({-2.6, -1.2, 89.0}, 0.6)},
        /* 43 */ {"rcs_tail_top",          ENGINE, Around({0.0, 4.6, -91.0}, 0.6)},
        /* 44 */ {"rcs_tail_bottom",       ENGINE, Around({0.0, -8.6, -91.0}, 0.6)},
        /* 45 */ {"rcs_tail_starboard",    ENGINE, Around({10.4, -2.0, -91.0}, 0.6)},
        /* 46 */ {"rcs_tail_port",         ENGINE, Around({-10.4, -2.0, -91.0}, 0.6)},
        /* 47 */ {"antenna_mast",          PANEL,  Post(0.0, 20.0, 0.2, 7.0, 14.0, 6)},
        /* 48 */ {"rotor_starboard",       PANEL,  Rotor(ROTOR_STBD)},
        /* 49 */ {"antenna_dish",          HULL,   Post(0.0, 20.0, 1.5, 14.0, 14.3, 10)},
        /* 50 */ {"radiator_starboard_1",  PANEL,  Plating(BAY_WALL, -6.0, -1.0, -20.0, -9.0)},
        /* 51 */ {"radiator_starboard_2",  PANEL,  Plating(BAY_WALL, -6.0, -1.0, -7.0, 4.0)},
        /* 52 */ {"radiator_port_1",       PANEL,  Plating(-BAY_WALL, -6.0, -1.0, -20.0, -9.0)},
        /* 53 */ {"radiator_port_2",       PANEL,  Plating(-BAY_WALL, -6.0, -1.0, -7.0, 4.0)},
        /* 54 */ {"dock_door_starboard",   HULL,   Door(DOOR_HINGE_STBD)},
        /* 55 */ {"dock_door_port",        HULL,   Door(DOOR_HINGE_PORT)},
        /* 56 */ {"sensor_dome",           GLASS,  Post(0.0, 70.0, 1.5, -8.3, -7.0, 10)},
        /* 57 */ {"stern_plate",           ENGINE, Box({-8.0, -6.0, -93.6}, {8.0, 3.0, -93.0})},
        /* 58 */ {"plating_aft_starboard", PANEL,  Plating(13.3, -7.0, -1.0, -70.0, -52.0)},
        /* 59 */ {"plating_aft_port",      PANEL,  Plating(-13.3, -7.0, -1.0, -70.0, -52.0)},
        /* 60 */ {"keel_fin",              HULL,   Fin({{0.0, -10.5, -60.0}, {0.0, -14.0, -70.0}, {0.0, -14.0, -80.0}, {0.0, -9.0, -85.0}}, 0.6)},
        /* 61 */ {"stern_antenna",         PANEL,  Post(5.0, -88.0, 0.15, 4.0, 8.0, 6)},
        /* 62 */ {"bay_floodlight",        LAMP,   Box({-10.96, 3.2, -25.2}, {-10.36, 3.8, -24.6})},
        /* 63 */ {"rotor_port",            PANEL,  Rotor(ROTOR_PORT)},
    };
    g.insert(g.end(), std::begin(rest), std::end(rest));

    // The animations name these groups by number.
    const struct { size_t group; const char *label; } ANIMATED[] = {
        {48, "rotor_starboard"}, {54, "dock_door_starboard"}, {55, "dock_door_port"}, {63, "rotor_port"}};
    for (const auto &a : ANIMATED)
        if (a.group >= g.size() || g[a.group].label != a.label)
            throw std::logic_error(std::string("Corvane mesh: group ") + std::to_string(a.group) + " is not " + a.label);
    return m;
}

Solid Join(std::initializer_list<Solid> parts) {
    Solid s;
    for (const Solid &p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

}  // namespace addon_assets
