#include "vesselbench/scenario.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vesselbench/error.h"

namespace vbench {

namespace {

std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimLeft(const std::string &s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) i++;
    return s.substr(i);
}

std::string Trim(const std::string &s) {
    std::string t = TrimLeft(s);
    while (!t.empty() && IsBlank(t.back())) t.pop_back();
    return t;
}

}  // namespace

bool IsVesselName(const std::string &name) {
    if (name.empty() || name.size() > SCENARIO_LINE_MAX) return false;
    for (char c : name)
        if ((unsigned char)c <= ' ' || c == ':' || c == ',') return false;
    return true;
}

bool IsPlainName(const std::string &name) {
    if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string ReadFile(const std::string &path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw BenchError(path, "no such file");
    if (std::filesystem::is_directory(path, ec)) throw BenchError(path, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BenchError(path, "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw BenchError(path, "cannot be read");
    return ss.str();
}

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
        if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) continue;
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", c);
            throw BenchError(path, line, std::string("binary data (control character ") + buf + "), not a text file");
        }
        if (c >= 0x80) {
            size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
            bool ok = n > 0 && i + n <= text.size();
            for (size_t k = 1; ok && k < n; k++) ok = ((unsigned char)text[i + k] & 0xC0) == 0x80;
            if (!ok) throw BenchError(path, line, "bytes that are not UTF-8 text");
            i += n - 1;
            column += (int)n - 1;  // the limit counts bytes
        }
        if (++column > max_line)
            throw BenchError(path, line,
                             "line longer than " + std::to_string(max_line) + " characters, the simulator's limit");
    }
}

Scenario ParseScenario(const std::string &path, const std::string &text) {
    CheckText(path, text);
    Scenario s;
    s.path = path;
    std::vector<std::string> lines = SplitLines(text);
    enum { Before, Ships, Block, After } where = Before;
    int ships_line = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        int n = (int)i + 1;
        const std::string &raw = lines[i];
        std::string t = Trim(raw);
        switch (where) {
        case Before:
            if (t == "BEGIN_SHIPS") {
                where = Ships;
                ships_line = n;
            } else {
                s.before_ships.push_back(raw);
            }
            break;
        case After:
            if (t == "BEGIN_SHIPS") throw BenchError(path, n, "a second BEGIN_SHIPS section");
            s.after_ships.push_back(raw);
            break;
        case Ships: {
            if (t.empty()) break;
            if (t == "END_SHIPS") {
                where = After;
                break;
            }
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
            for (const ShipBlock &other : s.ships)
                if (other.name == b.name)
                    throw BenchError(path, n, "a second vessel named " + b.name + " (the first is at line " +
                                                  std::to_string(other.line) + ")");
            s.ships.push_back(b);
            where = Block;
            break;
        }
        case Block: {
            ShipBlock &b = s.ships.back();
            if (t == "END") {
                where = Ships;
            } else if (t == "END_SHIPS" || t == "BEGIN_SHIPS") {
                throw BenchError(path, b.line, "the block of vessel " + b.name + " has no END");
            } else if (!t.empty()) {
                ScenarioLine l;
                l.line = n;
                l.text = TrimLeft(raw);
                while (!l.text.empty() && IsBlank(l.text.back())) l.text.pop_back();
                b.lines.push_back(l);
            }
            break;
        }
        }
    }
    if (where == Before) throw BenchError(path, "no BEGIN_SHIPS section");
    if (where == Block)
        throw BenchError(path, s.ships.back().line, "the block of vessel " + s.ships.back().name + " has no END");
    if (where == Ships) throw BenchError(path, ships_line, "BEGIN_SHIPS has no END_SHIPS");
    return s;
}

Scenario ReadScenario(const std::string &path) { return ParseScenario(path, ReadFile(path)); }

std::string ScenarioText(const Scenario &s) {
    std::string out;
    for (const std::string &l : s.before_ships) out += l + "\n";
    out += "BEGIN_SHIPS\n";
    for (const ShipBlock &b : s.ships) {
        out += b.name + ":" + b.class_name + "\n";
        for (const ScenarioLine &l : b.lines) out += "  " + l.text + "\n";
        out += "END\n";
    }
    out += "END_SHIPS\n";
    for (const std::string &l : s.after_ships) out += l + "\n";
    return out;
}

}  // namespace vbench
