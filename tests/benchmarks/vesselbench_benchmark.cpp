// How fast the bench runs a fleet, beside the floor: the same modules driven by a host
// that does nothing but one store per call (floor_host.cpp, loaded into a link namespace
// of its own). For each craft, 1000 vessels of its class (VB_FLEET):
//   Floor/CRAFT          one frame through the floor
//   Frame/CRAFT          one frame through the bench, no journal, no timeline
//   FrameJournal/CRAFT   the same with a journal written as JSON Lines (to a counting sink)
//   FrameTimeline/CRAFT  the same with the timeline watching every vessel
//   FramePlot/CRAFT      the same with the run's plot reading the timeline's records too
// and for a fleet of both, half and half:
//   Setup/N              N vessels created and loaded from a scenario (1000, 10000, 100000)
//   Run/1000/1000        1000 vessels created, loaded and run for 1000 frames
//   RunCommand/100000/10[/plot]   `vesselbench run FLEET --frames 10 --quiet` as a whole,
//                        set-up and saving the plot included, without and with --plot
// and the mesh checks of one class (run once per class, at its first vessel):
//   MeshChecks/N         a hull of about N triangles with 24 parts on it and 60 points
// After the table it prints the ratios. Timings on a busy machine are noisy: run it with
// --benchmark_repetitions=N and the ratios take each benchmark's fastest repetition.
// Run it from the build tree: build/bin/vesselbench_benchmark
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "commands.h"
#include "run_plot.h"
#include "timeline.h"
#include "vesselbench/journal.h"
#include "vesselbench/mesh_checks.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace {

// Vessels in a frame benchmark: 1000, or what the environment's VB_FLEET says (1 to
// 100000), to see how the ratios change once the fleet fits in the processor's caches.
int FleetSize() {
    const char *text = std::getenv("VB_FLEET");
    if (!text) return 1000;
    char *end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1 || n > 100000) {
        std::fprintf(stderr, "vesselbench_benchmark: VB_FLEET=%s is not a number of vessels from 1 to 100000\n", text);
        std::exit(2);
    }
    return (int)n;
}
const int FLEET = FleetSize();
const double STEP = 0.02;      // [s]
const int WARM_UP_FRAMES = 200;
const char *const CRAFT[] = {"Corvane", "Tessil"};

// The text of a scenario of `vessels` vessels: of one class, or alternating heavy ships and scouts.
// Landed, at rest, so that they have no airspeed and their contrails stay off, as the floor's
// fleet, which has no flight state, reads them.
std::string FleetText(int vessels, const char *only_class) {
    std::string text = "BEGIN_SHIPS\n";
    for (int i = 0; i < vessels; i++) {
        std::string cls = only_class ? only_class : CRAFT[i % 2];
        text += cls + "-" + std::to_string(i) + ":" + cls + "\n  STATUS Landed Earth\n  RCSMODE 1\nEND\n";
    }
    return text + "END_SHIPS\n";
}

vbench::Scenario Fleet(int vessels, const char *only_class) {
    return vbench::ParseScenario("fleet.scn", FleetText(vessels, only_class));
}

// A stream that drops what it is given and counts the bytes.
struct Counter {
    long long bytes = 0;
};
ssize_t CountWrite(void *cookie, const char *, size_t n) {
    static_cast<Counter *>(cookie)->bytes += (long long)n;
    return (ssize_t)n;
}
std::FILE *CountingStream(Counter &c) {
    cookie_io_functions_t io{};
    io.write = CountWrite;
    return fopencookie(&c, "w", io);
}

// The floor's library and its three entries.
struct Floor {
    void *lib = nullptr;
    void *(*create)(const char *, int) = nullptr;
    void (*frame)(void *, double) = nullptr;
    void (*destroy)(void *) = nullptr;

