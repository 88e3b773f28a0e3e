// A bounding-volume tree over the triangles of a vessel's meshes, for the questions the
// mesh checks ask of many thousand triangles at once: how far a point is from the nearest
// surface, and which triangles of two different groups come within some distance of each
// other. Also the distances between points, segments and triangles those answers need.
#ifndef VESSELBENCH_TRIANGLE_TREE_H
#define VESSELBENCH_TRIANGLE_TREE_H

#include <array>
#include <functional>
#include <vector>

#include "Orbitersdk.h"

namespace vbench {

typedef std::array<VECTOR3, 3> TriangleCorners;

namespace geom {

inline VECTOR3 Sub(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
inline VECTOR3 Add(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x + b.x, a.y + b.y, a.z + b.z); }
inline VECTOR3 Mul(const VECTOR3 &a, double k) { return _V(a.x * k, a.y * k, a.z * k); }
inline double Dot(const VECTOR3 &a, const VECTOR3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The usual component formula, as the simulator's winding rule takes it.
inline VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Length(const VECTOR3 &a);

// The point of triangle t nearest to p.
VECTOR3 ClosestOnTriangle(const VECTOR3 &p, const TriangleCorners &t);
double PointTriangleDistance(const VECTOR3 &p, const TriangleCorners &t);
// Shortest distance between the segments p0-p1 and q0-q1.
double SegmentDistance(const VECTOR3 &p0, const VECTOR3 &p1, const VECTOR3 &q0, const VECTOR3 &q1);
// Shortest distance between two triangles: 0 where they cross or touch.
double TriangleDistance(const TriangleCorners &a, const TriangleCorners &b);
// The solid angle that triangle t covers seen from p, signed by its winding [sr].
double SolidAngle(const VECTOR3 &p, const TriangleCorners &t);

}  // namespace geom

struct Box {
    VECTOR3 lo{}, hi{};
    void Take(const VECTOR3 &p);
    void Take(const Box &b);
    double Distance(const VECTOR3 &p) const;  // 0 inside
    double Distance(const Box &b) const;      // 0 where they overlap
};

class TriangleTree {
public:
    explicit TriangleTree(std::vector<TriangleCorners> triangles);

    const std::vector<TriangleCorners> &triangles() const { return triangles_; }

    // The distance from p to the nearest triangle that keep accepts (every one without a
    // filter), and that triangle's index; a huge distance and -1 when none is accepted.
    double Nearest(const VECTOR3 &p, int *which = nullptr, const std::function<bool(int)> &keep = {}) const;
    // The distance from triangle t (of any tree) to the nearest accepted triangle.
    double NearestToTriangle(const TriangleCorners &t, const std::function<bool(int)> &keep) const;
    // Every pair of triangles (i < j) whose boxes come within reach of each other and
    // that pair_ok accepts (checked before visit, from the indices alone).
    void Pairs(double reach, const std::function<bool(int, int)> &pair_ok,
               const std::function<void(int, int)> &visit) const;

private:
    struct Node {
        Box box;
        int first = 0, count = 0;  // a leaf's triangles, in order_
        int left = -1, right = -1;
    };
    int Build(int first, int count);
    template <class Bound, class Exact>
    double Nearest(const Bound &bound, const Exact &exact, const std::function<bool(int)> &keep, int *which) const;
    void PairsOf(int a, int b, double reach, const std::function<bool(int, int)> &pair_ok,
                 const std::function<void(int, int)> &visit) const;

    std::vector<TriangleCorners> triangles_;
    std::vector<Box> boxes_;   // by triangle
    std::vector<int> order_;   // triangle indices, leaf by leaf
    std::vector<Node> nodes_;  // nodes_[0] is the root
};

}  // namespace vbench

#endif
