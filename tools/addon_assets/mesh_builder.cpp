#include "mesh_builder.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace addon_assets {

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

namespace {

const double PI = 3.14159265358979;
const size_t MAX_GROUP_VERTICES = 65535;  // triangle indices are 16 bits

Vec Centroid(const std::vector<Vec> &points) {
    Vec c;
    for (const Vec &p : points) c = c + p;
    return (1.0 / points.size()) * c;
}

// The polygon's normal by Newell's method: the sum of its fan triangles' cross products.
Vec PolygonNormal(const std::vector<Vec> &p) {
    Vec n;
    for (size_t i = 1; i + 1 < p.size(); i++) n = n + Cross(p[i] - p[0], p[i + 1] - p[0]);
    return n;
}

Vec Unit(Vec v) {
    double l = std::sqrt(Dot(v, v));
    return l > 0 ? (1.0 / l) * v : v;
}

// A convex solid: every face points away from the solid's centre.
Solid Convex(std::vector<std::vector<Vec>> polygons) {
    std::vector<Vec> all;
    for (const auto &p : polygons) all.insert(all.end(), p.begin(), p.end());
    Vec centre = Centroid(all);
    Solid s;
    for (auto &p : polygons) s.push_back({p, Centroid(p) - centre});
    return s;
}

// The six faces of a block from its corners: end a (0-3), end b (4-7).
Solid BlockFaces(const Vec (&c)[8]) {
    return Convex({
        {c[0], c[1], c[2], c[3]},
        {c[4], c[5], c[6], c[7]},
        {c[0], c[1], c[5], c[4]},
        {c[1], c[2], c[6], c[5]},
        {c[2], c[3], c[7], c[6]},
        {c[3], c[0], c[4], c[7]},
    });
}

// n points round a circle in the plane of the two unit axes u and v about centre.
std::vector<Vec> Ring(Vec centre, Vec u, Vec v, double radius, int sides) {
    std::vector<Vec> ring;
    for (int i = 0; i < sides; i++) {
        double a = 2 * PI * i / sides;
        ring.push_back(centre + (radius * std::cos(a)) * u + (radius * std::sin(a)) * v);
    }
    return ring;
}

Solid Prism(const std::vector<Vec> &a, const std::vector<Vec> &b) {
    std::vector<std::vector<Vec>> faces{a, b};
    size_t n = a.size();
    for (size_t i = 0; i < n; i++) faces.push_back({a[i], a[(i + 1) % n], b[(i + 1) % n], b[i]});
    return Convex(faces);
}

std::vector<Vec> Octagon(const Section &s) {
    double w = s.half_width, h = s.top - s.bottom, top = 0.55 * w, bottom = s.bottom_flat * w, chamfer = 0.3 * h;
    return {{top, s.top, s.z},         {w, s.top - chamfer, s.z},   {w, s.bottom + chamfer, s.z},
            {bottom, s.bottom, s.z},   {-bottom, s.bottom, s.z},    {-w, s.bottom + chamfer, s.z},
            {-w, s.top - chamfer, s.z}, {-top, s.top, s.z}};
}

// Printed without a minus sign on a component that rounds to zero.
double Tidy(double v) { return std::fabs(v) < 5e-6 ? 0.0 : v; }

void Put(char *buf, size_t n, const char *fmt, double a, double b, double c, double d, double e, double f) {
    std::snprintf(buf, n, fmt, Tidy(a), Tidy(b), Tidy(c), Tidy(d), Tidy(e), Tidy(f));
}

std::string Colour(const float (&c)[4]) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f %.3f", c[0], c[1], c[2], c[3]);
    return buf;
}

}  // namespace

