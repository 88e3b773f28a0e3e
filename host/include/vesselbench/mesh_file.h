// Mesh files in the simulator's text format (.msh): groups of vertices and triangles,
// then the materials and textures they use. What oapiLoadMeshGlobal reads.
#ifndef VESSELBENCH_MESH_FILE_H
#define VESSELBENCH_MESH_FILE_H

#include <array>
#include <string>
#include <vector>

#include "export.h"
#include "state.h"

namespace vbench {

struct MeshFileGroup {
    int line = 0;  // its GEOM line
    std::string label;
    int material = 0;  // 1-based, 0 none
    int texture = 0;   // 1-based, 0 none
    // Whether the group has a MATERIAL or TEXTURE line: without one, the simulator draws it
    // with the previous group's.
    bool material_line = false, texture_line = false;
    bool normals = true;    // false with NONORMAL: the vertex lines give no normals
    bool flip = false;      // FLIP: every triangle's second and third vertex swapped as read
    bool computed = false;  // normals computed by the loader (NONORMAL, or a line without them)
    std::vector<VECTOR3> positions;
    // Per vertex: as the line gives it, or computed as the simulator computes it where the
    // group has some computed (the mean of its triangles' normals by their angles there).
    std::vector<VECTOR3> vertex_normals;
    std::vector<std::array<double, 2>> uvs;  // per vertex: u v, 0 0 where its line gives none
    std::vector<std::array<int, 3>> triangles;
};

// A material's colours, r g b a each.
struct MeshMaterial {
    std::array<double, 4> diffuse{}, ambient{}, specular{}, emissive{};
    double power = 0;  // of the specular highlight
};

struct MeshFile {
    std::string path;
    std::vector<MeshFileGroup> groups;  // as in the file, empty ones too
    std::vector<std::string> materials;
    std::vector<MeshMaterial> colours;  // by material, as materials
    std::vector<std::string> textures;
};

// Reads and checks a whole mesh file; throws BenchError naming the file and line.
VB_API MeshFile ReadMeshFile(const std::string &path);
VB_API MeshFile ParseMeshFile(const std::string &path, const std::string &text);

// The mesh as the simulator holds it: a group with no vertices or no triangles is
// dropped, and every later group moves down one number. Each dropped group is told in
// dropped, as a message naming the file and line.
VB_API std::vector<MeshGroup> LoadedGroups(const MeshFile &file, std::vector<std::string> &dropped);

}  // namespace vbench

#endif
