// What the timeline remembers of one vessel, and the look that compares the vessel's state
// with it and tells what changed as records (run_record.h). The pieces, by what they track:
// the names of the parts (TrackedNames), what the firing thrusters light (TrackedLights),
// the lamp sets' flashes (TrackedFlashes); the vessel's own record holds the rest (modes,
// animations, tanks, ports, ratings) and the figures every look reads.
#ifndef VESSELBENCH_TOOL_VESSEL_TRACKER_H
#define VESSELBENCH_TOOL_VESSEL_TRACKER_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "run_record.h"
#include "vesselbench/state.h"

namespace vbcli {

const int MAX_LAMP_COLOURS = 32;  // lamp sets are bit masks
const int NEVER = INT_MAX;        // a frame that never comes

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

// A list of thruster numbers, as the simulator or the tracker keeps it.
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

// What each thruster lights, a table that every vessel whose parts give the same shares
// (so that it stays in the processor's caches): for thruster t, parts t[from] up to
// t[from + 1] of the parts that follow the thruster count + 1 numbers `from`, each part a
// kind and an index into the lit flames, lamps or streams. A flame, lamp or stream keeps
// the thruster it was made for.
using LightTable = std::vector<int>;
enum PartKind { FLAME, LAMP, STREAM };

// The records of the looks in progress, in records kept from one look to the next, so that
// a record of values that a reader follows every frame (a turning rotor) costs no memory
// of its own once the first frames have made room.
struct RecordPool {
    std::vector<RunRecord> records;
    size_t count = 0;  // those in use, from the first
    RunRecord &Next() {
        if (count == records.size()) records.emplace_back();
        return records[count++];
    }
    // The room of a record of many fields (a vessel's parts, a told change) is given back:
    // the records of every frame have one.
    void Trim() {
        for (RunRecord &r : records)
            if (r.fields.size() > 1) RunFields().swap(r.fields);
    }
};

// Collects the records of the looks at the vessels, one vessel after the other.
struct Teller {
    double time;
    int frame;
    RecordPool &out;
    bool values;  // a reader follows every value: the not-told records are made too
    const vbench::VesselState *vessel = nullptr;  // the vessel looked at
    long index = -1;                              // its place in the simulation

    void At(size_t i, const vbench::VesselState &s) {
        index = (long)i;
        vessel = &s;
    }
    // The next record, of this vessel and kind, its text and fields as a record before left it.
    RunRecord &Slot(const char *kind, bool told) const {
        RunRecord &r = out.Next();
        r.time = time;
        r.frame = frame;
        // a look at a fleet gives a vessel the same record as the frame before, as a rule
        if (r.vessel != vessel->name) r.vessel.assign(vessel->name);
        r.kind = kind;
        r.told = told;
        if (r.vessel_class != vessel->class_name) r.vessel_class.assign(vessel->class_name);
        r.vessel_index = index;
        return r;
    }
    void operator()(const char *kind, std::string text, RunFields fields) const {
        RunRecord &r = Slot(kind, true);
        r.text = std::move(text);
        r.fields = std::move(fields);
    }
    void Values(const char *kind, RunFields fields) const {
        RunRecord &r = Slot(kind, false);
        r.text.clear();
        r.fields = std::move(fields);
    }
    // Values of one field, a list of numbers.
    void Numbers(const char *kind, const char *key, const double *first, size_t n) const {
        RunRecord &r = Slot(kind, false);
        r.text.clear();
        r.fields.resize(1);
        r.fields[0].key = key;
        r.fields[0].value.kind = RunValue::NUMBERS;
        r.fields[0].value.numbers.assign(first, first + n);
    }
};

// How the tracker names the parts of a vessel, made again whenever parts are added.
struct TrackedNames {
    std::vector<std::string> thruster_groups;  // per thruster, "" if in no group
    std::vector<std::string> colours;          // lamp colours, in the order of their first lamp
    std::vector<int> lamp_colour;              // per flame: index into colours, or -1
    std::vector<std::string> flame_labels;
    std::vector<int> flame_label;  // per flame: index into flame_labels, or -1 for a lamp
    std::vector<int> flame_total;
    std::vector<std::string> stream_labels;
    std::vector<int> stream_label;
    std::vector<int> stream_total;
    std::vector<std::string> anim_names;   // "animation 0 (door_left and door_right, mesh groups 5 and 6)"
    std::vector<std::string> anim_labels;  // "door_left and door_right", "" where the mesh names none
    std::vector<double> anim_top;  // a fall from above this is a restart, not a reversal

