// The heavy ship's skins: the hull's (panels, belly tiles, windows, hatches, the bay doors'
// markings, the ship's name along both sides), the wings' and fins', the bridge canopy's
// and the ducts'.
#include <cmath>

#include "corvane_shape.h"
#include "skins.h"

namespace addon_assets {

namespace {

using namespace corvane;

const Rgba HULL_GREY = {208, 210, 212, 255};
const Rgba PANEL_LINE = {150, 153, 158, 255};
const Rgba TILE = {62, 64, 68, 255};
const Rgba TILE_LINE = {88, 90, 95, 255};
const Rgba NAVY = {28, 48, 100, 255};
const Rgba RED = {170, 38, 30, 255};
const Rgba YELLOW = {225, 180, 40, 255};
const Rgba BLACK = {30, 30, 32, 255};
const Rgba WINDOW = {25, 35, 55, 255};
const Rgba WINDOW_FRAME = {118, 123, 132, 255};

// --------------------------------------------------------------
// The hull: x along the ship, y round it (HullUv)
// --------------------------------------------------------------

const int HULL_W = 2048, HULL_H = 1024;
const double PX_PER_M_ALONG = HULL_W / (NOSE - STERN);
const double PX_PER_M_ROUND = 13.5;  // near the widest line, where the markings are

double X(double z) { return HullUv(z, 0).u * HULL_W; }
double Y(double angle) { return HullUv(0, angle).v * HULL_H; }

// A rectangle of the skin between two stations and two angles, on both sides.
void BothSides(Image &img, double z0, double z1, double a0, double a1, Rgba c) {
    img.Rect(X(z0), Y(a0), X(z1), Y(a1), c);
    img.Rect(X(z0), HULL_H - Y(a1), X(z1), HULL_H - Y(a0), c);
}

void Hatch(Image &img, double z, double a, double length, double height) {
    for (int side = 0; side < 2; side++) {
        double y = side == 0 ? Y(a) : HULL_H - Y(a);
        double h = height * PX_PER_M_ROUND / 2, l = length * PX_PER_M_ALONG / 2;
        img.Rect(X(z) - l, y - h, X(z) + l, y + h, {196, 198, 201, 255});
        img.Frame(X(z) - l, y - h, X(z) + l, y + h, 1.6, {110, 113, 118, 255});
        img.Rect(X(z) + l * 0.55, y - h * 0.2, X(z) + l * 0.75, y + h * 0.2, {90, 92, 96, 255});  // handle
    }
}

Image HullSkin() {
    Image img(HULL_W, HULL_H, HULL_GREY);
    img.Mottle(64, 32, 0.03, 11);
    // the belly's tiles, where the hull faces the ground and the air
    const double tiles = 0.62;  // up to this angle from the bottom of the centre line
    img.Rect(0, 0, HULL_W, Y(tiles), TILE);
    img.Rect(0, HULL_H - Y(tiles), HULL_W, HULL_H, TILE);
    img.Mottle(16, 16, 0.08, 12, 0, 0, HULL_W, (int)Y(tiles));
    img.Mottle(16, 16, 0.08, 13, 0, (int)(HULL_H - Y(tiles)), HULL_W, HULL_H);
    for (double y = 0; y < Y(tiles); y += 16) {
        img.Rect(0, y, HULL_W, y + 1, TILE_LINE);
        img.Rect(0, HULL_H - y - 1, HULL_W, HULL_H - y, TILE_LINE);
    }
    for (double x = 0; x < HULL_W; x += 16) {
        img.Rect(x, 0, x + 1, Y(tiles), TILE_LINE);
        img.Rect(x, HULL_H - Y(tiles), x + 1, HULL_H, TILE_LINE);
    }
    // the skin's panels
    GridLines(img, 0, 4 * PX_PER_M_ALONG, false, 1.3, PANEL_LINE);
    GridLines(img, Y(tiles), 32, true, 1.1, PANEL_LINE);
    // the bay doors: their edges and hazard stripes along the hinges
    const double hinge = DoorHingeAngle();
    img.Rect(X(BAY_BACK), Y(hinge), X(BAY_FRONT), HULL_H - Y(hinge), {192, 195, 199, 255});
    img.Frame(X(BAY_BACK), Y(hinge), X(BAY_FRONT), HULL_H - Y(hinge), 2.0, {100, 103, 108, 255});
    img.Rect(X(BAY_BACK), Y(PI) - 1.5, X(BAY_FRONT), Y(PI) + 1.5, {100, 103, 108, 255});
    for (double x = X(BAY_BACK); x < X(BAY_FRONT); x += 12) {
        for (double y : {Y(hinge) + 2, HULL_H - Y(hinge) - 12}) {
            img.Rect(x, y, x + 12, y + 10, YELLOW);
            img.Line({x, y + 10}, {x + 6, y}, 4, BLACK);
        }
    }
    // the side stripes, the name and the ship's number
    BothSides(img, -88, 80, 1.66, 1.74, NAVY);
    BothSides(img, -88, 80, 1.775, 1.79, RED);
    const double letter = 4.5;  // [m] high
    SideText(img, "CORVANE", X(12), Y(1.84), letter / 6 * PX_PER_M_ALONG, letter / 6 * PX_PER_M_ROUND, 8, NAVY);
    SideText(img, "KRV-01", X(62), Y(1.47), 1.6 / 6 * PX_PER_M_ALONG, 1.6 / 6 * PX_PER_M_ROUND, 3.5, BLACK);
    SideText(img, "KRV-01", X(-78), Y(1.84), 2.4 / 6 * PX_PER_M_ALONG, 2.4 / 6 * PX_PER_M_ROUND, 4.5, NAVY);
    // windows along the decks, ahead of and behind the name
    for (double z = -18; z <= 52; z += 2.6) {
        if (z > -2 && z < 26) continue;
        for (double a : {2.20, 2.32}) {
            BothSides(img, z, z + 0.9, a, a + 0.05, WINDOW_FRAME);
            BothSides(img, z + 0.1, z + 0.8, a + 0.008, a + 0.042, WINDOW);
        }
    }
    for (double z = -2; z <= 26; z += 2.6) BothSides(img, z + 0.1, z + 0.8, 2.328, 2.362, WINDOW);
    // hatches: the crew's ahead, cargo hatches aft
    Hatch(img, 42, 1.98, 3.0, 2.4);
    Hatch(img, -58, 1.98, 5.0, 3.6);
    Hatch(img, -66, 1.98, 5.0, 3.6);
    // the bridge under its canopy
    CockpitFloor(img, CANOPY, STERN, NOSE, 40);
    // the dark panel ahead of the bridge against the glare, and the nose cap
    img.Rect(X(70), Y(PI - 0.22), X(79), Y(PI + 0.22), {72, 74, 79, 255});
    img.Rect(X(NOSE - 2.5), 0, HULL_W, HULL_H, {120, 123, 128, 255});
    // the nose gear's doors in the tiles
    img.Frame(X(78), HULL_H - Y(0.18), X(88), HULL_H, 1.5, TILE_LINE);
    img.Frame(X(78), 0, X(88), Y(0.18), 1.5, TILE_LINE);
    // soot behind the stern
    for (int x = 0; x < (int)X(-86); x++) {
        Rgba soot = {40, 38, 36, 255};
        double f = 1 - x / X(-86);
        for (int y = 0; y < HULL_H; y++) img.Blend(x, y, soot, 0.6 * f * f);
    }
    return img;
}

// --------------------------------------------------------------
// The ducts: x round the duct, y along its profile (DuctV)
// --------------------------------------------------------------

Image EngineSkin() {
    const int w = 1024, h = 512;
    Image img(w, h, {160, 163, 168, 255});
    img.Mottle(64, 32, 0.04, 21);
    const double lip0 = h * 0.48, lip1 = h * 0.52;
    img.Rect(0, 0, w, lip0, {96, 99, 105, 255});  // the inner wall
    img.Rect(0, lip0, w, lip1, {205, 206, 210, 255});
    GridLines(img, 0, w / 16.0, false, 1.3, {110, 113, 118, 255});
    for (double z = DUCT_BACK; z < DUCT_FRONT; z += 3) {
        img.Rect(0, h * DuctV(z, true) - 0.6, w, h * DuctV(z, true) + 0.6, {70, 72, 76, 255});
        img.Rect(0, h * DuctV(z, false) - 0.6, w, h * DuctV(z, false) + 0.6, {110, 113, 118, 255});
    }
    // the rotor's plane, marked inside the duct; a band round the outside
    double rotor = h * DuctV((ROTOR_STBD.z + ROTOR_PORT.z) / 2, true);
    img.Rect(0, rotor - 6, w, rotor + 6, RED);
    img.Rect(0, rotor - 9, w, rotor - 7, {230, 230, 230, 255});
    img.Rect(0, rotor + 7, w, rotor + 9, {230, 230, 230, 255});
    img.Rect(0, h * DuctV(-25.5, false), w, h * DuctV(-24.5, false), NAVY);
    // heat towards the trailing edge
    for (int y = 0; y < h; y++) {
        double t = std::min(y, h - 1 - y) / (h * 0.12);
        if (t < 1)
            for (int x = 0; x < w; x++) img.Blend(x, y, {92, 70, 50, 255}, 0.7 * (1 - t));
    }
    return img;
}

Image WingSkinOfShip() {
    return WingSkin(1024, 1024, {HULL_GREY, {172, 175, 180, 255}, {140, 143, 148, 255}, {118, 121, 126, 255},
                                 {190, 193, 197, 255}, NAVY, 31});
}

Image CanopySkinOfShip() { return CanopySkin(512, 512, {{55, 58, 62, 255}, {40, 72, 92, 80}, 3, 2}); }

}  // namespace

std::vector<Skin> CorvaneSkins() {
    return {
        // file               format           painter
        {"Corvane_hull.dds",   DdsFormat::Dxt1, HullSkin},
        {"Corvane_wing.dds",   DdsFormat::Dxt1, WingSkinOfShip},
        {"Corvane_canopy.dds", DdsFormat::Dxt5, CanopySkinOfShip},
        {"Corvane_engine.dds", DdsFormat::Dxt1, EngineSkin},
    };
}

}  // namespace addon_assets
