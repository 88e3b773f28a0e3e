/*
 * Turns call records into JSON lines and buffers them on their way to a file. The pointer-based
 * writers put text at a raw address and return its new end without checking room, so a caller
 * reserves the worst case first and trims or records the real length afterwards. AppendJournalLine
 * builds a whole line this way from a CallRecord, while JournalText keeps a growing text, copies
 * of number texts and a reusable line head. FileJournal gathers finished lines and passes them to
 * fwrite in blocks, the last one from its destructor.
 */
#include "vesselbench/journal.h"

#include "journal_text.h"
#include "vesselbench/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vbench {

namespace {

// Copies n bytes to d and returns the end.
inline char *Put(char *d, const char *text, size_t n) {
    std::memcpy(d, text, n);
    return d + n;
}
// N counts the terminating NUL of a literal, so N - 1 bytes are copied and no terminator lands in
// the text.
template <size_t N>
char *Put(char *d, const char (&text)[N]) {
    return Put(d, text, N - 1);
}

// The bytes that go into a JSON string as they are: printable ASCII but '"' and '\\'.
struct PlainBytes {
    bool is[256];
    constexpr PlainBytes() : is() {
        for (int c = 0x20; c < 0x7F; c++) is[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes PLAIN_BYTE;

const char HEX_DIGIT[] = "0123456789abcdef";

}  // namespace

namespace json {

char *PutNumber(char *d, double v) {
    // JSON has no literal for NaN or the infinities, so they go out as quoted strings.
    if (std::isnan(v)) return Put(d, "\"nan\"");
    if (std::isinf(v)) return v > 0 ? Put(d, "\"inf\"") : Put(d, "\"-inf\"");
    double a = std::fabs(v);
    // The size test comes first because casting a double outside the range of long long is
    // undefined. Negative zero is kept out, since as an integer it would lose its sign: 3.0 gives
    // 3, but -0.0 falls through and gives -0.
    if (a < 1e15 && v == (double)(long long)v && !(v == 0 && std::signbit(v))) {
        // a whole number: its digits are its shortest text
        return std::to_chars(d, d + NUMBER_ROOM, (long long)v).ptr;
    }
    // Plain decimals where they stay short, exponents for the very large and small.
    std::chars_format fmt =
        (a == 0 || (a >= 1e-6 && a < 1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
    // Without a precision, to_chars writes the shortest digits that read back as the same double:
    // 0.5 stays 0.5, while 1e21 is written as 1e+21.
    return std::to_chars(d, d + NUMBER_ROOM, v, fmt).ptr;
}

char *PutString(char *d, const char *p, size_t size) {
    const char *end = p + size;
    *d++ = '"';
    while (p < end) {
        // a run of printable ASCII that needs no escape goes in whole
        const char *run = p;
        while (p < end && PLAIN_BYTE.is[(unsigned char)*p]) p++;
        if (p > run) {
            d = Put(d, run, (size_t)(p - run));
            continue;
        }
        unsigned char c = (unsigned char)*p;
        size_t n = 0;
        if (c == '"' || c == '\\') {
            *d++ = '\\';
            *d++ = (char)c;
        } else if (c == '\n') {
            d = Put(d, "\\n");
        } else if (c == '\t') {
            d = Put(d, "\\t");
        } else if (c == '\r') {
            d = Put(d, "\\r");
        } else if (c >= 0x80 && (n = Utf8Length(std::string_view(p, (size_t)(end - p)), 0)) > 0) {
            // The whole UTF-8 sequence is copied unescaped and p moves past it here, so the single
            // step at the loop's end must be skipped.
            d = Put(d, p, n);
            p += n;
            continue;
        } else {
            // a control byte, and a byte that is not UTF-8 as the Latin-1 character of its value
            d = Put(d, "\\u00");
            *d++ = HEX_DIGIT[c >> 4];
            *d++ = HEX_DIGIT[c & 15];
        }
        p++;
    }
    *d++ = '"';
    return d;
}

void AppendNumber(std::string &out, double v) {
    char buf[NUMBER_ROOM];
    out.append(buf, PutNumber(buf, v));
}

void AppendInteger(std::string &out, long long v) {
    // The longest long long, -9223372036854775808, takes 20 characters.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendString(std::string &out, const char *p, size_t size) {
    size_t at = out.size();
    // Growing out may move its storage, so p must not point into out. The next resize cuts the
    // unused room off again.
    out.resize(at + StringRoom(size));
    out.resize((size_t)(PutString(&out[at], p, size) - out.data()));
}

std::string Number(double v) {
    std::string out;
    AppendNumber(out, v);
    return out;
}

std::string Integer(long long v) { return std::to_string(v); }

std::string Bool(bool v) { return v ? "true" : "false"; }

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

void AppendJournalLine(std::string &out, const CallRecord &r) {
    size_t at = out.size();
    // An upper bound for the line: each sizeof also counts a NUL that is not copied, 24 covers the
    // frame's digits, and the final 1 is the closing brace.
    size_t n = sizeof LINE_FRAME + 24 + sizeof LINE_VESSEL + json::StringRoom(r.vessel.size()) + sizeof LINE_DIR +
               sizeof LINE_CALLBACK + json::StringRoom(r.fn.size()) + sizeof LINE_ARGS + r.args.size() +
               sizeof LINE_RET + r.ret.size() + 1;
    out.resize(at + n);
    char *d = &out[at];
    d = Put(d, LINE_FRAME);
    d = std::to_chars(d, d + 24, r.frame).ptr;
    d = Put(d, LINE_VESSEL);
    d = json::PutString(d, r.vessel.data(), r.vessel.size());
    d = Put(d, LINE_DIR);
    d = r.callback ? Put(d, LINE_CALLBACK) : Put(d, LINE_CALL);
    d = json::PutString(d, r.fn.data(), r.fn.size());
    d = Put(d, LINE_ARGS);
    // Arguments and result are JSON text already, so they are copied without quoting or escaping.
    d = Put(d, r.args.data(), r.args.size());
    if (r.has_ret()) {
        d = Put(d, LINE_RET);
        d = Put(d, r.ret.data(), r.ret.size());
    }
    *d++ = '}';
    out.resize((size_t)(d - out.data()));
}

std::string JournalLine(const CallRecord &r) {
    std::string line;
    AppendJournalLine(line, r);
    return line;
}

// ==============================================================
// The text of a callback's lines
// ==============================================================

JournalText::JournalText() : text_(new char[4096]), capacity_(4096) {}

void JournalText::Grow(size_t n) {
    // Doubling keeps repeated growth cheap, and the second term covers one large request: with
    // 4096 bytes, 4000 used and 10000 wanted, the new capacity is 14000.
    size_t capacity = std::max(capacity_ * 2, size_ + n);
    std::unique_ptr<char[]> text(new char[capacity]);
    std::memcpy(text.get(), text_.get(), size_);
    text_ = std::move(text);
    capacity_ = capacity;
}

void JournalText::NewNumber(NumberRow &row, std::uint64_t bits, double v) {
    // Nothing is reserved here, so the caller must have made room for the number beforehand.
    char *d = text_.get() + size_;
    size_t n = (size_t)(json::PutNumber(d, v) - d);
    size_ += n;
    // A text too long for the row stays in the journal, and the row keeps its previous number and
    // text together.
    if (n > NUMBER_TEXT_MAX) return;
    row.bits = bits;
    row.size = (unsigned char)n;
    std::memcpy(row.text, d, n);
}

void JournalText::String(const char *s, size_t n) { Wrote(json::PutString(Room(json::StringRoom(n)), s, n)); }

void JournalText::Insert(size_t at, const char *s, size_t n) {
    // Room may replace the buffer, so p is fetched only afterwards, and s must not point into this
    // text.
    Room(n);
    char *p = text_.get();
    // The tail overlaps its new place, which memmove allows and memcpy does not.
    std::memmove(p + at + n, p + at, size_ - at);
    std::memcpy(p + at, s, n);
    size_ += n;
}

void JournalText::NewHead(int frame, const void *who, const std::string &vessel) {
    size_t room = std::max(HEAD_COPY, sizeof LINE_FRAME + 24 + sizeof LINE_VESSEL + json::StringRoom(vessel.size()) +
                                          sizeof LINE_DIR);
    // The old head is not carried over when the buffer grows, because it is rewritten in full
    // below.
    if (head_capacity_ < room) {
        head_.reset(new char[room]);
        head_capacity_ = room;
    }
    char *d = head_.get();
    d = vbench::Put(d, LINE_FRAME);
    d = std::to_chars(d, d + 24, frame).ptr;
    d = vbench::Put(d, LINE_VESSEL);
    d = json::PutString(d, vessel.data(), vessel.size());
    d = vbench::Put(d, LINE_DIR);
    head_size_ = (size_t)(d - head_.get());
    // These two say which vessel and frame the stored head was built for.
    head_who_ = who;
    head_frame_ = frame;
}

// ==============================================================
// The journal file
// ==============================================================

FileJournal::FileJournal(std::FILE *f) : f_(f) { buf_.reserve(BUFFER_BYTES + 4096); }

// The file must still be open at this point; it is flushed into but not closed.
FileJournal::~FileJournal() { Flush(); }

void FileJournal::Write(const CallRecord &r) {
    AppendJournalLine(buf_, r);
    buf_ += '\n';
    // The check follows the append, so a line is not split between two writes.
    if (buf_.size() >= BUFFER_BYTES) Flush();
}

void FileJournal::WriteLines(const char *text, size_t size) {
    // Flushing first keeps the order: buffered lines reach the file ahead of a large block that
    // bypasses the buffer.
    if (buf_.size() + size > BUFFER_BYTES) Flush();
    if (size >= BUFFER_BYTES) {
        std::fwrite(text, 1, size, f_);  // a block as large as the buffer goes out as it is
        return;
    }
    buf_.append(text, size);
}

void FileJournal::Flush() {
    if (buf_.empty()) return;
    std::fwrite(buf_.data(), 1, buf_.size(), f_);
    buf_.clear();
}

}  // namespace vbench
