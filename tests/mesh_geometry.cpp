/*
 * Answers geometric questions about a triangle mesh: how far a point is from the surface, whether
 * it lies inside a part, where a ray first hits, and how two triangles touch or overlap. The
 * constructor flattens the file's groups into one triangle list, splits each group into parts
 * connected through shared corners, and files the triangles in a uniform grid. Distance searches
 * that grid through Near, while InPart and Ray test triangles directly. Parts, cells and results
 * refer to triangles by their index in the flat list, so its order must not change after
 * construction.
 */
#include "mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

VECTOR3 Add(VECTOR3 a, VECTOR3 b, double s) { return _V(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z); }
VECTOR3 Sub(VECTOR3 a, VECTOR3 b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(VECTOR3 a, VECTOR3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Cross(VECTOR3 a, VECTOR3 b) { return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
double Norm(VECTOR3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged. CoplanarOverlap relies on this: a triangle without area gets
// a zero normal, which fails its parallel test.
VECTOR3 Unit(VECTOR3 a) {
    double n = Norm(a);
    return n > 0 ? _V(a.x / n, a.y / n, a.z / n) : a;
}

namespace {

// Union-find root lookup: an entry that points to itself is a root. Each step also points the
// entry at its grandparent, which shortens the chain for later lookups.
int Find(std::vector<int> &up, int i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
}

// Where a ray from o along d meets the triangle (Moller and Trumbore), or a negative number.
double RayTriangle(VECTOR3 o, VECTOR3 d, const Tri &t) {
    VECTOR3 e1 = Sub(t.p[1], t.p[0]), e2 = Sub(t.p[2], t.p[0]), h = Cross(d, e2);
    double det = Dot(e1, h);
    // The ray is parallel to the triangle's plane, or the triangle has no area; dividing by det
    // would give meaningless coordinates.
    if (std::fabs(det) < 1e-18) return -1;
    VECTOR3 s = Sub(o, t.p[0]);
    // u and v are the hit's weights along e1 and e2. The limits are inclusive, so a ray through an
    // edge shared by two triangles can count as hitting both.
    double u = Dot(s, h) / det;
    if (u < 0 || u > 1) return -1;
    VECTOR3 q = Cross(s, e1);
    double v = Dot(d, q) / det;
    if (v < 0 || u + v > 1) return -1;
    // Measured in lengths of d, so it is a distance only for a unit d. A triangle behind o also
    // gives a negative value, which callers must reject.
    return Dot(e2, q) / det;
}

// Boxes that only touch still meet; margin widens the gap allowed on each axis.
bool BoxesMeet(VECTOR3 alo, VECTOR3 ahi, VECTOR3 blo, VECTOR3 bhi, double margin) {
    for (int k = 0; k < 3; k++)
        if (alo.data[k] > bhi.data[k] + margin || blo.data[k] > ahi.data[k] + margin) return false;
    return true;
}

// Ericson's closest points of two segments.
double SegmentDistance(VECTOR3 p1, VECTOR3 q1, VECTOR3 p2, VECTOR3 q2) {
    VECTOR3 d1 = Sub(q1, p1), d2 = Sub(q2, p2), r = Sub(p1, p2);
    // a and e are squared lengths, and s and t run from 0 to 1 along the first and second segment.
    // Near-zero lengths are handled apart because they would end up as divisors.
    double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r), s = 0, t = 0;
    if (a <= 1e-18 && e <= 1e-18) return Norm(r);
    if (a <= 1e-18) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        double c = Dot(d1, r);
        if (e <= 1e-18) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            double b = Dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom vanishes and any s serves as a start, so 0 is taken; t
            // then follows from it.
            s = denom > 1e-18 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0;
            t = (b * s + f) / e;
            // Once t is forced to an end of the second segment, the earlier s no longer fits and
            // is worked out again for that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return Norm(Sub(Add(p1, d1, s), Add(p2, d2, t)));
}

// The direction is made unit length so that the hit can be compared with len. A segment lying in
// the triangle's plane counts as no crossing, and TriangleDistance finds that contact through its
// distance tests.
bool SegmentCrossesTriangle(VECTOR3 a, VECTOR3 b, const Tri &t) {
    VECTOR3 d = Sub(b, a);
    double len = Norm(d);
    if (len == 0) return false;
    double hit = RayTriangle(a, _V(d.x / len, d.y / len, d.z / len), t);
    return hit >= 0 && hit <= len;
}

// Triangle a clipped by triangle b in 2D, both anticlockwise: the area left.
double ClippedArea(std::vector<std::array<double, 2>> poly, const std::array<std::array<double, 2>, 3> &clip) {
    for (int e = 0; e < 3 && !poly.empty(); e++) {
        auto a = clip[e], b = clip[(e + 1) % 3];
        // Positive to the left of the edge a to b, which is the inside only because clip is
        // anticlockwise.
        auto side = [&](const std::array<double, 2> &p) { return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]); };
        std::vector<std::array<double, 2>> out;
        for (size_t i = 0; i < poly.size(); i++) {
            auto p = poly[i], q = poly[(i + 1) % poly.size()];
            double sp = side(p), sq = side(q);
            if (sp >= 0) out.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // The two sides differ in sign, so the divisor is not zero. With sp = 3 and sq =
                // -1, t is 0.75: the cut lies three quarters of the way from p to q.
                double t = sp / (sp - sq);
                out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
            }
        }
        poly = out;
    }
    double area = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        auto p = poly[i], q = poly[(i + 1) % poly.size()];
        area += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(area) / 2;
}

}  // namespace

