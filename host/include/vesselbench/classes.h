// The vessel classes of a root folder, as the bench finds them: root/Config/Vessels/<class>.cfg
// or root/Config/<class>.cfg,
// whose Module line names the library that the class's vessels load from root/Modules/.
#ifndef VESSELBENCH_CLASSES_H
#define VESSELBENCH_CLASSES_H

#include <string>
#include <vector>

#include "vesselbench/export.h"

namespace vbench {

// Where the class's file is: root/Config/Vessels/<class>.cfg where there is one, else
// root/Config/<class>.cfg.
VB_API std::string ClassConfigPath(const std::string &root, const std::string &class_name);

// Where a module's library is: root/Modules/<module> with this platform's ModuleSuffix().
VB_API std::string ModulePath(const std::string &root, const std::string &module);

// A class whose file is in root/Config/, and what a run would make of it.
struct ClassListing {
    std::string name;         // the file's name without .cfg
    std::string config;       // the file
    std::string module;       // from its Module line; empty for a class without a module
    std::string module_file;  // where that module's library is; empty without a module
    bool module_found = false;
    std::string error;        // why the file does not make a class, as a run says it; else empty
};

// Every class of root/Config/Vessels/ and root/Config/, by name; empty when there is none.
VB_API std::vector<ClassListing> ListClasses(const std::string &root);

}  // namespace vbench

#endif
