// A vessel class's configuration file, Config/Vessels/<class>.cfg or Config/<class>.cfg below
// the root: which module the class's vessels load.
#ifndef VESSELBENCH_CLASS_CONFIG_H
#define VESSELBENCH_CLASS_CONFIG_H

#include <functional>
#include <map>
#include <string>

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
};

// What the simulator reads from the class file after the module's set-up, overriding it:
// Size, Mass, Inertia, CW, WingAspect, WingEffectiveness, CrossSections, RotResistance,
// CameraOffset, TouchdownPoints, EnableXPDR, DockRef with DockDir and DockRot (port 0),
// PropellantResource1, 2, ... and MeshName, whose mesh load_mesh reads. Throws BenchError
// (file and line) for a value that is not what the item takes, and for a mesh that cannot be
// loaded, which ends the simulator's session.
void ApplyClassItems(const ClassConfig &config, VesselState &s, const std::function<Mesh(const std::string &)> &load_mesh);

// Finds and reads the class's file. Throws BenchError for a class name that is not a plain
// name, a class without a file (naming the classes there are, and the one of the same
// letters in another case), a file that is no text, and a module name that could reach
// outside Modules/ (a path separator, "..").
ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name);

}  // namespace vbench

#endif
