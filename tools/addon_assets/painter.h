// A small painter for the craft's skins: filled rectangles and discs, antialiased lines,
// and letters of a stroke font of its own, blended over an RGBA image whose rows run from
// the top (texture coordinate v = 0) down.
#ifndef ADDON_ASSETS_PAINTER_H
#define ADDON_ASSETS_PAINTER_H

#include <cstdint>
#include <string>
#include <vector>

namespace addon_assets {

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Px {
    double x, y;
};

class Image {
public:
    Image(int width, int height, Rgba fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t> &Pixels() const { return rgba_; }  // r g b a, row by row

    // Lays a colour over a pixel, covering `coverage` (0 to 1) of it; pixels outside are
    // left alone, except that x wraps round (the skins close round the hulls).
    void Blend(int x, int y, Rgba c, double coverage = 1);
    void Set(int x, int y, Rgba c);

    void Rect(double x0, double y0, double x1, double y1, Rgba c);  // filled, edges antialiased
    void Frame(double x0, double y0, double x1, double y1, double width, Rgba c);
    void Line(Px a, Px b, double width, Rgba c);
    // Text in the stroke font. A letter is 4 units wide and 6 high with 2 units between
    // letters; `origin` is the bottom left of the first letter, `across` and `up` the image
    // vectors of one unit along and up the letters (mirrored or upside down as the surface
    // needs). The stroke is `width` pixels wide.
    void Text(const std::string &text, Px origin, Px across, Px up, double width, Rgba c);
    // Varies the brightness of the pixels in a rectangle (all of them by default) by up to
    // `amount` (a share) in cells of the given size, from a seed: the unevenness of panels.
    void Mottle(int cell_w, int cell_h, double amount, unsigned seed, int x0 = 0, int y0 = 0, int x1 = -1,
                int y1 = -1);

    // The image at half the size in each direction (at least one pixel), by averaging.
    Image Half() const;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

// How many letter units the text takes along its line.
double TextUnits(const std::string &text);

}  // namespace addon_assets

#endif
