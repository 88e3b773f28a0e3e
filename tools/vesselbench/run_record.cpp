/*
 * Builds the tagged values that a record's fields hold, and prints told records one line each, as
 * aligned text or as JSON. Each maker sets a kind and the one member that goes with it, and
 * AppendJson later switches on the kind to read that same member. Both printers pass over untold
 * records, build the whole line in the shared buffer line_ and hand it to Write, which takes the
 * progress line away before the bytes go out.
 */
#include "run_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "progress.h"
#include "vesselbench/journal.h"

namespace vbcli {

namespace json = vbench::json;

namespace {

const size_t TIME_WIDTH = 9;  // characters of a line's time, 3 of them decimals

// The time as printf's "%9.3f" gives it.
void AppendTime(std::string &out, double t) {
    // The largest double has 309 digits before the point, so with its sign and three decimals it
    // still fits here.
    char buf[400];
    // Starts as an error, so that a NaN or an infinity, for which to_chars is not called, takes
    // the snprintf branch below.
    std::to_chars_result r{buf, std::errc::value_too_large};
    if (std::isfinite(t)) r = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed, 3);
    size_t n = r.ec == std::errc() ? (size_t)(r.ptr - buf) : (size_t)std::snprintf(buf, sizeof buf, "%.3f", t);
    n = std::min(n, sizeof buf - 1);
    // 0.12 becomes "0.120", five characters, after four spaces. A time longer than the width is
    // written whole and shifts its line to the right.
    if (n < TIME_WIDTH) out.append(TIME_WIDTH - n, ' ');
    out.append(buf, n);
}

// The callback appends the item to the output itself; only brackets and commas are added here, so
// an empty list gives [].
template <class T, class F>
void AppendArray(std::string &out, const std::vector<T> &items, F each) {
    out += '[';
    for (size_t i = 0; i < items.size(); i++) {
        if (i) out += ',';
        each(items[i]);
    }
    out += ']';
}

void AppendJson(std::string &out, const RunValue &v) {
    switch (v.kind) {
    case RunValue::NUMBER: json::AppendNumber(out, v.number); break;
    case RunValue::INTEGER: json::AppendInteger(out, v.integer); break;
    case RunValue::BOOL: out += json::Bool(v.integer != 0); break;
    case RunValue::STRING: json::AppendString(out, v.string.data(), v.string.size()); break;
    case RunValue::NONE: out += json::Null(); break;
    case RunValue::NUMBERS: AppendArray(out, v.numbers, [&](double d) { json::AppendNumber(out, d); }); break;
    case RunValue::INTEGERS: AppendArray(out, v.integers, [&](long long i) { json::AppendInteger(out, i); }); break;
    case RunValue::STRINGS:
        AppendArray(out, v.strings, [&](const std::string &s) { json::AppendString(out, s.data(), s.size()); });
        break;
    case RunValue::OBJECTS:
        AppendArray(out, v.objects, [&](const std::vector<std::pair<const char *, std::string>> &o) {
            out += '{';
            for (size_t i = 0; i < o.size(); i++) {
                out += i ? "," : "";
                json::AppendString(out, o[i].first, std::strlen(o[i].first));
                out += ':';
                json::AppendString(out, o[i].second.data(), o[i].second.size());
            }
            out += '}';
        });
        break;
    }
}

}  // namespace

RunValue RunValue::Number(double v) {
    RunValue r;
    r.kind = NUMBER;
    r.number = v;
    return r;
}
RunValue RunValue::Integer(long long v) {
    RunValue r;
    r.kind = INTEGER;
    r.integer = v;
    return r;
}
RunValue RunValue::Bool(bool v) {
    RunValue r;
    r.kind = BOOL;
    // Kept as 0 or 1 in integer, where AppendJson reads it back.
    r.integer = v;
    return r;
}
RunValue RunValue::String(std::string v) {
    RunValue r;
    r.kind = STRING;
    r.string = std::move(v);
    return r;
}
RunValue RunValue::None() { return RunValue(); }
RunValue RunValue::Numbers(std::vector<double> v) {
    RunValue r;
    r.kind = NUMBERS;
    r.numbers = std::move(v);
    return r;
}
// The elements widen from int to long long, so they are copied one by one and not moved as in the
// other lists.
RunValue RunValue::Integers(const std::vector<int> &v) {
    RunValue r;
    r.kind = INTEGERS;
    r.integers.assign(v.begin(), v.end());
    return r;
}
RunValue RunValue::Strings(std::vector<std::string> v) {
    RunValue r;
    r.kind = STRINGS;
    r.strings = std::move(v);
    return r;
}

// Compares the keys' text, not their addresses, and the first match wins. The result points into
// the record, so it lasts no longer than the record's fields do.
const RunValue *FieldOf(const RunRecord &r, const char *key) {
    for (const RunField &f : r.fields)
        if (std::strcmp(f.key, key) == 0) return &f.value;
    return nullptr;
}

void LinePrinter::Write() {
    if (progress_) progress_->Clear();
    std::fwrite(line_.data(), 1, line_.size(), out_);
}

void TimelineText::Take(const RunRecord &r) {
    if (!r.told) return;
    std::string &line = line_;
    line.clear();
    if (!r.vessel.empty()) {
        AppendTime(line, r.time);
        line += "  ";
        line += r.vessel;
        // With a width of 5, "P-1" gets two spaces here and then the gap of two. A longer name is
        // not cut.
        if (r.vessel.size() < name_width_) line.append(name_width_ - r.vessel.size(), ' ');
        line += "  ";
    }
    line += r.text;
    line += '\n';
    Write();
}

void TimelineJson::Take(const RunRecord &r) {
    if (!r.told) return;
    std::string &line = line_;
    line.clear();
    line += "{\"time\":";
    json::AppendNumber(line, r.time);
    line += ",\"frame\":";
    json::AppendInteger(line, r.frame);
    line += ",\"vessel\":";
    if (r.vessel.empty())
        line += json::Null();
    else
        json::AppendString(line, r.vessel.data(), r.vessel.size());
    line += ",\"kind\":";
    json::AppendString(line, r.kind, std::strlen(r.kind));
    line += ",\"text\":";
    json::AppendString(line, r.text.data(), r.text.size());
    // The fields stand beside time, frame, vessel, kind and text in the same object, so a field
    // needs a key other than these five to keep the keys unique.
    for (const RunField &f : r.fields) {
        line += ',';
        json::AppendString(line, f.key, std::strlen(f.key));
        line += ':';
        AppendJson(line, f.value);
    }
    line += "}\n";
    Write();
}

}  // namespace vbcli
