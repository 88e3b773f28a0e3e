// The story of a run as one SVG page, per vessel over time: animation states, the
// ratings of thruster groups that the module re-rated, the groups' thrust levels, tank
// masses, airspeed, dock and undock events, and a mark for each lamp flash. It reads the
// timeline's records (the told ones and the values it follows) into the vessels' stories
// (vessel_story.h), found by the vessel's place in the simulation; the vessels of a class
// that ran alike share one story (shared_stories.h) and are drawn once.
#ifndef VESSELBENCH_TOOL_RUN_PLOT_H
#define VESSELBENCH_TOOL_RUN_PLOT_H

#include <string>

#include "run_record.h"
#include "shared_stories.h"

namespace vbcli {

class RunPlot : public RecordReader {
public:
    void Take(const RunRecord &r) override { stories_.Take(r); }
    void FrameEnd(double time) override;

    std::string Svg();

private:
    SharedStories stories_;
    double end_ = 0;  // the time of the last frame
};

}  // namespace vbcli

#endif
