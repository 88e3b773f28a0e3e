/*
 * Keeps one story for all vessels that give the same records, and splits it when they stop doing
 * so. During a frame, Take adds the records of a story's first vessel to the story and checks the
 * other vessels' records against them by position; a vessel that differs gathers its own list
 * instead. Settle then reads the frame's records into the stories and moves the vessels that fell
 * short or differed to copies. It must run once after each frame's records, because it also resets
 * the per-frame state and advances frame_, by which a member's counts are known to be current.
 */
#include "shared_stories.h"

#include <algorithm>
#include <cstring>

namespace vbcli {

namespace {

// Compares bits, not values: a NaN equals the same NaN, so it does not part vessels, while 0 and
// -0 differ. The hash works on the same bytes, so equal records get equal hashes.
bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameValue(const RunValue &a, const RunValue &b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case RunValue::NUMBER: return SameNumber(a.number, b.number);
    case RunValue::INTEGER:
    case RunValue::BOOL: return a.integer == b.integer;
    case RunValue::STRING: return a.string == b.string;
    case RunValue::NONE: return true;
    case RunValue::NUMBERS:
        // The sizes come first because std::equal reads as many elements of b as a has.
        return a.numbers.size() == b.numbers.size() &&
               std::equal(a.numbers.begin(), a.numbers.end(), b.numbers.begin(), SameNumber);
    case RunValue::INTEGERS: return a.integers == b.integers;
    case RunValue::STRINGS: return a.strings == b.strings;
    case RunValue::OBJECTS: return a.objects == b.objects;
    }
    return false;
}

// Kinds and keys are constants, as a rule the same ones.
bool SameName(const char *a, const char *b) { return a == b || std::strcmp(a, b) == 0; }

// The same record, but for the vessel it is of.
bool SameRecord(const RunRecord &a, const RunRecord &b) {
    // The text is not compared, nor are the vessel's name and index, so records that differ only
    // there count as the same.
    if (a.told != b.told || !SameName(a.kind, b.kind) || !SameNumber(a.time, b.time) ||
        a.frame != b.frame || a.fields.size() != b.fields.size() ||
        a.vessel_class != b.vessel_class)
        return false;
    for (size_t i = 0; i < a.fields.size(); i++)
        if (!SameName(a.fields[i].key, b.fields[i].key) ||
            !SameValue(a.fields[i].value, b.fields[i].value))
            return false;
    return true;
}

bool SameRecords(const std::vector<RunRecord> &a, const std::vector<RunRecord> &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameRecord);
}

// FNV-1a over what SameRecord compares.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void *p, size_t n) {
        const unsigned char *b = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
    // The closing zero is hashed too, so "ab" then "c" feeds other bytes than "a" then "bc".
    void Text(const std::string &s) { Bytes(s.c_str(), s.size() + 1); }
    void Text(const char *s) { Bytes(s, std::strlen(s) + 1); }
    template <class T>
    void Of(const T &v) {
        // Takes the raw bytes, so it suits plain numbers, bools and enums, but not types with
        // padding or pointers.
        Bytes(&v, sizeof v);
    }
    // Of a value, only what its kind holds (a record's room may hold more from before).
    // The names of the parts are the same for a class, as a rule: its numbers tell records
    // apart, and SameRecord the rest.
    void Record(const RunRecord &r) {
        Of(r.told);
        Text(r.kind);
        Of(r.time);
        Of(r.frame);
        Text(r.vessel_class);
        for (const RunField &f : r.fields) {
            const RunValue &v = f.value;
            Of(v.kind);
            switch (v.kind) {
            case RunValue::NUMBER: Of(v.number); break;
            case RunValue::INTEGER:
            case RunValue::BOOL: Of(v.integer); break;
            case RunValue::STRING: Text(v.string); break;
            case RunValue::NUMBERS:
                if (!v.numbers.empty()) Bytes(v.numbers.data(), v.numbers.size() * sizeof(double));
                break;
            case RunValue::INTEGERS:
                if (!v.integers.empty()) Bytes(v.integers.data(), v.integers.size() * sizeof(long long));
                break;
            // Lists of strings or objects add only their kind, so records that differ there can
            // share a hash. Whoever looks up by hash must still compare the records.
            default: break;
            }
        }
    }
};

}  // namespace