    Floor() {
        lib = dlmopen(LM_ID_NEWLM, VB_FLOOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "vesselbench_benchmark: %s\n", dlerror());
            std::exit(1);
        }
        create = reinterpret_cast<void *(*)(const char *, int)>(dlsym(lib, "vbFloorCreate"));
        frame = reinterpret_cast<void (*)(void *, double)>(dlsym(lib, "vbFloorFrame"));
        destroy = reinterpret_cast<void (*)(void *)>(dlsym(lib, "vbFloorDestroy"));
    }
};

Floor &TheFloor() {
    static Floor f;
    return f;
}

void FloorFrame(benchmark::State &state, const char *craft) {
    Floor &floor = TheFloor();
    std::string module = std::string(VB_ROOT) + "/Modules/" + craft + ".so";
    void *fleet = floor.create(module.c_str(), FLEET);
    if (!fleet) {
        state.SkipWithError(("the floor cannot load " + module).c_str());
        return;
    }
    for (auto _ : state) floor.frame(fleet, STEP);
    floor.destroy(fleet);
    state.counters["vessel_frames_per_s"] = benchmark::Counter(FLEET, benchmark::Counter::kIsIterationInvariantRate);
}

enum Watch { NOTHING, JOURNAL, TIMELINE, PLOT };

