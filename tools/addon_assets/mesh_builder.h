// Meshes in the simulator's text format (.msh), built from closed solids. A solid is a grid
// of rings swept along a path or turned about an axis: hulls, wings, nozzles, struts. Its
// triangles face outwards: (v1 - v0) x (v2 - v0) points out of the solid, which is how the
// simulator expects a triangle that is seen from outside in its left-handed vessel frame.
// Vertex normals are shared across the grid's smooth seams and split along its hard edges.
#ifndef ADDON_ASSETS_MESH_BUILDER_H
#define ADDON_ASSETS_MESH_BUILDER_H

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace addon_assets {

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec operator+(Vec a, Vec b);
Vec operator-(Vec a, Vec b);
Vec operator*(double s, Vec a);
double Dot(Vec a, Vec b);
Vec Cross(Vec a, Vec b);  // the usual component formula
double Length(Vec a);
Vec Unit(Vec a);
Vec Lerp(Vec a, Vec b, double t);

struct Uv {
    double u = 0, v = 0;
};

struct Vertex {
    Vec p, n;
    Uv uv;
};

// One or more closed solids as indexed triangles.
struct Surface {
    std::vector<Vertex> vertices;
    std::vector<std::array<int, 3>> triangles;
    void Add(const Surface &other);
};

Surface Join(std::initializer_list<Surface> parts);

// How a grid of rings becomes a solid. Rows are the rings (along the sweep), columns the
// points of each ring (around it); the columns always close into a loop.
struct SweepStyle {
    bool wrap_rows = false;           // the last ring joins the first: a turned closed profile
    std::vector<bool> row_crease;     // a hard edge runs round ring i (empty: none)
    std::vector<bool> column_crease;  // a hard edge runs along column j (empty: none)
    bool cap_first = false, cap_last = false;  // close an open end by a flat fan
    // Texture coordinates of ring i, column j (j = columns at the seam, where the loop
    // closes with its own coordinates); none without.
    std::function<Uv(size_t i, size_t j)> uv;
    std::function<Uv(Vec p)> cap_uv;  // of a cap's points; the ring's column 0 without
};

// A closed solid from rings of equal size. A ring whose points all coincide is a pole (a
// pointed end). Throws std::logic_error for a solid that is not closed or whose normals
// disagree with its triangles.
Surface Sweep(const std::vector<std::vector<Vec>> &rings, const SweepStyle &style = {});

// An axis in space: where it starts, which way it runs, and the direction (perpendicular to
// it) in which a turned profile's angle 0 lies.
struct Axis {
    Vec origin, dir, ref;
    Vec Side() const;  // dir x ref: angle 90 degrees
    Vec At(double along, double radius, double angle) const;
};
Axis AxisAlong(Vec origin, Vec dir);  // some reference direction

struct ProfilePoint {
    double r, a;         // distance from the axis and along it [m]
    bool crease = false; // a hard edge runs round the solid here
};

// A profile turned about an axis in `sides` steps. The profile runs from a point on the axis
// to another (a closed solid of revolution), or, with wrap_rows, round a closed loop (a tube,
// a ring, a duct). Texture coordinates, if asked for, come from `uv` for profile point i and
// side j (j = sides at the seam).
Surface Revolve(const std::vector<ProfilePoint> &profile, const Axis &axis, int sides, bool wrap_rows = false,
                double phase = 0, std::function<Uv(size_t i, size_t j)> uv = nullptr);

// Shapes of several parts.
Surface Cylinder(Vec a, Vec b, double radius, int sides);             // flat ends
Surface Capsule(Vec a, Vec b, double radius, int sides);              // rounded ends
// A prism from a convex or star-shaped outline in a plane, from along0 to along1 on the
// axis's direction; the outline's points are given as (ref, side) coordinates.
Surface Prism(const std::vector<std::array<double, 2>> &outline, const Axis &axis, double along0, double along1,
              const std::vector<bool> &smooth = {});

// The surface mirrored x -> -x, still facing outwards.
Surface Mirror(const Surface &s);

// Where a ray from o along the unit direction d first meets the surface's triangles; a
// negative number if it does not within max.
double RayHit(const Surface &s, Vec o, Vec d, double max);

struct Material {
    std::string name;
    float diffuse[4];
    float specular[4];  // r g b a
    float power;
    float emissive[4];
};

struct Group {
    std::string label;
    int material;     // 1-based index into the mesh's materials
    int texture = 0;  // 1-based index into the mesh's textures, 0 none
    Surface surface;
};

struct Mesh {
    std::vector<Material> materials;
    std::vector<std::string> textures;  // file names below Textures/
    std::vector<Group> groups;
};

// Writes the mesh. A textured group's vertices carry their texture coordinates. Throws
// std::runtime_error for a group the simulator could not take (no triangles, more than
// 65535 vertices, a material or texture that is not there, coordinates outside 0 to 1).
void WriteMesh(std::ostream &out, const Mesh &mesh);

}  // namespace addon_assets

#endif
