// Aligned text output for people: numbers in their shortest exact form, and tables whose
// columns line up (numbers to the right, words to the left).
#ifndef VESSELBENCH_TOOL_TEXT_TABLE_H
#define VESSELBENCH_TOOL_TEXT_TABLE_H

#include <cstdio>
#include <string>
#include <vector>

#include "Orbitersdk.h"

namespace vbcli {

// The shortest decimal text that reads back as the same double: 93.4, 65000000, 0.0001.
std::string Num(double v);
// A value rounded for reading: at most `digits` significant digits, no exponent below 1e15.
std::string Approx(double v, int digits = 4);
std::string Vec(const VECTOR3 &v);  // "(x, y, z)"

class TextTable {
public:
    explicit TextTable(std::vector<std::string> header = {}) {
        if (!header.empty()) rows_.push_back(std::move(header));
        has_header_ = !rows_.empty();
    }
    void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    void AddVector(std::vector<std::string> &cells, const VECTOR3 &v) const;
    bool empty() const { return rows_.size() == (has_header_ ? 1u : 0u); }
    // Prints the rows, each indented, columns two blanks apart.
    void Print(std::FILE *out, int indent = 2) const;

private:
    std::vector<std::vector<std::string>> rows_;
    bool has_header_ = false;
};

// "name    value" lines with the values in one column.
class FieldList {
public:
    void Add(const std::string &name, const std::string &value) { fields_.push_back({name, value}); }
    void Print(std::FILE *out, int indent = 2) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace vbcli

#endif
