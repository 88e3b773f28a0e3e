// Low-poly meshes in the simulator's text format (.msh), built from a few solid shapes.
// Every solid is closed, and each of its faces is wound so that it faces outwards:
// (v1 - v0) x (v2 - v0) points out of the solid, which is how the simulator expects a
// triangle that is seen from outside in its left-handed vessel frame.
#ifndef ADDON_ASSETS_MESH_BUILDER_H
#define ADDON_ASSETS_MESH_BUILDER_H

#include <ostream>
#include <string>
#include <utility>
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

// A flat polygon of a solid and a direction that points out of the solid there.
struct Face {
    std::vector<Vec> points;
    Vec outward;
};

// A closed solid: the faces of one mesh group.
using Solid = std::vector<Face>;

// A box between two corners.
Solid Box(Vec lo, Vec hi);
// A cube of half-width half about c.
Solid Around(Vec c, double half);
// The solid mirrored to the other side of the centre line (x to -x), still facing outwards.
Solid Mirror(const Solid &s);
// Any six-sided block from its eight corners: the four of one end (in order around it),
// then the four of the other end in the same order.
Solid Block(const Vec (&corners)[8]);
// A flat plate of the given thickness (along y) under a four-cornered outline given as
// its top corners in order around it: wings, fins laid flat, panels.
Solid Plate(const Vec (&outline)[4], double thickness);
// The same plate standing on edge, its thickness along x: fins, masts.
Solid Fin(const Vec (&outline)[4], double thickness);
// A prism of n sides about an axis parallel to z through (cx, cy), from z0 to z1.
Solid Cylinder(double cx, double cy, double radius, double z0, double z1, int sides);
// A prism of n sides about an axis parallel to y through (cx, cz), from y0 to y1.
Solid Post(double cx, double cz, double radius, double y0, double y1, int sides);
// A prism from a convex outline in the x-y plane, from z0 to z1.
Solid Extrude(const std::vector<std::pair<double, double>> &outline, double z0, double z1);
// A tube about an axis parallel to z: outer and inner wall and the two rims.
Solid Duct(double cx, double cy, double r_out, double r_in, double z0, double z1, int sides);

// A hull: octagonal cross sections along z, joined into one closed solid.
struct Section {
    double z;
    double half_width;  // at the widest [m]
    double top, bottom; // y of the flat top and bottom [m]
    double bottom_flat = 0.55;  // half width of the flat bottom, as a share of half_width
};
Solid Loft(const std::vector<Section> &sections);

// Turns a solid's faces about an axis parallel to z through (cx, cy): rotor blades.
Solid RotatedZ(const Solid &s, double cx, double cy, double angle);

struct Material {
    std::string name;
    float diffuse[4];
    float specular[4];  // r g b a
    float power;
    float emissive[4];
};

struct Group {
    std::string label;
    int material;  // 1-based index into the mesh's materials
    Solid solid;
};

struct Mesh {
    std::vector<Material> materials;
    std::vector<Group> groups;
};

// Writes the mesh: one vertex per face corner with the face's normal, triangles fanned
// from each face's first corner. Throws std::runtime_error for a group the simulator
// could not take (no triangles, more than 65535 vertices, a material that is not there).
void WriteMesh(std::ostream &out, const Mesh &mesh);

}  // namespace addon_assets

#endif
