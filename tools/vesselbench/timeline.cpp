#include "timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>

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
const int NEVER = INT_MAX;         // a frame that never comes
const size_t TIME_WIDTH = 9;       // characters of a line's time, 3 of them decimals
const size_t AHEAD = 8;            // vessels between a look and the request for what it reads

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

// A list of thruster numbers, as the simulator or the timeline keeps it.
struct Thrusters {
    const int *first;
    size_t count;
    template <class List>
    explicit Thrusters(const List &l) : first(l.data()), count(l.size()) {}
    size_t size() const { return count; }
    int operator[](size_t i) const { return first[i]; }
    const int *begin() const { return first; }
    const int *end() const { return first + count; }
};

// Asks the processor for the cache line at `p` ahead of its use; never faults.
inline void Prefetch(const void *p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// A list that holds up to N values within itself and more on the heap, so that a record
// whose lists are short is read without looking elsewhere.
template <class T, size_t N>
class ShortList {
public:
    size_t size() const { return size_; }
    T *data() { return on_heap_ ? heap_.data() : held_; }
    const T *data() const { return on_heap_ ? heap_.data() : held_; }
    T &operator[](size_t i) { return data()[i]; }
    const T &operator[](size_t i) const { return data()[i]; }

    void resize(size_t n, T value = T()) {
        if (n > N && !on_heap_) {
            heap_.assign(held_, held_ + size_);
            on_heap_ = true;
        }
        if (on_heap_)
            heap_.resize(n, value);
        else
            std::fill(held_ + std::min(n, size_), held_ + n, value);
        size_ = n;
    }
    void assign(size_t n, T value) {
        resize(0);
        resize(n, value);
    }
    template <class It>
    void append(It first, It last) {
        size_t at = size_;
        resize(size_ + (size_t)std::distance(first, last));
        std::copy(first, last, data() + at);
    }

private:
    T held_[N] = {};
    size_t size_ = 0;
    bool on_heap_ = false;
    std::vector<T> heap_;
};

// The time as printf's "%9.3f" gives it.
void AppendTime(std::string &out, double t) {
    char buf[400];
    std::to_chars_result r{buf, std::errc::value_too_large};
    if (std::isfinite(t)) r = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed, 3);
    size_t n = r.ec == std::errc() ? (size_t)(r.ptr - buf) : (size_t)std::snprintf(buf, sizeof buf, "%.3f", t);
    n = std::min(n, sizeof buf - 1);
    if (n < TIME_WIDTH) out.append(TIME_WIDTH - n, ' ');
    out.append(buf, n);
}

std::string Words(const std::vector<std::string> &words) {
    std::string out;
    for (size_t i = 0; i < words.size(); i++) out += (i ? " " : "") + words[i];
    return out;
}

// Collects the lines about one vessel at one moment. A line's JSON members are made only
// for JSON output: `fields` is called for them.

}  // namespace

// The tables of what each thruster lights, one for each distinct table among the vessels
// looked at last (a fleet has a few classes).
using LightTable = std::vector<int>;
struct Timeline::LightTables {
    static const size_t KEPT = 16;
    std::vector<std::shared_ptr<const LightTable>> tables;  // the latest last
    std::shared_ptr<const LightTable> Share(LightTable table) {
        for (size_t i = tables.size(); i-- > 0;)
            if (*tables[i] == table) return tables[i];
        if (tables.size() == KEPT) tables.erase(tables.begin());
        tables.push_back(std::make_shared<const LightTable>(std::move(table)));
        return tables.back();
    }
};

struct Timeline::Teller {
    double time;
    int frame;
    const std::string *vessel;
    bool json;
    std::vector<Timeline::Line> &out;
    template <class Fields>
    void operator()(const char *kind, std::string text, const Fields &fields) const {
        out.push_back(Timeline::Line{time, frame, *vessel, kind, std::move(text), json ? fields() : std::string()});
    }
};

// What the timeline remembers of a vessel. A look at a vessel whose parts are as they were
// reads the members up to `ints` (five cache lines, the two lists within them unless they
// are long), and of the vessel its counts, modes, animation states, tanks, ports and
// firing thrusters; the rest is read only when one of those changed.
struct alignas(64) Timeline::Tracked {
    struct Flash {
        std::uint32_t lamps = 0;  // the lamp set
        int last = -1;     // frame it last lit
        int interval = 0;  // frames between its last two flashes; 0 while unknown
    };

