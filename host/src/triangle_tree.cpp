/*
 * Answers nearest-distance and close-pair questions over a fixed set of triangles by walking a
 * binary tree of axis-aligned boxes. The constructor gives each triangle its box, then Build
 * rearranges order_ so that a node covers one unbroken run of it. The queries read these arrays
 * without changing them. They compare box distances first, because a box is never farther away
 * than what it holds, and turn to exact triangle geometry just for what survives. The pair search
 * stops at the boxes and leaves any exact test to its visitor.
 */
#include "triangle_tree.h"

#include <algorithm>
#include <cmath>

namespace vbench {

namespace geom {

double Length(const VECTOR3 &a) { return std::sqrt(Dot(a, a)); }

// By the regions of the triangle's plane, as in Ericson's "Real-Time Collision Detection".
VECTOR3 ClosestOnTriangle(const VECTOR3 &p, const TriangleCorners &t) {
    const VECTOR3 &a = t[0], &b = t[1], &c = t[2];
    VECTOR3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    VECTOR3 bp = Sub(p, b);
    double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a; one that is not positive puts p beyond
    // the edge opposite that corner. With a=(0,0,0), b=(4,0,0), c=(0,4,0) and p=(1,-2,0), d1=4,
    // d2=-8, d3=-12 and d4=-8 give vc=-128, so the answer lies 4/16 along ab, at (1,0,0).
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return Add(a, Mul(ab, d1 / (d1 - d3)));
    VECTOR3 cp = Sub(p, c);
    double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return Add(a, Mul(ac, d2 / (d2 - d6)));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return Add(b, Mul(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    double sum = va + vb + vc;
    if (!(sum > 0)) return a;  // a triangle without area: its corners were tried above
    // p projects inside the triangle. With the same corners and p=(1,1,5), va=128 and vb=vc=64, so
    // a quarter of ab plus a quarter of ac gives (1,1,0).
    return Add(a, Add(Mul(ab, vb / sum), Mul(ac, vc / sum)));
}

double PointTriangleDistance(const VECTOR3 &p, const TriangleCorners &t) {
    return Length(Sub(p, ClosestOnTriangle(p, t)));
}

double SegmentDistance(const VECTOR3 &p0, const VECTOR3 &p1, const VECTOR3 &q0, const VECTOR3 &q1) {
    VECTOR3 d1 = Sub(p1, p0), d2 = Sub(q1, q0), r = Sub(p0, q0);
    double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    const double tiny = 1e-18;
    if (a <= tiny && e <= tiny) return Length(r);
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        double c = Dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            double b = Dot(d1, d2), denom = a * e - b * b;
            // denom is a*e times the squared sine of the angle between the segments, so the test
            // against a*e judges the angle and not the lengths. For parallel segments s starts at
            // 0, and the clamping of t below corrects it: (0,0,0)-(1,0,0) against (2,1,0)-(3,1,0)
            // gives t=-2, which becomes 0, and then s=1.
            s = denom > tiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return Length(Sub(Add(p0, Mul(d1, s)), Add(q0, Mul(d2, t))));
}

namespace {

// Whether the segment p0-p1 passes through triangle t (Moeller and Trumbore); a segment
// in the triangle's plane does not count: the edge distances find it.
bool SegmentCrosses(const VECTOR3 &p0, const VECTOR3 &p1, const TriangleCorners &t) {
    VECTOR3 d = Sub(p1, p0), e1 = Sub(t[1], t[0]), e2 = Sub(t[2], t[0]);
    VECTOR3 h = Cross(d, e2);
    double det = Dot(e1, h);
    double scale = Length(d) * Length(e1) * Length(e2);
    // The determinant grows with all three lengths, so the limit is relative to them. A triangle
    // or segment without length has det and scale 0 and also leaves here, before the division.
    if (std::fabs(det) <= 1e-12 * scale) return false;
    double inv = 1 / det;
    VECTOR3 s = Sub(p0, t[0]);
    double u = Dot(s, h) * inv;
    if (u < 0 || u > 1) return false;
    VECTOR3 q = Cross(s, e1);
    double v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    double along = Dot(e2, q) * inv;
    return along >= 0 && along <= 1;
}

}  // namespace

double TriangleDistance(const TriangleCorners &a, const TriangleCorners &b) {
    // Triangles that cross without sharing a plane have an edge of one passing through the other.
    // Those that do not cross are nearest either at a corner against a face or at an edge against
    // an edge, which the loops below try in full.
    for (int i = 0; i < 3; i++)
        if (SegmentCrosses(a[i], a[(i + 1) % 3], b) || SegmentCrosses(b[i], b[(i + 1) % 3], a)) return 0;
    double best = HUGE_VAL;
    for (int i = 0; i < 3; i++) {
        best = std::fmin(best, PointTriangleDistance(a[i], b));
        best = std::fmin(best, PointTriangleDistance(b[i], a));
        for (int j = 0; j < 3; j++) best = std::fmin(best, SegmentDistance(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3]));
    }
    return best;
}

// Van Oosterom and Strackee's formula.
double SolidAngle(const VECTOR3 &p, const TriangleCorners &t) {
    VECTOR3 a = Sub(t[0], p), b = Sub(t[1], p), c = Sub(t[2], p);
    double la = Length(a), lb = Length(b), lc = Length(c);
    double num = Dot(a, Cross(b, c));
    double den = la * lb * lc + Dot(a, b) * lc + Dot(a, c) * lb + Dot(b, c) * la;
    // atan2 keeps the quadrant when den is negative, so large angles come out right. From the
    // origin, the corners (1,0,0), (0,1,0), (0,0,1) give num=1 and den=1, hence pi/2, an eighth of
    // the sphere; the opposite winding gives -pi/2.
    return 2 * std::atan2(num, den);
}

}  // namespace geom

void Box::Take(const VECTOR3 &p) {
    for (int k = 0; k < 3; k++) {
        lo.data[k] = std::fmin(lo.data[k], p.data[k]);
        hi.data[k] = std::fmax(hi.data[k], p.data[k]);
    }
}

// b must hold at least one point: the infinite corners of an empty box would stretch this one
// without limit.
void Box::Take(const Box &b) {
    Take(b.lo);
    Take(b.hi);
}

double Box::Distance(const VECTOR3 &p) const {
    double s = 0;
    for (int k = 0; k < 3; k++) {
        double d = std::fmax(0.0, std::fmax(lo.data[k] - p.data[k], p.data[k] - hi.data[k]));
        s += d * d;
    }
    return std::sqrt(s);
}

double Box::Distance(const Box &b) const {
    double s = 0;
    for (int k = 0; k < 3; k++) {
        double d = std::fmax(0.0, std::fmax(lo.data[k] - b.hi.data[k], b.lo.data[k] - hi.data[k]));
        s += d * d;
    }
    return std::sqrt(s);
}

namespace {

const int LEAF_TRIANGLES = 4;

Box Empty() {
    Box b;
    b.lo = _V(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    b.hi = _V(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    return b;
}

}  // namespace

// The boxes and the starting order must be complete before Build, which reads both. Without
// triangles Build still makes a root, an empty leaf, and the queries test triangles_ before they
// go to it.
TriangleTree::TriangleTree(std::vector<TriangleCorners> triangles) : triangles_(std::move(triangles)) {
    for (size_t i = 0; i < triangles_.size(); i++) {
        Box b = Empty();
        for (const VECTOR3 &p : triangles_[i]) b.Take(p);
        boxes_.push_back(b);
        order_.push_back((int)i);
    }
    nodes_.reserve(2 * triangles_.size() / LEAF_TRIANGLES + 2);
    Build(0, (int)triangles_.size());
}

// Splits at the median of the triangles' centres along the box's longest side.
int TriangleTree::Build(int first, int count) {
    // The node takes its number before its children are built, so a parent's number is lower than
    // its descendants', which PairsOf relies on. It is addressed by index throughout because the
    // recursive calls may move nodes_.
    int at = (int)nodes_.size();
    nodes_.emplace_back();
    Box box = Empty();
    for (int i = first; i < first + count; i++) box.Take(boxes_[order_[i]]);
    nodes_[at].box = box;
    if (count <= LEAF_TRIANGLES) {
        nodes_[at].first = first;
        nodes_[at].count = count;
        return at;
    }
    int axis = 0;
    for (int k = 1; k < 3; k++)
        if (box.hi.data[k] - box.lo.data[k] > box.hi.data[axis] - box.lo.data[axis]) axis = k;
    int half = count / 2;
    auto centre = [&](int t) { return boxes_[t].lo.data[axis] + boxes_[t].hi.data[axis]; };
    // A partition around the middle is enough; neither half need be sorted. Splitting by count
    // keeps both halves filled even when all centres coincide, so the recursion ends: 10 triangles
    // become 5 and 5, and each 5 becomes leaves of 2 and 3.
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](int a, int b) { return centre(a) < centre(b); });
    int left = Build(first, half);
    int right = Build(first + half, count - half);
    nodes_[at].left = left;
    nodes_[at].right = right;
    return at;
}

// Branch and bound: the nodes nearer than the best so far, the nearer child first. bound
// gives the least distance to anything in a box, exact the distance to a triangle.
template <class Bound, class Exact>
double TriangleTree::Nearest(const Bound &bound, const Exact &exact, const std::function<bool(int)> &keep,
                             int *which) const {
    double best = HUGE_VAL;
    int found = -1;
    std::vector<int> stack;
    if (!triangles_.empty()) stack.push_back(0);
    while (!stack.empty() && best > 0) {
        const Node &n = nodes_[stack.back()];
        stack.pop_back();
        if (bound(n.box) >= best) continue;
        if (n.left < 0) {
            for (int i = n.first; i < n.first + n.count; i++) {
                int t = order_[i];
                if ((keep && !keep(t)) || bound(boxes_[t]) >= best) continue;
                double d = exact(triangles_[t]);
                if (d < best) best = d, found = t;
            }
            continue;
        }
        // the nearer child last, so that it is looked at first
        bool left_nearer = bound(nodes_[n.left].box) <= bound(nodes_[n.right].box);
        stack.push_back(left_nearer ? n.right : n.left);
        stack.push_back(left_nearer ? n.left : n.right);
    }
    if (which) *which = found;
    return best;
}

double TriangleTree::Nearest(const VECTOR3 &p, int *which, const std::function<bool(int)> &keep) const {
    return Nearest([&](const Box &b) { return b.Distance(p); },
                   [&](const TriangleCorners &t) { return geom::PointTriangleDistance(p, t); }, keep, which);
}

double TriangleTree::NearestToTriangle(const TriangleCorners &tri, const std::function<bool(int)> &keep) const {
    Box box = Empty();
    for (const VECTOR3 &p : tri) box.Take(p);
    return Nearest([&](const Box &b) { return b.Distance(box); },
                   [&](const TriangleCorners &t) { return geom::TriangleDistance(tri, t); }, keep, nullptr);
}

void TriangleTree::Pairs(double reach, const std::function<bool(int, int)> &pair_ok,
                         const std::function<void(int, int)> &visit) const {
    if (!triangles_.empty()) PairsOf(0, 0, reach, pair_ok, visit);
}

void TriangleTree::PairsOf(int a, int b, double reach, const std::function<bool(int, int)> &pair_ok,
                           const std::function<void(int, int)> &visit) const {
    const Node &na = nodes_[a], &nb = nodes_[b];
    if (na.box.Distance(nb.box) > reach) return;
    bool leaf_a = na.left < 0, leaf_b = nb.left < 0;
    // Within one leaf j starts after i, so no triangle meets itself and no pair comes twice. The
    // smaller index goes first whatever order the leaves hold them in.
    if (leaf_a && leaf_b) {
        for (int i = na.first; i < na.first + na.count; i++)
            for (int j = a == b ? i + 1 : nb.first; j < nb.first + nb.count; j++) {
                int s = std::min(order_[i], order_[j]), t = std::max(order_[i], order_[j]);
                if (pair_ok(s, t) && boxes_[s].Distance(boxes_[t]) <= reach) visit(s, t);
            }
        return;
    }
    // A node against itself is its two halves against themselves and once against each other;
    // adding right against left would report those pairs twice.
    if (a == b) {
        PairsOf(na.left, na.left, reach, pair_ok, visit);
        PairsOf(na.right, na.right, reach, pair_ok, visit);
        PairsOf(na.left, na.right, reach, pair_ok, visit);
        return;
    }
    // down the node that is not a leaf; where both can go, the one nearer the root (built
    // first, so with the lower number), which holds more
    bool split_a = !leaf_a && (leaf_b || a < b);
    if (split_a) {
        PairsOf(na.left, b, reach, pair_ok, visit);
        PairsOf(na.right, b, reach, pair_ok, visit);
    } else {
        PairsOf(a, nb.left, reach, pair_ok, visit);
        PairsOf(a, nb.right, reach, pair_ok, visit);
    }
}

}  // namespace vbench
