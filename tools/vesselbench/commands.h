// The sub-commands of vesselbench. Each returns the exit status; errors travel up as
// exceptions to main, which prints them.
#ifndef VESSELBENCH_TOOL_COMMANDS_H
#define VESSELBENCH_TOOL_COMMANDS_H

#include <string>
#include <vector>

// A mistake in how the command was called: printed with a hint to --help.
struct UsageError {
    std::string what;
};

int RunCommand(const std::vector<std::string> &args);

#endif
