#include "vesselbench/journal.h"

#include "vesselbench/scenario.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

// The bytes that go into a JSON string as they are: printable ASCII but '"' and '\\'.
struct PlainBytes {
    bool is[256];
    constexpr PlainBytes() : is() {
        for (int c = 0x20; c < 0x7F; c++) is[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes PLAIN_BYTE;

}  // namespace

void AppendString(std::string &out, const char *p, size_t size) {
    const std::string_view s(p, size);
    out += '"';
    for (size_t i = 0; i < s.size(); i++) {
        // a run of printable ASCII that needs no escape goes in whole
        const char *run = p + i, *end = p + size, *q = run;
        while (q < end && PLAIN_BYTE.is[(unsigned char)*q]) q++;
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

// Whether a text goes into a JSON string as it is: printable ASCII without '"' or '\\'.
bool Plain(const std::string &s) {
    for (char c : s)
        if (!json::PLAIN_BYTE.is[(unsigned char)c]) return false;
    return true;
}

// Copies n bytes to d and returns the end.
char *Put(char *d, const char *text, size_t n) {
    std::memcpy(d, text, n);
    return d + n;
}

}  // namespace

void AppendJournalLine(std::string &out, const CallRecord &r) {
    if (Plain(r.vessel) && Plain(r.fn)) {
        // the usual record, laid out in one piece
        char frame[24];
        size_t nframe = (size_t)(std::to_chars(frame, frame + sizeof frame, r.frame).ptr - frame);
        static const char HEAD[] = "{\"frame\":", VESSEL[] = ",\"vessel\":\"", CALLBACK[] = "\",\"dir\":\"callback\",\"fn\":\"",
                          CALL[] = "\",\"dir\":\"call\",\"fn\":\"", ARGS[] = "\",\"args\":", RET[] = ",\"ret\":";
        const char *dir = r.callback ? CALLBACK : CALL;
        size_t ndir = r.callback ? sizeof CALLBACK - 1 : sizeof CALL - 1;
        size_t n = sizeof HEAD - 1 + nframe + sizeof VESSEL - 1 + r.vessel.size() + ndir + r.fn.size() + sizeof ARGS - 1 +
                   r.args.size() + (r.has_ret() ? sizeof RET - 1 + r.ret.size() : 0) + 1;
        size_t at = out.size();
        out.resize(at + n);
        char *d = &out[at];
        d = Put(d, HEAD, sizeof HEAD - 1);
        d = Put(d, frame, nframe);
        d = Put(d, VESSEL, sizeof VESSEL - 1);
        d = Put(d, r.vessel.data(), r.vessel.size());
        d = Put(d, dir, ndir);
        d = Put(d, r.fn.data(), r.fn.size());
        d = Put(d, ARGS, sizeof ARGS - 1);
        d = Put(d, r.args.data(), r.args.size());
        if (r.has_ret()) {
            d = Put(d, RET, sizeof RET - 1);
            d = Put(d, r.ret.data(), r.ret.size());
        }
        *d = '}';
        return;
    }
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
