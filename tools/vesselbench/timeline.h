// The timeline of a run: one line per notable change, with the simulation time and the
// vessel. The state of every vessel is compared after each applied event and at the end
// of each frame with what it was before, so the lines tell changes, not frames: keys
// taken or passed on, saves and loads, animations starting, turning back and stopping,
// lamps lit by colour, engine flames and particle streams on and off, tanks emptied,
// refilled or draining, thruster ratings, docking, attitude mode. As text for people or
// as JSON Lines (one object per line) for programs.
#ifndef VESSELBENCH_TOOL_TIMELINE_H
#define VESSELBENCH_TOOL_TIMELINE_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "vesselbench/simulation.h"

namespace vbcli {

class Progress;

class Timeline : public vbench::SimObserver {
public:
    Timeline(std::FILE *out, bool json);
    ~Timeline() override;
    void SetProgress(Progress *p) { progress_ = p; }

    // Takes every vessel's state as it is after loading as the starting point, and
    // prints what was held back until all vessel names were known.
    void Begin(const vbench::Simulation &sim);

    // A line about the run as a whole (the summary, the saved file): `fields` are extra
    // JSON members, each written as ,"name":value.
    void Summary(const vbench::Simulation &sim, const char *kind, const std::string &text,
                 const std::string &fields = std::string());

    void VesselCreated(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void StateLoaded(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void StateSaved(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void KeyEvent(const vbench::Simulation &sim, const vbench::VesselState &v, DWORD key, bool down,
                  int result) override;
    void EventApplied(const vbench::Simulation &sim, const vbench::Event &e) override;
    void VesselStepped(const vbench::Simulation &sim, size_t index, const vbench::VesselState &v) override;
    void FrameDone(const vbench::Simulation &sim) override;

    struct Line {
        double time = 0;
        int frame = 0;
        std::string vessel;  // empty: the run as a whole
        const char *kind = "";
        std::string text;
        std::string fields;
    };

private:
    struct Tracked;
    struct KeyResult {
        std::string vessel;
        DWORD key;
        bool down;
        int result;
    };

    void Emit(Line line);
    void Write(const Line &line);
    void Check(const vbench::Simulation &sim, bool frame_end);
    struct Teller;
    struct LightTables;
    void LookAt(size_t i, const vbench::VesselState &s, bool frame_end, bool current, Teller &say);
    void FlushKeys(const vbench::Simulation &sim, const vbench::Event *e);

    std::FILE *out_;
    bool json_;
    Progress *progress_ = nullptr;
    bool begun_ = false;
    std::vector<Line> held_;  // lines from before Begin
    size_t name_width_ = 0;
    std::vector<Tracked> tracked_;                   // in the simulation's vessel order
    std::unique_ptr<LightTables> light_tables_;
    std::vector<KeyResult> keys_;                    // key callbacks of the event being applied
    int stepped_frame_ = -1;  // the frame whose looks VesselStepped has taken
    std::vector<Line> told_;                         // lines of the look in progress
    std::string text_;                               // the line being written
    std::vector<const vbench::VesselState *> states_;  // the vessels of the look in progress
};

}  // namespace vbcli

#endif