MeshGeometry::MeshGeometry(const vbench::MeshFile &file) {
    VECTOR3 lo = _V(1e300, 1e300, 1e300), hi = _V(-1e300, -1e300, -1e300);
    for (size_t g = 0; g < file.groups.size(); g++) {
        const vbench::MeshFileGroup &fg = file.groups[g];
        size_t first = tris_.size();
        // Corners join triangles only when their coordinates are exactly equal; a tiny difference
        // leaves the pieces as separate parts.
        std::map<std::tuple<double, double, double>, int> corner;  // a position's first triangle
        std::vector<int> up;
        for (const auto &t : fg.triangles) {
            Tri tri;
            tri.group = (int)g;
            for (int k = 0; k < 3; k++) tri.p[k] = fg.positions[t[k]];
            tri.lo = tri.hi = tri.p[0];
            for (const VECTOR3 &p : tri.p)
                for (int k = 0; k < 3; k++) {
                    tri.lo.data[k] = std::min(tri.lo.data[k], p.data[k]);
                    tri.hi.data[k] = std::max(tri.hi.data[k], p.data[k]);
                    lo.data[k] = std::min(lo.data[k], p.data[k]);
                    hi.data[k] = std::max(hi.data[k], p.data[k]);
                }
            // Numbers in up and corner restart at 0 for each group, so a part never spans two
            // groups; adding first gives the index in tris_.
            int id = (int)(tris_.size() - first);
            up.push_back(id);
            for (const VECTOR3 &p : tri.p) {
                auto key = std::make_tuple(p.x, p.y, p.z);
                auto found = corner.find(key);
                if (found == corner.end())
                    corner[key] = id;
                else
                    up[Find(up, id)] = Find(up, found->second);
            }
            tris_.push_back(tri);
        }
        // Roots become part numbers only now, after all the group's unions, because a later
        // triangle can still merge two earlier sets.
        std::map<int, int> part_of_root;
        for (int i = 0; i < (int)up.size(); i++) {
            int root = Find(up, i);
            auto found = part_of_root.find(root);
            int part;
            if (found == part_of_root.end()) {
                part = (int)parts_.size();
                part_of_root[root] = part;
                Part p;
                p.group = (int)g;
                p.lo = p.hi = tris_[first + i].lo;
                parts_.push_back(p);
            } else {
                part = found->second;
            }
            Tri &t = tris_[first + i];
            t.part = part;
            Part &p = parts_[part];
            p.tris.push_back((int)(first + i));
            for (int k = 0; k < 3; k++) {
                p.lo.data[k] = std::min(p.lo.data[k], t.lo.data[k]);
                p.hi.data[k] = std::max(p.hi.data[k], t.hi.data[k]);
            }
        }
    }
    double extent = 0;
    for (int k = 0; k < 3; k++) extent = std::max(extent, hi.data[k] - lo.data[k]);
    // The longest side is cut into about 96 cells, none smaller than 0.02. A 48 m mesh gets 0.5 m
    // cells, and a 1 m mesh gets 0.02 m cells.
    cell_ = std::max(extent / 96, 0.02);
    origin_ = lo;
    // The extra cell takes the far boundary: 48 m at 0.5 m gives indices 0 to 96, hence 97 cells.
    for (int k = 0; k < 3; k++) n_[k] = std::max(1, (int)std::ceil((hi.data[k] - lo.data[k]) / cell_) + 1);
    cells_.assign((size_t)n_[0] * n_[1] * n_[2], {});
    for (size_t i = 0; i < tris_.size(); i++) {
        int a[3], b[3];
        for (int k = 0; k < 3; k++) {
            a[k] = std::clamp((int)((tris_[i].lo.data[k] - origin_.data[k]) / cell_), 0, n_[k] - 1);
            b[k] = std::clamp((int)((tris_[i].hi.data[k] - origin_.data[k]) / cell_), 0, n_[k] - 1);
        }
        // A triangle goes into each cell its bounding box covers, so a search can meet it several
        // times.
        for (int x = a[0]; x <= b[0]; x++)
            for (int y = a[1]; y <= b[1]; y++)
                for (int z = a[2]; z <= b[2]; z++) cells_[((size_t)x * n_[1] + y) * n_[2] + z].push_back((int)i);
    }
    stamp_.assign(tris_.size(), 0);
}