    void Make(const vbench::VesselState &s, bool current);
    LightTable Lights(const vbench::VesselState &s) const;
    std::vector<std::string> Colours(std::uint32_t mask) const;
    void Colours(std::uint32_t mask, std::vector<std::string> &out) const;  // into a list kept

private:
    template <class Animations>
    void NameAnimations(const vbench::VesselState &s, const Animations &anims);
};

// The names and light tables of the vessels looked at last, each made once for all the
// vessels whose parts are the same (a fleet has a few classes), and kept with a copy of
// what it was made from: a vessel is compared with that, not named again.
class SharedNames {
public:
    struct Made {
        std::shared_ptr<const TrackedNames> names;
        std::shared_ptr<const LightTable> lights;
    };
    // The names of the vessel's parts as they are now, with the animations that show.
    Made For(const vbench::VesselState &s, bool current);

private:
    // What TrackedNames::Make and Lights read of a vessel.
    struct Parts {
        struct Component {
            int mesh;
            std::vector<UINT> groups;
            double state0, state1;
        };
        bool current = false;
        size_t thrusters = 0;
        std::vector<std::pair<int, std::vector<int>>> groups;  // type, thrusters
        std::vector<std::pair<int, std::string>> exhausts;    // thruster, texture
        std::vector<int> streams;                              // thruster
        std::vector<std::vector<Component>> anims;
        std::vector<vbench::MeshGroups> meshes;  // their groups' labels

        explicit Parts(const vbench::VesselState &s, bool current);
        bool Of(const vbench::VesselState &s, bool current) const;
    };
    struct Entry {
        Parts from;
        Made made;
    };
    static const size_t KEPT = 16;
    std::vector<Entry> entries_;  // the latest last
};

// What the firing thrusters light, kept up to date as thrusters start and stop firing: per
// flame label the flames lit, per stream label the streams running, per lamp colour the
// lamps lit; and the flames and streams as last told.
struct TrackedLights {
    std::vector<int> flames_now, streams_now, lamps_now;
    std::vector<int> flames_lit, streams_on;
    std::vector<int> firing;  // the burning thrusters whose tank is not empty, while some tank is

    std::uint32_t LampMask() const;
    void TellFlames(const TrackedNames &names, const Teller &say);
    void TellStreams(const TrackedNames &names, const Teller &say);
};

// The lamp sets that have lit, and how often each flashes.
struct TrackedFlashes {
    struct Flash {
        std::uint32_t lamps = 0;  // the lamp set
        int last = -1;            // frame it last lit
        int interval = 0;         // frames between its last two flashes; 0 while unknown
    };
    std::vector<Flash> flashes;  // ascending by lamp set

    Flash &Of(std::uint32_t set);
    int FirstDue() const;  // the first frame at which a lamp set of known interval has missed a flash
};

// A look at a vessel whose parts are as they were reads the members up to `ints` (five
// cache lines, the two lists within them unless they are long), and of the vessel its
// counts, modes, animation states, tanks, ports and firing thrusters; the rest is read
// only when one of those changed.
class alignas(64) VesselTracker {
public:
    // Compares the vessel with what it was and tells what changed; at a frame's end also
    // what moves only while frames run.
    void LookAt(const vbench::VesselState &s, bool frame_end, bool current, SharedNames &shared, Teller &say);
    // Where the part of the record that every look reads ends.
    const void *HotEnd() const { return &ints + 1; }

private:
    // what the names were made from
    std::uint32_t nthrusters = 0, ngroups = 0, nexhausts = 0, nstreams = 0, nanims = 0, ncomps = 0, ntanks = 0,
                  nports = 0;
    unsigned parts_counted = 0;  // the vessel's parts_changes when these were counted
    unsigned dock_changes = 0;   // its dock_changes at the last look
    std::uint16_t flight_changes = 0;  // its flight_changes at the last look
    bool landed = true, in_air = false;  // as last told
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
    TrackedLights lights;
    std::vector<double> max0;
    TrackedFlashes flashes;
    std::shared_ptr<const TrackedNames> names;
    std::shared_ptr<const LightTable> light_table;
    // What only a reader that follows every value is given: the airspeed, and per thruster
    // group the mean level of its thrusters (the levels that take effect), with the firing
    // thrusters in groups and their levels that they were worked out from.
    double airspeed = 0;
    double altitude = 0, aoa = 0, lift = 0;  // the lift coefficient the functions returned
    std::vector<double> group_levels, levels_now;
    std::vector<std::pair<int, double>> grouped_firing;

