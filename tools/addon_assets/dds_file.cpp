/*
 * Builds the bytes of a DDS file in memory and leaves the writing to the caller. Each public
 * function fills a Header to suit its pixel layout, has Start lay it out as the file's leading 128
 * bytes, and appends the pixels behind it. The header's flags, sizes and masks must therefore
 * agree with the pixel bytes that follow.
 */
#include "dds_file.h"

#include <squish.h>

namespace addon_assets {

namespace {

const std::uint32_t HEADER_SIZE = 124;
const std::uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                    DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
const std::uint32_t PIXELFORMAT_SIZE = 32;
const std::uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40;
const std::uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;

// Low byte first whatever the host's byte order: 124 goes out as 7C 00 00 00.
void Put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back((std::uint8_t)(v >> (8 * i)));
}

// The words that differ between the two kinds of file. Both callers start from Header h{}, so a
// field they leave alone is written as zero.
struct Header {
    std::uint32_t flags, height, width, pitch_or_size, mipmaps;
    std::uint32_t pf_flags, fourcc, bits, masks[4];
    std::uint32_t caps;
};

// The order of the calls is the file's layout. After the 4 magic bytes come 31 words, 124 bytes in
// all, so a word added or dropped here would shift the pixels.
std::vector<std::uint8_t> Start(const Header &h) {
    std::vector<std::uint8_t> out = {'D', 'D', 'S', ' '};
    Put32(out, HEADER_SIZE);
    Put32(out, h.flags);
    Put32(out, h.height);
    Put32(out, h.width);
    Put32(out, h.pitch_or_size);
    Put32(out, 0);  // depth
    Put32(out, h.mipmaps);
    for (int i = 0; i < 11; i++) Put32(out, 0);
    Put32(out, PIXELFORMAT_SIZE);
    Put32(out, h.pf_flags);
    Put32(out, h.fourcc);
    Put32(out, h.bits);
    for (std::uint32_t m : h.masks) Put32(out, m);
    Put32(out, h.caps);
    for (int i = 0; i < 4; i++) Put32(out, 0);  // caps2, caps3, caps4, reserved
    return out;
}

// The first letter lands in the lowest byte, so Put32 writes the letters in reading order.
std::uint32_t FourCc(const char *s) {
    return (std::uint32_t)s[0] | (std::uint32_t)s[1] << 8 | (std::uint32_t)s[2] << 16 | (std::uint32_t)s[3] << 24;
}

}  // namespace

std::vector<std::uint8_t> CompressedDds(const Image &image, DdsFormat format) {
    // Sizing and compression must use the same flags, or the blocks would not fit their buffer.
    const int flags = (format == DdsFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5) | squish::kColourClusterFit;
    // Each level is made from the one before it; a 2048 by 1024 skin gives 12.
    std::vector<Image> levels = {image};
    while (levels.back().Width() > 1 || levels.back().Height() > 1) levels.push_back(levels.back().Half());
    Header h{};
    h.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT | DDSD_LINEARSIZE;
    h.height = (std::uint32_t)image.Height();
    h.width = (std::uint32_t)image.Width();
    // The size of the largest level alone, not of the whole chain.
    h.pitch_or_size = (std::uint32_t)squish::GetStorageRequirements(image.Width(), image.Height(), flags);
    h.mipmaps = (std::uint32_t)levels.size();
    h.pf_flags = DDPF_FOURCC;
    h.fourcc = FourCc(format == DdsFormat::Dxt1 ? "DXT1" : "DXT5");
    h.caps = DDSCAPS_COMPLEX | DDSCAPS_MIPMAP | DDSCAPS_TEXTURE;
    std::vector<std::uint8_t> out = Start(h);
    for (const Image &level : levels) {
        // Blocks cover 4 by 4 pixels, so even the 1 by 1 level takes a whole one: 8 bytes in DXT1,
        // 16 in DXT5.
        std::vector<std::uint8_t> blocks((size_t)squish::GetStorageRequirements(level.Width(), level.Height(), flags));
        squish::CompressImage(level.Pixels().data(), level.Width(), level.Height(), blocks.data(), flags);
        out.insert(out.end(), blocks.begin(), blocks.end());
    }
    return out;
}

std::vector<std::uint8_t> UncompressedDds(const Image &image) {
    Header h{};
    h.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    h.height = (std::uint32_t)image.Height();
    h.width = (std::uint32_t)image.Width();
    h.pitch_or_size = (std::uint32_t)image.Width() * 4;
    h.pf_flags = DDPF_RGB | DDPF_ALPHAPIXELS;
    h.bits = 32;
    // The masks apply to a little-endian word: red in bits 16 to 23 is the third byte of a pixel,
    // which is where the loop below puts it.
    h.masks[0] = 0x00FF0000;
    h.masks[1] = 0x0000FF00;
    h.masks[2] = 0x000000FF;
    h.masks[3] = 0xFF000000;
    h.caps = DDSCAPS_TEXTURE;
    std::vector<std::uint8_t> out = Start(h);
    const std::vector<std::uint8_t> &p = image.Pixels();
    for (size_t i = 0; i < p.size(); i += 4) {
        out.push_back(p[i + 2]);
        out.push_back(p[i + 1]);
        out.push_back(p[i]);
        out.push_back(p[i + 3]);
    }
    return out;
}

}  // namespace addon_assets