    // what the labels were made from
    std::uint32_t nthrusters = 0, ngroups = 0, nexhausts = 0, nstreams = 0, nanims = 0, ncomps = 0, ntanks = 0, nports = 0;
    unsigned parts_counted = 0;  // the vessel's parts_changes when these were counted
    unsigned dock_changes = 0;   // its dock_changes at the last look
    bool begun = false;
    // The animations that show: those of the current releases' interface under it, else
    // the legacy sequences. Both kinds are told alike.
    bool current = false;
    // Flames, streams and lamps are counted again only when the firing thrusters changed
    // since the last look.
    bool lit_changed = true;
    // A flame or a stream was lit or put out since they were last told (a lamp alone
    // changes neither).
    bool flames_moved = true, streams_moved = true;
    bool lamps_stale = true;  // lit changed since the lamps were last looked at

    // the state at the last look
    int attitude = 0;
    unsigned rating_changes = 0;  // the vessel's count at the last look at the ratings
    std::uint32_t lamps = 0;
    int lamps_frames = 0;   // frames the current lamp set has shown
    int flash_due = NEVER;  // the first frame at which a lamp set that flashes steadily is late
    // Per animation its state, then per tank its mass.
    ShortList<double, 6> reals;
    // Per animation its direction (+1 rising, -1 falling, 0 still), per tank its trend (+1
    // filling, -1 draining, 0 steady), per port the other vessel's port and the length of
    // its name; then the thrusters that fire, ascending.
    ShortList<int, 20> ints;

    std::vector<std::string> port_other;  // per port the vessel docked there; empty while free

    // What the firing thrusters light, kept up to date as thrusters start and stop firing:
    // per flame label the flames lit, per stream label the streams running, per lamp
    // colour the lamps lit.
    std::vector<int> flames_now, streams_now, lamps_now;
    std::vector<int> flames_lit, streams_on;  // as last told
    std::vector<int> firing_now;
    std::vector<double> max0;
    std::vector<Flash> flashes;  // ascending by lamp set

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

    // What each thruster lights, a table that every vessel whose parts give the same shares
    // (so that it stays in the processor's caches): for thruster t, parts t[from] up to
    // t[from + 1] of the parts that follow the nthrusters + 1 numbers `from`, each part a
    // kind and an index into flames_now, lamps_now or streams_now. A flame, lamp or stream
    // keeps the thruster it was made for.
    enum PartKind { FLAME, LAMP, STREAM };
    std::shared_ptr<const LightTable> light_table;

    double &anim_state(size_t a) { return reals[a]; }
    double &tank_mass(size_t i) { return reals[nanims + i]; }
    int &anim_dir(size_t a) { return ints[a]; }
    int &tank_trend(size_t i) { return ints[nanims + i]; }
    int &other_port(size_t p) { return ints[nanims + ntanks + 2 * p]; }
    int &other_length(size_t p) { return ints[nanims + ntanks + 2 * p + 1]; }
    size_t firing_from() const { return (size_t)nanims + ntanks + 2 * (size_t)nports; }

    template <class Animations>
    static size_t Components(const Animations &anims) {
        size_t n = 0;
        for (const auto &a : anims) n += a.components.size();
        return n;
    }
    size_t Components(const VesselState &s) const { return current ? Components(s.animations) : Components(s.anims); }
    size_t Animations(const VesselState &s) const { return current ? s.animations.size() : s.anims.size(); }
    double AnimState(const VesselState &s, size_t a) const { return current ? s.animations[a].state : s.anims[a].state; }

    // No part added since the count: the simulator counts additions, and the lists that
    // sit beside the counter are checked as well.
    bool SameShape(const VesselState &s) const {
        return parts_counted == s.parts_changes && nthrusters == s.thrusters.size() && ntanks == s.tanks.size();
    }

    static int LabelIndex(std::vector<std::string> &labels, const std::string &label) {
        for (size_t i = 0; i < labels.size(); i++)
            if (labels[i] == label) return (int)i;
        labels.push_back(label);
        return (int)labels.size() - 1;
    }

