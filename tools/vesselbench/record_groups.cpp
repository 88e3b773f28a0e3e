/*
 * Gathers a frame's records in arrival order and hands them on in that order, with groups of alike
 * records merged into their first. Take files each record under a key of what was said, when and
 * by which class; FrameEnd, or a record without a vessel, triggers Flush, which adds the counts
 * and passes the records on. Entries and groups refer to each other by index, so Flush clears all
 * three containers together.
 */
#include "record_groups.h"

namespace vbcli {

void RecordGroups::Take(const RunRecord &r) {
    if (!r.told) return;
    if (r.vessel.empty()) {
        Flush();
        out_.Take(r);
        return;
    }
    // Alike: the same kind and words, at the same time and frame, of the same class.
    key_.assign(r.kind);
    // The zero bytes keep the fields apart: kind "ab" with class "c" must not give the key of "a"
    // with "bc".
    key_ += '\0';
    key_ += r.vessel_class;
    key_ += '\0';
    key_ += r.text;
    key_ += '\0';
    key_.append(reinterpret_cast<const char *>(&r.time), sizeof r.time);
    key_.append(reinterpret_cast<const char *>(&r.frame), sizeof r.frame);
    auto found = group_of_.try_emplace(key_, groups_.size());
    if (found.second) groups_.emplace_back();
    const size_t g = found.first->second;
    Group &group = groups_[g];
    group.count++;
    if (group.count <= TOLD_APART) {
        group.entries.push_back(entries_.size());
        entries_.push_back(Entry{r, g, false});
    } else if (group.count == TOLD_APART + 1) {
        // from now on the first tells them all
        for (size_t i = 1; i < group.entries.size(); i++) {
            Entry &e = entries_[group.entries[i]];
            e.dropped = true;
            // Frees the copied strings; the entry itself stays, since other groups hold indices
            // into entries_.
            e.record = RunRecord();
        }
        group.entries.resize(1);
    }
}

void RecordGroups::FrameEnd(double time) {
    Flush();
    out_.FrameEnd(time);
}

void RecordGroups::Flush() {
    if (entries_.empty()) return;
    for (Entry &e : entries_) {
        if (e.dropped) continue;
        // Count includes the first record, so 10000 alike read "and 9999 more".
        const size_t count = groups_[e.group].count;
        if (count > TOLD_APART) {
            e.record.text +=
                " (and " + std::to_string(count - 1) + " more" +
                (e.record.vessel_class.empty() ? std::string()
                                               : " of class " + e.record.vessel_class) +
                ")";
        }
        out_.Take(e.record);
    }
    entries_.clear();
    groups_.clear();
    group_of_.clear();
}

}  // namespace vbcli
