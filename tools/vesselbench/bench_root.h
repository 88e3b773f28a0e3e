// Where the bench finds Config/, Modules/ and Scenarios/: the folder above bin/.
#ifndef VESSELBENCH_TOOL_BENCH_ROOT_H
#define VESSELBENCH_TOOL_BENCH_ROOT_H

#include <string>

std::string DefaultRoot();

// From now on the default root is the program's own folder, as for the simulator's
// executable, which sits in its root.
void UseProgramFolderAsRoot();

// A scenario named on the command line: the path as given, else Scenarios/NAME or
// Scenarios/NAME.scn under the root.
std::string FindScenario(const std::string &root, const std::string &name);

#endif
