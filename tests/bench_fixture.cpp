/*
 * Turns the simulator's journal records, warnings and saved text into plain strings that tests can
 * compare, and builds throwaway folders that stand in for a simulator root. The journal is read as
 * a flat sequence, in which a callback record is followed by the calls made during it. Scenario
 * text goes through the simulator's own parser both ways, to load vessels and to pick a saved
 * block apart. Temporary roots are filled with links into the build tree, so the files there are
 * shared between tests, not copied.
 */
#include "bench_fixture.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <stdlib.h>

namespace fs = std::filesystem;

// "class Corvane: mesh 0 (Corvane): ...", as a warning or a line of standard error.
bool IsMeshFinding(const std::string &warning) {
    // The whole text must match and "." stops at a line break, so callers pass one line without
    // its newline.
    static const std::regex FINDING("^(vesselbench: warning: )?class [^ :]+: mesh [0-9]+ \\([^)]*\\): .*");
    return std::regex_match(warning, FINDING);
}

std::vector<std::string> WithoutMeshFindings(const std::vector<std::string> &warnings) {
    std::vector<std::string> kept;
    for (const std::string &w : warnings)
        if (!IsMeshFinding(w)) kept.push_back(w);
    return kept;
}

std::string WithoutMeshFindings(const std::string &lines) {
    std::string kept;
    size_t start = 0;
    while (start < lines.size()) {
        size_t nl = lines.find('\n', start);
        // Keeps the newline with its line: "a\nb" gives "a\n" (0 to 2), then "b" (2 to 3), so kept
        // lines rejoin unchanged.
        size_t end = nl == std::string::npos ? lines.size() : nl + 1;
        std::string line = lines.substr(start, end - start);
        std::string bare = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
        if (!IsMeshFinding(bare)) kept += line;
        start = end;
    }
    return kept;
}

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string CallText(const vbench::CallRecord &r) {
    std::string t = r.fn + " " + r.args;
    if (r.has_ret()) t += " -> " + r.ret;
    return t;
}

std::vector<std::string> CallsIn(const std::vector<vbench::CallRecord> &records, const std::string &callback,
                                 int frame, const std::string &vessel) {
    std::vector<std::string> out;
    bool inside = false;
    for (const vbench::CallRecord &r : records) {
        // Any callback record opens or closes the window, so calls count towards the latest
        // callback before them. A callback made twice in the frame gives the calls of both,
        // joined.
        if (r.callback) {
            inside = r.fn == callback && r.frame == frame && r.vessel == vessel;
            continue;
        }
        if (inside) out.push_back(CallText(r));
    }
    return out;
}

std::vector<std::string> CallbacksIn(const std::vector<vbench::CallRecord> &records, int frame,
                                     const std::string &vessel) {
    std::vector<std::string> out;
    for (const vbench::CallRecord &r : records)
        if (r.callback && r.frame == frame && r.vessel == vessel) out.push_back(CallText(r));
    return out;
}

vbench::Scenario ScenarioOf(const std::string &ships) {
    return vbench::ParseScenario("test.scn", "BEGIN_SHIPS\n" + ships + "END_SHIPS\n");
}

// The journal is declared before sim, so it outlives the simulation that is given its address.
BenchTest::BenchTest() : sim(new vbench::Simulation(VB_ROOT)) { sim->AddJournal(&journal); }

void BenchTest::Load(const std::string &ships) { sim->LoadScenario(ScenarioOf(ships)); }

std::vector<std::string> SavedBlockOf(const std::string &saved, const std::string &vessel) {
    // Binding to the ships member keeps the whole temporary scenario alive during the loop.
    for (const vbench::ShipBlock &b : vbench::ParseScenario("saved.scn", saved).ships)
        if (b.name == vessel) {
            std::vector<std::string> lines;
            for (const vbench::ScenarioLine &l : b.lines) lines.push_back(l.text);
            return lines;
        }
    // Fails the test without ending it; an empty block that does exist returns the same empty list
    // with no failure.
    ADD_FAILURE() << "no saved block for " << vessel;
    return {};
}

std::vector<std::string> BenchTest::SavedBlock(const std::string &vessel) {
    return SavedBlockOf(sim->SaveScenarioText(), vessel);
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vesselbench-test.XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restores access to the top folder in case a test took it away. The error code overloads keep
    // the destructor from throwing, and remove_all deletes links, not their targets.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string &relative, const std::string &content) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

void TempDir::Link(const std::string &relative, const std::string &target) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    // Throws if p already exists; the target need not exist.
    fs::create_symlink(target, p);
}

void TempDir::MakeFolder(const std::string &relative) const { fs::create_directories(fs::path(path_) / relative); }

bool TempDir::Exists(const std::string &relative) const { return fs::exists(fs::path(path_) / relative); }

std::string TempDir::Read(const std::string &relative) const { return ReadBytes(*this / relative); }

std::vector<std::string> TempDir::FilesEndingIn(const std::string &suffix) const {
    std::vector<std::string> found;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(path_)) {
        std::string name = e.path().filename().string();
        // The size test comes first because the subtraction would wrap round for a name shorter
        // than the suffix.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(e.path().string());
    }
    return found;
}

void LinkModule(const TempDir &dir, const std::string &name) {
    fs::path built = fs::path(VB_ROOT) / "Modules" / (name + ".so");
    // Falls back to the test fixtures' modules when the build has no craft of that name.
    if (!fs::exists(built)) built = fs::path(VB_FIXTURE_ROOT) / "Modules" / (name + ".so");
    dir.Link("Modules/" + name + ".so", built.string());
    LinkAddonFiles(dir, name);
}

void LinkAddonFiles(const TempDir &dir, const std::string &mesh) {
    fs::path built = fs::path(VB_ROOT) / "Meshes" / (mesh + ".msh");
    if (fs::exists(built) && !dir.Exists("Meshes/" + mesh + ".msh")) dir.Link("Meshes/" + mesh + ".msh", built.string());
    for (const fs::directory_entry &e : fs::directory_iterator(fs::path(VB_ROOT) / "Textures")) {
        std::string rel = "Textures/" + e.path().filename().string();
        // Modules share these textures, so a second LinkModule on the same folder finds them
        // present and must skip them.
        if (!dir.Exists(rel)) dir.Link(rel, e.path().string());
    }
}
