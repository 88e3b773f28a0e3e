/*
 * Reads the configuration files of vessel classes and lays their items over a vessel's state.
 * ReadClassConfig finds a class's file, parses it into keyed items and two part lists, then reads
 * its hull file and the chain of base files; ApplyClassItems later writes all of them onto a
 * VesselState, the most basic file first. Values stay text with their line numbers until they are
 * applied, so a malformed number is reported then, with its file and line. What the simulator
 * would merely ignore becomes a warning, and what cannot go on throws a BenchError. ListClasses
 * runs the same reading over the root's folders and keeps each failure as text in the listing.
 */
#include "class_config.h"

#include <algorithm>
#include <filesystem>

#include "part_operations.h"
#include "root_files.h"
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
    // The error_code forms keep a missing or unreadable folder from throwing: the list is then
    // empty or ends early. ListClasses relies on this for a root without Config/Vessels.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        // sizeof counts the terminating zero, so the suffix length is 4. A file named just ".cfg"
        // has no class name left and is passed over by the size test.
        const size_t suffix = sizeof CONFIG_SUFFIX - 1;
        if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, CONFIG_SUFFIX) != 0) continue;
        // A separate error code, so that a failed query about one entry does not end the loop,
        // which stops on ec. An entry whose kind cannot be told is kept.
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        names.push_back(file.substr(0, file.size() - suffix));
    }
    // A directory is iterated in no fixed order; sorting makes the messages and listings the same
    // on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// What the user who named an unknown class needs next: the classes there are. (A class
// file is found in any letter case, as on Windows.)
std::string KnownClasses(const std::string &root) {
    fs::path folder = ConfigFolder(root);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "; there is no folder " + folder.string();
    std::vector<std::string> names = ClassNames(folder);
    if (names.empty()) return "; " + folder.string() + " holds no class file";
    std::string hint = " (classes in " + folder.string() + ": ";
    for (size_t i = 0; i < names.size() && i < CLASSES_NAMED_MAX; i++) hint += (i ? ", " : "") + names[i];
    // With 15 classes the first 12 are named and the hint ends in ", and 3 more".
    if (names.size() > CLASSES_NAMED_MAX) hint += ", and " + std::to_string(names.size() - CLASSES_NAMED_MAX) + " more";
    return hint + ")";
}

}  // namespace