    void Label(const VesselState &s, LightTables &tables) {
        parts_counted = s.parts_changes;
        nthrusters = (std::uint32_t)s.thrusters.size();
        ngroups = (std::uint32_t)s.groups.size();
        nexhausts = (std::uint32_t)s.exhausts.size();
        nstreams = (std::uint32_t)s.streams.size();
        nanims = (std::uint32_t)Animations(s);
        ncomps = (std::uint32_t)Components(s);
        ntanks = (std::uint32_t)s.tanks.size();
        nports = (std::uint32_t)s.ports.size();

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
        TableLights(s, tables);
    }

    void TableLights(const VesselState &s, LightTables &tables) {
        std::vector<std::pair<int, std::pair<int, int>>> of;  // (thruster, part)
        auto add = [&](int thruster, PartKind kind, int index) {
            if (index >= 0 && thruster >= 0 && thruster < (int)nthrusters) of.push_back({thruster, {kind, index}});
        };
        for (size_t i = 0; i < s.exhausts.size(); i++) {
            add(s.exhausts[i].thruster, FLAME, flame_label[i]);
            add(s.exhausts[i].thruster, LAMP, lamp_colour[i]);
        }
        for (size_t i = 0; i < s.streams.size(); i++) add(s.streams[i].thruster, STREAM, stream_label[i]);
        std::stable_sort(of.begin(), of.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        LightTable table((size_t)nthrusters + 1, 0);
        for (const auto &tp : of) table[tp.first + 1]++;
        for (size_t t = 0; t < nthrusters; t++) table[t + 1] += table[t];
        for (const auto &tp : of) table.insert(table.end(), {tp.second.first, tp.second.second});
        light_table = tables.Share(std::move(table));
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

    // As VesselState::fires, from the thrusters whose level is above 0: those of them
    // whose tank is not empty. While no tank is empty, those are all of them, and the
    // thrusters themselves need not be read.
    void Look(const VesselState &s) {
        const Thrusters now = SomeEmpty(s) ? Fed(s) : Thrusters(s.burning);
        lit_changed = !SameFiring(now);
        if (lit_changed) Relight(now);
        lamps_stale = lamps_stale || lit_changed;
    }

    // The first look: no thruster was firing before it.
    void FirstLook(const VesselState &s) {
        ints.resize(firing_from());
        flames_now.assign(flame_labels.size(), 0);
        streams_now.assign(stream_labels.size(), 0);
        lamps_now.assign(std::min(colours.size(), (size_t)MAX_LAMP_COLOURS), 0);
        Relight(SomeEmpty(s) ? Fed(s) : Thrusters(s.burning));
        lit_changed = true;
        lamps_stale = true;
    }

    // The burning thrusters that fire (VesselState::fires): those whose tank is not empty.
    Thrusters Fed(const VesselState &s) {
        firing_now.clear();
        for (int i : s.burning)
            if (s.fires(i)) firing_now.push_back(i);
        return Thrusters(firing_now);
    }

    static bool SomeEmpty(const VesselState &s) {
        for (const vbench::Tank &t : s.tanks)
            if (t.mass <= 0) return true;
        return false;
    }

    bool SameFiring(Thrusters now) const {
        const size_t from = firing_from();
        if (now.size() != ints.size() - from) return false;
        const int *was = ints.data() + from;
        for (size_t i = 0; i < now.size(); i++)
            if (now[i] != was[i]) return false;
        return true;
    }

    // From `firing` to `now`: only the thrusters that started or stopped change what is lit.
    // Both lists ascend, so one walk through them finds those.
    void Relight(Thrusters now) {
        const int n = (int)nthrusters;
        const size_t from = firing_from();
        const int *was = ints.data() + from;
        const size_t nwas = ints.size() - from;
        size_t a = 0, b = 0;
        while (a < nwas || b < now.size()) {
            int change, i;
            if (b == now.size() || (a < nwas && was[a] < now[b]))
                change = -1, i = was[a++];  // stopped
            else if (a == nwas || now[b] < was[a])
                change = +1, i = now[b++];  // started
            else {
                a++, b++;  // fires still
                continue;
            }
            if (i >= 0 && i < n) Light(i, change);
        }
        ints.resize(from);
        ints.append(now.begin(), now.end());
    }

    void Light(int thruster, int change) {
        const int *from = light_table->data(), *parts = from + nthrusters + 1;
        for (int k = from[thruster]; k < from[thruster + 1]; k++) {
            int kind = parts[2 * k], index = parts[2 * k + 1];
            (kind == FLAME ? flames_now : kind == LAMP ? lamps_now : streams_now)[index] += change;
            flames_moved = flames_moved || kind == FLAME;
            streams_moved = streams_moved || kind == STREAM;
        }
    }

    std::uint32_t LampMask() const {
        std::uint32_t mask = 0;
        for (size_t c = 0; c < lamps_now.size(); c++)
            if (lamps_now[c] > 0) mask |= 1u << c;
        return mask;
    }

    std::vector<std::string> Colours(std::uint32_t mask) const {
        std::vector<std::string> out;
        for (size_t c = 0; c < colours.size() && c < (size_t)MAX_LAMP_COLOURS; c++)
            if (mask & (1u << c)) out.push_back(colours[c]);
        return out;
    }

    void Baseline(const VesselState &s, LightTables &tables) {
        Label(s, tables);
        reals.assign((size_t)nanims + ntanks, 0);
        ints.assign(firing_from(), 0);
        FirstLook(s);
        for (size_t a = 0; a < nanims; a++) anim_state(a) = AnimState(s, a);
        for (size_t i = 0; i < ntanks; i++) tank_mass(i) = s.tanks[i].mass;
        max0.clear();
        for (const vbench::Thruster &t : s.thrusters) max0.push_back(t.max0);
        port_other.resize(nports);
        for (size_t p = 0; p < nports; p++) Dock(p, s.ports[p]);
        attitude = s.attitude_mode;
        rating_changes = s.rating_changes;
        dock_changes = s.dock_changes;
        flames_lit = flames_now;
        streams_on = streams_now;
        flames_moved = streams_moved = false;
        lamps = LampMask();
        lamps_stale = false;
        lamps_frames = 1;
        flashes.clear();
        flash_due = NEVER;
        begun = true;
    }

    // Whether there is nothing to tell of the ports, the tanks, the lamps.
    // (The name of the vessel docked at a port is read only while one is.)
    bool PortsAsBefore(const VesselState &s) const {
        const int *was = ints.data() + nanims + ntanks;
        for (size_t p = 0; p < nports; p++, was += 2) {
            const vbench::DockPort &now = s.ports[p];
            if (now.other_port != was[0] || now.other.size() != (size_t)was[1]) return false;
            if (!now.other.empty() && now.other != port_other[p]) return false;
        }
        return true;
    }
    bool TanksSteady(const VesselState &s) const {
        const vbench::Tank *now = s.tanks.data();
        const double *mass = reals.data() + nanims;
        const int *trend = ints.data() + nanims;
        for (size_t i = 0; i < ntanks; i++)
            if (now[i].mass != mass[i] || trend[i] != 0) return false;
        return true;
    }
    void Dock(size_t p, const vbench::DockPort &now) {
        port_other[p] = now.other;
        other_port(p) = now.other_port;
        other_length(p) = (int)std::min(now.other.size(), (size_t)INT_MAX);
    }
    bool LampsAsBefore(int frame) const { return !lamps_stale && frame <= flash_due; }

    // What can change between frames too: docking, attitude mode, flames and streams.

    void TellDocking(const VesselState &s, const Teller &say) {
        for (size_t p = 0; p < s.ports.size(); p++) {
            const vbench::DockPort &now = s.ports[p];
            const std::string &was = port_other[p];
            const int was_port = other_port(p);
            if (now.other == was && now.other_port == was_port) continue;
            std::string here = "port " + std::to_string(p);
            if (!was.empty())
                say("undock", "undocked: " + here + " from " + was + " port " + std::to_string(was_port), [&] {
                    return Field("port", json::Integer(p)) + Field("other", json::String(was)) +
                           Field("other_port", json::Integer(was_port));
                });
            if (!now.other.empty())
                say("dock", "docked: " + here + " to " + now.other + " port " + std::to_string(now.other_port), [&] {
                    return Field("port", json::Integer(p)) + Field("other", json::String(now.other)) +
                           Field("other_port", json::Integer(now.other_port));
                });
            Dock(p, now);
        }
    }

    void TellAttitude(const VesselState &s, const Teller &say) {
        if (s.attitude_mode == attitude) return;
        say("attitude", "attitude mode " + AttitudeModeName(s.attitude_mode) + ", was " + AttitudeModeName(attitude),
            [&] { return Field("mode", json::Integer(s.attitude_mode)) + Field("was", json::Integer(attitude)); });
        attitude = s.attitude_mode;
    }

    void TellFlames(const Teller &say) {
        for (size_t l = 0; l < flames_now.size(); l++) {
            int now = flames_now[l], was = flames_lit[l];
            if (now == was) continue;
            flames_lit[l] = now;
            const std::string &label = flame_labels[l];
            std::string text = now == 0   ? label + " flames off"
                               : was == 0 ? label + " flames on (" + std::to_string(now) + ")"
                                          : label + " flames: " + std::to_string(now) + " of " +
                                                std::to_string(flame_total[l]) + " lit";
            say("flames", text, [&] {
                return Field("label", json::String(label)) + Field("lit", json::Integer(now)) +
                       Field("of", json::Integer(flame_total[l]));
            });
        }
    }

    void TellStreams(const Teller &say) {
        for (size_t l = 0; l < streams_now.size(); l++) {
            int now = streams_now[l], was = streams_on[l];
            if (now == was) continue;
            streams_on[l] = now;
            const std::string &label = stream_labels[l];
            std::string what = label == "contrails" ? label : label + " exhaust streams";
            std::string text = now == 0   ? what + " stop"
                               : was == 0 ? what + " start (" + std::to_string(now) + (now == 1 ? " stream)" : " streams)")
                                          : what + ": " + std::to_string(now) + " of " + std::to_string(stream_total[l]) +
                                                " running";
            say("streams", text, [&] {
                return Field("label", json::String(label)) + Field("running", json::Integer(now)) +
                       Field("of", json::Integer(stream_total[l]));
            });
        }
    }

    // What moves only while frames run.

    // New ratings, one line for each change from one value to another.
    void TellRatings(const VesselState &s, const Teller &say) {
        if (s.rating_changes == rating_changes) return;
        rating_changes = s.rating_changes;
        size_t same = 0;
        while (same < s.thrusters.size() && s.thrusters[same].max0 == max0[same]) same++;
        if (same == s.thrusters.size()) return;  // as usual, no rating changed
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
            say("rating", who + " (" + groups + ") rated " + Num(r.now) + " N, was " + Num(r.was) + " N", [&] {
                return Field("thrusters", JsonInts(r.thrusters)) + Field("groups", JsonStrings(r.groups)) +
                       Field("max0", json::Number(r.now)) + Field("was", json::Number(r.was));
            });
        }
    }

    // Tanks emptied, filled to capacity, starting to drain or fill, settling: one line
    // for all tanks with the same change.
    void TellTanks(const VesselState &s, const Teller &say) {
        size_t steady = 0;
        while (steady < s.tanks.size() && s.tanks[steady].mass == tank_mass(steady) && tank_trend(steady) == 0) steady++;
        if (steady == s.tanks.size()) return;  // every tank as it was, and none was changing
        enum { EMPTIED, FILLED, DRAINING, FILLING, STEADY, CHANGES };
        const char *const NAMES[CHANGES] = {"emptied", "filled", "draining", "filling", "steady"};
        std::vector<int> tanks_of[CHANGES];
        std::vector<double> mass_of[CHANGES];
        for (size_t i = 0; i < s.tanks.size(); i++) {
            double now = s.tanks[i].mass, was = tank_mass(i);
            int &trend = tank_trend(i);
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
            tank_mass(i) = now;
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
            say("tanks", text, [&] {
                return Field("change", json::String(NAMES[c])) + Field("tanks", JsonInts(tanks_of[c])) +
                       Field("mass", JsonNumbers(mass_of[c]));
            });
        }
    }

    Flash &FlashOf(std::uint32_t set) {
        auto at = std::lower_bound(flashes.begin(), flashes.end(), set,
                                   [](const Flash &f, std::uint32_t s) { return f.lamps < s; });
        if (at == flashes.end() || at->lamps != set) at = flashes.insert(at, Flash{set, -1, 0});
        return *at;
    }

    // The first frame at which a lamp set of known interval has missed a flash.
    int FirstDue() const {
        int due = NEVER;
        for (const Flash &f : flashes)
            if (f.interval != 0) due = std::min(due, f.last + f.interval);
        return due;
    }

    // A lamp set that flashes at a steady interval is told twice, then only when the
    // interval changes or a flash is missed.
    void TellLamps(int frame, const Teller &say) {
        std::uint32_t mask = lamps_stale ? LampMask() : lamps;
        lamps_stale = false;
        if (mask != lamps) {
            if (mask != 0) {
                Flash &f = FlashOf(mask);
                if (f.last < 0) {
                    std::vector<std::string> colours_lit = Colours(mask);
                    say("lamps", "lamps lit: " + Words(colours_lit), [&] { return Field("lit", JsonStrings(colours_lit)); });
                } else if (frame - f.last != f.interval) {
                    std::vector<std::string> colours_lit = Colours(mask);
                    int interval = frame - f.last;
                    std::string text = "lamps lit: " + Words(colours_lit) + ", again after " + std::to_string(interval) + " frames";
                    if (f.interval > 0) text += " (was every " + std::to_string(f.interval) + ")";
                    text += "; not told again while they keep this interval";
                    say("lamps", text,
                        [&] { return Field("lit", JsonStrings(colours_lit)) + Field("every", json::Integer(interval)); });
                    f.interval = interval;
                }
                f.last = frame;
            } else if (lamps_frames > 1) {
                say("lamps", "lamps dark", [] { return Field("lit", "[]"); });
            }
            lamps = mask;
            lamps_frames = 1;
            flash_due = FirstDue();
        } else {
            lamps_frames++;
        }
        if (frame <= flash_due) return;
        for (Flash &f : flashes) {
            if (f.interval == 0 || frame <= f.last + f.interval) continue;
            std::vector<std::string> missed = Colours(f.lamps);
            say("lamps", "lamps " + Words(missed) + " missed a flash (due every " + std::to_string(f.interval) + " frames)",
                [&] { return Field("missed", JsonStrings(missed)) + Field("every", json::Integer(f.interval)); });
            f.interval = 0;
        }
        flash_due = FirstDue();
    }

    void TellAnimations(const VesselState &s, const Teller &say) {
        for (size_t a = 0; a < nanims; a++) {
            double now = AnimState(s, a), was = anim_state(a);
            int &dir_was = anim_dir(a);
            anim_state(a) = now;
            if (Same(now, was) && dir_was == 0) continue;  // as it was, and still
            auto seq = [a] { return Field("seq", json::Integer(a)); };
            if (!Same(now, was)) {
                int dir = now > was ? 1 : -1;
                if (dir < 0 && was > anim_top[a]) dir = 1;  // restarted from its low end
                const char *way = dir > 0 ? "rising" : "falling";
                if (dir_was == 0)
                    say("anim", anim_names[a] + " starts " + way + " from " + Num(was), [&] {
                        return seq() + Field("change", "\"start\"") + Field("from", json::Number(was)) +
                               Field("state", json::Number(now)) + Field("direction", json::String(way));
                    });
                else if (dir != dir_was)
                    say("anim", "animation " + std::to_string(a) + " turns back at " + Num(was) + ", " + way, [&] {
                        return seq() + Field("change", "\"reverse\"") + Field("from", json::Number(was)) +
                               Field("state", json::Number(now)) + Field("direction", json::String(way));
                    });
                dir_was = dir;
            } else {
                say("anim", "animation " + std::to_string(a) + " stops at " + Num(now),
                    [&] { return seq() + Field("change", "\"stop\"") + Field("state", json::Number(now)); });
                dir_was = 0;
            }
        }
    }
};

Timeline::Timeline(std::FILE *out, bool json) : out_(out), json_(json), light_tables_(new LightTables) {}

Timeline::~Timeline() = default;

void Timeline::Begin(const Simulation &sim) {
    if (begun_) return;
    begun_ = true;
    name_width_ = 0;
    for (size_t i = 0; i < sim.vessel_count(); i++) name_width_ = std::max(name_width_, sim.vessel_at(i).name.size());
    name_width_ = std::min(name_width_, MAX_NAME_WIDTH);
    for (const Line &l : held_) Write(l);
    held_.clear();
    if (tracked_.size() < sim.vessel_count()) tracked_.resize(sim.vessel_count());
    for (size_t i = 0; i < sim.vessel_count(); i++) {
        tracked_[i].current = sim.draws_current_animations();
        tracked_[i].Baseline(sim.vessel_at(i), *light_tables_);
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
    std::string &text = text_;
    text.clear();
    if (json_) {
        text += "{\"time\":";
        text += json::Number(l.time);
        text += ",\"frame\":";
        text += json::Integer(l.frame);
        text += ",\"vessel\":";
        text += l.vessel.empty() ? json::Null() : json::String(l.vessel);
        text += ",\"kind\":";
        text += json::String(l.kind);
        text += ",\"text\":";
        text += json::String(l.text);
        text += l.fields;
        text += "}\n";
    } else if (l.vessel.empty()) {
        text += l.text;
        text += '\n';
    } else {
        AppendTime(text, l.time);
        text += "  ";
        text += l.vessel;
        if (l.vessel.size() < name_width_) text.append(name_width_ - l.vessel.size(), ' ');
        text += "  ";
        text += l.text;
        text += '\n';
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
    if (stepped_frame_ == sim.frame()) {
        // every vessel has had its look
        for (Line &l : told_) Emit(std::move(l));
        told_.clear();
        return;
    }
    Check(sim, true);
}

// One vessel's look: what changed since the last, told through say.
void Timeline::LookAt(size_t i, const VesselState &s, bool frame_end, bool current, Teller &say) {
    const int frame = say.frame;
    Tracked &t = tracked_[i];
    t.current = current;
    if (!t.begun || !t.SameShape(s)) {
        t.Baseline(s, *light_tables_);  // new, or its parts changed: what it is now is where it starts
        return;
    }
    t.Look(s);
    say.vessel = &s.name;
    if (s.dock_changes != t.dock_changes) {
        // a port was joined or freed since the last look
        if (!t.PortsAsBefore(s)) t.TellDocking(s, say);
        t.dock_changes = s.dock_changes;
    }
    if (s.attitude_mode != t.attitude) t.TellAttitude(s, say);
    if (t.lit_changed) {
        if (t.flames_moved) t.TellFlames(say);
        if (t.streams_moved) t.TellStreams(say);
        t.flames_moved = t.streams_moved = false;
    }
    if (!frame_end) return;
    if (s.rating_changes != t.rating_changes) t.TellRatings(s, say);
    if (!t.TanksSteady(s)) t.TellTanks(s, say);
    if (t.LampsAsBefore(frame))
        t.lamps_frames++;
    else
        t.TellLamps(frame, say);
    if (t.nanims) t.TellAnimations(s, say);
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
    if (index + AHEAD < tracked_.size()) {
        const Tracked &ahead = tracked_[index + AHEAD];
        const char *end = reinterpret_cast<const char *>(&ahead.ints + 1);
        for (const char *p = reinterpret_cast<const char *>(&ahead); p < end; p += 64) Prefetch(p);
    }

    Teller say{sim.sim_time(), sim.frame(), nullptr, json_, told_};
    LookAt(index, s, true, sim.draws_current_animations(), say);
    stepped_frame_ = sim.frame();
}

void Timeline::Check(const Simulation &sim, bool frame_end) {
    if (!begun_) Begin(sim);
    if (tracked_.size() < sim.vessel_count()) tracked_.resize(sim.vessel_count());
    const bool current = sim.draws_current_animations();
    const int frame = sim.frame();
    const size_t n = sim.vessel_count();
    states_.resize(n);
    for (size_t i = 0; i < n; i++) states_[i] = &sim.vessel_at(i);
    Teller say{sim.sim_time(), frame, nullptr, json_, told_};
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
            const Tracked &ahead = tracked_[i + AHEAD];
            const char *end = reinterpret_cast<const char *>(&ahead.ints + 1);
            for (const char *p = reinterpret_cast<const char *>(&ahead); p < end; p += 64) Prefetch(p);
        }
        if (i + AHEAD / 2 < n) {
            const VesselState &b = *states_[i + AHEAD / 2];
            Prefetch(b.tanks.data());
            if (!b.ports.empty()) Prefetch(&b.ports.data()->other_port);
            Prefetch(b.burning.data());
            Prefetch(current ? (const void *)b.animations.data() : b.anims.data());
        }
        LookAt(i, *states_[i], frame_end, current, say);
    }
    for (Line &l : told_) Emit(std::move(l));
    told_.clear();
}

}  // namespace vbcli
