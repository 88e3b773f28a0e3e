#include "class_config.h"

#include <algorithm>
#include <filesystem>

#include "text_lines.h"
#include "vesselbench/error.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace vbench {

namespace {

namespace fs = std::filesystem;

const int CONFIG_LINE_MAX = 1024;
const char CONFIG_SUFFIX[] = ".cfg";
const size_t CLASSES_NAMED_MAX = 12;  // in the message for an unknown class; a full root has hundreds

fs::path ConfigFolder(const std::string &root) { return fs::path(root) / "Config"; }

// The classes whose files are in the folder, by name: every name that ClassConfigPath
// gives back, whether or not its file makes a class.
std::vector<std::string> ClassNames(const fs::path &folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        const size_t suffix = sizeof CONFIG_SUFFIX - 1;
        if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, CONFIG_SUFFIX) != 0) continue;
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        names.push_back(file.substr(0, file.size() - suffix));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the user who named an unknown class needs next: the class of the same letters in
// another case (the name is the file's, and a file system that tells case apart finds only
// the exact one), and the classes there are.
std::string KnownClasses(const std::string &root, const std::string &class_name) {
    fs::path folder = ConfigFolder(root);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "; there is no folder " + folder.string();
    std::vector<std::string> names = ClassNames(folder);
    if (names.empty()) return "; " + folder.string() + " holds no class file";
    std::string hint;
    for (const std::string &name : names)
        if (Lower(name) == Lower(class_name)) hint = "; did you mean " + name + "?";
    hint += " (classes in " + folder.string() + ": ";
    for (size_t i = 0; i < names.size() && i < CLASSES_NAMED_MAX; i++) hint += (i ? ", " : "") + names[i];
    if (names.size() > CLASSES_NAMED_MAX) hint += ", and " + std::to_string(names.size() - CLASSES_NAMED_MAX) + " more";
    return hint + ")";
}

}  // namespace

// The simulator looks in Config/Vessels/ first, then in Config/.
std::string ClassConfigPath(const std::string &root, const std::string &class_name) {
    const fs::path in_vessels = ConfigFolder(root) / "Vessels" / (class_name + CONFIG_SUFFIX);
    std::error_code ec;
    if (fs::is_regular_file(in_vessels, ec)) return in_vessels.string();
    return (ConfigFolder(root) / (class_name + CONFIG_SUFFIX)).string();
}

std::string ModulePath(const std::string &root, const std::string &module) {
    return (fs::path(root) / "Modules" / (module + ModuleSuffix())).string();
}

ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name) {
    if (!IsPlainName(class_name))
        throw BenchError("class name \"" + class_name + "\" is not a plain name (letters, digits, '_', '-', '.')");
    ClassConfig c;
    c.path = ClassConfigPath(root, class_name);
    std::error_code ec;
    if (!fs::exists(c.path, ec))
        // no file of its own: the scenario line that names the class is the place to fix
        throw BenchError("unknown class " + class_name + ": there is no class configuration file " + c.path +
                         KnownClasses(root, class_name));
    std::string text = ReadFile(c.path);
    CheckText(c.path, text, CONFIG_LINE_MAX);
    // "key = value" lines, ';' starts a comment, keys in any case; the first line with a
    // value wins, and a line END_PARSE ends the search, as the simulator reads the file
    TextLines lines(text);
    for (std::string line; lines.Next(line);) {
        size_t semi = line.find(';');
        if (semi != std::string::npos) line.erase(semi);
        if (Trim(line) == "END_PARSE") break;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (Lower(Trim(std::string_view(line).substr(0, eq))) != "module") continue;
        std::string value = Trim(std::string_view(line).substr(eq + 1));
        if (value.empty()) continue;
        c.module = value;
        c.module_line = lines.Number();
        break;
    }
    if (c.module_line != 0 && !IsPlainName(c.module))
        throw BenchError(c.path, c.module_line,
                         "module name \"" + c.module + "\" is not a plain name; modules load from Modules/ only");
    return c;
}

std::vector<ClassListing> ListClasses(const std::string &root) {
    std::vector<ClassListing> classes;
    // a class in both folders is the one of Config/Vessels/
    std::vector<std::string> names = ClassNames(ConfigFolder(root) / "Vessels");
    for (const std::string &name : ClassNames(ConfigFolder(root))) names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &name : names) {
        ClassListing c;
        c.name = name;
        c.config = ClassConfigPath(root, name);
        try {
            ClassConfig config = ReadClassConfig(root, name);
            if (config.module_line != 0) {
                c.module = config.module;
                c.module_file = ModulePath(root, c.module);
                std::error_code ec;
                c.module_found = fs::is_regular_file(c.module_file, ec);
            }
        } catch (const BenchError &e) {
            c.error = e.what();
        }
        classes.push_back(c);
    }
    return classes;
}

}  // namespace vbench
