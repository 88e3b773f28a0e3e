// The inspect model as aligned text for people: a printer of the walk (inspect_walk.h).
#include <algorithm>

#include "inspect_walk.h"
#include "text_table.h"
#include "vessel_parts.h"

namespace vbcli {

namespace {

typedef std::vector<std::string> Cells;

// Zero digits means no rounding was asked for, so the number goes to Num; otherwise it goes to
// Approx with that count.
std::string Figure(double v, int digits) { return digits ? Approx(v, digits) : Num(v); }

// The columns in the order the text shows them.
std::vector<size_t> Order(const std::vector<InspectColumn> &columns, const std::vector<size_t> &order) {
    // An order that is given is used as it stands, so a column it omits does not show; an empty
    // one means the columns as declared, 0, 1, 2 and so on.
    if (!order.empty()) return order;
    std::vector<size_t> all(columns.size());
    for (size_t i = 0; i < all.size(); i++) all[i] = i;
    return all;
}

// A vector column's own label heads its x cell, as in "pos x", and bare "y" and "z" follow, so the
// header has as many cells as AddCells makes for a row.
void AddHeader(Cells &header, const std::vector<InspectColumn> &columns, const std::vector<size_t> &order) {
    for (size_t c : Order(columns, order)) {
        if (!(columns[c].shown & IN_TEXT)) continue;
        header.push_back(columns[c].label);
        if (columns[c].vector) header.insert(header.end(), {"y", "z"});
    }
}

// A vector in a vector column is three cells.
void AddCells(Cells &out, const std::vector<InspectColumn> &columns, const std::vector<size_t> &order,
              const std::vector<InspectValue> &cells) {
    // The order holds column indexes and cells is read with the same ones, so a row needs a cell
    // for the JSON-only columns too, although they are skipped here.
    for (size_t c : Order(columns, order)) {
        if (!(columns[c].shown & IN_TEXT)) continue;
        const InspectValue &v = cells[c];
        // A value that is no vector in a vector column, such as Absent, is repeated three times
        // ("-", "-", "-") to keep the later cells under their headings.
        if (!columns[c].vector)
            out.push_back(InspectText(v));
        else if (v.kind == InspectValue::VECTOR)
            for (double d : v.vector.data) out.push_back(Figure(d, v.digits));
        else
            out.insert(out.end(), 3, InspectText(v));
    }
}

class TextPrinter : public InspectPrinter {
public:
    explicit TextPrinter(std::FILE *out) : out_(out) {}

    void Title(const std::vector<InspectField> &fields) override {
        std::string line;
        // A field without a label is a value that ends in a colon. The next field follows it after
        // a space and later ones after a comma: "Name: class C, module M".
        for (const InspectField &f : fields) {
            if (!(f.shown & IN_TEXT)) continue;
            if (f.label.empty())
                line += InspectText(f.value) + ":";
            else
                line += std::string(line.empty() || line.back() == ':' ? " " : ", ") + f.label + " " + InspectText(f.value);
        }
        std::fprintf(out_, "%s\n", line.c_str());
    }

    void Fields(const std::string &heading, const std::string &, const std::vector<InspectField> &fields) override {
        Heading(heading);
        List(fields);
    }

