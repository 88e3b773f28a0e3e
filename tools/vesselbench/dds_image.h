// Textures as the simulator reads them: DirectDraw Surface files, their first and largest
// image, uncompressed (by its bit masks) or compressed in blocks of 4 by 4 texels (DXT1,
// DXT3, DXT5), decoded to 8-bit RGBA.
#ifndef VESSELBENCH_TOOL_DDS_IMAGE_H
#define VESSELBENCH_TOOL_DDS_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace vbcli {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a texel
    bool translucent = false;        // some texel has an alpha below 255
    const std::uint8_t *At(int x, int y) const { return &rgba[4 * ((size_t)y * width + x)]; }
};

// Throws BenchError naming the file and what in it the simulator could not read.
Image ParseDds(const std::string &path, const std::string &bytes);
Image ReadDds(const std::string &path);

}  // namespace vbcli

#endif
