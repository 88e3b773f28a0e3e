/*
 * Finishes records from ready-made JSON texts, adds a callback's result after its calls have been
 * written, and hands everything to the sinks. The offsets in parts_ point into lines_, so an
 * insertion must shift them and a flush must clear both.
 */
#include "journal_record.h"

#include <cstring>

namespace vbench {

void JournalRecorder::CallText(int frame, const Vessel *who, const char *fn, const std::vector<std::string> &args,
                               const std::string &ret) {
    size_t at = BeginLine(frame, who, fn, std::strlen(fn), false);
    lines_ += json::Array(args);
    size_t args_end = lines_.size();
    lines_.Ret();
    lines_ += ret;
    EndLine(at, args_end);
}

void JournalRecorder::CallbackReturned(const Callback &c, const std::string &ret) {
    if (ret.empty()) return;
    std::string text = LINE_RET + ret;
    // c.end lies just past the line, so stepping back by the length of LINE_END puts the result
    // inside the record.
    lines_.Insert(c.end - (sizeof LINE_END - 1), text.data(), text.size());
    if (!takes_records) return;
    JournalParts &p = parts_[c.part];
    p.ret = p.args_end + sizeof LINE_RET - 1;
    p.ret_end = p.ret + ret.size();
    // Records made after this callback lie behind the insertion and move by its length; earlier
    // ones stay where they are.
    for (size_t i = c.part + 1; i < parts_.size(); i++) {
        JournalParts &q = parts_[i];
        q.args += text.size(), q.args_end += text.size(), q.ret += text.size(), q.ret_end += text.size();
    }
}

void JournalRecorder::Flush(const std::vector<JournalSink *> &journals) {
    for (JournalSink *j : journals)
        if (j->TakesLines()) j->WriteLines(lines_.data(), lines_.size());
    if (takes_records) {
        // One record is refilled for each entry, so its strings can reuse their storage.
        CallRecord r;
        const char *text = lines_.data();
        for (const JournalParts &p : parts_) {
            r.frame = p.frame;
            r.callback = p.callback;
            r.vessel.assign(part_names_, p.vessel, p.vessel_end - p.vessel);
            r.fn = p.fn;
            r.args.assign(text + p.args, p.args_end - p.args);
            r.ret.assign(text + p.ret, p.ret_end - p.ret);
            for (JournalSink *j : journals)
                if (!j->TakesLines()) j->Write(r);
        }
        parts_.clear();
        part_names_.clear();
    }
    lines_.clear();
}

}  // namespace vbench
