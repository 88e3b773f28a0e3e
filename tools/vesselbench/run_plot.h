// The story of a run as one SVG page, per vessel over time: animation states, the
// ratings of thruster groups that the module re-rated, tank masses, airspeed, dock and
// undock events, and a mark for each lamp flash. It watches the run as the timeline
// does, sampling every vessel once loaded and after every frame.
#ifndef VESSELBENCH_TOOL_RUN_PLOT_H
#define VESSELBENCH_TOOL_RUN_PLOT_H

#include <string>
#include <vector>

#include "vesselbench/simulation.h"

namespace vbcli {

class RunPlot : public vbench::SimObserver {
public:
    // Takes the first sample of every vessel, as loaded.
    void Begin(const vbench::Simulation &sim);
    void FrameDone(const vbench::Simulation &sim) override;

    std::string Svg() const;

    struct Sample {
        double time = 0;
        std::vector<double> anims;    // states, per sequence
        std::vector<double> ratings;  // [N], per group: its first thruster's rating
        std::vector<double> tanks;    // [kg]
        double airspeed = 0;          // [m/s]
        std::vector<std::string> lit;     // lamp colours lit
        std::vector<std::string> docked;  // per port: the other vessel, "" while free
    };
    struct Track {
        std::string name, class_name;
        std::vector<std::string> groups;  // names, per group
        std::vector<double> capacities;   // [kg], per tank
        std::vector<std::string> colours;  // lamp colours, in the order of their first lamp
        std::vector<Sample> samples;
    };

private:
    void Take(const vbench::Simulation &sim);
    std::vector<Track> tracks_;
    bool begun_ = false;
};

}  // namespace vbcli

#endif
