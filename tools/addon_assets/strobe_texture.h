// The lamp textures: a soft round spot of the lamp's colour on black, as an uncompressed
// 32-bit DirectDraw Surface, so that it looks right blended additively or by alpha.
#ifndef ADDON_ASSETS_STROBE_TEXTURE_H
#define ADDON_ASSETS_STROBE_TEXTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace addon_assets {

struct StrobeColour {
    const char *name;  // Textures/NAME.dds
    std::uint8_t r, g, b;
};

extern const StrobeColour STROBE_COLOURS[4];

// The file's bytes: "DDS ", the 124-byte header, then width x height pixels as B G R A.
std::vector<std::uint8_t> StrobeTexture(const StrobeColour &colour, int size);

}  // namespace addon_assets

#endif
