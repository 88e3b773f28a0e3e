// The heavy ship's figures and the shape its mesh and its skins share [m, vessel frame].
#ifndef ADDON_ASSETS_CORVANE_SHAPE_H
#define ADDON_ASSETS_CORVANE_SHAPE_H

#include "parts.h"

namespace addon_assets {
namespace corvane {

// ==============================================================
// Figures of the Corvane module [m, vessel frame]
// ==============================================================

const Vec CAMERA = {0.0, 8.023972, 62.757862};
const Vec DOCK_PORT = {0.0, -2.683863, -30.535599};
const double GROUND_Y = -16.842775;  // every touchdown point
const Vec TOUCHDOWN_FRONT = {0.0, GROUND_Y, 85.0};
const Vec TOUCHDOWN_REAR_STBD = {12.784007, GROUND_Y, -85.0};
const Vec TOUCHDOWN_REAR_PORT = {-12.784007, GROUND_Y, -85.0};

const Vec DOOR_HINGE_PORT = {-10.959433, 4.865375, -38.4478};  // group 55 turns about z here
const Vec DOOR_HINGE_STBD = {10.959433, 4.865375, -38.4478};   // group 54
const Vec ROTOR_STBD = {20.470577, -3.162665, -39.481308};     // group 48
const Vec ROTOR_PORT = {-20.765787, -3.179218, -39.071167};    // group 63

// Nozzle exits of the main, retro and hover flames: ahead of each rotor the burner's, behind
// it the exhaust's. All point aft.
const Vec BURNER_STBD = {20.394138, -3.05659, -32.351532};
const Vec EXHAUST_STBD = {20.394142, -3.056613, -48.924095};
const Vec BURNER_PORT = {-20.394138, -3.05659, -32.351532};
const Vec EXHAUST_PORT = {-20.394142, -3.056613, -48.924095};

struct LampFigure {
    Vec point;
    int colour;  // 0 white, 1 green, 2 red, 3 blue
};
const LampFigure LAMPS[12] = {
    {{48.221127, 16.9216, -93.090912}, 0},     // starboard fin tip
    {{-48.221127, 16.9216, -93.090912}, 0},    // port fin tip
    {{0.0, 10.06636, 56.427433}, 0},           // above the cockpit
    {{-5.769361, -9.096698, 54.754463}, 0},    // under the nose
    {{5.769361, -9.096698, 54.754463}, 0},
    {{0.0, -13.304461, 4.66682}, 0},           // belly
    {{26.905624, -3.408213, -21.215668}, 0},   // starboard duct
    {{-26.775415, -3.408274, -21.215681}, 0},  // port duct
    {{45.277615, -12.800904, -59.492371}, 1},  // starboard wing tip
    {{-45.277615, -12.800904, -59.492371}, 2}, // port wing tip
    {{-5.255851, 4.109839, -84.963249}, 3},    // stern
    {{0.0, -2.683863, -31.492537}, 3},         // beside the docking port
};

// ==============================================================
// Shape of the ship [m]
// ==============================================================

const double BAY_FRONT = -24.0, BAY_BACK = -48.0;  // the open bay amidships
const double NOSE = 93.0, STERN = -95.5;           // the hull's two tips
const double NOSE_LENGTH = 22.0, STERN_LENGTH = 3.5;  // over which each closes to its tip
const double FLOOR_Y = -3.183863;                  // the bay floor; the collar stands on it
const double JOINT = 0.01;   // gap between parts that would otherwise meet face to face
const double DOOR_THICKNESS = 0.4;
const int HULL_COLUMNS = 64;

// The canopy over the bridge; the hull's skin dips under it.
const Canopy CANOPY = {57.6, 70.0, PI, 0.36};

// The section through the bay, the same from its front to its back: its top passes through
// the door hinges.
HullSection BaySection();
HullSection SectionAt(double z);
// The angle round the hull of the starboard door's hinge (the port one's is 2 pi minus it).
double DoorHingeAngle();

// Where the skins lie on the parts. The hull's skin: u along the ship from stern to nose, v
// round it from the bottom of the centre line up the starboard side (as HullPoint's angle).
Uv HullUv(double z, double angle);
// The ducts' skin: u round the duct, v along its profile from the trailing edge forward
// along the inner wall (0 to 0.48), round the lip (to 0.52) and back along the outer wall.
const double DUCT_INNER = 5.45, DUCT_FRONT = -21.6, DUCT_BACK = -51.0, DUCT_LIP = 0.42;
double DuctV(double z, bool inner);

}  // namespace corvane
}  // namespace addon_assets

#endif
