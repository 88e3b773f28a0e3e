// A set-up vessel as the simulator shows it, for the renderer: the groups of its loaded
// meshes with their materials and textures, posed by the animations the simulator draws
// at the states asked for, and the points its module placed, as marks.
#ifndef VESSELBENCH_TOOL_RENDER_SCENE_H
#define VESSELBENCH_TOOL_RENDER_SCENE_H

#include <string>
#include <vector>

#include "mesh_render.h"
#include "vesselbench/state.h"

namespace vbcli {

// A rotation and a shift: p' = rot p + shift.
struct Placement {
    double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    VECTOR3 shift{};
    VECTOR3 Point(const VECTOR3 &p) const;
    VECTOR3 Direction(const VECTOR3 &d) const;  // rotated only
};

// Where the simulator puts vessel b docked by its port pb to port pa of vessel a, in a's
// frame: the two ports at one point, facing each other, their alignment vectors along
// each other.
Placement DockedPlacement(const vbench::VesselState &a, int pa, const vbench::VesselState &b, int pb);

// The animations whose states pose the mesh: the legacy sequences (RegisterAnimSequence)
// or, where the simulator draws those of the current releases, the animations of
// CreateAnimation.
struct PoseStates {
    bool current = false;
    std::vector<double> states;  // by animation; the vessel's own where shorter
};

// Adds vessel v to the scene. Textures are read from root's Textures/; one that is
// missing or does not read is told in notes and left out, as the simulator draws the
// group without it.
void AddVessel(Scene &scene, const vbench::VesselState &v, const std::string &root, const PoseStates &pose,
               const Placement &place, std::vector<std::string> &notes);

}  // namespace vbcli

#endif
