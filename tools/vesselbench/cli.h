// The whole of vesselbench behind one entry point. On Windows it lives inside the bench
// library, next to the code whose errors it reports, so that no exception crosses
// between the library and the program.
#ifndef VESSELBENCH_TOOL_CLI_H
#define VESSELBENCH_TOOL_CLI_H

#if defined(_WIN32)
#define VB_CLI_API __declspec(dllexport)
#else
#define VB_CLI_API __attribute__((visibility("default")))
#endif

extern "C" VB_CLI_API int VesselbenchMain(int argc, char **argv);

// The same for a program that stands where the simulator's executable does, in the root
// folder itself (the stand-in Orbiter.exe): its own folder is the default root.
extern "C" VB_CLI_API int VesselbenchSimulatorMain(int argc, char **argv);

#endif
