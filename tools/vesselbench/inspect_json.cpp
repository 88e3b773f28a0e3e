// The inspect model as one JSON document, numbers exact, handles named as in the journal,
// the simulator's enumerations by name: a printer of the walk (inspect_walk.h).
#include "inspect_walk.h"
#include "vessel_parts.h"
#include "vesselbench/journal.h"

namespace vbcli {

namespace {

namespace json = vbench::json;

// ,"key":value for each member JSON shows; none for an absent value.
void AddMember(std::string &out, bool &first, const std::string &key, const InspectValue &v) {
    // Returns before touching `first`, so a member left out brings no stray comma: with the first
    // of two values absent, the second still opens the object.
    if (v.kind == InspectValue::ABSENT) return;
    out += first ? "" : ",";
    out += json::String(key) + ":" + InspectJson(v);
    first = false;
}

// Continues an object already begun: `first` is carried in and out, so several calls can add to
// the same braces.
void AddFields(std::string &out, bool &first, const std::vector<InspectField> &fields) {
    for (const InspectField &f : fields)
        if (f.shown & IN_JSON) AddMember(out, first, f.key, f.value);
}

// A row of the table, or with `part` one of a row's parts.
std::string RowJson(const InspectTable &t, const InspectRow &r, bool part = false) {
    const std::vector<InspectColumn> &columns = part ? t.part_columns : t.columns;
    // A bare table has no objects for its rows: each row is just the value of its first column
    // shown in JSON, giving for example [1,2] rather than a list of one-member objects. If no
    // column is shown, the row falls through to the object form.
    if (t.bare)
        for (size_t c = 0; c < columns.size(); c++)
            if (columns[c].shown & IN_JSON) return InspectJson(r.cells[c]);
    std::string out = "{";
    bool first = true;
    for (size_t c = 0; c < columns.size(); c++)
        if (columns[c].shown & IN_JSON) AddMember(out, first, columns[c].key, r.cells[c]);
    // Parts go one level deep only, as the nested call passes part = true and skips this block. A
    // row without parts still gets the key, with an empty array.
    if (!part && !t.part_key.empty()) {
        std::vector<std::string> parts;
        for (const InspectRow &p : r.parts) parts.push_back(RowJson(t, p, true));
        out += std::string(first ? "" : ",") + json::String(t.part_key) + ":" + json::Array(parts);
        first = false;
    }
    // Details are merged into the row's own object: their fields sit beside the columns, and each
    // inner table becomes an array under its own key.
    for (const InspectDetail &d : r.details) {
        AddFields(out, first, d.fields);
        for (const InspectTable &inner : d.tables) {
            if (!(inner.shown & IN_JSON)) continue;
            std::vector<std::string> rows;
            for (const InspectRow &ir : inner.rows) rows.push_back(RowJson(inner, ir));
            out += std::string(first ? "" : ",") + json::String(inner.key) + ":" + json::Array(rows);
            first = false;
        }
    }
    return out + "}";
}

// Collects the whole document in memory and writes it in End, so an exception during the walk
// leaves no half-printed JSON on the output.
class JsonPrinter : public InspectPrinter {
public:
    explicit JsonPrinter(std::FILE *out) : out_(out) {}

    // Title fields become members of the outermost object, while Fields nests its list in an
    // object under the section's key.
    void Title(const std::vector<InspectField> &fields) override { AddFields(doc_, first_, fields); }

    void Fields(const std::string &, const std::string &key, const std::vector<InspectField> &fields) override {
        AddMember(doc_, first_, key, Object(fields));
    }

    // A table shown in JSON but without rows is printed as an empty array, so its key is still
    // there for a reading program.
    void Table(const InspectTable &t) override {
        if (!(t.shown & IN_JSON)) return;
        std::vector<std::string> rows;
        for (const InspectRow &r : t.rows) rows.push_back(RowJson(t, r));
        doc_ += std::string(first_ ? "" : ",") + json::String(t.key) + ":" + json::Array(rows);
        first_ = false;
    }

    void End() override {
        doc_ += "}\n";
        std::fwrite(doc_.data(), 1, doc_.size(), out_);
    }

private:
    std::FILE *out_;
    std::string doc_ = "{";
    bool first_ = true;
};

}  // namespace

// Calls itself for list items and, through AddFields and AddMember, for object members, so values
// may nest to any depth.
std::string InspectJson(const InspectValue &v) {
    switch (v.kind) {
    case InspectValue::NUMBER: return json::Number(v.number);
    case InspectValue::INTEGER: return json::Integer(v.integer);
    case InspectValue::STRING: return json::String(v.string);
    case InspectValue::BOOL: return json::Bool(v.flag);
    case InspectValue::VECTOR: return json::Vector(v.vector);
    // A handle carries its kind of part in `string` and its number in `integer`; NO_INDEX stands
    // for no part and prints as null.
    case InspectValue::HANDLE:
        return v.integer == vbench::NO_INDEX ? json::Null() : json::String(Ref(v.string.c_str(), (int)v.integer));
    case InspectValue::LIST: {
        std::vector<std::string> items;
        for (const InspectValue &i : v.items) items.push_back(InspectJson(i));
        return json::Array(items);
    }
    case InspectValue::OBJECT: {
        std::string out = "{";
        bool first = true;
        AddFields(out, first, v.fields);
        return out + "}";
    }
    // An absent value ends up here only as a list item, where null keeps the places of its
    // neighbours; as an object member it is dropped by AddMember.
    default: return json::Null();
    }
}

void PrintInspectJson(const InspectModel &m, std::FILE *out) {
    JsonPrinter printer(out);
    WalkInspect(m, printer);
}

}  // namespace vbcli
