/*
 * Paints into one byte buffer with four channels per pixel. Rect and Line work out how much of
 * each pixel a shape covers and hand that share to Blend, which lays the colour over what is
 * there. Frame and Text are made of Line calls, so they inherit its round ends and soft edges. The
 * order of calls matters, since each one mixes with what earlier ones left. Set, Mottle and Half
 * go to the bytes directly, without Blend's wrapping.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace addon_assets {

namespace {

// The stroke font: each glyph a set of polylines ('|' between them) in a box 4 wide and 6
// high, points as "x,y".
struct Glyph {
    char c;
    const char *strokes;
};
// Text parses these strings without checking them, so a point must be "x,y", with blanks or '|'
// between points. A polyline needs two points to show, hence the full stop is a stroke 0.2 units
// long.
const Glyph FONT[] = {
    {'A', "0,0 2,6 4,0|0.7,2 3.3,2"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|3,3 4,2 4,1 3,0 0,0"},
    {'C', "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,6 0,6 0,0 4,0|0,3 3,3"},
    {'F', "4,6 0,6 0,0|0,3 3,3"},
    {'G', "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,6 3,6|2,6 2,0|1,0 3,0"},
    {'J', "1,6 4,6|3,6 3,1 2,0 1,0 0,1"},
    {'K', "0,0 0,6|4,6 0,2|1,3 4,0"},
    {'L', "0,6 0,0 4,0"},
    {'M', "0,0 0,6 2,3 4,6 4,0"},
    {'N', "0,0 0,6 4,0 4,6"},
    {'O', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0"},
    {'P', "0,0 0,6 3,6 4,5 4,4 3,3 0,3"},
    {'Q', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|2,2 4,0"},
    {'R', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|2,3 4,0"},
    {'S', "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1"},
    {'T', "0,6 4,6|2,6 2,0"},
    {'U', "0,6 0,1 1,0 3,0 4,1 4,6"},
    {'V', "0,6 2,0 4,6"},
    {'W', "0,6 1,0 2,3 3,0 4,6"},
    {'X', "0,0 4,6|0,6 4,0"},
    {'Y', "0,6 2,3 4,6|2,3 2,0"},
    {'Z', "0,6 4,6 0,0 4,0"},
    {'0', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|0,1 4,5"},
    {'1', "1,5 2,6 2,0|1,0 3,0"},
    {'2', "0,5 1,6 3,6 4,5 4,4 0,0 4,0"},
    {'3', "0,5 1,6 3,6 4,5 4,4 3,3 1,3|3,3 4,2 4,1 3,0 1,0 0,1"},
    {'4', "3,0 3,6 0,2 4,2"},
    {'5', "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0"},
    {'6', "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3"},
    {'7', "0,6 4,6 1,0"},
    {'8', "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3"},
    {'9', "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,4 1,3 4,3"},
    {'-', "1,3 3,3"},
    {'.', "2,0 2,0.2"},
    {'/', "0,0 4,6"},
};
const double ADVANCE = 6;  // letter units from one letter to the next

const char *StrokesOf(char c) {
    for (const Glyph &g : FONT)
        if (g.c == c) return g.strokes;
    return "";  // a blank, and any letter the font lacks
}

// Rounds to the nearest step: src 255 over dst 0 at a = 0.5 gives 127.5, stored as 128.
std::uint8_t Mix(std::uint8_t dst, std::uint8_t src, double a) {
    return (std::uint8_t)std::lround(std::clamp(dst + (src - dst) * a, 0.0, 255.0));
}

// Length of the overlap between lo..hi and pixel px, which spans px to px + 1: 2.25 to 4 covers
// 0.75 of pixel 2, and a span that misses the pixel gives 0.
double Coverage1D(double lo, double hi, int px) { return std::max(0.0, std::min(hi, px + 1.0) - std::max(lo, (double)px)); }

}  // namespace

Image::Image(int width, int height, Rgba fill) : width_(width), height_(height), rgba_((size_t)width * height * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r;
        rgba_[i + 1] = fill.g;
        rgba_[i + 2] = fill.b;
        rgba_[i + 3] = fill.a;
    }
}

void Image::Blend(int x, int y, Rgba c, double coverage) {
    // Both coordinates wrap. The added width is needed because % keeps the sign of its left side:
    // at width 8, x = -1 stays -1, and then becomes 7.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    double a = std::clamp(coverage, 0.0, 1.0) * c.a / 255.0;
    if (a <= 0) return;
    std::uint8_t *p = &rgba_[((size_t)y * width_ + x) * 4];
    p[0] = Mix(p[0], c.r, a);
    p[1] = Mix(p[1], c.g, a);
    p[2] = Mix(p[2], c.b, a);
    // Alpha moves towards 255 rather than c.a, which is already part of the share a, so painting
    // never lowers the opacity.
    p[3] = Mix(p[3], 255, a);
}

// Replaces all four channels, alpha included. Nothing wraps here, so x and y must lie inside the
// image.
void Image::Set(int x, int y, Rgba c) {
    std::uint8_t *p = &rgba_[((size_t)y * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Rect(double x0, double y0, double x1, double y1, Rgba c) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    for (int y = (int)std::floor(y0); y < (int)std::ceil(y1); y++) {
        double cy = Coverage1D(y0, y1, y);
        for (int x = (int)std::floor(x0); x < (int)std::ceil(x1); x++) Blend(x, y, c, cy * Coverage1D(x0, x1, x));
    }
}

void Image::Frame(double x0, double y0, double x1, double y1, double w, Rgba c) {
    // The lines are centred on the rectangle's edges, so the frame reaches w / 2 beyond them.
    // Corners are blended twice, which shows with a translucent colour.
    Line({x0, y0}, {x1, y0}, w, c);
    Line({x1, y0}, {x1, y1}, w, c);
    Line({x1, y1}, {x0, y1}, w, c);
    Line({x0, y1}, {x0, y0}, w, c);
}

void Image::Line(Px a, Px b, double w, Rgba c) {
    double h = w / 2;
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    int x0 = (int)std::floor(std::min(a.x, b.x) - h - 1), x1 = (int)std::ceil(std::max(a.x, b.x) + h + 1);
    int y0 = (int)std::floor(std::min(a.y, b.y) - h - 1), y1 = (int)std::ceil(std::max(a.y, b.y) + h + 1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            double px = x + 0.5, py = y + 0.5;
            // Clamping t to the segment gives the line round ends. A line of no length would
            // divide by zero, so it takes t = 0 and becomes a dot.
            double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0;
            double d = std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
            // With w = 2 a pixel centre 0.5 from the line is fully covered, at 1 half and at 1.5
            // not at all. The extra pixel in the bounds above holds this fringe, and Blend drops
            // negative coverage.
            Blend(x, y, c, h + 0.5 - d);
        }
}

void Image::Text(const std::string &text, Px origin, Px across, Px up, double w, Rgba c) {
    for (size_t i = 0; i < text.size(); i++) {
        char ch = text[i] >= 'a' && text[i] <= 'z' ? (char)(text[i] - 'a' + 'A') : text[i];
        const char *s = StrokesOf(ch);
        double base = ADVANCE * i;
        std::vector<Px> stroke;
        auto flush = [&]() {
            for (size_t k = 0; k + 1 < stroke.size(); k++) Line(stroke[k], stroke[k + 1], w, c);
            stroke.clear();
        };
        while (*s) {
            if (*s == '|') {
                flush();
                s++;
                continue;
            }
            char *end;
            double gx = std::strtod(s, &end);
            s = end + 1;  // the comma
            double gy = std::strtod(s, &end);
            s = end;
            while (*s == ' ') s++;
            double ux = base + gx;
            stroke.push_back({origin.x + ux * across.x + gy * up.x, origin.y + ux * across.y + gy * up.y});
        }
        // The last polyline has no '|' after it, so it is drawn here.
        flush();
    }
}

void Image::Mottle(int cw, int ch, double amount, unsigned seed, int x0, int y0, int x1, int y1) {
    if (x1 < 0) x1 = width_;
    if (y1 < 0) y1 = height_;
    for (int y = std::max(0, y0); y < std::min(height_, y1); y++)
        for (int x = std::max(0, x0); x < std::min(width_, x1); x++) {
            // Integer division gives a whole cell one hash. Cells count from the image's corner,
            // not from x0, so neighbouring rectangles with the same seed and cell size line up. cw
            // and ch must not be 0.
            unsigned h = (unsigned)(x / cw) * 73856093u ^ (unsigned)(y / ch) * 19349663u ^ seed * 83492791u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            // The remainder runs from 0 to 999, so f goes from 1 - amount to just under 1 +
            // amount: 750 with amount 0.1 gives 1.05.
            double f = 1 + amount * ((h % 1000) / 500.0 - 1);
            std::uint8_t *p = &rgba_[((size_t)y * width_ + x) * 4];
            for (int k = 0; k < 3; k++) p[k] = (std::uint8_t)std::lround(std::clamp(p[k] * f, 0.0, 255.0));
        }
}

Image Image::Half() const {
    int w = std::max(1, width_ / 2), h = std::max(1, height_ / 2);
    Image out(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int k = 0; k < 4; k++) {
                int sum = 0;
                for (int dy = 0; dy < 2; dy++)
                    for (int dx = 0; dx < 2; dx++) {
                        // The clamp only acts on a side of one pixel, which is then read twice. An
                        // odd side loses its last row or column: 5 becomes 2, read from 0 to 3.
                        int sx = std::min(width_ - 1, 2 * x + dx), sy = std::min(height_ - 1, 2 * y + dy);
                        sum += rgba_[((size_t)sy * width_ + sx) * 4 + k];
                    }
                out.rgba_[((size_t)y * w + x) * 4 + k] = (std::uint8_t)((sum + 2) / 4);
            }
    return out;
}

// The last letter has no gap after it: three letters take 3 * 6 - 2 = 16 units.
double TextUnits(const std::string &text) { return text.empty() ? 0 : ADVANCE * text.size() - 2; }

}  // namespace addon_assets
