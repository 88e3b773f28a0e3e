// The lamp textures: a soft round spot of the lamp's colour on black, so that it looks
// right blended additively or by alpha; written as uncompressed 32-bit DirectDraw Surfaces.
#ifndef ADDON_ASSETS_STROBE_TEXTURE_H
#define ADDON_ASSETS_STROBE_TEXTURE_H

#include <cstdint>

#include "painter.h"

namespace addon_assets {

struct StrobeColour {
    const char *name;  // Textures/NAME.dds
    std::uint8_t r, g, b;
};

extern const StrobeColour STROBE_COLOURS[4];

Image StrobeImage(const StrobeColour &colour, int size);

}  // namespace addon_assets

#endif
