// The pieces every text file of the simulator is read with: its lines, blanks trimmed
// off, letters compared without regard to case, words. The scenario, mesh, events and
// class configuration readers all use these, so that a line means the same to each.
#ifndef VESSELBENCH_TEXT_LINES_H
#define VESSELBENCH_TEXT_LINES_H

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace vbench {

// What separates words on the simulator's lines.
const char BLANKS[] = " \t";
// What the C library's stream reader skips between words: the blanks and line breaks.
const char SPACES[] = " \t\n\v\f\r";

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether text[i] is a '\r' that belongs to a line's end: one before '\n' (the simulator
// writes CR LF on Windows) or at the very end of the text. The one rule for carriage
// returns: the line splitter leaves such a '\r' out of the line, the text check allows it.
inline bool IsLineEndCr(std::string_view text, size_t i) {
    return text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n');
}

// A text's lines one after the other, without a copy of the whole text. A line ends at
// '\n', and a '\r' before it (or at the very end of the text) is no part of it. A last line
// without '\n' counts; a text that ends in '\n' has no empty line after it.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // The next line into `line`; false at the end of the text.
    bool Next(std::string &line);
    // The number, from 1, of the line Next gave last.
    int Number() const { return number_; }
    // Whether that line ended in '\r', which Next left out.
    bool Crlf() const { return crlf_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    int number_ = 0;
    bool crlf_ = false;
};

// The UTF-8 byte-order mark that a text file may begin with.
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
inline bool StartsWithByteOrderMark(std::string_view text) { return text.substr(0, 3) == BYTE_ORDER_MARK; }

// Every line of a text, as TextLines gives them.
std::vector<std::string> SplitLines(std::string_view text);

// Without the blanks at either end.
std::string Trim(std::string_view s);

// Letter case of the ASCII letters only, as the simulator's readers fold it.
std::string Lower(std::string_view s);
std::string Upper(std::string_view s);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// The words of a line: the runs of characters between any of `separators`.
std::vector<std::string> Words(std::string_view line, std::string_view separators = BLANKS);

// A word that is a number and nothing else, as std::from_chars reads it: no sign '+', no
// blanks, in any locale.
template <class T>
bool ParseWhole(std::string_view word, T &v) {
    std::from_chars_result r = std::from_chars(word.data(), word.data() + word.size(), v);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// A real number the same: one too small for a double, such as 1e-400, reads as the value
// it rounds to (0, with its sign), as 1e-320 reads as the nearest subnormal; one too large
// is not read.
bool ParseWhole(std::string_view word, double &v);

// A word that is a finite real number, a sign '+' allowed.
bool ParseReal(std::string_view word, double &v);

}  // namespace vbench

#endif
