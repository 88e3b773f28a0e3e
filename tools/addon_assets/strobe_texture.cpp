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

namespace {

const std::uint32_t HEADER_SIZE = 124;
const std::uint32_t DDSD_CAPS_HEIGHT_WIDTH_PITCH_PIXELFORMAT = 0x100F;
const std::uint32_t PIXELFORMAT_SIZE = 32;
const std::uint32_t DDPF_RGB_ALPHA = 0x41;
const std::uint32_t DDSCAPS_TEXTURE = 0x1000;

void Put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back((std::uint8_t)(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> StrobeTexture(const StrobeColour &c, int size) {
    std::vector<std::uint8_t> out = {'D', 'D', 'S', ' '};
    const std::uint32_t n = (std::uint32_t)size;
    Put32(out, HEADER_SIZE);
    Put32(out, DDSD_CAPS_HEIGHT_WIDTH_PITCH_PIXELFORMAT);
    Put32(out, n);      // height
    Put32(out, n);      // width
    Put32(out, n * 4);  // pitch
    Put32(out, 0);      // depth
    Put32(out, 0);      // mipmap count
    for (int i = 0; i < 11; i++) Put32(out, 0);
    Put32(out, PIXELFORMAT_SIZE);
    Put32(out, DDPF_RGB_ALPHA);
    Put32(out, 0);  // no four-character code
    Put32(out, 32);
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, DDSCAPS_TEXTURE);
    for (int i = 0; i < 4; i++) Put32(out, 0);  // caps2, caps3, caps4, reserved

    // Brightness and alpha fall smoothly from full at the centre to nothing at the edge.
    const double radius = size / 2.0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            double r = std::sqrt(dx * dx + dy * dy) / radius;
            double f = r >= 1 ? 0 : std::pow(std::cos(r * 1.5707963267949), 2);
            if (x == size / 2 && y == size / 2) f = 1;  // the centre pixel is the lamp itself
            out.push_back((std::uint8_t)std::lround(c.b * f));
            out.push_back((std::uint8_t)std::lround(c.g * f));
            out.push_back((std::uint8_t)std::lround(c.r * f));
            out.push_back((std::uint8_t)std::lround(255 * f));
        }
    return out;
}

}  // namespace addon_assets
