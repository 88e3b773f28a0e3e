#include "bench_root.h"

#include <algorithm>
#include <filesystem>

#include "demo.h"
#include "vesselbench/error.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

const char SCENARIO_SUFFIX[] = ".scn";

fs::path ExecutablePath() {
#if defined(_WIN32)
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    return fs::path(std::wstring(buf, n));
#else
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
#endif
}

bool g_root_is_program_folder = false;

bool EndsInScn(const std::string &name) {
    const size_t n = sizeof SCENARIO_SUFFIX - 1;
    return name.size() > n && name.compare(name.size() - n, n, SCENARIO_SUFFIX) == 0;
}

}  // namespace

void UseProgramFolderAsRoot() { g_root_is_program_folder = true; }

std::string DefaultRoot() {
    fs::path exe = ExecutablePath();
    if (exe.empty()) return ".";
    fs::path folder = exe.parent_path();
    return g_root_is_program_folder ? folder.string() : folder.parent_path().string();
}

std::string RootFolder(const std::string &given) {
    if (given.empty()) return DefaultRoot();
    std::error_code ec;
    if (fs::is_directory(given, ec)) return given;
    throw vbench::BenchError("--root " + given + ": " + (fs::exists(given, ec) ? "not a folder" : "no such folder"));
}

std::string FindScenario(const std::string &root, const std::string &name) {
    // the places in the order looked at, each once: an absolute name is its own place in the root
    std::vector<fs::path> places{name, fs::path(root) / "Scenarios" / name};
    if (!EndsInScn(name)) places.push_back(fs::path(places[1]) += SCENARIO_SUFFIX);
    auto same = [](const fs::path &a, const fs::path &b) { return a.lexically_normal() == b.lexically_normal(); };
    places.erase(std::unique(places.begin(), places.end(), same), places.end());
    std::error_code ec;
    for (const fs::path &p : places)
        if (fs::is_regular_file(p, ec)) return p.string();
    // a folder, a FIFO or a device by that name: reading it says what it is
    for (const fs::path &p : places)
        if (fs::exists(p, ec)) return p.string();
    std::string elsewhere;
    for (size_t i = 1; i < places.size(); i++)
        elsewhere += (i == 1 ? ", nor at " : " or ") + places[i].string();
    throw vbench::BenchError(name, "no such file" + elsewhere);
}

std::vector<ScenarioListing> ListScenarios(const std::string &root) {
    fs::path folder = fs::path(root) / "Scenarios";
    std::vector<ScenarioListing> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string below = it->path().lexically_relative(folder).generic_string();
        std::error_code kind;
        if (!EndsInScn(below) || it->is_directory(kind)) continue;
        std::string name = below.substr(0, below.size() - (sizeof SCENARIO_SUFFIX - 1));
        // by its whole name where the short one finds another: `run demo` is the built-in
        // demo, and a name that ends in .scn is looked for as it is
        if (name == vbcli::DEMO_NAME || EndsInScn(name)) name = below;
        found.push_back({name, it->path().string()});
    }
    std::sort(found.begin(), found.end(),
              [](const ScenarioListing &a, const ScenarioListing &b) { return a.name < b.name; });
    return found;
}
