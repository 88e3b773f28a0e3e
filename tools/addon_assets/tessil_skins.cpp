// The scout's skins: the fuselage's (panels, belly tiles, the cockpit's floor under its
// bubble, the anti-glare panel, the scout's name along both sides), the wings' and fins',
// the canopy's and the engine pods'.
#include <cmath>

#include "skins.h"
#include "tessil_shape.h"

namespace addon_assets {

namespace {

using namespace tessil;

const Rgba WHITE = {232, 234, 236, 255};
const Rgba PANEL_LINE = {168, 172, 178, 255};
const Rgba BELLY = {45, 52, 66, 255};
const Rgba BELLY_LINE = {70, 78, 94, 255};
const Rgba ORANGE = {230, 120, 30, 255};
const Rgba NAVY = {30, 48, 96, 255};

const int HULL_W = 1024, HULL_H = 512;
const double PX_PER_M_ALONG = HULL_W / (NOSE - TAIL);
const double PX_PER_M_ROUND = 62;  // near the widest line, where the markings are

double X(double z) { return (z - TAIL) / (NOSE - TAIL) * HULL_W; }
double Y(double angle) { return angle / (2 * PI) * HULL_H; }

void BothSides(Image &img, double z0, double z1, double a0, double a1, Rgba c) {
    img.Rect(X(z0), Y(a0), X(z1), Y(a1), c);
    img.Rect(X(z0), HULL_H - Y(a1), X(z1), HULL_H - Y(a0), c);
}

Image HullSkin() {
    Image img(HULL_W, HULL_H, WHITE);
    img.Mottle(48, 24, 0.025, 41);
    const double belly = 0.55;
    img.Rect(0, 0, HULL_W, Y(belly), BELLY);
    img.Rect(0, HULL_H - Y(belly), HULL_W, HULL_H, BELLY);
    for (double y = 0; y < Y(belly); y += 12) {
        img.Rect(0, y, HULL_W, y + 1, BELLY_LINE);
        img.Rect(0, HULL_H - y - 1, HULL_W, HULL_H - y, BELLY_LINE);
    }
    GridLines(img, X(-8.0), 0.8 * PX_PER_M_ALONG, false, 1.2, PANEL_LINE);
    GridLines(img, Y(belly), 24, true, 1.0, PANEL_LINE);
    // the stripes, the name and the number
    BothSides(img, -7.8, 7.2, 1.62, 1.72, ORANGE);
    BothSides(img, -7.8, 7.2, 1.75, 1.78, NAVY);
    const double letter = 0.75;  // [m] high
    SideText(img, "TESSIL", X(-3.2), Y(1.85), letter / 6 * PX_PER_M_ALONG, letter / 6 * PX_PER_M_ROUND, 6, NAVY);
    SideText(img, "TSL-07", X(-7.0), Y(1.85), 0.3 / 6 * PX_PER_M_ALONG, 0.3 / 6 * PX_PER_M_ROUND, 2.2, NAVY);
    // a hatch on either side behind the cockpit
    for (int side = 0; side < 2; side++) {
        double y = side == 0 ? Y(2.0) : HULL_H - Y(2.0);
        img.Frame(X(0.4), y - 22, X(1.5), y + 22, 1.6, {120, 124, 130, 255});
        img.Rect(X(1.25), y - 4, X(1.4), y + 4, {90, 94, 100, 255});
    }
    // the cockpit under its bubble, and the panel against the glare ahead of it
    CockpitFloor(img, CockpitCanopy(), TAIL, NOSE, 16);
    img.Rect(X(7.0), Y(PI - 0.5), X(8.7), Y(PI + 0.5), {52, 58, 70, 255});
    img.Rect(X(8.7), 0, HULL_W, HULL_H, {60, 66, 78, 255});
    return img;
}

// The pods: x along the pod from its tail to its front, y round it.
Image EngineSkin() {
    const int w = 512, h = 512;
    Image img(w, h, {150, 155, 162, 255});
    img.Mottle(32, 32, 0.04, 51);
    GridLines(img, 0, w / 12.0, false, 1.2, {110, 114, 120, 255});
    GridLines(img, 0, h / 8.0, true, 1.2, {110, 114, 120, 255});
    img.Rect(0, 0, w * 0.08, h, {72, 64, 58, 255});     // heat at the tail
    img.Rect(w * 0.94, 0, w, h, ORANGE);                // the intake's lip
    img.Rect(0, h * 0.48, w * 0.94, h * 0.52, NAVY);    // along the top
    return img;
}

Image WingSkinOfScout() {
    return WingSkin(1024, 512, {WHITE, {60, 68, 84, 255}, {170, 174, 180, 255}, {110, 115, 125, 255},
                                {215, 218, 222, 255}, ORANGE, 61});
}

Image CanopySkinOfScout() { return CanopySkin(512, 512, {{45, 50, 60, 255}, {50, 80, 100, 80}, 1, 1}); }

}  // namespace

std::vector<Skin> TessilSkins() {
    return {
        // file              format           painter
        {"Tessil_hull.dds",   DdsFormat::Dxt1, HullSkin},
        {"Tessil_wing.dds",   DdsFormat::Dxt1, WingSkinOfScout},
        {"Tessil_canopy.dds", DdsFormat::Dxt5, CanopySkinOfScout},
        {"Tessil_engine.dds", DdsFormat::Dxt1, EngineSkin},
    };
}

}  // namespace addon_assets
