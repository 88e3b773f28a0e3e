#include "class_config.h"

#include <filesystem>

#include "text_lines.h"
#include "vesselbench/error.h"
#include "vesselbench/scenario.h"

namespace vbench {

namespace {

const int CONFIG_LINE_MAX = 1024;

}  // namespace

std::string ClassConfigPath(const std::string &root, const std::string &class_name) {
    return (std::filesystem::path(root) / "Config" / (class_name + ".cfg")).string();
}

ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name) {
    if (!IsPlainName(class_name))
        throw BenchError("class name \"" + class_name + "\" is not a plain name (letters, digits, '_', '-', '.')");
    ClassConfig c;
    c.path = ClassConfigPath(root, class_name);
    std::error_code ec;
    if (!std::filesystem::exists(c.path, ec))
        // no file of its own: the scenario line that names the class is the place to fix
        throw BenchError("unknown class " + class_name + ": there is no class configuration file " + c.path);
    std::string text = ReadFile(c.path);
    CheckText(c.path, text, CONFIG_LINE_MAX);
    // "key = value" lines, ';' starts a comment, keys in any case
    TextLines lines(text);
    for (std::string line; lines.Next(line);) {
        size_t semi = line.find(';');
        if (semi != std::string::npos) line.erase(semi);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (Lower(Trim(std::string_view(line).substr(0, eq))) != "module") continue;
        c.module = Trim(std::string_view(line).substr(eq + 1));
        c.module_line = lines.Number();
    }
    if (c.module_line != 0 && !IsPlainName(c.module))
        throw BenchError(c.path, c.module_line,
                         "module name \"" + c.module + "\" is not a plain name; modules load from Modules/ only");
    return c;
}

}  // namespace vbench
