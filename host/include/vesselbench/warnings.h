// What a run warns of, told after it. Of each kind the first WARNINGS_TOLD are told and the
// rest counted on one line after them: a scenario of a million lines the simulator ignores
// gives a few lines, not a million.
#ifndef VESSELBENCH_WARNINGS_H
#define VESSELBENCH_WARNINGS_H

#include <cstddef>
#include <string>
#include <vector>

#include "vesselbench/export.h"

namespace vbench {

enum class WarningKind {
    IgnoredLine,  // a scenario line that the simulator ignores
    KeptLine,     // a simulator line that a module keeps from the simulator
    RootFile,     // a file of the root that the simulator would not find or load
    Animation,    // an animation that moves mesh groups the vessel does not have
    MeshFinding,  // what the mesh checks found: all told, once for each class
    PlainVessel,  // a class whose objects the current release would not drive
    LateEvent,    // events that were not applied
    TakeOff,      // landed vessels that a force would lift off in the simulator
    Coefficient,  // coefficient functions that return NaN or leave an output unwritten
    Other,
};

const size_t WARNINGS_TOLD = 10;

class VB_API WarningList {
public:
    void Add(WarningKind kind, const std::string &text);
    // The warnings told, each kind's count of the rest after its last one told.
    const std::vector<std::string> &lines() const { return lines_; }

private:
    struct Count {
        size_t told = 0, more = 0;
        size_t line = 0;  // the line that counts the rest
    };
    Count counts_[(int)WarningKind::Other + 1];
    std::vector<std::string> lines_;
};

}  // namespace vbench

#endif
