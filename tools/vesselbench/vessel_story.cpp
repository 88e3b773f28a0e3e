/*
 * Builds a vessel's history for plotting out of timeline records. ReadRecord is the way in: a
 * parts record fills the names and ratings and starts the series, and until one has come the other
 * records are dropped. Later records extend a series or the list of dockings. Steps keeps points
 * of varying width in one flat array and leaves out repeats, so a series grows only when its
 * values change. It compares with the last point alone, so records must come in time order.
 */
#include "vessel_story.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vessel_tracker.h"

namespace vbcli {

namespace {

// A missing key gives a shared empty list, so the reference returned is valid in that case too.
const std::vector<double> &Numbers(const RunRecord &r, const char *key) {
    static const std::vector<double> none;
    const RunValue *v = FieldOf(r, key);
    return v ? v->numbers : none;
}

const std::vector<std::string> &Strings(const RunRecord &r, const char *key) {
    static const std::vector<std::string> none;
    const RunValue *v = FieldOf(r, key);
    return v ? v->strings : none;
}

double Number(const RunRecord &r, const char *key) {
    const RunValue *v = FieldOf(r, key);
    return v ? v->number : 0;
}

bool Is(const RunRecord &r, const char *kind) { return std::strcmp(r.kind, kind) == 0; }

// Makes one value per group from its first thruster: ratings {5000, 300} with group_first {1, 0}
// give {300, 5000}. A group whose index is out of range gets 0 rather than being left out, so
// series i stays group i.
void SetRatings(VesselStory &t, double time) {
    std::vector<double> ratings;
    for (long long first : t.group_first)
        ratings.push_back(first >= 0 && first < (long long)t.thruster_ratings.size()
                              ? t.thruster_ratings[first]
                              : 0);
    t.ratings.Set(time, ratings);
}

// The lamp colours the record gives as lit, as a mask of the story's colours.
double LitMask(VesselStory &t, const RunRecord &r) {
    std::uint32_t mask = 0;
    for (const std::string &colour : Strings(r, "lit")) {
        auto at = std::find(t.colours.begin(), t.colours.end(), colour);
        // A new colour goes to the end, which leaves the bits of the earlier ones as they were.
        // With colours red and green, a lit green alone gives the mask 2. Colours from
        // MAX_LAMP_COLOURS on are listed but get no bit.
        if (at == t.colours.end()) at = t.colours.insert(at, colour);
        size_t c = at - t.colours.begin();
        if (c < (size_t)MAX_LAMP_COLOURS) mask |= 1u << c;
    }
    // A double holds every 32-bit mask exactly, so the mask can be stored in Steps like any other
    // value.
    return mask;
}

// The flight state's values of a record; the lift coefficient once a function gave one.
void SetFlight(VesselStory &t, const RunRecord &r) {
    const double RAD_TO_DEG = 180.0 / 3.14159265358979323846;
    t.altitude.Set(r.time, Number(r, "altitude"));
    t.aoa.Set(r.time, Number(r, "aoa") * RAD_TO_DEG);
    const double lift = Number(r, "lift");
    // NaN stands for no lift given. It is skipped while the series is empty, but stored later on,
    // where it ends the stretch of the value before it.
    if (!std::isnan(lift) || t.lift.size() > 0) t.lift.Set(r.time, lift);
}

}  // namespace

void Steps::Set(double time, const double *values, size_t n) {
    auto last_is = [&]() {
        size_t from = starts_.back();
        // The width is compared first, so a change in the number of values alone makes a new
        // point, and std::equal never reads past the stored ones.
        return values_.size() - from == n && std::equal(values, values + n, values_.begin() + from);
    };
    if (size() > 0 && times_.back() == time) {  // the last point's values did not hold for any time
        values_.resize(starts_.back());
        times_.pop_back();
        starts_.pop_back();
    }
    // This must follow the removal above: with points 1 at time 0 and 2 at time 5, setting 1 at
    // time 5 drops the second point and then adds none, since 1 still holds from time 0.
    if (size() > 0 && last_is()) return;
    times_.push_back(time);
    starts_.push_back((std::uint32_t)values_.size());
    values_.insert(values_.end(), values, values + n);
}

double Steps::value(size_t k, size_t i) const {
    // A point ends where the next begins, and the last one at the end of values_: starts 0 and 2
    // with five values mean widths 2 and 3.
    size_t from = starts_[k], to = k + 1 < size() ? starts_[k + 1] : values_.size();
    return from + i < to ? values_[from + i] : 0;
}

size_t Steps::width() const {
    size_t most = 0;
    for (size_t k = 0; k < size(); k++)
        most = std::max(most,
                        (size_t)((k + 1 < size() ? starts_[k + 1] : values_.size()) - starts_[k]));
    return most;
}

bool BeginsStory(const RunRecord &r) { return !r.told && Is(r, values::PARTS); }

// The told kinds here are those ReadRecord acts on; the two must be kept in step.
bool TellsStory(const RunRecord &r) {
    return !r.told || Is(r, "dock") || Is(r, "undock") || Is(r, "rating");
}

void ReadRecord(VesselStory &t, const RunRecord &r) {
    if (BeginsStory(r)) {
        // the vessel's parts as it has them now; a module may add some after set-up
        const RunValue *c = FieldOf(r, "class"), *first = FieldOf(r, "group_first");
        t.begun = true;
        t.class_name = c ? c->string : "";
        t.groups = Strings(r, "groups");
        t.anim_labels = Strings(r, "anim_labels");
        t.capacities = Numbers(r, "capacities");
        // Colours are added to, not replaced like the other lists, because the masks already in
        // `lit` refer to their positions.
        for (const std::string &colour : Strings(r, "colours"))
            if (std::find(t.colours.begin(), t.colours.end(), colour) == t.colours.end())
                t.colours.push_back(colour);
        t.group_first = first ? first->integers : std::vector<long long>();
        t.thruster_ratings = Numbers(r, "ratings");
        // Needs group_first and thruster_ratings from this record, so it comes after both.
        SetRatings(t, r.time);
        t.anims.Set(r.time, Numbers(r, "anims"));
        t.levels.Set(r.time, Numbers(r, "levels"));
        t.tanks.Set(r.time, Numbers(r, "tanks"));
        t.airspeed.Set(r.time, Number(r, "airspeed"));
        SetFlight(t, r);
        t.lit.Set(r.time, LitMask(t, r));
        return;
    }
    if (!t.begun) return;  // a vessel's story starts with its parts
    if (!r.told) {
        if (Is(r, values::ANIMS))
            t.anims.Set(r.time, Numbers(r, "anims"));
        else if (Is(r, values::TANKS))
            t.tanks.Set(r.time, Numbers(r, "tanks"));
        else if (Is(r, values::LAMPS))
            t.lit.Set(r.time, LitMask(t, r));
        else if (Is(r, values::LEVELS))
            t.levels.Set(r.time, Numbers(r, "levels"));
        else if (Is(r, values::AIRSPEED))
            t.airspeed.Set(r.time, Number(r, "airspeed"));
        else if (Is(r, values::FLIGHT))
            SetFlight(t, r);
        return;
    }
    if (Is(r, "dock") || Is(r, "undock")) {
        const RunValue *port = FieldOf(r, "port"), *other = FieldOf(r, "other");
        t.docks.push_back(DockChange{r.time, port ? port->integer : 0, other ? other->string : "",
                                     Is(r, "dock")});
    } else if (Is(r, "rating")) {
        const RunValue *thrusters = FieldOf(r, "thrusters"), *max0 = FieldOf(r, "max0");
        if (!thrusters || !max0) return;
        // Records count thrusters from 1, so thruster 3 changes element 2; numbers outside the
        // list are ignored.
        for (long long n : thrusters->integers)
            if (n >= 1 && n <= (long long)t.thruster_ratings.size())
                t.thruster_ratings[n - 1] = max0->number;
        // If no group's first thruster changed, the row equals the last one and Steps adds no
        // point.
        SetRatings(t, r.time);
    }
}

}  // namespace vbcli
