/*
 * Turns scenario text into a Scenario of vessel blocks and back into text, and holds the file
 * reading and text checks this needs. ReadScenario reads the whole file and hands it to
 * ParseScenario, which runs CheckText first and then walks the lines through four states. Lines
 * outside the ships section are kept as they stand, while those in vessel blocks are trimmed and
 * keep their line numbers for later messages. ScenarioText writes the parts back in the same
 * order, so that what lies around the ships survives a load and a save. Every failure is thrown as
 * a BenchError with the path and, where there is one, the line.
 */
#include "vesselbench/scenario.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "text_lines.h"
#include "vesselbench/error.h"

namespace vbench {

// Gives the byte length of the UTF-8 character at i, or 0 when the bytes there form none; i must
// lie inside s. For C3 A9 the lead byte falls in C2 to DF, so n is 2, and A9 has the top bits 10,
// so 2 is returned.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    // C0 and C1 get 0 because they could only begin overlong forms, and so do stray continuation
    // bytes and anything above F4.
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; k++)
        if (((unsigned char)s[i + k] & 0xC0) != 0x80) return 0;
    // There is a second byte to read: n is at least 2 here and i + n was checked against the size.
    unsigned char c1 = (unsigned char)s[i + 1];
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // beyond U+10FFFF
    return n;
}

// A scenario gives a vessel as NAME:CLASS and other lines refer to it after a comma, so a name
// holding a separator or a blank could not be read back.
bool IsVesselName(const std::string &name) {
    if (name.empty() || name.size() > SCENARIO_LINE_MAX) return false;
    for (char c : name)
        if ((unsigned char)c <= ' ' || c == ':' || c == ',') return false;
    return true;
}

// Names checked here become parts of file paths, so separators are refused and so is ".."
// anywhere, even inside "a..b". The ranges are spelt out, which keeps the answer independent of
// the locale.
bool IsPlainName(const std::string &name) {
    if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

// The whole file, as ReadFile reads it, with its byte-order mark if it has one.
std::string ReadWhole(const std::string &path) {
    namespace fs = std::filesystem;
    // With an error code the file system calls do not throw their own exceptions, so a failure
    // reaches the caller as a BenchError.
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) throw BenchError(path, "no such file");
    if (fs::is_directory(st)) throw BenchError(path, "is a folder, not a file");
    // a FIFO or a device could be read forever
    if (!fs::is_regular_file(st))
        throw BenchError(path, std::string("is not a regular file but a ") +
                                   (fs::is_fifo(st) ? "FIFO" : fs::is_character_file(st) || fs::is_block_file(st) ? "device" : "special file"));
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw BenchError(path, "cannot be read");
    if (size > INPUT_FILE_MAX)
        throw BenchError(path, "is " + std::to_string(size) + " bytes, more than the " +
                                   std::to_string(INPUT_FILE_MAX >> 20) + " MiB that vesselbench reads");
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) throw BenchError(path, "cannot be read");
    // Read to the end, not to the size: a file under /proc says it holds nothing, and a file
    // may grow while it is read (up to the limit).
    std::string text;
    text.reserve((size_t)size);
    char block[16384];
    size_t got;
    // The size is tested before each read, so text passes the limit by one block at most before
    // the loop ends and the check below refuses it.
    while (text.size() <= INPUT_FILE_MAX && (got = std::fread(block, 1, sizeof block, f)) > 0)
        text.append(block, got);
    // The error flag has to be read before fclose, after which f is no longer valid.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw BenchError(path, "cannot be read");
    if (text.size() > INPUT_FILE_MAX)
        throw BenchError(path, "is more than the " + std::to_string(INPUT_FILE_MAX >> 20) +
                                   " MiB that vesselbench reads");
    return text;
}

}  // namespace

std::string ReadFile(const std::string &path) {
    std::string text = ReadWhole(path);
    if (StartsWithByteOrderMark(text)) text.erase(0, 3);
    return text;
}

// Refuses text at its first bad byte or overlong line. A line of exactly max_line bytes passes;
// the next byte throws.
void CheckText(const std::string &path, const std::string &text, int max_line) {
    int line = 1;
    int column = 0;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        if (c == '\n') {
            line++;
            column = 0;
            continue;
        }
        if (c == 0) throw BenchError(path, line, "binary data (a NUL byte), not a text file");
        // This comes before the control character test, which would refuse the carriage return; it
        // is not counted in the line's length either.
        if (IsLineEndCr(text, i)) continue;
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", c);
            throw BenchError(path, line, std::string("binary data (control character ") + buf + "), not a text file");
        }
        if (c >= 0x80) {
            size_t n = Utf8Length(text, i);
            if (!n) throw BenchError(path, line, "bytes that are not UTF-8 text");
            // Skips the continuation bytes; the loop's own i++ and the ++column below account for
            // the remaining one. A three-byte character thus moves both i and column on by 3.
            i += n - 1;
            column += (int)n - 1;  // the limit counts bytes
        }
        if (++column > max_line)
            throw BenchError(path, line,
                             "line longer than " + std::to_string(max_line) + " characters, the simulator's limit");
    }
}

