// vesselbench run: loads a scenario (or the built-in demo), runs it frame by frame with
// timed events while printing the timeline, and writes the call journal and the saved
// scenario where asked. A saved scenario is loaded back into a fresh simulation before
// it is written, so that a file that would not load is never left behind.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_root.h"
#include "commands.h"
#include "demo.h"
#include "options.h"
#include "progress.h"
#include "record_groups.h"
#include "run_plot.h"
#include "timeline.h"
#include "vesselbench/error.h"
#include "vesselbench/events.h"
#include "vesselbench/journal.h"
#include "vesselbench/output_file.h"
#include "vesselbench/simulation.h"

namespace vbcli {

namespace {

namespace fs = std::filesystem;

const char *RUN_USAGE =
    "usage: vesselbench run [SCENARIO] [--frames N] [--dt SECONDS] [--events FILE]\n"
    "                       [--journal FILE] [--save FILE] [--plot FILE.svg]\n"
    "                       [--interface legacy|current] [--radiation-pressure] [--json]\n"
    "                       [--quiet] [--root DIR]\n"
    "\n"
    "Loads every vessel of the scenario's BEGIN_SHIPS section, runs N frames of the\n"
    "given step length, applies the timed events and prints one line per notable\n"
    "change: time [s], vessel, what changed. SCENARIO is a file, or a name in the\n"
    "root's Scenarios/ folder (with or without .scn).\n"
    "\n"
    "Without SCENARIO it runs the built-in demo: a heavy ship and a scout for 18 s, with\n"
    "the demo's own events, saved at the end to Scenarios/demo-saved.scn under the root\n"
    "(run it again with 'vesselbench run demo-saved').\n"
    "\n"
    "  --frames N       frames to run (default 100; the demo: 18 s worth)\n"
    "  --dt SECONDS     step length (default 0.02)\n"
    "  --events FILE    timed events, one a line: TIME VESSEL ACTION ARGS...\n"
    "                   (actions: key, press, release, toggle, dock, undock, thrust, dt;\n"
    "                   the flight state: airspeed, airflow, aoa, slip, altitude, land,\n"
    "                   takeoff; the HUD and panels: hud, panel2d, panelmouse, panelredraw;\n"
    "                   a module's message: generic)\n"
    "  --journal FILE   write every call between simulator and modules as JSON Lines\n"
    "  --save FILE      save the scenario after the last frame, once it loads back\n"
    "  --interface legacy|current\n"
    "                   drive the modules as the older releases do, through the seven\n"
    "                   ovc exports (the default), or as the current releases do, through\n"
    "                   ovcInit, ovcExit and the VESSEL2 members (clbkPreStep, ...)\n"
    "  --radiation-pressure\n"
    "                   switch on radiation pressure, as the simulator's option does: under\n"
    "                   --interface current each VESSEL3 not landed is asked for its\n"
    "                   radiation force every frame (clbkGetRadiationForce)\n"
    "  --plot FILE      draw the run per vessel over time as SVG: animations, re-rated\n"
    "                   thrusters, tanks, airspeed, altitude, angle of attack, the lift\n"
    "                   coefficient returned, docking and lamp flashes\n"
    "  --json           print the timeline as JSON Lines, one object per line\n"
    "  --quiet          print no timeline, only the summary at the end\n"
    "  --root DIR       the simulator folder with Config/, Modules/, Scenarios/\n"
    "                   (default: the folder above vesselbench's bin/)\n"
    "\n"
    "Progress shows on standard error while a long run goes, if that is a terminal.\n";

const int DEFAULT_FRAMES = 100;
const double DEFAULT_DT = 0.02;

// What the command line asks for. An empty text means the option was not given, and the defaults
// that depend on the scenario are filled in later by RunCommand.
struct RunOptions {
    std::string scenario;
    int frames = -1;  // not given
    double dt = DEFAULT_DT;
    std::string events, journal, save, plot, root;
    bool json = false, quiet = false, radiation_pressure = false;
    vbench::Interface interface = vbench::Interface::Legacy;
};

RunOptions ParseRunOptions(const std::vector<std::string> &args) {
    RunOptions o;
    ReadOptions(
        args,
        {
            {"--frames",
             [&](const std::string &v) {
                 // Refuses trailing text ("10x") and numbers too large for an int. Refusing
                 // negative ones also keeps -1 free to mean "not given".
                 auto r = std::from_chars(v.data(), v.data() + v.size(), o.frames);
                 if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.frames < 0)
                     throw UsageError{"--frames takes a whole number of 0 or more, not \"" + v + "\""};
             }},
            {"--dt",
             [&](const std::string &v) {
                 if (!vbench::ParseStepLength(v, o.dt))
                     throw UsageError{"--dt takes a positive number of seconds, not \"" + v + "\""};
             }},
            {"--events", [&](const std::string &v) { o.events = v; }},
            {"--journal", [&](const std::string &v) { o.journal = v; }},
            {"--save", [&](const std::string &v) { o.save = v; }},
            {"--plot", [&](const std::string &v) { o.plot = v; }},
            {"--interface", [&](const std::string &v) { o.interface = InterfaceOption(v); }},
            {"--radiation-pressure", [&] { o.radiation_pressure = true; }},
            {"--json", [&] { o.json = true; }},
            {"--quiet", [&] { o.quiet = true; }},
            {"--root", [&](const std::string &v) { o.root = v; }},
        },
        [&](const std::string &a) {
            if (!o.scenario.empty()) throw UsageError{"takes one scenario, not " + o.scenario + " and " + a};
            o.scenario = a;
        });
    return o;
}

// The line at which two texts first differ, 0 if they are the same.
int FirstDifference(const std::string &a, const std::string &b, std::string &line_a, std::string &line_b) {
    // Walks both texts line by line with one position in each, and leaves the two differing lines
    // in line_a and line_b for the message. A text that has ended gives an empty line.
    size_t i = 0, j = 0;
    for (int n = 1;; n++) {
        if (i >= a.size() && j >= b.size()) return 0;
        size_t ei = a.find('\n', i), ej = b.find('\n', j);
        line_a = i < a.size() ? a.substr(i, ei == std::string::npos ? std::string::npos : ei - i) : "";
        line_b = j < b.size() ? b.substr(j, ej == std::string::npos ? std::string::npos : ej - j) : "";
        if (line_a != line_b || (i >= a.size()) != (j >= b.size())) return n;
        i = ei == std::string::npos ? a.size() : ei + 1;
        j = ej == std::string::npos ? b.size() : ej + 1;
    }
}

}  // namespace

