#include "vesselbench/journal.h"

#include "vesselbench/scenario.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vbench {

namespace json {

void AppendNumber(std::string &out, double v) {
    if (std::isnan(v)) {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"inf\"" : "\"-inf\"";
        return;
    }
    double a = std::fabs(v);
    if (a < 1e15 && v == (double)(long long)v && !(v == 0 && std::signbit(v))) {
        // a whole number: its digits are its shortest text
        AppendInteger(out, (long long)v);
        return;
    }
    char buf[400];
    // Plain decimals where they stay short, exponents for the very large and small.
    std::chars_format fmt =
        (a == 0 || (a >= 1e-6 && a < 1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    out.append(buf, r.ptr);
}

void AppendInteger(std::string &out, long long v) {
    char buf[24];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string Number(double v) {
    std::string out;
    AppendNumber(out, v);
    return out;
}

std::string Integer(long long v) { return std::to_string(v); }

std::string Bool(bool v) { return v ? "true" : "false"; }

namespace {

}  // namespace

void AppendString(std::string &out, const char *p, size_t size) {
    const std::string_view s(p, size);
    out += '"';
    for (size_t i = 0; i < s.size(); i++) {
        // a run of printable ASCII that needs no escape goes in whole
        const char *run = p + i, *end = p + size, *q = run;
        while (q < end && (unsigned char)(*q - 0x20) < 0x5F && *q != '"' && *q != '\\') q++;
        if (q > run) {
            out.append(run, (size_t)(q - run));
            i += (size_t)(q - run) - 1;
            continue;
        }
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
            out.append(p + i, n);
            i += n - 1;
        } else {
            // a byte that is not UTF-8 is shown as the Latin-1 character of that value
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
    }
    out += '"';
}

std::string String(const std::string &s) {
    std::string out;
    AppendString(out, s.data(), s.size());
    return out;
}

void AppendVector(std::string &out, const VECTOR3 &v) {
    out += '[';
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ',';
    AppendNumber(out, v.z);
    out += ']';
}

std::string Vector(const VECTOR3 &v) {
    std::string out;
    AppendVector(out, v);
    return out;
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

namespace {

// A literal's text, its length known when compiled.
template <size_t N>
void Literal(std::string &out, const char (&text)[N]) {
    out.append(text, N - 1);
}

}  // namespace

void AppendJournalLine(std::string &out, const CallRecord &r) {
    Literal(out, "{\"frame\":");
    json::AppendInteger(out, r.frame);
    Literal(out, ",\"vessel\":");
    json::AppendString(out, r.vessel.data(), r.vessel.size());
    if (r.callback)
        Literal(out, ",\"dir\":\"callback\",\"fn\":");
    else
        Literal(out, ",\"dir\":\"call\",\"fn\":");
    json::AppendString(out, r.fn.data(), r.fn.size());
    Literal(out, ",\"args\":");
    out += r.args;
    if (r.has_ret()) {
        Literal(out, ",\"ret\":");
        out += r.ret;
    }
    out += '}';
}

std::string JournalLine(const CallRecord &r) {
    std::string line;
    AppendJournalLine(line, r);
    return line;
}

FileJournal::FileJournal(std::FILE *f) : f_(f) { buf_.reserve(BUFFER_BYTES + 4096); }

FileJournal::~FileJournal() { Flush(); }

void FileJournal::Write(const CallRecord &r) {
    AppendJournalLine(buf_, r);
    buf_ += '\n';
    if (buf_.size() >= BUFFER_BYTES) Flush();
}

void FileJournal::Flush() {
    if (buf_.empty()) return;
    std::fwrite(buf_.data(), 1, buf_.size(), f_);
    buf_.clear();
}

}  // namespace vbench
