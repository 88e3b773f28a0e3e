// How fast the bench runs a fleet of heavy ships and scouts, half and half:
//   Run          1000 vessels created, loaded and run for 1000 frames, no journal
//   Frame        one frame of the loaded fleet, no journal
//   FrameJournal one frame with a journal that formats every call and drops the text
//   FrameTimeline one frame with the timeline watching every vessel, printed to /dev/null
// Run it from the build tree: build/bin/vesselbench_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "timeline.h"
#include "vesselbench/journal.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace {

vbench::Scenario Fleet(int vessels) {
    std::string text = "BEGIN_SHIPS\n";
    for (int i = 0; i < vessels; i++)
        text += (i % 2 ? "Tessil-" : "Corvane-") + std::to_string(i) + (i % 2 ? ":Tessil\n" : ":Corvane\n") +
                "  STATUS Orbiting Earth\n  RCSMODE 1\nEND\n";
    return vbench::ParseScenario("fleet.scn", text + "END_SHIPS\n");
}

// Formats each record as the journal file would and keeps only the byte count.
class DroppedJournal : public vbench::JournalSink {
public:
    void Write(const vbench::CallRecord &r) override { bytes += vbench::JournalLine(r).size() + 1; }
    size_t bytes = 0;
};

void Run(benchmark::State &state) {
    const int vessels = (int)state.range(0), frames = (int)state.range(1);
    vbench::Scenario fleet = Fleet(vessels);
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

enum Watch { NOTHING, JOURNAL, TIMELINE };

void Frames(benchmark::State &state, Watch watch) {
    const int vessels = (int)state.range(0);
    DroppedJournal journal;
    std::FILE *null_out = std::fopen("/dev/null", "wb");
    vbcli::Timeline timeline(null_out, false);
    {
        vbench::Simulation sim(VB_ROOT);
        if (watch == JOURNAL) sim.AddJournal(&journal);
        if (watch == TIMELINE) sim.AddObserver(&timeline);
        sim.LoadScenario(Fleet(vessels));
        timeline.Begin(sim);
        for (auto _ : state) sim.RunFrame();
        sim.ExitAll();
    }
    std::fclose(null_out);
    state.counters["vessel_frames_per_s"] = benchmark::Counter((double)vessels, benchmark::Counter::kIsIterationInvariantRate);
    if (watch == JOURNAL)
        state.counters["journal_bytes_per_frame"] =
            benchmark::Counter((double)journal.bytes, benchmark::Counter::kAvgIterations);
}

void Frame(benchmark::State &state) { Frames(state, NOTHING); }
void FrameJournal(benchmark::State &state) { Frames(state, JOURNAL); }
void FrameTimeline(benchmark::State &state) { Frames(state, TIMELINE); }
BENCHMARK(Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameJournal)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameTimeline)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