void BenchFrame(benchmark::State &state, const char *craft, Watch watch) {
    Counter journal_bytes;
    std::FILE *journal_out = CountingStream(journal_bytes);
    std::FILE *null_out = std::fopen("/dev/null", "wb");
    long long allocations = 0, bytes_before = 0;
    {
        vbench::FileJournal journal(journal_out);
        vbcli::TimelineText printer(null_out);
        vbcli::Timeline timeline(&printer, false);
        vbcli::RunPlot plot;
        if (watch == PLOT) timeline.AddReader(&plot);
        vbench::Simulation sim(VB_ROOT);
        if (watch == JOURNAL) sim.AddJournal(&journal);
        if (watch == TIMELINE || watch == PLOT) sim.AddObserver(&timeline);
        sim.LoadScenario(Fleet(FLEET, craft));
        timeline.Begin(sim);
        // Past the first frames' changes: the timeline tells each lamp set's first two
        // flashes and then only a change of their rhythm, and the slowest lamps flash
        // every 61 frames. What is measured is what every later frame costs.
        for (int i = 0; i < WARM_UP_FRAMES; i++) sim.RunFrame();
        std::fflush(journal_out);
        bytes_before = journal_bytes.bytes;
        long long before = vbtest::Allocations();
        for (auto _ : state) sim.RunFrame();
        allocations = vbtest::Allocations() - before;
        std::fflush(journal_out);
        sim.ExitAll();
    }
    std::fclose(null_out);
    std::fclose(journal_out);
    double frames = (double)state.iterations();
    state.counters["vessel_frames_per_s"] = benchmark::Counter(FLEET, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs_per_vessel_frame"] = allocations / frames / FLEET;
    if (watch == JOURNAL) {
        double bytes = (double)(journal_bytes.bytes - bytes_before);
        state.counters["journal_bytes_per_vessel_frame"] = bytes / frames / FLEET;
        state.counters["journal_bytes_per_s"] = benchmark::Counter(bytes, benchmark::Counter::kIsRate);
    }
}

// What the program holds of the heap, blocks that malloc maps for itself included.
size_t HeapBytes() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void Setup(benchmark::State &state) {
    const int vessels = (int)state.range(0);
    vbench::Scenario fleet = Fleet(vessels, nullptr);
    double bytes = 0;
    for (auto _ : state) {
        size_t before = HeapBytes();
        std::unique_ptr<vbench::Simulation> sim(new vbench::Simulation(VB_ROOT));
        sim->LoadScenario(fleet);
        state.PauseTiming();
        bytes = (double)(HeapBytes() - before);
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_vessel"] = bytes / vessels;
}
BENCHMARK(Setup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Setup)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void Run(benchmark::State &state) {
    const int vessels = (int)state.range(0), frames = (int)state.range(1);
    vbench::Scenario fleet = Fleet(vessels, nullptr);
    for (auto _ : state) {
        vbench::Simulation sim(VB_ROOT);
        sim.LoadScenario(fleet);
        sim.Run(frames);
        sim.ExitAll();
    }
    state.counters["vessel_frames_per_s"] =
        benchmark::Counter((double)vessels * frames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Run)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

// A hull of bands round the z axis, closed at both ends, with boxes on its skin and
// points on and off it, as big craft have.
void MeshChecks(benchmark::State &state) {
    const int bands = (int)std::lround(std::sqrt(state.range(0) / 2.0)), segments = bands;
    const double PI = 3.14159265358979, LENGTH = 100, RADIUS = 8;
    auto at = [&](int b, int s) {
        double th = PI * b / bands, ph = 2 * PI * s / segments;
        return _V(RADIUS * std::sin(th) * std::cos(ph), RADIUS * std::sin(th) * std::sin(ph), LENGTH / 2 * std::cos(th));
    };
    vbench::SurfaceGroup hull;
    hull.mesh_name = "Bench";
    for (int b = 0; b < bands; b++)
        for (int s = 0; s < segments; s++) {
            VECTOR3 p = at(b, s), q = at(b + 1, s), r = at(b + 1, s + 1), w = at(b, s + 1);
            if (b > 0) hull.triangles.push_back({p, w, q});
            if (b < bands - 1) hull.triangles.push_back({q, w, r});
        }
    std::vector<vbench::SurfaceGroup> groups{hull};
    for (int i = 0; i < 24; i++) {
        vbench::SurfaceGroup box;
        box.group = i + 1;
        box.mesh_name = "Bench";
        VECTOR3 c = at(bands / 2, i * segments / 24);
        for (int k = 0; k < 12; k++) {
            double a = k * PI / 6;
            box.triangles.push_back({c, _V(c.x + std::cos(a), c.y + std::sin(a), c.z + 1), _V(c.x, c.y, c.z + 2)});
        }
        groups.push_back(box);
    }
    std::vector<vbench::PlacedPoint> points;
    for (int i = 0; i < 60; i++) points.push_back({"flame " + std::to_string(i), at(1 + i % (bands - 1), i), {}});
    size_t found = 0;
    for (auto _ : state) found = vbench::CheckMeshes("Bench", groups, points).size();
    state.counters["triangles"] = (double)hull.triangles.size() + 24 * 12;
    state.counters["findings"] = (double)found;
}
BENCHMARK(MeshChecks)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
// The run command as a user calls it, in this process, its summary sent to /dev/null.
void RunCommand(benchmark::State &state, bool with_plot) {
    const int vessels = (int)state.range(0), frames = (int)state.range(1);
    char folder[] = "/tmp/vesselbench_benchmark_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string scenario = std::string(folder) + "/fleet.scn", svg = std::string(folder) + "/fleet.svg";
    std::FILE *f = std::fopen(scenario.c_str(), "wb");
    std::string text = FleetText(vessels, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::vector<std::string> args = {scenario, "--frames", std::to_string(frames), "--quiet", "--root", VB_ROOT};
    if (with_plot) args.insert(args.end(), {"--plot", svg});
    std::fflush(stdout);
    int out = dup(1), null = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        dup2(null, 1);
        vbcli::RunCommand(args);
        std::fflush(stdout);
        dup2(out, 1);
    }
    close(null);
    close(out);
    std::remove(scenario.c_str());
    std::remove(svg.c_str());
    rmdir(folder);
    state.counters["vessel_frames_per_s"] =
        benchmark::Counter((double)vessels * frames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(RunCommand, quiet, false)->Args({100000, 10})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunCommand, plot, true)->Args({100000, 10})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers each benchmark's fastest repetition, in nanoseconds per iteration, and its
// counters, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Best {
        double ns = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Best> best;

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            double ns = r.real_accumulated_time * 1e9 / (double)r.iterations;
            Best &b = best[r.benchmark_name()];
            if (b.ns == 0 || ns < b.ns) {
                b.ns = ns;
                b.counters.clear();
                for (const auto &c : r.counters) b.counters[c.first] = c.second.value;
            }
        }
    }

    const Best *Find(const std::string &name) const {
        for (const auto &kv : best)
            if (kv.first == name || kv.first.rfind(name + "/", 0) == 0) return &kv.second;
        return nullptr;
    }

    void PrintRatios() const {
        std::printf("\nRatios (fastest repetition of each):\n");
        for (const char *craft : CRAFT) {
            const Best *floor = Find(std::string("Floor/") + craft), *frame = Find(std::string("Frame/") + craft);
            const Best *journal = Find(std::string("FrameJournal/") + craft);
            const Best *timeline = Find(std::string("FrameTimeline/") + craft);
            const Best *plot = Find(std::string("FramePlot/") + craft);
            if (floor && frame)
                std::printf("  %-8s bench frame / floor frame     %6.2f   (%.0f ns and %.0f ns per vessel-frame)\n",
                            craft, frame->ns / floor->ns, frame->ns / FLEET, floor->ns / FLEET);
            if (frame && journal) {
                double bytes = journal->counters.count("journal_bytes_per_vessel_frame")
                                   ? journal->counters.at("journal_bytes_per_vessel_frame")
                                   : 0;
                std::printf("  %-8s with journal / without        %6.2f   (%.0f bytes per vessel-frame, %.0f MB/s)\n",
                            craft, journal->ns / frame->ns, bytes, bytes * FLEET / journal->ns * 1e3);
            }
            if (frame && timeline)
                std::printf("  %-8s with timeline / without       %6.2f\n", craft, timeline->ns / frame->ns);
            if (timeline && plot)
                std::printf("  %-8s with timeline and plot / timeline  %6.2f   (%.0f ns more per vessel-frame)\n", craft,
                            plot->ns / timeline->ns, (plot->ns - timeline->ns) / FLEET);
            if (frame && frame->counters.count("allocs_per_vessel_frame"))
                std::printf("  %-8s allocations per vessel-frame  %6.2f   (no journal, no timeline)\n", craft,
                            frame->counters.at("allocs_per_vessel_frame"));
        }
        const Best *s1 = Find("Setup/1000"), *s10 = Find("Setup/10000"), *s100 = Find("Setup/100000");
        auto per_vessel = [](const Best *b, double n) { return b->ns / n; };
        if (s1) std::printf("  set-up of 1000 vessels: %.1f ms, %.1f us a vessel\n", s1->ns / 1e6, per_vessel(s1, 1e3) / 1e3);
        if (s1 && s10)
            std::printf("  set-up a vessel, 10000 / 1000 vessels     %6.2f   (1: linear)\n",
                        per_vessel(s10, 1e4) / per_vessel(s1, 1e3));
        if (s1 && s100)
            std::printf("  set-up a vessel, 100000 / 1000 vessels    %6.2f   (1: linear; 100000 vessels in %.2f s)\n",
                        per_vessel(s100, 1e5) / per_vessel(s1, 1e3), s100->ns / 1e9);
        if (s100 && s100->counters.count("bytes_per_vessel"))
            std::printf("  memory a vessel (100000 vessels)          %.0f bytes\n", s100->counters.at("bytes_per_vessel"));
        const Best *quiet = Find("RunCommand/quiet"), *plotted = Find("RunCommand/plot");
        if (quiet && plotted)
            std::printf("  run of 100000 vessels, 10 frames: %.2f s, with --plot %.2f s   (%.2f)\n", quiet->ns / 1e9,
                        plotted->ns / 1e9, plotted->ns / quiet->ns);
    }
};

}  // namespace

int main(int argc, char **argv) {
    for (const char *craft : CRAFT) {
        std::string c = craft;
        benchmark::RegisterBenchmark(("Floor/" + c).c_str(), FloorFrame, craft)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Frame/" + c).c_str(), BenchFrame, craft, NOTHING)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FrameJournal/" + c).c_str(), BenchFrame, craft, JOURNAL)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FrameTimeline/" + c).c_str(), BenchFrame, craft, TIMELINE)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FramePlot/" + c).c_str(), BenchFrame, craft, PLOT)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
