// Scenario files in the simulator's format: sections BEGIN_xxx ... END_xxx, and in
// BEGIN_SHIPS one block per vessel, "NAME:CLASS", its lines indented, and "END".
#ifndef VESSELBENCH_SCENARIO_H
#define VESSELBENCH_SCENARIO_H

#include <cstdint>
#include <string>
#include <vector>

namespace vbench {

// The simulator reads scenario lines into fixed buffers of this size, terminator included.
const int SCENARIO_LINE_MAX = 255;

struct ScenarioLine {
    int line = 0;      // 1-based line in the file
    std::string text;  // leading blanks removed
};

struct ShipBlock {
    int line = 0;  // the NAME:CLASS line
    std::string name;
    std::string class_name;
    std::vector<ScenarioLine> lines;
};

struct Scenario {
    std::string path;
    std::vector<std::string> before_ships;  // lines before BEGIN_SHIPS, kept as read
    std::vector<std::string> after_ships;   // lines after END_SHIPS, kept as read
    std::vector<ShipBlock> ships;
};

// Both throw BenchError naming the file and line.
Scenario ReadScenario(const std::string &path);
Scenario ParseScenario(const std::string &path, const std::string &text);

// The text of a scenario whose ships have been saved again.
std::string ScenarioText(const Scenario &s);

// The largest scenario, events or class configuration file read [bytes]: far more than any
// real scenario, small enough that a file given by mistake is refused before it is read.
const std::uintmax_t INPUT_FILE_MAX = 64u << 20;

// Reads a whole regular file, without a UTF-8 byte-order mark at its start; throws
// BenchError when it is missing, not a regular file, larger than INPUT_FILE_MAX, or
// unreadable.
std::string ReadFile(const std::string &path);

// Checks text for what no text file of the simulator holds: NUL bytes, other control
// characters, bytes that are not UTF-8, lines too long for its buffers. Throws BenchError.
void CheckText(const std::string &path, const std::string &text, int max_line = SCENARIO_LINE_MAX);

// The length (2 to 4) of the valid UTF-8 sequence of a character beyond ASCII at s[i], or 0
// for a byte that starts none: overlong forms, surrogates and values above U+10FFFF are
// not valid. The scenario reader and the journal judge text by this one rule.
size_t Utf8Length(const std::string &s, size_t i);

// A vessel name: it appears in DOCKINFO lines as "0:0,NAME", so no blanks, ':' or ','.
bool IsVesselName(const std::string &name);

// A name that may become part of a file name: letters, digits, '_', '-', '.', not "..".
bool IsPlainName(const std::string &name);

}  // namespace vbench

#endif