// Returns candidates whose bounding boxes meet the given box, each once; the triangles themselves
// may still miss it. Although const, it changes now_ and stamp_, so calls on one object must not
// run at the same time.
std::vector<int> MeshGeometry::Near(VECTOR3 lo, VECTOR3 hi) const {
    std::vector<int> out;
    now_++;
    int a[3], b[3];
    for (int k = 0; k < 3; k++) {
        a[k] = std::clamp((int)std::floor((lo.data[k] - origin_.data[k]) / cell_), 0, n_[k] - 1);
        b[k] = std::clamp((int)std::floor((hi.data[k] - origin_.data[k]) / cell_), 0, n_[k] - 1);
    }
    for (int x = a[0]; x <= b[0]; x++)
        for (int y = a[1]; y <= b[1]; y++)
            for (int z = a[2]; z <= b[2]; z++)
                for (int i : cells_[((size_t)x * n_[1] + y) * n_[2] + z]) {
                    // A stamp equal to this search's number means the triangle was already seen in
                    // another cell.
                    if (stamp_[i] == now_) continue;
                    stamp_[i] = now_;
                    if (BoxesMeet(tris_[i].lo, tris_[i].hi, lo, hi, 0)) out.push_back(i);
                }
    return out;
}

// Returns -1 when nothing lies within the limit, and then leaves *tri untouched.
double MeshGeometry::Distance(VECTOR3 p, double within, int *tri) const {
    double best = -1;
    for (int i : Near(Add(p, _V(within, within, within), -1), Add(p, _V(within, within, within)))) {
        double d = PointTriangleDistance(p, tris_[i]);
        // The searched cube reaches beyond the sphere of radius within at its corners, so the
        // exact distance is checked again.
        if (d <= within && (best < 0 || d < best)) {
            best = d;
            if (tri) *tri = i;
        }
    }
    return best;
}

// Counts crossings along three skew rays: an odd count means inside, and two of three must agree.
// Counts of 1, 2 and 1 give inside, so one ray that grazes a shared edge is outvoted. Parity is
// meaningful only for a closed part.
bool MeshGeometry::InPart(int part, VECTOR3 p) const {
    const Part &pt = parts_[part];
    for (int k = 0; k < 3; k++)
        if (p.data[k] < pt.lo.data[k] || p.data[k] > pt.hi.data[k]) return false;
    static const VECTOR3 DIRS[3] = {{{0.5377, 0.6221, 0.5689}}, {{-0.7071, 0.1537, 0.6902}}, {{0.2113, -0.9381, 0.2744}}};
    int odd = 0;
    for (const VECTOR3 &d0 : DIRS) {
        VECTOR3 d = Unit(d0);
        int crossings = 0;
        for (int i : pt.tris)
            if (RayTriangle(p, d, tris_[i]) > 1e-9) crossings++;
        odd += crossings % 2;
    }
    return odd >= 2;
}

// skip is a group number, but the result is a part index, the lowest that contains p, or -1.
int MeshGeometry::InsideAny(VECTOR3 p, int skip) const {
    for (size_t i = 0; i < parts_.size(); i++)
        if (parts_[i].group != skip && InPart((int)i, p)) return (int)i;
    return -1;
}