Scenario ParseScenario(const std::string &path, const std::string &text) {
    // The mark is taken off before CheckText, so it does not count toward the first line's length,
    // and it is remembered for ScenarioText to write again.
    if (StartsWithByteOrderMark(text)) {
        Scenario s = ParseScenario(path, text.substr(3));
        s.byte_order_mark = true;
        return s;
    }
    CheckText(path, text);
    Scenario s;
    s.path = path;
    // Before and After lie outside the ships section, Ships is between vessel blocks and Block is
    // inside one. Only After is a valid state at the end of the text.
    enum { Before, Ships, Block, After } where = Before;
    int ships_line = 0;
    std::unordered_map<std::string, int> name_lines;  // each vessel's NAME:CLASS line
    // line by line, with no second copy of the whole text
    TextLines lines(text);
    for (std::string raw; lines.Next(raw);) {
        int n = lines.Number();
        std::string t = Trim(raw);
        switch (where) {
        case Before:
            if (t == "BEGIN_SHIPS") {
                where = Ships;
                ships_line = n;
                s.ships_crlf = lines.Crlf();
            } else {
                // The untrimmed line is kept with its own line ending, since a file may mix both
                // kinds.
                s.before_ships.push_back({raw, lines.Crlf()});
            }
            break;
        case After:
            if (t == "BEGIN_SHIPS") throw BenchError(path, n, "a second BEGIN_SHIPS section");
            s.after_ships.push_back({raw, lines.Crlf()});
            break;
        case Ships: {
            if (t.empty()) break;
            if (t == "END_SHIPS") {
                where = After;
                break;
            }
            // The first colon splits the line and both sides are trimmed, so "A : B" gives name A
            // and class B. A further colon ends up in the class name, which IsPlainName then
            // refuses.
            std::string::size_type colon = t.find(':');
            if (colon == std::string::npos)
                throw BenchError(path, n, "vessel line \"" + t + "\" has no class (expected NAME:CLASS)");
            ShipBlock b;
            b.line = n;
            b.name = Trim(t.substr(0, colon));
            b.class_name = Trim(t.substr(colon + 1));
            if (b.name.empty()) throw BenchError(path, n, "vessel line \"" + t + "\" has no name (expected NAME:CLASS)");
            if (b.class_name.empty())
                throw BenchError(path, n, "vessel line \"" + t + "\" has no class (expected NAME:CLASS)");
            if (!IsVesselName(b.name))
                throw BenchError(path, n, "vessel name \"" + b.name + "\" may not hold blanks, ':' or ','");
            if (!IsPlainName(b.class_name))
                throw BenchError(path, n, "class name \"" + b.class_name +
                                              "\" is not a plain name (letters, digits, '_', '-', '.')");
            // emplace leaves an existing entry alone, so on a duplicate first.first still points
            // to the earlier vessel's line for the message.
            auto first = name_lines.emplace(b.name, n);
            if (!first.second)
                throw BenchError(path, n, "a second vessel named " + b.name + " (the first is at line " +
                                              std::to_string(first.first->second) + ")");
            s.ships.push_back(b);
            where = Block;
            break;
        }
        case Block: {
            // Block is entered only after a push to ships, so back() is the vessel whose block is
            // open.
            ShipBlock &b = s.ships.back();
            if (t == "END") {
                where = Ships;
            } else if (t == "END_SHIPS" || t == "BEGIN_SHIPS") {
                // The message points to the vessel's NAME:CLASS line, where the unclosed block
                // begins, and not to the line that revealed it.
                throw BenchError(path, b.line, "the block of vessel " + b.name + " has no END");
            } else if (!t.empty()) {
                ScenarioLine l;
                l.line = n;
                l.text = t;
                b.lines.push_back(l);
            }
            break;
        }
        }
    }
    // The text ran out in one of the three unfinished states; each error names the line that
    // opened what was left open, if there is one.
    if (where == Before) throw BenchError(path, "no BEGIN_SHIPS section");
    if (where == Block)
        throw BenchError(path, s.ships.back().line, "the block of vessel " + s.ships.back().name + " has no END");
    if (where == Ships) throw BenchError(path, ships_line, "BEGIN_SHIPS has no END_SHIPS");
    return s;
}

// Uses ReadWhole, not ReadFile, which would drop the byte-order mark before ParseScenario could
// note it.
Scenario ReadScenario(const std::string &path) { return ParseScenario(path, ReadWhole(path)); }

// Inverse of ParseScenario up to layout: blank lines between and inside vessel blocks are gone and
// the indent is made anew. The ships section has one line ending throughout, that of its
// BEGIN_SHIPS line.
std::string ScenarioText(const Scenario &s) {
    std::string out = s.byte_order_mark ? BYTE_ORDER_MARK : "";
    for (const KeptLine &l : s.before_ships) out += l.text + (l.crlf ? "\r\n" : "\n");
    const char *end = s.ships_crlf ? "\r\n" : "\n";
    out += std::string("BEGIN_SHIPS") + end;
    for (const ShipBlock &b : s.ships) {
        out += b.name + ":" + b.class_name + end;
        for (const ScenarioLine &l : b.lines) {
            // The indent shrinks rather than push a line past the limit, which would make
            // CheckText refuse the saved file at that same limit. A text one byte short of it gets
            // at most one blank, and one at or over it gets none; the comparison also keeps the
            // unsigned subtraction from wrapping.
            size_t room = l.text.size() < (size_t)SCENARIO_LINE_MAX ? SCENARIO_LINE_MAX - l.text.size() : 0;
            out.append(std::min(room, (size_t)BLOCK_INDENT), ' ');
            out += l.text + end;
        }
        out += std::string("END") + end;
    }
    out += std::string("END_SHIPS") + end;
    for (const KeptLine &l : s.after_ships) out += l.text + (l.crlf ? "\r\n" : "\n");
    return out;
}

}  // namespace vbench
