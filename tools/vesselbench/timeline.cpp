#include "timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "progress.h"
#include "text_table.h"
#include "vessel_parts.h"
#include "vesselbench/journal.h"

namespace vbcli {

using vbench::Event;
using vbench::Simulation;
using vbench::VesselState;
namespace json = vbench::json;

namespace {

const size_t MAX_NAME_WIDTH = 24;  // wider names push their line's text to the right
const int MAX_LAMP_COLOURS = 32;   // lamp sets are bit masks

std::string Field(const char *name, const std::string &json_value) {
    return std::string(",\"") + name + "\":" + json_value;
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// "1", "1 and 2", "1, 2 and 3"
std::string Enumerate(const std::vector<std::string> &items) {
    std::string out;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string JsonInts(const std::vector<int> &v) {
    std::vector<std::string> items;
    for (int i : v) items.push_back(json::Integer(i));
    return json::Array(items);
}

std::string JsonNumbers(const std::vector<double> &v) {
    std::vector<std::string> items;
    for (double d : v) items.push_back(json::Number(d));
    return json::Array(items);
}

std::string JsonStrings(const std::vector<std::string> &v) {
    std::vector<std::string> items;
    for (const std::string &s : v) items.push_back(json::String(s));
    return json::Array(items);
}

std::string Kg(const std::vector<double> &masses) {
    std::string out;
    for (size_t i = 0; i < masses.size(); i++) out += (i ? ", " : "") + Num(masses[i]);
    return out + " kg";
}

int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

std::string Words(const std::vector<std::string> &words) {
    std::string out;
    for (size_t i = 0; i < words.size(); i++) out += (i ? " " : "") + words[i];
    return out;
}

// Collects the lines about one vessel at one moment.
struct Teller {
    double time;
    int frame;
    const std::string &vessel;
    std::vector<Timeline::Line> &out;
    void operator()(const char *kind, std::string text, std::string fields) const {
        out.push_back(Timeline::Line{time, frame, vessel, kind, std::move(text), std::move(fields)});
    }
};

}  // namespace

struct Timeline::Tracked {
    bool begun = false;
    // The animations that show: those of the current releases' interface under it, else
    // the legacy sequences. Both kinds are told alike.
    bool current = false;

    // what the labels were made from
    size_t nthrusters = 0, ngroups = 0, nexhausts = 0, nstreams = 0, nanims = 0, ncomps = 0, ntanks = 0, nports = 0;

    // labels
    std::vector<std::string> thruster_groups;  // per thruster, "" if in no group
    std::vector<std::string> colours;          // lamp colours, in the order of their first lamp
    std::vector<int> lamp_colour;              // per flame: index into colours, or -1
    std::vector<std::string> flame_labels;
    std::vector<int> flame_label;  // per flame: index into flame_labels, or -1 for a lamp
    std::vector<int> flame_total;
    std::vector<std::string> stream_labels;
    std::vector<int> stream_label;
    std::vector<int> stream_total;
    std::vector<std::string> anim_names;
    std::vector<double> anim_top;  // a fall from above this is a restart, not a reversal

    // the state at the last look
    std::vector<double> anim;
    std::vector<int> anim_dir;  // +1 rising, -1 falling, 0 still
    std::vector<double> tank;
    std::vector<int> tank_trend;
    std::vector<double> max0;
    std::vector<std::string> port_other;
    std::vector<int> port_other_port;
    int attitude = 0;
    std::vector<int> flames_lit, streams_on, scratch;
    std::uint32_t lamps = 0;
    int lamps_frames = 0;  // frames the current lamp set has shown

    struct Flash {
        int last = -1;     // frame it last lit
        int interval = 0;  // frames between its last two flashes; 0 while unknown
    };
    std::map<std::uint32_t, Flash> flashes;

    template <class Animations>
    static size_t Components(const Animations &anims) {
        size_t n = 0;
        for (const auto &a : anims) n += a.components.size();
        return n;
    }
    size_t Components(const VesselState &s) const { return current ? Components(s.animations) : Components(s.anims); }
    size_t Animations(const VesselState &s) const { return current ? s.animations.size() : s.anims.size(); }
    double AnimState(const VesselState &s, size_t a) const { return current ? s.animations[a].state : s.anims[a].state; }

    bool SameShape(const VesselState &s) const {
        return nthrusters == s.thrusters.size() && ngroups == s.groups.size() && nexhausts == s.exhausts.size() &&
               nstreams == s.streams.size() && nanims == Animations(s) && ncomps == Components(s) &&
               ntanks == s.tanks.size() && nports == s.ports.size();
    }

    static int LabelIndex(std::vector<std::string> &labels, const std::string &label) {
        for (size_t i = 0; i < labels.size(); i++)
            if (labels[i] == label) return (int)i;
        labels.push_back(label);
        return (int)labels.size() - 1;
    }

    void Label(const VesselState &s) {
        nthrusters = s.thrusters.size();
        ngroups = s.groups.size();
        nexhausts = s.exhausts.size();
        nstreams = s.streams.size();
        nanims = Animations(s);
        ncomps = Components(s);
        ntanks = s.tanks.size();
        nports = s.ports.size();

        PartLabels parts = LabelParts(s);
        thruster_groups = parts.thruster;
        colours.clear();
        flame_labels.clear();
        lamp_colour.assign(s.exhausts.size(), -1);
        flame_label.assign(s.exhausts.size(), -1);
        for (size_t i = 0; i < s.exhausts.size(); i++) {
            if (parts.lamp[i]) {
                int c = LabelIndex(colours, parts.flame[i]);
                lamp_colour[i] = c < MAX_LAMP_COLOURS ? c : -1;
            } else {
                flame_label[i] = LabelIndex(flame_labels, parts.flame[i]);
            }
        }
        flame_total.assign(flame_labels.size(), 0);
        for (int l : flame_label)
            if (l >= 0) flame_total[l]++;
        stream_labels.clear();
        stream_label.assign(s.streams.size(), -1);
        for (size_t i = 0; i < s.streams.size(); i++) stream_label[i] = LabelIndex(stream_labels, parts.stream[i]);
        stream_total.assign(stream_labels.size(), 0);
        for (int l : stream_label) stream_total[l]++;

        anim_names.clear();
        anim_top.clear();
        if (current)
            LabelAnimations(s.animations);
        else
            LabelAnimations(s.anims);
    }

    template <class Animations>
    void LabelAnimations(const Animations &anims) {
        for (size_t a = 0; a < anims.size(); a++) {
            std::vector<std::string> groups;
            double top = anims[a].components.empty() ? 1.0 : -HUGE_VAL;
            for (const auto &c : anims[a].components) {
                for (UINT g : c.groups) groups.push_back(std::to_string(g));
                top = std::max(top, std::max(c.state0, c.state1));
            }
            std::string name = "animation " + std::to_string(a);
            if (!groups.empty()) name += " (mesh groups " + Enumerate(groups) + ")";
            anim_names.push_back(name);
            anim_top.push_back(top);
        }
    }

    bool Lit(const VesselState &s, int thruster) const {
        return s.fires(thruster);
    }

    template <class Items>
    void Count(std::vector<int> &out, size_t nlabels, const std::vector<int> &label_of, const Items &items,
               const VesselState &s) const {
        out.assign(nlabels, 0);
        for (size_t i = 0; i < items.size(); i++)
            if (label_of[i] >= 0 && Lit(s, items[i].thruster)) out[label_of[i]]++;
    }

    std::uint32_t LampMask(const VesselState &s) const {
        std::uint32_t mask = 0;
        for (size_t i = 0; i < s.exhausts.size(); i++)
            if (lamp_colour[i] >= 0 && Lit(s, s.exhausts[i].thruster)) mask |= 1u << lamp_colour[i];
        return mask;
    }

    std::vector<std::string> Colours(std::uint32_t mask) const {
        std::vector<std::string> out;
        for (size_t c = 0; c < colours.size() && c < (size_t)MAX_LAMP_COLOURS; c++)
            if (mask & (1u << c)) out.push_back(colours[c]);
        return out;
    }

    void Baseline(const VesselState &s) {
        Label(s);
        anim.clear();
        for (size_t a = 0; a < Animations(s); a++) anim.push_back(AnimState(s, a));
        anim_dir.assign(anim.size(), 0);
        tank.clear();
        for (const vbench::Tank &t : s.tanks) tank.push_back(t.mass);
        tank_trend.assign(tank.size(), 0);
        max0.clear();
        for (const vbench::Thruster &t : s.thrusters) max0.push_back(t.max0);
        port_other.clear();
        port_other_port.clear();
        for (const vbench::DockPort &p : s.ports) {
            port_other.push_back(p.other);
            port_other_port.push_back(p.other_port);
        }
        attitude = s.attitude_mode;
        Count(flames_lit, flame_labels.size(), flame_label, s.exhausts, s);
        Count(streams_on, stream_labels.size(), stream_label, s.streams, s);
        lamps = LampMask(s);
        lamps_frames = 1;
        flashes.clear();
        begun = true;
    }

    // What can change between frames too: docking, attitude mode, flames and streams.

    void TellDocking(const VesselState &s, const Teller &say) {
        for (size_t p = 0; p < s.ports.size(); p++) {
            const vbench::DockPort &port = s.ports[p];
            if (port.other == port_other[p] && port.other_port == port_other_port[p]) continue;
            std::string here = "port " + std::to_string(p);
            if (!port_other[p].empty())
                say("undock", "undocked: " + here + " from " + port_other[p] + " port " + std::to_string(port_other_port[p]),
                    Field("port", json::Integer(p)) + Field("other", json::String(port_other[p])) +
                        Field("other_port", json::Integer(port_other_port[p])));
            if (!port.other.empty())
                say("dock", "docked: " + here + " to " + port.other + " port " + std::to_string(port.other_port),
                    Field("port", json::Integer(p)) + Field("other", json::String(port.other)) +
                        Field("other_port", json::Integer(port.other_port)));
            port_other[p] = port.other;
            port_other_port[p] = port.other_port;
        }
    }

    void TellAttitude(const VesselState &s, const Teller &say) {
        if (s.attitude_mode == attitude) return;
        say("attitude", "attitude mode " + AttitudeModeName(s.attitude_mode) + ", was " + AttitudeModeName(attitude),
            Field("mode", json::Integer(s.attitude_mode)) + Field("was", json::Integer(attitude)));
        attitude = s.attitude_mode;
    }

    void TellFlames(const VesselState &s, const Teller &say) {
        Count(scratch, flame_labels.size(), flame_label, s.exhausts, s);
        for (size_t l = 0; l < scratch.size(); l++) {
            int now = scratch[l], was = flames_lit[l];
            if (now == was) continue;
            const std::string &label = flame_labels[l];
            std::string text = now == 0   ? label + " flames off"
                               : was == 0 ? label + " flames on (" + std::to_string(now) + ")"
                                          : label + " flames: " + std::to_string(now) + " of " +
                                                std::to_string(flame_total[l]) + " lit";
            say("flames", text,
                Field("label", json::String(label)) + Field("lit", json::Integer(now)) + Field("of", json::Integer(flame_total[l])));
        }
        flames_lit.swap(scratch);
    }

    void TellStreams(const VesselState &s, const Teller &say) {
        Count(scratch, stream_labels.size(), stream_label, s.streams, s);
        for (size_t l = 0; l < scratch.size(); l++) {
            int now = scratch[l], was = streams_on[l];
            if (now == was) continue;
            const std::string &label = stream_labels[l];
            std::string what = label == "contrails" ? label : label + " exhaust streams";
            std::string text = now == 0   ? what + " stop"
                               : was == 0 ? what + " start (" + std::to_string(now) + (now == 1 ? " stream)" : " streams)")
                                          : what + ": " + std::to_string(now) + " of " + std::to_string(stream_total[l]) +
                                                " running";
            say("streams", text,
                Field("label", json::String(label)) + Field("running", json::Integer(now)) +
                    Field("of", json::Integer(stream_total[l])));
        }
        streams_on.swap(scratch);
    }

    // What moves only while frames run.

    // New ratings, one line for each change from one value to another.
    void TellRatings(const VesselState &s, const Teller &say) {
        struct Rerating {
            double was, now;
            std::vector<int> thrusters;
            std::vector<std::string> groups;
        };
        std::vector<Rerating> reratings;
        for (size_t i = 0; i < s.thrusters.size(); i++) {
            double now = s.thrusters[i].max0, was = max0[i];
            if (Same(now, was)) continue;
            max0[i] = now;
            Rerating *r = nullptr;
            for (Rerating &x : reratings)
                if (Same(x.was, was) && Same(x.now, now)) r = &x;
            if (!r) {
                reratings.push_back(Rerating{was, now, {}, {}});
                r = &reratings.back();
            }
            r->thrusters.push_back((int)i + 1);
            std::string g = thruster_groups[i].empty() ? "no group" : thruster_groups[i];
            if (std::find(r->groups.begin(), r->groups.end(), g) == r->groups.end()) r->groups.push_back(g);
        }
        for (const Rerating &r : reratings) {
            std::string who = r.thrusters.size() == 1 ? "thruster:" + std::to_string(r.thrusters[0])
                                                      : std::to_string(r.thrusters.size()) + " thrusters";
            std::string groups;
            for (size_t i = 0; i < r.groups.size(); i++) groups += (i ? ", " : "") + r.groups[i];
            say("rating", who + " (" + groups + ") rated " + Num(r.now) + " N, was " + Num(r.was) + " N",
                Field("thrusters", JsonInts(r.thrusters)) + Field("groups", JsonStrings(r.groups)) +
                    Field("max0", json::Number(r.now)) + Field("was", json::Number(r.was)));
        }
    }

    // Tanks emptied, filled to capacity, starting to drain or fill, settling: one line
    // for all tanks with the same change.
    void TellTanks(const VesselState &s, const Teller &say) {
        enum { EMPTIED, FILLED, DRAINING, FILLING, STEADY, CHANGES };
        const char *const NAMES[CHANGES] = {"emptied", "filled", "draining", "filling", "steady"};
        std::vector<int> tanks_of[CHANGES];
        std::vector<double> mass_of[CHANGES];
        for (size_t i = 0; i < s.tanks.size(); i++) {
            double now = s.tanks[i].mass, was = tank[i];
            int &trend = tank_trend[i];
            int change = CHANGES;
            if (Same(now, was)) {
                if (trend != 0) change = STEADY;
                trend = 0;
            } else if (now <= 0) {
                change = EMPTIED;
                trend = 0;
            } else if (now >= s.tanks[i].max_mass) {
                change = FILLED;
                trend = 0;
            } else {
                int d = Sign(now - was);
                if (d != trend) change = d < 0 ? DRAINING : FILLING;
                trend = d;
            }
            if (change != CHANGES) {
                tanks_of[change].push_back((int)i + 1);
                mass_of[change].push_back(change == DRAINING || change == FILLING ? was : now);
            }
            tank[i] = now;
        }
        for (int c = 0; c < CHANGES; c++) {
            if (tanks_of[c].empty()) continue;
            std::vector<std::string> numbers;
            for (int n : tanks_of[c]) numbers.push_back(std::to_string(n));
            std::string who = (numbers.size() == 1 ? "tank " : "tanks ") + Enumerate(numbers);
            std::string text = c == EMPTIED    ? who + " emptied"
                               : c == FILLED   ? who + " filled to capacity (" + Kg(mass_of[c]) + ")"
                               : c == DRAINING ? who + " draining from " + Kg(mass_of[c])
                               : c == FILLING  ? who + " filling from " + Kg(mass_of[c])
                                               : who + " steady at " + Kg(mass_of[c]);
            say("tanks", text,
                Field("change", json::String(NAMES[c])) + Field("tanks", JsonInts(tanks_of[c])) +
                    Field("mass", JsonNumbers(mass_of[c])));
        }
    }

    // A lamp set that flashes at a steady interval is told twice, then only when the
    // interval changes or a flash is missed.
    void TellLamps(const VesselState &s, int frame, const Teller &say) {
        std::uint32_t mask = LampMask(s);
        if (mask != lamps) {
            if (mask != 0) {
                std::vector<std::string> lit = Colours(mask);
                Flash &f = flashes[mask];
                if (f.last < 0) {
                    say("lamps", "lamps lit: " + Words(lit), Field("lit", JsonStrings(lit)));
                } else if (frame - f.last != f.interval) {
                    int interval = frame - f.last;
                    std::string text = "lamps lit: " + Words(lit) + ", again after " + std::to_string(interval) + " frames";
                    if (f.interval > 0) text += " (was every " + std::to_string(f.interval) + ")";
                    text += "; not told again while they keep this interval";
                    say("lamps", text, Field("lit", JsonStrings(lit)) + Field("every", json::Integer(interval)));
                    f.interval = interval;
                }
                f.last = frame;
            } else if (lamps_frames > 1) {
                say("lamps", "lamps dark", Field("lit", "[]"));
            }
            lamps = mask;
            lamps_frames = 1;
        } else {
            lamps_frames++;
        }
        for (auto &kv : flashes) {
            Flash &f = kv.second;
            if (f.interval == 0 || frame <= f.last + f.interval) continue;
            std::vector<std::string> missed = Colours(kv.first);
            say("lamps", "lamps " + Words(missed) + " missed a flash (due every " + std::to_string(f.interval) + " frames)",
                Field("missed", JsonStrings(missed)) + Field("every", json::Integer(f.interval)));
            f.interval = 0;
        }
    }

    void TellAnimations(const VesselState &s, const Teller &say) {
        for (size_t a = 0; a < Animations(s); a++) {
            double now = AnimState(s, a), was = anim[a];
            auto seq = [a] { return Field("seq", json::Integer(a)); };
            if (!Same(now, was)) {
                int dir = now > was ? 1 : -1;
                if (dir < 0 && was > anim_top[a]) dir = 1;  // restarted from its low end
                const char *way = dir > 0 ? "rising" : "falling";
                if (anim_dir[a] == 0)
                    say("anim", anim_names[a] + " starts " + way + " from " + Num(was),
                        seq() + Field("change", "\"start\"") + Field("from", json::Number(was)) +
                            Field("state", json::Number(now)) + Field("direction", json::String(way)));
                else if (dir != anim_dir[a])
                    say("anim", "animation " + std::to_string(a) + " turns back at " + Num(was) + ", " + way,
                        seq() + Field("change", "\"reverse\"") + Field("from", json::Number(was)) +
                            Field("state", json::Number(now)) + Field("direction", json::String(way)));
                anim_dir[a] = dir;
            } else if (anim_dir[a] != 0) {
                say("anim", "animation " + std::to_string(a) + " stops at " + Num(now),
                    seq() + Field("change", "\"stop\"") + Field("state", json::Number(now)));
                anim_dir[a] = 0;
            }
            anim[a] = now;
        }
    }
};

Timeline::Timeline(std::FILE *out, bool json) : out_(out), json_(json) {}

Timeline::~Timeline() = default;

void Timeline::Begin(const Simulation &sim) {
    if (begun_) return;
    begun_ = true;
    name_width_ = 0;
    for (const VesselState *v : sim.vessels()) name_width_ = std::max(name_width_, v->name.size());
    name_width_ = std::min(name_width_, MAX_NAME_WIDTH);
    for (const Line &l : held_) Write(l);
    held_.clear();
    std::vector<const VesselState *> vessels = sim.vessels();
    while (tracked_.size() < vessels.size()) tracked_.emplace_back(new Tracked);
    for (size_t i = 0; i < vessels.size(); i++) {
        tracked_[i]->current = sim.draws_current_animations();
        tracked_[i]->Baseline(*vessels[i]);
    }
}

void Timeline::Emit(Line line) {
    if (begun_)
        Write(line);
    else
        held_.push_back(std::move(line));
}

void Timeline::Write(const Line &l) {
    if (progress_) progress_->Clear();
    std::string text;
    if (json_) {
        text = "{\"time\":" + json::Number(l.time) + ",\"frame\":" + json::Integer(l.frame) +
               ",\"vessel\":" + (l.vessel.empty() ? json::Null() : json::String(l.vessel)) +
               ",\"kind\":" + json::String(l.kind) + ",\"text\":" + json::String(l.text) + l.fields + "}\n";
    } else if (l.vessel.empty()) {
        text = l.text + "\n";
    } else {
        char time[32];
        std::snprintf(time, sizeof time, "%9.3f", l.time);
        std::string name = l.vessel;
        if (name.size() < name_width_) name.append(name_width_ - name.size(), ' ');
        text = std::string(time) + "  " + name + "  " + l.text + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), out_);
}

void Timeline::Summary(const Simulation &sim, const char *kind, const std::string &text, const std::string &fields) {
    Line l;
    l.time = sim.sim_time();
    l.frame = sim.frame();
    l.kind = kind;
    l.text = text;
    l.fields = fields;
    Emit(std::move(l));
}

void Timeline::VesselCreated(const Simulation &sim, const VesselState &v) {
    Emit(Line{sim.sim_time(), sim.frame(), v.name, "created",
              "created: class " + v.class_name + (v.module.empty() ? ", no module" : ", module " + v.module),
              Field("class", json::String(v.class_name)) + Field("module", json::String(v.module))});
}

void Timeline::StateLoaded(const Simulation &sim, const VesselState &v) {
    Emit(Line{sim.sim_time(), sim.frame(), v.name, "loaded", "state loaded from the scenario", ""});
}

void Timeline::StateSaved(const Simulation &sim, const VesselState &v) {
    Emit(Line{sim.sim_time(), sim.frame(), v.name, "saved", "state saved", ""});
}

void Timeline::KeyEvent(const Simulation &, const VesselState &v, DWORD key, bool down, int result) {
    keys_.push_back(KeyResult{v.name, key, down, result});
}

void Timeline::FlushKeys(const Simulation &sim, const Event *e) {
    if (keys_.empty()) return;
    auto verdict = [](int r) { return r ? "taken" : "passed on"; };
    if (e && e->action == Event::Action::Key && keys_.size() == 2 && keys_[0].down && !keys_[1].down &&
        keys_[0].vessel == e->vessel && keys_[1].vessel == e->vessel) {
        Emit(Line{sim.sim_time(), sim.frame(), e->vessel, "key",
                  "key " + e->chord.text + ": press " + verdict(keys_[0].result) + ", release " +
                      verdict(keys_[1].result),
                  Field("key", json::String(e->chord.text)) + Field("code", json::Integer(keys_[0].key)) +
                      Field("press", json::Bool(keys_[0].result != 0)) +
                      Field("release", json::Bool(keys_[1].result != 0))});
    } else {
        for (const KeyResult &k : keys_) {
            bool named = e && e->vessel == k.vessel && e->chord.key == k.key &&
                         (e->action == Event::Action::Press || e->action == Event::Action::Release);
            std::string name = named ? e->chord.text : vbench::KeyName(k.key);
            Emit(Line{sim.sim_time(), sim.frame(), k.vessel, "key",
                      "key " + name + (k.down ? " pressed: " : " released: ") + verdict(k.result),
                      Field("key", json::String(name)) + Field("code", json::Integer(k.key)) +
                          Field(k.down ? "press" : "release", json::Bool(k.result != 0))});
        }
    }
    keys_.clear();
}

void Timeline::EventApplied(const Simulation &sim, const Event &e) {
    FlushKeys(sim, &e);
    auto input = [&](const std::string &text, const std::string &fields) {
        Emit(Line{sim.sim_time(), sim.frame(), e.vessel, "input", text, fields});
    };
    switch (e.action) {
    case Event::Action::Airspeed:
        input("airspeed set to " + Num(e.value) + " m/s", Field("action", "\"airspeed\"") + Field("value", json::Number(e.value)));
        break;
    case Event::Action::Thrust:
        input(std::string("thrust ") + vbench::GroupTypeName(e.group) + " set to " + Num(e.value),
              Field("action", "\"thrust\"") + Field("group", json::String(vbench::GroupTypeName(e.group))) +
                  Field("value", json::Number(e.value)));
        break;
    case Event::Action::Dt:
        input("step length set to " + Num(e.value) + " s", Field("action", "\"dt\"") + Field("value", json::Number(e.value)));
        break;
    default:  // keys are told above, docking by the change it makes
        break;
    }
    Check(sim, false);
}

void Timeline::FrameDone(const Simulation &sim) {
    FlushKeys(sim, nullptr);
    Check(sim, true);
}

void Timeline::Check(const Simulation &sim, bool frame_end) {
    if (!begun_) Begin(sim);
    std::vector<const VesselState *> vessels = sim.vessels();
    while (tracked_.size() < vessels.size()) tracked_.emplace_back(new Tracked);
    for (size_t i = 0; i < vessels.size(); i++) {
        const VesselState &s = *vessels[i];
        Tracked &t = *tracked_[i];
        t.current = sim.draws_current_animations();
        if (!t.begun || !t.SameShape(s)) {
            t.Baseline(s);  // new, or its parts changed: what it is now is where it starts
            continue;
        }
        Teller say{sim.sim_time(), sim.frame(), s.name, told_};
        t.TellDocking(s, say);
        t.TellAttitude(s, say);
        t.TellFlames(s, say);
        t.TellStreams(s, say);
        if (!frame_end) continue;
        t.TellRatings(s, say);
        t.TellTanks(s, say);
        t.TellLamps(s, sim.frame(), say);
        t.TellAnimations(s, say);
    }
    for (Line &l : told_) Emit(std::move(l));
    told_.clear();
}

}  // namespace vbcli
