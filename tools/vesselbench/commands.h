// The sub-commands of vesselbench. Each returns the exit status; errors travel up as
// exceptions to VesselbenchMain, which prints them as one line.
#ifndef VESSELBENCH_TOOL_COMMANDS_H
#define VESSELBENCH_TOOL_COMMANDS_H

#include <string>
#include <vector>

#include "vesselbench/simulation.h"

namespace vbcli {

// A mistake in how the command was called: printed after the command's name with a hint
// to its --help, exit status 2.
struct UsageError {
    std::string what;
};

// The value of --interface: "legacy" or "current".
vbench::Interface InterfaceOption(const std::string &value);

int RunCommand(const std::vector<std::string> &args);
int InspectCommand(const std::vector<std::string> &args);
int DrawCommand(const std::vector<std::string> &args);
int ListCommand(const std::vector<std::string> &args);
int RenderCommand(const std::vector<std::string> &args);

// Fails before the work, not after it, when an output file cannot be written there.
void CheckOutputPath(const std::string &path);

}  // namespace vbcli

#endif
