// A progress line on standard error while a long run goes, shown only when standard
// error is a terminal, so that piped or redirected output stays clean.
#ifndef VESSELBENCH_TOOL_PROGRESS_H
#define VESSELBENCH_TOOL_PROGRESS_H

#include <chrono>
#include <cstdio>

#include "vesselbench/simulation.h"

namespace vbcli {

bool IsTerminal(std::FILE *f);

class Progress : public vbench::SimObserver {
public:
    explicit Progress(int total_frames);
    ~Progress() override { Clear(); }  // also when a run stops with an error
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    void FrameDone(const vbench::Simulation &sim) override;
    // Takes the line away before other text goes to the same terminal.
    void Clear();

private:
    bool enabled_;
    bool stdout_is_terminal_;
    bool shown_ = false;
    int width_shown_ = 0;  // characters of the longest line shown
    int total_;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace vbcli

#endif
