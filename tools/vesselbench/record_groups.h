// The timeline of a fleet for people: what many vessels of one class do alike at the same
// moment, told once with a count. It holds the records of a frame (up to the readers'
// FrameEnd) and hands them on to a printer in their order; the records of more than
// TOLD_APART vessels of one class that say the same at the same time go as one, at the
// place of the first, "lamps lit: red (and 9999 more of class Corvane)". A record of the
// run as a whole hands on what was held before it.
#ifndef VESSELBENCH_TOOL_RECORD_GROUPS_H
#define VESSELBENCH_TOOL_RECORD_GROUPS_H

#include <string>
#include <unordered_map>
#include <vector>

#include "run_record.h"

namespace vbcli {

const size_t TOLD_APART = 8;  // vessels alike that are still told one by one

class RecordGroups : public RecordPrinter {
public:
    explicit RecordGroups(RecordPrinter &out) : out_(out) {}
    ~RecordGroups() override { Flush(); }  // what was held is told, also when a run fails
    RecordGroups(const RecordGroups &) = delete;
    RecordGroups &operator=(const RecordGroups &) = delete;

    void SetNameWidth(size_t width) override { out_.SetNameWidth(width); }
    void Take(const RunRecord &r) override;
    void FrameEnd(double time) override;
    // Hands on everything held.
    void Flush();

private:
    struct Group {
        size_t count = 0;
        std::vector<size_t> entries;  // the first TOLD_APART, while there are no more
    };
    struct Entry {
        RunRecord record;
        size_t group;
        bool dropped;  // told by the group's first
    };

    RecordPrinter &out_;
    std::vector<Entry> entries_;  // in the order taken
    std::vector<Group> groups_;
    std::unordered_map<std::string, size_t> group_of_;  // by what is said, when and of which class
    std::string key_;
};

}  // namespace vbcli

#endif