    double &anim_state(size_t a) { return reals[a]; }
    double &tank_mass(size_t i) { return reals[nanims + i]; }
    int &anim_dir(size_t a) { return ints[a]; }
    int &tank_trend(size_t i) { return ints[nanims + i]; }
    int &other_port(size_t p) { return ints[nanims + ntanks + 2 * p]; }
    int &other_length(size_t p) { return ints[nanims + ntanks + 2 * p + 1]; }
    size_t firing_from() const { return (size_t)nanims + ntanks + 2 * (size_t)nports; }

    size_t Animations(const vbench::VesselState &s) const { return current ? s.animations.size() : s.anims.size(); }
    size_t Components(const vbench::VesselState &s) const;
    double AnimState(const vbench::VesselState &s, size_t a) const {
        return current ? s.animations[a].state : s.anims[a].state;
    }
    // No part added since the count: the simulator counts additions, and the lists that
    // sit beside the counter are checked as well.
    bool SameShape(const vbench::VesselState &s) const {
        return parts_counted == s.parts_changes && nthrusters == s.thrusters.size() && ntanks == s.tanks.size();
    }

    void Baseline(const vbench::VesselState &s, SharedNames &shared, const Teller &say);
    void Count(const vbench::VesselState &s, SharedNames &shared);

    // the firing thrusters and what they light
    void Look(const vbench::VesselState &s);
    void FirstLook(const vbench::VesselState &s);
    Thrusters Fed(const vbench::VesselState &s);
    static bool SomeEmpty(const vbench::VesselState &s);
    bool SameFiring(Thrusters now) const;
    void Relight(Thrusters now);
    void Light(int thruster, int change);

    // whether there is nothing to tell of the ports, the tanks, the lamps
    bool PortsAsBefore(const vbench::VesselState &s) const;
    bool TanksSteady(const vbench::VesselState &s) const;
    bool LampsAsBefore(int frame) const { return !lamps_stale && frame <= flash_due; }
    void Dock(size_t p, const vbench::DockPort &now);

