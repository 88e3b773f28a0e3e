// A small software renderer for vessel meshes: orthographic views, a depth buffer, back
// faces culled by the simulator's winding rule, one sun and an ambient light on the
// materials' colours, textures sampled at the nearest texel, and marks for the points a
// module places on its vessel. Four samples a pixel smooth the edges.
#ifndef VESSELBENCH_TOOL_MESH_RENDER_H
#define VESSELBENCH_TOOL_MESH_RENDER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Orbitersdk.h"
#include "dds_image.h"

namespace vbcli {

enum class RenderView { Front, Back, Side, Top, Bottom, ThreeQuarter };

// "front", "back", "side", "top", "bottom", "three-quarter"; false for any other name.
bool RenderViewByName(const std::string &name, RenderView &out);
const char *RenderViewNames();  // for messages: "front, back, ..."

typedef std::array<float, 4> Colour;  // r g b a, 0 to 1

struct RenderMaterial {
    Colour diffuse{1, 1, 1, 1}, ambient{1, 1, 1, 1}, emissive{0, 0, 0, 1};
};

struct RenderVertex {
    VECTOR3 pos{};
    VECTOR3 normal{};  // zero: the face's own
    double u = 0, v = 0;
};

// Wound as in the mesh file: it faces outwards where (b - a) x (c - a) does.
struct RenderTriangle {
    std::array<RenderVertex, 3> v;
    int material = -1;  // into Scene::materials; -1 the simulator's default, white
    int texture = -1;   // into Scene::textures; -1 none
};

enum class MarkKind { Lamp, Flame, Stream, Port, Touchdown };

struct RenderMark {
    MarkKind kind = MarkKind::Lamp;
    VECTOR3 pos{};
    std::array<std::uint8_t, 3> colour{255, 255, 255};
};

struct Scene {
    std::vector<RenderTriangle> triangles;  // in the frame of the first vessel
    std::vector<RenderMaterial> materials;
    std::vector<Image> textures;
    std::vector<RenderMark> marks;
};

struct RenderOptions {
    RenderView view = RenderView::ThreeQuarter;
    int width = 800, height = 600;
    bool marks = false;
};

// The picture, 8-bit RGBA, rows from the top; where nothing is drawn it is transparent.
// The scene fills the picture but for a margin, its middle at the middle.
std::vector<std::uint8_t> RenderScene(const Scene &scene, const RenderOptions &options);

}  // namespace vbcli

#endif
