#include "vesselbench/journal.h"

#include "vesselbench/scenario.h"

#include <charconv>
#include <cmath>

namespace vbench {

namespace json {

std::string Number(double v) {
    if (std::isnan(v)) return "\"nan\"";
    if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[400];
    double a = std::fabs(v);
    // Plain decimals where they stay short, exponents for the very large and small.
    std::chars_format fmt =
        (a == 0 || (a >= 1e-6 && a < 1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return std::string(buf, r.ptr);
}

std::string Integer(long long v) { return std::to_string(v); }

std::string Bool(bool v) { return v ? "true" : "false"; }

namespace {

}  // namespace

std::string String(const std::string &s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = (unsigned char)s[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c < 0x80) {
            out += (char)c;
        } else if (size_t n = Utf8Length(s, i)) {
            out.append(s, i, n);
            i += n - 1;
        } else {
            // a byte that is not UTF-8 is shown as the Latin-1 character of that value
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
    }
    out += '"';
    return out;
}

std::string Vector(const VECTOR3 &v) {
    return "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "]";
}

std::string Null() { return "null"; }

std::string Array(const std::vector<std::string> &items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); i++) {
        if (i) out += ',';
        out += items[i];
    }
    out += ']';
    return out;
}

}  // namespace json

std::string JournalLine(const CallRecord &r) {
    std::string line = "{\"frame\":" + std::to_string(r.frame) + ",\"vessel\":" + json::String(r.vessel) +
                       ",\"dir\":" + (r.callback ? "\"callback\"" : "\"call\"") +
                       ",\"fn\":" + json::String(r.fn) + ",\"args\":" + r.args;
    if (r.has_ret()) line += ",\"ret\":" + r.ret;
    line += '}';
    return line;
}

void FileJournal::Write(const CallRecord &r) {
    std::string line = JournalLine(r);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), f_);
}

}  // namespace vbench
