// What the bench library shows the programs that link it (vesselbench, the tests, the
// stand-in Orbiter.exe's bridge): the classes and functions marked VB_API. The library
// is built with everything else hidden, so that its own calls stay inside it, direct and
// inlined. The VESSEL members and oapi functions that the modules call are exported
// through Orbitersdk.h. On Windows the DLL's exports are set as they always were.
#ifndef VESSELBENCH_EXPORT_H
#define VESSELBENCH_EXPORT_H

#if defined(_WIN32)
#define VB_API
#define VB_INTERNAL
#else
#define VB_API __attribute__((visibility("default")))
#define VB_INTERNAL __attribute__((visibility("hidden")))
#endif

#endif
