#include "timeline.h"

#include <algorithm>

#include "text_table.h"
#include "vessel_parts.h"
#include "vessel_tracker.h"

namespace vbcli {

using vbench::Event;
using vbench::Simulation;
using vbench::VesselState;
typedef RunValue V;

namespace {

const size_t MAX_NAME_WIDTH = 24;  // wider names push their line's text to the right
const size_t AHEAD = 8;            // vessels between a look and the request for what it reads

// Asks the processor for the cache line at `p` ahead of its use; never faults.
inline void Prefetch(const void *p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The tracker's record, up to the lists it holds within itself.
void PrefetchRecord(const VesselTracker &t) {
    const char *end = static_cast<const char *>(t.HotEnd());
    for (const char *p = reinterpret_cast<const char *>(&t); p < end; p += 64) Prefetch(p);
}

}  // namespace

Timeline::Timeline(RecordPrinter *printer, bool quiet)
    : printer_(printer), quiet_(quiet), shared_names_(new SharedNames) {}

Timeline::~Timeline() = default;

void Timeline::Begin(const Simulation &sim) {
    if (begun_) return;
    begun_ = true;
    size_t name_width = 0;
    for (size_t i = 0; i < sim.vessel_count(); i++) name_width = std::max(name_width, sim.vessel_at(i).name.size());
    if (printer_) printer_->SetNameWidth(std::min(name_width, MAX_NAME_WIDTH));
    for (const RunRecord &r : held_) printer_->Take(r);
    std::vector<RunRecord>().swap(held_);
    if (!WatchesVessels()) return;
    if (tracked_.size() < sim.vessel_count()) tracked_.resize(sim.vessel_count());
    Teller say{sim.sim_time(), sim.frame(), told_, !readers_.empty()};
    for (size_t i = 0; i < sim.vessel_count(); i++) {
        say.At(i, sim.vessel_at(i));
        tracked_[i].LookAt(sim.vessel_at(i), false, sim.draws_current_animations(), *shared_names_, say);
        EmitTold(false);  // a vessel's parts at a time, not the whole fleet's, in one record's room
    }
    told_.Trim();
    FrameEnd(sim.sim_time());
}

void Timeline::FrameEnd(double time) {
    if (printer_) printer_->FrameEnd(time);
    for (RecordReader *r : readers_) r->FrameEnd(time);
}

// The readers take each record at once; the printer once it knows how wide the names are.
void Timeline::Emit(const RunRecord &r) {
    for (RecordReader *reader : readers_) reader->Take(r);
    // the run's own records are printed even when the vessels' are not
    if (!printer_ || !r.told || (quiet_ && !r.vessel.empty())) return;
    if (begun_)
        printer_->Take(r);
    else
        held_.push_back(r);
}

void Timeline::EmitTold(bool trim) {
    for (size_t i = 0; i < told_.count; i++) Emit(told_.records[i]);
    told_.count = 0;
    if (trim) told_.Trim();
}

void Timeline::Record(const Simulation &sim, const std::string &vessel, const std::string &vessel_class,
                      const char *kind, std::string text, RunFields fields) {
    Emit(RunRecord{sim.sim_time(), sim.frame(), vessel, kind, std::move(text), std::move(fields), true, vessel_class, -1});
}

void Timeline::Summary(const Simulation &sim, const char *kind, const std::string &text, RunFields fields) {
    Record(sim, std::string(), std::string(), kind, text, std::move(fields));
}

void Timeline::VesselCreated(const Simulation &sim, const VesselState &v) {
    Record(sim, v.name, v.class_name, "created",
           "created: class " + v.class_name + (v.module.empty() ? ", no module" : ", module " + v.module),
           {{"class", V::String(v.class_name)}, {"module", V::String(v.module)}});
}

void Timeline::StateLoaded(const Simulation &sim, const VesselState &v) {
    Record(sim, v.name, v.class_name, "loaded", "state loaded from the scenario");
}

void Timeline::StateSaved(const Simulation &sim, const VesselState &v) {
    Record(sim, v.name, v.class_name, "saved", "state saved");
}

void Timeline::KeyEvent(const Simulation &, const VesselState &v, DWORD key, bool down, int result) {
    keys_.push_back(KeyResult{v.name, v.class_name, key, down, result});
}

void Timeline::FlushKeys(const Simulation &sim, const Event *e) {
    if (keys_.empty()) return;
    auto verdict = [](int r) { return r ? "taken" : "passed on"; };
    if (e && e->action == Event::Action::Key && keys_.size() == 2 && keys_[0].down && !keys_[1].down &&
        keys_[0].vessel == e->vessel && keys_[1].vessel == e->vessel) {
        Record(sim, e->vessel, keys_[0].vessel_class, "key",
               "key " + e->chord.text + ": press " + verdict(keys_[0].result) + ", release " + verdict(keys_[1].result),
               {{"key", V::String(e->chord.text)}, {"code", V::Integer(keys_[0].key)},
                {"press", V::Bool(keys_[0].result != 0)}, {"release", V::Bool(keys_[1].result != 0)}});
    } else {
        for (const KeyResult &k : keys_) {
            bool named = e && e->vessel == k.vessel && e->chord.key == k.key &&
                         (e->action == Event::Action::Press || e->action == Event::Action::Release);
            std::string name = named ? e->chord.text : vbench::KeyName(k.key);
            Record(sim, k.vessel, k.vessel_class, "key", "key " + name + (k.down ? " pressed: " : " released: ") + verdict(k.result),
                   {{"key", V::String(name)}, {"code", V::Integer(k.key)},
                    {k.down ? "press" : "release", V::Bool(k.result != 0)}});
        }
    }
    keys_.clear();
}

void Timeline::EventApplied(const Simulation &sim, const Event &e) {
    FlushKeys(sim, &e);
    auto input = [&](const std::string &text, RunFields fields) {
        Record(sim, e.vessel, sim.has_vessel(e.vessel) ? sim.vessel(e.vessel).class_name : std::string(), "input", text,
               std::move(fields));
    };
    switch (e.action) {
    case Event::Action::Airspeed:
        input("airspeed set to " + Num(e.value) + " m/s", {{"action", V::String("airspeed")}, {"value", V::Number(e.value)}});
        break;
    case Event::Action::Thrust:
        input(std::string("thrust ") + vbench::GroupTypeName(e.group) + " set to " + Num(e.value),
              {{"action", V::String("thrust")}, {"group", V::String(vbench::GroupTypeName(e.group))},
               {"value", V::Number(e.value)}});
        break;
    case Event::Action::Dt:
        input("step length set to " + Num(e.value) + " s", {{"action", V::String("dt")}, {"value", V::Number(e.value)}});
        break;
    case Event::Action::Toggle: {
        const bool on = sim.KeyToggled(e.chord.key);
        input("key " + e.chord.text + " toggled " + (on ? "on" : "off"),
              {{"action", V::String("toggle")}, {"key", V::String(e.chord.text)}, {"code", V::Integer(e.chord.key)},
               {"on", V::Bool(on)}});
        break;
    }
    case Event::Action::Altitude:
        input("altitude set to " + Num(e.value) + " m", {{"action", V::String("altitude")}, {"value", V::Number(e.value)}});
        break;
    case Event::Action::Airflow:
        input("airflow set to (" + Num(e.vector.x) + ", " + Num(e.vector.y) + ", " + Num(e.vector.z) + ") m/s",
              {{"action", V::String("airflow")}, {"value", V::Numbers({e.vector.x, e.vector.y, e.vector.z})}});
        break;
    case Event::Action::Aoa:
        input("angle of attack set to " + Num(e.value) + " degrees",
              {{"action", V::String("aoa")}, {"value", V::Number(e.value)}});
        break;
    case Event::Action::Slip:
        input("sideslip set to " + Num(e.value) + " degrees", {{"action", V::String("slip")}, {"value", V::Number(e.value)}});
        break;
    case Event::Action::Land: input("put on the ground", {{"action", V::String("land")}}); break;
    case Event::Action::Takeoff: input("taken off the ground", {{"action", V::String("takeoff")}}); break;
    case Event::Action::Hud:
        input("HUD drawn in mode " + std::to_string(e.id), {{"action", V::String("hud")}, {"value", V::Integer(e.id)}});
        break;
    case Event::Action::Panel2D:
        input("2-D panel " + std::to_string(e.id) + " shown", {{"action", V::String("panel2d")}, {"value", V::Integer(e.id)}});
        break;
    case Event::Action::PanelMouse:
        input("mouse event " + std::to_string(e.code) + " on panel area " + std::to_string(e.id) + " at (" +
                  std::to_string(e.x) + ", " + std::to_string(e.y) + ")",
              {{"action", V::String("panelmouse")}, {"value", V::Integers({e.id, e.code, e.x, e.y})}});
        break;
    case Event::Action::PanelRedraw:
        input("panel area " + std::to_string(e.id) + " redrawn for event " + std::to_string(e.code),
              {{"action", V::String("panelredraw")}, {"value", V::Integers({e.id, e.code})}});
        break;
    case Event::Action::Generic:
        input("message " + std::to_string(e.id) + " sent with parameter " + std::to_string(e.code),
              {{"action", V::String("generic")}, {"value", V::Integers({e.id, e.code})}});
        break;
    default:  // keys are told above, docking by the change it makes
        break;
    }
    Check(sim, false);
}

void Timeline::FrameDone(const Simulation &sim) {
    FlushKeys(sim, nullptr);
    if (stepped_frame_ == sim.frame())
        EmitTold();  // every vessel has had its look
    else
        Check(sim, true);
    FrameEnd(sim.sim_time());
}

// The records follow the simulation's order: the last vessel's takes the deleted one's place.
void Timeline::VesselDeleted(const Simulation &sim, size_t index, const VesselState &v) {
    Record(sim, v.name, v.class_name, "deleted", "deleted by its module's call; it leaves at the frame's end");
    if (index >= tracked_.size()) return;
    if (index + 1 < tracked_.size()) tracked_[index] = std::move(tracked_.back());
    tracked_.pop_back();
}

// Right after a vessel's callbacks of a frame its state is what it will be at the frame's
// end (a module changes its own vessel only), and what the look reads is still in the
// processor's caches: the frame's look at it happens here.
void Timeline::VesselStepped(const Simulation &sim, size_t index, const VesselState &s) {
    if (!begun_) Begin(sim);
    if (!keys_.empty()) FlushKeys(sim, nullptr);
    if (tracked_.size() < sim.vessel_count()) tracked_.resize(sim.vessel_count());
    // The record of the vessel a few places ahead is asked for, with the short lists it
    // holds; a long list is not: finding it would read the record, and wait for it.
    if (index + AHEAD < tracked_.size()) PrefetchRecord(tracked_[index + AHEAD]);

    Teller say{sim.sim_time(), sim.frame(), told_, !readers_.empty()};
    say.At(index, s);
    tracked_[index].LookAt(s, true, sim.draws_current_animations(), *shared_names_, say);
    stepped_frame_ = sim.frame();
}

// Told among the vessel's records of the frame, ahead of what its look finds.
void Timeline::WouldTakeOff(const Simulation &sim, size_t index, const VesselState &s, int thruster) {
    if (!begun_) Begin(sim);
    const vbench::Thruster &t = s.thrusters[thruster];
    const std::string groups = LabelParts(s).thruster[thruster];
    const std::string who = Ref("thruster", thruster) + " (" + (groups.empty() ? "no group" : groups) + ")";
    Teller say{sim.sim_time(), sim.frame(), told_, !readers_.empty()};
    say.At(index, s);
    say("takeoff",
        "would take off: landed, and " + who + " gives " + Num(t.max0) + " N at level " + Num(t.level) +
            "; kept on the ground",
        {{"thruster", V::Integer(thruster + 1)}, {"groups", V::String(groups)}, {"max0", V::Number(t.max0)},
         {"level", V::Number(t.level)}});
}

void Timeline::Check(const Simulation &sim, bool frame_end) {
    if (!begun_) Begin(sim);
    if (tracked_.size() < sim.vessel_count()) tracked_.resize(sim.vessel_count());
    const bool current = sim.draws_current_animations();
    const size_t n = sim.vessel_count();
    states_.resize(n);
    for (size_t i = 0; i < n; i++) states_[i] = &sim.vessel_at(i);
    Teller say{sim.sim_time(), sim.frame(), told_, !readers_.empty()};
    for (size_t i = 0; i < n; i++) {
        // The vessels' records and states are spread over memory: ask for those of the
        // vessels a few places ahead, their lists once their records are there.
        if (i + AHEAD < n) {
            const VesselState &a = *states_[i + AHEAD];
            Prefetch(&a.thrusters);
            Prefetch(&a.tanks);
            Prefetch(&a.burning);
            Prefetch(current ? (const void *)&a.animations : &a.anims);
            Prefetch(&a.ports);
            Prefetch(reinterpret_cast<const char *>(&a.ports + 1) - 1);  // its last byte
            Prefetch(&a.groups);
            Prefetch(&a.exhausts);
            Prefetch(&a.streams);
            Prefetch(&a.attitude_mode);
            PrefetchRecord(tracked_[i + AHEAD]);
        }
        if (i + AHEAD / 2 < n) {
            const VesselState &b = *states_[i + AHEAD / 2];
            Prefetch(b.tanks.data());
            if (!b.ports.empty()) Prefetch(&b.ports.data()->other_port);
            Prefetch(b.burning.data());
            Prefetch(current ? (const void *)b.animations.data() : b.anims.data());
        }
        say.At(i, *states_[i]);
        tracked_[i].LookAt(*states_[i], frame_end, current, *shared_names_, say);
    }
    EmitTold();
}

}  // namespace vbcli
