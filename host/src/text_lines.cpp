/*
 * Cuts text into lines and words and turns words into numbers, for callers that read line by line.
 * A TextLines object keeps its place in the text between calls, and SplitLines runs one to its
 * end. The number readers take a whole word or refuse it, and a value too small for a double
 * counts as zero.
 */
#include "text_lines.h"

#include <algorithm>
#include <cmath>

namespace vbench {

namespace {

// ASCII letters only, whatever the locale; other bytes, such as those of UTF-8, pass unchanged.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

}  // namespace

bool TextLines::Next(std::string &line) {
    if (start_ >= text_.size()) return false;
    size_t nl = text_.find('\n', start_);
    // A last line without a line break still counts; after a final break there is no extra empty
    // line.
    if (nl == std::string_view::npos) nl = text_.size();
    size_t end = nl;
    crlf_ = end > start_ && IsLineEndCr(text_, end - 1);
    if (crlf_) end--;
    line.assign(text_, start_, end - start_);
    start_ = nl + 1;
    number_++;
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    TextLines in(text);
    for (std::string line; in.Next(line);) lines.push_back(line);
    return lines;
}

std::string Trim(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) b++;
    size_t e = s.size();
    while (e > b && IsBlank(s[e - 1])) e--;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char &c : out) c = LowerChar(c);
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char &c : out) c = UpperChar(c);
    return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); i++)
        if (LowerChar(s[i]) != LowerChar(prefix[i])) return false;
    return true;
}

// A run of separators parts words once, so no word is ever empty.
std::vector<std::string> Words(std::string_view line, std::string_view separators) {
    std::vector<std::string> words;
    size_t i = 0;
    for (;;) {
        size_t start = line.find_first_not_of(separators, i);
        if (start == std::string_view::npos) break;
        i = line.find_first_of(separators, start);
        if (i == std::string_view::npos) i = line.size();
        words.push_back(std::string(line.substr(start, i - start)));
    }
    return words;
}

namespace {

// Whether a decimal number (a whole word that std::from_chars read) is below 1 in size: its
// first digit other than 0 stands after the point once the exponent is applied.
bool BelowOne(std::string_view t) {
    size_t i = t[0] == '-' ? 1 : 0;
    long long place = 0;  // where the first digit other than 0 stands: 1 for the units
    bool point = false, found = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; i++) {
        if (t[i] == '.') {
            point = true;
        } else if (!found && t[i] == '0') {
            if (point) place--;
        } else {
            found = true;
            if (!point) place++;
        }
    }
    long long exponent = 0;
    bool negative = false;
    if (i < t.size()) i++;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // The cap keeps a very long exponent from overflowing.
    for (; i < t.size(); i++) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000000LL);
    return place + (negative ? -exponent : exponent) <= 0;
}

}  // namespace

// May change v even when it returns false: "12x" leaves 12 there.
bool ParseWhole(std::string_view word, double &v) {
    std::from_chars_result r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ptr != word.data() + word.size() || word.empty()) return false;
    // std::from_chars reports too large and too small alike and leaves v alone, so the text itself
    // must tell them apart: "1e-400" becomes 0, "1e400" is refused.
    if (r.ec == std::errc::result_out_of_range && BelowOne(word)) {
        v = word[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    return r.ec == std::errc();
}

bool ParseReal(std::string_view word, double &v) {
    // std::from_chars takes no leading plus sign.
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    // ParseWhole lets "inf" and "nan" through.
    return ParseWhole(word, v) && std::isfinite(v);
}

}  // namespace vbench
