#include "strobe_texture.h"

#include <cmath>

namespace addon_assets {

const StrobeColour STROBE_COLOURS[4] = {
    // name               r    g    b
    {"KRV_Strobe_Red",   255,  40,  30},
    {"KRV_Strobe_Green",  40, 255,  60},
    {"KRV_Strobe_White", 255, 255, 255},
    {"KRV_Strobe_Blue",   50, 100, 255},
};

Image StrobeImage(const StrobeColour &c, int size) {
    Image image(size, size, {0, 0, 0, 0});
    // Brightness and alpha fall smoothly from full at the centre to nothing at the edge.
    const double radius = size / 2.0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            double r = std::sqrt(dx * dx + dy * dy) / radius;
            double f = r >= 1 ? 0 : std::pow(std::cos(r * 1.5707963267949), 2);
            if (x == size / 2 && y == size / 2) f = 1;  // the centre pixel is the lamp itself
            Rgba p = {(std::uint8_t)std::lround(c.r * f), (std::uint8_t)std::lround(c.g * f),
                      (std::uint8_t)std::lround(c.b * f), (std::uint8_t)std::lround(255 * f)};
            image.Set(x, y, p);
        }
    return image;
}

}  // namespace addon_assets
