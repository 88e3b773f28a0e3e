// The files below the root folder that vessels make the simulator load (root_files.cpp).
#ifndef VESSELBENCH_ROOT_FILES_H
#define VESSELBENCH_ROOT_FILES_H

#include <string>
#include <vector>

#include "vesselbench/state.h"

namespace vbench {

// A file named the simulator's way, below the root: folders separated by '\' or '/', letters in
// any case, as Windows opens it. Every file the simulator opens by a name from a module, a class
// file or a mesh is looked up here.
struct RootPath {
    std::string path;      // the file found; else where the name as written would be
    bool found = false;    // a regular file
    bool refused = false;  // the name leaves the root (a "..", an absolute path): not looked up
    // Refused: the one-line reason. Where a folder on the way holds names that differ only in
    // letter case: which is taken (the one spelt as asked, else the first in byte order).
    std::string note;
};
// `name` (as a module or a file gives it, with `ext` added) below root/folder.
RootPath FindInRoot(const std::string &root, const std::string &folder, const std::string &name, const char *ext = "");

// Problems are added to warnings; a mesh that cannot be loaded comes back with loaded false.
Mesh LoadMeshFromRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
void CheckTextureInRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
// Every mesh group that an animation component names must be in the vessel's mesh.
void CheckAnimatedGroups(const VesselState &v, std::vector<std::string> &warnings);

}  // namespace vbench

#endif
