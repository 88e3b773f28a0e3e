// The call journal: every callback into a module and every call out of it, in order.
#ifndef VESSELBENCH_JOURNAL_H
#define VESSELBENCH_JOURNAL_H

#include <cstdio>
#include <string>
#include <vector>

#include "Orbitersdk.h"
#include "vesselbench/export.h"

namespace vbench {

struct CallRecord {
    int frame = 0;
    std::string vessel;
    bool callback = false;  // true: the simulator called the module
    std::string fn;
    std::string args;     // a JSON array
    std::string ret;      // a JSON value; empty for a void function
    bool has_ret() const { return !ret.empty(); }
};

// One JSON Lines record, without the newline: returned, or appended to out.
VB_API std::string JournalLine(const CallRecord &r);
VB_API void AppendJournalLine(std::string &out, const CallRecord &r);

class VB_API JournalSink {
public:
    virtual ~JournalSink() = default;
    virtual void Write(const CallRecord &r) = 0;
    // A sink that takes lines is handed the records of each callback as the text of their
    // JSON Lines, each line as JournalLine gives it and ended by '\n', through WriteLines;
    // any other sink is handed the records one by one through Write.
    virtual bool TakesLines() const { return false; }
    virtual void WriteLines(const char *text, size_t size) {
        (void)text;
        (void)size;
    }
};

class VB_API MemoryJournal : public JournalSink {
public:
    void Write(const CallRecord &r) override { records.push_back(r); }
    std::vector<CallRecord> records;
};

// Writes JSON Lines to an open file, through a buffer of its own that it hands to the
// file whenever it holds BUFFER_BYTES or more, at Flush and on destruction. The caller
// owns the file, flushes the journal before it closes the file, and checks the file for
// write errors (ferror).
class VB_API FileJournal : public JournalSink {
public:
    static const size_t BUFFER_BYTES = 1 << 20;
    explicit FileJournal(std::FILE *f);
    ~FileJournal() override;
    FileJournal(const FileJournal &) = delete;
    FileJournal &operator=(const FileJournal &) = delete;
    void Write(const CallRecord &r) override;
    bool TakesLines() const override { return true; }
    void WriteLines(const char *text, size_t size) override;
    void Flush();

private:
    std::FILE *f_;
    std::string buf_;
};

// JSON texts of single values, as the journal writes them.
namespace json {
VB_API std::string Number(double v);   // shortest text that reads back the same; "nan", "inf" as strings
VB_API std::string Integer(long long v);
VB_API std::string Bool(bool v);
VB_API std::string String(const std::string &s);
VB_API std::string Vector(const VECTOR3 &v);
VB_API std::string Null();
VB_API std::string Array(const std::vector<std::string> &items);

// The same texts, appended to out.
VB_API void AppendNumber(std::string &out, double v);
VB_API void AppendInteger(std::string &out, long long v);
VB_API void AppendString(std::string &out, const char *s, size_t size);
VB_API void AppendVector(std::string &out, const VECTOR3 &v);
}  // namespace json

}  // namespace vbench

#endif