namespace {

// The simulator looks in Config/Vessels/ first, then in Config/, in any letter case.
RootPath FindClassFile(const std::string &root, const std::string &class_name) {
    // When neither folder has the file, the result is that of the second lookup, so the path told
    // in an "unknown class" message is the one in Config/.
    RootPath in_vessels = FindInRoot(root, "Config/Vessels", class_name, CONFIG_SUFFIX);
    if (in_vessels.found) return in_vessels;
    return FindInRoot(root, "Config", class_name, CONFIG_SUFFIX);
}

// "key = value" lines, ';' starts a comment, keys in any case; the first line with a value
// wins, and a line END_PARSE ends the search, as the simulator reads the file. The dock and
// attachment lists are the lines between their BEGIN_ and END_ lines.
void ReadClassFile(ClassConfig &c) {
    // Needs c.path set by the caller, and fills only the items and the two lists. The text is
    // checked as a whole before any line of it is taken.
    std::string text = ReadFile(c.path);
    CheckText(c.path, text, CONFIG_LINE_MAX);
    TextLines lines(text);
    // The list being filled, or null outside a BEGIN_ block.
    std::vector<ClassConfig::Item> *list = nullptr;
    std::string list_end;
    bool dock_read = false, attachments_read = false;
    for (std::string line; lines.Next(line);) {
        // The comment is cut before anything else is looked at, so a value cannot hold a ';':
        // "Help = a;b" gives "a".
        size_t semi = line.find(';');
        if (semi != std::string::npos) line.erase(semi);
        const std::string trimmed = Trim(line);
        // Inside a block each line that is not blank is an entry, even one with '=' or END_PARSE.
        // A block without its END_ line therefore runs to the end of the file.
        if (list) {
            if (Upper(trimmed) == list_end) list = nullptr;
            else if (!trimmed.empty()) list->push_back(ClassConfig::Item{trimmed, lines.Number()});
            continue;
        }
        if (trimmed == "END_PARSE") break;
        // Only the first block of each kind is read. The lines of a second one fall through to the
        // key search below, where those without '=' are dropped.
        if (Upper(trimmed) == "BEGIN_DOCKLIST" && !dock_read) {
            dock_read = true;
            list = &c.docklist;
            list_end = "END_DOCKLIST";
            continue;
        }
        if (Upper(trimmed) == "BEGIN_ATTACHMENT" && !attachments_read) {
            attachments_read = true;
            list = &c.attachment_list;
            list_end = "END_ATTACHMENT";
            continue;
        }
        // The first '=' divides the line; later ones belong to the value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = Trim(std::string_view(line).substr(eq + 1));
        // A key with an empty value is not stored, so a later line can still give it one.
        if (value.empty()) continue;
        // emplace leaves an existing key alone, which is what makes the first line win: "Mass =
        // 500" followed by "MASS = 700" keeps 500. Keys are stored in lower case, and lookups must
        // use lower case too.
        c.items.emplace(Lower(Trim(std::string_view(line).substr(0, eq))), ClassConfig::Item{value, lines.Number()});
    }
}

// A larger count is handled like a malformed first line: the hull is ignored with a warning.
const int HULL_POINTS_MAX = 100000;
const size_t HULL_NUMBERS_MAX = 7;  // x y z stiffness damping mu mu_lng

// The CollisionHull file: a line with the number of points N, then N lines of at least x y z.
// The simulator ignores a file with N below 3 or a line of fewer than three numbers.
void ReadHull(const std::string &root, ClassConfig &c) {
    auto hull = c.items.find("collisionhull");
    if (hull == c.items.end()) return;
    const ClassConfig::Item &item = hull->second;
    RootPath found = FindInRoot(root, "Config", item.value, ".dat");
    const std::string tail = ": the simulator ignores the collision hull (CollisionHull = " + item.value + " of " +
                             c.path + ":" + std::to_string(item.line) + ")";
    auto ignored = [&](const std::string &file, int line, const std::string &what) {
        c.warnings.push_back(line ? BenchError(file, line, what + tail).what() : BenchError(file, what + tail).what());
    };
    if (found.refused) return ignored(c.path, item.line, "CollisionHull " + found.note);
    if (!found.found) return ignored(found.path, 0, "no such file");
    if (!found.note.empty()) c.warnings.push_back(found.note);
    std::string text;
    // A hull that cannot be read does not stop the class from loading, so the error is turned into
    // a warning here rather than passed on.
    try {
        text = ReadFile(found.path);
        CheckText(found.path, text, CONFIG_LINE_MAX);
    } catch (const BenchError &e) {
        c.warnings.push_back(e.what() + tail);
        return;
    }
    TextLines lines(text);
    std::string line;
    int n = 0;
    // Only the first word of the line is read as the count; whatever follows it is ignored.
    if (!lines.Next(line) || Words(line).empty() || !ParseWhole(Words(line)[0], n) || n < 3 || n > HULL_POINTS_MAX)
        return ignored(found.path, lines.Number(), "the first line gives the number of points, 3 or more, not \"" +
                                                       Trim(line) + "\"");
    // Points are gathered apart and moved into c.hull only when all n are read. A file rejected
    // halfway leaves the hull empty, and ApplyFileItems then sets no hull points.
    std::vector<std::vector<double>> points;
    for (int i = 0; i < n; i++) {
        if (!lines.Next(line))
            return ignored(found.path, lines.Number(), "the file ends after " + std::to_string(i) + " of " +
                                                           std::to_string(n) + " points");
        std::vector<double> p;
        for (const std::string &w : Words(line)) {
            double x;
            // "1 2 3 soft" gives three numbers and is accepted, while "1 2 soft 3" gives two and
            // makes the whole file ignored. An eighth number is not read.
            if (p.size() == HULL_NUMBERS_MAX || !ParseReal(w, x)) break;  // read up to the first that is none
            p.push_back(x);
        }
        if (p.size() < 3)
            return ignored(found.path, lines.Number(), "a point takes x y z and up to four more numbers, not \"" +
                                                           Trim(line) + "\"");
        points.push_back(std::move(p));
    }
    c.hull = std::move(points);
}

// The BaseClass files of c, each read before the file that names it; `chain` holds the files
// on the way from the class's own, so that a file met again is a cycle.
void ReadBases(const std::string &root, ClassConfig &c, std::vector<std::string> &chain) {
    auto base = c.items.find("baseclass");
    if (base == c.items.end()) return;
    const ClassConfig::Item &item = base->second;
    // Bases are looked up in Config/ alone, unlike the class's own file.
    RootPath found = FindInRoot(root, "Config", item.value, CONFIG_SUFFIX);
    if (found.refused) throw BenchError(c.path, item.line, "BaseClass " + found.note);
    if (!found.found) throw BenchError(c.path, item.line, "BaseClass " + item.value + ": there is no file " + found.path);
    if (!found.note.empty()) c.warnings.push_back(found.note);
    // If A names B and B names A, the chain is A, B when A is found again, and the message reads A
    // -> B -> A. Without this test the recursion would not end.
    if (std::find(chain.begin(), chain.end(), found.path) != chain.end()) {
        std::string files;
        for (const std::string &f : chain) files += f + " -> ";
        throw BenchError(c.path, item.line, "BaseClass " + item.value + " makes a cycle, which the simulator would "
                                            "read without end: " + files + found.path);
    }
    ClassConfig b;
    b.path = found.path;
    ReadClassFile(b);
    ReadHull(root, b);
    chain.push_back(b.path);
    // The recursion fills b.bases first, and b itself is added after them, so c.bases ends up flat
    // with the deepest base in front. For A on B on C, B gets {C} and A gets {C, B}, the order in
    // which ApplyClassItems needs them.
    ReadBases(root, b, chain);
    c.bases = std::move(b.bases);
    // A vector that was moved from has no promised content, so it is emptied before b is stored.
    b.bases.clear();
    for (std::string &w : b.warnings) c.warnings.push_back(std::move(w));
    b.warnings.clear();
    c.bases.push_back(std::move(b));
}

}  // namespace

