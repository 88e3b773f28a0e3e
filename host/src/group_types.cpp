// The names of the thruster group types, as the events files and the pictures spell them.
#include "vesselbench/state.h"

namespace vbench {

namespace {
const char *const GROUP_NAMES[] = {"main",     "retro",    "hover",     "pitchup", "pitchdown",
                                   "yawleft",  "yawright", "bankleft",  "bankright", "right",
                                   "left",     "up",       "down",      "forward", "back"};
const int NGROUP_NAMES = sizeof GROUP_NAMES / sizeof GROUP_NAMES[0];
}  // namespace

const char *GroupTypeName(int type) { return type >= 0 && type < NGROUP_NAMES ? GROUP_NAMES[type] : ""; }

int GroupTypeByName(const std::string &name) {
    for (int i = 0; i < NGROUP_NAMES; i++)
        if (name == GROUP_NAMES[i]) return i;
    return NO_INDEX;
}

}  // namespace vbench
