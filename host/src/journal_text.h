// The journal's lines while a callback runs: one growing text that every record is
// written into as its finished JSON line, in one pass, with no text of its own.
#ifndef VESSELBENCH_JOURNAL_TEXT_H
#define VESSELBENCH_JOURNAL_TEXT_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vesselbench/journal.h"

// The few small writers that every value goes through, inlined wherever they are used.
#define VB_JOURNAL_INLINE inline __attribute__((always_inline))

namespace vbench {

namespace json {
// Room that one number's text needs [bytes], and that a string of n bytes needs at most,
// quotes and escapes included.
const size_t NUMBER_ROOM = 48;
inline size_t StringRoom(size_t n) { return 6 * n + 2; }
// A number's or a string's JSON text written at d; returns its end.
char *PutNumber(char *d, double v);
char *PutString(char *d, const char *s, size_t n);
}  // namespace json

// The fixed parts of a line, in their order:
// {"frame":N,"vessel":"NAME","dir":"call","fn":"FN","args":[...],"ret":R}
const char LINE_FRAME[] = "{\"frame\":";
const char LINE_VESSEL[] = ",\"vessel\":";
const char LINE_DIR[] = ",\"dir\":\"";
const char LINE_CALL[] = "call\",\"fn\":";
const char LINE_CALLBACK[] = "callback\",\"fn\":";
const char LINE_ARGS[] = ",\"args\":";
const char LINE_RET[] = ",\"ret\":";
const char LINE_END[] = "}\n";

// Numbers whose text the journal remembers: the same times and levels recur for every
// vessel of a frame.
const size_t NUMBER_MEMORY_ROWS = 64;
const size_t NUMBER_TEXT_MAX = 26;  // longer texts are not remembered [bytes]

class JournalText {
public:
    JournalText();
    JournalText(const JournalText &) = delete;
    JournalText &operator=(const JournalText &) = delete;

    const char *data() const { return text_.get(); }
    size_t size() const { return size_; }
    VB_JOURNAL_INLINE void clear() { size_ = 0; }
    // Drops the text from `at` on.
    VB_JOURNAL_INLINE void cut(size_t at) { size_ = at; }

    // At least n bytes of room at the end; the caller fills some and calls Wrote.
    VB_JOURNAL_INLINE char *Room(size_t n) {
        if (capacity_ - size_ < n) Grow(n);
        return text_.get() + size_;
    }
    VB_JOURNAL_INLINE void Wrote(const char *end) { size_ = (size_t)(end - text_.get()); }

    VB_JOURNAL_INLINE void Put(char c) { *Room(1) = c, size_++; }
    VB_JOURNAL_INLINE void Put(const char *s, size_t n) {
        std::memcpy(Room(n), s, n);
        size_ += n;
    }
    template <size_t N>
    VB_JOURNAL_INLINE void Literal(const char (&s)[N]) {
        Put(s, N - 1);
    }
    // Text that is JSON already, as a std::string takes it: a literal's length is known
    // when compiled, another C string's is counted.
    VB_JOURNAL_INLINE JournalText &operator+=(char c) { return Put(c), *this; }
    template <size_t N>
    VB_JOURNAL_INLINE JournalText &operator+=(const char (&s)[N]) {
        return Literal(s), *this;
    }
    VB_JOURNAL_INLINE JournalText &operator+=(const std::string &s) { return Put(s.data(), s.size()), *this; }
    VB_JOURNAL_INLINE void append(const char *s) { Put(s, std::strlen(s)); }
    VB_JOURNAL_INLINE void Integer(long long v) {
        char *d = Room(json::NUMBER_ROOM);
        if ((unsigned long long)v < 100) {  // handle numbers, ports, small counts
            if (v >= 10) *d++ = (char)('0' + v / 10);
            *d++ = (char)('0' + v % 10);
            Wrote(d);
            return;
        }
        Wrote(std::to_chars(d, d + json::NUMBER_ROOM, v).ptr);
    }
    VB_JOURNAL_INLINE void Number(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        NumberRow &row = numbers_[(bits * 0x9E3779B97F4A7C15ull) >> 58];
        char *d = Room(json::NUMBER_ROOM);
        if (row.size && row.bits == bits) {
            std::memcpy(d, row.text, NUMBER_TEXT_MAX);
            size_ += row.size;
            return;
        }
        NewNumber(row, bits, v);
    }
    void String(const char *s, size_t n);  // as a JSON string, escaped
    // Puts text in at `at`, moving what follows.
    void Insert(size_t at, const char *s, size_t n);

