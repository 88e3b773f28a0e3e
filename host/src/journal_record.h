// How the journal's records are written while a callback runs: each call's and callback's
// record straight into its finished JSON line, in one text, from the values as they are; and
// how that text is handed to the journals once the outermost callback has returned.
#ifndef VESSELBENCH_JOURNAL_RECORD_H
#define VESSELBENCH_JOURNAL_RECORD_H

#include <string>
#include <type_traits>
#include <vector>

#include "handles.h"
#include "journal_text.h"
#include "vessel.h"
#include "vesselbench/journal.h"

namespace vbench {

// The values of a record, each written as its JSON text straight into the record: numbers,
// integers, booleans and vectors as they are; strings, handles and null through the wrappers
// below; a std::string or a C string is JSON text already (an empty one as a result: the
// function returns nothing).
struct JStr {
    const char *text;
    size_t size;
    explicit JStr(const std::string &s) : text(s.data()), size(s.size()) {}
    explicit JStr(const char *s) : text(s), size(std::char_traits<char>::length(s)) {}
};
struct JHandle {
    const void *h;
    HandleKind kind;
};
struct JNull {};

// Its writers of numbers are inlined wherever a record is made, as the journal's text's own are.
struct JsonOut {
    const HandleTable &handles;
    JournalText &out;

    VB_JOURNAL_INLINE void Put(double v) { json::AppendNumber(out, v); }
    VB_JOURNAL_INLINE void Put(float v) { json::AppendNumber(out, v); }
    VB_JOURNAL_INLINE void Put(bool v) {
        if (v)
            out += "true";
        else
            out += "false";
    }
    template <class T, class = typename std::enable_if<std::is_integral<T>::value>::type>
    VB_JOURNAL_INLINE void Put(T v) {
        json::AppendInteger(out, (long long)v);
    }
    VB_JOURNAL_INLINE void Put(const VECTOR3 &v) { json::AppendVector(out, v); }
    void Put(const JStr &s) { json::AppendString(out, s.text, s.size); }
    void Put(const JHandle &h) { AppendHandleText(out, handles, h.h, h.kind); }
    void Put(JNull) { out += "null"; }
    void Put(const std::string &json_text) { out += json_text; }
    void Put(const char *json_text) {
        if (*json_text) out.append(json_text);
    }

    VB_JOURNAL_INLINE void Items() {}
    template <class T, class... Rest>
    VB_JOURNAL_INLINE void Items(const T &first, const Rest &...rest) {
        Put(first);
        if (sizeof...(rest) > 0) out += ',';
        Items(rest...);
    }
    template <class... Args>
    VB_JOURNAL_INLINE void Array(const Args &...args) {
        out += '[';
        Items(args...);
        out += ']';
    }
};

// The records of the callback in progress, and of the calls it makes.
class JournalRecorder {
public:
    JournalRecorder() = default;
    JournalRecorder(const JournalRecorder &) = delete;
    JournalRecorder &operator=(const JournalRecorder &) = delete;

    // A sink takes records, not lines: where each record's parts lie in the text is kept too.
    bool takes_records = false;

    // A call out of a module, made while `who` runs: its result ("" for none) and its
    // arguments.
    template <size_t N, class Ret, class... Args>
    VB_JOURNAL_INLINE void Call(const HandleTable &handles, int frame, const Vessel *who, const char (&fn)[N], const Ret &ret,
              const Args &...args) {
        size_t at = BeginLine(frame, who, fn, N - 1, false);
        JsonOut out{handles, lines_};
        out.Array(args...);
        size_t args_end = lines_.size();
        lines_.Ret();
        out.Put(ret);
        EndLine(at, args_end);
    }
    // The same with the arguments' and the result's JSON texts made already.
    void CallText(int frame, const Vessel *who, const char *fn, const std::vector<std::string> &args,
                  const std::string &ret);

    // Where a callback's record lies, whose result goes in once it has returned.
    struct Callback {
        size_t end;   // of its line
        size_t part;  // its record's parts
    };
    // A callback's record, ahead of the records of the calls it makes; args is its
    // arguments' JSON text, or a function that appends them to a JsonOut.
    template <class Args>
    VB_JOURNAL_INLINE Callback BeginCallback(const HandleTable &handles, int frame, const Vessel &v, const char *fn, const Args &args) {
        Callback c{0, parts_.size()};
        size_t at = BeginLine(frame, &v, fn, std::char_traits<char>::length(fn), true);
        PutArgs(handles, args);
        size_t args_end = lines_.size();
        lines_.Ret();  // the result comes once the callback returns
        EndLine(at, args_end);
        c.end = lines_.size();
        return c;
    }
    // The callback's result, once it has returned: JSON text, "" for none. The lines of the
    // calls it made move along.
    void CallbackReturned(const Callback &c, const std::string &ret);

    // Hands the records to the journals, the lines whole to those that take lines, each
    // record to the others, and starts anew.
    void Flush(const std::vector<JournalSink *> &journals);

private:
    // Starts a record's line, up to its args; returns where they begin.
    VB_JOURNAL_INLINE size_t BeginLine(int frame, const Vessel *who, const char *fn, size_t fn_size, bool callback) {
        static const std::string NO_VESSEL;
        const std::string &name = who ? who->state.name : NO_VESSEL;
        lines_.LineHead(frame, who, name, callback, fn, fn_size);
        if (takes_records) {
            parts_.push_back(JournalParts{frame, callback, fn, part_names_.size(), part_names_.size() + name.size(), 0,
                                          0, 0, 0});
            part_names_ += name;
        }
        return lines_.size();
    }
    // Ends the line of BeginLine once its args and then its result's ",\"ret\":" and text
    // are in; a result without text is none.
    void EndLine(size_t args, size_t args_end) {
        size_t ret = args_end + sizeof LINE_RET - 1;
        if (lines_.size() == ret) {
            lines_.cut(args_end);
            ret = args_end;
        }
        if (takes_records) {
            JournalParts &p = parts_.back();
            p.args = args, p.args_end = args_end, p.ret = ret, p.ret_end = lines_.size();
        }
        lines_.LineEnd();
    }

    void PutArgs(const HandleTable &, const std::string &json_text) { lines_ += json_text; }
    void PutArgs(const HandleTable &, const char *json_text) { lines_.append(json_text); }
    template <class Append>
    void PutArgs(const HandleTable &handles, const Append &append) {
        append(JsonOut{handles, lines_});
    }

    // The lines of the callback in progress; for sinks that take records, also where each
    // record's parts lie in them, and the vessels' names as they are.
    JournalText lines_;
    std::vector<JournalParts> parts_;
    std::string part_names_;
};

}  // namespace vbench

#endif
