// The timeline of a run: one record per notable change, with the simulation time and the
// vessel. The state of every vessel is compared after each applied event and at the end
// of each frame with what it was before (vessel_tracker.h), so the records tell changes,
// not frames: keys taken or passed on, saves and loads, animations starting, turning back
// and stopping, lamps lit by colour, engine flames and particle streams on and off, tanks
// emptied, refilled or draining, thruster ratings, docking, attitude mode, a landed vessel
// that would take off. Its readers
// (run_record.h) print them as text for people or as JSON Lines for programs, or draw them.
#ifndef VESSELBENCH_TOOL_TIMELINE_H
#define VESSELBENCH_TOOL_TIMELINE_H

#include <memory>
#include <string>
#include <vector>

#include "run_record.h"
#include "vessel_tracker.h"
#include "vesselbench/simulation.h"

namespace vbcli {

class Timeline : public vbench::SimObserver {
public:
    // The records go to `printer`, if there is one; when `quiet` only the run's own.
    Timeline(RecordPrinter *printer, bool quiet);
    ~Timeline() override;
    // A reader of every record, told and not: it is handed each vessel's values as well.
    void AddReader(RecordReader *r) { readers_.push_back(r); }
    // Whether anything is told or read of the vessels; if not, they need no look.
    bool WatchesVessels() const { return (printer_ && !quiet_) || !readers_.empty(); }

    // Takes every vessel's state as it is after loading as the starting point, and
    // hands on what was held back until all vessel names were known.
    void Begin(const vbench::Simulation &sim);

    // A record about the run as a whole (the summary, the saved file).
    void Summary(const vbench::Simulation &sim, const char *kind, const std::string &text, RunFields fields = {});

    void VesselCreated(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void StateLoaded(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void StateSaved(const vbench::Simulation &sim, const vbench::VesselState &v) override;
    void KeyEvent(const vbench::Simulation &sim, const vbench::VesselState &v, DWORD key, bool down,
                  int result) override;
    void EventApplied(const vbench::Simulation &sim, const vbench::Event &e) override;
    void VesselStepped(const vbench::Simulation &sim, size_t index, const vbench::VesselState &v) override;
    void WouldTakeOff(const vbench::Simulation &sim, size_t index, const vbench::VesselState &v,
                      int thruster) override;
    void FrameDone(const vbench::Simulation &sim) override;
    void VesselDeleted(const vbench::Simulation &sim, size_t index, const vbench::VesselState &v) override;

private:
    struct KeyResult {
        std::string vessel, vessel_class;
        DWORD key;
        bool down;
        int result;
    };

    void Emit(const RunRecord &record);
    void Check(const vbench::Simulation &sim, bool frame_end);
    void FlushKeys(const vbench::Simulation &sim, const vbench::Event *e);
    // The records of the looks in progress handed on; their room kept, but that of the large
    // ones unless `trim` is false (more of them follow).
    void EmitTold(bool trim = true);
    void Record(const vbench::Simulation &sim, const std::string &vessel, const std::string &vessel_class,
                const char *kind, std::string text, RunFields fields = {});
    void FrameEnd(double time);

    RecordPrinter *printer_;
    bool quiet_;
    std::vector<RecordReader *> readers_;
    bool begun_ = false;
    std::vector<RunRecord> held_;  // records to print from before Begin
    std::vector<VesselTracker> tracked_;  // in the simulation's vessel order
    std::unique_ptr<SharedNames> shared_names_;
    std::vector<KeyResult> keys_;  // key callbacks of the event being applied
    int stepped_frame_ = -1;       // the frame whose looks VesselStepped has taken
    RecordPool told_;  // records of the look in progress
    std::vector<const vbench::VesselState *> states_;  // the vessels of the look in progress
};

}  // namespace vbcli

#endif
