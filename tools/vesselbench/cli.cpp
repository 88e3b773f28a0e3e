// vesselbench: runs vessel modules of the flight simulator without the simulator.
#include "cli.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "bench_root.h"
#include "commands.h"
#include "options.h"
#include "vesselbench/error.h"
#include "vesselbench/output_file.h"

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
    "  list             list the vessel classes and the scenarios of the root folder\n"
    "\n"
    "Options take their value as '--opt value' or '--opt=value'. 'vesselbench --version'\n"
    "prints the version.\n"
    "\n"
    "Run 'vesselbench COMMAND --help' for a command's options. Errors are one line on\n"
    "standard error; the exit status is 0 on success, 1 for a failed run, 2 for a\n"
    "command line that vesselbench cannot follow.\n";

struct Command {
    const char *name;
    int (*run)(const std::vector<std::string> &args);
};

const Command COMMANDS[] = {
    {"run", vbcli::RunCommand},
    {"inspect", vbcli::InspectCommand},
    {"draw", vbcli::DrawCommand},
    {"render", vbcli::RenderCommand},
    {"list", vbcli::ListCommand},
};

// Every error is one line, whatever the text it carries.
void PrintError(const std::string &message, const std::string &hint = "") {
    std::string line = message;
    for (char &c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "vesselbench: %s%s\n", line.c_str(), hint.c_str());
}

// Told without allocating anything.
void PrintOutOfMemory() {
    std::fflush(stdout);
    std::fputs("vesselbench: out of memory\n", stderr);
}

std::terminate_handler previous_terminate;

// On Windows the bench's library and each module carry an unwinder of their own, so an
// exception thrown in the library cannot pass back through a module's frames (a module's
// call to the simulator that finds no memory for a large fleet): it ends in std::terminate
// inside the library, and here. A bad_alloc gives the same one-line error as one caught.
[[noreturn]] void OnTerminate() {
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        PrintOutOfMemory();
        vbench::RemoveTemporaryFiles();
        std::_Exit(1);
    } catch (...) {
    }
    if (previous_terminate) previous_terminate();
    std::abort();
}

}  // namespace

int VesselbenchMain(int argc, char **argv) {
    // before any file is opened, so that none of them becomes standard output or error
    vbench::OpenStandardStreams();
    vbench::RemoveTemporaryFilesOnSignals();
    std::terminate_handler before = std::set_terminate(OnTerminate);
    if (before != OnTerminate) previous_terminate = before;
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
    // A usage error inside a command is told as that command's, with its own help.
    const Command *command = nullptr;
    int status;
    try {
        for (size_t i = 0; i < args.size(); i++) {
            if (args[i] != "--version") continue;
            if (i + 1 < args.size()) throw vbcli::UsageError{"--version takes no arguments, not \"" + args[i + 1] + "\""};
            std::fputs("vesselbench " VESSELBENCH_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (args.empty()) throw vbcli::UsageError{"no command given ('vesselbench run' runs the demo)"};
        const std::string &name = args[0];
        std::vector<std::string> rest(args.begin() + 1, args.end());
        std::vector<std::string> names;
        for (const Command &c : COMMANDS) {
            names.push_back(c.name);
            if (name == c.name) command = &c;
        }
        if (command) {
            status = command->run(rest);
        } else if (name == "--help" || name == "-h" || name == "help") {
            std::fputs(USAGE, stdout);
            status = 0;
        } else {
            throw vbcli::UsageError{"unknown command \"" + name + "\"" + vbcli::DidYouMean(name, names)};
        }
    } catch (const vbcli::UsageError &e) {
        std::fflush(stdout);
        std::string told_as = command ? std::string(command->name) + ": " : "";
        std::string help = command ? std::string("vesselbench ") + command->name + " --help" : "vesselbench --help";
        PrintError(told_as + e.what, "; see " + help);
        return 2;
    } catch (const vbench::BenchError &e) {
        std::fflush(stdout);
        PrintError(e.what());
        return 1;
    } catch (const std::bad_alloc &) {
        PrintOutOfMemory();
        return 1;
    } catch (const std::exception &e) {
        std::fflush(stdout);
        PrintError(e.what());
        return 1;
    } catch (...) {
        std::fflush(stdout);
        PrintError("an unexpected error");
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("cannot write to standard output");
        return 1;
    }
    return status;
}

int VesselbenchSimulatorMain(int argc, char **argv) {
    UseProgramFolderAsRoot();
    return VesselbenchMain(argc, argv);
}
