// The scout's figures and the shape its mesh and its skins share [m, vessel frame].
#ifndef ADDON_ASSETS_TESSIL_SHAPE_H
#define ADDON_ASSETS_TESSIL_SHAPE_H

#include "parts.h"

namespace addon_assets {
namespace tessil {

// ==============================================================
// Figures of the Tessil module [m, vessel frame]
// ==============================================================

const double GROUND_Y = -1.959379;                           // every touchdown point
const Vec DOCK_PORT = {0.0, GROUND_Y, 3.852302};             // the front touchdown point too
const Vec TOUCHDOWN_REAR_STBD = {3.658249, GROUND_Y, -3.948465};
const Vec TOUCHDOWN_REAR_PORT = {-3.658249, GROUND_Y, -3.948465};

const Vec RETRO_STBD = {3.924687, 0.67138, 2.13477};  // and its mirror image; both point forward
const Vec MAIN_STBD[4] = {  // and their mirror images; all point aft
    {3.872887, 0.89856, -6.367877},
    {3.28564, 0.898561, -6.09523},
    {4.376241, 0.89856, -6.682479},
    {4.77473, 0.898577, -7.080965},
};
// The hover flames point down from a little below the touchdown points: their nozzles open
// at the ground's level, the lowest the craft reaches.
const Vec HOVER[3] = {{0.0, -2.094543, 3.852302}, {3.658249, -2.094513, -3.948465}, {-3.829137, -2.094501, -3.948465}};

struct RcsFigure {
    Vec point, dir;
};
const RcsFigure RCS[8] = {
    {{0.0, 1.530337, -5.489656}, {0, 1, 0}},    // top, behind the cockpit
    {{0.0, 0.337799, -4.992766}, {0, -1, 0}},   // bottom
    {{0.0, -0.845536, 8.167048}, {0, -1, 0}},   // under the nose
    {{0.0, -0.178455, 8.53607}, {0, 1, 0}},     // on the nose
    {{0.596192, -0.462311, 8.307268}, {1, 0, 0}},
    {{-0.596192, -0.462311, 8.307268}, {-1, 0, 0}},
    {{8.861147, -1.696503, -6.800755}, {1, 0, 0}},  // wing tips
    {{-8.861147, -1.696503, -6.800755}, {-1, 0, 0}},
};

struct LampFigure {
    Vec point;
    int colour;  // 0 white, 1 green, 2 red
};
const LampFigure LAMPS[8] = {
    {{-6.674876, 0.435464, -8.61049}, 2},   // port fin
    {{6.454257, 0.435482, -8.61049}, 1},    // starboard fin
    {{6.789829, 1.998441, -8.487123}, 0},   // fin tops
    {{-6.947521, 1.998458, -8.487123}, 0},
    {{0.0, -0.631197, 7.304908}, 0},        // under the nose
    {{3.530791, 1.06181, 2.70196}, 0},      // engine pod fronts
    {{-3.704916, 1.061826, 2.70196}, 0},
    {{0.0, -0.176598, -1.395146}, 0},       // belly
};

// ==============================================================
// Shape of the scout [m]
// ==============================================================

const double NOSE = 9.0, TAIL = -8.4;
const int FUSELAGE_COLUMNS = 48;

HullSection SectionAt(double z);
// The cockpit's bubble over the starboard shoulder, ahead of the wings; the skin dips under it.
Canopy CockpitCanopy();

// Where the skins lie on the parts. The fuselage's skin: u along it from tail to nose, v
// round it from the bottom of the centre line up the starboard side (as HullPoint's angle).
// The engine pods' skin: u along the pod from its tail to its front, v round it likewise
// (for the starboard pod; the port pod is its mirror image).

}  // namespace tessil
}  // namespace addon_assets

#endif
