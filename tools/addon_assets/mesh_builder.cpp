/*
 * Builds closed triangle solids and prints them as mesh text. Revolve and Prism turn their shapes
 * into rings of points, Cylinder and Capsule go through Revolve, and Sweep makes the vertices,
 * normals and triangles from the rings. Sweep also turns the solid outwards and throws if it is
 * not closed. Finished surfaces can be joined, mirrored or probed with a ray before WriteMesh
 * prints them in groups. WriteMesh checks each group as it goes, so when it throws, part of the
 * text is already in the stream.
 */
#include "mesh_builder.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace addon_assets {

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged instead of being divided by zero; as a normal it then fails
// CheckSolid.
Vec Unit(Vec a) {
    double l = Length(a);
    return l > 0 ? (1.0 / l) * a : a;
}
Vec Lerp(Vec a, Vec b, double t) { return a + t * (b - a); }

void Surface::Add(const Surface &other) {
    // The vertex count before the insertion is the shift for the other surface's indices. Vertices
    // are not merged, so the parts stay separate solids.
    int base = (int)vertices.size();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const auto &t : other.triangles) triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

Surface Join(std::initializer_list<Surface> parts) {
    Surface s;
    for (const Surface &p : parts) s.Add(p);
    return s;
}

namespace {

const double PI = 3.14159265358979;
const size_t MAX_GROUP_VERTICES = 65535;  // triangle indices are 16 bits

// Exact comparison is enough because coinciding corners are copies of the same ring point.
bool Same(Vec a, Vec b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A ring whose points all coincide, such as the tip of a cone, is a pole: the quads beside it
// shrink to triangles.
bool IsPole(const std::vector<Vec> &ring) {
    for (const Vec &p : ring)
        if (!Same(p, ring[0])) return false;
    return true;
}

// Sums signed tetrahedra from the origin to each triangle. For a closed surface the result is
// positive when Cross(b - a, c - a) points outwards, wherever the solid lies.
double Volume(const Surface &s) {
    double v = 0;
    for (const auto &t : s.triangles)
        v += Dot(s.vertices[t[0]].p, Cross(s.vertices[t[1]].p, s.vertices[t[2]].p)) / 6;
    return v;
}

// Every edge of a closed solid is met once each way; and every vertex normal leans the
// way of the triangles it belongs to.
void CheckSolid(const Surface &s) {
    // Edges are keyed by position, not by vertex index, so the copies of a point along a hard edge
    // or a texture seam still match. A triangle adds one for its own direction and takes one from
    // the reverse; a neighbour walking the edge the other way brings both back to zero.
    std::map<std::tuple<double, double, double, double, double, double>, int> edges;
    auto key = [](Vec a, Vec b) { return std::make_tuple(a.x, a.y, a.z, b.x, b.y, b.z); };
    for (const auto &t : s.triangles)
        for (int k = 0; k < 3; k++) {
            Vec a = s.vertices[t[k]].p, b = s.vertices[t[(k + 1) % 3]].p;
            edges[key(a, b)]++;
            edges[key(b, a)]--;
        }
    for (const auto &e : edges)
        if (e.second != 0) throw std::logic_error("a solid is not closed");
    for (const auto &t : s.triangles) {
        Vec a = s.vertices[t[0]].p, b = s.vertices[t[1]].p, c = s.vertices[t[2]].p;
        // The test below is strict, so a triangle without area or a zero normal is refused too.
        Vec n = Cross(b - a, c - a);
        for (int k : t)
            if (Dot(n, s.vertices[k].n) <= 0) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "a vertex normal at (%.3f, %.3f, %.3f) faces away from its triangle",
                              s.vertices[k].p.x, s.vertices[k].p.y, s.vertices[k].p.z);
                throw std::logic_error(buf);
            }
    }
}

// Winding and normals are turned together, since turning one alone would make CheckSolid throw.
void FaceOutwards(Surface &s) {
    if (Volume(s) >= 0) return;
    for (auto &t : s.triangles) std::swap(t[1], t[2]);
    for (Vertex &v : s.vertices) v.n = -1.0 * v.n;
}

}  // namespace

