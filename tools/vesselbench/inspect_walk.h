// One walk over the inspect model: it hands every section and every field, once and in
// order, to a printer, and each form (text for people, one JSON document for programs) is
// a printer that only lays out what it is handed. A field added to the walk appears in
// every form that shows it; a field that one form leaves out says so where it is made.
#ifndef VESSELBENCH_TOOL_INSPECT_WALK_H
#define VESSELBENCH_TOOL_INSPECT_WALK_H

#include <string>
#include <vector>

#include "inspect_model.h"

namespace vbcli {

// The forms a field appears in.
enum Shown : unsigned { IN_TEXT = 1, IN_JSON = 2, IN_BOTH = IN_TEXT | IN_JSON };

struct InspectField;

// A value of the model, typed; each printer writes it in its own form. The text form may
// carry a unit, a rounding, or words of its own where the figure reads better so.
struct InspectValue {
    enum Kind { NUMBER, INTEGER, STRING, BOOL, VECTOR, HANDLE, NONE, ABSENT, LIST, OBJECT };
    Kind kind = NONE;
    double number = 0;
    long long integer = 0;
    std::string string;  // STRING; HANDLE: the kind of handle, "tank"
    bool flag = false;
    VECTOR3 vector{};
    std::vector<InspectValue> items;   // LIST
    std::vector<InspectField> fields;  // OBJECT

    // the text form
    int digits = 0;                // NUMBER, VECTOR: rounded to so many significant digits; 0: exact
    std::string unit;              // after the figure, as " kg"
    bool has_words = false;        // words: the text in place of the figure
    std::string words;
    std::string separator = " ";   // LIST: between the items

    // The value with words of its own in the text ("on", "rotation (1)").
    InspectValue Says(std::string text) const;
};

InspectValue Number(double v, const std::string &unit = "", int digits = 0);
InspectValue Integer(long long v);
InspectValue String(const std::string &s);
// A string that JSON gives as null and the text as `text` when it is empty.
InspectValue StringOrNull(const std::string &s, const std::string &text);
InspectValue Bool(bool v, const char *yes, const char *no);
InspectValue Vector(const VECTOR3 &v, const std::string &unit = "", int digits = 0);
InspectValue Handle(const char *kind, int index);  // "tank:1", null for NO_INDEX
InspectValue None(const std::string &text = "-");  // JSON null
InspectValue Absent();                             // no member in JSON, "-" in the text
InspectValue List(std::vector<InspectValue> items, const std::string &separator = " ");
InspectValue Object(std::vector<InspectField> fields);

struct InspectField {
    std::string label;  // in the text
    std::string key;    // in JSON
    InspectValue value;
    unsigned shown = IN_BOTH;
};

// A column of a table: a vector takes three text columns, headed label, "y" and "z".
struct InspectColumn {
    std::string label, key;
    unsigned shown = IN_BOTH;
    bool vector = false;
};

struct InspectTable;

// A section that hangs under one row of a table: in the text a heading, a field list and
// tables of its own after the whole table; in JSON more members of the row's object.
struct InspectDetail {
    std::string heading;
    std::vector<InspectField> fields;
    std::vector<InspectTable> tables;
};

struct InspectRow {
    std::vector<InspectValue> cells;   // per column
    std::vector<InspectRow> parts;     // per part, their cells per part column
    std::vector<InspectDetail> details;
    std::string line;                  // a table of lines: the row as one sentence in the text
};

struct InspectTable {
    std::string heading, key;  // in the text, in JSON
    unsigned shown = IN_BOTH;
    std::vector<InspectColumn> columns;
    // Rows made of parts (the components of an animation): in JSON an array `part_key` in
    // each row, in the text one line per part, the row's own cells on its first.
    std::string part_key;
    std::vector<InspectColumn> part_columns;
    std::vector<InspectRow> rows;

    // the text form
    std::vector<size_t> text_order, part_text_order;  // the columns in the text's order; empty: as given
    int group_by = -1;       // rows grouped by this column, in the order its values first appear
    std::string empty_note;  // printed in place of "none"
    bool lines = false;      // each row as its sentence, nothing when there are none
    bool inner = false;      // a table under the one before: indented, no blank line, nothing when empty
    // the JSON form
    bool bare = false;  // each row is its one JSON value, not an object
};

class InspectPrinter {
public:
    virtual ~InspectPrinter() = default;
    virtual void Title(const std::vector<InspectField> &fields) = 0;  // which vessel, from where
    virtual void Fields(const std::string &heading, const std::string &key, const std::vector<InspectField> &fields) = 0;
    virtual void Table(const InspectTable &table) = 0;
    virtual void End() = 0;
};

// Hands the whole model to the printer, section by section.
void WalkInspect(const InspectModel &m, InspectPrinter &p);

// How the text and the JSON write one value (inspect_text.cpp, inspect_json.cpp).
std::string InspectText(const InspectValue &v);
std::string InspectJson(const InspectValue &v);

}  // namespace vbcli

#endif
