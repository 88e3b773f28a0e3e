// Scenario files in the simulator's format: sections BEGIN_xxx ... END_xxx, and in
// BEGIN_SHIPS one block per vessel, "NAME:CLASS", its lines indented, and "END".
#ifndef VESSELBENCH_SCENARIO_H
#define VESSELBENCH_SCENARIO_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vesselbench/export.h"

namespace vbench {

// The simulator reads scenario lines into fixed buffers of this size, terminator included.
const int SCENARIO_LINE_MAX = 255;
// The blanks before each line of a vessel's block as the simulator writes it. The reader
// trims them off, so a line that would grow too long by them is written with fewer.
const int BLOCK_INDENT = 2;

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

// A line outside BEGIN_SHIPS, written back as it was read: its text, and whether it ended
// in CR LF, as the simulator writes lines on Windows.
struct KeptLine {
    std::string text;
    bool crlf = false;
};

struct Scenario {
    std::string path;
    bool byte_order_mark = false;        // the file began with one; it is written back
    std::vector<KeptLine> before_ships;  // lines before BEGIN_SHIPS, kept as read
    std::vector<KeptLine> after_ships;   // lines after END_SHIPS, kept as read
    // The BEGIN_SHIPS line ended in CR LF: the ships' lines are written so.
    bool ships_crlf = false;
    std::vector<ShipBlock> ships;
};

// Both throw BenchError naming the file and line. A UTF-8 byte-order mark at the text's
// start is no part of its first line.
VB_API Scenario ReadScenario(const std::string &path);
VB_API Scenario ParseScenario(const std::string &path, const std::string &text);

// The text of a scenario whose ships have been saved again.
VB_API std::string ScenarioText(const Scenario &s);

// The largest scenario, events or class configuration file read [bytes]: far more than any
// real scenario, small enough that a file given by mistake is refused before it is read.
const std::uintmax_t INPUT_FILE_MAX = 64u << 20;

// Reads a whole regular file, without a UTF-8 byte-order mark at its start; throws
// BenchError when it is missing, not a regular file, larger than INPUT_FILE_MAX, or
// unreadable.
VB_API std::string ReadFile(const std::string &path);

// Checks text for what no text file of the simulator holds: NUL bytes, other control
// characters, bytes that are not UTF-8, lines too long for its buffers. Throws BenchError.
VB_API void CheckText(const std::string &path, const std::string &text, int max_line = SCENARIO_LINE_MAX);

// The length (2 to 4) of the valid UTF-8 sequence of a character beyond ASCII at s[i], or 0
// for a byte that starts none: overlong forms, surrogates and values above U+10FFFF are
// not valid. The scenario reader and the journal judge text by this one rule.
VB_API size_t Utf8Length(std::string_view s, size_t i);

// A vessel name: it appears in DOCKINFO lines as "0:0,NAME", so no blanks, ':' or ','.
VB_API bool IsVesselName(const std::string &name);

// A name that may become part of a file name: letters, digits, '_', '-', '.', not "..".
VB_API bool IsPlainName(const std::string &name);

}  // namespace vbench

#endif
