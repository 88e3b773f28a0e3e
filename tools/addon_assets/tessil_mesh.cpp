// The scout: a slim fuselage with the cockpit to starboard, delta wings with anhedral, an
// engine pod on each wing whose slanted tail carries the four main nozzles, fins at the
// wings' trailing edges with the navigation lamps, and the docking collar under the nose,
// which is also the front landing point.
#include <cmath>

#include "craft_meshes.h"

namespace addon_assets {

namespace {

// ==============================================================
// Figures of the Tessil module [m, vessel frame]
// ==============================================================

const double GROUND_Y = -1.959379;                    // every touchdown point
const Vec DOCK_PORT = {0.0, GROUND_Y, 3.852302};       // the front touchdown point too
const Vec TOUCHDOWN_REAR = {3.658249, GROUND_Y, -3.948465};  // and its mirror image

const Vec RETRO_NOZZLE = {3.924687, 0.67138, 2.13477};  // and its mirror image

const Vec LAMPS[8] = {
    {-6.674876,  0.435464, -8.61049 },  // red, port fin
    { 6.454257,  0.435482, -8.61049 },  // green, starboard fin
    { 6.789829,  1.998441, -8.487123},  // white, fin tops
    {-6.947521,  1.998458, -8.487123},
    { 0.0,      -0.631197,  7.304908},  // white, under the nose
    { 3.530791,  1.06181,   2.70196 },  // white, engine pod fronts
    {-3.704916,  1.061826,  2.70196 },
    { 0.0,      -0.176598, -1.395146},  // white, belly
};

// ==============================================================
// Shape of the scout [m]
// ==============================================================

const std::vector<Section> FUSELAGE = {
    // z        half width  top    bottom   bottom flat
    {-8.2,      0.9,        1.3,    0.5},
    {-5.489656, 1.3,        1.530337, 0.4},       // the pitch thrusters' flames come out of
    {-4.992766, 1.35,       1.56,   0.337799},    // the top and the bottom here
    {-1.395146, 1.6,        1.6,   -0.176598, 0.7},
    { 3.852302, 1.5,        1.7,   -0.6,      0.7},
    { 7.304908, 0.9,        1.0,   -0.631197, 0.75},
    { 8.7,      0.3,        0.1,   -0.3},
};

const double WING_THICKNESS = 0.25;
const double POD_FRONT = 2.45;
const double FIN_X = 6.65, FIN_THICKNESS = 0.2, FIN_BACK = -8.65;
const double LAMP_HALF = 0.12;

enum MaterialId { HULL = 1, PANEL, GLASS, ENGINE, LAMP };

Solid Wing() {
    const Vec outline[4] = {{1.4, -0.25, 3.0}, {8.95, -1.6, -6.2}, {8.95, -1.6, -7.4}, {1.4, -0.25, -7.8}};
    return Plate(outline, WING_THICKNESS);
}

// The starboard engine pod, narrower on top and towards its front; its tail follows the
// line of the four nozzles, and the retro nozzle is in its front face.
Solid EnginePod() {
    const Vec c[8] = {
        {3.2, -0.5, POD_FRONT}, {4.9, -0.5, POD_FRONT}, {4.4, 1.2,  POD_FRONT}, {3.6, 1.2,  POD_FRONT},
        {2.9, -0.8, -5.95},     {5.2, -0.8, -7.3},      {4.7, 1.35, -7.01},     {3.4, 1.35, -6.24},
    };
    return Block(c);
}

Solid TailFin() {
    const Vec outline[4] = {{FIN_X, -1.2, -5.4}, {FIN_X, 2.1, -7.7}, {FIN_X, 2.1, FIN_BACK}, {FIN_X, -1.2, FIN_BACK}};
    return Fin(outline, FIN_THICKNESS);
}

Solid RearLeg(Vec foot) { return Post(foot.x, foot.z, 0.12, foot.y, -0.7, 6); }

}  // namespace

Mesh TessilMesh() {
    Mesh m;
    m.materials = {
        // name        diffuse                      specular                   power emissive
        {"hull",     {0.70f, 0.72f, 0.76f, 1},    {0.35f, 0.35f, 0.35f, 1}, 25, {0, 0, 0, 1}},
        {"panel",    {0.20f, 0.30f, 0.45f, 1},    {0.20f, 0.20f, 0.20f, 1}, 10, {0, 0, 0, 1}},
        {"glass",    {0.10f, 0.18f, 0.28f, 0.7f}, {0.90f, 0.90f, 0.90f, 1}, 60, {0, 0, 0, 1}},
        {"engine",   {0.18f, 0.17f, 0.16f, 1},    {0.40f, 0.40f, 0.40f, 1}, 30, {0, 0, 0, 1}},
        {"lamp",     {0.90f, 0.90f, 0.85f, 1},    {0.50f, 0.50f, 0.50f, 1}, 40, {0.3f, 0.3f, 0.3f, 1}},
    };
    const Vec rear_port = {-TOUCHDOWN_REAR.x, TOUCHDOWN_REAR.y, TOUCHDOWN_REAR.z};
    m.groups = {
        // label                  material  solid
        {"fuselage",              HULL,   Loft(FUSELAGE)},
        {"cockpit_canopy",        GLASS,  Box({0.1, 1.2, 3.9}, {1.7, 2.0, 7.0})},
        {"wing_starboard",        HULL,   Wing()},
        {"wing_port",             HULL,   Mirror(Wing())},
        {"engine_pod_starboard",  ENGINE, EnginePod()},
        {"engine_pod_port",       ENGINE, Mirror(EnginePod())},
        {"tail_fin_starboard",    PANEL,  TailFin()},
        {"tail_fin_port",         PANEL,  Mirror(TailFin())},
        {"dock_port_collar",      ENGINE, Post(DOCK_PORT.x, DOCK_PORT.z, 0.6, DOCK_PORT.y, -0.4, 10)},
        {"gear_leg_port",         ENGINE, RearLeg(rear_port)},
        {"gear_leg_starboard",    ENGINE, RearLeg(TOUCHDOWN_REAR)},
        {"retro_nozzle_starboard", ENGINE, Cylinder(RETRO_NOZZLE.x, RETRO_NOZZLE.y, 0.18, RETRO_NOZZLE.z, POD_FRONT, 8)},
        {"retro_nozzle_port",     ENGINE, Cylinder(-RETRO_NOZZLE.x, RETRO_NOZZLE.y, 0.18, RETRO_NOZZLE.z, POD_FRONT, 8)},
        {"rcs_nose",              ENGINE, Box({-0.6, -0.7, 7.9}, {0.6, -0.25, 8.4})},
        {"rcs_wingtip_starboard", ENGINE, Around({8.861147, -1.696503, -6.800755}, 0.15)},
        {"rcs_wingtip_port",      ENGINE, Around({-8.861147, -1.696503, -6.800755}, 0.15)},
    };
    for (int i = 0; i < 8; i++) m.groups.push_back({"lamp_" + std::to_string(i + 1), LAMP, Around(LAMPS[i], LAMP_HALF)});
    return m;
}

}  // namespace addon_assets
