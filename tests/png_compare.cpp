// png_compare A.png B.png: whether two renders of one picture agree but for rounding:
// the same size, and no more than a few pixels that differ by more than a little.
// Exit status 0 when they agree, 1 when not (with what differs), 2 for a bad command.
#include <cstdio>
#include <cstdlib>

#include "png_picture.h"

namespace {

const int CHANNEL_SLACK = 8;           // of 255, for rounding
const double DIFFERING_SHARE = 0.005;  // of the pixels, for edges that fall the other way

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare A.png B.png\n");
        return 2;
    }
    Picture a = ReadPng(argv[1]), b = ReadPng(argv[2]);
    if (a.rgba.empty() || b.rgba.empty()) {
        std::printf("%s does not read as PNG\n", a.rgba.empty() ? argv[1] : argv[2]);
        return 1;
    }
    if (a.width != b.width || a.height != b.height) {
        std::printf("%s is %dx%d, %s %dx%d\n", argv[1], a.width, a.height, argv[2], b.width, b.height);
        return 1;
    }
    long differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (int k = 0; k < 4; k++) differs = differs || std::abs(a.rgba[i + k] - b.rgba[i + k]) > CHANNEL_SLACK;
        differing += differs;
    }
    long pixels = (long)a.width * a.height;
    if (differing > DIFFERING_SHARE * pixels) {
        std::printf("%ld of %ld pixels differ\n", differing, pixels);
        return 1;
    }
    return 0;
}
