// Checks of a vessel's meshes against the parts its module placed on them, and of the
// groups against each other: what the simulator would show as a lamp shining from inside
// the hull, a stream starting in mid-air, a part floating beside the ship or two faces
// flickering through each other. The simulator says nothing of these; the bench tells
// each as a one-line finding.
#ifndef VESSELBENCH_MESH_CHECKS_H
#define VESSELBENCH_MESH_CHECKS_H

#include <array>
#include <string>
#include <vector>

#include "export.h"
#include "state.h"

namespace vbench {

const double MESH_POINT_REACH = 0.10;    // [m]: a point farther from every surface is loose
// [m]: how far behind its nozzle a flame may start, on its own axis (a hover flame placed just
// below the ground, under a nozzle that opens at the ground)
const double MESH_FLAME_SETBACK = 0.20;
const double MESH_ON_SURFACE = 0.001;    // [m]: a point this close to a surface is on it
const double MESH_TOUCH = 0.02;          // [m]: groups this close to each other touch
const double MESH_COPLANAR_GAP = 0.001;  // [m]: faces this close to one plane share it

enum class MeshFindingKind {
    Inside,    // a point inside a closed group
    Loose,     // a point more than MESH_POINT_REACH from every surface
    Detached,  // a group that touches nothing of the hull
    Coplanar,  // two groups with faces in one plane that overlap
};

VB_API const char *MeshFindingKindName(MeshFindingKind k);  // "inside", "loose", "detached", "coplanar"

struct MeshFinding {
    MeshFindingKind kind = MeshFindingKind::Loose;
    std::string subject;  // "flame 9", "stream:2", "docking port 0", "touchdown point 1", "group 12 (antenna)"
    VECTOR3 pos{};        // a point's position
    int mesh = 0, group = -1;  // the group inside which a point lies, that is detached, or the first of a pair
    int other_mesh = 0, other_group = -1;  // the second group of a coplanar pair
    double distance = 0;  // [m]: depth inside, distance to the nearest surface or to the hull, gap of the planes
    double area = 0;      // [m2]: the overlap of coplanar faces
    std::string detail;   // what was found, naming the point or group and the distance
    std::string message;  // one line: the class and the mesh, then the detail
};

// A group of a vessel's mesh in the vessel frame, numbered as the simulator numbers it.
struct SurfaceGroup {
    int mesh = 0, group = 0;
    std::string mesh_name, label;
    std::vector<std::array<VECTOR3, 3>> triangles;  // wound as in the file
};

// A point a module placed on its vessel. A particle stream may start downstream of a
// flame of its own thruster, on that flame's axis, instead of on a surface; a flame may start
// up to MESH_FLAME_SETBACK downstream of a surface on its own axis (its nozzle).
struct PlacedPoint {
    std::string name;
    VECTOR3 pos{};
    std::vector<std::array<VECTOR3, 2>> own_flames;  // position and direction
    VECTOR3 flame_dir{};  // a flame's direction, where the flame leaves; 0 for other points
};

VB_API std::vector<MeshFinding> CheckMeshes(const std::string &class_name, const std::vector<SurfaceGroup> &groups,
                                            const std::vector<PlacedPoint> &points);

// The groups of the vessel's loaded meshes, read again from their files, and its
// flames, particle streams, docking ports and touchdown points. Throws BenchError when
// a mesh file no longer reads.
VB_API std::vector<SurfaceGroup> VesselSurfaces(const VesselState &v);
VB_API std::vector<PlacedPoint> VesselPoints(const VesselState &v);
VB_API std::vector<MeshFinding> CheckVesselMeshes(const VesselState &v);

}  // namespace vbench

#endif
