/*
 * Compares a vessel's state with what was kept from an earlier look and tells the differences as
 * events and plot values through a Teller. Baseline comes first: it takes the counts, the names
 * and the light table, sizes the kept arrays and stores the state that later looks are compared
 * with. Relight turns changes in the list of firing thrusters into counts of lit flames, lamps and
 * streams, and the Tell methods turn changed counts or values into text and store the new value as
 * told. Names and light tables are made from a vessel's parts and shared between vessels whose
 * parts are alike. The kept arrays are indexed by part number without checks, so they have to be
 * taken anew when the number of parts changes.
 */
#include "vessel_tracker.h"

#include <cmath>

#include "text_table.h"
#include "vessel_parts.h"

namespace vbcli {

using vbench::VesselState;
typedef RunValue V;

namespace {

// Two NaNs count as equal here, so a value that stays NaN from look to look is not taken for a
// change.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// NaN gives 0, as both comparisons fail.
int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// "1", "1 and 2", "1, 2 and 3"
std::string Enumerate(const std::vector<std::string> &items) {
    // An empty list gives "", which NameAnimations relies on to see that no moved group has a
    // label.
    std::string out;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

// The unit is written once, after the last mass.
std::string Kg(const std::vector<double> &masses) {
    std::string out;
    for (size_t i = 0; i < masses.size(); i++) out += (i ? ", " : "") + Num(masses[i]);
    return out + " kg";
}

std::string Words(const std::vector<std::string> &words) {
    std::string out;
    for (size_t i = 0; i < words.size(); i++) out += (i ? " " : "") + words[i];
    return out;
}

// The record's field i, with this key and kind, its value as an earlier record left it.
RunValue &Field(RunRecord &r, size_t i, const char *key, RunValue::Kind kind) {
    // Key and kind are written anew on each use because the record may have held something else.
    // Whatever else the value holds stays, so the caller must overwrite the member that belongs to
    // the kind. The index is not checked: the fields must be resized first.
    r.fields[i].key = key;
    r.fields[i].value.kind = kind;
    return r.fields[i].value;
}

// Finds the label or appends it, so indices follow the order of first appearance: "main", "hover",
// "main" give 0, 1, 0. The returned index stays valid because labels are only ever added at the
// end.
int LabelIndex(std::vector<std::string> &labels, const std::string &label) {
    for (size_t i = 0; i < labels.size(); i++)
        if (labels[i] == label) return (int)i;
    labels.push_back(label);
    return (int)labels.size() - 1;
}

// A template because the vessel state has two animation lists of different types, both with
// components.
template <class Animations>
size_t ComponentsOf(const Animations &anims) {
    size_t n = 0;
    for (const auto &a : anims) n += a.components.size();
    return n;
}

}  // namespace


// ---------------------------------------------------------------- names

void TrackedNames::Make(const VesselState &s, bool current) {
    PartLabels parts = LabelParts(s);
    thruster_groups = parts.thruster;
    colours.clear();
    flame_labels.clear();
    // An exhaust is either a lamp or a flame. It gets an index in one of these two lists and keeps
    // -1 in the other, which Lights reads as nothing to light.
    lamp_colour.assign(s.exhausts.size(), -1);
    flame_label.assign(s.exhausts.size(), -1);
    for (size_t i = 0; i < s.exhausts.size(); i++) {
        if (parts.lamp[i]) {
            int c = LabelIndex(colours, parts.flame[i]);
            // Lit lamps are kept as a bit mask with one bit per colour, so a colour past the limit
            // keeps its name but its lamps are left out of the counting.
            lamp_colour[i] = c < MAX_LAMP_COLOURS ? c : -1;
        } else {
            flame_label[i] = LabelIndex(flame_labels, parts.flame[i]);
        }
    }
    // How many exhausts share each label: the second number in "2 of 4 lit".
    flame_total.assign(flame_labels.size(), 0);
    // Lamps have -1 here and must be passed over before indexing.
    for (int l : flame_label)
        if (l >= 0) flame_total[l]++;
    stream_labels.clear();
    stream_label.assign(s.streams.size(), -1);
    for (size_t i = 0; i < s.streams.size(); i++) stream_label[i] = LabelIndex(stream_labels, parts.stream[i]);
    stream_total.assign(stream_labels.size(), 0);
    // No test for -1 is needed, as the loop above gave every stream a label index.
    for (int l : stream_label) stream_total[l]++;

    anim_names.clear();
    anim_labels.clear();
    anim_top.clear();
    // The flag picks which of the two animation lists is read. Components and SharedNames::Parts
    // choose by the same kind of flag, and they must agree or names and counts would belong to
    // different lists.
    if (current)
        NameAnimations(s, s.animations);
    else
        NameAnimations(s, s.anims);
}

namespace {

// The mesh whose groups a component moves: the two kinds of animation name it apart.
int MeshOf(const vbench::AnimComponent &c) { return c.nmesh; }
// Cast to int so that both kinds can be compared with the same kept component and looked up by the
// same GroupLabel.
int MeshOf(const vbench::AnimationComponent &c) { return (int)c.mesh; }

// The label the mesh gives a group, "" if none.
const std::string &GroupLabel(const VesselState &s, int mesh, UINT group) {
    // The result is a reference, so the empty answer has to outlive the call.
    static const std::string none;
    // A component may name a mesh the vessel does not have; a negative number is turned away
    // before the cast to an unsigned type.
    if (mesh < 0 || (size_t)mesh >= s.meshes.size()) return none;
    const vbench::MeshGroups &groups = s.meshes[mesh].groups;
    return group < groups.size() ? groups[group].label : none;
}

}  // namespace

// An animation is named by the groups it moves, and by their labels where the mesh gives them.
template <class Animations>
void TrackedNames::NameAnimations(const VesselState &s, const Animations &anims) {
    for (size_t a = 0; a < anims.size(); a++) {
        std::vector<std::string> groups, labels;
        // The highest state any component reaches. It starts below every finite state so that the
        // first component sets it, while an animation without components gets 1. TellAnimations
        // uses it to tell a restart from a real fall.
        double top = anims[a].components.empty() ? 1.0 : -HUGE_VAL;
        for (const auto &c : anims[a].components) {
            for (UINT g : c.groups) {
                groups.push_back(std::to_string(g));
                const std::string &label = GroupLabel(s, MeshOf(c), g);
                // Several groups may carry the same label. The label is listed once, the group
                // numbers all of them.
                if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end())
                    labels.push_back(label);
            }
            top = std::max(top, std::max(c.state0, c.state1));
        }
        std::string name = "animation " + std::to_string(a);
        std::string label = Enumerate(labels);
        // Groups 3 and 4, both labelled "gear", give "animation 0 (gear, mesh groups 3 and 4)";
        // without labels it is "animation 0 (mesh groups 3 and 4)", and without groups just
        // "animation 0".
        if (!groups.empty()) name += " (" + (label.empty() ? "" : label + ", ") + "mesh groups " + Enumerate(groups) + ")";
        anim_names.push_back(name);
        anim_labels.push_back(label);
        anim_top.push_back(top);
    }
}

// Builds one flat array that Light can read without searching: first nthrusters + 1 offsets, then
// (kind, index) pairs ordered by thruster. The pairs of thruster t are those from table[t] up to,
// but not including, table[t + 1].
LightTable TrackedNames::Lights(const VesselState &s) const {
    const int nthrusters = (int)s.thrusters.size();
    std::vector<std::pair<int, std::pair<int, int>>> of;  // (thruster, part)
    auto add = [&](int thruster, PartKind kind, int index) {
        // Parts without an index, and parts tied to a thruster that does not exist, are dropped
        // here, so Light need not check the pairs it reads.
        if (index >= 0 && thruster >= 0 && thruster < nthrusters) of.push_back({thruster, {kind, index}});
    };
    for (size_t i = 0; i < s.exhausts.size(); i++) {
        add(s.exhausts[i].thruster, FLAME, flame_label[i]);
        add(s.exhausts[i].thruster, LAMP, lamp_colour[i]);
    }
    for (size_t i = 0; i < s.streams.size(); i++) add(s.streams[i].thruster, STREAM, stream_label[i]);
    // The offsets only work if the pairs of one thruster lie together. A stable sort also keeps
    // their order within a thruster, so vessels with the same parts get equal tables, which
    // SharedNames::For compares.
    std::stable_sort(of.begin(), of.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    LightTable table((size_t)nthrusters + 1, 0);
    // Counts go one slot late so that the running sum turns them into start offsets. With one part
    // on thruster 0 and two on thruster 1 the slots are 0, 1, 2 and then 0, 1, 3.
    for (const auto &tp : of) table[tp.first + 1]++;
    for (int t = 0; t < nthrusters; t++) table[t + 1] += table[t];
    for (const auto &tp : of) table.insert(table.end(), {tp.second.first, tp.second.second});
    return table;
}

std::vector<std::string> TrackedNames::Colours(std::uint32_t mask) const {
    std::vector<std::string> out;
    Colours(mask, out);
    return out;
}

// Fills the caller's vector in place: strings already there are assigned over, so their storage is
// used again from one call to the next.
void TrackedNames::Colours(std::uint32_t mask, std::vector<std::string> &out) const {
    size_t n = 0;
    // The second bound keeps the shift within the mask, as there may be more colours than bits in
    // use.
    for (size_t c = 0; c < colours.size() && c < (size_t)MAX_LAMP_COLOURS; c++)
        if (mask & (1u << c)) {
            if (n == out.size()) out.emplace_back();
            out[n++].assign(colours[c]);
        }
    // Drops names left over from a call that had more colours lit.
    out.resize(n);
}

// ---------------------------------------------------------------- shared names

namespace {

// Copies either kind of animation into one common shape, so that SameAnimations can later compare
// it with a vessel's list.
template <class Animations, class Component>
void TakeAnimations(const Animations &anims, std::vector<std::vector<Component>> &out) {
    out.clear();
    for (const auto &a : anims) {
        out.emplace_back();
        for (const auto &c : a.components) out.back().push_back(Component{MeshOf(c), c.groups, c.state0, c.state1});
    }
}

// Sizes are compared before contents at both levels, which keeps the indexing within the shorter
// list. Everything NameAnimations reads from a component is compared: mesh, groups and both end
// states.
template <class Animations, class Component>
bool SameAnimations(const Animations &anims, const std::vector<std::vector<Component>> &kept) {
    if (anims.size() != kept.size()) return false;
    for (size_t a = 0; a < anims.size(); a++) {
        if (anims[a].components.size() != kept[a].size()) return false;
        for (size_t c = 0; c < kept[a].size(); c++) {
            const auto &now = anims[a].components[c];
            const Component &k = kept[a][c];
            if (k.mesh != MeshOf(now) || k.groups != now.groups || k.state0 != now.state0 || k.state1 != now.state1)
                return false;
        }
    }
    return true;
}

// Labels are all that the names take from a mesh, so nothing else of its groups is compared.
bool SameLabels(const vbench::MeshGroups &a, const vbench::MeshGroups &b) {
    if (&a.all() == &b.all()) return true;  // the same groups, as read once
    if (a.size() != b.size()) return false;
    for (size_t g = 0; g < a.size(); g++)
        if (a[g].label != b[g].label) return false;
    return true;
}

}  // namespace

// Keeps a copy of what the names are made from, to be compared with other vessels later. Anything
// new that TrackedNames::Make or Lights comes to depend on must be added here and in Of, or
// vessels that differ in it would share the wrong names.
SharedNames::Parts::Parts(const VesselState &s, bool current_now) : current(current_now), thrusters(s.thrusters.size()) {
    for (const vbench::ThrusterGroup &g : s.groups) groups.push_back({g.type, g.thrusters});
    for (const vbench::Exhaust &x : s.exhausts) exhausts.push_back({x.thruster, x.texture});
    for (const vbench::ParticleStream &p : s.streams) streams.push_back(p.thruster);
    if (current)
        TakeAnimations(s.animations, anims);
    else
        TakeAnimations(s.anims, anims);
    for (const vbench::Mesh &m : s.meshes) meshes.push_back(m.groups);
}

bool SharedNames::Parts::Of(const VesselState &s, bool current_now) const {
    // Equal sizes are settled first, since the loops below index the vessel's lists by the kept
    // ones.
    if (current != current_now || thrusters != s.thrusters.size() || groups.size() != s.groups.size() ||
        exhausts.size() != s.exhausts.size() || streams.size() != s.streams.size() || meshes.size() != s.meshes.size())
        return false;
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].first != s.groups[i].type || groups[i].second != s.groups[i].thrusters) return false;
    for (size_t i = 0; i < exhausts.size(); i++)
        if (exhausts[i].first != s.exhausts[i].thruster || exhausts[i].second != s.exhausts[i].texture) return false;
    for (size_t i = 0; i < streams.size(); i++)
        if (streams[i] != s.streams[i].thruster) return false;
    for (size_t i = 0; i < meshes.size(); i++)
        if (!SameLabels(meshes[i], s.meshes[i].groups)) return false;
    return current ? SameAnimations(s.animations, anims) : SameAnimations(s.anims, anims);
}

