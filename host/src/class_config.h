// A vessel class's configuration file, Config/Vessels/<class>.cfg or Config/<class>.cfg below
// the root, found in any letter case: which module the class's vessels load, and the items
// the simulator applies after the module's set-up.
#ifndef VESSELBENCH_CLASS_CONFIG_H
#define VESSELBENCH_CLASS_CONFIG_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vesselbench/classes.h"
#include "vesselbench/state.h"

namespace vbench {

struct ClassConfig {
    std::string path;     // the file read
    std::string module;   // from the first "Module = NAME" line with a name; empty where there is none
    int module_line = 0;  // that line, or 0: a class without a module
    // Every item of the file by its key in lower case: the first line with a value, up to a
    // line END_PARSE, as the simulator finds it.
    struct Item {
        std::string value;
        int line = 0;
    };
    std::map<std::string, Item> items;
    // The lines between the first BEGIN_DOCKLIST and END_DOCKLIST, and between the first
    // BEGIN_ATTACHMENT and END_ATTACHMENT, comments removed, blank lines left out.
    std::vector<Item> docklist, attachment_list;
    // The points of the CollisionHull file, x y z and up to four more numbers each; empty where
    // there is none, or where the simulator ignores the file (told in warnings).
    std::vector<std::vector<double>> hull;
    // The files BaseClass names, read before this one: the farthest first.
    std::vector<ClassConfig> bases;
    // Files found among names that differ only in letter case: which was taken.
    std::vector<std::string> warnings;
};

// What the simulator reads from the class file after the module's set-up, overriding it, the
// BaseClass files' items first: Size, ClipRadius, Mass, Inertia, GravityGradientDamping, CW,
// WingAspect, WingEffectiveness, CrossSections, RotResistance, CameraOffset, AlbedoRGB, Help,
// EnableFocus, CollisionHull, TouchdownPoints or else COG_OverGround, EnableXPDR with XPDR,
// DockRef with DockDir and DockRot (port 0), the dock and attachment lists,
// PropellantResource1, 2, ... or else MaxFuel, and MeshName, whose mesh load_mesh reads. Throws
// BenchError (file and line) for a value that is not what the item takes, and for a mesh that
// cannot be loaded, which ends the simulator's session. (A collision file the simulator ignores
// is told in the config's warnings, when it is read.)
void ApplyClassItems(const ClassConfig &config, VesselState &s, const std::function<Mesh(const std::string &)> &load_mesh);

// Finds and reads the class's file. Throws BenchError for a class name that is not a plain
// name, a class without a file (naming the classes there are, and the one of the same
// letters in another case), a file that is no text, and a module name that could reach
// outside Modules/ (a path separator, ".."), a BaseClass file that is missing and a chain
// of BaseClass files that comes back to one of its files.
ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name);

}  // namespace vbench

#endif
