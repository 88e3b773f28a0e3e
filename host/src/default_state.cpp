// The simulator's own vessel lines in a scenario: STATUS, RCSMODE, PRPLEVEL, DOCKINFO,
// NAVFREQ and XPDR, read through ParseScenarioLineEx and written by SaveDefaultState.
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "host_internal.h"
#include "vesselbench/current_callbacks.h"

using namespace vbench;

namespace {

// Matches a whole keyword at the very start of the line, folding only the ASCII letters of the
// line, so key must be given in upper case and an indented line does not match. On a match, rest
// gets what follows, with spaces and tabs trimmed at both ends: "rcsmode  1 " with key RCSMODE
// gives "1". Without a match rest keeps its old value.
bool StartsWithWord(const std::string &line, const char *key, std::string &rest) {
    size_t n = std::strlen(key);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; i++) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (c != key[i]) return false;
    }
    // The keyword must end here or be followed by a space or tab; otherwise "XPDRS 5" would be
    // taken as XPDR with "S 5".
    if (line.size() > n && line[n] != ' ' && line[n] != '\t') return false;
    rest = line.substr(n);
    size_t b = rest.find_first_not_of(" \t");
    rest = b == std::string::npos ? std::string() : rest.substr(b);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    return true;
}

// True only if the number uses up the entire text: "12" passes, while "12x", " 12", "+12" and an
// empty text fail. A failure can still have written v, as "12x" stores 12 before the end is
// compared.
template <class T>
bool Whole(const std::string &s, T &v) {
    std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string> Words(const std::string &s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// std::to_chars ignores the locale, so the decimal sign is a point wherever the bench runs, which
// Whole needs to read the level back: 0.5 becomes "0.500000".
std::string Fixed6(double v) {
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// Reads one default line into the vessel's state; returns what is wrong with it, or "".
std::string ParseDefaultLine(vbench::Vessel &v, const std::string &line, const BlockReader &r, bool &known) {
    // The vessel's tanks, ports and radios must exist before its lines are read, because entries
    // are checked against their counts. Lines with several entries are applied one by one, so
    // those before a wrong entry have already taken effect when the message is returned.
    VesselState &s = v.state;
    std::string rest;
    // Cleared only in the last branch: a known keyword with a wrong value returns its message with
    // known still true.
    known = true;
    if (StartsWithWord(line, "STATUS", rest)) {
        if (rest.empty()) return "STATUS needs a text, such as \"Landed Earth\"";
        s.status = rest;
    } else if (StartsWithWord(line, "RCSMODE", rest)) {
        int mode;
        if (!Whole(rest, mode) || mode < ATTMODE_DISABLED || mode > ATTMODE_LIN)
            return "RCSMODE takes 0, 1 or 2, not \"" + rest + "\"";
        s.attitude_mode = mode;
    } else if (StartsWithWord(line, "PRPLEVEL", rest)) {
        // Each entry gives a fraction of the tank's capacity, not a mass: "0:0.25" on a tank with
        // max_mass 2000 sets its mass to 500. Tanks that are not named keep their mass.
        for (const std::string &w : Words(rest)) {
            std::string::size_type colon = w.find(':');
            int tank;
            double level;
            if (colon == std::string::npos || !Whole(w.substr(0, colon), tank) || !Whole(w.substr(colon + 1), level))
                return "PRPLEVEL entry \"" + w + "\" is not TANK:LEVEL";
            if (tank < 0 || tank >= (int)s.tanks.size())
                return "PRPLEVEL names tank " + std::to_string(tank) + ", but the vessel has " +
                       std::to_string(s.tanks.size()) + " tanks";
            // std::from_chars also accepts "nan" and "inf". A NaN would pass both range
            // comparisons, so it has to be caught by isfinite.
            if (!std::isfinite(level) || level < 0 || level > 1)
                return "PRPLEVEL level \"" + w.substr(colon + 1) + "\" is not a fraction from 0 to 1";
            s.tanks[tank].mass = level * s.tanks[tank].max_mass;
        }
    } else if (StartsWithWord(line, "DOCKINFO", rest)) {
        // Docking is not carried out here. Each entry is queued in pending_docks with its file and
        // line, and the other vessel's name is not looked up: "0:1,Station" queues own port 0
        // against port 1 of Station.
        for (const std::string &w : Words(rest)) {
            std::string::size_type colon = w.find(':');
            std::string::size_type comma = w.find(',');
            PendingDock d;
            d.file = r.file;
            d.line = r.line;
            // The position tests come first because the substr calls rely on them: the colon must
            // stand before the comma, or the length of the middle part would wrap around. The last
            // test refuses an entry with no vessel name after the comma.
            if (colon == std::string::npos || comma == std::string::npos || comma < colon ||
                !Whole(w.substr(0, colon), d.port) || !Whole(w.substr(colon + 1, comma - colon - 1), d.other_port) ||
                comma + 1 >= w.size())
                return "DOCKINFO entry \"" + w + "\" is not PORT:OTHER_PORT,OTHER_VESSEL";
            d.other = w.substr(comma + 1);
            if (d.port < 0 || d.port >= (int)s.ports.size())
                return "DOCKINFO names port " + std::to_string(d.port) + ", but the vessel has " +
                       std::to_string(s.ports.size()) + " docking ports";
            v.pending_docks.push_back(d);
        }
    } else if (StartsWithWord(line, "NAVFREQ", rest)) {
        std::vector<std::string> w = Words(rest);
        // Fewer channels than radios are accepted, and the radios left over keep their channels.
        if (w.size() > s.nav_freq.size())
            return "NAVFREQ gives " + std::to_string(w.size()) + " channels, but the vessel has " +
                   std::to_string(s.nav_freq.size()) + " radios";
        for (size_t i = 0; i < w.size(); i++)
            if (!Whole(w[i], s.nav_freq[i]) || s.nav_freq[i] < 0)
                return "NAVFREQ channel \"" + w[i] + "\" is not a channel number";
    } else if (StartsWithWord(line, "XPDR", rest)) {
        // Read whether or not the vessel has its transponder on, while WriteDefaultLines writes
        // the line only when it is on.
        if (!Whole(rest, s.xpdr) || s.xpdr < 0) return "XPDR channel \"" + rest + "\" is not a channel number";
    } else {
        known = false;
    }
    return std::string();
}

// Reads one line of the block being loaded; a wrong line stops the run, an unknown one is
// ignored with a warning.
void TakeDefaultLine(Simulation::Impl &im, vbench::Vessel &v, const std::string &text) {
    // Needs v.reading to be set, since messages take their file and line from it. Both callers
    // check this first.
    bool known = false;
    std::string wrong = ParseDefaultLine(v, text, *v.reading, known);
    if (!wrong.empty()) {
        im.InputError(BenchError(v.reading->file, v.reading->line, "vessel " + v.state.name + ": " + wrong));
    } else if (!known) {
        im.warnings.push_back(v.reading->file + ":" + std::to_string(v.reading->line) + ": vessel " + v.state.name +
                              ": the simulator does not know the line \"" + text + "\" and ignores it");
    }
}

}  // namespace

// Declared ahead because SaveDefaultState uses it before its definition.
static void WriteDefaultLines(const VesselState &s, std::vector<std::string> &out);

// The entry for a module that hands over a single line itself. It goes through TakeDefaultLine,
// just as vbDefaultLoadStateEx does for the lines left in the block, so both give the same results
// and messages. Without an active simulation it does nothing.
void VESSEL::ParseScenarioLineEx(char *line, void *status) const {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    const HandleEntry *e = im->Lookup(vessel, HandleKind::Vessel);
    vbench::Vessel *v = e ? e->vessel : nullptr;
    // The length is bounded so that a line without a terminating zero is not read beyond
    // SCENARIO_LINE_MAX + 1 characters. A null line becomes an empty text here and is refused
    // below.
    std::string text = line ? std::string(line, strnlen(line, SCENARIO_LINE_MAX + 1)) : std::string();
    // Recorded before the arguments are checked, so that a faulty call appears in the journal too.
    if (im->journaling)
        Record(*im, v, "ParseScenarioLineEx",
               {line ? json::String(text) : json::Null(), HandleText(im, status, HandleKind::Status)});
    if (!v) {
        im->Fault("ParseScenarioLineEx", "called on a VESSEL whose handle is no vessel of the simulation");
        return;
    }
    // The status handle must belong to this same vessel, and the vessel must be in the middle of
    // loading; TakeDefaultLine dereferences v->reading.
    const HandleEntry *st = im->Lookup(status, HandleKind::Status);
    if (!line || !st || st->vessel != v || !v->reading) {
        im->Fault("ParseScenarioLineEx", "a line or status that is not of the vessel being loaded");
        return;
    }
    TakeDefaultLine(*im, *v, text);
}

void VESSEL::SaveDefaultState(FILEHANDLE scn) const {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    const HandleEntry *e = im->Lookup(vessel, HandleKind::Vessel);
    vbench::Vessel *v = e ? e->vessel : nullptr;
    if (im->journaling) Record(*im, v, "SaveDefaultState", {HandleText(im, scn, HandleKind::File)});
    const HandleEntry *f = im->Lookup(scn, HandleKind::File);
    // The index tells a scenario being written from one being read. It must be checked before the
    // cast below, as f->object is an untyped pointer that is a BlockWriter only in the first case.
    if (!v || !f || f->vessel != v || f->index != FILE_SCENARIO_WRITE) {
        im->Fault("SaveDefaultState", "a file handle that is not the scenario being written");
        return;
    }
    WriteDefaultLines(v->state, static_cast<BlockWriter *>(f->object)->lines);
}

// Appends lines in the form ParseDefaultLine reads, so a saved block can be loaded again. Lists
// that would be empty are left out altogether.
static void WriteDefaultLines(const VesselState &s, std::vector<std::string> &out) {
    out.push_back("STATUS " + s.status);
    out.push_back("RCSMODE " + std::to_string(s.attitude_mode));
    if (!s.tanks.empty()) {
        std::string l = "PRPLEVEL";
        for (size_t i = 0; i < s.tanks.size(); i++) {
            const Tank &t = s.tanks[i];
            // A level is written as a fraction of capacity: 500 in a tank of 2000 gives "
            // 0:0.250000". A tank without capacity gets 0, which avoids a division by zero.
            l += " " + std::to_string(i) + ":" + Fixed6(t.max_mass > 0 ? t.mass / t.max_mass : 0.0);
        }
        out.push_back(l);
    }
    std::string dock;
    // Only occupied ports are listed, each with its own number, so the numbers may have gaps: with
    // port 2 alone docked to port 0 of Station the line is "DOCKINFO 2:0,Station".
    for (size_t i = 0; i < s.ports.size(); i++)
        if (s.docked((int)i))
            dock += " " + std::to_string(i) + ":" + std::to_string(s.ports[i].other_port) + "," + s.ports[i].other;
    if (!dock.empty()) out.push_back("DOCKINFO" + dock);
    if (!s.nav_freq.empty()) {
        std::string l = "NAVFREQ";
        for (int channel : s.nav_freq) l += " " + std::to_string(channel);
        out.push_back(l);
    }
    if (s.transponder) out.push_back("XPDR " + std::to_string(s.xpdr));
}

// ==============================================================
// The simulator's own reading and writing of a vessel's block
// ==============================================================

namespace {

// The bench's vessel behind a module's VESSEL object: the handle it was made with.
struct VesselField : VESSEL {
    // A pointer to member formed through a derived class gives access to a protected member of
    // VESSEL. Its type belongs to VESSEL itself, so it can be applied to an object that is no
    // VesselField, without a cast to one.
    static ::Vessel *VESSEL::*Member() { return &VesselField::vessel; }
};

// The object must have been passed as a VESSEL pointer, because the cast back from void makes no
// address adjustment. Gives null for a null object and for a handle that is not a vessel's.
vbench::Vessel *VesselOf(Simulation::Impl &im, const void *object) {
    if (!object) return nullptr;
    const HandleEntry *e = im.Lookup(static_cast<const VESSEL *>(object)->*VesselField::Member(), HandleKind::Vessel);
    return e ? e->vessel : nullptr;
}

}  // namespace

void vbDefaultLoadStateEx(void *vessel, void *scn, void *status) {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    vbench::Vessel *v = VesselOf(*im, vessel);
    const HandleEntry *f = im->Lookup(scn, HandleKind::File);
    const HandleEntry *st = im->Lookup(status, HandleKind::Status);
    // The reader is taken from the handle only if the handle is this vessel's and was opened for
    // reading; otherwise the cast would misread another kind of object.
    BlockReader *r = v && f && f->vessel == v && f->index == FILE_SCENARIO_READ ? static_cast<BlockReader *>(f->object)
                                                                               : nullptr;
    // The reader must also be the one the vessel is loading from: the loop sets the line number in
    // r, and TakeDefaultLine reports the one in v->reading.
    if (!r || !r->block || !st || st->vessel != v || v->reading != r) {
        im->Fault("clbkLoadStateEx", "the simulator's parser was given a file or status that is not of the vessel being loaded");
        return;
    }
    // Starts at r->next, not at the top of the block, so lines already consumed are not parsed
    // twice. An error recorded in the simulation ends the loop.
    while (r->next < r->block->lines.size() && !im->error) {
        const ScenarioLine &l = r->block->lines[r->next++];
        // Set before the line is parsed, so that a message or a queued dock names the right line.
        r->line = l.line;
        TakeDefaultLine(*im, *v, l.text.substr(0, SCENARIO_LINE_MAX));
    }
}

// Does the same as SaveDefaultState, but starts from the module's object instead of being called
// on it, and reports faults under the callback's name.
void vbDefaultSaveState(void *vessel, void *scn) {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    vbench::Vessel *v = VesselOf(*im, vessel);
    const HandleEntry *f = im->Lookup(scn, HandleKind::File);
    if (!v || !f || f->vessel != v || f->index != FILE_SCENARIO_WRITE) {
        im->Fault("clbkSaveState", "the simulator's writer was given a file that is not the scenario being written");
        return;
    }
    WriteDefaultLines(v->state, static_cast<BlockWriter *>(f->object)->lines);
}
