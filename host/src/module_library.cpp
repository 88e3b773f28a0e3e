/*
 * Loads a vessel module with the platform's own loader and binds its exports to typed function
 * pointers. The constructor turns the name into a path, checks that a file is there, opens it and
 * looks up the exports, throwing BenchError at the first step that fails. The helpers above the
 * class code have one form for Windows and one for dlopen, with the same signatures, so the class
 * needs no platform branches. The bound pointers hold only while the library is loaded, which the
 * destructor ends.
 */
#include "module_library.h"

#include <filesystem>

#include "vesselbench/classes.h"
#include "vesselbench/error.h"
#include "vesselbench/simulation.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vbench {

namespace {

#if defined(_WIN32)
void *OpenLibrary(const std::string &path, std::string &error) {
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h) error = "the loader refused it (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void *>(h);
}
void *FindSymbol(void *lib, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(lib), name));
}
void CloseLibrary(void *lib) { FreeLibrary(reinterpret_cast<HMODULE>(lib)); }
HINSTANCE LoadAddress(void *lib, void *) { return reinterpret_cast<HINSTANCE>(lib); }
#else
void *OpenLibrary(const std::string &path, std::string &error) {
    // RTLD_NOW resolves the module's functions at once, so one that is missing fails here and not
    // in the middle of a run; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char *e = dlerror();
        error = e ? e : "the loader refused it";
        // dlerror repeats the path; keep what follows it
        std::string::size_type colon = error.find(path + ": ");
        // The 2 is for the colon and space: "/m/a.so: cannot open" becomes "cannot open".
        if (colon != std::string::npos) error.erase(colon, path.size() + 2);
    }
    return h;
}
void *FindSymbol(void *lib, const char *name) { return dlsym(lib, name); }
void CloseLibrary(void *lib) { dlclose(lib); }
// A dlopen handle is not an address, so the base is found from a symbol inside the library.
HINSTANCE LoadAddress(void *, void *symbol) {
    Dl_info info;
    return dladdr(symbol, &info) ? reinterpret_cast<HINSTANCE>(info.dli_fbase) : nullptr;
}
#endif

template <class Fn>
void Bind(void *lib, const char *name, Fn &fn, const std::string &path, bool needed = true) {
    void *sym = FindSymbol(lib, name);
    // An export that is not needed leaves fn null, so its caller must test it.
    if (!sym && needed) throw BenchError(path, std::string("module lacks the export ") + name);
    fn = reinterpret_cast<Fn>(sym);
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string &root, const std::string &name,
                             const std::string &origin, bool legacy_exports)
    : name_(name) {
    path_ = ModulePath(root, name);
    std::filesystem::path p(path_);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec))
        throw BenchError(origin, "module " + name + ": no file " + path_);
    std::string error;
    // dlopen searches its library paths for a name without a slash; the absolute path makes it
    // open the file just checked.
    lib_ = OpenLibrary(std::filesystem::absolute(p, ec).string(), error);
    if (!lib_) throw BenchError(path_, "not a loadable module: " + error);
    // No destructor runs for an object whose constructor throws, so the library is closed here.
    try {
        Bind(lib_, "ovcInit", ovcInit, path_);
        Bind(lib_, "ovcExit", ovcExit, path_);
        Bind(lib_, "ovcSetClassCaps", ovcSetClassCaps, path_, legacy_exports);
        Bind(lib_, "ovcLoadStateEx", ovcLoadStateEx, path_, legacy_exports);
        Bind(lib_, "ovcSaveState", ovcSaveState, path_, legacy_exports);
        Bind(lib_, "ovcTimestep", ovcTimestep, path_, legacy_exports);
        Bind(lib_, "ovcConsumeBufferedKey", ovcConsumeBufferedKey, path_, legacy_exports);
        Bind(lib_, "InitModule", InitModule, path_, false);
        Bind(lib_, "ExitModule", ExitModule, path_, false);
        instance_ = LoadAddress(lib_, reinterpret_cast<void *>(ovcInit));
    } catch (...) {
        CloseLibrary(lib_);
        lib_ = nullptr;
        throw;
    }
}

ModuleLibrary::~ModuleLibrary() {
    if (lib_) CloseLibrary(lib_);
}

}  // namespace vbench
