// vesselbench run: loads a scenario, runs it frame by frame with timed events, and
// writes the call journal and the saved scenario where asked.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_root.h"
#include "commands.h"
#include "vesselbench/error.h"
#include "vesselbench/events.h"
#include "vesselbench/simulation.h"

namespace {

const char *RUN_USAGE =
    "usage: vesselbench run SCENARIO [--frames N] [--dt SECONDS] [--events FILE]\n"
    "                       [--journal FILE] [--save FILE] [--root DIR]\n"
    "\n"
    "Loads every vessel of the scenario's BEGIN_SHIPS section and runs N frames of\n"
    "constant step length, applying the timed events.\n"
    "\n"
    "  --frames N       frames to run (default 100)\n"
    "  --dt SECONDS     step length (default 0.02)\n"
    "  --events FILE    timed events, one a line: TIME VESSEL ACTION ARGS...\n"
    "  --journal FILE   write every call between simulator and modules as JSON Lines\n"
    "  --save FILE      save the scenario after the last frame\n"
    "  --root DIR       the simulator folder with Config/, Modules/, Scenarios/\n"
    "                   (default: the folder above vesselbench's bin/)\n";

struct RunOptions {
    std::string scenario;
    int frames = 100;
    double dt = 0.02;
    std::string events, journal, save, root;
};

std::string Value(const std::vector<std::string> &args, size_t &i) {
    if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
    return args[++i];
}

RunOptions ParseRunOptions(const std::vector<std::string> &args) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        if (a == "--frames") {
            std::string v = Value(args, i);
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.frames < 0)
                throw UsageError{"--frames takes a whole number of 0 or more, not \"" + v + "\""};
        } else if (a == "--dt") {
            std::string v = Value(args, i);
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.dt);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(o.dt) || o.dt <= 0)
                throw UsageError{"--dt takes a positive number of seconds, not \"" + v + "\""};
        } else if (a == "--events") {
            o.events = Value(args, i);
        } else if (a == "--journal") {
            o.journal = Value(args, i);
        } else if (a == "--save") {
            o.save = Value(args, i);
        } else if (a == "--root") {
            o.root = Value(args, i);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (o.scenario.empty()) {
            o.scenario = a;
        } else {
            throw UsageError{"more than one scenario: " + o.scenario + " and " + a};
        }
    }
    return o;
}

// A file written next to its final place and renamed there once complete.
class TempOutput {
public:
    explicit TempOutput(const std::string &path) : path_(path), tmp_(path + ".tmp") {
        f_ = std::fopen(tmp_.c_str(), "wb");
        if (!f_) throw vbench::BenchError(path, "cannot be written");
    }
    ~TempOutput() {
        if (f_) {
            std::fclose(f_);
            std::error_code ec;
            std::filesystem::remove(tmp_, ec);
        }
    }
    std::FILE *file() { return f_; }
    void Commit() {
        bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
        ok = std::fclose(f_) == 0 && ok;
        f_ = nullptr;
        std::error_code ec;
        if (ok) std::filesystem::rename(tmp_, path_, ec);
        if (!ok || ec) {
            std::filesystem::remove(tmp_, ec);
            throw vbench::BenchError(path_, "cannot be written");
        }
    }

private:
    std::string path_, tmp_;
    std::FILE *f_ = nullptr;
};

}  // namespace

int RunCommand(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(RUN_USAGE, stdout);
            return 0;
        }
    RunOptions o = ParseRunOptions(args);
    if (o.scenario.empty()) throw UsageError{"run needs a scenario"};
    std::string root = o.root.empty() ? DefaultRoot() : o.root;
    std::string scenario_path = FindScenario(root, o.scenario);

    vbench::Scenario scenario = vbench::ReadScenario(scenario_path);
    std::vector<vbench::Event> events;
    if (!o.events.empty()) events = vbench::ReadEvents(o.events);

    std::unique_ptr<TempOutput> journal_file;
    std::unique_ptr<vbench::FileJournal> journal;
    if (!o.journal.empty()) {
        journal_file.reset(new TempOutput(o.journal));
        journal.reset(new vbench::FileJournal(journal_file->file()));
    }

    vbench::Simulation sim(root);
    if (journal) sim.AddJournal(journal.get());
    sim.SetStep(o.dt);
    sim.LoadScenario(scenario);
    sim.SetEvents(events);
    sim.Run(o.frames);
    for (const vbench::Event *e : sim.PendingEvents())
        sim.AddWarning(e->where() + ": event at " + std::to_string(e->time) + " s comes after the run's end and was not applied");
    std::string saved;
    if (!o.save.empty()) saved = sim.SaveScenarioText();
    sim.ExitAll();

    if (journal_file) journal_file->Commit();
    if (!o.save.empty()) vbench::WriteFileAtomically(o.save, saved);
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    std::printf("%d frames, %.6g s simulated, %zu vessels\n", sim.frame(), sim.sim_time(), sim.vessels().size());
    return 0;
}
