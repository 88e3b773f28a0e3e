// The files below the root folder that vessels make the simulator load (root_files.cpp).
#ifndef VESSELBENCH_ROOT_FILES_H
#define VESSELBENCH_ROOT_FILES_H

#include <string>
#include <vector>

#include "vesselbench/state.h"

namespace vbench {

// Problems are added to warnings; a mesh that cannot be loaded comes back with loaded false.
Mesh LoadMeshFromRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
void CheckTextureInRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
// Every mesh group that an animation component names must be in the vessel's mesh.
void CheckAnimatedGroups(const VesselState &v, std::vector<std::string> &warnings);

}  // namespace vbench

#endif
