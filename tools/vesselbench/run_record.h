// What the run tells, as typed records: a vessel (none for the run as a whole), a time, a
// kind and its fields. The timeline makes them once; the text and the JSON Lines are two
// printers of them, and the plot reads them as well.
#ifndef VESSELBENCH_TOOL_RUN_RECORD_H
#define VESSELBENCH_TOOL_RUN_RECORD_H

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vbcli {

struct RunValue {
    enum Kind { NUMBER, INTEGER, BOOL, STRING, NONE, NUMBERS, INTEGERS, STRINGS, OBJECTS };
    Kind kind = NONE;
    double number = 0;
    long long integer = 0;  // INTEGER; BOOL: 0 or 1
    std::string string;
    std::vector<double> numbers;
    std::vector<long long> integers;
    std::vector<std::string> strings;
    std::vector<std::vector<std::pair<const char *, std::string>>> objects;  // of strings

    static RunValue Number(double v);
    static RunValue Integer(long long v);
    static RunValue Bool(bool v);
    static RunValue String(std::string v);
    static RunValue None();
    static RunValue Numbers(std::vector<double> v);
    static RunValue Integers(const std::vector<int> &v);
    static RunValue Strings(std::vector<std::string> v);
};

struct RunField {
    const char *key;
    RunValue value;
};

typedef std::vector<RunField> RunFields;

struct RunRecord {
    double time = 0;
    int frame = 0;
    std::string vessel;  // empty: the run as a whole
    const char *kind = "";
    std::string text;  // what it says, in words
    RunFields fields;
    // Told: a line of the timeline. Not told: a vessel's parts and values as they now are,
    // for a reader that follows every value (the plot) and that the printers pass over.
    bool told = true;
    std::string vessel_class;  // the vessel's class, empty for the run as a whole
    // The vessel's place in the simulation's order, where the maker of the record knows it
    // (the looks at every vessel do), else -1: a reader that keeps something per vessel
    // finds it there.
    long vessel_index = -1;
};

// A reader of the records, in the order they are made.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    virtual void Take(const RunRecord &r) = 0;
    // Every record up to the end of a frame has been handed on (and once before the first).
    virtual void FrameEnd(double time) { (void)time; }
};

class Progress;

// What the timeline prints its told records through.
class RecordPrinter : public RecordReader {
public:
    // The longest vessel name to line the text's columns up to.
    virtual void SetNameWidth(size_t width) { (void)width; }
};

// The printers: one line per told record, as text for people or as JSON Lines.
class LinePrinter : public RecordPrinter {
public:
    explicit LinePrinter(std::FILE *out) : out_(out) {}
    // A progress line on the same terminal, taken away before each line.
    void SetProgress(Progress *p) { progress_ = p; }

protected:
    void Write();  // line_, written out
    std::FILE *out_;
    std::string line_;
    Progress *progress_ = nullptr;
};

// "    0.120  P-1  tank 1 draining from 2 kg"; the run's own records without time or vessel.
class TimelineText : public LinePrinter {
public:
    using LinePrinter::LinePrinter;
    void SetNameWidth(size_t width) override { name_width_ = width; }
    void Take(const RunRecord &r) override;

private:
    size_t name_width_ = 0;
};

// {"time":0.12,"frame":6,"vessel":"P-1","kind":"tanks","text":"...", and the fields}
class TimelineJson : public LinePrinter {
public:
    using LinePrinter::LinePrinter;
    void Take(const RunRecord &r) override;
};

// The record's value of a field, or nullptr.
const RunValue *FieldOf(const RunRecord &r, const char *key);

}  // namespace vbcli

#endif
