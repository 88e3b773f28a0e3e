// The stand-in Orbiter.exe: the bench behind the simulator's own executable name and ABI.
// Its folder is the simulator's root (Modules/, Config/, Scenarios/), and it takes
// vesselbench's command line: Orbiter.exe run SCENARIO ...
#include "orbiter_bridge.h"

#include "vesselbench/abi_bridge.h"

extern "C" {
// The universal C runtime's view of the command line, and its exit.
int __cdecl _configure_narrow_argv(int mode);
int *__cdecl __p___argc(void);
char ***__cdecl __p___argv(void);
__declspec(noreturn) void __cdecl exit(int status);

// vesselbench in the bench library, with the program's own folder as the root.
__declspec(dllimport) int VesselbenchSimulatorMain(int argc, char **argv);

// Tells the linker that the program uses floating point; the static runtime defines it.
int _fltused = 0;

const int ARGV_UNEXPANDED = 1;  // arguments as given, no wildcard expansion

// The process starts here: there is no C runtime start-up code to run first.
int OrbiterStart(void) {
    ConnectBench(vbAbiBridge());
    int status = _configure_narrow_argv(ARGV_UNEXPANDED) == 0
                     ? VesselbenchSimulatorMain(*__p___argc(), *__p___argv())
                     : 1;
    exit(status);
}
}
