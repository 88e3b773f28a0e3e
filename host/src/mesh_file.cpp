// The simulator's mesh files: read, checked line by line, and summed up per group.
#include "vesselbench/mesh_file.h"

#include <algorithm>
#include <cmath>

#include "text_lines.h"
#include "vesselbench/error.h"
#include "vesselbench/scenario.h"

namespace vbench {

namespace {

// Reads a mesh file's text into groups, materials and textures, and stops at the first fault with
// a BenchError that names path and line. A Reader hands out the lines that are not blank, one
// after another; ReadGroup consumes them up to a group's last triangle and ReadColour takes one,
// so they must be called in the file's order. Material and texture numbers are compared with the
// lists only at the end, because the groups come first in the file. LoadedGroups then leaves out
// the empty groups and gives the rest the numbers the vessel uses.
const int MESH_LINE_MAX = 255;
const long MAX_GROUPS = 65536;
const long MAX_GROUP_VERTICES = 65536;  // triangle indices are 16 bits
const long MAX_GROUP_TRIANGLES = 1 << 20;
const long MAX_NAMES = 65536;           // materials, textures

// The file's lines and where the reader stands; every message names the line.
class Reader {
public:
    Reader(const std::string &path, const std::string &text) : path_(path), lines_(SplitLines(text)) {}

    // The next line that is not blank, split into words; false at the end of the file.
    bool Next(std::vector<std::string> &words) {
        // at_ moves past each line as it is taken, so afterwards it equals that line's number
        // counted from 1, blank lines included. Text, Line and Fail therefore speak of the line
        // handed out last, and Text needs a successful Next before it.
        while (at_ < lines_.size()) {
            words = Words(lines_[at_++]);
            if (!words.empty()) return true;
        }
        return false;
    }
    std::vector<std::string> Need(const std::string &what) {
        std::vector<std::string> w;
        if (!Next(w)) throw BenchError(path_, (int)lines_.size(), "the file ends where " + what + " should follow");
        return w;
    }
    const std::string &Text() const { return lines_[at_ - 1]; }
    int Line() const { return (int)at_; }
    [[noreturn]] void Fail(const std::string &what) const { throw BenchError(path_, Line(), what); }

