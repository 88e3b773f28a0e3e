// Where the bench finds Config/, Modules/ and Scenarios/: the folder above bin/, unless
// --root names another; and how a scenario is named on the command line.
#ifndef VESSELBENCH_TOOL_BENCH_ROOT_H
#define VESSELBENCH_TOOL_BENCH_ROOT_H

#include <string>
#include <vector>

std::string DefaultRoot();

// From now on the default root is the program's own folder, as for the simulator's
// executable, which sits in its root.
void UseProgramFolderAsRoot();

// The root that --root gave, or the default one without it. A folder that is not there is
// the first thing said, before what would follow from it (no scenario, no class).
std::string RootFolder(const std::string &given);

// A scenario named on the command line: the path as given, else Scenarios/NAME or
// Scenarios/NAME.scn under the root.
std::string FindScenario(const std::string &root, const std::string &name);

struct ScenarioListing {
    std::string name;  // as `run` takes it: the path below Scenarios/, mostly without .scn
    std::string file;
};

// Every .scn file below the root's Scenarios/, its subfolders too, by the name that
// FindScenario finds it by; empty when there is no such folder.
std::vector<ScenarioListing> ListScenarios(const std::string &root);

#endif
