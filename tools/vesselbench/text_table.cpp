/*
 * Turns numbers into short text and prints cells in aligned columns. Num keeps the exact value and
 * Approx a given number of digits. TextTable::Print first measures all rows and only then writes
 * them, setting cells that look like numbers to the right; FieldList::Print does the same for
 * pairs of name and value.
 */
#include "text_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vbcli {

std::string Num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == 0) return "0";  // also -0
    char buf[400];
    double a = std::fabs(v);
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double: 0.1 stays "0.1", and 1e20, outside the fixed range, becomes "1e+20".
    std::chars_format fmt = a >= 1e-6 && a < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return std::string(buf, r.ptr);
}

std::string Approx(double v, int digits) {
    if (!std::isfinite(v) || v == 0) return Num(v);
    int magnitude = (int)std::floor(std::log10(std::fabs(v)));
    // With three digits, 0.01234 has magnitude -2 and gets 4 decimals, "0.0123". 1234.6 gets none
    // and becomes "1235": digits before the point are kept even beyond the number asked for.
    int decimals = std::max(0, digits - 1 - magnitude);
    if (magnitude >= 15 || magnitude < -6) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Zeros are dropped only after a point; otherwise 100 would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string Vec(const VECTOR3 &v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }

void TextTable::AddVector(std::vector<std::string> &cells, const VECTOR3 &v) const {
    cells.push_back(Num(v.x));
    cells.push_back(Num(v.y));
    cells.push_back(Num(v.z));
}

namespace {

// Goes mostly by the first character, so "2 kg" counts as a number, while a lone "-" is text.
bool LooksNumeric(const std::string &s) {
    if (s.empty()) return false;
    char c = s[0];
    return (c >= '0' && c <= '9') || ((c == '-' || c == '+' || c == '.') && s.size() > 1) || s == "nan" ||
           s == "inf" || s == "-inf";
}

}  // namespace

void TextTable::Print(std::FILE *out, int indent) const {
    if (empty()) {
        std::fprintf(out, "%*snone\n", indent, "");
        return;
    }
    std::vector<size_t> width;
    for (const auto &row : rows_)
        for (size_t i = 0; i < row.size(); i++) {
            // Rows may differ in length, so the list of widths grows to the longest one.
            if (width.size() <= i) width.push_back(0);
            width[i] = std::max(width[i], row[i].size());
        }
    for (size_t r = 0; r < rows_.size(); r++) {
        const auto &row = rows_[r];
        std::string line(indent, ' ');
        for (size_t i = 0; i < row.size(); i++) {
            const std::string &cell = row[i];
            size_t pad = width[i] - cell.size();
            bool right = !(has_header_ && r == 0) && LooksNumeric(cell);
            if (has_header_ && r == 0) {
                // a header over a numeric column sits to the right, like its numbers
                bool numeric_column = false;
                // One numeric cell below is enough to move the header to the right.
                for (size_t k = 1; k < rows_.size() && !numeric_column; k++)
                    numeric_column = i < rows_[k].size() && LooksNumeric(rows_[k][i]);
                right = numeric_column;
            }
            if (right) line.append(pad, ' ');
            line += cell;
            // The last cell gets no padding behind it, as nothing follows to be lined up.
            if (!right && i + 1 < row.size()) line.append(pad, ' ');
            if (i + 1 < row.size()) line += "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += '\n';
        std::fputs(line.c_str(), out);
    }
}

void FieldList::Print(std::FILE *out, int indent) const {
    size_t w = 0;
    for (const auto &f : fields_) w = std::max(w, f.first.size());
    for (const auto &f : fields_) {
        std::string line(indent, ' ');
        line += f.first;
        // Values start two spaces after the longest name: beside "mass", "id" is followed by four
        // spaces.
        line.append(w - f.first.size() + 2, ' ');
        line += f.second;
        line += '\n';
        std::fputs(line.c_str(), out);
    }
}

}  // namespace vbcli
