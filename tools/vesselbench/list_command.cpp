// vesselbench list: what the root folder holds, the vessel classes of Config/ with the
// module each loads, and the scenarios of Scenarios/ by the names that `run` takes. One
// listing, printed as text or as one JSON document.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "bench_root.h"
#include "commands.h"
#include "options.h"
#include "vesselbench/classes.h"
#include "vesselbench/journal.h"

namespace vbcli {

namespace {

namespace fs = std::filesystem;
namespace json = vbench::json;

// The text that --help prints to standard output. ListCommand returns right after it, before any
// folder is looked at.
const char *LIST_USAGE =
    "usage: vesselbench list [--json] [--root DIR]\n"
    "\n"
    "Lists what the root folder holds: the vessel classes of Config/ (one CLASS.cfg each),\n"
    "with the module each names and whether Modules/ has its file, and the scenarios of\n"
    "Scenarios/ and its subfolders, by the names that 'vesselbench run' takes.\n"
    "\n"
    "  --json       print the same as one JSON document\n"
    "  --root DIR   the simulator folder with Config/, Modules/, Scenarios/\n"
    "               (default: the folder above vesselbench's bin/)\n";

// Keeps a folder that is missing apart from one that is merely empty, since the heading and the
// JSON tell the two differently.
struct Folder {
    std::string path;
    bool exists = false;
};

// Gathered in full by ListRoot before anything is printed, so the text and the JSON are two views
// of the same data.
struct RootListing {
    std::string root;
    Folder config, scenarios;
    std::vector<vbench::ClassListing> classes;
    std::vector<ScenarioListing> scenario_names;
};

// The path is filled in even when the folder is missing, because the heading names it then too. A
// plain file of that name counts as no folder.
Folder FolderOf(const std::string &root, const char *name) {
    Folder f;
    f.path = (fs::path(root) / name).string();
    // With an error code is_directory answers false where it would otherwise throw, so an
    // unreadable path is listed as missing and the command goes on.
    std::error_code ec;
    f.exists = fs::is_directory(f.path, ec);
    return f;
}

// The classes and scenarios are looked up from the root itself. The two Folder values serve only
// the headings and the JSON's folder fields.
RootListing ListRoot(const std::string &root) {
    RootListing l;
    l.root = root;
    l.config = FolderOf(root, "Config");
    l.scenarios = FolderOf(root, "Scenarios");
    l.classes = vbench::ListClasses(root);
    l.scenario_names = ListScenarios(root);
    return l;
}

// "classes in ./Config (2)", or what stands in for them
void PrintHeading(const char *what, const Folder &f, size_t count) {
    if (!f.exists)
        std::printf("%s in %s: none, there is no such folder\n", what, f.path.c_str());
    else if (count == 0)
        std::printf("%s in %s: none\n", what, f.path.c_str());
    else
        std::printf("%s in %s (%zu)\n", what, f.path.c_str(), count);
}

// A section with no entries is its heading alone. For classes even the row of column titles is
// left out then.
void PrintText(const RootListing &l) {
    PrintHeading("classes", l.config, l.classes.size());
    if (!l.classes.empty()) {
        // by hand rather than as a TextTable, which would take the paths for numbers
        std::vector<std::vector<std::string>> rows{{"class", "module", "module file"}};
        for (const vbench::ClassListing &c : l.classes) {
            if (!c.error.empty())
                rows.push_back({c.name, "-", "error: " + c.error});
            else if (c.module.empty())
                rows.push_back({c.name, "-", "none: its vessels have no module"});
            else
                rows.push_back({c.name, c.module, c.module_file + (c.module_found ? "" : ", missing")});
        }
        // Only the first two columns are measured. The third ends the line and needs no padding,
        // so a long error message there does not widen anything. With class names of 9 and 5
        // letters, both are padded to 9.
        size_t width[2] = {0, 0};
        for (const auto &r : rows)
            for (int i = 0; i < 2; i++) width[i] = std::max(width[i], r[i].size());
        for (const auto &r : rows)
            std::printf("  %-*s  %-*s  %s\n", (int)width[0], r[0].c_str(), (int)width[1], r[1].c_str(), r[2].c_str());
    }
    PrintHeading("scenarios", l.scenarios, l.scenario_names.size());
    for (const ScenarioListing &s : l.scenario_names) std::printf("  %s\n", s.name.c_str());
}

// An empty string becomes null, so a reader of the JSON can tell "no module" or "no error" without
// comparing strings.
std::string OrNull(const std::string &s) { return s.empty() ? json::Null() : json::String(s); }

// Every name, path and message goes through json::String or OrNull before it is joined in; only
// the keys and punctuation are written out by hand.
void PrintJson(const RootListing &l) {
    std::vector<std::string> classes, scenarios;
    for (const vbench::ClassListing &c : l.classes)
        classes.push_back("{\"class\":" + json::String(c.name) + ",\"file\":" + json::String(c.config) +
                          ",\"module\":" + OrNull(c.module) + ",\"module_file\":" + OrNull(c.module_file) +
                          ",\"module_found\":" + json::Bool(c.module_found) + ",\"error\":" + OrNull(c.error) + "}");
    for (const ScenarioListing &s : l.scenario_names)
        scenarios.push_back("{\"name\":" + json::String(s.name) + ",\"file\":" + json::String(s.file) + "}");
    // A missing folder is null here, while its list is still printed beside it, so the document
    // has the same keys whatever the root holds.
    auto folder = [](const Folder &f) { return f.exists ? json::String(f.path) : json::Null(); };
    std::printf("{\"root\":%s,\"classes_folder\":%s,\"classes\":%s,\"scenarios_folder\":%s,\"scenarios\":%s}\n",
                json::String(l.root).c_str(), folder(l.config).c_str(), json::Array(classes).c_str(),
                folder(l.scenarios).c_str(), json::Array(scenarios).c_str());
}

}  // namespace

// Help is looked for before the options are read, so "list --help --bad" prints the usage and
// returns 0 rather than complaining about --bad.
int ListCommand(const std::vector<std::string> &args) {
    if (AsksForHelp(args)) {
        std::fputs(LIST_USAGE, stdout);
        return 0;
    }
    std::string root;
    bool as_json = false;
    // The parameter of each lambda decides its kind: none makes a flag, a string makes an option
    // with a value. A second --root replaces the first. Any operand is an error, thrown on to the
    // caller.
    ReadOptions(args, {{"--json", [&] { as_json = true; }}, {"--root", [&](const std::string &v) { root = v; }}},
                [](const std::string &a) { throw UsageError{"takes no class or scenario, not " + a}; });
    RootListing listing = ListRoot(RootFolder(root));
    if (as_json)
        PrintJson(listing);
    else
        PrintText(listing);
    // Missing folders and classes with errors are part of the listing, not failures of the
    // command, so the result is still 0.
    return 0;
}

}  // namespace vbcli
