// The craft's skins as the simulator loads them from Textures/: DirectDraw Surfaces with a
// sane header and every mipmap level, block-compressed (DXT1, DXT5 where the alpha matters)
// so that the blocks decode to the colours the skin was painted in, within what block
// compression loses. The decoder is the test's own.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bench_fixture.h"
#include "skins.h"

namespace {

using addon_assets::DdsFormat;
using addon_assets::Image;
using addon_assets::Skin;

// Builds a little-endian value by starting at the highest byte and shifting it up, so the bytes 7C
// 00 00 00 give 124. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended
// into the bits above. The index is unchecked: four bytes must exist from `at` on.
std::uint32_t U32(const std::string &b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | (unsigned char)b[at + i];
    return v;
}

// Blocks cover 4 x 4 pixels and partial ones count whole, so a 1 x 1 level still takes a full
// block. A 512 x 512 DXT1 level is 128 * 128 * 8 = 131072 bytes.
size_t LevelBytes(std::uint32_t w, std::uint32_t h, DdsFormat f) {
    return (size_t)std::max(1u, (w + 3) / 4) * std::max(1u, (h + 3) / 4) * (f == DdsFormat::Dxt1 ? 8 : 16);
}

// A decoded level: r g b a per pixel.
std::vector<std::uint8_t> Decode(const std::string &b, size_t at, int w, int h, DdsFormat f) {
    std::vector<std::uint8_t> out((size_t)w * h * 4);
    const int bw = std::max(1, (w + 3) / 4), bh = std::max(1, (h + 3) / 4);
    for (int by = 0; by < bh; by++)
        for (int bx = 0; bx < bw; bx++) {
            const unsigned char *block = (const unsigned char *)b.data() + at;
            // Blocks lie row by row without padding, so stepping by the block size is enough.
            // Nothing here checks the end of the data; the caller must have checked the size.
            at += f == DdsFormat::Dxt1 ? 8 : 16;
            std::uint8_t alpha[16];
            std::fill(alpha, alpha + 16, 255);
            if (f == DdsFormat::Dxt5) {
                int a0 = block[0], a1 = block[1], levels[8] = {a0, a1};
                // The order of the two end values selects the table. With a0 > a1 six values are
                // interpolated: 255 and 0 give 218 at k = 2. Otherwise four are, and the last two
                // entries are fixed at 0 and 255.
                for (int k = 2; k < 8; k++)
                    levels[k] = a0 > a1 ? ((8 - k) * a0 + (k - 1) * a1) / 7
                                : k < 6 ? ((6 - k) * a0 + (k - 1) * a1) / 5
                                        : (k == 6 ? 0 : 255);
                std::uint64_t bits = 0;
                // Sixteen 3-bit indices fill these 48 bits, the first pixel in the lowest ones.
                for (int k = 0; k < 6; k++) bits |= (std::uint64_t)block[2 + k] << (8 * k);
                for (int p = 0; p < 16; p++) alpha[p] = (std::uint8_t)levels[(bits >> (3 * p)) & 7];
                // The colour half of a DXT5 block is laid out like a whole DXT1 block, so the code
                // below serves both.
                block += 8;
            }
            unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
            int rgb[4][4];
            auto expand = [](unsigned c, int *o) {
                // Scales 5-6-5 colour to the full byte range, rounding down: 31 becomes 255, and
                // 16 becomes 131.
                o[0] = ((c >> 11) & 31) * 255 / 31;
                o[1] = ((c >> 5) & 63) * 255 / 63;
                o[2] = (c & 31) * 255 / 31;
                o[3] = 255;
            };
            expand(c0, rgb[0]);
            expand(c1, rgb[1]);
            // In DXT1, c0 <= c1 means three colours plus transparent black; DXT5 colour blocks
            // have four colours in either order.
            bool four = f != DdsFormat::Dxt1 || c0 > c1;
            for (int k = 0; k < 3; k++) {
                rgb[2][k] = four ? (2 * rgb[0][k] + rgb[1][k]) / 3 : (rgb[0][k] + rgb[1][k]) / 2;
                rgb[3][k] = four ? (rgb[0][k] + 2 * rgb[1][k]) / 3 : 0;
            }
            rgb[2][3] = 255;
            rgb[3][3] = four ? 255 : 0;
            // The top byte is widened before the shift, since as an int it could run into the sign
            // bit.
            std::uint32_t idx = block[4] | block[5] << 8 | block[6] << 16 | (std::uint32_t)block[7] << 24;
            for (int p = 0; p < 16; p++) {
                int x = bx * 4 + p % 4, y = by * 4 + p / 4;
                // Blocks at the right and bottom edges may reach past the image; those pixels are
                // dropped.
                if (x >= w || y >= h) continue;
                const int *c = rgb[(idx >> (2 * p)) & 3];
                std::uint8_t *o = &out[((size_t)y * w + x) * 4];
                o[0] = (std::uint8_t)c[0];
                o[1] = (std::uint8_t)c[1];
                o[2] = (std::uint8_t)c[2];
                o[3] = f == DdsFormat::Dxt5 ? alpha[p] : (std::uint8_t)c[3];
            }
        }
    return out;
}

struct SkinCase {
    std::string craft;
    Skin skin;
};

std::vector<SkinCase> AllSkins() {
    std::vector<SkinCase> out;
    for (const Skin &s : addon_assets::CorvaneSkins()) out.push_back({"Corvane", s});
    for (const Skin &s : addon_assets::TessilSkins()) out.push_back({"Tessil", s});
    return out;
}

// GoogleTest finds this overload by argument lookup and shows the file name as the parameter's
// value.
void PrintTo(const SkinCase &c, std::ostream *os) { *os << c.skin.file; }

class CraftSkin : public ::testing::TestWithParam<SkinCase> {};

TEST_P(CraftSkin, DecodesToThePaintedColours) {
    const Skin &skin = GetParam().skin;
    const Image painted = skin.paint();
    const std::string b = ReadBytes(std::string(VB_ROOT) + "/Textures/" + skin.file);
    // Fatal, because the header fields below are read unchecked: 4 bytes of magic and 124 of
    // header.
    ASSERT_GE(b.size(), 128u);
    EXPECT_EQ(b.substr(0, 4), "DDS ");
    EXPECT_EQ(U32(b, 4), 124u);                   // header size
    // Masked, so that further flags may be set without failing.
    EXPECT_EQ(U32(b, 8) & 0xA1007u, 0xA1007u);    // caps, height, width, pixel format, mipmap count, linear size
    const std::uint32_t h = U32(b, 12), w = U32(b, 16), levels = U32(b, 28);
    EXPECT_EQ((int)w, painted.Width());
    EXPECT_EQ((int)h, painted.Height());
    EXPECT_GE(std::min(w, h), 512u) << "a skin of at least 512 x 512";
    EXPECT_EQ(U32(b, 20), LevelBytes(w, h, skin.format));  // linear size of the first level
    EXPECT_EQ(U32(b, 76), 32u);                   // pixel format size
    EXPECT_EQ(U32(b, 80), 0x4u);                  // a four-character code
    EXPECT_EQ(b.substr(84, 4), skin.format == DdsFormat::Dxt1 ? "DXT1" : "DXT5");
    EXPECT_EQ(U32(b, 108) & 0x401008u, 0x401008u);  // texture, mipmaps, complex
    // The longer side decides the count: 512 needs 10 levels, 512 down to 1.
    std::uint32_t expected_levels = 1;
    while ((std::max(w, h) >> (expected_levels - 1)) > 1) expected_levels++;
    EXPECT_EQ(levels, expected_levels) << "every level down to one pixel";
    size_t size = 128;
    // The shorter side reaches zero first in an oblong skin, hence the clamp to one pixel.
    for (std::uint32_t l = 0; l < levels; l++) size += LevelBytes(std::max(1u, w >> l), std::max(1u, h >> l), skin.format);
    // Fatal, because Decode reads the blocks without bounds checks.
    ASSERT_EQ(b.size(), size);

    // the first level against the painting: close everywhere but at a few sharp edges
    std::vector<std::uint8_t> got = Decode(b, 128, (int)w, (int)h, skin.format);
    const std::vector<std::uint8_t> &want = painted.Pixels();
    double sum[4] = {0, 0, 0, 0};
    size_t off = 0;
    int worst_alpha = 0;
    for (size_t i = 0; i < want.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 4; k++) {
            int d = std::abs(got[i + k] - want[i + k]);
            sum[k] += d;
            if (k < 3) worst = std::max(worst, d);
        }
        worst_alpha = std::max(worst_alpha, std::abs(got[i + 3] - want[i + 3]));
        // Counts a pixel once, however many of its colour channels are off; alpha is judged
        // separately.
        off += worst > 48;
    }
    const double pixels = (double)w * h;
    for (int k = 0; k < 3; k++) EXPECT_LT(sum[k] / pixels, 3.0) << "channel " << k;
    EXPECT_LT(off / pixels, 0.01) << "pixels off by more than 48 in a channel";
    if (skin.format == DdsFormat::Dxt5) {
        EXPECT_LT(sum[3] / pixels, 2.0) << "alpha";
        EXPECT_LE(worst_alpha, 24) << "alpha";
    } else {
        // A DXT1 pixel decodes to alpha 255 or 0 only, so no tolerance is needed: one stray
        // transparent pixel in an opaque skin fails.
        EXPECT_EQ(worst_alpha, 0) << "an opaque skin";
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, CraftSkin, ::testing::ValuesIn(AllSkins()),
                         [](const ::testing::TestParamInfo<SkinCase> &i) {
                             std::string n = i.param.skin.file;
                             // Cut at the first dot, since GoogleTest allows only letters, digits
                             // and underscores in these names. They must also be unique, so two
                             // skins may not differ in extension alone.
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
