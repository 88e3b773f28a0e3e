// Images as DirectDraw Surface files the simulator loads: "DDS ", the 124-byte header, then
// the pixels. Skins are block-compressed by libsquish (DXT1 where they are opaque, DXT5
// where their alpha matters) with every mipmap level down to one pixel, so that a distant
// craft does not shimmer; the lamp textures are plain 32-bit pixels.
#ifndef ADDON_ASSETS_DDS_FILE_H
#define ADDON_ASSETS_DDS_FILE_H

#include <cstdint>
#include <vector>

#include "painter.h"

namespace addon_assets {

enum class DdsFormat { Dxt1, Dxt5 };

std::vector<std::uint8_t> CompressedDds(const Image &image, DdsFormat format);
std::vector<std::uint8_t> UncompressedDds(const Image &image);  // B G R A, one level

}  // namespace addon_assets

#endif