// Gives a path even when there is no such file; a caller that needs the file must test for it.
std::string ClassConfigPath(const std::string &root, const std::string &class_name) {
    return FindClassFile(root, class_name).path;
}

// Like ClassConfigPath, this does not promise that the file exists, which is why ListClasses
// checks the library itself.
std::string ModulePath(const std::string &root, const std::string &module) {
    return FindInRoot(root, "Modules", module, ModuleSuffix()).path;
}

// Throws a BenchError if the name is not plain or if the class file or one of its bases is missing
// or malformed. Values are not checked here, so a class that reads well can still fail in
// ApplyClassItems.
ClassConfig ReadClassConfig(const std::string &root, const std::string &class_name) {
    // The name becomes part of a file path, so it is tested before any lookup.
    if (!IsPlainName(class_name))
        throw BenchError("class name \"" + class_name + "\" is not a plain name (letters, digits, '_', '-', '.')");
    ClassConfig c;
    RootPath found = FindClassFile(root, class_name);
    c.path = found.path;
    std::error_code ec;
    // A path that exists although the lookup did not report it as found goes on to ReadClassFile,
    // so that reading it gives the more exact error.
    if (!found.found && !fs::exists(c.path, ec))
        // no file of its own: the scenario line that names the class is the place to fix
        throw BenchError("unknown class " + class_name + ": there is no class configuration file " + c.path +
                         KnownClasses(root));
    if (!found.note.empty()) c.warnings.push_back(found.note);
    ReadClassFile(c);
    // Only the class's own file is asked for its module. A module_line of 0 stands for a class
    // without one.
    auto module = c.items.find("module");
    if (module != c.items.end()) {
        c.module = module->second.value;
        c.module_line = module->second.line;
    }
    if (c.module_line != 0 && !IsPlainName(c.module))
        throw BenchError(c.path, c.module_line,
                         "module name \"" + c.module + "\" is not a plain name; modules load from Modules/ only");
    if (c.module_line != 0) {
        // the library as ModulePath finds it, for a note on its letter case
        RootPath library = FindInRoot(root, "Modules", c.module, ModuleSuffix());
        if (!library.note.empty()) c.warnings.push_back(library.note);
    }
    ReadHull(root, c);
    // The chain starts with the class's own file, so that a base leading back to it is caught as a
    // cycle.
    std::vector<std::string> chain{c.path};
    ReadBases(root, c, chain);
    return c;
}