void SharedStories::Story::Add(const RunRecord &r) {
    // pending is both the count of this frame's records and the next slot. With three records kept
    // and pending at 1, the new one overwrites slot 1 and slot 2 stays stale, so readers must stop
    // at pending, not at records.size().
    if (pending == records.size())
        records.push_back(r);
    else
        records[pending] = r;  // into the room of an earlier frame's record
    pending++;
}

void SharedStories::Touch(size_t story, size_t vessel) {
    Story &s = stories_[story];
    // Only the first call in a frame takes effect: it names the leader, the one vessel whose
    // records extend the story, and lists the story once for Settle.
    if (s.touched) return;
    s.touched = true;
    s.pending = 0;
    s.leader = (long)vessel;
    touched_.push_back(story);
}

// A vessel's first record, its parts: it joins the vessels begun this frame with the same.
void SharedStories::Join(size_t vessel, const RunRecord &r) {
    Member &m = members_[vessel];
    Hash h;
    h.Record(r);
    std::vector<size_t> &same = begun_[h.h];
    // These stories all began this frame, as Settle empties begun_, so their front record is still
    // the first one given and not a later frame's.
    for (size_t id : same)
        if (SameRecord(stories_[id].records.front(), r)) {
            m.story = (long)id;
            m.followed = 1;
            stories_[id].members.push_back(vessel);
            return;
        }
    size_t id = stories_.size();
    stories_.emplace_back();
    same.push_back(id);
    // Makes this vessel the leader, so that its next records extend the new story.
    Touch(id, vessel);
    stories_[id].Add(r);
    stories_[id].members.push_back(vessel);
    m.story = (long)id;
    m.followed = 1;
}

void SharedStories::Take(const RunRecord &r) {
    if (r.vessel_index < 0 || !TellsStory(r)) return;
    const size_t i = (size_t)r.vessel_index;
    if (i >= members_.size()) {
        // Room is made only for a record that begins a story, so other records of unknown vessels
        // leave members_ as it is.
        if (!BeginsStory(r)) return;
        members_.resize(i + 1);
    }
    Member &m = members_[i];
    if (m.story < 0) {
        if (!BeginsStory(r)) return;  // a vessel's story starts with its parts
        m.name = r.vessel;
        m.frame = frame_;
        m.parted = false;
        Join(i, r);
        return;
    }
    // The counts are reset at a vessel's first record of a frame. A silent vessel keeps its old
    // frame number, which is how Settle can tell that it gave nothing.
    if (m.frame != frame_) {
        m.frame = frame_;
        m.followed = 0;
        m.parted = false;
    }
    if (m.parted) {
        m.own.push_back(r);
        return;
    }
    // Must come before the leader is checked: the frame's first vessel becomes leader here, and
    // otherwise its record would count as a departure.
    Touch((size_t)m.story, i);
    Story &s = stories_[(size_t)m.story];
    // If the leader gave A, B and C and this vessel has given A, only B keeps it in the story. A
    // vessel that is not the leader also parts when it gives a record beyond the last pending one.
    if (m.followed < s.pending) {
        if (SameRecord(s.records[m.followed], r)) {
            m.followed++;
            return;
        }
    } else if (s.leader == (long)i) {
        s.Add(r);
        m.followed++;
        return;
    }
    // it parts from its story this frame
    m.parted = true;
    // The records matched so far are copied as well, so own holds the vessel's whole frame: A
    // followed by a differing D gives A, D.
    m.own.assign(s.records.begin(), s.records.begin() + (long)m.followed);
    m.own.push_back(r);
}

void SharedStories::Split(const Story &base, const std::vector<size_t> &vessels,
                          const RunRecord *records, size_t n) {
    Story fresh;
    fresh.told = base.told;
    for (size_t k = 0; k < n; k++) ReadRecord(fresh.told, records[k]);
    fresh.members = vessels;
    // The index that the new story gets from the push_back below.
    for (size_t v : vessels) members_[v].story = (long)stories_.size();
    stories_.push_back(std::move(fresh));  // base may move now
}

