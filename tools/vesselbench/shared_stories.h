// The plot's stories of a fleet (vessel_story.h), one for all the vessels that have run
// alike so far: a fleet of one class that does the same each frame keeps one story, not
// one per vessel, and a vessel's record of a frame costs a comparison with the first
// record of the same. At the end of a frame the vessels that did otherwise part from their
// story: each set of them that did the same takes a copy of it, with what they did.
#ifndef VESSELBENCH_TOOL_SHARED_STORIES_H
#define VESSELBENCH_TOOL_SHARED_STORIES_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "run_record.h"
#include "vessel_story.h"

namespace vbcli {

class SharedStories {
public:
    // A record of the vessel at r.vessel_index; a vessel's story begins with its parts.
    void Take(const RunRecord &r);
    // The frame's records are all taken: each story as the frame leaves it.
    void Settle();

    struct Shared {
        const VesselStory *story;
        const std::string *first;  // the name of its first vessel
        size_t vessels;
    };
    // Every story that some vessel has, in the order of their first vessels (after Settle).
    std::vector<Shared> Stories() const;

private:
    struct Member {
        long story = -1;             // none before its parts are known
        unsigned frame = 0;          // the last frame it gave a record in
        size_t followed = 0;         // that frame's records of its story it gave, in order, so far
        bool parted = false;         // it gave another record than its story's that frame
        std::vector<RunRecord> own;  // when parted, all it gave that frame
        std::string name;
    };
    struct Story {
        VesselStory told;
        std::vector<size_t> members;  // ascending
        // The frame's records, as its first vessel to give one gave them: the first
        // `pending` of these, the others kept from earlier frames for their room.
        std::vector<RunRecord> records;
        size_t pending = 0;
        long leader = -1;      // that vessel
        bool touched = false;  // some vessel of it gave a record this frame
        void Add(const RunRecord &r);
    };

    void Touch(size_t story, size_t vessel);
    void Join(size_t vessel, const RunRecord &r);
    // Whether every vessel of the story gave all of its records this frame, as they do
    // while they run alike.
    bool AllFollowed(const Story &s) const;
    // A new story for `vessels`: a copy of `base` as the frame began, with `records` read.
    void Split(const Story &base, const std::vector<size_t> &vessels, const RunRecord *records,
               size_t n);

    std::vector<Member> members_;  // by the vessels' places in the simulation
    std::vector<Story> stories_;
    unsigned frame_ = 1;
    std::vector<size_t> touched_;  // the stories touched this frame
    // the stories begun this frame, by their first record
    std::unordered_map<std::uint64_t, std::vector<size_t>> begun_;
};

}  // namespace vbcli

#endif
