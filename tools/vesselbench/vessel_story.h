// What the run's plot keeps of a vessel: its parts' names and each value it follows as a
// step each time it changes, at the time of the record that gave it. Read from the
// timeline's records (run_record.h) by one function, the told records and the values the
// timeline follows alike.
#ifndef VESSELBENCH_TOOL_VESSEL_STORY_H
#define VESSELBENCH_TOOL_VESSEL_STORY_H

#include <cstdint>
#include <string>
#include <vector>

#include "run_record.h"

namespace vbcli {

// Values that change now and then: each point holds from its time to the next one's.
class Steps {
public:
    // The values from `time` on; a point at the time of the last one takes its place.
    void Set(double time, const double *values, size_t n);
    void Set(double time, const std::vector<double> &values) {
        Set(time, values.data(), values.size());
    }
    void Set(double time, double value) { Set(time, &value, 1); }
    size_t size() const { return times_.size(); }
    double time(size_t k) const { return times_[k]; }
    // The point's value of series i, 0 where it has fewer.
    double value(size_t k, size_t i) const;
    size_t width() const;  // the most values of a point

private:
    std::vector<double> times_;
    std::vector<std::uint32_t> starts_;  // per point, where its values begin
    std::vector<double> values_;
};

struct DockChange {
    double time;
    long long port;
    std::string other;
    bool docked;  // else undocked
};

struct VesselStory {
    bool begun = false;  // its parts are known
    std::string class_name;
    std::vector<std::string> groups;       // names, per thruster group
    std::vector<std::string> anim_labels;  // the mesh groups each animation moves, by their labels
    std::vector<double> capacities;        // [kg], per tank
    std::vector<std::string> colours;      // lamp colours, in the order of their first lamp
    Steps anims, ratings, levels, tanks, airspeed;  // ratings per group: its first thruster's [N]
    Steps lit;                                      // a mask of the colours lit
    // the flight state: altitude [m], angle of attack [deg], and the lift coefficient the
    // coefficient functions returned, from the first frame that called one
    Steps altitude, aoa, lift;
    std::vector<DockChange> docks;
    // the ratings as the records give them, per thruster, and per group its first thruster
    std::vector<double> thruster_ratings;
    std::vector<long long> group_first;
};

// Whether the record is the first that a story is begun with: the vessel's parts.
bool BeginsStory(const RunRecord &r);
// Whether the record tells a story anything (the others only say it in words).
bool TellsStory(const RunRecord &r);
// What a record of the vessel tells its story.
void ReadRecord(VesselStory &story, const RunRecord &r);

}  // namespace vbcli

#endif
