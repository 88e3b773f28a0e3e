// The stand-in simulator: loads vessel modules from a root folder laid out like the
// simulator's own (Config/, Modules/, Scenarios/), creates vessels, drives their
// callbacks frame by frame and keeps what it learns about each vessel.
#ifndef VESSELBENCH_SIMULATION_H
#define VESSELBENCH_SIMULATION_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "events.h"
#include "export.h"
#include "journal.h"
#include "mesh_checks.h"
#include "scenario.h"
#include "state.h"
#include "warnings.h"

namespace vbench {

class Simulation;
struct Vessel;
struct VesselEvent;
struct VesselAnswer;
class ModuleLibrary;

// Told of what happens in a run; all members optional.
class VB_API SimObserver {
public:
    virtual ~SimObserver() = default;
    virtual void VesselCreated(const Simulation &, const VesselState &) {}
    virtual void StateLoaded(const Simulation &, const VesselState &) {}
    virtual void StateSaved(const Simulation &, const VesselState &) {}
    virtual void KeyEvent(const Simulation &, const VesselState &, DWORD /*key*/, bool /*down*/,
                          int /*result*/) {}
    virtual void EventApplied(const Simulation &, const Event &) {}
    // A vessel's callbacks of the frame are done (index: its place in the simulation's
    // vessel order); every vessel is told once a frame, in that order, before FrameDone.
    virtual void VesselStepped(const Simulation &, size_t /*index*/, const VesselState &) {}
    // A landed vessel would leave the ground in the simulator in this frame: a force acts on it,
    // that of its thruster `thruster` (an index; the first that gives one). Told once a vessel,
    // while the frame advances the vessels' state (before its VesselStepped); the bench keeps
    // the vessel where it is.
    virtual void WouldTakeOff(const Simulation &, size_t /*index*/, const VesselState &, int /*thruster*/) {}
    virtual void FrameDone(const Simulation &) {}
    // A vessel that a module deleted leaves the simulation at the end of the frame: told
    // before it goes, at its place in the list, which the last vessel takes then.
    virtual void VesselDeleted(const Simulation &, size_t /*index*/, const VesselState &) {}
};

// How the simulator drives its modules. Legacy: as the older releases do, through the
// seven exports. Current: as the current releases do, through ovcInit, ovcExit and the
// VESSEL2 members of an object whose Version() is 1 or more. The last two deliver every
// event both ways, in the order named, to test how a module treats a simulator that
// does so.
enum class Interface { Legacy, Current, LegacyThenCurrent, CurrentThenLegacy };

// "legacy", "current"; false for any other name.
VB_API bool InterfaceByName(const std::string &name, Interface &out);

// The absolute date of a scenario that gives none.
const double DEFAULT_MJD = 51982.5;

// The file name ending of a module in Modules/ on this platform.
inline const char *ModuleSuffix() {
#if defined(_WIN32)
    return ".dll";
#else
    return ".so";
#endif
}

class VB_API Simulation {
public:
    explicit Simulation(const std::string &root);
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    // Sinks and observers must outlive the simulation: its destruction exits every vessel.
    void AddJournal(JournalSink *sink);
    void AddObserver(SimObserver *observer);

    // Before the first vessel is created.
    void SetInterface(Interface i) { interface_ = i; }
    Interface interface() const { return interface_; }
    // Whether the animations that show are those of the current releases' interface
    // (CreateAnimation) rather than the legacy sequences.
    bool draws_current_animations() const {
        return interface_ == Interface::Current || interface_ == Interface::CurrentThenLegacy;
    }

    // Creating vessels: init and class set-up; from a scenario also the saved state, and
    // once every vessel exists the dock connections, the focus vessel told it has the focus,
    // each docked pair told of its connection, every vessel's clbkPostCreation.
    void LoadScenario(const std::string &path);
    void LoadScenario(const Scenario &scenario);
    void CreateVessel(const std::string &name, const std::string &class_name);

    // Events take effect before the first frame that starts at or after their time.
    void SetEvents(std::vector<Event> events);
    // The step length; origin names it in the error when it makes the time infinite ("--dt").
    void SetStep(double dt, const std::string &origin = "the step length") {
        dt_ = dt;
        dt_origin_ = origin;
        dt_event_file_.clear();
    }
    void RunFrame();
    void Run(int frames);
    std::vector<const Event *> PendingEvents() const;

