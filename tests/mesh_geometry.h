// A mesh file's triangles in space, for the tests that hold the craft's meshes against
// their modules' figures: which closed solid a point is in, how far it is from the surface,
// where a ray meets it, and how close two groups come.
#ifndef TESTS_MESH_GEOMETRY_H
#define TESTS_MESH_GEOMETRY_H

#include <array>
#include <vector>

#include "vesselbench/mesh_file.h"

VECTOR3 Add(VECTOR3 a, VECTOR3 b, double s = 1);  // a + s b
VECTOR3 Sub(VECTOR3 a, VECTOR3 b);
double Dot(VECTOR3 a, VECTOR3 b);
VECTOR3 Cross(VECTOR3 a, VECTOR3 b);
double Norm(VECTOR3 a);
VECTOR3 Unit(VECTOR3 a);

struct Tri {
    std::array<VECTOR3, 3> p;
    int group = 0, part = 0;
    VECTOR3 lo{}, hi{};
};

// A connected set of one group's triangles (they share corners): a closed solid.
struct Part {
    int group = 0;
    VECTOR3 lo{}, hi{};
    std::vector<int> tris;
};

class MeshGeometry {
public:
    explicit MeshGeometry(const vbench::MeshFile &file);

    const std::vector<Tri> &Tris() const { return tris_; }
    const std::vector<Part> &Parts() const { return parts_; }

    // The triangles whose boxes meet the box from lo to hi, each once.
    std::vector<int> Near(VECTOR3 lo, VECTOR3 hi) const;
    // Distance from p to the nearest triangle, if one lies within `within`; a negative
    // number otherwise. `tri` gets the nearest one.
    double Distance(VECTOR3 p, double within, int *tri = nullptr) const;
    // Whether p lies inside the part (by the parity of three rays' crossings).
    bool InPart(int part, VECTOR3 p) const;
    // A part p lies inside, or -1; parts of the group `skip` do not count.
    int InsideAny(VECTOR3 p, int skip = -1) const;
    // The nearest triangle a ray from o along the unit vector d meets within max: its
    // distance, or a negative number; `tri` gets the triangle.
    double Ray(VECTOR3 o, VECTOR3 d, double max, int *tri = nullptr) const;

private:
    std::vector<Tri> tris_;
    std::vector<Part> parts_;
    VECTOR3 origin_{};
    double cell_ = 1;
    int n_[3] = {1, 1, 1};
    std::vector<std::vector<int>> cells_;
    mutable std::vector<unsigned> stamp_;
    mutable unsigned now_ = 0;
};

double PointTriangleDistance(VECTOR3 p, const Tri &t);
// The shortest distance between two triangles; 0 where they cross.
double TriangleDistance(const Tri &a, const Tri &b);
// The area two triangles share when they lie in one plane (facing either way), else 0.
double CoplanarOverlap(const Tri &a, const Tri &b);

#endif
