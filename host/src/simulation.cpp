#include "vesselbench/simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "class_config.h"
#include "flight_state.h"
#include "module_library.h"
#include "part_operations.h"
#include "root_files.h"
#include "scenario_block.h"
#include "simulation_impl.h"
#include "text_lines.h"
#include "vesselbench/output_file.h"
#include "vesselbench/error.h"

namespace vbench {

namespace {

// Events due at a frame's start are those at or before it, to within rounding of the
// sum of step lengths.
bool Due(double event_time, double frame_start) {
    return event_time <= frame_start + 1e-9 * std::max(1.0, std::fabs(frame_start));
}

// The absolute date from a scenario's "Date MJD x" line; the default when there is none.
double ScenarioMjd(const Scenario &scenario) {
    double mjd = DEFAULT_MJD;
    for (size_t i = 0; i < scenario.before_ships.size(); i++) {
        std::string line = Trim(scenario.before_ships[i].text);
        if (!StartsWithNoCase(line, "date")) continue;
        std::string rest = Trim(std::string_view(line).substr(4));
        if (!StartsWithNoCase(rest, "mjd")) continue;
        std::string value = Trim(std::string_view(rest).substr(3));
        if (!ParseReal(value, mjd))
            throw BenchError(scenario.path, (int)i + 1, "Date MJD takes a number of days, not \"" + value + "\"");
    }
    return mjd;
}

// The ship a scenario's FOCUS section names, or "".
std::string ScenarioFocus(const Scenario &scenario) {
    bool in_focus = false;
    for (const std::vector<KeptLine> *part : {&scenario.before_ships, &scenario.after_ships})
        for (const KeptLine &raw : *part) {
            std::string line = Trim(raw.text);
            if (StartsWithNoCase(line, "BEGIN_FOCUS")) in_focus = true;
            else if (StartsWithNoCase(line, "END")) in_focus = false;
            else if (in_focus && StartsWithNoCase(line, "ship")) return Trim(std::string_view(line).substr(4));
        }
    return std::string();
}

// Once a vessel is set up its lists rarely grow again. Each moves into the room it needs
// and no more: the frame lists right behind the vessel, the others into the kept stretch.
// What the bench keeps of a vessel then lies outside the heap, where the module's objects
// are made one after the other and so lie close together, as a frame likes them.
template <class T>
void Place(std::pmr::vector<T> &list, size_t room) {
    if (room == 0) return;
    std::pmr::vector<T> placed(list.get_allocator());
    placed.reserve(room);
    for (T &x : list) placed.push_back(std::move(x));
    list.swap(placed);
}

void FitToSize(Vessel &v, FrameMemory &frame_memory, FrameMemory &kept_memory) {
    VesselState &s = v.state;
    for (ThrusterGroup &g : s.groups) g.thrusters.shrink_to_fit();
    for (AnimSequence &a : s.anims) a.components.shrink_to_fit();
    for (Animation &a : s.animations) a.components.shrink_to_fit();
    v.anim_components.shrink_to_fit();
    VesselState::ForEachList(s, [&](auto &list, VesselState::ListMemory memory, size_t room) {
        FrameMemory::Placing placing(memory == VesselState::ListMemory::Frame ? frame_memory : kept_memory);
        Place(list, room);
    });
}

#ifndef NDEBUG
// A bench built for debugging compares each form of the state that is kept beside another for
// speed with what it is derived from, after every callback and every frame, and stops at the
// first that disagrees: a mistake of the bench, which no module or scenario could cause.
void CheckDerivedForms(const Simulation::Impl &im, const Vessel &v) {
    std::string wrong = im.FormsDisagree(v);
    if (wrong.empty()) return;
    std::fprintf(stderr, "vesselbench: internal error: frame %d: vessel %s: %s\n", im.frame, v.state.name.c_str(),
                 wrong.c_str());
    std::abort();
}
#endif

}  // namespace

bool InterfaceByName(const std::string &name, Interface &out) {
    if (name == "legacy") out = Interface::Legacy;
    else if (name == "current") out = Interface::Current;
    else return false;
    return true;
}

// ==============================================================
// Set-up and tear-down
// ==============================================================

void Simulation::EndVessel::operator()(Vessel *v) const { v->~Vessel(); }

Simulation::Simulation(const std::string &root) : root_(root), impl_(new Impl) {
    impl_->warnings = &warnings_;
    impl_->by_name = &by_name_;
}

Simulation::~Simulation() {
    try {
        ExitAll();
    } catch (...) {
    }
    by_name_.clear();
    vessels_.clear();
    modules_.clear();
    if (ActiveSimulation() == this) SetActiveSimulation(nullptr);
}

void Simulation::AddJournal(JournalSink *sink) {
    journals_.push_back(sink);
    impl_->StartJournal(!sink->TakesLines());
}

void Simulation::AddObserver(SimObserver *observer) { observers_.push_back(observer); }

void Simulation::RefuseAttitudeModeChanges(bool refuse) { impl_->refuse_attitude_mode = refuse; }

// ==============================================================
// Delivering events
// ==============================================================

// The times of a frame, as its step callbacks get them: the simulation time and the absolute
// date at the frame's start and at its end, and the step between them.
struct FrameTimes {
    double start = 0, end = 0, step = 0;
    double mjd_start = 0, mjd_end = 0;
};

// What a vessel's module is told of; Deliver decides what is called.
struct VesselEvent {
    enum Kind {
        INIT, SET_CLASS_CAPS, LOAD_STATE, POST_CREATION, PRE_STEP, POST_STEP, KEY, SAVE_STATE, EXIT, FOCUS, DOCK,
        HUD, PANEL_2D, PANEL_MOUSE, PANEL_REDRAW, GENERIC, RADIATION
    };
    const Kind kind;
    void *file = nullptr;  // SET_CLASS_CAPS: the class configuration; LOAD_STATE, SAVE_STATE: the block
    // PRE_STEP: before the frame's state is advanced; POST_STEP: after it
    FrameTimes times;
    // POST_STEP: the quiet case, which the frame decides once for all its vessels: no journal,
    // the legacy interface only, and (for the whole frame) the frame's simulation the active one
    bool quiet = false;
    // KEY: the key, whether it went down, the keyboard as the module sees it during the
    // event, and the callbacks' arguments as the journal gives them
    DWORD key = 0;
    bool down = false;
    char *kstate = nullptr;
    const std::string *key_args = nullptr;
    VESSEL *object = nullptr;  // EXIT: the object that ends (the vessel has let go of it)
    // FOCUS: whether the vessel gets the focus, the vessel that gets it and the one that had
    // it; DOCK: the port and the vessel now docked there (null: none). The arguments as the
    // journal gives them in key_args.
    bool getfocus = false;
    void *new_vessel = nullptr, *old_vessel = nullptr;
    int dock = 0;
    void *mate = nullptr;
    // HUD: the mode in id; PANEL_2D: the panel; PANEL_MOUSE, PANEL_REDRAW: the area, the
    // event and (mouse) the position; GENERIC: the message in id and its parameter in event
    int id = 0, event = 0, x = 0, y = 0;
    // RADIATION: the momentum flux, and where the force and its point of action go
    VECTOR3 flux{}, *force = nullptr, *pos = nullptr;