    // what can change between frames too
    void TellDocking(const vbench::VesselState &s, const Teller &say);
    void TellAttitude(const vbench::VesselState &s, const Teller &say);
    void GiveAirspeed(const vbench::VesselState &s, const Teller &say);
    void TellFlight(const vbench::VesselState &s, const Teller &say);
    bool FlightAsBefore(const vbench::VesselState &s) const;
    void GiveFlight(const vbench::VesselState &s, const Teller &say);
    bool LevelsAsBefore(const vbench::VesselState &s) const;
    static void GroupLevels(const vbench::VesselState &s, std::vector<double> &levels);
    void GiveLevels(const vbench::VesselState &s, const Teller &say);
    // what moves only while frames run
    void TellRatings(const vbench::VesselState &s, const Teller &say);
    void TellTanks(const vbench::VesselState &s, const Teller &say);
    void TellLamps(int frame, const Teller &say);
    void TellAnimations(const vbench::VesselState &s, const Teller &say);
};

// The look at every vessel, and what it reads of each, inline for the loop over a fleet.

// One vessel's look: what changed since the last, told through say.
inline void VesselTracker::LookAt(const vbench::VesselState &s, bool frame_end, bool current_now, SharedNames &shared,
                                  Teller &say) {
    const int frame = say.frame;
    current = current_now;
    if (!begun || !SameShape(s)) {
        Baseline(s, shared, say);  // new, or its parts changed: what it is now is where it starts
        return;
    }
    Look(s);
    if (s.dock_changes != dock_changes) {
        // a port was joined or freed since the last look
        if (!PortsAsBefore(s)) TellDocking(s, say);
        dock_changes = s.dock_changes;
    }
    if (s.attitude_mode != attitude) TellAttitude(s, say);
    if (s.flight_changes != flight_changes) TellFlight(s, say);
    if (say.values) {
        if (s.airspeed != airspeed) GiveAirspeed(s, say);
        if (!FlightAsBefore(s)) GiveFlight(s, say);
        if (!LevelsAsBefore(s)) GiveLevels(s, say);
    }
    if (lit_changed) {
        if (flames_moved) lights.TellFlames(*names, say);
        if (streams_moved) lights.TellStreams(*names, say);
        flames_moved = streams_moved = false;
    }
    if (!frame_end) return;
    if (s.rating_changes != rating_changes) TellRatings(s, say);
    if (!TanksSteady(s)) TellTanks(s, say);
    if (LampsAsBefore(frame))
        lamps_frames++;
    else
        TellLamps(frame, say);
    if (nanims) TellAnimations(s, say);
}

// As VesselState::fires, from the thrusters whose level is above 0: those of them
// whose tank is not empty. While no tank is empty, those are all of them, and the
// thrusters themselves need not be read.
inline void VesselTracker::Look(const vbench::VesselState &s) {
    const Thrusters now = SomeEmpty(s) ? Fed(s) : Thrusters(s.burning);
    lit_changed = !SameFiring(now);
    if (lit_changed) Relight(now);
    lamps_stale = lamps_stale || lit_changed;
}

inline bool VesselTracker::SomeEmpty(const vbench::VesselState &s) {
    for (const vbench::Tank &t : s.tanks)
        if (t.mass <= 0) return true;
    return false;
}

inline bool VesselTracker::SameFiring(Thrusters now) const {
    const size_t from = firing_from();
    if (now.size() != ints.size() - from) return false;
    const int *was = ints.data() + from;
    for (size_t i = 0; i < now.size(); i++)
        if (now[i] != was[i]) return false;
    return true;
}

// (The name of the vessel docked at a port is read only while one is.)
inline bool VesselTracker::PortsAsBefore(const vbench::VesselState &s) const {
    const int *was = ints.data() + nanims + ntanks;
    for (size_t p = 0; p < nports; p++, was += 2) {
        const vbench::DockPort &now = s.ports[p];
        if (now.other_port != was[0] || now.other.size() != (size_t)was[1]) return false;
        if (!now.other.empty() && now.other != port_other[p]) return false;
    }
    return true;
}

inline bool VesselTracker::TanksSteady(const vbench::VesselState &s) const {
    const vbench::Tank *now = s.tanks.data();
    const double *mass = reals.data() + nanims;
    const int *trend = ints.data() + nanims;
    for (size_t i = 0; i < ntanks; i++)
        if (now[i].mass != mass[i] || trend[i] != 0) return false;
    return true;
}

// Whether the firing thrusters in groups are those they were, at the levels they were (a
// lamp's thruster, in no group, changes no group's level).
inline bool VesselTracker::LevelsAsBefore(const vbench::VesselState &s) const {
    size_t k = 0;
    for (size_t i = firing_from(); i < ints.size(); i++) {
        const int t = ints[i];
        if ((size_t)t >= names->thruster_groups.size() || names->thruster_groups[t].empty()) continue;
        if (k == grouped_firing.size() || grouped_firing[k].first != t || grouped_firing[k].second != s.thrusters[t].level)
            return false;
        k++;
    }
    return k == grouped_firing.size();
}

// The fields of the not-told records, which the plot reads.
namespace values {
const char *const PARTS = "parts";  // all of them, when a vessel is first looked at or gains parts
const char *const ANIMS = "anims";  // the animation states, when one moved
const char *const TANKS = "tanks";  // the tank masses, when one changed
const char *const LAMPS = "lamps";  // the lamp colours lit, when they changed
const char *const AIRSPEED = "airspeed";  // the airspeed, when it changed
const char *const FLIGHT = "flight";      // altitude, angle of attack, lift coefficient, when one changed
const char *const LEVELS = "levels";      // the thruster groups' levels, when one changed
}  // namespace values

}  // namespace vbcli

#endif
