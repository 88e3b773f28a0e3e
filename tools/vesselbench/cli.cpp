// vesselbench: runs vessel modules of the flight simulator without the simulator.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "vesselbench/error.h"

namespace {

const char *USAGE =
    "usage: vesselbench COMMAND [ARGS...]\n"
    "\n"
    "Loads vessel modules as the flight simulator does and drives them frame by frame.\n"
    "\n"
    "commands:\n"
    "  run SCENARIO    run a scenario and show what its vessels do\n"
    "\n"
    "Run 'vesselbench COMMAND --help' for a command's options.\n";

}  // namespace

int VesselbenchMain(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            std::fputs(USAGE, args.empty() ? stderr : stdout);
            return args.empty() ? 2 : 0;
        }
        std::string command = args[0];
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "run") return RunCommand(rest);
        throw UsageError{"unknown command \"" + command + "\""};
    } catch (const UsageError &e) {
        std::fprintf(stderr, "vesselbench: %s (see vesselbench --help)\n", e.what.c_str());
        return 2;
    } catch (const vbench::BenchError &e) {
        std::fprintf(stderr, "vesselbench: %s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vesselbench: %s\n", e.what());
        return 1;
    }
}
