// The files a vessel's set-up makes the simulator load from its root folder (meshes, the
// textures they name, and exhaust textures), and whether the animations find the mesh groups
// they move. What
// the simulator would only show as an invisible vessel or a part that never moves, the
// bench tells as a warning.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "root_files.h"
#include "vesselbench/error.h"
#include "vesselbench/mesh_file.h"
#include "vesselbench/scenario.h"
#include "text_lines.h"

namespace vbench {

namespace {

namespace fs = std::filesystem;

// A name below a root folder: plain names joined by '/' or '\', as the simulator allows
// meshes in subfolders; nothing that climbs out of the folder.
bool IsNameBelowRoot(const std::string &name) {
    size_t start = 0;
    for (;;) {
        size_t sep = name.find_first_of("/\\", start);
        std::string part = name.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        if (!IsPlainName(part)) return false;
        if (sep == std::string::npos) return true;
        start = sep + 1;
    }
}

// The names of a folder that equal `part` ignoring letter case, in byte order.
std::vector<std::string> SameLetters(const fs::path &folder, const std::string &part) {
    std::vector<std::string> same;
    const std::string want = Lower(part);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (entry.size() == part.size() && Lower(entry) == want) same.push_back(entry);
    }
    std::sort(same.begin(), same.end());
    return same;
}

std::string Groups(size_t n) {
    if (n == 0) return "no groups";
    return n == 1 ? "only group 0" : std::to_string(n) + " groups (0 to " + std::to_string(n - 1) + ")";
}

// A texture file below Textures/: there, and a DirectDraw Surface. `ext` is added to the
// name (exhaust textures are named without it, a mesh's with it); `without` says what is
// drawn without the texture.
void CheckTexture(const std::string &root, const std::string &name, const char *ext, const std::string &without,
                  std::vector<std::string> &warnings) {
    RootPath found = FindInRoot(root, "Textures", name, ext);
    if (found.refused) {
        warnings.push_back("texture name " + found.note + ": " + without);
        return;
    }
    if (!IsNameBelowRoot(name)) {
        warnings.push_back("texture name \"" + name + "\" is not a file name below Textures/: the simulator finds no texture");
        return;
    }
    if (!found.note.empty()) warnings.push_back(found.note);
    const std::string &path = found.path;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in) {
        warnings.push_back(path + ": texture not found: " + without);
    } else if (!in.read(magic, 4) || std::string(magic, 4) != "DDS ") {
        warnings.push_back(path + ": not a DirectDraw Surface (it does not start with \"DDS \"): " + without);
    }
}

}  // namespace

// Windows opens a name in any letter case; a file system that tells case apart needs each
// folder's names compared. The name as spelt wins where a folder holds it in several cases.
RootPath FindInRoot(const std::string &root, const std::string &folder, const std::string &name, const char *ext) {
    RootPath r;
    // a name from a Windows program that starts with a separator or a drive is absolute
    bool leaves = !name.empty() && (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos);
    std::vector<std::string> parts;
    const std::string file = name + ext;
    for (const std::string *text : {&folder, &file})
        for (size_t start = 0; start <= text->size();) {
            size_t sep = text->find_first_of("/\\", start);
            if (sep == std::string::npos) sep = text->size();
            std::string part = text->substr(start, sep - start);
            if (part == "..") leaves = true;
            if (!part.empty() && part != ".") parts.push_back(part);
            start = sep + 1;
        }
    fs::path at(root);
    if (leaves) {
        r.refused = true;
        r.path = (at / folder / file).string();
        r.note = "\"" + name + "\" leaves the root folder: refused, nothing is read";
        return r;
    }
    for (size_t i = 0; i < parts.size(); i++) {
        std::vector<std::string> same = SameLetters(at, parts[i]);
        if (same.empty()) {
            for (size_t k = i; k < parts.size(); k++) at /= parts[k];
            r.path = at.string();
            return r;
        }
        auto exact = std::find(same.begin(), same.end(), parts[i]);
        const std::string taken = exact != same.end() ? *exact : same.front();
        if (same.size() > 1) {
            std::string names;
            for (const std::string &n : same) names += (names.empty() ? "" : ", ") + n;
            // the same words whichever spelling asked, so that it is told once
            r.note = at.string() + ": names that differ only in letter case (" + names +
                     "), of which Windows holds one: the bench takes the one spelt as asked, else " + same.front();
        }
        at /= taken;
    }
    r.path = at.string();
    std::error_code ec;
    r.found = fs::is_regular_file(at, ec);
    return r;
}