// Looks for a vessel with the same parts and gives out its names and light table, or makes and
// keeps new ones.
SharedNames::Made SharedNames::For(const VesselState &s, bool current) {
    // Runs from the newest entry back, so a run of like vessels is found at once.
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].from.Of(s, current)) return entries_[i].made;
    auto names = std::make_shared<TrackedNames>();
    names->Make(s, current);
    LightTable table = names->Lights(s);
    // The light table holds only indices, so it can match an entry whose names differ; it is
    // looked for separately, and the new table is dropped when an equal one exists.
    Made made{names, nullptr};
    for (const Entry &e : entries_)
        if (*e.made.lights == table) made.lights = e.made.lights;  // vessels whose lights are alike share them
    if (!made.lights) made.lights = std::make_shared<const LightTable>(std::move(table));
    // Full: the oldest entry goes. Vessels that took its names still hold them through their own
    // shared pointers.
    if (entries_.size() == KEPT) entries_.erase(entries_.begin());
    entries_.push_back(Entry{Parts(s, current), made});
    return made;
}

// ---------------------------------------------------------------- lights

std::uint32_t TrackedLights::LampMask() const {
    // Bit c is set while at least one lamp of colour c is lit: counts 1, 0, 2 give a mask of 5.
    // The shift stays in range because FirstLook limits the number of counts.
    std::uint32_t mask = 0;
    for (size_t c = 0; c < lamps_now.size(); c++)
        if (lamps_now[c] > 0) mask |= 1u << c;
    return mask;
}

