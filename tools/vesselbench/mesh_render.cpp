/*
 * Draws a Scene as an RGBA picture on the CPU. RenderScene fits the scene to a grid of samples
 * finer than the picture, then draws the opaque triangles, which fill the depth buffer, and after
 * them the translucent ones from far to near, which only test against it. The samples are averaged
 * into pixels, and the marks are painted over those last, compared with the same depth buffer to
 * find the hidden ones. Triangles and marks go through one Projection, so their positions and
 * depths can be compared.
 */
#include "mesh_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vbcli {

namespace {

const int SAMPLES = 2;               // a side of a pixel: 4 samples each
const double MARGIN = 0.05;          // of the picture's width and height, on each side
const float AMBIENT_LIGHT = 0.30f;   // times the material's ambient colour
const float SUN_LIGHT = 0.90f;       // times its diffuse colour, on a face turned to the sun
const double MARK_DEPTH_SLACK = 0.02;  // [m] by which a mark may lie behind the surface it is on
const std::uint8_t OUTLINE[3] = {20, 20, 24};

struct ViewRow {
    const char *name;
    RenderView view;
};
const ViewRow VIEWS[] = {
    {"front", RenderView::Front}, {"back", RenderView::Back},     {"side", RenderView::Side},
    {"top", RenderView::Top},     {"bottom", RenderView::Bottom}, {"three-quarter", RenderView::ThreeQuarter},
};

VECTOR3 Sub(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(const VECTOR3 &a, const VECTOR3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A vector of length zero comes back unchanged, where dividing would give NaN.
VECTOR3 Unit(const VECTOR3 &a) {
    double l = std::sqrt(Dot(a, a));
    return l > 0 ? _V(a.x / l, a.y / l, a.z / l) : a;
}

// Where the camera looks (forward), and the picture's right and up, in the vessel frame
// (left-handed: x starboard, y up, z forward). The right is up x forward by the usual
// formula, which in that frame points to the viewer's right.
struct Camera {
    VECTOR3 forward, right, up;
    VECTOR3 light;  // towards the sun: from the viewer's upper left, a little from behind the viewer
};

Camera CameraFor(RenderView v) {
    Camera c;
    switch (v) {
    case RenderView::Front: c = {_V(0, 0, -1), _V(-1, 0, 0), _V(0, 1, 0), {}}; break;
    case RenderView::Back: c = {_V(0, 0, 1), _V(1, 0, 0), _V(0, 1, 0), {}}; break;
    case RenderView::Side: c = {_V(-1, 0, 0), _V(0, 0, 1), _V(0, 1, 0), {}}; break;  // from starboard
    case RenderView::Top: c = {_V(0, -1, 0), _V(1, 0, 0), _V(0, 0, 1), {}}; break;
    case RenderView::Bottom: c = {_V(0, 1, 0), _V(-1, 0, 0), _V(0, 0, 1), {}}; break;
    case RenderView::ThreeQuarter: {
        // from ahead, starboard and above
        VECTOR3 f = Unit(_V(-1.0, -0.7, -1.3));
        // The vertical and f are not at right angles, so their cross product is shorter than one
        // and needs Unit. f and r are, so Cross(f, r) has unit length already.
        VECTOR3 r = Unit(Cross(_V(0, 1, 0), f));
        c = {f, r, Cross(f, r), {}};
        break;
    }
    }
    // Built from the camera's own axes, so the sun moves with the view and a face square to the
    // viewer is lit alike in each. For the front view the sum is (0.45, 0.75, 0.5) before Unit.
    c.light = Unit(_V(-0.45 * c.right.x + 0.75 * c.up.x - 0.5 * c.forward.x,
                      -0.45 * c.right.y + 0.75 * c.up.y - 0.5 * c.forward.y,
                      -0.45 * c.right.z + 0.75 * c.up.z - 0.5 * c.forward.z));
    return c;
}

// Picture coordinates of the samples: x to the right, y down, depth along forward.
struct Projection {
    Camera cam;
    double scale = 1;  // samples a metre
    double cx = 0, cy = 0, width = 0, height = 0;  // the scene's middle, and the sample grid
    // Orthographic: depth has no effect on x and y. It is in metres from the vessel frame's origin
    // and may be negative; only comparisons between depths matter.
    void At(const VECTOR3 &p, double &x, double &y, double &depth) const {
        x = width / 2 + (Dot(p, cam.right) - cx) * scale;
        y = height / 2 - (Dot(p, cam.up) - cy) * scale;
        depth = Dot(p, cam.forward);
    }
};

// Measures the scene along the picture's right and up axes, not in the vessel frame, so the box is
// tight for the chosen view. Marks count only when they will be drawn.
Projection Fit(const Scene &s, const RenderOptions &o) {
    Projection p;
    p.cam = CameraFor(o.view);
    p.width = (double)o.width * SAMPLES;
    p.height = (double)o.height * SAMPLES;
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    auto take = [&](const VECTOR3 &q) {
        double c[2] = {Dot(q, p.cam.right), Dot(q, p.cam.up)};
        for (int k = 0; k < 2; k++) lo[k] = std::fmin(lo[k], c[k]), hi[k] = std::fmax(hi[k], c[k]);
    };
    for (const RenderTriangle &t : s.triangles)
        for (const RenderVertex &v : t.v) take(v.pos);
    if (o.marks)
        for (const RenderMark &m : s.marks) take(m.pos);
    // With nothing to measure the bounds are still infinite and crossed over. A box from -1 to 1
    // takes their place and keeps the scale finite.
    if (lo[0] > hi[0]) lo[0] = lo[1] = -1, hi[0] = hi[1] = 1;
    p.cx = (lo[0] + hi[0]) / 2;
    p.cy = (lo[1] + hi[1]) / 2;
    // The floor of 1e-9 avoids a division by zero for a scene with no width or height. The smaller
    // scale is the one at which both directions fit: 800 by 600 pixels are 1600 by 1200 samples,
    // 1440 by 1080 inside the margins, so a scene of 10 m by 6 m gets min(144, 180) = 144 samples
    // a metre.
    double ex = std::fmax(hi[0] - lo[0], 1e-9), ey = std::fmax(hi[1] - lo[1], 1e-9);
    p.scale = std::fmin(p.width * (1 - 2 * MARGIN) / ex, p.height * (1 - 2 * MARGIN) / ey);
    return p;
}

struct Samples {
    int w, h;
    // Starts at infinity, so the first surface at a sample passes the depth test, and a sample no
    // opaque surface reached stays infinitely far.
    std::vector<float> depth;
    std::vector<float> rgba;  // premultiplied by alpha
    Samples(int w_, int h_)
        : w(w_), h(h_), depth((size_t)w_ * h_, std::numeric_limits<float>::infinity()), rgba((size_t)w_ * h_ * 4, 0) {}
};

const RenderMaterial DEFAULT_MATERIAL;

// Decides which pass of RenderScene a triangle goes to. Either the material's alpha or the
// texture's flag is enough to make it translucent.
bool Translucent(const Scene &s, const RenderTriangle &t) {
    const RenderMaterial &m = t.material >= 0 ? s.materials[t.material] : DEFAULT_MATERIAL;
    return m.diffuse[3] < 0.999f || (t.texture >= 0 && s.textures[t.texture].translucent);
}

// The texel at (u, v), the texture repeated beyond 0 to 1; v runs down the image.
const std::uint8_t *Texel(const Image &im, double u, double v) {
    // Taking off the floor also wraps negative values: -0.25 becomes 0.75. A tiny negative value
    // can round to exactly 1, which the min below keeps from indexing one past the last texel.
    u -= std::floor(u);
    v -= std::floor(v);
    int x = std::min(im.width - 1, (int)(u * im.width)), y = std::min(im.height - 1, (int)(v * im.height));
    return im.At(x, y);
}

// With blend off a sample's colour and depth are replaced. With blend on the colour is laid over
// what is there and the depth stays as it was, so translucent surfaces never hide one another.
void Draw(const Scene &s, const Projection &p, const RenderTriangle &t, bool blend, Samples &out) {
    VECTOR3 face = Cross(Sub(t.v[1].pos, t.v[0].pos), Sub(t.v[2].pos, t.v[0].pos));
    // A normal pointing at the viewer runs against forward, so a visible face has a negative
    // product. One direction serves the whole picture because the view is orthographic.
    if (Dot(face, p.cam.forward) >= 0) return;  // a back face, or edge on
    double x[3], y[3], d[3];
    for (int k = 0; k < 3; k++) p.At(t.v[k].pos, x[k], y[k], d[k]);
    // Twice the signed area in samples. The weights below are divided by it, which cancels its
    // sign, so the inside test needs no particular winding; zero has to leave here.
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) return;
    int x0 = std::max(0, (int)std::floor(std::fmin(x[0], std::fmin(x[1], x[2])))),
        x1 = std::min(out.w - 1, (int)std::ceil(std::fmax(x[0], std::fmax(x[1], x[2])))),
        y0 = std::max(0, (int)std::floor(std::fmin(y[0], std::fmin(y[1], y[2])))),
        y1 = std::min(out.h - 1, (int)std::ceil(std::fmax(y[0], std::fmax(y[1], y[2]))));
    const RenderMaterial &m = t.material >= 0 ? s.materials[t.material] : DEFAULT_MATERIAL;
    const Image *tex = t.texture >= 0 ? &s.textures[t.texture] : nullptr;
    VECTOR3 face_n = Unit(face);
    bool own_normals = true;
    // One missing normal is enough to shade the whole triangle flat with the face's normal.
    for (const RenderVertex &v : t.v) own_normals = own_normals && Dot(v.normal, v.normal) > 1e-12;
    for (int j = y0; j <= y1; j++)
        for (int i = x0; i <= x1; i++) {
            double px = i + 0.5, py = j + 0.5;
            // The weights of the corners at the sample's centre; they add up to 1, and a negative
            // one means outside. Zero counts as inside, so a sample right on a shared edge is not
            // skipped.
            double w0 = ((x[1] - px) * (y[2] - py) - (x[2] - px) * (y[1] - py)) / area;
            double w1 = ((x[2] - px) * (y[0] - py) - (x[0] - px) * (y[2] - py)) / area;
            double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float depth = (float)(w0 * d[0] + w1 * d[1] + w2 * d[2]);
            size_t at = (size_t)j * out.w + i;
            // At equal depth the surface drawn first stays, so a translucent face lying exactly on
            // an opaque one is not seen. Written this way round, the test also drops a NaN depth.
            if (!(depth < out.depth[at])) continue;
            VECTOR3 n = face_n;
            if (own_normals) {
                const VECTOR3 &a = t.v[0].normal, &b = t.v[1].normal, &c = t.v[2].normal;
                n = Unit(_V(w0 * a.x + w1 * b.x + w2 * c.x, w0 * a.y + w1 * b.y + w2 * c.y, w0 * a.z + w1 * b.z + w2 * c.z));
            }
            float sun = (float)std::fmax(0.0, Dot(n, p.cam.light));
            float texel[4] = {1, 1, 1, 1};
            if (tex) {
                const std::uint8_t *c = Texel(*tex, w0 * t.v[0].u + w1 * t.v[1].u + w2 * t.v[2].u,
                                              w0 * t.v[0].v + w1 * t.v[1].v + w2 * t.v[2].v);
                for (int k = 0; k < 4; k++) texel[k] = c[k] / 255.0f;
            }
            float alpha = m.diffuse[3] * texel[3];
            float rgb[3];
            // The emissive colour is added after the texture has scaled the rest, so a dark texel
            // does not dim it. For the white default material, sun = 0.5 gives 0.30 + 0.90 * 0.5 =
            // 0.75, and sun = 1 gives 1.2, cut to 1.
            for (int k = 0; k < 3; k++)
                rgb[k] = std::min(1.0f, texel[k] * (m.ambient[k] * AMBIENT_LIGHT + m.diffuse[k] * SUN_LIGHT * sun) +
                                            m.emissive[k]);
            float *o = &out.rgba[at * 4];
            if (!blend) {
                out.depth[at] = depth;
                for (int k = 0; k < 3; k++) o[k] = rgb[k];
                o[3] = 1;
            } else {
                // The stored colour already carries its alpha, so only the new one is multiplied.
                // Alpha 0.5 over an empty sample leaves 0.5; over an opaque one it stays 0.5 + 1 *
                // 0.5 = 1.
                for (int k = 0; k < 3; k++) o[k] = rgb[k] * alpha + o[k] * (1 - alpha);
                o[3] = alpha + o[3] * (1 - alpha);
            }
        }
}

// Draws a round mark over the picture: filled where it can be seen, a ring where a
// surface hides it; its edge smoothed over a pixel.
void Mark(std::vector<std::uint8_t> &img, int w, int h, double cx, double cy, double r, bool hidden,
          const std::array<std::uint8_t, 3> &colour) {
    auto put = [&](int x, int y, const std::uint8_t *c, double cover) {
        if (cover <= 0) return;
        std::uint8_t *o = &img[4 * ((size_t)y * w + x)];
        // The picture's colours are not premultiplied, hence the division by the joint alpha oa,
        // which cannot be zero as cover is positive here. Half cover on a transparent pixel keeps
        // the full colour and gives alpha 128.
        double a = std::fmin(1.0, cover), da = o[3] / 255.0, oa = a + da * (1 - a);
        for (int k = 0; k < 3; k++) o[k] = (std::uint8_t)std::lround((c[k] * a + o[k] * da * (1 - a)) / oa);
        o[3] = (std::uint8_t)std::lround(oa * 255);
    };
    double ring = std::fmax(1.5, r / 3);
    for (int y = std::max(0, (int)(cy - r - 2)); y <= std::min(h - 1, (int)(cy + r + 2)); y++)
        for (int x = std::max(0, (int)(cx - r - 2)); x <= std::min(w - 1, (int)(cx + r + 2)); x++) {
            double dist = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double outer = r + 0.5 - dist;  // coverage of the disk
            if (hidden) {
                // Coverage counted outwards from the ring's inner edge. The lesser of the two
                // coverages is what lies between both edges.
                double inner = dist - (r - ring) + 0.5;
                put(x, y, colour.data(), std::fmin(outer, inner));
            } else {
                // The dark disk goes first, then the coloured one 1.2 pixels smaller, which leaves
                // a rim that sets the mark off from a surface of its own colour.
                put(x, y, OUTLINE, outer);
                put(x, y, colour.data(), r - 1.2 + 0.5 - dist);
            }
        }
}

}  // namespace

// The match is exact, letter case included, and out is left alone when no name fits.
bool RenderViewByName(const std::string &name, RenderView &out) {
    for (const ViewRow &v : VIEWS)
        if (name == v.name) {
            out = v.view;
            return true;
        }
    return false;
}

const char *RenderViewNames() { return "front, back, side, top, bottom, three-quarter"; }

std::vector<std::uint8_t> RenderScene(const Scene &scene, const RenderOptions &o) {
    Projection p = Fit(scene, o);
    Samples s(o.width * SAMPLES, o.height * SAMPLES);
    std::vector<const RenderTriangle *> translucent;
    for (const RenderTriangle &t : scene.triangles) {
        if (Translucent(scene, t))
            translucent.push_back(&t);
        else
            Draw(scene, p, t, false, s);
    }
    // the translucent ones over the rest, the farthest first
    auto depth = [&](const RenderTriangle *t) {
        // Three times the mean depth of the corners, which sorts the same as the mean. Equal
        // depths keep the scene's order through the stable sort.
        return Dot(t->v[0].pos, p.cam.forward) + Dot(t->v[1].pos, p.cam.forward) + Dot(t->v[2].pos, p.cam.forward);
    };
    std::stable_sort(translucent.begin(), translucent.end(),
                     [&](const RenderTriangle *a, const RenderTriangle *b) { return depth(a) > depth(b); });
    for (const RenderTriangle *t : translucent) Draw(scene, p, *t, true, s);

    std::vector<std::uint8_t> img((size_t)o.width * o.height * 4, 0);
    for (int y = 0; y < o.height; y++)
        for (int x = 0; x < o.width; x++) {
            // Summing premultiplied colours keeps empty samples from darkening an edge. Two opaque
            // red samples of four sum to red 2 and alpha 2: the colour is 2 / 2, full red, and the
            // alpha 2 / 4, stored as 128.
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < SAMPLES; j++)
                for (int i = 0; i < SAMPLES; i++) {
                    const float *c = &s.rgba[4 * ((size_t)(y * SAMPLES + j) * s.w + x * SAMPLES + i)];
                    for (int k = 0; k < 4; k++) sum[k] += c[k];
                }
            std::uint8_t *out = &img[4 * ((size_t)y * o.width + x)];
            if (sum[3] <= 0) continue;
            for (int k = 0; k < 3; k++) out[k] = (std::uint8_t)std::lround(std::min(1.0f, sum[k] / sum[3]) * 255);
            out[3] = (std::uint8_t)std::lround(sum[3] / (SAMPLES * SAMPLES) * 255);
        }

    if (o.marks) {
        // A 110th of the shorter side, about 5.5 pixels at 800 by 600, and never below 3, so marks
        // stay visible in small pictures.
        double radius = std::fmax(3.0, std::min(o.width, o.height) / 110.0);
        double slack = MARK_DEPTH_SLACK + 1.0 / p.scale;  // a sample's width, for sloped surfaces
        for (const RenderMark &m : scene.marks) {
            double x, y, d;
            p.At(m.pos, x, y, d);
            int i = (int)std::floor(x), j = (int)std::floor(y);
            // Only opaque surfaces have written depth, so a mark behind a translucent one counts
            // as seen. So does a mark over the empty background, or one outside the grid, where no
            // depth may be read.
            bool hidden = i >= 0 && j >= 0 && i < s.w && j < s.h && s.depth[(size_t)j * s.w + i] < d - slack;
            Mark(img, o.width, o.height, x / SAMPLES, y / SAMPLES, radius, hidden, m.colour);
        }
    }
    return img;
}

}  // namespace vbcli