// P is a grid of R rings with n points each; columns always close on themselves, rows only with
// wrap_rows. One pass over the quads sums the normals, a second makes vertices and triangles from
// them, then come the caps, the turning outwards and the check. Without rings, P.at(0) throws.
Surface Sweep(const std::vector<std::vector<Vec>> &P, const SweepStyle &style) {
    const size_t R = P.size(), n = P.at(0).size();
    for (const auto &ring : P)
        if (ring.size() != n) throw std::logic_error("rings of a sweep differ in size");
    // Flags beyond the end of a crease list count as smooth, so a list may be short or empty.
    auto row_crease = [&](size_t i) { return i < style.row_crease.size() && style.row_crease[i]; };
    auto col_crease = [&](size_t j) { return j < style.column_crease.size() && style.column_crease[j]; };
    std::vector<bool> pole(R);
    for (size_t i = 0; i < R; i++) pole[i] = IsPole(P[i]);
    // With 4 rings there are 3 rows of quads, or 4 when the last ring joins the first.
    const size_t quad_rows = style.wrap_rows ? R : R - 1;

    // A corner of a quad uses the copy of its grid point on the quad's side of a hard edge.
    // Normals are summed per (row, column, sides); a pole's copies all share one normal per side.
    using NormalKey = std::tuple<size_t, size_t, int, int>;
    using VertexKey = std::tuple<size_t, size_t, int, int>;
    std::map<NormalKey, Vec> normals;
    // At a pole the quads between two hard columns share one normal.
    std::vector<size_t> segment(n, 0);
    {
        // The first loop finds the last hard column, because the columns before the first hard one
        // belong to the stretch that wraps round from the end. With n = 8 and hard columns 2 and
        // 5, columns 2 to 4 get 2 and columns 5, 6, 7, 0 and 1 get 5. With no hard column all get
        // 0.
        size_t last = n;
        for (size_t j = 0; j < n; j++)
            if (col_crease(j)) last = j;
        for (size_t j = 0; j < n; j++) {
            if (col_crease(j)) last = j;
            segment[j] = last == n ? 0 : last;
        }
    }
    auto corner = [&](size_t qi, size_t qj, size_t i, size_t j, NormalKey &nk, VertexKey &vk) {
        // On a hard row the quads starting there get side 1 and those ending there side 0, which
        // splits both normal and vertex; on a smooth row both get 0. Columns work the same way.
        int rs = row_crease(i) ? (qi == i ? 1 : 0) : 0;
        int cs = col_crease(j % n) ? (qj == j % n ? 1 : 0) : 0;
        if (pole[i]) {
            nk = NormalKey{i, n + segment[qj], rs, 0};
            vk = VertexKey{i, j, rs, cs};
        } else {
            nk = NormalKey{i, j % n, rs, cs};
            // The vertex key keeps j as it is while the normal key wraps it. Column n thus gets
            // its own vertex, with its own texture coordinate, yet shares column 0's normal, and
            // the seam does not show in the shading.
            vk = VertexKey{i, j, rs, cs};
        }
    };
    struct Quad {
        size_t i[4], j[4];
    };
    auto quad = [&](size_t qi, size_t qj) {
        // The row wraps here, but a column may be n; at() wraps that one when it fetches the
        // point.
        size_t i1 = (qi + 1) % R;
        return Quad{{qi, qi, i1, i1}, {qj, qj + 1, qj + 1, qj}};
    };
    auto at = [&](size_t i, size_t j) { return P[i][j % n]; };
    for (size_t qi = 0; qi < quad_rows; qi++)
        for (size_t qj = 0; qj < n; qj++) {
            Quad q = quad(qi, qj);
            Vec a = at(q.i[0], q.j[0]), b = at(q.i[1], q.j[1]), c = at(q.i[2], q.j[2]), d = at(q.i[3], q.j[3]);
            // The cross product of the diagonals grows with the quad's area, so large quads weigh
            // more in the sum. It still gives a normal when two corners meet at a pole.
            Vec qn = Cross(c - a, d - b);
            for (int k = 0; k < 4; k++) {
                NormalKey nk;
                VertexKey vk;
                corner(qi, qj, q.i[k], q.j[k], nk, vk);
                normals[nk] = normals[nk] + qn;
            }
        }

    Surface s;
    std::map<VertexKey, int> index;
    // Makes a vertex the first time its key is asked for and returns the same index afterwards.
    // The normal is fixed at that moment, so all the sums must be complete before the first call.
    auto vertex = [&](size_t qi, size_t qj, size_t i, size_t j) {
        NormalKey nk;
        VertexKey vk;
        corner(qi, qj, i, j, nk, vk);
        auto found = index.find(vk);
        if (found != index.end()) return found->second;
        Vertex v;
        v.p = at(i, j);
        v.n = Unit(normals[nk]);
        if (style.uv) v.uv = style.uv(i, j);
        s.vertices.push_back(v);
        return index[vk] = (int)s.vertices.size() - 1;
    };
    auto triangle = [&](int a, int b, int c) {
        Vec pa = s.vertices[a].p, pb = s.vertices[b].p, pc = s.vertices[c].p;
        // Drops the half of a quad that collapses at a pole. Positions are compared because a pole
        // has several vertices with different indices.
        if (Same(pa, pb) || Same(pb, pc) || Same(pa, pc)) return;
        s.triangles.push_back({a, b, c});
    };
    for (size_t qi = 0; qi < quad_rows; qi++)
        for (size_t qj = 0; qj < n; qj++) {
            Quad q = quad(qi, qj);
            int v[4];
            for (int k = 0; k < 4; k++) v[k] = vertex(qi, qj, q.i[k], q.j[k]);
            // the shorter diagonal, so that a curved quad folds the least
            Vec a = s.vertices[v[0]].p, b = s.vertices[v[1]].p, c = s.vertices[v[2]].p, d = s.vertices[v[3]].p;
            // At a pole both splits leave the same triangle; the Same tests settle which copy of
            // the pole it uses, column qj on the first side and qj + 1 on the far side.
            if (Length(c - a) <= Length(d - b) || Same(a, b) || Same(c, d)) {
                triangle(v[0], v[1], v[2]);
                triangle(v[0], v[2], v[3]);
            } else {
                triangle(v[0], v[1], v[3]);
                triangle(v[1], v[2], v[3]);
            }
        }

    // Flat caps: a fan from the ring's centre, wound against the ring's own edges.
    auto cap = [&](size_t i, bool first) {
        Vec centre;
        // The centre is the mean of the ring's points. The outline must be visible from there: a
        // fan triangle that folds back against the cap's normal makes CheckSolid throw.
        for (const Vec &p : P[i]) centre = centre + p;
        centre = (1.0 / n) * centre;
        Vec normal;
        for (size_t j = 0; j < n; j++) {
            Vec a = P[i][j], b = P[i][(j + 1) % n];
            normal = normal + (first ? Cross(b - centre, a - centre) : Cross(a - centre, b - centre));
        }
        normal = Unit(normal);
        // The cap gets its own copies of the ring's points, which keeps its rim hard while the
        // positions still match the sides. The centre sits at base, ring point j at base + 1 + j.
        int base = (int)s.vertices.size();
        auto uv_of = [&](Vec p, size_t j) { return style.cap_uv ? style.cap_uv(p) : style.uv ? style.uv(i, j) : Uv{}; };
        s.vertices.push_back({centre, normal, uv_of(centre, 0)});
        for (size_t j = 0; j < n; j++) s.vertices.push_back({P[i][j], normal, uv_of(P[i][j], j)});
        for (size_t j = 0; j < n; j++) {
            int a = base + 1 + (int)j, b = base + 1 + (int)((j + 1) % n);
            if (first) triangle(base, b, a);
            else triangle(base, a, b);
        }
    };
    if (style.cap_first) cap(0, true);
    if (style.cap_last) cap(R - 1, false);

    // Caps and sides are already wound consistently, so one sign of the volume decides for the
    // whole solid and callers may list their rings in either direction.
    FaceOutwards(s);
    CheckSolid(s);
    return s;
}