// Compares the lit count of each label with the one last told. With four flames, 0 to 4 reads
// "flames on (4)", 4 to 2 reads "2 of 4 lit", and 2 to 0 reads "flames off".
void TrackedLights::TellFlames(const TrackedNames &names, const Teller &say) {
    for (size_t l = 0; l < flames_now.size(); l++) {
        int now = flames_now[l], was = flames_lit[l];
        if (now == was) continue;
        flames_lit[l] = now;
        const std::string &label = names.flame_labels[l];
        const int total = names.flame_total[l];
        std::string text = now == 0   ? label + " flames off"
                           : was == 0 ? label + " flames on (" + std::to_string(now) + ")"
                                      : label + " flames: " + std::to_string(now) + " of " + std::to_string(total) + " lit";
        say("flames", text, {{"label", V::String(label)}, {"lit", V::Integer(now)}, {"of", V::Integer(total)}});
    }
}

// Works like TellFlames, on the counts of running streams.
void TrackedLights::TellStreams(const TrackedNames &names, const Teller &say) {
    for (size_t l = 0; l < streams_now.size(); l++) {
        int now = streams_now[l], was = streams_on[l];
        if (now == was) continue;
        streams_on[l] = now;
        const std::string &label = names.stream_labels[l];
        const int total = names.stream_total[l];
        // This label is already a name for the streams and takes no further words.
        std::string what = label == "contrails" ? label : label + " exhaust streams";
        std::string text = now == 0   ? what + " stop"
                           : was == 0 ? what + " start (" + std::to_string(now) + (now == 1 ? " stream)" : " streams)")
                                      : what + ": " + std::to_string(now) + " of " + std::to_string(total) + " running";
        say("streams", text, {{"label", V::String(label)}, {"running", V::Integer(now)}, {"of", V::Integer(total)}});
    }
}

