#include "bench_root.h"

#include <filesystem>

#include "vesselbench/error.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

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

}  // namespace

void UseProgramFolderAsRoot() { g_root_is_program_folder = true; }

std::string DefaultRoot() {
    fs::path exe = ExecutablePath();
    if (exe.empty()) return ".";
    fs::path folder = exe.parent_path();
    return g_root_is_program_folder ? folder.string() : folder.parent_path().string();
}

std::string FindScenario(const std::string &root, const std::string &name) {
    std::error_code ec;
    if (fs::is_regular_file(name, ec)) return name;
    fs::path in_root = fs::path(root) / "Scenarios" / name;
    if (fs::is_regular_file(in_root, ec)) return in_root.string();
    fs::path with_ext = in_root;
    with_ext += ".scn";
    if (fs::exists(with_ext, ec)) return with_ext.string();
    if (fs::exists(name, ec) || fs::exists(in_root, ec)) return fs::exists(name, ec) ? name : in_root.string();
    throw vbench::BenchError(name, "no such file, here or as " + in_root.string() + " or " + with_ext.string());
}