    // Direct controls, as the events apply them.
    void Apply(const Event &e);
    int Key(const std::string &vessel, DWORD key, bool down, const std::vector<DWORD> &held = {});
    // Flips the toggle bit (KEY_TOGGLED) of a key's byte in the keyboard state that every later
    // key event shows, as the simulator's keyboard state keeps a key's toggle beside the bit
    // that tells it is held (KEY_HELD); whether it is on now.
    bool ToggleKey(DWORD key);
    bool KeyToggled(DWORD key) const { return key <= 0xFF && (keyboard_[key] & KEY_TOGGLED) != 0; }
    static const char KEY_HELD = (char)0x80, KEY_TOGGLED = 0x01;
    void SetAirspeed(const std::string &vessel, double v);
    void SetGroupLevel(const std::string &vessel, int group_type, double level);
    void Dock(const std::string &a, int port_a, const std::string &b, int port_b);
    void Undock(const std::string &a, int port);
    // The HUD, the panels and the modules' own messages, as the current releases deliver
    // them (nothing under the legacy interface): the HUD drawn in a mode (clbkDrawHUD, then
    // clbkRenderHUD; whether the module drew it); a 2-D panel shown (clbkLoadPanel2D: whether
    // the module has the panel); a mouse event or a redraw of a panel area (VESSEL3's form,
    // then VESSEL2's if that one declined: whether one took it); a message (clbkGeneric: its
    // answer). A VESSEL3's members reach an object whose Version() is 2 or more only.
    bool DrawHud(const std::string &vessel, int mode);
    bool LoadPanel2D(const std::string &vessel, int id);
    bool PanelMouse(const std::string &vessel, int id, int event, int x, int y);
    bool PanelRedraw(const std::string &vessel, int id, int event);
    int Generic(const std::string &vessel, int msgid, int prm);
    // The size of the view a 2-D panel is shown in, in pixels.
    static constexpr DWORD PANEL_VIEW_WIDTH = 1280, PANEL_VIEW_HEIGHT = 800;

    // Radiation pressure, a user option of the simulator, off unless switched on (before the
    // first frame): under the current interface every frame's state advance asks each VESSEL3
    // that is not landed for the force of the sunlight (clbkGetRadiationForce).
    void SetRadiationPressure(bool on) { radiation_pressure_ = on; }
    bool radiation_pressure() const { return radiation_pressure_; }
    // The momentum flux it hands over, in the vessel's frame [N/m^2]: sunlight at 1 AU (the
    // solar constant, 1361 W/m^2, over the speed of light), from ahead of the vessel (+z). The
    // bench has no Sun, nor shadow: every vessel is in this light in every frame.
    static VECTOR3 RadiationFlux() { return _V(0, 0, -1361.0 / 299792458.0); }

    // Saving: every vessel's block through ovcSaveState, the rest of the scenario as read.
    std::string SaveScenarioText();
    void SaveScenario(const std::string &path);

    // ovcExit for every vessel, in creation order. Also done on destruction.
    void ExitAll();

    // The vessel with the focus (the camera and the keyboard): the scenario's focus ship,
    // else the first vessel; "" while there is none.
    const std::string &focus() const { return focus_; }
    // Gives the focus to the vessel, telling the vessel that had it and the vessel that gets
    // it (clbkFocusChanged). The vessel that had it; "" when nothing changed.
    std::string SetFocus(const std::string &vessel);
    // Marks a vessel for deletion at the end of the frame (oapiDeleteVessel).
    void MarkForDeletion(const std::string &vessel);

    const VesselState &vessel(const std::string &name) const;
    bool has_vessel(const std::string &name) const;
    // The vessel's object as its module made it (what ovcInit returned; null without one), the
    // first argument of the extended coefficient functions.
    VESSEL *module_object(const std::string &name) const;
    std::vector<const VesselState *> vessels() const;
    // The same, one at a time in creation order, without making a list.
    size_t vessel_count() const { return vessels_.size(); }
    const VesselState &vessel_at(size_t i) const;
    int frame() const { return frame_; }
    double sim_time() const { return simt_; }
    // The time at which the last frame run started: the last time at which events are due.
    double last_frame_start() const { return last_frame_start_; }
    double step() const { return dt_; }
    double mjd() const { return mjd_; }  // the absolute date, advanced with the simulation time
    const std::string &root() const { return root_; }
    // Things the simulator ignored, each with the file and line it came from; of each kind
    // the first few, and a count of the rest.
    const std::vector<std::string> &warnings() const { return warnings_.lines(); }
    void AddWarning(const std::string &w, WarningKind kind = WarningKind::Other) { warnings_.Add(kind, w); }
    // What the mesh checks found for a class, once its first vessel was set up (each
    // finding is a warning too); empty for a class not yet created.
    const std::vector<MeshFinding> &mesh_findings(const std::string &class_name) const;

