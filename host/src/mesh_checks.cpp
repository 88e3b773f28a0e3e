// The mesh checks: every placed point against the surfaces, every group against the hull
// and against the others. One tree over all triangles answers the distance questions, so
// a mesh of ten thousand triangles is checked in a few milliseconds.
#include "vesselbench/mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

#include "triangle_tree.h"
#include "vesselbench/mesh_file.h"

namespace vbench {

using namespace geom;

namespace {

// Turns a vessel's state into findings about how its meshes fit together. The loaded groups become
// triangles and the flames, streams, docking ports and touchdown points become named points, and
// both go to CheckMeshes. There the triangles are flattened into one list with a parallel list of
// group numbers, so a triangle number from the tree leads back to its group. Points are judged
// first; then one walk over close triangle pairs both joins touching groups and sums coplanar
// overlaps. The hull, and what is detached from it, is known only when that walk is over.
const double PI = 3.14159265358979323846;
const double SAME_FACING = 1 - 1e-4;     // cosine of the angle below which two faces share a plane
const double LEAST_OVERLAP = 1e-6;       // [m2]: less is faces that meet at an edge
const double POSITION_QUANTUM = 1e-6;    // [m]: corners this close are one corner

std::string Fixed(double x, int digits) {
    // At 3 digits the bound is 0.0005: -0.0004 becomes 0 and prints as "0.000", while -0.0006
    // stays and prints as "-0.001".
    if (std::fabs(x) < 0.5 * std::pow(10.0, -digits)) x = 0;  // no "-0.000"
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, x);
    return b;
}

std::string At(const VECTOR3 &p) { return "(" + Fixed(p.x, 3) + ", " + Fixed(p.y, 3) + ", " + Fixed(p.z, 3) + ")"; }

std::string GroupName(const SurfaceGroup &g) {
    return "group " + std::to_string(g.group) + (g.label.empty() ? "" : " (" + g.label + ")");
}

std::string MeshName(const SurfaceGroup &g) {
    return "mesh " + std::to_string(g.mesh) + " (" + g.mesh_name + ")";
}

// A group is closed when every edge, by the positions of its ends, is run once each way
// by the group's triangles: a solid with an inside.
bool IsClosed(const SurfaceGroup &g) {
    std::map<std::array<long long, 3>, int> corner_ids;
    // Corners are numbered in order of first sight, and emplace keeps the number of a key that is
    // there already. 0.5 and 0.5000001 both round to 500000 and share a number, so triangles meet
    // even where the file repeats a corner.
    auto id = [&](const VECTOR3 &p) {
        std::array<long long, 3> key;
        for (int k = 0; k < 3; k++) key[k] = std::llround(p.data[k] / POSITION_QUANTUM);
        return corner_ids.emplace(key, (int)corner_ids.size()).first->second;
    };
    std::map<std::pair<int, int>, int> runs;  // +1 for each run from the lower id, -1 back
    for (const auto &t : g.triangles) {
        int c[3] = {id(t[0]), id(t[1]), id(t[2])};
        for (int k = 0; k < 3; k++) {
            int a = c[k], b = c[(k + 1) % 3];
            // Two corners with one number make an edge of no length. Counting it would put -1
            // under a key that nothing brings back to 0, and one sliver would make a closed group
            // count as open.
            if (a == b) continue;
            runs[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
        }
    }
    // Without this, a group with no triangles, or only triangles collapsed to a point, would pass
    // the loop below and count as closed.
    if (runs.empty()) return false;
    for (const auto &r : runs)
        if (r.second != 0) return false;
    return true;
}

// Whether p lies inside the closed group, by the winding number of its surface about p.
bool Encloses(const SurfaceGroup &g, const VECTOR3 &p) {
    // Signed solid angles of a closed surface add up to 4 pi or -4 pi, by its winding, from inside
    // and to 0 from outside; 2 pi lies halfway, far from rounding errors. An open surface can give
    // values in between, so callers check IsClosed first.
    double solid = 0;
    for (const auto &t : g.triangles) solid += SolidAngle(p, t);
    return std::fabs(solid) > 2 * PI;
}

struct Plane2 {
    double x, y;
};

// Shoelace formula: positive for a counterclockwise polygon, negative for a clockwise one, 0 for
// an empty one. OverlapArea uses the sign to orient its clip triangle.
double Area2(const std::vector<Plane2> &poly) {
    double s = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        const Plane2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// The area of triangle b inside triangle a, both in one plane: b clipped by each edge of
// a (Sutherland and Hodgman), in the projection onto the plane of the two axes along
// which a's normal is least.
double OverlapArea(const TriangleCorners &a, const TriangleCorners &b, const VECTOR3 &normal) {
    // Dropping the axis where the normal is largest keeps the projection from collapsing to a
    // line. For a unit normal, which the caller must pass, that component is at least 1/sqrt(3),
    // so the division at the end stays bounded.
    int drop = 0;
    for (int k = 1; k < 3; k++)
        if (std::fabs(normal.data[k]) > std::fabs(normal.data[drop])) drop = k;
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    std::vector<Plane2> clip(3), poly(3);
    for (int i = 0; i < 3; i++) {
        clip[i] = {a[i].data[u], a[i].data[v]};
        poly[i] = {b[i].data[u], b[i].data[v]};
    }
    // side() is positive to the left of an edge, which is the inside only if the clip triangle
    // runs counterclockwise. The winding of poly does not matter, because its area is taken
    // without sign.
    if (Area2(clip) < 0) std::swap(clip[1], clip[2]);
    for (size_t e = 0; e < 3 && !poly.empty(); e++) {
        Plane2 p = clip[e], q = clip[(e + 1) % 3];
        auto side = [&](const Plane2 &r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        std::vector<Plane2> kept;
        for (size_t i = 0; i < poly.size(); i++) {
            const Plane2 &s = poly[i], &t = poly[(i + 1) % poly.size()];
            double ds = side(s), dt = side(t);
            if (ds >= 0) kept.push_back(s);
            // The edge crosses the clip line at the fraction f of its way from s to t: ds = 3 and
            // dt = -1 give 3 / 4 = 0.75. Only one of the two is negative here, so the divisor is
            // not 0.
            if ((ds >= 0) != (dt >= 0)) {
                double f = ds / (ds - dt);
                kept.push_back({s.x + f * (t.x - s.x), s.y + f * (t.y - s.y)});
            }
        }
        poly = kept;
    }
    if (poly.size() < 3) return 0;
    return std::fabs(Area2(poly)) / std::fabs(normal.data[drop]);  // back from the projection
}

// A triangle without area gets its zero cross product back instead of a division by 0. Its dot
// product with another normal is 0, below SAME_FACING, so it drops out of the coplanar test.
VECTOR3 UnitNormal(const TriangleCorners &t) {
    VECTOR3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
    double len = Length(n);
    return len > 0 ? Mul(n, 1 / len) : n;
}

// Groups joined by touching surfaces, found as the triangle pairs come.
struct Joins {
    std::vector<int> parent;
    explicit Joins(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Hangs each visited group under its grandparent on the way up, so later walks are shorter.
    // Even a plain question therefore writes to parent, but it does not change which group is the
    // root.
    int Root(int g) {
        while (parent[g] != g) g = parent[g] = parent[parent[g]];
        return g;
    }
    void Join(int a, int b) { parent[Root(a)] = Root(b); }
};

struct CoplanarPair {
    double area = 0, gap = 0;
};

}  // namespace

const char *MeshFindingKindName(MeshFindingKind k) {
    switch (k) {
    case MeshFindingKind::Inside: return "inside";
    case MeshFindingKind::Loose: return "loose";
    case MeshFindingKind::Detached: return "detached";
    case MeshFindingKind::Coplanar: return "coplanar";
    }
    return "unknown";
}

// Findings come in a fixed order: points as given, then detached groups by number, then coplanar
// pairs by their group numbers. A point inside several closed groups yields a finding for each of
// them.
std::vector<MeshFinding> CheckMeshes(const std::string &class_name, const std::vector<SurfaceGroup> &groups,
                                     const std::vector<PlacedPoint> &points) {
    std::vector<MeshFinding> found;
    if (groups.empty()) return found;
    std::vector<TriangleCorners> all;
    std::vector<int> group_of;  // by triangle
    std::vector<Box> boxes(groups.size());
    for (size_t g = 0; g < groups.size(); g++) {
        // The box starts at one of the group's own corners, so it is not stretched to the origin.
        // A group without triangles gets a box at the origin, which goes unused because such a
        // group is not closed.
        boxes[g].lo = boxes[g].hi = groups[g].triangles.empty() ? VECTOR3{} : groups[g].triangles[0][0];
        for (const auto &t : groups[g].triangles) {
            all.push_back(t);
            group_of.push_back((int)g);
            for (const VECTOR3 &p : t) boxes[g].Take(p);
        }
    }
    TriangleTree tree(all);
    std::string who = "class " + class_name + ": ";

    // points inside closed groups, or away from every surface
    std::vector<bool> closed(groups.size());
    for (size_t g = 0; g < groups.size(); g++) closed[g] = IsClosed(groups[g]);
    for (const PlacedPoint &pt : points) {
        bool inside = false;  // then told as that, not as away from the surfaces too
        for (size_t g = 0; g < groups.size(); g++) {
            // The cheap tests come first, since Encloses walks all the group's triangles. The box
            // only saves time, but the closed flag is required for the answer of Encloses to mean
            // anything.
            if (!closed[g] || boxes[g].Distance(pt.pos) > 0 || !Encloses(groups[g], pt.pos)) continue;
            double depth = HUGE_VAL;
            for (const auto &t : groups[g].triangles) depth = std::fmin(depth, PointTriangleDistance(pt.pos, t));
            // A point this close to the surface counts as mounted on the group rather than buried
            // in it, and goes on to the test against the nearest surface.
            if (depth <= MESH_ON_SURFACE) continue;
            inside = true;
            MeshFinding f;
            f.kind = MeshFindingKind::Inside;
            f.subject = pt.name;
            f.pos = pt.pos;
            f.mesh = groups[g].mesh;
            f.group = groups[g].group;
            f.distance = depth;
            f.detail = pt.name + " at " + At(pt.pos) + " lies " + Fixed(depth, 3) + " m inside " + GroupName(groups[g]);
            f.message = who + MeshName(groups[g]) + ": " + f.detail;
            found.push_back(f);
        }
        if (inside) continue;
        int nearest = -1;
        double d = tree.Nearest(pt.pos, &nearest);
        if (d <= MESH_POINT_REACH) continue;
        // A point away from the surfaces is accepted if it lies downstream on one of its own
        // flames, near the axis. With a flame at the origin along (0, 0, -2) and a point at (0,
        // 0.01, -5), the unit axis is (0, 0, -1), along is 5 and the distance from the axis is
        // 0.01 m.
        bool downstream = false;
        for (const auto &flame : pt.own_flames) {
            double len = Length(flame[1]);
            if (!(len > 0)) continue;
            VECTOR3 axis = Mul(flame[1], 1 / len), off = Sub(pt.pos, flame[0]);
            double along = Dot(off, axis);
            downstream = downstream || (along >= 0 && Length(Sub(off, Mul(axis, along))) <= MESH_POINT_REACH);
        }
        const double dir_len = Length(pt.flame_dir);
        if (dir_len > 0) {  // a flame: is its nozzle on its axis, a little upstream?
            const VECTOR3 back = Mul(pt.flame_dir, -1 / dir_len);
            // Probes back along the axis until a surface is in reach. Steps of a quarter of the
            // reach leave no gap between probes, and the 1e-9 keeps the last step from being lost
            // when the repeated sum is rounded up.
            for (double s = 0; !downstream && s <= MESH_FLAME_SETBACK + 1e-9; s += MESH_POINT_REACH / 4)
                downstream = tree.Nearest(Add(pt.pos, Mul(back, s)), nullptr) <= MESH_POINT_REACH;
        }
        if (downstream) continue;
        const SurfaceGroup &near = groups[group_of[nearest]];
        MeshFinding f;
        f.kind = MeshFindingKind::Loose;
        f.subject = pt.name;
        f.pos = pt.pos;
        f.mesh = near.mesh;
        f.group = near.group;
        f.distance = d;
        f.detail = pt.name + " at " + At(pt.pos) + " is " + Fixed(d, 3) + " m from every surface (nearest: " +
                   GroupName(near) + ")";
        f.message = who + MeshName(near) + ": " + f.detail;
        found.push_back(f);
    }

    // groups that touch, and faces of two groups in one plane
    Joins joins(groups.size());
    std::map<std::pair<int, int>, CoplanarPair> coplanar;
    tree.Pairs(
        MESH_TOUCH, [&](int s, int t) { return group_of[s] != group_of[t]; },
        [&](int s, int t) {
            int gs = group_of[s], gt = group_of[t];
            // Comparing roots first spares the distance measurement once two groups are joined.
            // The coplanar test below must still run for such pairs, because it adds up area over
            // all of them.
            if (joins.Root(gs) != joins.Root(gt) && TriangleDistance(all[s], all[t]) <= MESH_TOUCH) joins.Join(gs, gt);
            VECTOR3 ns = UnitNormal(all[s]), nt = UnitNormal(all[t]);
            // The sign counts: faces looking opposite ways, as where two boxes stand against each
            // other, give about -1 and are not reported. A cosine of 0.9999 is an angle of about
            // 0.8 degrees.
            if (Dot(ns, nt) < SAME_FACING) return;
            double gap = 0;
            for (const VECTOR3 &p : all[t]) gap = std::fmax(gap, std::fabs(Dot(Sub(p, all[s][0]), ns)));
            if (gap > MESH_COPLANAR_GAP) return;
            double area = OverlapArea(all[s], all[t], ns);
            if (area <= 0) return;
            // The lower group number goes first in the key, so pairs found in either order add to
            // one entry.
            CoplanarPair &c = coplanar[{std::min(gs, gt), std::max(gs, gt)}];
            c.area += area;
            c.gap = std::fmax(c.gap, gap);
        });

    // the hull: the most groups that touch each other, of the most triangles where two sets tie
    std::map<int, std::pair<int, size_t>> sets;  // root: groups, triangles
    for (size_t g = 0; g < groups.size(); g++) {
        auto &s = sets[joins.Root((int)g)];
        s.first++;
        s.second += groups[g].triangles.size();
    }
    int hull = -1;
    // std::pair compares the group counts first: 3 groups with 40 triangles beat 2 groups with
    // 900. On a full tie the lower root stays, as the map is walked in ascending order.
    for (const auto &s : sets)
        if (hull < 0 || s.second > sets[hull]) hull = s.first;
    for (size_t g = 0; g < groups.size(); g++) {
        if (joins.Root((int)g) == hull) continue;
        double d = HUGE_VAL;
        auto in_hull = [&](int t) { return joins.Root(group_of[t]) == hull; };
        // The filter is needed because the tree holds this group's triangles too; without it the
        // nearest one would be the group's own, at distance 0.
        for (const auto &t : groups[g].triangles) d = std::fmin(d, tree.NearestToTriangle(t, in_hull));
        MeshFinding f;
        f.kind = MeshFindingKind::Detached;
        f.subject = GroupName(groups[g]);
        f.mesh = groups[g].mesh;
        f.group = groups[g].group;
        f.distance = d;
        f.detail = GroupName(groups[g]) + " is not attached to the hull: " + Fixed(d, 3) + " m from it";
        f.message = who + MeshName(groups[g]) + ": " + f.detail;
        found.push_back(f);
    }

    for (const auto &c : coplanar) {
        // The limit applies to the pair's total, so many small overlaps can together make a
        // finding.
        if (c.second.area < LEAST_OVERLAP) continue;
        const SurfaceGroup &a = groups[c.first.first], &b = groups[c.first.second];
        MeshFinding f;
        f.kind = MeshFindingKind::Coplanar;
        f.subject = GroupName(a) + " and " + GroupName(b);
        f.mesh = a.mesh;
        f.group = a.group;
        f.other_mesh = b.mesh;
        f.other_group = b.group;
        f.distance = c.second.gap;
        f.area = c.second.area;
        f.detail = GroupName(a) + " and " + GroupName(b) + (b.mesh == a.mesh ? "" : " of " + MeshName(b)) +
                   " have faces in one plane that overlap by " + Fixed(c.second.area, 4) + " m2, " +
                   Fixed(c.second.gap, 4) + " m apart";
        f.message = who + MeshName(a) + ": " + f.detail;
        found.push_back(f);
    }
    return found;
}

std::vector<SurfaceGroup> VesselSurfaces(const VesselState &v) {
    std::vector<SurfaceGroup> out;
    for (size_t m = 0; m < v.meshes.size(); m++) {
        const Mesh &mesh = v.meshes[m];
        if (!mesh.loaded) continue;
        MeshFile file = ReadMeshFile(mesh.file);
        VECTOR3 shift = mesh.has_offset ? mesh.offset : _V(0, 0, 0);
        for (size_t g = 0; g < mesh.groups.size(); g++) {
            const MeshGroup &held = mesh.groups[g];
            // The vessel's group number and the file's differ once an empty group has been
            // dropped, so the triangles are looked up by file_group while findings report g. A
            // group with no counterpart in the file is left out.
            if (held.file_group < 0 || held.file_group >= (int)file.groups.size()) continue;
            const MeshFileGroup &fg = file.groups[held.file_group];
            SurfaceGroup s;
            s.mesh = (int)m;
            s.group = (int)g;
            s.mesh_name = mesh.name;
            s.label = held.label;
            for (const std::array<int, 3> &t : fg.triangles)
                s.triangles.push_back({Add(fg.positions[t[0]], shift), Add(fg.positions[t[1]], shift),
                                       Add(fg.positions[t[2]], shift)});
            out.push_back(std::move(s));
        }
    }
    return out;
}

// Flames and docking ports are numbered from 0 in the findings, streams and touchdown points from
// 1. Flames carry their direction for the upstream probe in CheckMeshes; streams carry the flames
// of their own thruster.
std::vector<PlacedPoint> VesselPoints(const VesselState &v) {
    std::vector<PlacedPoint> out;
    for (size_t i = 0; i < v.exhausts.size(); i++) out.push_back({"flame " + std::to_string(i), v.exhausts[i].pos, {}, v.exhausts[i].dir});
    for (size_t i = 0; i < v.streams.size(); i++) {
        PlacedPoint p{"stream:" + std::to_string(i + 1), v.streams[i].pos, {}};
        for (const Exhaust &x : v.exhausts)
            if (x.thruster == v.streams[i].thruster && x.thruster != NO_INDEX) p.own_flames.push_back({x.pos, x.dir});
        out.push_back(p);
    }
    for (size_t i = 0; i < v.ports.size(); i++) out.push_back({"docking port " + std::to_string(i), v.ports[i].pos, {}});
    for (size_t i = 0; i < v.touchdown.size(); i++)
        out.push_back({"touchdown point " + std::to_string(i + 1), v.touchdown[i].pos, {}});
    return out;
}

std::vector<MeshFinding> CheckVesselMeshes(const VesselState &v) {
    return CheckMeshes(v.class_name, VesselSurfaces(v), VesselPoints(v));
}

}  // namespace vbench
