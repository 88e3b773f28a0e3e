// A vessel's block of a scenario while its module reads or writes it through a file handle,
// the class configuration file handed to its set-up, and the simulator's own lines in a block
// (simulator_lines.cpp).
#ifndef VESSELBENCH_SCENARIO_BLOCK_H
#define VESSELBENCH_SCENARIO_BLOCK_H

#include <set>
#include <string>
#include <vector>

#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"
#include "vesselbench/state.h"
#include "vesselbench/warnings.h"

namespace vbench {

struct Vessel;

// What a file handle stands for: HandleEntry::index of a file's entry.
enum FileRole { FILE_SCENARIO_READ = 0, FILE_SCENARIO_WRITE = 1, FILE_CLASS_CONFIG = 2 };

// A vessel's block being read by its module.
struct BlockReader {
    const ShipBlock *block = nullptr;
    std::string file;
    size_t next = 0;
    int line = 0;  // the line last handed out
    char buf[SCENARIO_LINE_MAX + 1] = {};
    std::set<size_t> passed;  // lines (numbered from 1 in the block) handed on to the simulator
};

// A vessel's block being written by its module.
struct BlockWriter {
    std::vector<std::string> lines;
};

// The class configuration file, handed to the module's set-up.
struct ConfigHandle {
    std::string path;
};

// What the simulator passes over in a block without a word, for the bench to tell: a line
// it ignores (once empty: told every time), or a part of a line it skips (told once for the
// key once, the vessel's class and the line's key).
struct LineNote {
    std::string once;
    std::string text;
};

// The simulator's own vessel lines (simulator_lines.cpp).
bool IsSimulatorLine(const std::string &line);
// Reads one line of a block into the vessel's state; throws BenchError for a line the
// simulator reads whose value is wrong, and adds to notes what it ignores or skips.
void ParseSimulatorLine(Vessel &v, const std::string &line, const BlockReader &r, std::vector<LineNote> &notes);
std::vector<std::string> DefaultLines(const VesselState &s);
// Before a vessel's block is read: the simulator empties every tank and sets every
// thruster's level to 0, so that only the tanks and thrusters named in PRPLEVEL and THLEVEL
// hold propellant or burn, and a saved block need name no others.
void StartBlock(VesselState &s);
// After a vessel's block has been read: warnings for the simulator's own lines that the
// module took for itself, so that the simulator never saw them.
void FinishBlock(const Vessel &v, const BlockReader &r, WarningList &warnings);
// A vessel without a module: the simulator reads its block itself; the warnings go to
// im.warnings.
void ReadBlockWithoutModule(Simulation::Impl &im, Vessel &v, BlockReader &r);

}  // namespace vbench

#endif