    // max itself is allowed. The limits passed in this file are at most 1 << 20, so callers can
    // cast the result to int without loss.
    long Count(const std::string &word, long max, const std::string &what) const {
        long n = 0;
        if (!ParseWhole(word, n) || n < 0) Fail(what + " \"" + word + "\" is not a count");
        if (n > max) Fail(what + " " + word + " is more than the simulator takes (" + std::to_string(max) + ")");
        return n;
    }
    // "KEYWORD n" alone on a line.
    long Counted(const char *keyword, long max) {
        std::vector<std::string> w = Need(std::string("the line ") + keyword);
        if (w[0] != keyword || w.size() != 2) Fail(std::string("expected \"") + keyword + " n\", found \"" + Text() + "\"");
        return Count(w[1], max, keyword);
    }
    // The caller must have made sure that w holds n words after from and that out has room for n.
    // Entries of out beyond n are not touched, which is how numbers missing from a line stay 0.
    void Reals(const std::vector<std::string> &w, size_t from, double *out, size_t n, const char *what) const {
        for (size_t i = 0; i < n; i++)
            if (!ParseReal(w[from + i], out[i])) Fail(std::string(what) + ": \"" + w[from + i] + "\" is not a number");
    }

private:
    std::string path_;
    std::vector<std::string> lines_;
    size_t at_ = 0;
};

double Dot3(const VECTOR3 &a, const VECTOR3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Minus(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }

// The normals the simulator computes for a group whose lines lack some: a vertex whose given
// normal is shorter than sqrt(0.1) (with NONORMAL, every vertex) gets the mean of the normals
// of the triangles it belongs to, each weighted by the triangle's angle at the vertex, made
// unit length. A vertex of no triangle with an area keeps 0 (the simulator's is not a
// number); no triangle that is drawn uses it.
void ComputeNormals(MeshFileGroup &g) {
    // The vertices to compute are chosen before any triangle is added, because the sums are built
    // in the array that holds the given normals. Chosen ones start from 0; the others keep the
    // file's values throughout.
    std::vector<char> computed(g.positions.size());
    for (size_t i = 0; i < g.positions.size(); i++) {
        VECTOR3 &n = g.vertex_normals[i];
        computed[i] = !g.normals || Dot3(n, n) <= 0.1;
        if (computed[i]) n = _V(0, 0, 0);
    }
    for (const std::array<int, 3> &t : g.triangles) {
        if (!computed[t[0]] && !computed[t[1]] && !computed[t[2]]) continue;
        const VECTOR3 &pa = g.positions[t[0]], &pb = g.positions[t[1]], &pc = g.positions[t[2]];
        VECTOR3 e1 = Minus(pb, pa), e2 = Minus(pc, pa), e3 = Minus(pc, pb);
        VECTOR3 cross = _V(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        double len = std::sqrt(Dot3(cross, cross));
        // len is twice the triangle's area. Skipping the tiny ones also keeps the divisions below
        // from meeting 0, since a cross product of this length needs three edges with a length.
        if (len < 1e-8) continue;
        double l1 = Dot3(e1, e1), l2 = Dot3(e2, e2), l3 = Dot3(e3, e3);
        // the law of cosines; rounding may take a cosine just past 1
        auto angle = [](double c) { return std::acos(std::fmax(-1.0, std::fmin(1.0, c))); };
        // theta[k] is the angle at corner t[k], from the two edges that meet there and the one
        // opposite. With l1 = l2 = 1 and l3 = 2 the first is acos(0), 90 degrees, and the others
        // are acos(2 / (2 * sqrt(2))), 45 degrees each.
        double theta[3] = {angle((l1 + l2 - l3) / (2 * std::sqrt(l1 * l2))),
                           angle((l1 + l3 - l2) / (2 * std::sqrt(l1 * l3))),
                           angle((l2 + l3 - l1) / (2 * std::sqrt(l2 * l3)))};
        for (int k = 0; k < 3; k++) {
            if (!computed[t[k]]) continue;
            VECTOR3 &n = g.vertex_normals[t[k]];
            // Dividing by len makes the cross product a unit normal, so the angle alone is the
            // weight; otherwise large triangles would pull the mean towards themselves.
            double w = theta[k] / len;
            n = _V(n.x + w * cross.x, n.y + w * cross.y, n.z + w * cross.z);
        }
    }
    for (size_t i = 0; i < g.positions.size(); i++) {
        if (!computed[i]) continue;
        VECTOR3 &n = g.vertex_normals[i];
        double len = std::sqrt(Dot3(n, n));
        // A sum of exactly 0, from no usable triangle or from normals that cancel, is left as it
        // is, which avoids a division by 0.
        if (len > 0) n = _V(n.x / len, n.y / len, n.z / len);
    }
}

// The lines before GEOM may come in any order, and a repeated MATERIAL or TEXTURE replaces the
// earlier one. GEOM reads the vertices and triangles at once and ends the group, so NONORMAL and
// FLIP act only when they stand before it; lines after the last triangle belong to what follows.
void ReadGroup(Reader &r, MeshFileGroup &g) {
    for (;;) {
        std::vector<std::string> w = r.Need("a group's GEOM line");
        const std::string &k = w[0];
        if (k == "GEOM") {
            if (w.size() != 3) r.Fail("expected \"GEOM vertices triangles\", found \"" + r.Text() + "\"");
            g.line = r.Line();
            long nv = r.Count(w[1], MAX_GROUP_VERTICES, "vertex count");
            long nt = r.Count(w[2], MAX_GROUP_TRIANGLES, "triangle count");
            // The simulator reads up to x y z nx ny nz u v, or x y z u v with NONORMAL, the
            // numbers missing as 0; a line without the three of a normal has the group's
            // normals computed. 4 or 5 numbers without NONORMAL would be read as nx [ny], not
            // as u v: a mistake, which the bench refuses.
            size_t most = g.normals ? 8 : 5;
            for (long i = 0; i < nv; i++) {
                std::vector<std::string> v = r.Need("vertex " + std::to_string(i + 1) + " of " + std::to_string(nv));
                if (v.size() < 3 || v.size() > most || (g.normals && v.size() > 3 && v.size() < 6))
                    r.Fail(std::string("a vertex has ") +
                           (g.normals ? "3 numbers (x y z) or 6 (x y z nx ny nz), and up to 2 more for u v"
                                      : "3 numbers (x y z), and up to 2 more for u v") +
                           "; found \"" + r.Text() + "\"" +
                           (g.normals && v.size() > 3 && v.size() < 6
                                ? ", which the simulator would read as x y z nx [ny]: x y z u v needs NONORMAL"
                                : ""));
                double n[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                r.Reals(v, 0, n, v.size(), "vertex");
                g.positions.push_back(_V(n[0], n[1], n[2]));
                // Where u and v sit depends on the group: under NONORMAL the line "1 2 3 0.5 0.25"
                // has them at n[3] and n[4], otherwise they are at n[6] and n[7]. With 7 numbers
                // only u is given and v stays 0.
                size_t uv = g.normals ? 6 : 3;
                g.vertex_normals.push_back(g.normals ? _V(n[3], n[4], n[5]) : _V(0, 0, 0));
                g.uvs.push_back({n[uv], n[uv + 1]});
                // One line without a full normal marks the whole group, and ComputeNormals then
                // also replaces short normals given on other lines. If every line has its normal,
                // all are kept as given, short ones too.
                if (!g.normals || v.size() < 6) g.computed = true;
            }
            for (long i = 0; i < nt; i++) {
                std::vector<std::string> t = r.Need("triangle " + std::to_string(i + 1) + " of " + std::to_string(nt));
                if (t.size() != 3) r.Fail("a triangle is three vertex indices; found \"" + r.Text() + "\"");
                std::array<int, 3> tri{};
                for (int k3 = 0; k3 < 3; k3++) {
                    long idx = 0;
                    // This check is what lets later code, such as ComputeNormals, index positions
                    // without testing again. In a group of 0 vertices every index is refused.
                    if (!ParseWhole(t[k3], idx) || idx < 0 || idx >= nv)
                        r.Fail("vertex index \"" + t[k3] + "\" is not one of the group's " + std::to_string(nv) +
                               " vertices (0 to " + std::to_string(nv - 1) + ")");
                    tri[k3] = (int)idx;
                }
                // (0, 1, 2) becomes (0, 2, 1), which turns the face round. It must happen before
                // ComputeNormals, so that computed normals follow the flipped winding; given
                // normals are not changed.
                if (g.flip) std::swap(tri[1], tri[2]);
                g.triangles.push_back(tri);
            }
            if (g.computed) ComputeNormals(g);
            return;
        }
        if (k == "LABEL") {
            // The label is cut from the raw line, so the spacing between its words survives. LABEL
            // is known to be the first word, so find meets the keyword and not a repeat of it
            // inside the label.
            const std::string &t = r.Text();
            g.label = Trim(std::string_view(t).substr(t.find("LABEL") + 5));
        } else if (k == "MATERIAL" || k == "TEXTURE") {
            if (w.size() != 2) r.Fail("expected \"" + k + " n\", found \"" + r.Text() + "\"");
            (k == "MATERIAL" ? g.material : g.texture) = (int)r.Count(w[1], MAX_NAMES, k == "MATERIAL" ? "material" : "texture");
            (k == "MATERIAL" ? g.material_line : g.texture_line) = true;
        } else if (k == "NONORMAL") {
            g.normals = false;
        } else if (k == "FLIP") {
            g.flip = true;
        } else if (k == "FLAG" || k == "ZBIAS" || k == "TEXWRAP") {
            // drawing hints the bench has no use for
        } else {
            r.Fail("\"" + k + "\" is no line of a mesh group (LABEL, MATERIAL, TEXTURE, FLAG, NONORMAL, FLIP, ZBIAS, GEOM)");
        }
    }
}

// A null power demands exactly four numbers. Otherwise a fifth is optional, and when it is missing
// *power is set to 0 rather than left alone.
void ReadColour(Reader &r, const std::string &material, const char *which, std::array<double, 4> &colour,
                double *power) {
    std::vector<std::string> w = r.Need(std::string("the ") + which + " colour of material " + material);
    size_t n = power ? 5 : 4;
    if (w.size() != 4 && w.size() != n)
        r.Fail(std::string("material ") + material + ": the " + which + " colour is r g b a" + (power ? " [power]" : "") +
               "; found \"" + r.Text() + "\"");
    double c[5] = {0, 0, 0, 0, 0};
    r.Reals(w, 0, c, w.size(), "colour");
    for (int k = 0; k < 4; k++) colour[k] = c[k];
    if (power) *power = c[4];
}

}  // namespace

MeshFile ParseMeshFile(const std::string &path, const std::string &text) {
    CheckText(path, text, MESH_LINE_MAX);
    Reader r(path, text);
    MeshFile m;
    m.path = path;
    std::vector<std::string> w;
    // Next is tested first, so an empty file is refused here as well, before w[0] is read.
    if (!r.Next(w) || w.size() != 1 || w[0] != "MSHX1") throw BenchError(path, 1, "not a mesh file: the first line is not MSHX1");
    long ngroups = r.Counted("GROUPS", MAX_GROUPS);
    m.groups.resize((size_t)ngroups);
    for (MeshFileGroup &g : m.groups) ReadGroup(r, g);

    // The file may end after the groups, which leaves both lists empty. Once MATERIALS is there, a
    // TEXTURES line must follow the material blocks, even if its count is 0.
    if (r.Next(w)) {
        if (w[0] != "MATERIALS" || w.size() != 2) r.Fail("expected \"MATERIALS n\" after the groups, found \"" + r.Text() + "\"");
        long nmat = r.Count(w[1], MAX_NAMES, "MATERIALS");
        for (long i = 0; i < nmat; i++) m.materials.push_back(r.Need("a material name")[0]);
        // The blocks must repeat the names in the order of the list, so colours[i] belongs to
        // materials[i]. Of each line in the name list only the first word is kept.
        for (const std::string &name : m.materials) {
            std::vector<std::string> head = r.Need("the line MATERIAL " + name);
            if (head.size() != 2 || head[0] != "MATERIAL" || head[1] != name)
                r.Fail("expected \"MATERIAL " + name + "\", found \"" + r.Text() + "\"");
            MeshMaterial c;
            ReadColour(r, name, "diffuse", c.diffuse, nullptr);
            ReadColour(r, name, "ambient", c.ambient, nullptr);
            ReadColour(r, name, "specular", c.specular, &c.power);
            ReadColour(r, name, "emissive", c.emissive, nullptr);
            m.colours.push_back(c);
        }
        long ntex = r.Counted("TEXTURES", MAX_NAMES);
        for (long i = 0; i < ntex; i++) m.textures.push_back(r.Need("a texture name")[0]);
        if (r.Next(w)) r.Fail("\"" + r.Text() + "\" after the textures, where the file should end");
    }
    for (size_t i = 0; i < m.groups.size(); i++) {
        const MeshFileGroup &g = m.groups[i];
        // A number equal to the count passes, so numbers run from 1: with 2 materials, 2 is the
        // last one and 3 is refused. The error names the group's GEOM line.
        if (g.material > (int)m.materials.size())
            throw BenchError(path, g.line, "group " + std::to_string(i) + " uses material " + std::to_string(g.material) +
                                               "; the file has " + std::to_string(m.materials.size()));
        if (g.texture > (int)m.textures.size())
            throw BenchError(path, g.line, "group " + std::to_string(i) + " uses texture " + std::to_string(g.texture) +
                                               "; the file has " + std::to_string(m.textures.size()));
    }
    return m;
}

MeshFile ReadMeshFile(const std::string &path) { return ParseMeshFile(path, ReadFile(path)); }

// Messages are added to dropped without clearing it, so one list can gather those of several
// files.
std::vector<MeshGroup> LoadedGroups(const MeshFile &file, std::vector<std::string> &dropped) {
    std::vector<MeshGroup> out;
    for (size_t i = 0; i < file.groups.size(); i++) {
        const MeshFileGroup &g = file.groups[i];
        if (g.positions.empty() || g.triangles.empty()) {
            dropped.push_back(file.path + ":" + std::to_string(g.line) + ": group " + std::to_string(i) +
                              (g.label.empty() ? "" : " (" + g.label + ")") +
                              " has no triangles: the simulator drops it, and every later group moves down one number");
            continue;
        }
        MeshGroup s;
        s.label = g.label;
        // Keeps the way back to the file: if group 1 of groups 0, 1 and 2 is empty, the file's
        // group 2 becomes group 1 here with file_group 2. VesselSurfaces finds the triangles
        // through it.
        s.file_group = (int)i;
        s.material = g.material;
        s.texture = g.texture;
        s.vertices = (int)g.positions.size();
        s.triangles = (int)g.triangles.size();
        // The box starts at a real vertex, which exists because empty groups were skipped above.
        // It spans all vertices of the group, including those no triangle uses.
        s.lo = s.hi = g.positions[0];
        for (const VECTOR3 &p : g.positions)
            for (int k = 0; k < 3; k++) {
                s.lo.data[k] = std::fmin(s.lo.data[k], p.data[k]);
                s.hi.data[k] = std::fmax(s.hi.data[k], p.data[k]);
            }
        out.push_back(s);
    }
    return out;
}

}  // namespace vbench
