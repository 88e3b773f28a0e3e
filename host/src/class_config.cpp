#include "class_config.h"

#include <algorithm>
#include <filesystem>

#include "part_operations.h"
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
        std::string value = Trim(std::string_view(line).substr(eq + 1));
        if (value.empty()) continue;
        c.items.emplace(Lower(Trim(std::string_view(line).substr(0, eq))), ClassConfig::Item{value, lines.Number()});
    }
    auto module = c.items.find("module");
    if (module != c.items.end()) {
        c.module = module->second.value;
        c.module_line = module->second.line;
    }
    if (c.module_line != 0 && !IsPlainName(c.module))
        throw BenchError(c.path, c.module_line,
                         "module name \"" + c.module + "\" is not a plain name; modules load from Modules/ only");
    return c;
}

namespace {

// An item's numbers: exactly n of them, or a BenchError naming the line.
std::vector<double> Numbers(const ClassConfig &c, const std::string &key, const ClassConfig::Item &item, size_t n) {
    std::vector<double> out;
    for (const std::string &w : Words(item.value)) {
        double x;
        if (!ParseReal(w, x)) out.clear(), out.resize(n + 1);  // not a number: told below
        else out.push_back(x);
    }
    if (out.size() != n)
        throw BenchError(c.path, item.line, key + " takes " + std::to_string(n) + (n == 1 ? " number" : " numbers") +
                                                ", not \"" + item.value + "\"");
    return out;
}

}  // namespace

void ApplyClassItems(const ClassConfig &c, VesselState &s, const std::function<Mesh(const std::string &)> &load_mesh) {
    auto item = [&](const char *key) -> const ClassConfig::Item * {
        auto at = c.items.find(Lower(key));
        return at == c.items.end() ? nullptr : &at->second;
    };
    auto vector_of = [&](const char *key, const ClassConfig::Item &i) {
        std::vector<double> n = Numbers(c, key, i, 3);
        return _V(n[0], n[1], n[2]);
    };
    if (const ClassConfig::Item *i = item("Size")) s.size = Numbers(c, "Size", *i, 1)[0];
    if (const ClassConfig::Item *i = item("Mass")) s.empty_mass = Numbers(c, "Mass", *i, 1)[0];
    if (const ClassConfig::Item *i = item("Inertia")) s.pmi = vector_of("Inertia", *i);
    if (const ClassConfig::Item *i = item("CW")) {
        std::vector<double> n = Numbers(c, "CW", *i, 4);
        for (int k = 0; k < 4; k++) s.cw[k] = n[k];
    }
    if (const ClassConfig::Item *i = item("WingAspect")) s.wing_aspect = Numbers(c, "WingAspect", *i, 1)[0];
    if (const ClassConfig::Item *i = item("WingEffectiveness"))
        s.wing_effectiveness = Numbers(c, "WingEffectiveness", *i, 1)[0];
    if (const ClassConfig::Item *i = item("CrossSections")) s.cross_sections = vector_of("CrossSections", *i);
    if (const ClassConfig::Item *i = item("RotResistance")) s.rot_drag = vector_of("RotResistance", *i);
    if (const ClassConfig::Item *i = item("CameraOffset")) s.camera_offset = vector_of("CameraOffset", *i);
    if (const ClassConfig::Item *i = item("EnableXPDR")) {
        if (Lower(i->value) != "true" && Lower(i->value) != "false")
            throw BenchError(c.path, i->line, "EnableXPDR takes TRUE or FALSE, not \"" + i->value + "\"");
        s.transponder = Lower(i->value) == "true";
    }
    if (const ClassConfig::Item *i = item("TouchdownPoints")) {
        std::vector<double> n = Numbers(c, "TouchdownPoints", *i, 9);
        const VECTOR3 points[3] = {_V(n[0], n[1], n[2]), _V(n[3], n[4], n[5]), _V(n[6], n[7], n[8])};
        SetTouchdownAt(s, points, 3);
    }
    const ClassConfig::Item *ref = item("DockRef"), *dir = item("DockDir"), *rot = item("DockRot");
    if (ref && dir && rot) {
        if (s.ports.empty()) {
            s.ports.resize(1);
            s.parts_changes++;
        }
        s.ports[0].pos = vector_of("DockRef", *ref);
        s.ports[0].dir = vector_of("DockDir", *dir);
        s.ports[0].rot = vector_of("DockRot", *rot);
    }
    for (int k = 1;; k++) {
        const std::string key = "PropellantResource" + std::to_string(k);
        const ClassConfig::Item *i = item(key.c_str());
        if (!i) break;
        std::vector<double> n;
        for (const std::string &w : Words(i->value)) {
            double x;
            if (!ParseReal(w, x)) n.assign(3, 0);
            else n.push_back(x);
        }
        if (n.empty() || n.size() > 2)
            throw BenchError(c.path, i->line, key + " takes its capacity and an efficiency, not \"" + i->value + "\"");
        s.tanks.push_back(Tank{n[0], n[0]});
        s.tank_efficiency.push_back(n.size() > 1 ? n[1] : 1.0);
        s.parts_changes++;
    }
    if (const ClassConfig::Item *i = item("MeshName")) {
        Mesh m = load_mesh(i->value);
        if (!m.loaded)
            throw BenchError(c.path, i->line, "MeshName " + i->value + ": the mesh cannot be loaded, which ends the session");
        s.meshes.push_back(std::move(m));
        s.parts_changes++;
    }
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
