/*
 * Turns the bytes of a DirectDraw Surface into an image of four bytes a texel, red, green, blue
 * and alpha. ParseDds checks the header first, then takes one of two paths: compressed files are
 * decoded in blocks of 4 by 4 texels, others texel by texel through the channel masks. Each path
 * compares the file's size with what the dimensions call for before it reads any texel, since the
 * helpers index the bytes without checks of their own. Problems are thrown as BenchError with the
 * path in front.
 */
#include "dds_image.h"

#include "vesselbench/error.h"
#include "vesselbench/scenario.h"

namespace vbcli {

namespace {

const size_t HEADER_END = 128;  // "DDS " and the 124-byte header
const std::uint32_t PF_ALPHAPIXELS = 0x1, PF_FOURCC = 0x4, PF_RGB = 0x40, PF_LUMINANCE = 0x20000;
const int MAX_SIDE = 16384;  // texels: what the simulator's graphics take

// Reads a little-endian 32-bit value; the caller must make sure that at + 3 lies inside b. The
// casts to unsigned char keep bytes of 0x80 and above from being sign-extended over the higher
// ones.
std::uint32_t Word(const std::string &b, size_t at) {
    return (std::uint32_t)(unsigned char)b[at] | (std::uint32_t)(unsigned char)b[at + 1] << 8 |
           (std::uint32_t)(unsigned char)b[at + 2] << 16 | (std::uint32_t)(unsigned char)b[at + 3] << 24;
}

// A channel by its mask, scaled to 0..255.
std::uint8_t Channel(std::uint32_t texel, std::uint32_t mask) {
    // An absent channel reads as 0, and without this return the search for the lowest set bit
    // would not end.
    if (!mask) return 0;
    // For the mask 0xF800 the loops give shift 11 and bits 5, so top is 31 and a channel value of
    // 16 becomes 16 * 255 / 31 = 131.
    int shift = 0, bits = 0;
    while (!((mask >> shift) & 1)) shift++;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) bits++;
    std::uint64_t top = (1ull << bits) - 1;
    return (std::uint8_t)(((texel & mask) >> shift) * 255 / top);
}

// Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so that full scale reaches
// 255: red 31 gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
void Colour565(std::uint16_t c, int rgb[3]) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The colour half of a block: two 5:6:5 end colours and 2-bit indices, texel 0 in the
// lowest bits. With three_colour (DXT1 where the first end is not the greater), index 2
// is the mean and index 3 transparent black.
void ColourBlock(const std::string &b, size_t at, bool dxt1, std::uint8_t out[16][4]) {
    std::uint16_t c0 = (std::uint16_t)((unsigned char)b[at] | (unsigned char)b[at + 1] << 8);
    std::uint16_t c1 = (std::uint16_t)((unsigned char)b[at + 2] | (unsigned char)b[at + 3] << 8);
    int p[4][4];
    Colour565(c0, p[0]);
    Colour565(c1, p[1]);
    // The order of the two end colours selects the mode, and equal ends count as three-colour.
    // DXT3 and DXT5 pass dxt1 as false and keep four colours whatever the order.
    bool three_colour = dxt1 && c0 <= c1;
    for (int k = 0; k < 3; k++) {
        if (three_colour) {
            p[2][k] = (p[0][k] + p[1][k]) / 2;
            p[3][k] = 0;
        } else {
            // Integer thirds between the ends: 255 and 0 give 170 and 85.
            p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
            p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
        }
    }
    for (int i = 0; i < 4; i++) p[i][3] = 255;
    if (three_colour) p[3][3] = 0;
    std::uint32_t idx = Word(b, at + 4);
    for (int t = 0; t < 16; t++) {
        // Texels run row by row, two bits each, so texel 5 (second row, second column) takes bits
        // 10 and 11.
        const int *c = p[(idx >> (2 * t)) & 3];
        for (int k = 0; k < 4; k++) out[t][k] = (std::uint8_t)c[k];
    }
}

// DXT5's alpha half: two end values and 3-bit indices over six bytes.
void InterpolatedAlpha(const std::string &b, size_t at, std::uint8_t out[16][4]) {
    int a0 = (unsigned char)b[at], a1 = (unsigned char)b[at + 1];
    int a[8] = {a0, a1};
    // The order of the ends selects the ramp. With 255 and 0, six steps lie between them, from 218
    // down to 36; otherwise there are four steps, and the last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; i++) a[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i <= 4; i++) a[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // The six bytes are joined into one 48-bit number because indices straddle bytes: texel 2
    // takes bits 6 to 8.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; i++) bits |= (std::uint64_t)(unsigned char)b[at + 2 + i] << (8 * i);
    for (int t = 0; t < 16; t++) out[t][3] = (std::uint8_t)a[(bits >> (3 * t)) & 7];
}

}  // namespace