// ---------------------------------------------------------------- flashes

TrackedFlashes::Flash &TrackedFlashes::Of(std::uint32_t set) {
    // The list is kept sorted by lamp set, so a set is found by binary search and a new one is
    // inserted in its place. A new entry has last -1, not lit so far, and interval 0, no interval
    // known. The reference holds until the next insertion.
    auto at = std::lower_bound(flashes.begin(), flashes.end(), set,
                               [](const Flash &f, std::uint32_t s) { return f.lamps < s; });
    if (at == flashes.end() || at->lamps != set) at = flashes.insert(at, Flash{set, -1, 0});
    return *at;
}

// The earliest frame at which a set with a known interval is due again, or NEVER. Sets last lit at
// 100 every 30 frames and at 90 every 50 are due at 130 and 140, so 130 is returned.
int TrackedFlashes::FirstDue() const {
    int due = NEVER;
    for (const Flash &f : flashes)
        if (f.interval != 0) due = std::min(due, f.last + f.interval);
    return due;
}

// ---------------------------------------------------------------- the vessel

size_t VesselTracker::Components(const VesselState &s) const {
    return current ? ComponentsOf(s.animations) : ComponentsOf(s.anims);
}


// Takes the part counts together with the names and light table made for them. They must stay in
// step: Light finds the pairs in the table by nthrusters, and the kept arrays are laid out by
// these counts.
void VesselTracker::Count(const VesselState &s, SharedNames &shared) {
    parts_counted = s.parts_changes;
    nthrusters = (std::uint32_t)s.thrusters.size();
    ngroups = (std::uint32_t)s.groups.size();
    nexhausts = (std::uint32_t)s.exhausts.size();
    nstreams = (std::uint32_t)s.streams.size();
    nanims = (std::uint32_t)Animations(s);
    ncomps = (std::uint32_t)Components(s);
    ntanks = (std::uint32_t)s.tanks.size();
    nports = (std::uint32_t)s.ports.size();
    SharedNames::Made made = shared.For(s, current);
    names = std::move(made.names);
    light_table = std::move(made.lights);
}