    static VesselEvent Init() { return VesselEvent(INIT); }
    static VesselEvent SetClassCaps(void *cfg) { return VesselEvent(SET_CLASS_CAPS, cfg); }
    static VesselEvent LoadState(void *scn) { return VesselEvent(LOAD_STATE, scn); }
    static VesselEvent PostCreation() { return VesselEvent(POST_CREATION); }
    static VesselEvent PreStep(const FrameTimes &t) {
        VesselEvent e(PRE_STEP);
        e.times = t;
        return e;
    }
    static VesselEvent PostStep(const FrameTimes &t, bool quiet) {
        VesselEvent e(POST_STEP);
        e.times = t, e.quiet = quiet;
        return e;
    }
    static VesselEvent Key(DWORD key, bool down, char *kstate, const std::string &args) {
        VesselEvent e(KEY);
        e.key = key, e.down = down, e.kstate = kstate, e.key_args = &args;
        return e;
    }
    static VesselEvent SaveState(void *scn) { return VesselEvent(SAVE_STATE, scn); }
    static VesselEvent Focus(bool getfocus, void *new_vessel, void *old_vessel, const std::string &args) {
        VesselEvent e(FOCUS);
        e.getfocus = getfocus, e.new_vessel = new_vessel, e.old_vessel = old_vessel, e.key_args = &args;
        return e;
    }
    static VesselEvent Dock(int dock, void *mate, const std::string &args) {
        VesselEvent e(DOCK);
        e.dock = dock, e.mate = mate, e.key_args = &args;
        return e;
    }
    static VesselEvent Panel(Kind kind, int id, int event = 0, int x = 0, int y = 0) {
        VesselEvent e(kind);
        e.id = id, e.event = event, e.x = x, e.y = y;
        return e;
    }
    static VesselEvent Radiation(const VECTOR3 &flux, VECTOR3 &force, VECTOR3 &pos) {
        VesselEvent e(RADIATION);
        e.flux = flux, e.force = &force, e.pos = &pos;
        return e;
    }
    static VesselEvent Exit(VESSEL *object) {
        VesselEvent e(EXIT);
        e.object = object;
        return e;
    }

private:
    explicit VesselEvent(Kind k, void *f = nullptr) : kind(k), file(f) {}
};

// What the module answers: INIT the object ovcInit made; KEY the answer other than 0 of the
// last callback that gave one; HUD, PANEL_2D, PANEL_MOUSE, PANEL_REDRAW whether it drew, has
// or took it (1) and GENERIC its answer, from the last interface that called it.
struct VesselAnswer {
    VESSEL *made = nullptr;
    int key = 0;
    int result = 0;
};

namespace {

const char FILE_ARGS[] = "[\"file\"]";
const char FILE_STATUS_ARGS[] = "[\"file\",\"status\"]";
const char MODULE_ARGS[] = "[\"module\"]";

// After a callback that did not run inside another: the first thing that went wrong in it
// is thrown.
__attribute__((noinline)) void FinishCallback(Simulation::Impl &im) {
    if (im.error) {
        BenchError e = *im.error;
        im.error.reset();
        throw e;
    }
}
inline bool MustFinish(const Simulation::Impl &im) { return (bool)im.error; }

// Runs one callback of vessel v's module: body calls it, and with a journal puts the
// result's JSON text ("" for none) where it is pointed to. While a journal is written the
// callback is recorded ahead of the calls it makes, with its arguments (args: JSON text, or a
// function that appends them to a JsonOut); with fn null body is the simulator's own work for
// the vessel, which the journal does not name.
template <class Args, class Body>
void RunCallback(Simulation &sim, Simulation::Impl &im, const std::vector<JournalSink *> &journals, Vessel &v,
                 const char *fn, const Args &args, const Body &body) {
    Simulation *const prev_sim = ActiveSimulation();
    Vessel *const prev = im.current;
    if (prev_sim != &sim) SetActiveSimulation(&sim);
    im.SetCurrent(&v);
    im.depth++;
    try {
        if (im.journaling && fn) {
            const JournalRecorder::Callback record = im.journal.BeginCallback(im.handles, im.frame, v, fn, args);
            std::string ret;
            body(&ret);
            im.journal.CallbackReturned(record, ret);
        } else {
            body(nullptr);
        }
    } catch (...) {
        // the running vessel is this simulation's no longer, for its calls' quick path too
        im.depth--;
        im.SetCurrent(prev);
        SetActiveSimulation(prev_sim);
        throw;
    }
    im.depth--;
    im.SetCurrent(prev);
    if (prev_sim != &sim) SetActiveSimulation(prev_sim);
#ifndef NDEBUG
    CheckDerivedForms(im, v);
#endif
    if (im.depth == 0 && im.journaling) im.journal.Flush(journals);
    if (MustFinish(im)) FinishCallback(im);
}

}  // namespace

// Tells vessel v's module of event e. The quiet case, every frame of a run with no journal
// under the legacy interface, is the one early branch: the frame calls each vessel's
// ovcTimestep straight from its loop, with the vessel the running one around it and nothing
// else. Everything else, in every kind of run, takes DeliverThroughInterfaces. Inlined into
// the frame's loop.
inline __attribute__((always_inline)) VesselAnswer Simulation::Deliver(Vessel &v, const VesselEvent &e) {
    Impl &im = *impl_;
    if (e.quiet) {
        Vessel *prev = im.current;
        im.SetCurrent(&v);
        im.depth++;
        try {
            v.module->ovcTimestep(v.object, e.times.end, e.times.step);
        } catch (...) {
            im.depth--;
            im.SetCurrent(prev);
            throw;
        }
        im.depth--;
        im.SetCurrent(prev);
        if (MustFinish(im)) FinishCallback(im);
        return VesselAnswer();
    }
    return DeliverThroughInterfaces(v, e);
}

// The one place that decides what a module is told of an event, in what order, and what the
// journal records of it: through each interface the simulation uses, in its order, the
// module's export (legacy) or its VESSEL2 object's member (current); set-up and end through
// the exports ovcInit and ovcExit, whatever the interface. Each callback runs through
// RunCallback.
VesselAnswer Simulation::DeliverThroughInterfaces(Vessel &v, const VesselEvent &e) {
    Impl &im = *impl_;
    VesselAnswer answer;
    auto run = [&](const char *fn, const auto &args, const auto &body) {
        RunCallback(*this, im, journals_, v, fn, args, body);
    };
    if (e.kind == VesselEvent::INIT) {
        run("ovcInit", json::Array({json::String(v.state.name), json::Integer(1)}), [&](std::string *ret) {
            answer.made = v.module->ovcInit(v.handle, 1);
            if (ret) *ret = json::Bool(answer.made != nullptr);
        });
        return answer;
    }
    if (e.kind == VesselEvent::EXIT) {
        run("ovcExit", "[]", [&](std::string *) { v.module->ovcExit(e.object); });
        return answer;
    }
    if (!v.object) return answer;  // a vessel without a module's object hears of nothing
    for (bool legacy : {legacy_first(), !legacy_first()}) {
        if (!uses(legacy)) continue;
        // A plain VESSEL (Version() 0) has no members: the current release sets it up, steps
        // it and gives it keys not at all, and reads and writes its block itself (unless the
        // legacy export has had it).
        const bool members = !legacy && v.version >= 1;
        const bool members3 = !legacy && v.version >= 2;  // VESSEL3's as well
        const bool own_lines = !legacy && v.version < 1 && !uses(true);
        switch (e.kind) {
        case VesselEvent::SET_CLASS_CAPS:
            if (legacy)
                run("ovcSetClassCaps", FILE_ARGS, [&](std::string *) { v.module->ovcSetClassCaps(v.object, e.file); });
            else if (members)
                run("clbkSetClassCaps", FILE_ARGS,
                    [&](std::string *) { CurrentCallbacks().set_class_caps(v.object, e.file); });
            break;
        case VesselEvent::LOAD_STATE:
            if (legacy)
                run("ovcLoadStateEx", FILE_STATUS_ARGS,
                    [&](std::string *) { v.module->ovcLoadStateEx(v.object, e.file, v.status_handle); });
            else if (members)
                run("clbkLoadStateEx", FILE_STATUS_ARGS,
                    [&](std::string *) { CurrentCallbacks().load_state_ex(v.object, e.file, v.status_handle); });
            else if (own_lines)
                run(nullptr, "", [&](std::string *) { vbDefaultLoadStateEx(v.object, e.file, v.status_handle); });
            break;
        case VesselEvent::POST_CREATION:
            if (members) run("clbkPostCreation", "[]", [&](std::string *) { CurrentCallbacks().post_creation(v.object); });
            break;
        case VesselEvent::PRE_STEP:
        case VesselEvent::POST_STEP: {
            // the arguments' text only for a journal
            const FrameTimes &t = e.times;
            const bool pre = e.kind == VesselEvent::PRE_STEP;
            if (legacy && pre == legacy_steps_first()) {
                run("ovcTimestep", [&](JsonOut out) { out.Array(t.end, t.step); },
                    [&](std::string *) { v.module->ovcTimestep(v.object, t.end, t.step); });
            } else if (members && pre) {
                run("clbkPreStep", [&](JsonOut out) { out.Array(t.start, t.step, t.mjd_start); },
                    [&](std::string *) { CurrentCallbacks().pre_step(v.object, t.start, t.step, t.mjd_start); });
            } else if (members) {
                run("clbkPostStep", [&](JsonOut out) { out.Array(t.end, t.step, t.mjd_end); },
                    [&](std::string *) { CurrentCallbacks().post_step(v.object, t.end, t.step, t.mjd_end); });
            }
            break;
        }
        case VesselEvent::KEY: {
            int r = 0;
            if (legacy)
                run("ovcConsumeBufferedKey", *e.key_args, [&](std::string *ret) {
                    r = v.module->ovcConsumeBufferedKey(v.object, e.key, e.down, e.kstate);
                    if (ret) *ret = json::Integer(r);
                });
            else if (members)
                run("clbkConsumeBufferedKey", *e.key_args, [&](std::string *ret) {
                    r = CurrentCallbacks().consume_buffered_key(v.object, e.key, e.down ? 1 : 0, e.kstate);
                    if (ret) *ret = json::Integer(r);
                });
            if (r) answer.key = r;
            break;
        }
        case VesselEvent::SAVE_STATE:
            if (legacy)
                run("ovcSaveState", FILE_ARGS, [&](std::string *) { v.module->ovcSaveState(v.object, e.file); });
            else if (members)
                run("clbkSaveState", FILE_ARGS, [&](std::string *) { CurrentCallbacks().save_state(v.object, e.file); });
            else if (own_lines)
                run(nullptr, "", [&](std::string *) { vbDefaultSaveState(v.object, e.file); });
            break;
        case VesselEvent::FOCUS:
            if (members)
                run("clbkFocusChanged", *e.key_args, [&](std::string *) {
                    CurrentCallbacks().focus_changed(v.object, e.getfocus ? 1 : 0, e.new_vessel, e.old_vessel);
                });
            break;
        case VesselEvent::DOCK:
            if (members)
                run("clbkDockEvent", *e.key_args,
                    [&](std::string *) { CurrentCallbacks().dock_event(v.object, e.dock, e.mate); });
            break;
        // The HUD, panel and message callbacks have nothing to draw on: no HUDPAINTSPEC,
        // sketchpad, surface, panel or area context (null).
        case VesselEvent::HUD:
            if (!members3) break;
            run("clbkDrawHUD", [&](JsonOut out) { out.Array(e.id, JNull(), JNull()); }, [&](std::string *ret) {
                answer.result = CurrentCallbacks().draw_hud(v.object, e.id, nullptr, nullptr) != 0;
                if (ret) *ret = json::Bool(answer.result);
            });
            run("clbkRenderHUD", [&](JsonOut out) { out.Array(e.id, JNull(), JNull()); },
                [&](std::string *) { CurrentCallbacks().render_hud(v.object, e.id, nullptr, nullptr); });
            break;
        case VesselEvent::PANEL_2D:
            if (!members3) break;
            run("clbkLoadPanel2D",
                [&](JsonOut out) { out.Array(e.id, JNull(), PANEL_VIEW_WIDTH, PANEL_VIEW_HEIGHT); },
                [&](std::string *ret) {
                    answer.result = CurrentCallbacks().load_panel_2d(v.object, e.id, nullptr, PANEL_VIEW_WIDTH,
                                                                     PANEL_VIEW_HEIGHT) != 0;
                    if (ret) *ret = json::Bool(answer.result);
                });
            break;
        case VesselEvent::PANEL_MOUSE:
        case VesselEvent::PANEL_REDRAW: {
            // VESSEL3's form first; VESSEL2's only when it declined
            if (!members) break;
            const bool mouse = e.kind == VesselEvent::PANEL_MOUSE;
            const char *fn = mouse ? "clbkPanelMouseEvent" : "clbkPanelRedrawEvent";
            bool taken = false;
            if (members3)
                run(fn,
                    [&](JsonOut out) {
                        if (mouse) out.Array(e.id, e.event, e.x, e.y, JNull());
                        else out.Array(e.id, e.event, JNull(), JNull());
                    },
                    [&](std::string *ret) {
                        const VbCurrentCallbacks &c = CurrentCallbacks();
                        taken = (mouse ? c.panel_mouse_event3(v.object, e.id, e.event, e.x, e.y, nullptr)
                                       : c.panel_redraw_event3(v.object, e.id, e.event, nullptr, nullptr)) != 0;
                        if (ret) *ret = json::Bool(taken);
                    });
            if (!taken)
                run(fn,
                    [&](JsonOut out) {
                        if (mouse) out.Array(e.id, e.event, e.x, e.y);
                        else out.Array(e.id, e.event, JNull());
                    },
                    [&](std::string *ret) {
                        const VbCurrentCallbacks &c = CurrentCallbacks();
                        taken = (mouse ? c.panel_mouse_event(v.object, e.id, e.event, e.x, e.y)
                                       : c.panel_redraw_event(v.object, e.id, e.event, nullptr)) != 0;
                        if (ret) *ret = json::Bool(taken);
                    });
            answer.result = taken;
            break;
        }
        case VesselEvent::GENERIC:
            if (!members3) break;
            run("clbkGeneric", [&](JsonOut out) { out.Array(e.id, e.event, JNull()); }, [&](std::string *ret) {
                answer.result = CurrentCallbacks().generic(v.object, e.id, e.event, nullptr);
                if (ret) *ret = json::Integer(answer.result);
            });
            break;
        case VesselEvent::RADIATION:
            if (!members3) break;
            run("clbkGetRadiationForce", [&](JsonOut out) { out.Array(e.flux); }, [&](std::string *ret) {
                CurrentCallbacks().radiation_force(v.object, e.flux.data, e.force->data, e.pos->data);
                if (ret) *ret = json::Array({json::Vector(*e.force), json::Vector(*e.pos)});
            });
            break;
        case VesselEvent::INIT:
        case VesselEvent::EXIT:
            break;
        }
    }
    return answer;
}

ModuleLibrary *Simulation::module_for_class(const std::string &class_name, std::string &module_name) {
    auto known = class_modules_.find(class_name);
    if (known == class_modules_.end()) {
        const ClassConfig &config =
            impl_->class_configs.emplace(class_name, ReadClassConfig(root_, class_name)).first->second;
        for (const std::string &w : config.warnings) impl_->Warn(WarningKind::RootFile, w);
        if (config.module_line == 0) {
            // a vessel without a module: the simulator's own state only
            known = class_modules_.emplace(class_name, std::string()).first;
            module_name.clear();
            return nullptr;
        }
        known = class_modules_.emplace(class_name, config.module).first;
        module_origins_.emplace(config.module, config.path + ":" + std::to_string(config.module_line));
    }
    module_name = known->second;
    if (module_name.empty()) return nullptr;
    // loaded while it has vessels: again after its last one has gone
    std::unique_ptr<ModuleLibrary> &library = modules_[module_name];
    if (!library) library.reset(new ModuleLibrary(root_, module_name, module_origins_.at(module_name), uses(true)));
    return library.get();
}

Vessel &Simulation::create(const std::string &name, const std::string &class_name) {
    if (!IsVesselName(name)) throw BenchError("vessel name \"" + name + "\" may not hold blanks, ':' or ','");
    if (has_vessel(name)) throw BenchError("a second vessel named " + name);
    std::string module_name;
    ModuleLibrary *library = module_for_class(class_name, module_name);

    void *room = impl_->frame_memory.Place(sizeof(Vessel), alignof(Vessel));
    std::unique_ptr<Vessel, EndVessel> owned(new (room) Vessel(&impl_->frame_memory, &impl_->kept_memory));
    Vessel &v = *owned;
    v.module = library;
    v.state.name = name;
    v.state.class_name = class_name;
    v.state.module = module_name;
    v.handle = impl_->handles.Make(HandleKind::Vessel, &v, (int)vessels_.size());
    impl_->ListsMoved(v);
    v.status_handle = impl_->handles.Make(HandleKind::Status, &v, 0);
    StartFlight(v.state);
    vessels_.push_back(std::move(owned));
    by_name_.emplace(name, &v);
    if (!library) {
        apply_class_items(v);
        for (SimObserver *o : observers_) o->VesselCreated(*this, v.state);
        return v;
    }

    impl_->frame = frame_;
    if (library->vessels++ == 0 && library->InitModule) {
        HINSTANCE instance = library->instance();
        RunCallback(*this, *impl_, journals_, v, "InitModule", MODULE_ARGS,
                    [&](std::string *) { library->InitModule(instance); });
    }
    VESSEL *made = Deliver(v, VesselEvent::Init()).made;
    if (!made) {
        impl_->handles.Drop(v.handle);  // the handle names no vessel any more
        by_name_.erase(name);
        vessels_.pop_back();
        // A module's object that found no memory: the run is out of memory, which is what it
        // is told, rather than that the module makes no vessels. What is left is asked for in
        // one piece of a size a vessel's object does not reach.
        if (void *left = std::malloc(1 << 20)) std::free(left);
        else throw std::bad_alloc();
        throw BenchError(library->path(), "ovcInit made no vessel for " + name);
    }
    v.object = made;
    v.version = v.object->Version();
    if (v.version < 1 && uses(false)) warn_version0(v);

    ConfigHandle cfg{impl_->class_configs.at(class_name).path};
    void *cfg_handle = impl_->handles.Make(HandleKind::File, &v, FILE_CLASS_CONFIG, &cfg);
    try {
        Deliver(v, VesselEvent::SetClassCaps(cfg_handle));
    } catch (...) {
        impl_->handles.Drop(cfg_handle);
        throw;
    }
    impl_->handles.Drop(cfg_handle);
    apply_class_items(v);
    // moments of inertia the set-up left unset come from the size
    VECTOR3 &pmi = v.state.pmi;
    if (pmi.x < 0) pmi.x = 2 * v.state.size;
    if (pmi.y < 0) pmi.y = 2 * v.state.size;
    if (pmi.z < 0) pmi.z = v.state.size;
    FitToSize(v, impl_->frame_memory, impl_->kept_memory);
    impl_->ListsMoved(v);
    std::vector<std::string> unmoved;
    CheckAnimatedGroups(v.state, unmoved);
    for (const std::string &w : unmoved) impl_->Warn(WarningKind::Animation, w);
    check_meshes(v.state);
    for (SimObserver *o : observers_) o->VesselCreated(*this, v.state);
    return v;
}

// The class file's items, read after the module's set-up, which they override.
void Simulation::apply_class_items(Vessel &v) {
    ApplyClassItems(impl_->class_configs.at(v.state.class_name), v.state, [&](const std::string &mesh) {
        std::vector<std::string> warnings;
        Mesh m = LoadMeshFromRoot(root_, mesh, warnings);
        for (const std::string &w : warnings) impl_->Warn(WarningKind::RootFile, w);
        return m;
    });
    // the class file's attachment points have handles as the module's have
    while (v.attachment_handles.size() < v.state.attachments.size())
        v.attachment_handles.push_back(
            impl_->handles.Make(HandleKind::Attachment, &v, (int)v.attachment_handles.size()));
    impl_->ListsMoved(v);
}

// A vessel made without a scenario block has no status for clbkSetStateEx; once it is
// set up it is complete.
void Simulation::CreateVessel(const std::string &name, const std::string &class_name) {
    Vessel &v = create(name, class_name);
    if (focus_.empty()) focus_ = name;
    Deliver(v, VesselEvent::PostCreation());
}

bool Simulation::legacy_first() const {
    return interface_ == Interface::Legacy || interface_ == Interface::LegacyThenCurrent;
}

// ovcTimestep gets the time at the frame's end and comes after the state is advanced. A
// simulator that delivers every event both ways, the legacy export first, delivers it before
// clbkPreStep instead, so that the frame's step reaches the legacy export first there too.
bool Simulation::legacy_steps_first() const { return interface_ == Interface::LegacyThenCurrent; }

// Whether events go through the legacy exports (legacy true) or the VESSEL2 members.
bool Simulation::uses(bool legacy) const {
    return legacy ? interface_ != Interface::Current : interface_ != Interface::Legacy;
}

// Every vessel of a class has the same meshes and parts: the first one is checked.
void Simulation::check_meshes(const VesselState &s) {
    if (mesh_findings_.count(s.class_name)) return;
    std::vector<MeshFinding> &found = mesh_findings_[s.class_name];
    try {
        found = CheckVesselMeshes(s);
    } catch (const BenchError &e) {
        impl_->Warn(WarningKind::MeshFinding,
                    std::string(e.what()) + "; the mesh was read again for its checks, and now it does not read");
    }
    for (const MeshFinding &f : found) impl_->Warn(WarningKind::MeshFinding, f.message);
}

const std::vector<MeshFinding> &Simulation::mesh_findings(const std::string &class_name) const {
    static const std::vector<MeshFinding> none;
    auto found = mesh_findings_.find(class_name);
    return found == mesh_findings_.end() ? none : found->second;
}

void Simulation::warn_version0(const Vessel &v) {
    for (const std::string &c : version0_classes_)
        if (c == v.state.class_name) return;
    version0_classes_.push_back(v.state.class_name);
    AddWarning(v.module->path() + ": class " + v.state.class_name +
                   ": ovcInit returns a plain VESSEL (Version() 0), so the current release would create and "
                   "destroy its vessels but never set them up, load, step or save them or give them a key; "
                   "the module needs a VESSEL2 object. The bench gave them only the simulator's own "
                   "scenario reading and writing",
               WarningKind::PlainVessel);
}

void Simulation::LoadScenario(const std::string &path) { LoadScenario(ReadScenario(path)); }

void Simulation::LoadScenario(const Scenario &scenario) {
    scenario_ = scenario;
    have_scenario_ = true;
    if (uses(false)) mjd_ = ScenarioMjd(scenario_);
    for (const ShipBlock &b : scenario_.ships) {
        Vessel *v;
        try {
            v = &create(b.name, b.class_name);
        } catch (const BenchError &e) {
            if (!e.file().empty()) throw;
            throw BenchError(scenario_.path, b.line, e.what());
        }
        BlockReader reader;
        reader.block = &b;
        reader.file = scenario_.path;
        StartBlock(v->state);
        if (!v->module) {
            ReadBlockWithoutModule(*impl_, *v, reader);
            StartFlight(v->state);
            for (SimObserver *o : observers_) o->StateLoaded(*this, v->state);
            continue;
        }
        void *file = impl_->handles.Make(HandleKind::File, v, FILE_SCENARIO_READ, &reader);
        v->reading = &reader;
        try {
            Deliver(*v, VesselEvent::LoadState(file));
        } catch (...) {
            v->reading = nullptr;
            impl_->handles.Drop(file);
            throw;
        }
        v->reading = nullptr;
        impl_->handles.Drop(file);
        FinishBlock(*v, reader, warnings_);
        StartFlight(v->state);
        for (SimObserver *o : observers_) o->StateLoaded(*this, v->state);
    }
    connect_docked();
    connect_attached();
    focus_ = ScenarioFocus(scenario_);
    if (!has_vessel(focus_)) focus_ = vessels_.empty() ? std::string() : vessels_.front()->state.name;
    tell_created();
}

// Once every vessel of a scenario exists, as the current releases do (the legacy exports
// hear of none of it but the last): the focus vessel gets the focus, from no vessel; both
// vessels of each docked pair hear of their connection, the pair in the order of its first
// vessel in the scenario, that vessel first; then every vessel's clbkPostCreation, in order.
void Simulation::tell_created() {
    impl_->frame = frame_;
    if (!focus_.empty()) {
        Vessel &f = find(focus_);
        const std::string args = json::Array({json::Bool(true), json::String(focus_), json::Null()});
        Deliver(f, VesselEvent::Focus(true, f.handle, nullptr, args));
    }
    std::unordered_map<const Vessel *, size_t> place;
    for (size_t i = 0; i < vessels_.size(); i++) place.emplace(vessels_[i].get(), i);
    for (size_t i = 0; i < vessels_.size(); i++) {
        Vessel &v = *vessels_[i];
        for (int p = 0; p < (int)v.state.ports.size(); p++) {
            if (!v.state.docked(p)) continue;
            Vessel &mate = find(v.state.ports[p].other);
            if (place.at(&mate) < i) continue;  // told with the mate's ports
            const int mate_port = v.state.ports[p].other_port;
            const std::string args = json::Array({json::Integer(p), json::String(mate.state.name)});
            Deliver(v, VesselEvent::Dock(p, mate.handle, args));
            const std::string mate_args = json::Array({json::Integer(mate_port), json::String(v.state.name)});
            Deliver(mate, VesselEvent::Dock(mate_port, v.handle, mate_args));
        }
    }
    for (auto &owned : vessels_) Deliver(*owned, VesselEvent::PostCreation());
}

void Simulation::connect_docked() {
    for (auto &owned : vessels_) {
        Vessel &v = *owned;
        for (const PendingDock &d : v.pending_docks) {
            auto where = [&](const std::string &what) { return BenchError(d.file, d.line, "vessel " + v.state.name + ": " + what); };
            if (!has_vessel(d.other)) throw where("DOCKINFO names vessel " + d.other + ", which the scenario does not hold");
            Vessel &o = find(d.other);
            if (&o == &v) throw where("DOCKINFO docks the vessel to itself");
            if (d.other_port < 0 || d.other_port >= (int)o.state.ports.size())
                throw where("DOCKINFO names port " + std::to_string(d.other_port) + " of " + d.other + ", which has " +
                            std::to_string(o.state.ports.size()) + " docking ports");
            DockPort &mine = v.state.ports[d.port];
            DockPort &theirs = o.state.ports[d.other_port];
            bool same = mine.other == o.state.name && mine.other_port == d.other_port && theirs.other == v.state.name &&
                        theirs.other_port == d.port;
            if (same) continue;  // both vessels name the connection
            if (!mine.other.empty() || !theirs.other.empty())
                throw where("DOCKINFO docks port " + std::to_string(d.port) + " to " + d.other + " port " +
                            std::to_string(d.other_port) + ", but one of the two is already docked elsewhere");
            v.state.Join(d.port, o.state.name, d.other_port);
            o.state.Join(d.other_port, v.state.name, d.port);
        }
        v.pending_docks.clear();
    }
}

// "ATTACHED c:p,NAME": the vessel's parent point c (counted among its points to a parent)
// on NAME's child point p (among its points for children). A parent the scenario does not
// hold leaves the point free, as in the simulator.
void Simulation::connect_attached() {
    auto nth = [](std::vector<Attachment *> &out, VesselState &s, bool toparent) {
        for (Attachment &a : s.attachments)
            if (a.toparent == toparent) out.push_back(&a);
    };
    for (auto &owned : vessels_) {
        VesselState &s = owned->state;
        if (s.flight.attached.empty()) continue;
        int c = -1, p = -1;
        char name[256] = {};
        if (std::sscanf(s.flight.attached.c_str(), "%d:%d,%255s", &c, &p, name) != 3) {
            AddWarning("vessel " + s.name + ": ATTACHED " + s.flight.attached +
                       " is not \"PARENT_POINT:CHILD_POINT,VESSEL\"; the vessel stays free");
            continue;
        }
        if (!has_vessel(name)) continue;
        VesselState &parent = find(name).state;
        std::vector<Attachment *> mine, theirs;
        nth(mine, s, true);
        nth(theirs, parent, false);
        // points the bench does not know of (a class file's BEGIN_ATTACHMENT list, which it
        // does not read) stay free
        if (c < 0 || c >= (int)mine.size() || p < 0 || p >= (int)theirs.size()) continue;
        mine[c]->mate = parent.name;
        theirs[p]->mate = s.name;
    }
}

void Simulation::ExitAll() {
    if (exited_) return;
    exited_ = true;
    impl_->frame = frame_;
    for (auto &owned : vessels_) exit_vessel(*owned);
}

// The vessel's ovcExit; then, when it was the last vessel of its module, the module's
// ExitModule.
void Simulation::exit_vessel(Vessel &v) {
    if (!v.object) return;
    VESSEL *object = v.object;
    v.object = nullptr;
    Deliver(v, VesselEvent::Exit(object));
    ModuleLibrary *library = v.module;
    if (!library || --library->vessels > 0 || !library->ExitModule) return;
    HINSTANCE instance = library->instance();
    RunCallback(*this, *impl_, journals_, v, "ExitModule", MODULE_ARGS,
                [&](std::string *) { library->ExitModule(instance); });
}

// ==============================================================
// Focus and deletion
// ==============================================================

std::string Simulation::SetFocus(const std::string &name) {
    Vessel &target = find(name);
    if (focus_ == name) return std::string();
    const std::string old = focus_;
    focus_ = name;
    Vessel *had = old.empty() || !has_vessel(old) ? nullptr : &find(old);
    void *had_handle = had ? had->handle : nullptr;
    const std::string old_text = had ? json::String(old) : json::Null();
    impl_->frame = frame_;
    if (had) {
        const std::string args = json::Array({json::Bool(false), json::String(name), old_text});
        Deliver(*had, VesselEvent::Focus(false, target.handle, had_handle, args));
    }
    const std::string args = json::Array({json::Bool(true), json::String(name), old_text});
    Deliver(target, VesselEvent::Focus(true, target.handle, had_handle, args));
    return old;
}

void Simulation::MarkForDeletion(const std::string &name) {
    find(name);
    if (std::find(doomed_.begin(), doomed_.end(), name) == doomed_.end()) doomed_.push_back(name);
}

// After every vessel's step: the vessels marked go, in the order marked. The focus leaves a
// vessel first (to the first other vessel in the list, since the bench places no vessel
// nearer than another), then its ports are freed, each side told, and it leaves the list.
void Simulation::delete_marked() {
    std::vector<std::string> doomed;
    doomed.swap(doomed_);
    for (const std::string &name : doomed) {
        if (!has_vessel(name)) continue;
        Vessel &v = find(name);
        if (focus_ == name) {
            Vessel *next = nullptr;
            for (auto &owned : vessels_)
                if (owned.get() != &v && !next) next = owned.get();
            if (!next)
                throw BenchError("vessel " + name +
                                 " was deleted and no other vessel can take the focus: the simulator ends the session");
            SetFocus(next->state.name);
        }
        for (int p = 0; p < (int)v.state.ports.size(); p++) {
            if (!v.state.docked(p)) continue;
            Vessel &mate = find(v.state.ports[p].other);
            const int mate_port = v.state.ports[p].other_port;
            mate.state.Free(mate_port);
            v.state.Free(p);
            const std::string mate_args = json::Array({json::Integer(mate_port), json::Null()});
            Deliver(mate, VesselEvent::Dock(mate_port, nullptr, mate_args));
            const std::string args = json::Array({json::Integer(p), json::Null()});
            Deliver(v, VesselEvent::Dock(p, nullptr, args));
        }
        for (Attachment &a : v.state.attachments) {
            if (a.mate.empty() || !has_vessel(a.mate)) continue;
            for (Attachment &b : find(a.mate).state.attachments)
                if (b.mate == name) b.mate.clear();
            a.mate.clear();
        }
        size_t index = 0;
        while (vessels_[index].get() != &v) index++;
        for (SimObserver *o : observers_) o->VesselDeleted(*this, index, v.state);
        remove_vessel(index);
    }
}

// The last vessel takes the place of the one that goes, which then ends: its ovcExit, its
// module's ExitModule when it was the module's last, the module unloaded then.
void Simulation::remove_vessel(size_t index) {
    std::unique_ptr<Vessel, EndVessel> owned = std::move(vessels_[index]);
    if (index + 1 < vessels_.size()) vessels_[index] = std::move(vessels_.back());
    vessels_.pop_back();
    Vessel &v = *owned;
    by_name_.erase(v.state.name);
    exit_vessel(v);
    impl_->handles.Drop(v.handle);
    impl_->handles.Drop(v.status_handle);
    if (v.module && v.module->vessels == 0) {
        const std::string name = v.module->name();  // the library goes with its entry
        modules_.erase(name);
    }
}

// ==============================================================
// Running
// ==============================================================

void Simulation::SetEvents(std::vector<Event> events) {
    for (const Event &e : events) {
        auto fail = [&](const std::string &what) { throw BenchError(e.file, e.line, what); };
        if (!has_vessel(e.vessel)) fail("no vessel named " + e.vessel + " in the scenario");
        const VesselState &s = vessel(e.vessel);
        switch (e.action) {
        case Event::Action::Dock:
            if (!has_vessel(e.other)) fail("no vessel named " + e.other + " in the scenario");
            if (e.other == e.vessel) fail("a vessel cannot dock to itself");
            if (e.other_port >= (int)vessel(e.other).ports.size())
                fail(e.other + " has no docking port " + std::to_string(e.other_port));
            [[fallthrough]];
        case Event::Action::Undock:
            if (e.port >= (int)s.ports.size()) fail(e.vessel + " has no docking port " + std::to_string(e.port));
            break;
        case Event::Action::Thrust: {
            bool found = false;
            for (const ThrusterGroup &g : s.groups) found = found || g.type == e.group;
            if (!found) fail(e.vessel + " has no " + GroupTypeName(e.group) + " thruster group");
            break;
        }
        default:
            break;
        }
    }
    events_ = std::move(events);
    next_event_ = 0;
}

std::vector<const Event *> Simulation::PendingEvents() const {
    std::vector<const Event *> left;
    for (size_t i = next_event_; i < events_.size(); i++) left.push_back(&events_[i]);
    return left;
}

void Simulation::apply_due_events() {
    while (next_event_ < events_.size() && Due(events_[next_event_].time, simt_)) {
        const Event &e = events_[next_event_++];
        Apply(e);
    }
}

// What the next vessels' first calls read is asked of memory while this one is visited: the
// first line of the vessel after next, and of the next one, whose first line was asked for
// before, its module's VESSEL object (where the module's export begins), its tanks and the
// first line of its thrusters. (A module sets its tanks and its first thrusters nearly every
// frame; the rest it touches are too spread to be worth asking for.)
template <class Visit>
inline __attribute__((always_inline)) void Simulation::for_each_vessel(Visit &&visit) {
    const size_t n = vessels_.size();
    for (size_t i = 0; i < n; i++) {
        if (i + 2 < n) __builtin_prefetch(vessels_[i + 2].get());
        if (i + 1 < n) {
            const Vessel &next = *vessels_[i + 1];
            __builtin_prefetch(next.object);
            __builtin_prefetch(next.parts.tanks);
            __builtin_prefetch(next.parts.thrusters);
        }
        visit(i, *vessels_[i]);
    }
}

// A frame in the simulator's order, in three phases:
//   1. before the state is advanced: every vessel's clbkPreStep, in list order, with the time
//      and date at the frame's start;
//   2. the state of every vessel advanced over the step (advance);
//   3. every vessel's clbkPostStep, or its ovcTimestep, with the time and date at the frame's
//      end; the observers hear of each vessel right after it.
// Events due at the frame's start (a key press) come before phase 1. With the legacy interface
// only, phase 1 delivers nothing, and what phases 2 and 3 do for one vessel reads and writes
// that vessel alone: they run vessel by vessel in one pass, which gives the same and reads each
// vessel's state once a frame, while it is in the caches.
void Simulation::RunFrame() {
    frame_++;
    impl_->frame = frame_;
    apply_due_events();
    const double dt = dt_;
    // The time, written to the journal and the timeline, stays a number: the frame is not run.
    if (!std::isfinite(simt_ + dt)) {
        impl_->frame = --frame_;
        char step[32];
        std::string what = "a step of " + std::string(step, std::to_chars(step, step + sizeof step, dt).ptr) +
                           " s makes the simulated time infinite in frame " + std::to_string(frame_ + 1);
        if (dt_event_file_.empty()) throw BenchError(dt_origin_ + ": " + what);
        throw BenchError(dt_event_file_, dt_event_line_, what);
    }
    last_frame_start_ = simt_;
    FrameTimes t;
    t.start = simt_, t.mjd_start = mjd_;
    simt_ += dt;
    mjd_ += dt / 86400.0;
    t.end = simt_, t.mjd_end = mjd_, t.step = dt;
    impl_->step = dt;
    // a test may hand the callbacks other time values than the frame's
    if (timestep_override_) t.start = t.end = override_simt_, t.step = override_simdt_;
    // the simulation is the active one for the whole frame, so that each callback need
    // not make it so
    struct Active {
        Simulation *prev = ActiveSimulation();
        explicit Active(Simulation *sim) { SetActiveSimulation(sim); }
        ~Active() { SetActiveSimulation(prev); }
    } active(this);
    // With no journal and the legacy interface only, as usual, the quiet case (see Deliver).
    const bool legacy_only = interface_ == Interface::Legacy;
    const VesselEvent post_step = VesselEvent::PostStep(t, !impl_->journaling && legacy_only);
    auto after_advance = [&](size_t i, Vessel &v) {
        if (v.object) Deliver(v, post_step);
        for (SimObserver *o : observers_) o->VesselStepped(*this, i, v.state);
    };
    if (legacy_only) {
        for_each_vessel([&](size_t i, Vessel &v) {
            advance(i, v, dt);
            after_advance(i, v);
        });
    } else {
        const VesselEvent pre_step = VesselEvent::PreStep(t);
        for_each_vessel([&](size_t, Vessel &v) {
            if (v.object) Deliver(v, pre_step);
        });
        for_each_vessel([&](size_t i, Vessel &v) { advance(i, v, dt); });
        for_each_vessel(after_advance);
    }
    if (!doomed_.empty()) delete_marked();
#ifndef NDEBUG
    for (auto &owned : vessels_) CheckDerivedForms(*impl_, *owned);
#endif
    for (SimObserver *o : observers_) o->FrameDone(*this);
}

// What the simulator does to a vessel's state over a step: its control surfaces and, in air,
// the coefficient functions (advance_state); with radiation pressure switched on, a VESSEL3's
// radiation force, unless it is landed; whether a landed vessel would leave the ground,
// with its tanks as they are at the step's start; the propellant its burning thrusters take.
// The bench models no force but the thrusters', so a vessel on the ground or in vacuum without
// a burning thruster has nothing to advance.
inline __attribute__((always_inline)) void Simulation::advance(size_t i, Vessel &v, double dt) {
    if (v.state.in_air || v.state.controls_moving) advance_state(v);
    if (radiation_pressure_ && v.version >= 2 && !v.state.landed()) radiation_force(v);
    if (v.state.burning.empty()) return;
    if (!v.take_off_settled) check_take_off(i, v);
    burn_propellant(v.state, dt);
}

// A landed vessel leaves the ground in the simulator in the first frame any force acts on it,
// however small. The bench tells it, once, in the warnings and to the observers, and moves
// nothing.
__attribute__((noinline)) void Simulation::check_take_off(size_t i, Vessel &v) {
    const VesselState &s = v.state;
    const int pushing = pushing_thruster(s);
    if (pushing == NO_INDEX) return;
    v.take_off_settled = true;
    if (!s.landed()) return;
    const Thruster &t = s.thrusters[pushing];
    const double time = sim_time();
    char when[64];
    std::snprintf(when, sizeof when, "%.3f s (frame %d)", time, frame_);
    AddWarning("vessel " + s.name + ": landed (STATUS " + s.status + "), it would take off at " + when +
               " in the simulator: thruster:" + std::to_string(pushing + 1) + " gives " + json::Number(t.max0) +
               " N at level " + json::Number(t.level) + "; the bench keeps it on the ground",
               WarningKind::TakeOff);
    for (SimObserver *o : observers_) o->WouldTakeOff(*this, i, s, pushing);
}

// The first burning thruster that gives a force: its level above 0 (it burns), its tank not
// empty and its maximum thrust above 0; NO_INDEX if none does. A thruster of 0 N still shows
// its flames, and one fed by no tank gives nothing.
int Simulation::pushing_thruster(const VesselState &s) {
    for (int i : s.burning) {
        const int tank = s.feeds[i].tank;
        if (s.thrusters[i].max0 > 0 && tank != NO_INDEX && s.tanks[tank].mass > 0) return i;
    }
    return NO_INDEX;
}

void Simulation::Run(int frames) {
    for (int i = 0; i < frames; i++) RunFrame();
}

// Only the thrusters whose level is above 0, in the order of their creation.
void Simulation::burn_propellant(VesselState &s, double dt) {
    for (int i : s.burning) {
        const ThrusterFeed &f = s.feeds[i];
        if (f.tank == NO_INDEX || f.isp <= 0) continue;
        const Thruster &t = s.thrusters[i];
        Tank &tank = s.tanks[f.tank];
        tank.mass = std::max(0.0, tank.mass - t.level * t.max0 / f.isp * dt);
    }
}

// ==============================================================
// The state advance
// ==============================================================

// One vessel's state advance in a frame, from the state at its start: the control surface
// levels move toward their targets; then, while the vessel flies in air, the simulator asks
// its coefficient functions, as it does to work out the aerodynamic forces: the lift function
// while it has no airfoil and the air moves, else each airfoil's once, in creation order,
// while the air has a component along its z axis. The bench moves no vessel, so the forces
// go nowhere; what the functions return is journalled and kept (lift_coefficient).
void Simulation::advance_state(Vessel &v) {
    VesselState &s = v.state;
    if (s.controls_moving) MoveControls(s, impl_->step);
    if (!s.in_air) return;
    Impl &im = *impl_;
    const VECTOR3 air = s.flight_state.airflow;
    auto what = [&](const std::string &function, const std::string &wrong) {
        return v.module->path() + ": vessel " + s.name + ": " + function + " " + wrong;
    };
    if (s.airfoils.empty()) {
        if (!s.lift || !(s.airspeed >= 1e-8)) return;
        const double aoa = AngleOfAttack(air);
        RunCallback(*this, im, journals_, v, "LiftCoeffFunc", [&](JsonOut out) { out.Array(aoa); },
                    [&](std::string *ret) {
                        const double cl = s.lift(aoa);
                        s.lift_coefficient = cl;
                        if (ret) *ret = json::Number(cl);
                        if (std::isnan(cl)) im.Warn(WarningKind::Coefficient, what("the lift function", "returns NaN"));
                    });
        return;
    }
    if (air.z == 0) return;
    bool lift_kept = false;
    for (size_t i = 0; i < s.airfoils.size(); i++) {
        // a copy: the function may change the vessel's airfoils
        const Airfoil a = s.airfoils[i];
        const void *handle = v.airfoil_handles[i];
        const AirfoilArguments in = ArgumentsFor(s, a);
        double out[3] = {Unwritten(), Unwritten(), Unwritten()};
        const bool ex = a.form == 3;
        auto args = [&](JsonOut o) {
            if (ex)
                o.Array(JHandle{handle, HandleKind::Airfoil}, in.aoa, in.mach, in.reynolds, a.context ? "\"context\"" : "null");
            else
                o.Array(JHandle{handle, HandleKind::Airfoil}, in.aoa, in.mach, in.reynolds);
        };
        RunCallback(*this, im, journals_, v, ex ? "AirfoilCoeffFuncEx" : "AirfoilCoeffFunc", args,
                    [&](std::string *ret) {
                        if (ex)
                            a.cf_ex(v.object, in.aoa, in.mach, in.reynolds, a.context, &out[0], &out[1], &out[2]);
                        else
                            a.cf(in.aoa, in.mach, in.reynolds, &out[0], &out[1], &out[2]);
                        if (ret) {
                            std::vector<std::string> items;
                            for (double x : out) items.push_back(IsUnwritten(x) ? json::Null() : json::Number(x));
                            *ret = json::Array(items);
                        }
                    });
        static const char *const NAMES[3] = {"cl", "cm", "cd"};
        const std::string function = "the coefficient function of airfoil " + std::to_string(a.number + 1);
        for (int k = 0; k < 3; k++) {
            if (IsUnwritten(out[k]))
                im.Warn(WarningKind::Coefficient, what(function, std::string("leaves ") + NAMES[k] +
                                                               " unwritten, and the simulator would take what "
                                                               "was there before"));
            else if (std::isnan(out[k]))
                im.Warn(WarningKind::Coefficient, what(function, std::string("returns NaN for ") + NAMES[k]));
        }
        if (!lift_kept && a.align == LIFT_VERTICAL) {
            s.lift_coefficient = out[0];
            lift_kept = true;
        }
    }
}

// The force of the sunlight on a VESSEL3 in the frame, from the state at its start, after the
// aerodynamic forces. The bench moves no vessel, so the force and its point go nowhere; the
// journal has them.
__attribute__((noinline)) void Simulation::radiation_force(Vessel &v) {
    VECTOR3 force = _V(0, 0, 0), pos = _V(0, 0, 0);
    Deliver(v, VesselEvent::Radiation(RadiationFlux(), force, pos));
}

void Simulation::Apply(const Event &e) {
    try {
        switch (e.action) {
        case Event::Action::Key:
            Key(e.vessel, e.chord.key, true, e.chord.modifiers);
            Key(e.vessel, e.chord.key, false, e.chord.modifiers);
            break;
        case Event::Action::Press:
            for (DWORD m : e.chord.modifiers) keyboard_[m & 0xFF] |= KEY_HELD;
            Key(e.vessel, e.chord.key, true);
            break;
        case Event::Action::Release:
            keyboard_[e.chord.key & 0xFF] &= ~KEY_HELD;
            for (DWORD m : e.chord.modifiers) keyboard_[m & 0xFF] &= ~KEY_HELD;
            Key(e.vessel, e.chord.key, false);
            break;
        case Event::Action::Toggle: ToggleKey(e.chord.key); break;
        case Event::Action::Airspeed: SetAirspeed(e.vessel, e.value); break;
        case Event::Action::Altitude: SetAltitude(find(e.vessel).state, e.value); break;
        case Event::Action::Airflow: SetAirflow(find(e.vessel).state, e.vector); break;
        case Event::Action::Aoa:
        case Event::Action::Slip: {
            VesselState &s = find(e.vessel).state;
            const VECTOR3 &now = s.flight_state.airflow;
            const double rad = e.value * 3.14159265358979323846 / 180.0;
            const bool aoa = e.action == Event::Action::Aoa;
            SetAirflow(s, AirflowAt(s.airspeed, aoa ? rad : AngleOfAttack(now), aoa ? Sideslip(now) : rad));
            break;
        }
        case Event::Action::Land: SetLanded(find(e.vessel).state, true); break;
        case Event::Action::Takeoff: SetLanded(find(e.vessel).state, false); break;
        case Event::Action::Dock: Dock(e.vessel, e.port, e.other, e.other_port); break;
        case Event::Action::Undock: Undock(e.vessel, e.port); break;
        case Event::Action::Thrust: SetGroupLevel(e.vessel, e.group, e.value); break;
        case Event::Action::Hud: DrawHud(e.vessel, e.id); break;
        case Event::Action::Panel2D: LoadPanel2D(e.vessel, e.id); break;
        case Event::Action::PanelMouse: PanelMouse(e.vessel, e.id, e.code, e.x, e.y); break;
        case Event::Action::PanelRedraw: PanelRedraw(e.vessel, e.id, e.code); break;
        case Event::Action::Generic: Generic(e.vessel, e.id, e.code); break;
        case Event::Action::Dt:
            dt_ = e.value;
            dt_event_file_ = e.file;
            dt_event_line_ = e.line;
            break;
        }
    } catch (const BenchError &x) {
        if (!x.file().empty()) throw;
        throw BenchError(e.file, e.line, x.what());
    }
    for (SimObserver *o : observers_) o->EventApplied(*this, e);
}

int Simulation::Key(const std::string &vessel_name, DWORD key, bool down, const std::vector<DWORD> &held) {
    Vessel &v = find(vessel_name);
    if (key > 0xFF) throw BenchError("scan code " + std::to_string(key) + " is beyond the keyboard's 256 keys");
    // The module sees the keyboard as it is during the event: the keys held down, and
    // the key itself while it is pressed; a key's toggle stays as it is.
    char kstate[256];
    std::memcpy(kstate, keyboard_, sizeof kstate);
    for (DWORD m : held) kstate[m & 0xFF] |= KEY_HELD;
    kstate[key] = down ? kstate[key] | KEY_HELD : kstate[key] & ~KEY_HELD;
    if (down) keyboard_[key] |= KEY_HELD;
    std::vector<std::string> held_codes;
    for (int i = 0; i < 256; i++)
        if (kstate[i] & KEY_HELD) held_codes.push_back(json::Integer(i));
    std::string args = json::Array({json::Integer(key), json::Bool(down), json::Array(held_codes)});
    const int result = Deliver(v, VesselEvent::Key(key, down, kstate, args)).key;
    if (!down) keyboard_[key] &= ~KEY_HELD;
    for (SimObserver *o : observers_) o->KeyEvent(*this, v.state, key, down, result);
    return result;
}

bool Simulation::DrawHud(const std::string &vessel_name, int mode) {
    impl_->frame = frame_;
    return Deliver(find(vessel_name), VesselEvent::Panel(VesselEvent::HUD, mode)).result != 0;
}

bool Simulation::LoadPanel2D(const std::string &vessel_name, int id) {
    impl_->frame = frame_;
    return Deliver(find(vessel_name), VesselEvent::Panel(VesselEvent::PANEL_2D, id)).result != 0;
}

bool Simulation::PanelMouse(const std::string &vessel_name, int id, int event, int x, int y) {
    impl_->frame = frame_;
    return Deliver(find(vessel_name), VesselEvent::Panel(VesselEvent::PANEL_MOUSE, id, event, x, y)).result != 0;
}

bool Simulation::PanelRedraw(const std::string &vessel_name, int id, int event) {
    impl_->frame = frame_;
    return Deliver(find(vessel_name), VesselEvent::Panel(VesselEvent::PANEL_REDRAW, id, event)).result != 0;
}

int Simulation::Generic(const std::string &vessel_name, int msgid, int prm) {
    impl_->frame = frame_;
    return Deliver(find(vessel_name), VesselEvent::Panel(VesselEvent::GENERIC, msgid, prm)).result;
}

bool Simulation::ToggleKey(DWORD key) {
    if (key > 0xFF) throw BenchError("scan code " + std::to_string(key) + " is beyond the keyboard's 256 keys");
    keyboard_[key] ^= KEY_TOGGLED;
    return KeyToggled(key);
}

void Simulation::SetAirspeed(const std::string &vessel_name, double speed) {
    SetAirflow(find(vessel_name).state, _V(0, 0, speed));
}

void Simulation::SetGroupLevel(const std::string &vessel_name, int group_type, double level) {
    Vessel &v = find(vessel_name);
    VesselState &s = v.state;
    bool found = false;
    for (const ThrusterGroup &g : s.groups) {
        if (g.type != group_type) continue;
        found = true;
        for (int t : g.thrusters)
            if (t != NO_INDEX) vbench::SetThrusterLevel(v.state, v.state.thrusters[t], t, level);
    }
    if (!found) throw BenchError(vessel_name + " has no " + GroupTypeName(group_type) + " thruster group");
}

void Simulation::Dock(const std::string &a, int port_a, const std::string &b, int port_b) {
    VesselState &va = find(a).state;
    VesselState &vb = find(b).state;
    if (&va == &vb) throw BenchError("a vessel cannot dock to itself");
    if (port_a < 0 || port_a >= (int)va.ports.size()) throw BenchError(a + " has no docking port " + std::to_string(port_a));
    if (port_b < 0 || port_b >= (int)vb.ports.size()) throw BenchError(b + " has no docking port " + std::to_string(port_b));
    if (va.docked(port_a))
        throw BenchError(a + " port " + std::to_string(port_a) + " is already docked to " + va.ports[port_a].other);
    if (vb.docked(port_b))
        throw BenchError(b + " port " + std::to_string(port_b) + " is already docked to " + vb.ports[port_b].other);
    va.Join(port_a, b, port_b);
    vb.Join(port_b, a, port_a);
}

void Simulation::Undock(const std::string &a, int port) {
    VesselState &va = find(a).state;
    if (port < 0 || port >= (int)va.ports.size()) throw BenchError(a + " has no docking port " + std::to_string(port));
    if (!va.docked(port)) throw BenchError(a + " port " + std::to_string(port) + " is not docked");
    const DockPort &p = va.ports[port];
    find(p.other).state.Free(p.other_port);
    va.Free(port);
}

// ==============================================================
// Saving
// ==============================================================

// A vessel without a module: the simulator writes its own lines.
static void SaveWithoutModule(Scenario &out, const VesselState &s) {
    ShipBlock b;
    b.name = s.name;
    b.class_name = s.class_name;
    for (const std::string &l : DefaultLines(s)) b.lines.push_back(ScenarioLine{0, l});
    out.ships.push_back(b);
}

std::string Simulation::SaveScenarioText() {
    Scenario out;
    if (have_scenario_) {
        out.byte_order_mark = scenario_.byte_order_mark;
        out.before_ships = scenario_.before_ships;
        out.after_ships = scenario_.after_ships;
        out.ships_crlf = scenario_.ships_crlf;
    } else {
        out.before_ships = {{"BEGIN_ENVIRONMENT"}, {"  System Sol"}, {"  Date MJD 51982.5"}, {"END_ENVIRONMENT"}, {""}};
    }
    impl_->frame = frame_;
    for (auto &owned : vessels_) {
        Vessel &v = *owned;
        if (!v.module) {
            SaveWithoutModule(out, v.state);
            continue;
        }
        if (!v.object) throw BenchError("vessel " + v.state.name + " no longer exists and cannot be saved");
        BlockWriter writer;
        void *file = impl_->handles.Make(HandleKind::File, &v, FILE_SCENARIO_WRITE, &writer);
        try {
            Deliver(v, VesselEvent::SaveState(file));
        } catch (...) {
            impl_->handles.Drop(file);
            throw;
        }
        impl_->handles.Drop(file);
        ShipBlock b;
        b.name = v.state.name;
        b.class_name = v.state.class_name;
        for (const std::string &l : writer.lines) b.lines.push_back(ScenarioLine{0, l});
        out.ships.push_back(b);
        for (SimObserver *o : observers_) o->StateSaved(*this, v.state);
    }
    return ScenarioText(out);
}

void Simulation::SaveScenario(const std::string &path) { WriteOutput(path, SaveScenarioText()); }

// ==============================================================
// State
// ==============================================================

Vessel &Simulation::find(const std::string &name) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) throw BenchError("no vessel named " + name);
    return *it->second;
}

const Vessel &Simulation::find(const std::string &name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) throw BenchError("no vessel named " + name);
    return *it->second;
}

const VesselState &Simulation::vessel(const std::string &name) const { return find(name).state; }
VESSEL *Simulation::module_object(const std::string &name) const { return find(name).object; }

bool Simulation::has_vessel(const std::string &name) const { return by_name_.count(name) != 0; }

const VesselState &Simulation::vessel_at(size_t i) const { return vessels_.at(i)->state; }

std::vector<const VesselState *> Simulation::vessels() const {
    std::vector<const VesselState *> out;
    for (auto &v : vessels_) out.push_back(&v->state);
    return out;
}

}  // namespace vbench
