/*
 * Collects warning texts in order, capping how many of each kind are told in full and folding the
 * rest into one count line per kind; mesh findings have no cap.
 */
#include "vesselbench/warnings.h"

namespace vbench {

namespace {

const char *Counted(WarningKind kind) {
    switch (kind) {
    case WarningKind::IgnoredLine: return "scenario lines that the simulator ignores";
    case WarningKind::KeptLine: return "simulator lines that a module keeps from the simulator";
    case WarningKind::RootFile: return "warnings about the root's files";
    case WarningKind::Animation: return "warnings about animated mesh groups";
    case WarningKind::PlainVessel: return "classes whose objects are plain VESSELs";
    case WarningKind::LateEvent: return "warnings about events";
    case WarningKind::TakeOff: return "landed vessels that would take off";
    case WarningKind::Coefficient: return "warnings about coefficient functions";
    // Add tells every mesh finding in full, so it never asks for this wording.
    case WarningKind::MeshFinding:
    case WarningKind::Other: break;
    }
    return "warnings";
}

}  // namespace

void WarningList::Add(WarningKind kind, const std::string &text) {
    Count &c = counts_[(int)kind];
    if (c.told < WARNINGS_TOLD || kind == WarningKind::MeshFinding) {
        c.told++;
        lines_.push_back(text);
        return;
    }
    // The first warning over the cap reserves a line at the current end, and its index still finds
    // it after later warnings are appended.
    if (c.more++ == 0) {
        c.line = lines_.size();
        lines_.emplace_back();
    }
    // Rewritten in place each time: the third warning over the cap turns "and 2 more" into "and 3
    // more".
    lines_[c.line] = "and " + std::to_string(c.more) + " more " + Counted(kind) + ", not told one by one";
}

}  // namespace vbench