void VesselTracker::Baseline(const VesselState &s, SharedNames &shared, const Teller &say) {
    // Has to come first: the array sizes below and FirstLook depend on the counts, names and light
    // table it sets.
    Count(s, shared);
    // Animation states fill the first nanims places, tank masses the rest.
    reals.assign((size_t)nanims + ntanks, 0);
    // Starts the fixed places at zero. The list of firing thrusters follows them at the end of the
    // same array and changes length.
    ints.assign(firing_from(), 0);
    // Counts what is lit now, which the lines further down take over as already told.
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
    flight_changes = s.flight_changes;
    landed = s.flight_state.landed;
    in_air = s.in_air;
    // What is lit at the start is not news: with both pairs equal, TellFlames and TellStreams stay
    // silent until something changes.
    lights.flames_lit = lights.flames_now;
    lights.streams_on = lights.streams_now;
    flames_moved = streams_moved = false;
    lamps = lights.LampMask();
    lamps_stale = false;
    lamps_frames = 1;
    // Intervals measured before this look are forgotten, so the next lighting of a set is told as
    // its first.
    flashes.flashes.clear();
    flash_due = NEVER;
    begun = true;
    // Without plot values the rest is not needed; the kept airspeed, flight values and group
    // levels are then left as they were.
    if (!say.values) return;
    airspeed = s.airspeed;
    altitude = s.flight_state.altitude;
    aoa = vbench::AngleOfAttack(s.flight_state.airflow);
    lift = s.lift_coefficient;
    GroupLevels(s, group_levels);
    grouped_firing.clear();
    for (size_t i = firing_from(); i < ints.size(); i++) {
        const int t = ints[i];
        if ((size_t)t < names->thruster_groups.size() && !names->thruster_groups[t].empty())
            grouped_firing.push_back({t, s.thrusters[t].level});
    }
    // Filled in place: the record of a fleet's looks before keeps its room for the next.
    RunRecord &r = say.Slot(values::PARTS, false);
    r.text.clear();
    // Sized once, before any reference into the fields is taken; another resize could leave those
    // references dangling. Each field has a fixed index, so the order of filling does not matter.
    r.fields.resize(16);
    RunValue &groups = Field(r, 1, "groups", RunValue::STRINGS), &first = Field(r, 2, "group_first", RunValue::INTEGERS);
    groups.strings.resize(s.groups.size());
    first.integers.clear();
    for (size_t g = 0; g < s.groups.size(); g++) {
        groups.strings[g].assign(vbench::GroupTypeName(s.groups[g].type));
        // An empty group is given as -1, which keeps this list the same length as the names.
        first.integers.push_back(s.groups[g].thrusters.empty() ? -1 : s.groups[g].thrusters.front());
    }
    Field(r, 0, "class", RunValue::STRING).string.assign(s.class_name);
    Field(r, 3, "ratings", RunValue::NUMBERS).numbers.assign(max0.begin(), max0.end());
    std::vector<double> &capacities = Field(r, 4, "capacities", RunValue::NUMBERS).numbers;
    capacities.clear();
    for (const vbench::Tank &k : s.tanks) capacities.push_back(k.max_mass);
    Field(r, 5, "colours", RunValue::STRINGS).strings.assign(names->colours.begin(), names->colours.end());
    Field(r, 6, "anim_labels", RunValue::STRINGS).strings.assign(names->anim_labels.begin(), names->anim_labels.end());
    Field(r, 7, "anims", RunValue::NUMBERS).numbers.assign(reals.data(), reals.data() + nanims);
    Field(r, 8, "levels", RunValue::NUMBERS).numbers.assign(group_levels.begin(), group_levels.end());
    Field(r, 9, "tanks", RunValue::NUMBERS).numbers.assign(reals.data() + nanims, reals.data() + nanims + ntanks);
    Field(r, 10, "airspeed", RunValue::NUMBER).number = s.airspeed;
    names->Colours(lamps, Field(r, 11, "lit", RunValue::STRINGS).strings);
    Field(r, 12, "docked", RunValue::STRINGS).strings.assign(port_other.begin(), port_other.end());
    Field(r, 13, "altitude", RunValue::NUMBER).number = altitude;
    Field(r, 14, "aoa", RunValue::NUMBER).number = aoa;
    Field(r, 15, "lift", RunValue::NUMBER).number = lift;
}

// ---------------------------------------------------------------- firing thrusters


// The first look: no thruster was firing before it.
void VesselTracker::FirstLook(const VesselState &s) {
    // Cuts off the firing list, so Relight takes every firing thruster as just started. The counts
    // below must be zeroed along with it, because Relight only adds differences.
    ints.resize(firing_from());
    lights.flames_now.assign(names->flame_labels.size(), 0);
    lights.streams_now.assign(names->stream_labels.size(), 0);
    // Colours past the limit have no bit in the mask and get no count; Lights has no pairs for
    // them either.
    lights.lamps_now.assign(std::min(names->colours.size(), (size_t)MAX_LAMP_COLOURS), 0);
    Relight(SomeEmpty(s) ? Fed(s) : Thrusters(s.burning));
    lit_changed = true;
    lamps_stale = true;
}

// The burning thrusters whose tank is not empty.
Thrusters VesselTracker::Fed(const VesselState &s) {
    // Keeps the order of the burning list, which Relight needs to be ascending.
    std::vector<int> &firing = lights.firing;
    firing.clear();
    for (int i : s.burning)
        if (s.fires(i)) firing.push_back(i);
    return Thrusters(firing);
}



// From `firing` to `now`: only the thrusters that started or stopped change what is lit.
// Both lists ascend, so one walk through them finds those.
void VesselTracker::Relight(Thrusters now) {
    // Kept 0, 2, 3 and now 2, 4: thruster 0 stops, 2 is passed over, 3 stops and 4 starts. When
    // one list has ended, the rest of the other is all stopped or all started.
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
        // A number outside the vessel's thrusters stays in the list but has no entry in the light
        // table.
        if (i >= 0 && i < n) Light(i, change);
    }
    // The old list is overwritten only now, because the walk above read it through a pointer into
    // this array.
    ints.resize(from);
    ints.append(now.begin(), now.end());
}