namespace {

// An item's numbers: from `least` to `most` of them, each a number, or a BenchError naming the line.
std::vector<double> Numbers(const ClassConfig &c, const ClassConfig::Item &item, const std::string &what,
                            const std::vector<std::string> &words, size_t least, size_t most) {
    std::vector<double> out;
    for (const std::string &w : words) {
        double x;
        if (!ParseReal(w, x)) break;
        out.push_back(x);
    }
    // Reading stops at the first word that is no number, and the size comparison catches it: "1 x
    // 3" leaves one number of three words.
    if (out.size() != words.size() || out.size() < least || out.size() > most)
        throw BenchError(c.path, item.line, what + ", not \"" + item.value + "\"");
    return out;
}

// One file's items, onto what the module and the files read before it set.
void ApplyFileItems(const ClassConfig &c, VesselState &s, const std::function<Mesh(const std::string &)> &load_mesh) {
    auto item = [&](const char *key) -> const ClassConfig::Item * {
        auto at = c.items.find(Lower(key));
        return at == c.items.end() ? nullptr : &at->second;
    };
    // The least and the most are the same n, so the count must match exactly.
    auto numbers = [&](const char *key, const ClassConfig::Item &i, size_t n) {
        return Numbers(c, i, std::string(key) + " takes " + std::to_string(n) + (n == 1 ? " number" : " numbers"),
                       Words(i.value), n, n);
    };
    auto vector_of = [&](const char *key, const ClassConfig::Item &i) {
        std::vector<double> n = numbers(key, i, 3);
        return _V(n[0], n[1], n[2]);
    };
    auto flag = [&](const char *key, const ClassConfig::Item &i) {
        if (Lower(i.value) != "true" && Lower(i.value) != "false")
            throw BenchError(c.path, i.line, std::string(key) + " takes TRUE or FALSE, not \"" + i.value + "\"");
        return Lower(i.value) == "true";
    };
    auto step = [&](const char *key, const ClassConfig::Item &i) {
        int n;
        if (!ParseWhole(i.value, n) || n < 0)
            throw BenchError(c.path, i.line, std::string(key) + " takes a channel step, 0 or more, not \"" + i.value + "\"");
        return n;
    };
    if (const ClassConfig::Item *i = item("Size")) s.size = numbers("Size", *i, 1)[0];
    if (const ClassConfig::Item *i = item("ClipRadius")) s.clip_radius = numbers("ClipRadius", *i, 1)[0];
    if (const ClassConfig::Item *i = item("Mass")) s.empty_mass = numbers("Mass", *i, 1)[0];
    if (const ClassConfig::Item *i = item("Inertia")) s.pmi = vector_of("Inertia", *i);
    if (const ClassConfig::Item *i = item("GravityGradientDamping"))
        s.gravity_gradient_damping = numbers("GravityGradientDamping", *i, 1)[0];
    if (const ClassConfig::Item *i = item("CW")) {
        std::vector<double> n = numbers("CW", *i, 4);
        for (int k = 0; k < 4; k++) s.cw[k] = n[k];
    }
    if (const ClassConfig::Item *i = item("WingAspect")) s.wing_aspect = numbers("WingAspect", *i, 1)[0];
    if (const ClassConfig::Item *i = item("WingEffectiveness"))
        s.wing_effectiveness = numbers("WingEffectiveness", *i, 1)[0];
    if (const ClassConfig::Item *i = item("CrossSections")) s.cross_sections = vector_of("CrossSections", *i);
    if (const ClassConfig::Item *i = item("RotResistance")) s.rot_drag = vector_of("RotResistance", *i);
    if (const ClassConfig::Item *i = item("CameraOffset")) s.camera_offset = vector_of("CameraOffset", *i);
    if (const ClassConfig::Item *i = item("AlbedoRGB")) s.albedo = vector_of("AlbedoRGB", *i);
    if (const ClassConfig::Item *i = item("Help")) s.help = i->value;
    if (const ClassConfig::Item *i = item("EnableFocus")) s.enable_focus = flag("EnableFocus", *i);
    // XPDR has an effect only in a file that also sets EnableXPDR to TRUE; alone it is neither
    // applied nor checked.
    if (const ClassConfig::Item *i = item("EnableXPDR")) {
        s.transponder = flag("EnableXPDR", *i);
        if (const ClassConfig::Item *x = item("XPDR"))
            if (s.transponder) s.xpdr = step("XPDR", *x);
    }
    // the collision hull's points take the vessel's friction as it stands after the set-up
    if (!c.hull.empty()) {
        // A hull line may stop after any number from the third on. One of five numbers sets
        // position, stiffness and damping and takes both frictions from the vessel, while one of
        // three also keeps TouchdownPoint's own stiffness and damping.
        std::vector<TouchdownPoint> points(c.hull.size());
        for (size_t k = 0; k < points.size(); k++) {
            const std::vector<double> &p = c.hull[k];
            points[k].pos = _V(p[0], p[1], p[2]);
            if (p.size() > 3) points[k].stiffness = p[3];
            if (p.size() > 4) points[k].damping = p[4];
            points[k].mu = p.size() > 5 ? p[5] : s.mu_lat;
            points[k].mu_lng = p.size() > 6 ? p[6] : s.mu_lng;
        }
        SetTouchdown(s, points.data(), points.size());
    }
    // TouchdownPoints wins over COG_OverGround in the same file, and the latter is then not even
    // parsed.
    if (const ClassConfig::Item *i = item("TouchdownPoints")) {
        std::vector<double> n = numbers("TouchdownPoints", *i, 9);
        const VECTOR3 points[3] = {_V(n[0], n[1], n[2]), _V(n[3], n[4], n[5]), _V(n[6], n[7], n[8])};
        SetTouchdownAt(s, points, 3);
    } else if (const ClassConfig::Item *g = item("COG_OverGround")) {
        // the simulator's default triangle, lowered to the height given
        const double h = numbers("COG_OverGround", *g, 1)[0];
        // A height of 2.5 gives the points (0, -2.5, 10), (-3, -2.5, -5) and (3, -2.5, -5).
        const VECTOR3 points[3] = {_V(0, -h, 10), _V(-3, -h, -5), _V(3, -h, -5)};
        SetTouchdownAt(s, points, 3);
    }
    const ClassConfig::Item *ref = item("DockRef"), *dir = item("DockDir"), *rot = item("DockRot");
    // The three keys count only together. They set port 0, so a file read later moves the port of
    // its base instead of adding another.
    if (ref && dir && rot) {
        if (s.ports.empty()) {
            s.ports.resize(1);
            s.parts_changes++;
        }
        s.ports[0].pos = vector_of("DockRef", *ref);
        s.ports[0].dir = vector_of("DockDir", *dir);
        s.ports[0].rot = vector_of("DockRot", *rot);
    }
    // Listed ports are appended after those already there, including the one that DockRef made, so
    // port indices depend on the order of the files.
    for (const ClassConfig::Item &i : c.docklist) {
        std::vector<std::string> words = Words(i.value);
        // The tenth word is optional. It is checked and taken off, which leaves the nine numbers
        // that Numbers insists on.
        if (words.size() == 10) {
            int ids;
            if (!ParseWhole(words[9], ids) || ids < 0)
                throw BenchError(c.path, i.line, "a port's IDS step is a whole number, 0 or more, not \"" + words[9] + "\"");
            words.pop_back();
        }
        std::vector<double> n = Numbers(c, i, "a port takes position, direction and rotation (9 numbers) and an "
                                              "IDS step", words, 9, 9);
        DockPort port;
        port.pos = _V(n[0], n[1], n[2]);
        port.dir = _V(n[3], n[4], n[5]);
        port.rot = _V(n[6], n[7], n[8]);
        s.ports.push_back(port);
        s.parts_changes++;
    }
    for (const ClassConfig::Item &i : c.attachment_list) {
        std::vector<std::string> words = Words(i.value);
        const std::string kind = words.empty() ? std::string() : Upper(words[0]);
        if (kind != "P" && kind != "C")
            throw BenchError(c.path, i.line, "an attachment point starts with P (to a parent) or C (for a child), not \"" +
                                                 i.value + "\"");
        std::string id;
        // Letter, nine numbers and id make 11 words; without an id there are 10. The id goes
        // first, while its index still counts the letter, and the letter after it, so nine words
        // remain. An id GRAPPLE_01 is kept as GRAPPLE_.
        if (words.size() == 11) {
            id = words[10].substr(0, 8);  // the simulator keeps 8 characters
            words.pop_back();
        }
        words.erase(words.begin());
        std::vector<double> n = Numbers(c, i, "an attachment point takes P or C, position, direction and rotation "
                                              "(9 numbers) and an id", words, 9, 9);
        Attachment a;
        a.toparent = kind == "P";
        a.pos = _V(n[0], n[1], n[2]);
        a.dir = _V(n[3], n[4], n[5]);
        a.rot = _V(n[6], n[7], n[8]);
        a.id = id;
        s.attachments.push_back(std::move(a));
        s.parts_changes++;
    }
    // Numbering starts at 1 and ends at the first gap: with resources 1, 2 and 4 the fourth is not
    // read.
    for (int k = 1;; k++) {
        const std::string key = "PropellantResource" + std::to_string(k);
        const ClassConfig::Item *i = item(key.c_str());
        if (!i) break;
        std::vector<double> n =
            Numbers(c, *i, key + " takes its capacity and an efficiency", Words(i->value), 1, 2);
        // tanks and tank_efficiency run in parallel, so each push to one needs a push to the
        // other. A missing efficiency counts as 1.
        s.tanks.push_back(Tank{n[0], n[0]});
        s.tank_efficiency.push_back(n.size() > 1 ? n[1] : 1.0);
        s.parts_changes++;
    }
    // Used only if there is no tank at all, whether from this file, a base or the set-up before
    // it.
    if (const ClassConfig::Item *i = item("MaxFuel"))
        if (s.tanks.empty()) {
            // the older releases' one tank
            const double max = numbers("MaxFuel", *i, 1)[0];
            s.tanks.push_back(Tank{max, max});
            s.tank_efficiency.push_back(1.0);
            s.parts_changes++;
        }
    // Meshes are appended too: a class and its base that both name a mesh give the vessel both.
    if (const ClassConfig::Item *i = item("MeshName")) {
        Mesh m = load_mesh(i->value);
        if (!m.loaded)
            throw BenchError(c.path, i->line, "MeshName " + i->value + ": the mesh cannot be loaded, which ends the session");
        s.meshes.push_back(std::move(m));
        s.parts_changes++;
    }
}

}  // namespace

// Since later files overwrite single values, the class's own file has the last word over its
// bases. Ports, attachments, tanks and meshes add up instead, so applying the same class twice
// would double them.
void ApplyClassItems(const ClassConfig &c, VesselState &s, const std::function<Mesh(const std::string &)> &load_mesh) {
    for (const ClassConfig &base : c.bases) ApplyFileItems(base, s, load_mesh);
    ApplyFileItems(c, s, load_mesh);
}

std::vector<ClassListing> ListClasses(const std::string &root) {
    std::vector<ClassListing> classes;
    // a class in both folders is the one of Config/Vessels/
    std::vector<std::string> names = ClassNames(ConfigFolder(root) / "Vessels");
    for (const std::string &name : ClassNames(ConfigFolder(root))) names.push_back(name);
    std::sort(names.begin(), names.end());
    // unique removes only neighbours that are equal, hence the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &name : names) {
        ClassListing c;
        c.name = name;
        // Set before the reading that may throw, so a broken class is still listed with its path.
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
            // One broken class does not end the listing; its entry carries the message and no
            // module.
            c.error = e.what();
        }
        classes.push_back(c);
    }
    return classes;
}

}  // namespace vbench
