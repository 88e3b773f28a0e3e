// A vessel class's configuration file, Config/Vessels/<class>.cfg or Config/<class>.cfg below
// the root: which module the class's vessels load.
#ifndef VESSELBENCH_CLASS_CONFIG_H
#define VESSELBENCH_CLASS_CONFIG_H

#include <string>

#include "vesselbench/classes.h"

namespace vbench {

struct ClassConfig {
    std::string path;     // the file read
    std::string module;   // from the first "Module = NAME" line with a name; empty where there is none
    int module_line = 0;  // that line, or 0: a class without a module
};

// Finds and reads the class's file. Throws BenchError for a class name that is not a plain
// name, a class without a file (naming the classes there are, and the one of the same
// letters in another case), a file that is no text, and a module name that could reach
// outside Modules/ (a path separator, "..").
ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name);

}  // namespace vbench

#endif