void VesselTracker::Light(int thruster, int change) {
    // The pairs begin right after the nthrusters + 1 offsets. The caller has to make sure that the
    // thruster is in range.
    const int *from = light_table->data(), *parts = from + nthrusters + 1;
    for (int k = from[thruster]; k < from[thruster + 1]; k++) {
        int kind = parts[2 * k], index = parts[2 * k + 1];
        (kind == FLAME ? lights.flames_now : kind == LAMP ? lights.lamps_now : lights.streams_now)[index] += change;
        // Raised even if the counts end up as they were, as when one thruster stops and another
        // with the same label starts; TellFlames and TellStreams compare the counts themselves.
        flames_moved = flames_moved || kind == FLAME;
        streams_moved = streams_moved || kind == STREAM;
    }
}

// ---------------------------------------------------------------- ports, tanks, lamps as before



void VesselTracker::Dock(size_t p, const vbench::DockPort &now) {
    port_other[p] = now.other;
    other_port(p) = now.other_port;
    // The length is kept as an int, so it is capped rather than allowed to overflow.
    other_length(p) = (int)std::min(now.other.size(), (size_t)INT_MAX);
}

// ---------------------------------------------------------------- what can change between frames too

void VesselTracker::TellDocking(const VesselState &s, const Teller &say) {
    for (size_t p = 0; p < s.ports.size(); p++) {
        const vbench::DockPort &now = s.ports[p];
        // A reference to the kept name, not a copy: Dock overwrites it and so must come after both
        // messages.
        const std::string &was = port_other[p];
        const int was_port = other_port(p);
        // Another port on the same vessel counts as a change too.
        if (now.other == was && now.other_port == was_port) continue;
        std::string here = "port " + std::to_string(p);
        // An empty name means nothing is docked. If the partner changed between two looks, both
        // messages are told, the undocking first.
        if (!was.empty())
            say("undock", "undocked: " + here + " from " + was + " port " + std::to_string(was_port),
                {{"port", V::Integer(p)}, {"other", V::String(was)}, {"other_port", V::Integer(was_port)}});
        if (!now.other.empty())
            say("dock", "docked: " + here + " to " + now.other + " port " + std::to_string(now.other_port),
                {{"port", V::Integer(p)}, {"other", V::String(now.other)}, {"other_port", V::Integer(now.other_port)}});
        Dock(p, now);
    }
}

void VesselTracker::TellAttitude(const VesselState &s, const Teller &say) {
    if (s.attitude_mode == attitude) return;
    say("attitude", "attitude mode " + AttitudeModeName(s.attitude_mode) + ", was " + AttitudeModeName(attitude),
        {{"mode", V::Integer(s.attitude_mode)}, {"was", V::Integer(attitude)}});
    attitude = s.attitude_mode;
}

// What the plot draws besides: the airspeed (the simulator's own, set by an event), and
// the thrust levels of the groups.
void VesselTracker::GiveAirspeed(const VesselState &s, const Teller &say) {
    airspeed = s.airspeed;
    say.Values(values::AIRSPEED, {{"airspeed", V::Number(airspeed)}});
}

// The flight state's turns: on the ground or off it, into the air or out of it. (The values
// that events set are told as the events are.)
void VesselTracker::TellFlight(const VesselState &s, const Teller &say) {
    // Noted even if nothing is told below, since the counter can move without a turn between
    // ground, air and space.
    flight_changes = s.flight_changes;
    const bool now_landed = s.flight_state.landed;
    if (now_landed == landed && s.in_air == in_air) return;
    std::string text = now_landed ? "landed" : s.in_air ? "in flight in air" : "in flight out of the air";
    if (!now_landed) text += " at " + Num(s.flight_state.altitude) + " m";
    say("flight", text,
        {{"landed", V::Bool(now_landed)}, {"in_air", V::Bool(s.in_air)}, {"altitude", V::Number(s.flight_state.altitude)},
         {"density", V::Number(s.flight_state.air.density)}});
    landed = now_landed;
    in_air = s.in_air;
}

// (The lift coefficient is NaN while no function has been called.)
bool VesselTracker::FlightAsBefore(const VesselState &s) const {
    // Compares with the values last given, not with those of the last look, so a slow drift adds
    // up until it is given. The angle and the coefficient may be NaN and go through Same.
    return s.flight_state.altitude == altitude && Same(vbench::AngleOfAttack(s.flight_state.airflow), aoa) &&
           Same(s.lift_coefficient, lift);
}

void VesselTracker::GiveFlight(const VesselState &s, const Teller &say) {
    // Stores the same three values that FlightAsBefore compares; the two must cover the same set.
    altitude = s.flight_state.altitude;
    aoa = vbench::AngleOfAttack(s.flight_state.airflow);
    lift = s.lift_coefficient;
    say.Values(values::FLIGHT, {{"altitude", V::Number(altitude)}, {"aoa", V::Number(aoa)}, {"lift", V::Number(lift)}});
}

