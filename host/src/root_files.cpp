// The files a vessel's set-up makes the simulator load from its root folder (meshes, the
// textures they name, and exhaust textures), and whether the animations find the mesh groups
// they move. What
// the simulator would only show as an invisible vessel or a part that never moves, the
// bench tells as a warning.
#include <filesystem>
#include <cmath>
#include <fstream>

#include "root_files.h"
#include "vesselbench/error.h"
#include "vesselbench/mesh_file.h"
#include "vesselbench/scenario.h"

namespace vbench {

namespace {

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

std::string BelowRoot(const std::string &root, const char *folder, const std::string &name, const char *ext) {
    std::string rel = name;
    for (char &c : rel)
        if (c == '\\') c = '/';
    return (std::filesystem::path(root) / folder / (rel + ext)).string();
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
    if (!IsNameBelowRoot(name)) {
        warnings.push_back("texture name \"" + name + "\" is not a file name below Textures/: the simulator finds no texture");
        return;
    }
    std::string path = BelowRoot(root, "Textures", name, ext);
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in) {
        warnings.push_back(path + ": texture not found: " + without);
    } else if (!in.read(magic, 4) || std::string(magic, 4) != "DDS ") {
        warnings.push_back(path + ": not a DirectDraw Surface (it does not start with \"DDS \"): " + without);
    }
}

}  // namespace

Mesh LoadMeshFromRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings) {
    Mesh m;
    if (!IsNameBelowRoot(name)) {
        warnings.push_back("mesh name \"" + name + "\" is not a file name below Meshes/: Mesh not found, the handle is null");
        return m;
    }
    std::string path = BelowRoot(root, "Meshes", name, ".msh");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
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