    // The start of a line up to its args: {"frame":N,"vessel":"NAME","dir":"call","fn":"FN","args":
    // The frame's and the vessel's part is made at every callback's line and kept for the
    // calls' lines of the same `who` and frame. fn is the API's name of the function, an
    // identifier.
    VB_JOURNAL_INLINE void LineHead(int frame, const void *who, const std::string &vessel, bool callback,
                                    const char *fn, size_t fn_size) {
        if (callback || who != head_who_ || frame != head_frame_) NewHead(frame, who, vessel);
        size_t n = head_size_;
        char *d = Room(HEAD_COPY + n + sizeof LINE_CALLBACK + fn_size + sizeof LINE_ARGS + 2);
        if (n <= HEAD_COPY)
            std::memcpy(d, head_.get(), HEAD_COPY);  // one fixed move for the usual head
        else
            std::memcpy(d, head_.get(), n);
        d += n;
        if (callback) {
            std::memcpy(d, LINE_CALLBACK, sizeof LINE_CALLBACK - 1);
            d += sizeof LINE_CALLBACK - 1;
        } else {
            std::memcpy(d, LINE_CALL, sizeof LINE_CALL - 1);
            d += sizeof LINE_CALL - 1;
        }
        *d++ = '"';
        std::memcpy(d, fn, fn_size);
        d += fn_size;
        *d++ = '"';
        std::memcpy(d, LINE_ARGS, sizeof LINE_ARGS - 1);
        Wrote(d + sizeof LINE_ARGS - 1);
    }
    VB_JOURNAL_INLINE void Args() { Literal(LINE_ARGS); }
    VB_JOURNAL_INLINE void Ret() { Literal(LINE_RET); }
    VB_JOURNAL_INLINE void LineEnd() { Literal(LINE_END); }

private:
    void Grow(size_t n);
    struct NumberRow;
    void NewNumber(NumberRow &row, std::uint64_t bits, double v);
    void NewHead(int frame, const void *who, const std::string &vessel);

    std::unique_ptr<char[]> text_;
    size_t size_ = 0;
    size_t capacity_ = 0;

    struct NumberRow {
        std::uint64_t bits;
        unsigned char size;  // 0: empty
        char text[NUMBER_TEXT_MAX];
    };
    NumberRow numbers_[NUMBER_MEMORY_ROWS] = {};

    static constexpr size_t HEAD_COPY = 64;  // [bytes]
    std::unique_ptr<char[]> head_;  // {"frame":N,"vessel":"NAME","dir":"
    size_t head_size_ = 0;
    size_t head_capacity_ = 0;
    const void *head_who_ = nullptr;
    int head_frame_ = -1;
};

namespace json {
// The journal's values as JSON text, written as they are appended to a std::string.
VB_JOURNAL_INLINE void AppendNumber(JournalText &out, double v) { out.Number(v); }
VB_JOURNAL_INLINE void AppendInteger(JournalText &out, long long v) { out.Integer(v); }
VB_JOURNAL_INLINE void AppendString(JournalText &out, const char *s, size_t n) { out.String(s, n); }
inline void AppendVector(JournalText &out, const VECTOR3 &v) {
    out += '[';
    out.Number(v.x);
    out += ',';
    out.Number(v.y);
    out += ',';
    out.Number(v.z);
    out += ']';
}
}  // namespace json

// Where the parts of one record lie in the text, for sinks that take records.
struct JournalParts {
    int frame;
    bool callback;
    const char *fn;
    size_t vessel, vessel_end;  // the name as it is, in the journal's text of names
    size_t args, args_end, ret, ret_end;
};

}  // namespace vbench

#endif
