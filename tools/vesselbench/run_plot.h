// The story of a run as one SVG page, per vessel over time: animation states, the
// ratings of thruster groups that the module re-rated, tank masses, airspeed, dock and
// undock events, and a mark for each lamp flash. It reads the timeline's records (the told
// ones and the values it follows), and keeps every vessel's values once loaded and after
// every frame.
#ifndef VESSELBENCH_TOOL_RUN_PLOT_H
#define VESSELBENCH_TOOL_RUN_PLOT_H

#include <string>
#include <vector>

#include "run_record.h"

namespace vbcli {

class RunPlot : public RecordReader {
public:
    void Take(const RunRecord &r) override;
    void FrameEnd(double time) override;  // a sample of every vessel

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
    // A vessel's values as the records last gave them.
    struct Now {
        std::vector<int> group_first;  // per group its first thruster, -1 for none
        std::vector<double> ratings;   // [N], per thruster
        Sample values;                 // the rest
    };
    std::vector<Track> tracks_;
    std::vector<Now> now_;  // per track
};

}  // namespace vbcli

#endif