// Shared by the run and render commands, so both take the same names and give the same message.
vbench::Interface InterfaceOption(const std::string &value) {
    vbench::Interface i;
    if (!vbench::InterfaceByName(value, i))
        throw UsageError{"--interface takes legacy or current, not \"" + value + "\""};
    return i;
}

// Looks only at the folder and creates nothing, for commands that open their output late. A path
// without a folder part means the current folder and passes.
void CheckOutputPath(const std::string &path) {
    if (vbench::IsStdoutPath(path)) return;
    std::error_code ec;
    fs::path p(path);
    if (fs::is_directory(p, ec)) throw vbench::BenchError(path, "cannot be written: it is a folder");
    fs::path dir = p.parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec))
        throw vbench::BenchError(path, "cannot be written: there is no folder " + dir.string());
}

// Checks everything that can fail early, runs the simulation, tries the saved text in a second
// one, and only then puts the outputs in place and prints the summary. Errors leave as exceptions,
// and the destructors of the locals then clean up, so the order in which the locals are declared
// matters.
int RunCommand(const std::vector<std::string> &args) {
    if (AsksForHelp(args)) {
        std::fputs(RUN_USAGE, stdout);
        return 0;
    }
    RunOptions o = ParseRunOptions(args);
    std::string root = RootFolder(o.root);
    // Naming the demo is the same as giving no scenario at all.
    bool demo = o.scenario.empty() || o.scenario == DEMO_NAME;

    vbench::Scenario scenario;
    std::vector<vbench::Event> events;
    if (demo) {
        scenario = vbench::ParseScenario(DEMO_SCENARIO_NAME, DemoScenarioText());
        // A file given with --events replaces the demo's own events and is read further down, as
        // for any scenario.
        if (o.events.empty()) events = vbench::ParseEvents(DEMO_EVENTS_NAME, DemoEventsText());
        // Rounds up, so that the last step reaches the end of the demo. The small amount taken off
        // keeps a quotient that came out a hair above a whole number from adding a frame: 18 s in
        // steps of 0.02 s should be 900 frames, not 901.
        if (o.frames < 0) o.frames = (int)std::ceil(DEMO_SECONDS / o.dt - 1e-9);
        if (o.save.empty()) o.save = (fs::path(root) / "Scenarios" / DEMO_SAVE).string();
    } else {
        scenario = vbench::ReadScenario(FindScenario(root, o.scenario));
    }
    if (!o.events.empty()) events = vbench::ReadEvents(o.events);
    // The demo has set its count above, so this default is for other scenarios only.
    if (o.frames < 0) o.frames = DEFAULT_FRAMES;
    const std::pair<const char *, const std::string *> outputs[] = {
        {"--journal", &o.journal}, {"--save", &o.save}, {"--plot", &o.plot}};
    // Compares each pair once. Two outputs on one file would overwrite each other, and two on
    // standard output would mix, so both are refused before anything is opened.
    for (size_t i = 0; i < 3; i++)
        for (size_t j = i + 1; j < 3; j++) {
            const std::string &a = *outputs[i].second, &b = *outputs[j].second;
            if (a.empty() || b.empty() || !vbench::SameOutput(a, b)) continue;
            std::string both = std::string(outputs[i].first) + " and " + outputs[j].first;
            throw UsageError{vbench::IsStdoutPath(b) ? both + " both write to standard output"
                                                     : both + " name the same file, " + b};
        }

    // Both outputs are opened before the run, so that a path that cannot be written fails at once.
    std::unique_ptr<vbench::OutputFile> journal_file, save_file;
    // Writes to the stream journal_file owns, so it is declared after it and destroyed before it.
    std::unique_ptr<vbench::FileJournal> journal;
    if (!o.journal.empty()) {
        journal_file.reset(new vbench::OutputFile(o.journal));
        journal.reset(new vbench::FileJournal(journal_file->file()));
    }
    if (!o.save.empty()) save_file.reset(new vbench::OutputFile(o.save));
    std::unique_ptr<vbench::OutputFile> plot_file;
    if (!o.plot.empty()) plot_file.reset(new vbench::OutputFile(o.plot));
    // an output on standard output moves the timeline to standard error
    bool output_on_stdout = (journal_file && journal_file->is_stdout()) || (save_file && save_file->is_stdout()) ||
                            (plot_file && plot_file->is_stdout());
    // Keeps standard output to the one requested file, so that it can be piped on without timeline
    // lines in between.
    std::FILE *timeline_stream = output_on_stdout ? stderr : stdout;

    // Declared before the printer, which is given a pointer to it, and so outlives it.
    Progress progress;
    std::unique_ptr<LinePrinter> printer;
    if (o.json)
        printer.reset(new TimelineJson(timeline_stream));
    else
        printer.reset(new TimelineText(timeline_stream));
    printer->SetProgress(&progress);
    // The text tells what many vessels do alike once; the JSON Lines keep a record per vessel.
    std::unique_ptr<RecordGroups> alike;
    // Its destructor hands what it still holds to the printer, so it must be declared after the
    // printer to be destroyed before it.
    if (!o.json) alike.reset(new RecordGroups(*printer));
    // The two arms are related only through RecordPrinter, hence the cast.
    Timeline timeline(alike ? static_cast<RecordPrinter *>(alike.get()) : printer.get(), o.quiet);
    // the plot draws what the timeline tells, and what it follows of every vessel
    std::unique_ptr<RunPlot> plot;
    if (!o.plot.empty()) {
        plot.reset(new RunPlot);
        timeline.AddReader(plot.get());
    }

    // Declared after the journal, the timeline and the progress line it reports to, so that it is
    // destroyed while they still exist.
    vbench::Simulation sim(root);
    sim.SetInterface(o.interface);
    sim.SetRadiationPressure(o.radiation_pressure);
    // The journal and the observers are attached before LoadScenario, or the calls and vessels of
    // the set-up would be missed.
    if (journal) sim.AddJournal(journal.get());
    // Left out when nothing reads the vessels' changes, which spares the timeline a call for every
    // vessel.
    if (timeline.WatchesVessels()) sim.AddObserver(&timeline);
    sim.AddObserver(&progress);
    sim.SetStep(o.dt, "--dt");
    progress.Begin(Progress::SETTING_UP, (long long)scenario.ships.size());
    sim.LoadScenario(scenario);
    sim.SetEvents(events);
    timeline.Begin(sim);
    progress.Begin(Progress::FRAMES, o.frames);
    sim.Run(o.frames);
    std::vector<const vbench::Event *> late = sim.PendingEvents();
    // Events that the run never reached do not make it fail; they are gathered into one warning
    // placed at the first of them.
    if (!late.empty()) {
        // The last events applied are those due at the last frame's start, to the time that
        // frame had; a run of no frames applies none.
        bool one = late.size() == 1;
        char why[80];
        if (sim.frame() == 0)
            std::snprintf(why, sizeof why, "%s not applied: the run has no frames", one ? "was" : "were");
        else
            std::snprintf(why, sizeof why, "%s after the last frame's start (%.10g s) and %s not applied",
                          one ? "comes" : "come", sim.last_frame_start(), one ? "was" : "were");
        char when[240];
        // For events left at 20, 21 and 25 s this reads "this event and 2 more, at 20 s to 25 s".
        // Front and back serve as the earliest and latest time, which needs the pending events in
        // order of time.
        if (one)
            std::snprintf(when, sizeof when, ": the event at %.10g s %s", late[0]->time, why);
        else
            std::snprintf(when, sizeof when, ": this event and %zu more, at %.10g s to %.10g s, %s", late.size() - 1,
                          late.front()->time, late.back()->time, why);
        sim.AddWarning(late[0]->where() + when, vbench::WarningKind::LateEvent);
    }
    std::string saved;
    if (!o.save.empty()) {
        progress.Begin(Progress::SAVING, (long long)sim.vessel_count());
        // The text is made before ExitAll, while the modules can still be asked for their state.
        // It stays in memory for now, as it must first prove that it loads.
        saved = sim.SaveScenarioText();
    }
    sim.ExitAll();
    // Takes the progress line off the terminal before other text is written.
    progress.Clear();

    // The saved text must load back before it is written.
    struct LoadedVessel {
        std::string name, class_name;
    };
    // Names are copied, because the vessels of the fresh simulation are gone at the end of the
    // block below.
    std::vector<LoadedVessel> loaded_back;
    std::string again;
    if (!o.save.empty()) {
        // Same root and interface as the run, but without the journal and the timeline, so loading
        // back leaves no trace in either output.
        vbench::Simulation fresh(root);
        fresh.SetInterface(o.interface);
        fresh.AddObserver(&progress);
        try {
            // The total comes from the simulation that ran, as the fresh one has no vessels yet.
            progress.Begin(Progress::LOADING_BACK, (long long)sim.vessel_count());
            fresh.LoadScenario(vbench::ParseScenario(o.save, saved));
            progress.Begin(Progress::SAVING_AGAIN, (long long)fresh.vessel_count());
            // Kept to be compared with the first text in the summary; a difference is reported
            // there and does not stop the save.
            again = fresh.SaveScenarioText();
            fresh.ExitAll();
        } catch (const vbench::BenchError &e) {
            // Rethrown with the reason in front. Nothing has been committed at this point, so
            // neither the journal nor the plot is put in place either.
            throw vbench::BenchError(std::string("the saved scenario does not load back, so it was not written: ") + e.what());
        }
        progress.Clear();
        for (const vbench::VesselState *v : fresh.vessels()) loaded_back.push_back(LoadedVessel{v->name, v->class_name});
    }

    // A run that failed puts none of its outputs in place: every output is complete, and the
    // timeline all out, before the first is committed.
    if (!vbench::StreamWorks(timeline_stream))
        throw vbench::BenchError(timeline_stream == stdout ? "cannot write to standard output"
                                                           : "cannot write to standard error");
    // Pushes out what the journal still holds before its file is finished below.
    if (journal) journal->Flush();
    auto write = [](vbench::OutputFile &out, const std::string &text) {
        // A short count means that the write failed, for instance on a full disk.
        if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size())
            throw vbench::BenchError(out.path(), "cannot be written");
    };
    if (save_file) write(*save_file, saved);
    if (plot_file) write(*plot_file, plot->Svg());
    vbench::OutputFile *const files[] = {journal_file.get(), save_file.get(), plot_file.get()};
    // Two loops on purpose: all files are finished before the first is committed, so an error in
    // finishing one leaves none of them in place.
    for (vbench::OutputFile *f : files)
        if (f) f->Finish();
    for (vbench::OutputFile *f : files)
        if (f) f->Commit();

    size_t nvessels = sim.vessels().size();
    char summary[160];
    std::snprintf(summary, sizeof summary, "%d frames, %.10g s simulated, %zu vessel%s", sim.frame(), sim.sim_time(),
                  nvessels, nvessels == 1 ? "" : "s");
    timeline.Summary(sim, "end", summary,
                     {{"frames", RunValue::Integer(sim.frame())}, {"vessels", RunValue::Integer((long long)nvessels)}});
    if (journal_file)
        timeline.Summary(sim, "journal", "journal written to " + vbench::OutputName(o.journal),
                         {{"file", RunValue::String(o.journal)}});
    if (!o.save.empty()) {
        timeline.Summary(sim, "scenario", "scenario saved to " + vbench::OutputName(o.save),
                         {{"file", RunValue::String(o.save)}});
        // each vessel by name, or past a few the count of each class
        std::string who;
        RunValue names;
        names.kind = RunValue::OBJECTS;
        std::vector<std::pair<std::string, size_t>> classes;  // in the order of their first vessel
        for (const LoadedVessel &v : loaded_back) {
            // Up to TOLD_APART vessels are named one by one, as in "A (Corvane), B (Corvane)";
            // beyond that the loop below writes counts instead, such as "9999 Corvane". The
            // record's own list of names is filled in either case.
            if (loaded_back.size() <= TOLD_APART) who += (who.empty() ? "" : ", ") + v.name + " (" + v.class_name + ")";
            names.objects.push_back({{"name", v.name}, {"class", v.class_name}});
            // A plain search in a vector keeps the classes in the order they were first met, which
            // a map would not.
            auto c = std::find_if(classes.begin(), classes.end(), [&](const auto &k) { return k.first == v.class_name; });
            if (c == classes.end())
                classes.push_back({v.class_name, 1});
            else
                c->second++;
        }
        if (loaded_back.size() > TOLD_APART)
            for (const auto &c : classes) who += (who.empty() ? "" : ", ") + std::to_string(c.second) + " " + c.first;
        std::string line_saved, line_again;
        // The line numbers and texts are those of the saved scenario against its second save;
        // "instead of" quotes the file that was written.
        int differs = FirstDifference(saved, again, line_saved, line_again);
        std::string verdict = differs == 0 ? "saving it again gives the same text"
                                           : "saving it again differs from line " + std::to_string(differs) + ": \"" +
                                                 line_again + "\" instead of \"" + line_saved + "\"";
        // The run still returns 0 when the two texts differ; the "same" field tells it to programs
        // that read the JSON Lines.
        timeline.Summary(sim, "verified",
                         "loaded it back into a fresh simulation: " + (who.empty() ? std::string("no vessels") : who) +
                             "; " + verdict,
                         {{"file", RunValue::String(o.save)}, {"vessels", names}, {"same", RunValue::Bool(differs == 0)}});
    }
    if (!o.plot.empty())
        timeline.Summary(sim, "plot", "plot written to " + vbench::OutputName(o.plot),
                         {{"file", RunValue::String(o.plot)}});
    // Sends the summary out first, so that the warnings on standard error come after it when both
    // go to one terminal.
    std::fflush(timeline_stream);
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    return 0;
}

}  // namespace vbcli
