#include "progress.h"

#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vbcli {

namespace {

// A run shorter than this shows no progress at all; after it, the line is redrawn at
// most this often.
const std::chrono::milliseconds QUIET_START(500);
const std::chrono::milliseconds REDRAW(200);
const int WIDTH = 60;  // characters the line may take

}  // namespace

bool IsTerminal(std::FILE *f) {
#if defined(_WIN32)
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

Progress::Progress(int total_frames)
    : enabled_(total_frames > 0 && IsTerminal(stderr)),
      stdout_is_terminal_(IsTerminal(stdout)),
      total_(total_frames),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void Progress::FrameDone(const vbench::Simulation &sim) {
    if (!enabled_ || (sim.frame() & 15) != 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - start_ < QUIET_START || now - last_ < REDRAW) return;
    last_ = now;
    char line[128];
    std::snprintf(line, sizeof line, "vesselbench: frame %d of %d (%d%%), %.3f s simulated", sim.frame(), total_,
                  (int)(100.0 * sim.frame() / total_), sim.sim_time());
    std::string text = "\r" + std::string(line);
    if ((int)text.size() < WIDTH) text.append(WIDTH - text.size(), ' ');
    if ((int)text.size() - 1 > width_shown_) width_shown_ = (int)text.size() - 1;
    if (stdout_is_terminal_) std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void Progress::Clear() {
    if (!shown_) return;
    shown_ = false;
    // the whole of the longest line shown, which may be wider than WIDTH
    std::fputs(("\r" + std::string(width_shown_, ' ') + "\r").c_str(), stderr);
    width_shown_ = 0;
    std::fflush(stderr);
}

}  // namespace vbcli