// The path is used only in error messages; the texels come from b alone.
Image ParseDds(const std::string &path, const std::string &b) {
    if (b.size() < 4 || b.compare(0, 4, "DDS ") != 0)
        throw vbench::BenchError(path, "not a DirectDraw Surface (it does not start with \"DDS \")");
    // From here on the header fields can be read without further size checks.
    if (b.size() < HEADER_END) throw vbench::BenchError(path, "the file ends inside its 124-byte header");
    if (Word(b, 4) != 124 || Word(b, 76) != 32)
        throw vbench::BenchError(path, "the header does not give its size as 124 and the pixel format's as 32");
    Image im;
    std::uint32_t height = Word(b, 12), width = Word(b, 16);
    // Checked while still unsigned, so that a huge value cannot turn negative in the casts below.
    // The limit also keeps the buffer to at most 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        throw vbench::BenchError(path, "an image of " + std::to_string(width) + " by " + std::to_string(height) +
                                           " texels (1 to " + std::to_string(MAX_SIDE) + " a side)");
    im.width = (int)width;
    im.height = (int)height;
    im.rgba.assign((size_t)width * height * 4, 255);
    std::uint32_t pf = Word(b, 80);
    const size_t data = HEADER_END;
    if (pf & PF_FOURCC) {
        std::string code = b.substr(84, 4);
        if (code != "DXT1" && code != "DXT3" && code != "DXT5")
            throw vbench::BenchError(path, "compressed as \"" + code + "\"; the bench reads DXT1, DXT3 and DXT5");
        size_t block = code == "DXT1" ? 8 : 16;
        // Rounded up, as a partly used block is stored whole: a width of 5 takes 2 blocks.
        size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
        if (b.size() < data + bw * bh * block) throw vbench::BenchError(path, "the file ends inside its " + code + " blocks");
        for (size_t by = 0; by < bh; by++)
            for (size_t bx = 0; bx < bw; bx++) {
                size_t at = data + (by * bw + bx) * block;
                std::uint8_t texels[16][4];
                // In the 16-byte blocks the alpha half comes first and the colours start at byte
                // 8. This call also sets alpha, so the DXT3 and DXT5 steps must follow it.
                ColourBlock(b, code == "DXT1" ? at : at + 8, code == "DXT1", texels);
                if (code == "DXT3")
                    for (int t = 0; t < 16; t++) {
                        // Four bits of alpha a texel, low half of the byte first: texel 5 is the
                        // high half of byte 2. Multiplying by 17 maps 15 to 255.
                        int nibble = ((unsigned char)b[at + t / 2] >> (4 * (t % 2))) & 15;
                        texels[t][3] = (std::uint8_t)(nibble * 17);
                    }
                if (code == "DXT5") InterpolatedAlpha(b, at, texels);
                for (int t = 0; t < 16; t++) {
                    size_t x = bx * 4 + t % 4, y = by * 4 + t / 4;
                    // Blocks at the right and bottom edges can reach past the image; their surplus
                    // texels are dropped.
                    if (x >= width || y >= height) continue;
                    for (int k = 0; k < 4; k++) im.rgba[4 * (y * width + x) + k] = texels[t][k];
                }
            }
    } else if (pf & (PF_RGB | PF_LUMINANCE)) {
        std::uint32_t bits = Word(b, 88);
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            throw vbench::BenchError(path, std::to_string(bits) + " bits a texel; the bench reads 8, 16, 24 and 32");
        // The alpha mask counts only when the flag announces it; otherwise it stays 0 and the
        // texels come out opaque.
        std::uint32_t rm = Word(b, 92), gm = Word(b, 96), bm = Word(b, 100), am = (pf & PF_ALPHAPIXELS) ? Word(b, 104) : 0;
        // Rows are taken as tightly packed, with a pitch computed from the width and not read from
        // the header.
        size_t bytes = bits / 8, pitch = width * bytes;
        if (b.size() < data + pitch * height) throw vbench::BenchError(path, "the file ends inside its texels");
        for (size_t y = 0; y < height; y++)
            for (size_t x = 0; x < width; x++) {
                std::uint32_t t = 0;
                for (size_t k = 0; k < bytes; k++) t |= (std::uint32_t)(unsigned char)b[data + y * pitch + x * bytes + k] << (8 * k);
                std::uint8_t *o = &im.rgba[4 * (y * width + x)];
                bool grey = (pf & PF_LUMINANCE) != 0;
                o[0] = Channel(t, rm);
                // A luminance file has its one channel under the red mask, which is copied to
                // green and blue.
                o[1] = grey ? o[0] : Channel(t, gm);
                o[2] = grey ? o[0] : Channel(t, bm);
                o[3] = am ? Channel(t, am) : 255;
            }
    } else {
        throw vbench::BenchError(path, "a pixel format that is neither RGB nor compressed (flags " + std::to_string(pf) + ")");
    }
    // A single texel below full alpha is enough to mark the whole image as translucent.
    for (size_t i = 3; i < im.rgba.size(); i += 4) im.translucent = im.translucent || im.rgba[i] < 255;
    return im;
}

Image ReadDds(const std::string &path) { return ParseDds(path, vbench::ReadFile(path)); }

}  // namespace vbcli
