#include "skins.h"

#include <algorithm>
#include <cmath>

namespace addon_assets {

std::vector<std::string> SkinFiles(const std::vector<Skin> &skins) {
    std::vector<std::string> out;
    for (const Skin &s : skins) out.push_back(s.file);
    return out;
}

void GridLines(Image &image, double first, double step, bool along_x, double width, Rgba c) {
    double end = along_x ? image.Height() : image.Width();
    for (double p = first; p < end; p += step) {
        if (along_x)
            image.Rect(0, p - width / 2, image.Width(), p + width / 2, c);
        else
            image.Rect(p - width / 2, 0, p + width / 2, image.Height(), c);
    }
}

void SideText(Image &image, const std::string &text, double x_centre, double v, double unit_x, double unit_y,
              double width, Rgba c) {
    double half = TextUnits(text) / 2 * unit_x;
    // starboard: the letters' tops point towards larger rows (up the side), the bow is to the
    // right; port: tops towards smaller rows, the bow to the left
    image.Text(text, {x_centre - half, v}, {unit_x, 0}, {0, unit_y}, width, c);
    image.Text(text, {x_centre + half, image.Height() - v}, {-unit_x, 0}, {0, -unit_y}, width, c);
}

void CockpitFloor(Image &img, const Canopy &c, double z0, double z1, int lights) {
    const Rgba CONSOLE = {48, 50, 55, 255};
    const Rgba LIGHTS[3] = {{220, 60, 40, 255}, {60, 200, 90, 255}, {230, 200, 80, 255}};
    auto x_of = [&](double z) { return (z - z0) / (z1 - z0) * img.Width(); };
    auto y_of = [&](double angle) { return angle / (2 * PI) * img.Height(); };
    for (int y = 0; y < img.Height(); y++)
        for (int x = (int)x_of(c.z0); x < (int)x_of(c.z1); x++) {
            double z = z0 + (x + 0.5) / img.Width() * (z1 - z0), angle = 2 * PI * (y + 0.5) / img.Height();
            double reach = CanopyReach(c, z, angle);
            if (reach < 0.92) img.Blend(x, y, CONSOLE, std::min(1.0, (0.92 - reach) * 20));
        }
    // scattered over the inner half of the oval, from a fixed pattern
    for (int k = 0; k < lights; k++) {
        double u = ((k * 37) % 101) / 100.0 - 0.5, v = ((k * 53) % 97) / 96.0 - 0.5;
        double z = (c.z0 + c.z1) / 2 + u * (c.z1 - c.z0) * 0.8, angle = c.centre_angle + v * c.half_angle;
        img.Rect(x_of(z), y_of(angle), x_of(z) + 3, y_of(angle) + 2, LIGHTS[k % 3]);
    }
}

Image WingSkin(int w, int h, const WingScheme &s) {
    Image img(w, h, s.base);
    img.Rect(0, h / 2.0, w, h, s.lower);
    img.Mottle(w / 12, h / 16, 0.03, s.seed);
    // leading edges: a metal strip round the nose of the section
    img.Rect(0, 0, w, h * 0.03, s.edge);
    img.Rect(0, h * 0.97, w, h, s.edge);
    // ribs along the chord, spars along the span
    GridLines(img, w / 12.0, w / 12.0, false, 1.5, s.line);
    for (double c : {0.25, 0.5, 0.75}) {
        img.Rect(0, h * 0.5 * c - 0.75, w, h * 0.5 * c + 0.75, s.line);
        img.Rect(0, h * (1 - 0.5 * c) - 0.75, w, h * (1 - 0.5 * c) + 0.75, s.line);
    }
    // the control surfaces along the trailing edge, on both sides
    for (double y0 : {h * 0.4, h * 0.5}) {
        double y1 = y0 + h * 0.1;
        img.Rect(w * 0.18, y0, w * 0.9, y1, s.flap);
        img.Frame(w * 0.18, y0, w * 0.9, y1, 2.0, s.line);
        img.Line({w * 0.54, y0}, {w * 0.54, y1}, 2.0, s.line);
    }
    // a band near the tip, and chevrons pointing forward on the upper side
    img.Rect(w * 0.93, 0, w * 0.97, h / 2.0, s.stripe);
    for (int k = 0; k < 3; k++) {
        double x = w * (0.58 + 0.06 * k);
        img.Line({x, h * 0.12}, {x + w * 0.03, h * 0.2}, 5, s.stripe);
        img.Line({x + w * 0.03, h * 0.2}, {x, h * 0.28}, 5, s.stripe);
    }
    return img;
}

Image CanopySkin(int w, int h, const CanopyScheme &s) {
    Image img(w, h, s.pane);
    const double rim = 0.07;
    img.Rect(0, 0, w, h * rim, s.frame);
    img.Rect(0, h * (1 - rim), w, h, s.frame);
    img.Rect(0, 0, w * rim, h, s.frame);
    img.Rect(w * (1 - rim), 0, w, h, s.frame);
    for (int k = 1; k <= s.bars_across; k++) {
        double x = w * k / (s.bars_across + 1.0);
        img.Rect(x - w * 0.012, 0, x + w * 0.012, h, s.frame);
    }
    for (int k = 1; k <= s.bars_along; k++) {
        double y = h * k / (s.bars_along + 1.0);
        img.Rect(0, y - h * 0.012, w, y + h * 0.012, s.frame);
    }
    return img;
}

}  // namespace addon_assets