Mesh LoadMeshFromRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings) {
    Mesh m;
    RootPath found = FindInRoot(root, "Meshes", name, ".msh");
    if (found.refused) {
        warnings.push_back("mesh name " + found.note + ": Mesh not found, the handle is null");
        return m;
    }
    if (!IsNameBelowRoot(name)) {
        warnings.push_back("mesh name \"" + name + "\" is not a file name below Meshes/: Mesh not found, the handle is null");
        return m;
    }
    if (!found.note.empty()) warnings.push_back(found.note);
    const std::string &path = found.path;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        warnings.push_back(path + ": Mesh not found: oapiLoadMeshGlobal(\"" + name +
                           "\") gives a null handle, and a vessel with this mesh is invisible");
        return m;
    }
    try {
        MeshFile file = ReadMeshFile(path);
        m.groups = LoadedGroups(file, warnings);
        for (size_t t = 0; t < file.textures.size(); t++)
            CheckTexture(root, file.textures[t], "",
                         "the groups of mesh \"" + name + "\" with texture " + std::to_string(t + 1) + " show none",
                         warnings);
    } catch (const BenchError &e) {
        warnings.push_back(std::string(e.what()) + "; the simulator cannot load this mesh: oapiLoadMeshGlobal(\"" + name +
                           "\") gives a null handle");
        return m;
    }
    if (m.groups.empty()) {
        // the simulator's mesh store counts a mesh without groups as one it could not load
        warnings.push_back(path + ": the mesh has no groups, which the simulator counts as Mesh not found: "
                           "oapiLoadMeshGlobal(\"" + name + "\") gives a null handle");
        return m;
    }
    m.name = name;
    m.file = path;
    m.loaded = true;
    for (size_t i = 0; i < m.groups.size(); i++) {
        const MeshGroup &g = m.groups[i];
        for (int k = 0; k < 3; k++) {
            m.lo.data[k] = i == 0 ? g.lo.data[k] : std::fmin(m.lo.data[k], g.lo.data[k]);
            m.hi.data[k] = i == 0 ? g.hi.data[k] : std::fmax(m.hi.data[k], g.hi.data[k]);
        }
    }
    return m;
}

void CheckTextureInRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings) {
    CheckTexture(root, name, ".dds", "flames and lamps with texture \"" + name + "\" have none", warnings);
}

namespace {

// The groups one animation component moves must be groups of the mesh it names.
void CheckComponentGroups(const VesselState &v, const std::string &what, int mesh, const std::vector<UINT> &groups,
                          std::vector<std::string> &warnings) {
    if (mesh < 0 || mesh >= (int)v.meshes.size()) {
        warnings.push_back(what + " moves groups of mesh " + std::to_string(mesh) + ", but the vessel has " +
                           std::to_string(v.meshes.size()) + " meshes: nothing moves");
        return;
    }
    const Mesh &m = v.meshes[mesh];
    if (!m.loaded) return;  // told when the mesh failed to load
    for (UINT g : groups)
        if (g >= m.groups.size())
            warnings.push_back(what + " moves group " + std::to_string(g) + " of mesh " + std::to_string(mesh) + " (" +
                               m.name + "), which has " + Groups(m.groups.size()) + ": nothing moves");
}

}  // namespace

// Both kinds: the older releases' sequences and the current releases' animations.
void CheckAnimatedGroups(const VesselState &v, std::vector<std::string> &warnings) {
    for (size_t a = 0; a < v.anims.size(); a++)
        for (const AnimComponent &c : v.anims[a].components)
            CheckComponentGroups(v, "class " + v.class_name + ": animation " + std::to_string(a), c.nmesh, c.groups,
                                 warnings);
    for (size_t a = 0; a < v.animations.size(); a++)
        for (const AnimationComponent &c : v.animations[a].components)
            CheckComponentGroups(v, "class " + v.class_name + ": current animation " + std::to_string(a),
                                 (int)c.mesh, c.groups, warnings);
}

}  // namespace vbench