// Completes the frame; it has unit length when dir and ref are perpendicular unit vectors, as
// AxisAlong makes them.
Vec Axis::Side() const { return Cross(dir, ref); }

// Angle 0 points along ref and a quarter turn along Side().
Vec Axis::At(double along, double radius, double angle) const {
    return origin + along * dir + (radius * std::cos(angle)) * ref + (radius * std::sin(angle)) * Side();
}

Axis AxisAlong(Vec origin, Vec dir) {
    dir = Unit(dir);
    // The helper must not be nearly parallel to dir, or the cross product would vanish. For dir
    // (0, 0, 1) it is the y axis and ref becomes (1, 0, 0); for dir (0, 1, 0) it is the x axis and
    // ref becomes (0, 0, 1).
    Vec helper = std::fabs(dir.y) < 0.9 ? Vec{0, 1, 0} : Vec{1, 0, 0};
    Vec ref = Unit(Cross(helper, dir));
    return {origin, dir, ref};
}

// Each profile point becomes one ring at distance a along the axis and radius r from it. No caps
// are set here, so the profile has to close the solid itself, by starting and ending at r = 0 or
// by wrap_rows.
Surface Revolve(const std::vector<ProfilePoint> &profile, const Axis &axis, int sides, bool wrap_rows, double phase,
                std::function<Uv(size_t i, size_t j)> uv) {
    std::vector<std::vector<Vec>> rings;
    SweepStyle style;
    style.wrap_rows = wrap_rows;
    for (const ProfilePoint &p : profile) {
        std::vector<Vec> ring;
        for (int j = 0; j < sides; j++) {
            double angle = phase + 2 * PI * j / sides;
            // A point on the axis leaves the angle out, so the whole ring is exactly one point and
            // IsPole recognises it.
            ring.push_back(p.r == 0 ? axis.origin + p.a * axis.dir : axis.At(p.a, p.r, angle));
        }
        rings.push_back(ring);
        style.row_crease.push_back(p.crease);
    }
    style.uv = uv;
    return Sweep(rings, style);
}

