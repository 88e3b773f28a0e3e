// A progress line on standard error while a long run goes, shown only when standard
// error is a terminal, so that piped or redirected output stays clean. It covers each
// phase of a run that takes a while with a large fleet: setting the vessels up, the
// frames, saving, and loading the saved scenario back and saving it again.
#ifndef VESSELBENCH_TOOL_PROGRESS_H
#define VESSELBENCH_TOOL_PROGRESS_H

#include <chrono>
#include <cstdio>

#include "vesselbench/simulation.h"

namespace vbcli {

bool IsTerminal(std::FILE *f);

class Progress : public vbench::SimObserver {
public:
    enum Phase { SETTING_UP, FRAMES, SAVING, LOADING_BACK, SAVING_AGAIN };

    // On standard error if that is a terminal, once a phase has lasted half a second.
    Progress();
    // On `out`, once a phase has lasted `quiet_start` (for tests).
    Progress(std::FILE *out, std::chrono::milliseconds quiet_start);
    ~Progress() override { Clear(); }  // also when a run stops with an error
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // What is counted from now on, out of `total`: vessels created (setting up, loading
    // back), frames, or vessels saved (saving, saving again).
    void Begin(Phase phase, long long total);
    void VesselCreated(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void StateSaved(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void FrameDone(const vbench::Simulation &sim) override;
    // Takes the line away before other text goes to the same terminal.
    void Clear();

private:
    void Count(const vbench::Simulation &sim);
    void Show(const vbench::Simulation &sim);

    std::FILE *out_;  // nullptr: nothing is shown
    bool stdout_is_terminal_;
    std::chrono::milliseconds quiet_start_;
    bool shown_ = false;
    int width_shown_ = 0;  // characters of the longest line shown
    Phase phase_ = SETTING_UP;
    long long total_ = 0, done_ = 0;
    // The clock is read every `stride_` counts, a stride that grows while counts come fast.
    long long stride_ = 1, next_look_ = 1;
    bool shown_in_phase_ = false;
    std::chrono::steady_clock::time_point start_, last_, looked_;
};

}  // namespace vbcli

#endif