double MeshGeometry::Ray(VECTOR3 o, VECTOR3 d, double max, int *tri) const {
    double best = -1;
    for (size_t i = 0; i < tris_.size(); i++) {
        double t = RayTriangle(o, d, tris_[i]);
        // The small lower limit keeps a ray that starts on a surface from hitting that surface at
        // once.
        if (t > 1e-9 && t <= max && (best < 0 || t < best)) {
            best = t;
            if (tri) *tri = (int)i;
        }
    }
    return best;
}

double PointTriangleDistance(VECTOR3 p, const Tri &t) {
    // the nearest point by Voronoi regions (Ericson's book)
    VECTOR3 a = t.p[0], b = t.p[1], c = t.p[2];
    VECTOR3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    VECTOR3 q;
    if (d1 <= 0 && d2 <= 0) {
        q = a;
    } else {
        VECTOR3 bp = Sub(p, b);
        double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
        VECTOR3 cp = Sub(p, c);
        double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
        // These are the unscaled weights of c, b and a. One at or below zero means that p projects
        // on or beyond the opposite edge.
        double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        if (d3 >= 0 && d4 <= d3) q = b;
        else if (d6 >= 0 && d5 <= d6) q = c;
        else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = Add(a, ab, d1 / (d1 - d3));
        else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = Add(a, ac, d2 / (d2 - d6));
        else if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) q = Add(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        else {
            // Only the interior is left. For corners (0,0,0), (4,0,0), (0,4,0) and p = (1,1,3),
            // va, vb and vc are 128, 64 and 64, so q is (1,1,0) and the distance 3.
            double den = 1 / (va + vb + vc);
            q = Add(Add(a, ab, vb * den), ac, vc * den);
        }
    }
    return Norm(Sub(p, q));
}

double TriangleDistance(const Tri &a, const Tri &b) {
    // Piercing is tested first, because an edge can pass through the other's interior while all
    // corners and edges stay apart.
    for (int k = 0; k < 3; k++)
        if (SegmentCrossesTriangle(a.p[k], a.p[(k + 1) % 3], b) || SegmentCrossesTriangle(b.p[k], b.p[(k + 1) % 3], a))
            return 0;
    double best = 1e300;
    for (int k = 0; k < 3; k++) {
        best = std::min({best, PointTriangleDistance(a.p[k], b), PointTriangleDistance(b.p[k], a)});
        for (int m = 0; m < 3; m++)
            best = std::min(best, SegmentDistance(a.p[k], a.p[(k + 1) % 3], b.p[m], b.p[(m + 1) % 3]));
    }
    return best;
}

double CoplanarOverlap(const Tri &a, const Tri &b) {
    VECTOR3 na = Unit(Cross(Sub(a.p[1], a.p[0]), Sub(a.p[2], a.p[0])));
    VECTOR3 nb = Unit(Cross(Sub(b.p[1], b.p[0]), Sub(b.p[2], b.p[0])));
    // The absolute value lets triangles facing opposite ways through as well; a caller that cares
    // about facing must check it itself.
    if (std::fabs(Dot(na, nb)) < 1 - 1e-6) return 0;
    for (const VECTOR3 &p : b.p)
        if (std::fabs(Dot(na, Sub(p, a.p[0]))) > 1e-4) return 0;
    // drop the axis the plane faces most
    int drop = 0;
    for (int k = 1; k < 3; k++)
        if (std::fabs(na.data[k]) > std::fabs(na.data[drop])) drop = k;
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    auto flat = [&](const Tri &t) {
        std::array<std::array<double, 2>, 3> f;
        for (int k = 0; k < 3; k++) f[k] = {t.p[k].data[u], t.p[k].data[v]};
        double turn = (f[1][0] - f[0][0]) * (f[2][1] - f[0][1]) - (f[1][1] - f[0][1]) * (f[2][0] - f[0][0]);
        // ClippedArea needs anticlockwise corners, and dropping an axis can reverse the turn.
        if (turn < 0) std::swap(f[1], f[2]);
        return f;
    };
    auto fa = flat(a), fb = flat(b);
    double area = ClippedArea({fa[0], fa[1], fa[2]}, fb);
    // the area in the plane, not in its shadow on the two kept axes
    return area / std::fabs(na.data[drop]);
}