void VesselTracker::GroupLevels(const VesselState &s, std::vector<double> &levels) {
    levels.clear();
    for (const vbench::ThrusterGroup &g : s.groups) {
        double sum = 0;
        for (int t : g.thrusters) sum += s.level(t);
        // The mean over the group's thrusters: levels 1 and 0.5 give 0.75. An empty group gives 0
        // instead of a division by zero.
        levels.push_back(g.thrusters.empty() ? 0 : sum / (double)g.thrusters.size());
    }
}

void VesselTracker::GiveLevels(const VesselState &s, const Teller &say) {
    // Rebuilt before the comparison below, so it is up to date even when the group levels have not
    // changed and nothing is given.
    grouped_firing.clear();
    for (size_t i = firing_from(); i < ints.size(); i++) {
        const int t = ints[i];
        if ((size_t)t < names->thruster_groups.size() && !names->thruster_groups[t].empty())
            grouped_firing.push_back({t, s.thrusters[t].level});
    }
    GroupLevels(s, levels_now);
    if (levels_now == group_levels) return;
    // Swapping keeps the storage of both vectors for the next call.
    group_levels.swap(levels_now);
    say.Numbers(values::LEVELS, "levels", group_levels.data(), group_levels.size());
}

// ---------------------------------------------------------------- what moves only while frames run

// New ratings, one line for each change from one value to another.
void VesselTracker::TellRatings(const VesselState &s, const Teller &say) {
    // The counter spares the walk through the thrusters when no rating was set. It can also move
    // when a rating is set to the value it had, hence the second test below.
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
    // One entry for each pair of old and new value: two thrusters going from 1000 to 2000 and one
    // from 500 to 2000 make two lines.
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
            // Taken after the push, which may have moved the entries.
            r = &reratings.back();
        }
        // Thrusters are told with numbers from 1, while the lists here are indexed from 0.
        r->thrusters.push_back((int)i + 1);
        const std::string &groups = names->thruster_groups[i];
        std::string g = groups.empty() ? "no group" : groups;
        if (std::find(r->groups.begin(), r->groups.end(), g) == r->groups.end()) r->groups.push_back(g);
    }
    for (const Rerating &r : reratings) {
        std::string who = r.thrusters.size() == 1 ? "thruster:" + std::to_string(r.thrusters[0])
                                                  : std::to_string(r.thrusters.size()) + " thrusters";
        std::string groups;
        for (size_t i = 0; i < r.groups.size(); i++) groups += (i ? ", " : "") + r.groups[i];
        say("rating", who + " (" + groups + ") rated " + Num(r.now) + " N, was " + Num(r.was) + " N",
            {{"thrusters", V::Integers(r.thrusters)}, {"groups", V::Strings(r.groups)}, {"max0", V::Number(r.now)},
             {"was", V::Number(r.was)}});
    }
}

// Tanks emptied, filled to capacity, starting to drain or fill, settling: one line
// for all tanks with the same change.
void VesselTracker::TellTanks(const VesselState &s, const Teller &say) {
    // A tank whose mass is unchanged but whose trend is not 0 still needs the full pass, since its
    // settling has yet to be told.
    size_t steady = 0;
    while (steady < s.tanks.size() && s.tanks[steady].mass == tank_mass(steady) && tank_trend(steady) == 0) steady++;
    if (steady == s.tanks.size()) return;  // every tank as it was, and none was changing
    // The last name is the number of changes and also stands for nothing to tell. The lines come
    // out in this order.
    enum { EMPTIED, FILLED, DRAINING, FILLING, STEADY, CHANGES };
    const char *const NAMES[CHANGES] = {"emptied", "filled", "draining", "filling", "steady"};
    std::vector<int> tanks_of[CHANGES];
    std::vector<double> mass_of[CHANGES];
    bool moved = false;
    for (size_t i = 0; i < s.tanks.size(); i++) {
        double now = s.tanks[i].mass, was = tank_mass(i);
        int &trend = tank_trend(i);
        int change = CHANGES;
        // Masses 100, 90, 80, 80 in a larger tank: the first step tells "draining from 100", the
        // second nothing as the trend is the same, and the third "steady at 80".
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
            // Draining and filling are told with the mass they began from, the other changes with
            // the mass reached.
            mass_of[change].push_back(change == DRAINING || change == FILLING ? was : now);
        }
        moved = moved || now != was;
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
        say("tanks", text,
            {{"change", V::String(NAMES[c])}, {"tanks", V::Integers(tanks_of[c])}, {"mass", V::Numbers(mass_of[c])}});
    }
    // The plot gets all tank masses whenever one moved, even if no line was told.
    if (moved && say.values) say.Numbers(values::TANKS, "tanks", reals.data() + nanims, ntanks);
}