    void Table(const InspectTable &t) override {
        if (!(t.shown & IN_TEXT)) return;
        // A table of lines prints just the sentence kept in each row, with no heading or columns;
        // its cells are for JSON.
        if (t.lines) {
            for (const InspectRow &r : t.rows) std::fprintf(out_, "  %s\n", r.line.c_str());
            return;
        }
        // An inner table belongs to the one before it: its heading is indented without a blank
        // line, and with no rows nothing is printed.
        if (t.inner) {
            if (t.rows.empty()) return;
            std::fprintf(out_, "  %s\n", t.heading.c_str());
        } else if (!t.heading.empty()) {
            Heading(t.heading);
        }
        // The note stands in for the header; an empty table without a note goes on to print its
        // header.
        if (t.rows.empty() && !t.empty_note.empty()) {
            std::fputs(t.empty_note.c_str(), out_);
            return;
        }
        Cells header;
        AddHeader(header, t.columns, t.text_order);
        AddHeader(header, t.part_columns, t.part_text_order);
        TextTable table(header);
        for (const InspectRow *r : Rows(t)) {
            Cells own;
            AddCells(own, t.columns, t.text_order, r->cells);
            if (t.part_columns.empty()) {
                table.Row(own);
                continue;
            }
            // A row without parts is still shown, with one "-" under the first part column.
            if (r->parts.empty()) own.push_back("-");
            if (r->parts.empty()) table.Row(own);
            for (size_t k = 0; k < r->parts.size(); k++) {
                // The row's own cells appear beside its first part only. Later parts get as many
                // blanks, so they line up below it.
                Cells row = k == 0 ? own : Cells(own.size(), "");
                AddCells(row, t.part_columns, t.part_text_order, r->parts[k].cells);
                table.Row(row);
            }
        }
        table.Print(out_, t.inner ? 4 : 2);
        // Details come after the whole table and follow the walk's order, even where the table
        // itself was grouped.
        for (const InspectRow &r : t.rows)
            for (const InspectDetail &d : r.details) {
                Heading(d.heading);
                List(d.fields);
                for (const InspectTable &inner : d.tables) Table(inner);
            }
    }

    void End() override {}

private:
    void Heading(const std::string &title) { std::fprintf(out_, "\n%s\n", title.c_str()); }

    void List(const std::vector<InspectField> &fields) {
        FieldList list;
        for (const InspectField &f : fields)
            if (f.shown & IN_TEXT) list.Add(f.label, InspectText(f.value));
        list.Print(out_);
    }

    // The rows in the walk's order, or grouped by one column's values.
    static std::vector<const InspectRow *> Rows(const InspectTable &t) {
        // The pointers lead into t.rows, so they hold only while the table lives and its rows stay
        // unchanged.
        std::vector<const InspectRow *> rows;
        for (const InspectRow &r : t.rows) rows.push_back(&r);
        if (t.group_by < 0) return rows;
        Cells firsts;
        // A group's rank is the position at which its text first appeared: red, white, red gives
        // 0, 1, 0.
        auto group = [&](const InspectRow *r) {
            std::string key = InspectText(r->cells[t.group_by]);
            auto at = std::find(firsts.begin(), firsts.end(), key);
            if (at == firsts.end()) at = firsts.insert(firsts.end(), key);
            return at - firsts.begin();
        };
        // This pass fixes the ranks in the walk's order before sorting; otherwise the sort's own
        // comparisons would hand them out in whatever order they came.
        for (const InspectRow *r : rows) group(r);
        // The stable sort keeps the walk's order within a group.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const InspectRow *a, const InspectRow *b) { return group(a) < group(b); });
        return rows;
    }

    std::FILE *out_;
};

}  // namespace

std::string InspectText(const InspectValue &v) {
    // Words given through Says win over the value, its digits and its unit.
    if (v.has_words) return v.words;
    switch (v.kind) {
    case InspectValue::NUMBER: return Figure(v.number, v.digits) + v.unit;
    case InspectValue::INTEGER: return std::to_string(v.integer) + v.unit;
    case InspectValue::STRING: return v.string + v.unit;
    case InspectValue::BOOL: return v.flag ? "yes" : "no";
    case InspectValue::VECTOR: return Vec(v.vector) + v.unit;
    case InspectValue::HANDLE: return Ref(v.string.c_str(), (int)v.integer);
    // The separator goes between items only, and an empty list reads "-".
    case InspectValue::LIST: {
        std::string out;
        for (size_t i = 0; i < v.items.size(); i++) out += (i ? v.separator : "") + InspectText(v.items[i]);
        return out.empty() ? "-" : out;
    }
    // Fields meant only for JSON are left out, and the comma depends on what has been written so
    // far, so a skipped first field leaves no stray comma.
    case InspectValue::OBJECT: {
        std::string out;
        for (const InspectField &f : v.fields)
            if (f.shown & IN_TEXT) out += (out.empty() ? "" : ", ") + f.label + " " + InspectText(f.value);
        return out;
    }
    default: return "-";
    }
}

void PrintInspectText(const InspectModel &m, std::FILE *out) {
    TextPrinter printer(out);
    WalkInspect(m, printer);
}

}  // namespace vbcli