// The flat ends are rows running to a pole on the axis, and the creases at the two rims keep their
// shading apart from the round side. If a equals b the axis vanishes, all points coincide and no
// triangles are left.
Surface Cylinder(Vec a, Vec b, double radius, int sides) {
    double l = Length(b - a);
    return Revolve({{0, 0}, {radius, 0, true}, {radius, l, true}, {0, l}}, AxisAlong(a, b - a), sides);
}

Surface Capsule(Vec a, Vec b, double radius, int sides) {
    double l = Length(b - a);
    std::vector<ProfilePoint> p;
    const int steps = 6;
    // The first half sphere runs from its pole at -radius to its widest ring at 0; the loop after
    // it runs back from the ring at l to the pole at l + radius. With radius 1 and l = 4 the
    // capsule reaches from -1 to 5. Without creases the round ends blend into the side.
    for (int k = 0; k <= steps; k++) {
        double t = PI / 2 * k / steps;
        p.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    for (int k = steps; k >= 0; k--) {
        double t = PI / 2 * k / steps;
        p.push_back({radius * std::sin(t), l + radius * std::cos(t)});
    }
    return Revolve(p, AxisAlong(a, b - a), sides);
}

// The outline's two numbers are distances along ref and Side(), and the same outline is used at
// both ends.
Surface Prism(const std::vector<std::array<double, 2>> &outline, const Axis &axis, double along0, double along1,
              const std::vector<bool> &smooth) {
    std::vector<Vec> a, b;
    for (const auto &p : outline) {
        Vec off = p[0] * axis.ref + p[1] * axis.Side();
        a.push_back(axis.origin + along0 * axis.dir + off);
        b.push_back(axis.origin + along1 * axis.dir + off);
    }
    SweepStyle style;
    style.cap_first = style.cap_last = true;
    // Here a corner is hard unless smooth marks it otherwise, the reverse of Sweep's own default.
    for (size_t j = 0; j < outline.size(); j++) style.column_crease.push_back(j >= smooth.size() || !smooth[j]);
    return Sweep({a, b}, style);
}

// Reflection in x reverses the winding, so two corners of each triangle change places to keep it
// facing outwards. Texture coordinates stay, so the skin appears mirrored.
Surface Mirror(const Surface &s) {
    Surface m = s;
    for (Vertex &v : m.vertices) {
        v.p.x = -v.p.x;
        v.n.x = -v.n.x;
    }
    for (auto &t : m.triangles) std::swap(t[1], t[2]);
    return m;
}

// Returns the nearest hit as a multiple of d, which is a distance if d has unit length, or -1
// without a hit. Triangles count from either side.
double RayHit(const Surface &s, Vec o, Vec d, double max) {
    double best = -1;
    for (const auto &t : s.triangles) {
        Vec a = s.vertices[t[0]].p, b = s.vertices[t[1]].p, c = s.vertices[t[2]].p;
        Vec e1 = b - a, e2 = c - a, h = Cross(d, e2);
        double det = Dot(e1, h);
        // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
        // would give nonsense.
        if (std::fabs(det) < 1e-14) continue;
        Vec q = o - a;
        // u and v are the hit's weights on corners b and c; it lies inside when neither is
        // negative and their sum is at most 1.
        double u = Dot(q, h) / det;
        if (u < 0 || u > 1) continue;
        Vec r = Cross(q, e1);
        double v = Dot(d, r) / det;
        if (v < 0 || u + v > 1) continue;
        double dist = Dot(e2, r) / det;
        if (dist >= 0 && dist <= max && (best < 0 || dist < best)) best = dist;
    }
    return best;
}

namespace {

// Printed without a minus sign on a component that rounds to zero.
double Tidy(double v, double unit) { return std::fabs(v) < unit / 2 ? 0.0 : v; }

std::string Colour(const float (&c)[4]) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f %.3f", c[0], c[1], c[2], c[3]);
    return buf;
}

}  // namespace

