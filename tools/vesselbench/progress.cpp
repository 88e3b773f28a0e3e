#include "progress.h"

#include <algorithm>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vbcli {

namespace {

using Clock = std::chrono::steady_clock;

// A phase shorter than this shows no progress at all; after it, the line is redrawn at
// most this often.
const std::chrono::milliseconds QUIET_START(500);
const std::chrono::milliseconds REDRAW(200);
// The clock is read about this often, whatever a count costs.
const std::chrono::milliseconds LOOK_LO(5), LOOK_HI(40);
const long long MAX_STRIDE = 1 << 16;
const int WIDTH = 60;  // characters a line takes at least

}  // namespace

bool IsTerminal(std::FILE *f) {
#if defined(_WIN32)
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

Progress::Progress() : Progress(IsTerminal(stderr) ? stderr : nullptr, QUIET_START) {}

Progress::Progress(std::FILE *out, std::chrono::milliseconds quiet_start)
    : out_(out), stdout_is_terminal_(IsTerminal(stdout)), quiet_start_(quiet_start) {
    Begin(SETTING_UP, 0);
}

void Progress::Begin(Phase phase, long long total) {
    phase_ = phase;
    total_ = total;
    done_ = 0;
    stride_ = next_look_ = 1;
    shown_in_phase_ = false;
    start_ = last_ = looked_ = Clock::now();
}

void Progress::VesselCreated(const vbench::Simulation &sim, const vbench::VesselState &) {
    if (phase_ == SETTING_UP || phase_ == LOADING_BACK) Count(sim);
}

void Progress::StateSaved(const vbench::Simulation &sim, const vbench::VesselState &) {
    if (phase_ == SAVING || phase_ == SAVING_AGAIN) Count(sim);
}

void Progress::FrameDone(const vbench::Simulation &sim) {
    if (phase_ == FRAMES) Count(sim);
}

void Progress::Count(const vbench::Simulation &sim) {
    done_++;
    if (!out_ || total_ <= 0 || done_ < next_look_) return;
    auto now = Clock::now();
    // as many counts until the next look as keep the looks between LOOK_LO and LOOK_HI apart
    if (now - looked_ < LOOK_LO && stride_ < MAX_STRIDE) stride_ *= 2;
    if (now - looked_ > LOOK_HI && stride_ > 1) stride_ /= 2;
    looked_ = now;
    next_look_ = done_ + stride_;
    if (now - start_ < quiet_start_ || (shown_in_phase_ && now - last_ < REDRAW)) return;
    last_ = now;
    shown_in_phase_ = true;
    Show(sim);
}

void Progress::Show(const vbench::Simulation &sim) {
    char line[160];
    int percent = (int)(100.0 * (double)done_ / (double)total_);
    switch (phase_) {
    case FRAMES:
        std::snprintf(line, sizeof line, "vesselbench: frame %lld of %lld (%d%%), %.3f s simulated",
                      done_, total_, percent, sim.sim_time());
        break;
    case SETTING_UP:
        std::snprintf(line, sizeof line, "vesselbench: setting up vessel %lld of %lld (%d%%)",
                      done_, total_, percent);
        break;
    case SAVING:
        std::snprintf(line, sizeof line, "vesselbench: saving vessel %lld of %lld (%d%%)", done_,
                      total_, percent);
        break;
    case LOADING_BACK:
        std::snprintf(line, sizeof line,
                      "vesselbench: loading the saved scenario back, vessel %lld of %lld (%d%%)",
                      done_, total_, percent);
        break;
    case SAVING_AGAIN:
        std::snprintf(line, sizeof line, "vesselbench: saving it again, vessel %lld of %lld (%d%%)",
                      done_, total_, percent);
        break;
    }
    // padded to cover what an earlier, longer line left
    std::string text = "\r" + std::string(line);
    int width = std::max(WIDTH, width_shown_);
    if ((int)text.size() - 1 < width) text.append(width - (text.size() - 1), ' ');
    width_shown_ = std::max(width_shown_, (int)text.size() - 1);
    if (stdout_is_terminal_) std::fflush(stdout);
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
    shown_ = true;
}

void Progress::Clear() {
    if (!shown_) return;
    shown_ = false;
    // the whole of the longest line shown, which may be wider than WIDTH
    std::fputs(("\r" + std::string(width_shown_, ' ') + "\r").c_str(), out_);
    width_shown_ = 0;
    std::fflush(out_);
}

}  // namespace vbcli