Solid Box(Vec lo, Vec hi) {
    const Vec c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                      {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    return BlockFaces(c);
}

Solid Block(const Vec (&corners)[8]) { return BlockFaces(corners); }

Solid Mirror(const Solid &s) {
    Solid m;
    for (const Face &f : s) {
        Face g;
        for (const Vec &p : f.points) g.points.push_back({-p.x, p.y, p.z});
        g.outward = {-f.outward.x, f.outward.y, f.outward.z};
        m.push_back(g);
    }
    return m;
}

Solid Around(Vec c, double half) { return Box(c - Vec{half, half, half}, c + Vec{half, half, half}); }

Solid Plate(const Vec (&o)[4], double t) {
    const Vec d{0, -t, 0};
    const Vec c[8] = {o[0], o[1], o[2], o[3], o[0] + d, o[1] + d, o[2] + d, o[3] + d};
    return BlockFaces(c);
}

Solid Fin(const Vec (&o)[4], double t) {
    const Vec h{t / 2, 0, 0};
    const Vec c[8] = {o[0] - h, o[1] - h, o[2] - h, o[3] - h, o[0] + h, o[1] + h, o[2] + h, o[3] + h};
    return BlockFaces(c);
}

Solid Cylinder(double cx, double cy, double r, double z0, double z1, int sides) {
    return Prism(Ring({cx, cy, z0}, {1, 0, 0}, {0, 1, 0}, r, sides), Ring({cx, cy, z1}, {1, 0, 0}, {0, 1, 0}, r, sides));
}

Solid Post(double cx, double cz, double r, double y0, double y1, int sides) {
    return Prism(Ring({cx, y0, cz}, {1, 0, 0}, {0, 0, 1}, r, sides), Ring({cx, y1, cz}, {1, 0, 0}, {0, 0, 1}, r, sides));
}

Solid Extrude(const std::vector<std::pair<double, double>> &outline, double z0, double z1) {
    std::vector<Vec> a, b;
    for (const auto &p : outline) {
        a.push_back({p.first, p.second, z0});
        b.push_back({p.first, p.second, z1});
    }
    return Prism(a, b);
}

Solid Duct(double cx, double cy, double r_out, double r_in, double z0, double z1, int sides) {
    const Vec u{1, 0, 0}, v{0, 1, 0}, axis0{cx, cy, z0}, axis1{cx, cy, z1};
    std::vector<Vec> o0 = Ring(axis0, u, v, r_out, sides), o1 = Ring(axis1, u, v, r_out, sides);
    std::vector<Vec> i0 = Ring(axis0, u, v, r_in, sides), i1 = Ring(axis1, u, v, r_in, sides);
    Solid s;
    double zmid = (z0 + z1) / 2;
    for (int k = 0; k < sides; k++) {
        int n = (k + 1) % sides;
        std::vector<Vec> outer{o0[k], o0[n], o1[n], o1[k]}, inner{i0[k], i0[n], i1[n], i1[k]};
        Vec radial = Centroid(outer) - Vec{cx, cy, zmid};
        radial.z = 0;
        s.push_back({outer, radial});
        s.push_back({inner, -1.0 * radial});
        s.push_back({{o0[k], o0[n], i0[n], i0[k]}, {0, 0, z0 < z1 ? -1.0 : 1.0}});
        s.push_back({{o1[k], o1[n], i1[n], i1[k]}, {0, 0, z0 < z1 ? 1.0 : -1.0}});
    }
    return s;
}

Solid Loft(const std::vector<Section> &sections) {
    Solid s;
    for (size_t i = 0; i + 1 < sections.size(); i++) {
        std::vector<Vec> a = Octagon(sections[i]), b = Octagon(sections[i + 1]);
        const Section &p = sections[i], &q = sections[i + 1];
        Vec axis{0, (p.top + p.bottom + q.top + q.bottom) / 4, (p.z + q.z) / 2};
        for (size_t k = 0; k < a.size(); k++) {
            size_t n = (k + 1) % a.size();
            std::vector<Vec> quad{a[k], a[n], b[n], b[k]};
            s.push_back({quad, Centroid(quad) - axis});
        }
    }
    double dir = sections.back().z > sections.front().z ? 1.0 : -1.0;
    s.push_back({Octagon(sections.front()), {0, 0, -dir}});
    s.push_back({Octagon(sections.back()), {0, 0, dir}});
    return s;
}

Solid RotatedZ(const Solid &s, double cx, double cy, double angle) {
    double c = std::cos(angle), sn = std::sin(angle);
    auto turn = [&](Vec p, bool point) {
        double x = point ? p.x - cx : p.x, y = point ? p.y - cy : p.y;
        Vec r{c * x - sn * y, sn * x + c * y, p.z};
        return point ? r + Vec{cx, cy, 0} : r;
    };
    Solid out;
    for (const Face &f : s) {
        Face g;
        for (const Vec &p : f.points) g.points.push_back(turn(p, true));
        g.outward = turn(f.outward, false);
        out.push_back(g);
    }
    return out;
}

void WriteMesh(std::ostream &out, const Mesh &mesh) {
    char buf[160];
    out << "MSHX1\n";
    out << "GROUPS " << mesh.groups.size() << "\n";
    for (const Group &g : mesh.groups) {
        if (g.material < 1 || g.material > (int)mesh.materials.size())
            throw std::runtime_error("group " + g.label + ": material " + std::to_string(g.material) + " does not exist");
        std::vector<std::vector<Vec>> faces;
        std::vector<Vec> normals;
        size_t nv = 0, nt = 0;
        for (const Face &f : g.solid) {
            std::vector<Vec> p = f.points;
            Vec n = PolygonNormal(p);
            if (Dot(n, f.outward) < 0) {
                p.assign(f.points.rbegin(), f.points.rend());
                n = -1.0 * n;
            }
            faces.push_back(p);
            normals.push_back(Unit(n));
            nv += p.size();
            nt += p.size() - 2;
        }
        if (nt == 0) throw std::runtime_error("group " + g.label + " has no triangles");
        if (nv > MAX_GROUP_VERTICES) throw std::runtime_error("group " + g.label + " has too many vertices");
        out << "LABEL " << g.label << "\nMATERIAL " << g.material << "\nTEXTURE 0\nGEOM " << nv << " " << nt << "\n";
        for (size_t i = 0; i < faces.size(); i++)
            for (const Vec &p : faces[i]) {
                Put(buf, sizeof buf, "%.6f %.6f %.6f %.5f %.5f %.5f\n", p.x, p.y, p.z, normals[i].x, normals[i].y,
                    normals[i].z);
                out << buf;
            }
        size_t base = 0;
        for (const auto &p : faces) {
            for (size_t k = 1; k + 1 < p.size(); k++) out << base << " " << base + k << " " << base + k + 1 << "\n";
            base += p.size();
        }
    }
    out << "MATERIALS " << mesh.materials.size() << "\n";
    for (const Material &m : mesh.materials) out << m.name << "\n";
    for (const Material &m : mesh.materials) {
        float ambient[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3]};
        std::snprintf(buf, sizeof buf, " %.1f", m.power);
        out << "MATERIAL " << m.name << "\n"
            << Colour(m.diffuse) << "\n"
            << Colour(ambient) << "\n"
            << Colour(m.specular) << buf << "\n"
            << Colour(m.emissive) << "\n";
    }
    out << "TEXTURES 0\n";
}

}  // namespace addon_assets