void WriteMesh(std::ostream &out, const Mesh &mesh) {
    char buf[200];
    out << "MSHX1\n";
    out << "GROUPS " << mesh.groups.size() << "\n";
    for (const Group &g : mesh.groups) {
        const Surface &s = g.surface;
        // Materials are numbered from 1, and each group needs one.
        if (g.material < 1 || g.material > (int)mesh.materials.size())
            throw std::runtime_error("group " + g.label + ": material " + std::to_string(g.material) + " does not exist");
        // Textures are numbered from 1 as well, but 0 is allowed and means none.
        if (g.texture < 0 || g.texture > (int)mesh.textures.size())
            throw std::runtime_error("group " + g.label + ": texture " + std::to_string(g.texture) + " does not exist");
        if (s.triangles.empty()) throw std::runtime_error("group " + g.label + " has no triangles");
        if (s.vertices.size() > MAX_GROUP_VERTICES) throw std::runtime_error("group " + g.label + " has too many vertices");
        out << "LABEL " << g.label << "\nMATERIAL " << g.material << "\nTEXTURE " << g.texture << "\nGEOM "
            << s.vertices.size() << " " << s.triangles.size() << "\n";
        for (const Vertex &v : s.vertices) {
            // The unit given to Tidy is that of the last printed digit: 1e-6 for positions, 1e-5
            // for normals.
            std::snprintf(buf, sizeof buf, "%.6f %.6f %.6f %.5f %.5f %.5f", Tidy(v.p.x, 1e-6), Tidy(v.p.y, 1e-6),
                          Tidy(v.p.z, 1e-6), Tidy(v.n.x, 1e-5), Tidy(v.n.y, 1e-5), Tidy(v.n.z, 1e-5));
            out << buf;
            if (g.texture) {
                // Written as a negated test so that a NaN coordinate is refused as well.
                if (!(v.uv.u >= 0 && v.uv.u <= 1 && v.uv.v >= 0 && v.uv.v <= 1))
                    throw std::runtime_error("group " + g.label + ": texture coordinates outside 0 to 1");
                std::snprintf(buf, sizeof buf, " %.5f %.5f", v.uv.u, v.uv.v);
                out << buf;
            }
            out << "\n";
        }
        // Indices count from 0 within the group, so groups do not depend on each other's sizes.
        for (const auto &t : s.triangles) out << t[0] << " " << t[1] << " " << t[2] << "\n";
    }
    out << "MATERIALS " << mesh.materials.size() << "\n";
    // The names come first as a list, then the definitions in the same order, which is the order
    // the groups' numbers refer to.
    for (const Material &m : mesh.materials) out << m.name << "\n";
    for (const Material &m : mesh.materials) {
        // The ambient colour repeats the diffuse one, so a change to diffuse alters both lines.
        float ambient[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3]};
        std::snprintf(buf, sizeof buf, " %.1f", m.power);
        out << "MATERIAL " << m.name << "\n"
            << Colour(m.diffuse) << "\n"
            << Colour(ambient) << "\n"
            << Colour(m.specular) << buf << "\n"
            << Colour(m.emissive) << "\n";
    }
    out << "TEXTURES " << mesh.textures.size() << "\n";
    for (const std::string &t : mesh.textures) out << t << "\n";
}

}  // namespace addon_assets
