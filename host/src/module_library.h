// How the bench calls into a module: a vessel module loaded with the platform's loader and its
// seven exports, and the VESSEL2 members of the objects it makes.
#ifndef VESSELBENCH_MODULE_LIBRARY_H
#define VESSELBENCH_MODULE_LIBRARY_H

#include <string>

#include "Orbitersdk.h"
#include "vesselbench/current_callbacks.h"

namespace vbench {

class ModuleLibrary {
public:
    typedef VESSEL *(*InitFn)(OBJHANDLE, int);
    typedef void (*ExitFn)(VESSEL *);
    typedef void (*SetClassCapsFn)(VESSEL *, FILEHANDLE);
    typedef void (*LoadStateExFn)(VESSEL *, FILEHANDLE, void *);
    typedef void (*SaveStateFn)(VESSEL *, FILEHANDLE);
    typedef void (*TimestepFn)(VESSEL *, double, double);
    typedef int (*ConsumeBufferedKeyFn)(VESSEL *, DWORD, bool, char *);
    typedef void (*ModuleFn)(HINSTANCE);

    // Loads root/Modules/<name><platform suffix>; throws BenchError naming `origin`
    // (where the name came from) when the file is missing, is no library, or lacks an
    // export it needs: all seven, or with legacy_exports false only ovcInit and ovcExit
    // (the others stay null where the module lacks them).
    ModuleLibrary(const std::string &root, const std::string &name, const std::string &origin,
                  bool legacy_exports = true);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    const std::string &name() const { return name_; }
    const std::string &path() const { return path_; }
    // What the module's InitModule and ExitModule get: its load address, as on Windows.
    HINSTANCE instance() const { return instance_; }

    InitFn ovcInit = nullptr;
    ExitFn ovcExit = nullptr;
    SetClassCapsFn ovcSetClassCaps = nullptr;
    LoadStateExFn ovcLoadStateEx = nullptr;
    SaveStateFn ovcSaveState = nullptr;
    TimestepFn ovcTimestep = nullptr;
    ConsumeBufferedKeyFn ovcConsumeBufferedKey = nullptr;
    // Called, where the module exports them, when its first vessel appears and when its last
    // one has gone: the library is loaded for as long as it has vessels.
    ModuleFn InitModule = nullptr;
    ModuleFn ExitModule = nullptr;
    int vessels = 0;  // the vessels that use it

private:
    std::string name_;
    std::string path_;
    void *lib_ = nullptr;
    HINSTANCE instance_ = nullptr;
};

// The calls of a module's VESSEL2 members, as vbSetCurrentCallbacks set them
// (current_callbacks.cpp).
const VbCurrentCallbacks &CurrentCallbacks();

}  // namespace vbench

#endif
