#include "bench_fixture.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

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

BenchTest::BenchTest() : sim(new vbench::Simulation(VB_ROOT)) { sim->AddJournal(&journal); }

void BenchTest::Load(const std::string &ships) { sim->LoadScenario(ScenarioOf(ships)); }

std::vector<std::string> BenchTest::SavedBlock(const std::string &vessel) {
    vbench::Scenario saved = vbench::ParseScenario("saved.scn", sim->SaveScenarioText());
    for (const vbench::ShipBlock &b : saved.ships)
        if (b.name == vessel) {
            std::vector<std::string> lines;
            for (const vbench::ScenarioLine &l : b.lines) lines.push_back(l.text);
            return lines;
        }
    ADD_FAILURE() << "no saved block for " << vessel;
    return {};
}

TempRoot::TempRoot() {
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("vbench-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            break;
        }
    }
    fs::create_directories(fs::path(path_) / "Config");
    fs::create_directories(fs::path(path_) / "Modules");
}

TempRoot::~TempRoot() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempRoot::Write(const std::string &relative, const std::string &text) {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

void TempRoot::LinkModule(const std::string &name) {
    fs::path built = fs::path(VB_ROOT) / "Modules" / (name + ".so");
    if (!fs::exists(built)) built = fs::path(VB_FIXTURE_ROOT) / "Modules" / (name + ".so");
    fs::create_symlink(built, fs::path(path_) / "Modules" / (name + ".so"));
}
