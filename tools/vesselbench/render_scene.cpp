/*
 * Turns a set-up vessel into triangles, materials, textures and marks for the renderer. AddVessel
 * first lets PoseLegacy or PoseCurrent work out one placement per moved mesh group, then reads
 * each mesh file again and sends its vertices through mesh offset, group pose and vessel
 * placement, in that order. The material and texture numbers of each file are shifted to places in
 * the scene's shared lists, so several meshes and vessels can go into one scene. DockedPlacement
 * gives the placement for a second vessel. What cannot be drawn as asked is told in the notes and
 * does not stop the drawing.
 */
#include "render_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "vessel_parts.h"
#include "vesselbench/error.h"
#include "vesselbench/mesh_file.h"

namespace vbcli {

namespace fs = std::filesystem;

namespace {

const int ROTATE_LEGACY = 1;   // MESHGROUP_TRANSFORM::ROTATE
const int ROTATE_CURRENT = 1;  // MGROUP_TRANSFORM::ROTATE

VECTOR3 Sub(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(const VECTOR3 &a, const VECTOR3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Scale(const VECTOR3 &a, double k) { return _V(a.x * k, a.y * k, a.z * k); }
VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A zero vector comes back as it is, which avoids a division by zero.
VECTOR3 Unit(const VECTOR3 &a) {
    double l = std::sqrt(Dot(a, a));
    return l > 0 ? Scale(a, 1 / l) : a;
}

// a after b
Placement Then(const Placement &a, const Placement &b) {
    Placement p;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            p.rot[i][j] = 0;
            for (int k = 0; k < 3; k++) p.rot[i][j] += a.rot[i][k] * b.rot[k][j];
        }
    // From a(b(p)) = a.rot (b.rot p + b.shift) + a.shift: the shift of b is turned and shifted by
    // a like any other point.
    p.shift = a.Point(b.shift);
    return p;
}

// A turn by angle about the line through ref along axis, by the usual rotation matrix of
// the axis' components, as the simulator builds it.
Placement Rotation(const VECTOR3 &ref, const VECTOR3 &axis, double angle) {
    // The matrix below is a pure rotation only for an axis of length 1, and modules may give any
    // length.
    VECTOR3 k = Unit(axis);
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Placement p;
    double r[3][3] = {{t * k.x * k.x + c, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y},
                      {t * k.x * k.y + s * k.z, t * k.y * k.y + c, t * k.y * k.z - s * k.x},
                      {t * k.x * k.z - s * k.y, t * k.y * k.z + s * k.x, t * k.z * k.z + c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) p.rot[i][j] = r[i][j];
    // Chosen so that ref stays where it is. A quarter turn about z through (1, 0, 0) takes ref to
    // (0, 1, 0) by the matrix alone, so the shift is (1, -1, 0) and brings it back.
    p.shift = Sub(ref, p.Direction(ref));
    return p;
}

// How far a component has moved at an animation state: 0 at or below its first state,
// 1 at or above its last, in proportion between.
double Fraction(double state, double state0, double state1) {
    // A component with equal states would divide by zero; it jumps from 0 to 1 at that state
    // instead.
    if (state1 == state0) return state >= state0 ? 1 : 0;
    return std::clamp((state - state0) / (state1 - state0), 0.0, 1.0);
}

typedef std::map<std::pair<int, int>, Placement> GroupPoses;  // by mesh and group

void Move(GroupPoses &poses, int mesh, UINT group, const Placement &p) {
    // A group not seen yet gets the identity here. The new motion is applied after those already
    // there, so the order of the calls matters when several components move one group.
    Placement &at = poses[{mesh, (int)group}];
    at = Then(p, at);
}

// The legacy sequences: the mesh as loaded is at each sequence's default state.
void PoseLegacy(const vbench::VesselState &v, const std::vector<double> &states, GroupPoses &poses,
                std::vector<std::string> &notes) {
    for (size_t a = 0; a < v.anims.size(); a++) {
        const vbench::AnimSequence &seq = v.anims[a];
        // A list of states shorter than the animations leaves the rest at the vessel's own states.
        double state = a < states.size() ? states[a] : seq.state;
        for (size_t c = 0; c < seq.components.size(); c++) {
            const vbench::AnimComponent &comp = seq.components[c];
            if (comp.transform != ROTATE_LEGACY) {
                notes.push_back("animation " + std::to_string(a) + " component " + std::to_string(c) +
                                ": only rotations are posed; it stays as the mesh has it");
                continue;
            }
            // Only the difference from the default state is turned, as the mesh already shows that
            // state. For a component from 0 to 0.5, state 0.25 with default 0 turns half the
            // angle; state 0 with default 1 turns the whole angle backwards.
            double moved = Fraction(state, comp.state0, comp.state1) - Fraction(seq.default_state, comp.state0, comp.state1);
            Placement turn = Rotation(comp.ref, comp.axis, comp.angle * moved);
            for (UINT g : comp.groups) Move(poses, comp.nmesh, g, turn);
        }
    }
}

// The current releases' animations: the mesh as loaded is at each animation's initial
// state, and a component with a parent moves as its parent does after its own motion.
void PoseCurrent(const vbench::VesselState &v, const std::vector<double> &states, GroupPoses &poses,
                 std::vector<std::string> &notes) {
    // A component with its own motion alone, before its parents' motions are added.
    struct Flat {
        const vbench::AnimationComponent *comp;
        Placement turn;
    };
    std::vector<Flat> all;  // numbered across the vessel, as parents are
    for (size_t a = 0; a < v.animations.size(); a++) {
        const vbench::Animation &anim = v.animations[a];
        double state = a < states.size() ? states[a] : anim.state;
        for (size_t c = 0; c < anim.components.size(); c++) {
            const vbench::AnimationComponent &comp = anim.components[c];
            Placement turn;
            if (comp.type == ROTATE_CURRENT) {
                double moved = Fraction(state, comp.state0, comp.state1) -
                               Fraction(anim.initial_state, comp.state0, comp.state1);
                turn = Rotation(comp.ref, comp.axis, comp.angle * moved);
            } else {
                notes.push_back("current animation " + std::to_string(a) + " component " + std::to_string(c) +
                                ": only rotations are posed; it stays as the mesh has it");
            }
            // Also done for a component that is not a rotation, with the identity as its turn:
            // leaving it out would shift the numbers by which later components are named as
            // parents.
            all.push_back({&comp, turn});
        }
    }
    // A second pass, because a parent may stand later in the list than its child.
    for (const Flat &f : all) {
        Placement chain = f.turn;
        int up = f.comp->parent;
        // A parent number outside the list ends the chain. The step count ends it too if parents
        // refer to each other in a circle, which would otherwise loop for good.
        for (size_t steps = 0; up >= 0 && up < (int)all.size() && steps < all.size(); steps++) {
            // Each parent's turn goes on the outside, so the component's own motion comes first,
            // then its parent's, then the grandparent's.
            chain = Then(all[up].turn, chain);
            up = all[up].comp->parent;
        }
        for (UINT g : f.comp->groups) Move(poses, (int)f.comp->mesh, g, chain);
    }
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char &c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// A texture as the mesh names it, a path below Textures/ with '\' between folders; the
// simulator's folders on Windows do not tell letter case apart.
std::string FindTexture(const std::string &root, const std::string &name) {
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    // The name is tried as it stands, then with ".dds" added. Each candidate is walked folder by
    // folder from Textures/, and the first that leads to a regular file is returned; an empty
    // string means neither does.
    for (const std::string &candidate : {rel, rel + ".dds"}) {
        fs::path at = fs::path(root) / "Textures";
        bool found = true;
        size_t start = 0;
        while (found && start <= candidate.size()) {
            size_t slash = candidate.find('/', start);
            std::string part = candidate.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // After the last part, start goes one past the size to end the loop. A name ending in
            // a slash leaves start equal to the size, so one more round sees the empty part and
            // refuses it.
            start = slash == std::string::npos ? candidate.size() + 1 : slash + 1;
            // A leading, trailing or doubled slash gives an empty part. Refusing these and ".."
            // keeps a name from leading up out of Textures/.
            if (part.empty() || part == "." || part == "..") {
                found = false;
                break;
            }
            std::error_code ec;
            // An exact match wins; the folder is searched without regard to case only when there
            // is none, so "Hull.DDS" is found for "hull.dds" on a file system that tells case
            // apart.
            if (fs::exists(at / part, ec)) {
                at /= part;
                continue;
            }
            found = false;
            if (fs::is_directory(at, ec))
                for (const fs::directory_entry &e : fs::directory_iterator(at, ec))
                    if (Lower(e.path().filename().string()) == Lower(part)) {
                        at = e.path();
                        found = true;
                        break;
                    }
        }
        std::error_code ec;
        if (found && fs::is_regular_file(at, ec)) return at.string();
    }
    return "";
}

Colour Float(const std::array<double, 4> &c) { return {(float)c[0], (float)c[1], (float)c[2], (float)c[3]}; }

std::array<std::uint8_t, 3> LampColour(const std::string &colour) {
    if (colour == "red") return {235, 45, 45};
    if (colour == "green") return {40, 205, 70};
    if (colour == "white") return {255, 255, 255};
    if (colour == "blue") return {70, 120, 255};
    // Any other colour name is drawn in a pale yellow.
    return {255, 240, 150};
}

const std::array<std::uint8_t, 3> FLAME_MARK = {255, 140, 20}, STREAM_MARK = {60, 220, 230},
                                  PORT_MARK = {230, 60, 230}, TOUCHDOWN_MARK = {255, 215, 0};

}  // namespace

VECTOR3 Placement::Point(const VECTOR3 &p) const {
    VECTOR3 d = Direction(p);
    return _V(d.x + shift.x, d.y + shift.y, d.z + shift.z);
}

VECTOR3 Placement::Direction(const VECTOR3 &d) const {
    return _V(rot[0][0] * d.x + rot[0][1] * d.y + rot[0][2] * d.z, rot[1][0] * d.x + rot[1][1] * d.y + rot[1][2] * d.z,
              rot[2][0] * d.x + rot[2][1] * d.y + rot[2][2] * d.z);
}

Placement DockedPlacement(const vbench::VesselState &a, int pa, const vbench::VesselState &b, int pb) {
    // A port number that does not exist throws std::out_of_range, so callers check the ports
    // first.
    const vbench::DockPort &A = a.ports.at(pa), &B = b.ports.at(pb);
    // b's port frame (approach, alignment, their cross product) onto a's, approach reversed
    auto frame = [](const VECTOR3 &dir, const VECTOR3 &rot, VECTOR3 e[3]) {
        e[0] = Unit(dir);
        // Takes out the part of the alignment vector that lies along the approach, so the three
        // axes stand at right angles even if the module's two vectors do not quite.
        e[1] = Unit(Sub(rot, Scale(e[0], Dot(rot, e[0]))));
        // Both frames build their third axis in the same way and so have the same handedness,
        // which makes the matrix between them a turn and not a mirror image.
        e[2] = Cross(e[0], e[1]);
    };
    VECTOR3 from[3], to[3];
    frame(B.dir, B.rot, from);
    frame(Scale(A.dir, -1), A.rot, to);
    Placement p;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            p.rot[i][j] = 0;
            // The sum of to[k] times from[k] transposed takes each axis of b's port to the
            // matching axis of a's.
            for (int k = 0; k < 3; k++) p.rot[i][j] += to[k].data[i] * from[k].data[j];
        }
    // Brings b's turned port onto a's. With both ports facing +z and aligned to +y, a's at z = 10
    // and b's at z = 5, b is turned half round about y, its port lands at z = -5, and the shift is
    // 15 along z.
    p.shift = Sub(A.pos, p.Direction(B.pos));
    return p;
}

void AddVessel(Scene &scene, const vbench::VesselState &v, const std::string &root, const PoseStates &pose,
               const Placement &place, std::vector<std::string> &notes) {
    GroupPoses poses;
    if (pose.current)
        PoseCurrent(v, pose.states, poses, notes);
    else
        PoseLegacy(v, pose.states, poses, notes);

    // Lives for one call, so a texture shared by several meshes of this vessel is loaded once,
    // while another vessel loads its own copy.
    std::map<std::string, int> texture_at;  // by file
    for (size_t m = 0; m < v.meshes.size(); m++) {
        const vbench::Mesh &mesh = v.meshes[m];
        // Skipped without renumbering: m has to stay the mesh number that the poses are kept
        // under.
        if (!mesh.loaded) continue;
        vbench::MeshFile file = vbench::ReadMeshFile(mesh.file);
        // Where this file's materials begin in the scene's list, taken before they are added.
        int first_material = (int)scene.materials.size();
        for (const vbench::MeshMaterial &c : file.colours)
            scene.materials.push_back({Float(c.diffuse), Float(c.ambient), Float(c.emissive)});
        std::vector<int> textures;  // the scene's texture for each of the file's, -1 none
        for (const std::string &name : file.textures) {
            int at = -1;
            std::string path = name == "0" ? "" : FindTexture(root, name);
            if (name == "0") {
            } else if (path.empty()) {
                notes.push_back(mesh.file + ": texture \"" + name + "\" is not below " +
                                (fs::path(root) / "Textures").string() + ": its groups are drawn without it");
            } else if (texture_at.count(path)) {
                at = texture_at[path];
            } else {
                try {
                    scene.textures.push_back(ReadDds(path));
                    // Set only after ReadDds has returned, so a file that fails leaves no entry
                    // behind, and a later mesh naming it tries again and adds its own note.
                    at = texture_at[path] = (int)scene.textures.size() - 1;
                } catch (const vbench::BenchError &e) {
                    notes.push_back(std::string(e.what()) + ": its groups are drawn without it");
                }
            }
            // One entry for every texture of the file, even "0" or a missing one, because groups
            // refer to textures by their place in the file's list.
            textures.push_back(at);
        }
        // a group without a MATERIAL or TEXTURE line takes the previous group's
        int material = 0, texture = 0;
        std::vector<std::pair<int, int>> drawn_with(file.groups.size());
        for (size_t g = 0; g < file.groups.size(); g++) {
            if (file.groups[g].material_line) material = file.groups[g].material;
            if (file.groups[g].texture_line) texture = file.groups[g].texture;
            drawn_with[g] = {material, texture};
        }
        VECTOR3 offset = mesh.has_offset ? mesh.offset : _V(0, 0, 0);
        for (size_t g = 0; g < mesh.groups.size(); g++) {
            int fg = mesh.groups[g].file_group;
            // A group that no longer stands for one in the file has nothing to draw.
            if (fg < 0 || fg >= (int)file.groups.size()) continue;
            const vbench::MeshFileGroup &src = file.groups[fg];
            // Poses go by the group's number in the vessel's mesh, g, while the geometry comes
            // from the file's group, fg; the two need not be equal.
            auto posed = poses.find({(int)m, (int)g});
            Placement at = posed == poses.end() ? place : Then(place, posed->second);
            int mat = drawn_with[fg].first, tex = drawn_with[fg].second;
            for (const std::array<int, 3> &t : src.triangles) {
                RenderTriangle r;
                // The file counts from 1, and 0 or a number past the end means none, given as -1.
                // With first_material 5, material 2 becomes 6.
                r.material = mat >= 1 && mat <= (int)file.colours.size() ? first_material + mat - 1 : -1;
                r.texture = tex >= 1 && tex <= (int)textures.size() ? textures[tex - 1] : -1;
                for (int k = 0; k < 3; k++) {
                    int i = t[k];
                    VECTOR3 p = src.positions[i];
                    // The offset is added before the pose, so animation reference points are taken
                    // in the vessel's frame and not in the mesh's own.
                    r.v[k].pos = at.Point(_V(p.x + offset.x, p.y + offset.y, p.z + offset.z));
                    r.v[k].normal = at.Direction(src.vertex_normals[i]);
                    r.v[k].u = src.uvs[i][0];
                    r.v[k].v = src.uvs[i][1];
                }
                scene.triangles.push_back(r);
            }
        }
    }

    PartLabels parts = LabelParts(v);
    // The labels run parallel to the exhausts. Marks go through the vessel's placement only, so
    // they stay where the module put them whatever the animations do.
    for (size_t i = 0; i < v.exhausts.size(); i++)
        scene.marks.push_back({parts.lamp[i] ? MarkKind::Lamp : MarkKind::Flame, place.Point(v.exhausts[i].pos),
                               parts.lamp[i] ? LampColour(parts.flame[i]) : FLAME_MARK});
    for (const vbench::ParticleStream &s : v.streams) scene.marks.push_back({MarkKind::Stream, place.Point(s.pos), STREAM_MARK});
    for (const vbench::DockPort &p : v.ports) scene.marks.push_back({MarkKind::Port, place.Point(p.pos), PORT_MARK});
    for (const vbench::TouchdownPoint &t : v.touchdown)
        scene.marks.push_back({MarkKind::Touchdown, place.Point(t.pos), TOUCHDOWN_MARK});
}

}  // namespace vbcli