// A lamp set that flashes at a steady interval is told twice, then only when the
// interval changes or a flash is missed.
void VesselTracker::TellLamps(int frame, const Teller &say) {
    // The mask is worked out anew only if something marked it stale; otherwise the last one still
    // holds.
    std::uint32_t mask = lamps_stale ? lights.LampMask() : lamps;
    lamps_stale = false;
    if (mask != lamps) {
        if (mask != 0) {
            TrackedFlashes::Flash &f = flashes.Of(mask);
            if (f.last < 0) {
                std::vector<std::string> colours_lit = names->Colours(mask);
                // First lighting of this set: there is no earlier one to measure an interval from.
                say("lamps", "lamps lit: " + Words(colours_lit), {{"lit", V::Strings(colours_lit)}});
            } else if (frame - f.last != f.interval) {
                std::vector<std::string> colours_lit = names->Colours(mask);
                int interval = frame - f.last;
                std::string text = "lamps lit: " + Words(colours_lit) + ", again after " + std::to_string(interval) + " frames";
                if (f.interval > 0) text += " (was every " + std::to_string(f.interval) + ")";
                text += "; not told again while they keep this interval";
                say("lamps", text, {{"lit", V::Strings(colours_lit)}, {"every", V::Integer(interval)}});
                f.interval = interval;
            }
            // Set on untold flashes too, as the next interval and the due frame are measured from
            // it.
            f.last = frame;
        } else if (lamps_frames > 1) {
            // Told only if the lamps had been lit for more than one frame. A flash of a single
            // frame goes dark without a line.
            say("lamps", "lamps dark", {{"lit", V::Strings({})}});
        }
        // The plot gets every change of the lamps, including the flashes that are not told as
        // text.
        if (say.values) {
            RunRecord &r = say.Slot(values::LAMPS, false);
            r.text.clear();
            r.fields.resize(1);
            r.fields[0].key = "lit";
            r.fields[0].value.kind = RunValue::STRINGS;
            names->Colours(mask, r.fields[0].value.strings);
        }
        lamps = mask;
        lamps_frames = 1;
        // A set lit in this frame has moved its due frame, so the check for missed flashes below
        // must use the new one.
        flash_due = flashes.FirstDue();
    } else {
        lamps_frames++;
    }
    // A flash is missed only after its due frame has passed: last lit at 100 with an interval of
    // 30, it is reported at 131 at the earliest.
    if (frame <= flash_due) return;
    for (TrackedFlashes::Flash &f : flashes.flashes) {
        if (f.interval == 0 || frame <= f.last + f.interval) continue;
        std::vector<std::string> missed = names->Colours(f.lamps);
        say("lamps", "lamps " + Words(missed) + " missed a flash (due every " + std::to_string(f.interval) + " frames)",
            {{"missed", V::Strings(missed)}, {"every", V::Integer(f.interval)}});
        // Stops the watch on this set, so one miss is told once. The frame it was last lit in is
        // kept.
        f.interval = 0;
    }
    flash_due = flashes.FirstDue();
}

void VesselTracker::TellAnimations(const VesselState &s, const Teller &say) {
    bool moved = false;
    for (size_t a = 0; a < nanims; a++) {
        double now = AnimState(s, a), was = anim_state(a);
        int &dir_was = anim_dir(a);
        // Stored before any test, so the next look compares with this one whether or not a line is
        // told.
        anim_state(a) = now;
        // States 0, 0.1, 0.2, 0.2 give "starts rising from 0", then nothing, then "stops at 0.2".
        // An unchanged state is passed over only if the animation was already still.
        if (Same(now, was) && dir_was == 0) continue;  // as it was, and still
        if (!Same(now, was)) {
            moved = true;
            int dir = now > was ? 1 : -1;
            // With a top of 1, a step from 1.03 to 0.02 is a wrap and not a fall. It counts as
            // rising, so a repeating animation is not told as turning back on each round.
            if (dir < 0 && was > names->anim_top[a]) dir = 1;  // restarted from its low end
            const char *way = dir > 0 ? "rising" : "falling";
            if (dir_was == 0)
                say("anim", names->anim_names[a] + " starts " + way + " from " + Num(was),
                    {{"seq", V::Integer(a)}, {"change", V::String("start")}, {"from", V::Number(was)},
                     {"state", V::Number(now)}, {"direction", V::String(way)}});
            else if (dir != dir_was)
                say("anim", "animation " + std::to_string(a) + " turns back at " + Num(was) + ", " + way,
                    {{"seq", V::Integer(a)}, {"change", V::String("reverse")}, {"from", V::Number(was)},
                     {"state", V::Number(now)}, {"direction", V::String(way)}});
            dir_was = dir;
        } else {
            say("anim", "animation " + std::to_string(a) + " stops at " + Num(now),
                {{"seq", V::Integer(a)}, {"change", V::String("stop")}, {"state", V::Number(now)}});
            // Back to 0, so the next movement is told as a new start.
            dir_was = 0;
        }
    }
    if (moved && say.values) say.Numbers(values::ANIMS, "anims", reals.data(), nanims);
}

}  // namespace vbcli