bool SharedStories::AllFollowed(const Story &s) const {
    for (size_t v : s.members) {
        const Member &m = members_[v];
        // A vessel that gave nothing this frame fails the first test, so a story with one silent
        // vessel is split.
        if (m.frame != frame_ || m.parted || m.followed != s.pending) return false;
    }
    return true;
}

void SharedStories::Settle() {
    // Stories not listed here had no records this frame and stay as they are. Split adds to
    // stories_ but not to touched_, so this loop does not visit the new ones.
    for (size_t id : touched_) {
        // Used only until a Split can move the list; after that the code indexes stories_[id]
        // afresh.
        Story &alike = stories_[id];
        if (AllFollowed(alike)) {
            for (size_t k = 0; k < alike.pending; k++) ReadRecord(alike.told, alike.records[k]);
            alike.pending = 0;
            alike.leader = -1;
            alike.touched = false;
            continue;
        }
        // its vessels by what they gave: all of the story's records, the first few, or others
        std::vector<size_t> all;
        // With three pending records, vessels that gave 0, 1 or 2 of them go to slots 0 to 2, and
        // those that gave all three go to `all`.
        std::vector<std::vector<size_t>> first_few(stories_[id].pending);  // by how many
        std::vector<std::vector<size_t>> parted;                           // alike
        std::vector<std::uint64_t> parted_hash;
        for (size_t v : stories_[id].members) {
            Member &m = members_[v];
            const bool gave = m.frame == frame_;
            if (gave && m.parted) {
                Hash h;
                for (const RunRecord &r : m.own) h.Record(r);
                size_t g = 0;
                // The first vessel of a group stands for it, so its own list must last until the
                // group has been split off.
                while (g < parted.size() &&
                       !(parted_hash[g] == h.h && SameRecords(members_[parted[g][0]].own, m.own)))
                    g++;
                if (g == parted.size()) {
                    parted.emplace_back();
                    parted_hash.push_back(h.h);
                }
                parted[g].push_back(v);
                continue;
            }
            const size_t k = gave ? m.followed : 0;
            (k == stories_[id].pending ? all : first_few[k]).push_back(v);
        }
        // each part a copy of the story as the frame began (Split copies before the list grows)
        for (size_t k = 0; k < first_few.size(); k++)
            if (!first_few[k].empty())
                Split(stories_[id], first_few[k], stories_[id].records.data(), k);
        // Both sorts of split must be done before the story reads its own records below, since
        // Split copies told as it stood when the frame began.
        for (const std::vector<size_t> &group : parted) {
            Member &m = members_[group[0]];
            Split(stories_[id], group, m.own.data(), m.own.size());
        }
        // Swapping with an empty vector releases the memory, which clear() would keep.
        for (const std::vector<size_t> &group : parted)
            for (size_t v : group) std::vector<RunRecord>().swap(members_[v].own);
        Story &s = stories_[id];
        if (all.empty()) {
            s.told = VesselStory();  // no vessel has it any more
        } else {
            for (size_t k = 0; k < s.pending; k++) ReadRecord(s.told, s.records[k]);
        }
        // Split has already pointed the other vessels at their new stories, so only those that
        // followed to the end stay listed.
        s.members.swap(all);
        s.pending = 0;
        s.leader = -1;
        s.touched = false;
    }
    touched_.clear();
    // Vessels that begin in a later frame must not join these stories, whose histories are longer
    // by then.
    begun_.clear();
    frame_++;
}

std::vector<SharedStories::Shared> SharedStories::Stories() const {
    std::vector<std::pair<size_t, size_t>> firsts;  // (first vessel, story)
    // Stories left without vessels stay in the list, so that the indices held by members remain
    // valid, and are skipped here.
    for (size_t id = 0; id < stories_.size(); id++)
        if (!stories_[id].members.empty()) firsts.push_back({stories_[id].members.front(), id});
    std::sort(firsts.begin(), firsts.end());
    std::vector<Shared> out;
    for (const auto &f : firsts) {
        const Story &s = stories_[f.second];
        // The pointers lead into stories_ and members_, so they hold only until the next Take or
        // Settle.
        out.push_back(Shared{&s.told, &members_[f.first].name, s.members.size()});
    }
    return out;
}

}  // namespace vbcli
