// vesselbench: runs vessel modules of the flight simulator without the simulator.
#include "cli.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "bench_root.h"
#include "commands.h"
#include "vesselbench/error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char *USAGE =
    "usage: vesselbench COMMAND [ARGS...]\n"
    "\n"
    "Loads vessel modules as the flight simulator does, drives them frame by frame and\n"
    "tells what they do.\n"
    "\n"
    "commands:\n"
    "  run [SCENARIO]   run a scenario and print a timeline of what its vessels do;\n"
    "                   without SCENARIO, the built-in demo (a heavy ship and a scout)\n"
    "  inspect CLASS    set up one vessel of a class and show what it is made of\n"
    "  draw CLASS       draw it as SVG: views with its thrusters, lamps, port and\n"
    "                   touchdown points, its lift curve and its strobe schedule\n"
    "  render CLASS     picture its meshes as the simulator shows them, as PNG\n"
    "\n"
    "Options take their value as '--opt value' or '--opt=value'. 'vesselbench --version'\n"
    "prints the version.\n"
    "\n"
    "Run 'vesselbench COMMAND --help' for a command's options. Errors are one line on\n"
    "standard error; the exit status is 0 on success, 1 for a failed run, 2 for a\n"
    "command line that vesselbench cannot follow.\n";

// Every error is one line, whatever the text it carries.
void PrintError(const std::string &message, const char *hint) {
    std::string line = message;
    for (char &c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "vesselbench: %s%s\n", line.c_str(), hint);
}

}  // namespace

int VesselbenchMain(int argc, char **argv) {
#if defined(_WIN32)
    // Lines end in \n on every platform, so that output compares and pipes alike.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // Every command takes "--opt=value" as "--opt value".
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        std::string::size_type eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos && eq > 2) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    for (const std::string &a : args)
        if (a == "--version") {
            std::fputs("vesselbench " VESSELBENCH_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    int status;
    try {
        if (args.empty()) throw vbcli::UsageError{"no command given; 'vesselbench run' runs the demo"};
        const std::string &command = args[0];
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(USAGE, stdout);
            status = 0;
        } else if (command == "run") {
            status = vbcli::RunCommand(rest);
        } else if (command == "inspect") {
            status = vbcli::InspectCommand(rest);
        } else if (command == "draw") {
            status = vbcli::DrawCommand(rest);
        } else if (command == "render") {
            status = vbcli::RenderCommand(rest);
        } else {
            throw vbcli::UsageError{"unknown command \"" + command + "\""};
        }
    } catch (const vbcli::UsageError &e) {
        std::fflush(stdout);
        PrintError(e.what, " (see vesselbench --help)");
        return 2;
    } catch (const vbench::BenchError &e) {
        std::fflush(stdout);
        PrintError(e.what(), "");
        return 1;
    } catch (const std::bad_alloc &) {
        std::fflush(stdout);
        PrintError("out of memory", "");
        return 1;
    } catch (const std::exception &e) {
        std::fflush(stdout);
        PrintError(e.what(), "");
        return 1;
    } catch (...) {
        std::fflush(stdout);
        PrintError("an unexpected error", "");
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("cannot write to standard output", "");
        return 1;
    }
    return status;
}

int VesselbenchSimulatorMain(int argc, char **argv) {
    UseProgramFolderAsRoot();
    return VesselbenchMain(argc, argv);
}