    // For tests: the simulator refuses every attitude mode change (SetAttitudeMode false).
    void RefuseAttitudeModeChanges(bool refuse);
    // For tests: the time values handed to the step callbacks (simt at the frame's start and
    // end alike, simdt) in place of the simulation's own; the step length that oapiGetSimStep
    // gives stays the simulation's.
    void OverrideTimestepArguments(double simt, double simdt) {
        timestep_override_ = true;
        override_simt_ = simt;
        override_simdt_ = simdt;
    }

    // Host side of the vessel interface; used by the interface implementation only.
    struct Impl;
    Impl &impl() { return *impl_; }

private:
    Vessel &find(const std::string &name);
    const Vessel &find(const std::string &name) const;
    ModuleLibrary *module_for_class(const std::string &class_name, std::string &module_name);
    Vessel &create(const std::string &name, const std::string &class_name);
    void apply_due_events();
    // Tells a vessel's module of an event, through the interfaces the simulation uses.
    VB_INTERNAL VesselAnswer Deliver(Vessel &v, const VesselEvent &e);
    VB_INTERNAL VesselAnswer DeliverThroughInterfaces(Vessel &v, const VesselEvent &e);
    template <class Visit>
    void for_each_vessel(Visit &&visit);  // in list order, what the next ones read asked for ahead
    void advance(size_t i, Vessel &v, double dt);  // vessel i's state over the frame's step
    VB_INTERNAL void radiation_force(Vessel &v);   // a VESSEL3's clbkGetRadiationForce
    void tell_created();  // a scenario's vessels told that they all exist
    void check_take_off(size_t i, Vessel &v);
    static int pushing_thruster(const VesselState &s);
    static void burn_propellant(VesselState &s, double dt);  // one vessel's burning thrusters, over dt
    VB_INTERNAL void advance_state(Vessel &v);  // the vessel's state advance of a frame
    void connect_docked();
    void connect_attached();
    void apply_class_items(Vessel &v);
    bool legacy_first() const;
    bool legacy_steps_first() const;  // ovcTimestep before the state's advance, not after it
    bool uses(bool legacy) const;
    void warn_version0(const Vessel &v);
    void check_meshes(const VesselState &s);
    void delete_marked();
    void exit_vessel(Vessel &v);
    void remove_vessel(size_t index);

    std::string root_;
    std::unique_ptr<Impl> impl_;
    // A vessel lives in the simulation's frame memory: ending one runs its destructor,
    // and the memory goes with the simulation.
    struct EndVessel {
        void operator()(Vessel *v) const;
    };
    std::vector<std::unique_ptr<Vessel, EndVessel>> vessels_;
    std::unordered_map<std::string, Vessel *> by_name_;  // the same vessels, by name
    std::map<std::string, std::unique_ptr<ModuleLibrary>> modules_;
    std::map<std::string, std::string> class_modules_;
    std::map<std::string, std::string> module_origins_;  // where each module's name was read
    std::vector<JournalSink *> journals_;
    std::vector<SimObserver *> observers_;
    std::vector<Event> events_;
    size_t next_event_ = 0;
    Scenario scenario_;
    bool have_scenario_ = false;
    WarningList warnings_;
    int frame_ = 0;
    double simt_ = 0;
    double dt_ = 0.02;
    std::string dt_origin_ = "the step length";  // where dt_ comes from: SetStep's origin,
    std::string dt_event_file_;                  // or the dt event at this file and line
    int dt_event_line_ = 0;
    double last_frame_start_ = 0;
    bool exited_ = false;
    Interface interface_ = Interface::Legacy;
    double mjd_ = DEFAULT_MJD;
    std::string focus_;
    std::vector<std::string> doomed_;  // marked for deletion, in the order marked
    std::vector<std::string> version0_classes_;  // warned about once each
    std::map<std::string, std::vector<MeshFinding>> mesh_findings_;  // by class, checked once each
    char keyboard_[256] = {};  // keys held down between events
    bool radiation_pressure_ = false;
    bool timestep_override_ = false;
    double override_simt_ = 0, override_simdt_ = 0;
};

}  // namespace vbench

#endif
