// The simulator's own vessel lines in a scenario, read through ParseScenarioLineEx (or,
// for a vessel without a module, straight from its block) and written by SaveDefaultState
// in the simulator's order and number format. The simulator matches each key as a prefix
// of the line, without regard to case; lines that match no key are ignored.
#include <charconv>
#include <cmath>
#include <cstring>

#include "part_operations.h"
#include "scenario_block.h"
#include "simulation_impl.h"
#include "text_lines.h"
#include "vesselbench/current_callbacks.h"

using namespace vbench;

namespace {

// A module may hand the simulator's parser any text, line breaks too; they part words as
// blanks do.
std::vector<std::string> LineWords(const std::string &s) { return Words(s, SPACES); }

std::string Fixed(double v, int digits) {
    char buf[400];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    return std::string(buf, r.ptr);
}

// The shortest text that reads back as the same value (at most 24 characters).
std::string Shortest(double v) {
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool ReadsBackAs(const std::string &text, double v) {
    double back;
    return ParseWhole(text, back) && back == v && std::signbit(back) == std::signbit(v);
}

// A level (of a thruster, of a tank) with six decimals, as the simulator writes it, where
// they keep its value; else in its shortest exact form: 0.0000001 would be saved as 0 and
// lost on the next save.
std::string Level(double v) {
    std::string f = Fixed(v, 6);
    return ReadsBackAs(f, v) ? f : Shortest(v);
}

// Words joined by single blanks, from the first or from word `from` on.
std::string Joined(const std::vector<std::string> &w, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < w.size(); i++) out += (i > from ? " " : "") + w[i];
    return out;
}

// What the simulator skips of an entry that names a part past the vessel's count of them.
std::string PastCount(const char *key, const std::string &entry, size_t count, const char *object) {
    return std::string(key) + " entry \"" + entry + "\" ignored: the class has " + std::to_string(count) + " " +
           object + (count == 1 ? "" : "s") + ", and the simulator skips entries past them";
}

// A line being read: the vessel, the line as it came and the rest of it after its key,
// blanks trimmed, and what the simulator passed over in silence (notes).
struct Reading {
    vbench::Vessel &v;
    VesselState &s;
    FlightLines &f;
    const std::string &line;
    const std::string &rest;
    const BlockReader &r;
    std::vector<LineNote> &notes;

    // Something of the line the simulator skips without a word: told once for the vessel's
    // class and the key, since every vessel of a class would give it again.
    void Skipped(const char *key, const std::string &what) {
        notes.push_back({s.class_name + "\n" + key,
                         r.file + ":" + std::to_string(r.line) + ": vessel " + s.name + " (class " + s.class_name +
                             "): " + what + " (told once for the class)"});
    }
    // A line without the one number its key takes: the simulator's sscanf reads nothing,
    // and the value stays as it was.
    bool GivesNoNumber(const char *key) {
        if (!rest.empty()) return false;
        Skipped(key, std::string(key) + " gives no number: the simulator reads none and keeps the value it had");
        return true;
    }
};

// Reads up to count numbers. A line with fewer is read as the simulator's sscanf reads it:
// the numbers given, the others keeping their values (0 for a new vessel); it is saved as
// it was read. Returns what is wrong, or "".
std::string ReadNumbers(Reading &in, const char *key, size_t count, const char *what, KeptNumbers &out) {
    std::vector<std::string> w = LineWords(in.rest);
    KeptNumbers k;
    for (const std::string &text : w) {
        double v;
        if (!ParseWhole(text, v) || !std::isfinite(v)) break;
        k.values.push_back(v);
        k.texts.push_back(text);
    }
    if (w.size() > count || k.values.size() != w.size())
        return std::string(key) + " takes " + what + ", not \"" + in.rest + "\"";
    if (k.values.size() < count) {
        in.Skipped(key, std::string(key) + " gives " + std::to_string(k.values.size()) + " of its " +
                            std::to_string(count) + " numbers in \"" + in.line +
                            "\": the simulator reads those and keeps the others, and the line is saved as read");
        for (size_t i = k.values.size(); i < count; i++) k.values.push_back(i < out.values.size() ? out.values[i] : 0.0);
    }
    out = k;
    return std::string();
}

// The simulator's fixed-point form where it reads back as the same value; else the text
// as read, so that no value changes on its way through the bench. A line that this makes
// too long for the simulator's reader (1e300 has 301 digits in fixed-point form) has each
// value in its shortest exact form where that is shorter.
std::string KeptLine(const char *key, const KeptNumbers &k, int digits) {
    if (k.texts.size() < k.values.size()) {  // a short line, saved as read
        std::string line = key;
        for (const std::string &t : k.texts) line += " " + t;
        return line;
    }
    std::vector<std::string> forms;
    size_t length = std::strlen(key);
    for (size_t i = 0; i < k.values.size(); i++) {
        std::string f = Fixed(k.values[i], digits);
        forms.push_back(ReadsBackAs(f, k.values[i]) ? f : k.texts[i]);
        length += 1 + forms.back().size();
    }
    bool fits = length <= (size_t)SCENARIO_LINE_MAX - BLOCK_INDENT;
    std::string line = key;
    for (size_t i = 0; i < forms.size(); i++) {
        std::string shortest = fits ? std::string() : Shortest(k.values[i]);
        line += " " + (fits || forms[i].size() <= shortest.size() ? forms[i] : shortest);
    }
    return line;
}

bool Turning(const KeptNumbers &k) {
    for (double v : k.values)
        if (v != 0) return true;
    return false;
}

// Reads entries INDEX:LEVEL (THLEVEL, PRPLEVEL) of count objects, each level from 0 to 1,
// and hands each to apply; an entry past the vessel's objects is skipped, as the simulator
// skips it. Returns what is wrong, or "".
template <class Apply>
std::string ReadLevels(Reading &in, const char *key, const char *index_name, const char *object, size_t count,
                       const char *range, Apply apply) {
    for (const std::string &w : LineWords(in.rest)) {
        std::string::size_type colon = w.find(':');
        int i;
        double level;
        if (colon == std::string::npos || !ParseWhole(w.substr(0, colon), i) || !ParseWhole(w.substr(colon + 1), level) ||
            i < 0)
            return std::string(key) + " entry \"" + w + "\" is not " + index_name + ":LEVEL";
        if (!std::isfinite(level) || level < 0 || level > 1)
            return std::string(key) + " level \"" + w.substr(colon + 1) + "\" is not " + range;
        if (i >= (int)count) {
            in.Skipped(key, PastCount(key, w, count, object));
            continue;
        }
        apply(i, level);
    }
    return std::string();
}

typedef std::vector<std::string> Lines;

// A line of the simulator's own: its key, how it reads the rest of the line into the vessel
// (and returns what is wrong with it, or ""), and how it writes the line where it applies
// (null for a line it reads but writes no more).
struct SimulatorLine {
    const char *key;
    std::string (*read)(Reading &in);
    void (*write)(const VesselState &s, Lines &out);
};

// Every line the simulator reads in a vessel's block, in the order it writes them, each
// only where it applies, with its number of decimals. No key is the start of another, so
// a line matches one row at most.
const SimulatorLine SIMULATOR_LINES[] = {
    {"STATUS",
     [](Reading &in) -> std::string {
         if (in.rest.empty()) return "STATUS needs a text, such as \"Landed Earth\"";
         in.s.status = in.rest;
         return "";
     },
     [](const VesselState &s, Lines &out) { out.push_back("STATUS " + s.status); }},
    {"BASE",
     [](Reading &in) -> std::string {
         if (in.rest.empty()) return "BASE needs a base, such as \"Habana:1\"";
         in.f.base = in.rest;
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (!s.flight.base.empty()) out.push_back("BASE " + s.flight.base);
     }},
    {"POS",
     [](Reading &in) { return ReadNumbers(in, "POS", 2, "a longitude and a latitude in degrees", in.f.pos); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.pos.present()) out.push_back(KeptLine("POS", s.flight.pos, 7));
     }},
    {"HEADING",
     [](Reading &in) { return ReadNumbers(in, "HEADING", 1, "a heading in degrees", in.f.heading); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.heading.present()) out.push_back(KeptLine("HEADING", s.flight.heading, 2));
     }},
    {"ALT",
     [](Reading &in) { return ReadNumbers(in, "ALT", 1, "an altitude in metres", in.f.alt); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.alt.present()) out.push_back(KeptLine("ALT", s.flight.alt, 3));
     }},
    {"RPOS",
     [](Reading &in) { return ReadNumbers(in, "RPOS", 3, "three coordinates in metres", in.f.rpos); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.rpos.present()) out.push_back(KeptLine("RPOS", s.flight.rpos, 3));
     }},
    {"RVEL",
     [](Reading &in) { return ReadNumbers(in, "RVEL", 3, "three velocities in m/s", in.f.rvel); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.rvel.present()) out.push_back(KeptLine("RVEL", s.flight.rvel, 4));
     }},
    {"ELEMENTS",
     [](Reading &in) -> std::string {
         if (in.rest.empty()) return "ELEMENTS needs the orbital elements";
         in.f.elements = in.rest;
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (!s.flight.elements.empty()) out.push_back("ELEMENTS " + s.flight.elements);
     }},
    {"AROT",
     [](Reading &in) { return ReadNumbers(in, "AROT", 3, "three angles in degrees", in.f.arot); },
     [](const VesselState &s, Lines &out) {
         if (s.flight.arot.present()) out.push_back(KeptLine("AROT", s.flight.arot, 3));
     }},
    {"VROT",
     [](Reading &in) { return ReadNumbers(in, "VROT", 3, "three angular velocities in deg/s", in.f.vrot); },
     [](const VesselState &s, Lines &out) {
         if (Turning(s.flight.vrot)) out.push_back(KeptLine("VROT", s.flight.vrot, 4));
     }},
    {"ATTACHED",
     [](Reading &in) -> std::string {
         if (in.rest.empty()) return "ATTACHED needs an attachment, such as \"0:0,Parent\"";
         in.f.attached = in.rest;
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (!s.flight.attached.empty()) out.push_back("ATTACHED " + s.flight.attached);
     }},
    {"RCSMODE",
     [](Reading &in) -> std::string {
         if (in.GivesNoNumber("RCSMODE")) return "";
         int mode;
         if (!ParseWhole(in.rest, mode) || mode < ATTMODE_DISABLED || mode > ATTMODE_LIN)
             return "RCSMODE takes 0, 1 or 2, not \"" + in.rest + "\"";
         in.s.attitude_mode = mode;
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (s.attitude_mode != ATTMODE_ROT) out.push_back("RCSMODE " + std::to_string(s.attitude_mode));
     }},
    {"AFCMODE",
     [](Reading &in) -> std::string {
         if (in.GivesNoNumber("AFCMODE")) return "";
         if (!ParseWhole(in.rest, in.s.afc_mode) || in.s.afc_mode < 0)
             return "AFCMODE takes a mode number, not \"" + in.rest + "\"";
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (s.afc_mode != 0) out.push_back("AFCMODE " + std::to_string(s.afc_mode));
     }},
    // the old form of PRPLEVEL: the fill of the first tank
    {"FUEL",
     [](Reading &in) -> std::string {
         if (in.GivesNoNumber("FUEL")) return "";
         double level;
         if (!ParseWhole(in.rest, level) || !std::isfinite(level) || level < 0 || level > 1)
             return "FUEL takes a fraction from 0 to 1, not \"" + in.rest + "\"";
         if (!in.s.tanks.empty()) in.s.tanks[0].mass = level * in.s.tanks[0].max_mass;
         return "";
     },
     nullptr},
    {"PRPLEVEL",
     [](Reading &in) {
         VesselState &s = in.s;
         return ReadLevels(in, "PRPLEVEL", "TANK", "tank", s.tanks.size(), "a fraction from 0 to 1",
                           [&](int i, double level) { s.tanks[i].mass = level * s.tanks[i].max_mass; });
     },
     // Only the tanks that hold propellant: loading a block empties every tank first.
     [](const VesselState &s, Lines &out) {
         std::string prp;
         for (size_t i = 0; i < s.tanks.size(); i++) {
             const Tank &t = s.tanks[i];
             if (t.mass > 0 && t.max_mass > 0) prp += " " + std::to_string(i) + ":" + Level(t.mass / t.max_mass);
         }
         if (!prp.empty()) out.push_back("PRPLEVEL" + prp);
     }},
    {"THLEVEL",
     [](Reading &in) {
         VesselState &s = in.s;
         return ReadLevels(in, "THLEVEL", "THRUSTER", "thruster", s.thrusters.size(), "a level from 0 to 1",
                           [&](int i, double level) { SetThrusterLevel(s, s.thrusters[i], i, level); });
     },
     [](const VesselState &s, Lines &out) {
         std::string th;
         for (size_t i = 0; i < s.thrusters.size(); i++)
             if (s.thrusters[i].level > 0) th += " " + std::to_string(i) + ":" + Level(s.thrusters[i].level);
         if (!th.empty()) out.push_back("THLEVEL" + th);
     }},
    {"DOCKINFO",
     [](Reading &in) -> std::string {
         for (const std::string &w : LineWords(in.rest)) {
             std::string::size_type colon = w.find(':');
             std::string::size_type comma = w.find(',');
             PendingDock d;
             d.file = in.r.file;
             d.line = in.r.line;
             if (colon == std::string::npos || comma == std::string::npos || comma < colon ||
                 !ParseWhole(w.substr(0, colon), d.port) || !ParseWhole(w.substr(colon + 1, comma - colon - 1), d.other_port) ||
                 comma + 1 >= w.size())
                 return "DOCKINFO entry \"" + w + "\" is not PORT:OTHER_PORT,OTHER_VESSEL";
             d.other = w.substr(comma + 1);
             if (d.port < 0) return "DOCKINFO entry \"" + w + "\" is not PORT:OTHER_PORT,OTHER_VESSEL";
             if (d.port >= (int)in.s.ports.size()) {
                 in.Skipped("DOCKINFO", PastCount("DOCKINFO", w, in.s.ports.size(), "docking port"));
                 continue;
             }
             in.v.pending_docks.push_back(d);
         }
         return "";
     },
     [](const VesselState &s, Lines &out) {
         std::string dock;
         for (size_t i = 0; i < s.ports.size(); i++)
             if (s.docked((int)i))
                 dock += " " + std::to_string(i) + ":" + std::to_string(s.ports[i].other_port) + "," + s.ports[i].other;
         if (!dock.empty()) out.push_back("DOCKINFO" + dock);
     }},
    // Entries PORT:STEP RANGE, two words each; the simulator reads at most one entry a port
    // and skips those of ports the vessel lacks.
    {"IDS",
     [](Reading &in) -> std::string {
         std::vector<std::string> w = LineWords(in.rest);
         size_t nports = in.s.ports.size();
         std::vector<std::string> kept, skipped;
         for (size_t e = 0; e < nports && 2 * e < w.size(); e++) {
             const std::string &id = w[2 * e];
             std::string::size_type colon = id.find(':');
             int port, step, range;
             if (2 * e + 1 >= w.size() || colon == std::string::npos || !ParseWhole(id.substr(0, colon), port) ||
                 port < 0 || !ParseWhole(id.substr(colon + 1), step) || !ParseWhole(w[2 * e + 1], range))
                 return "IDS entry \"" + id + (2 * e + 1 < w.size() ? " " + w[2 * e + 1] : "") +
                        "\" is not PORT:STEP RANGE";
             (port >= (int)nports ? skipped : kept).push_back(id + " " + w[2 * e + 1]);
         }
         if (w.size() > 2 * nports) skipped.push_back(Joined(w, 2 * nports));  // not read
         if (!skipped.empty())
             in.Skipped("IDS", "IDS entries \"" + Joined(skipped) + "\" ignored: the class has " +
                                   std::to_string(nports) + " docking port" + (nports == 1 ? "" : "s") +
                                   ", and the simulator reads one entry a port and skips those of other ports");
         in.f.ids = Joined(kept);
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (!s.flight.ids.empty()) out.push_back("IDS " + s.flight.ids);
     }},
    // One channel a radio; the simulator reads no more values than the vessel has radios.
    {"NAVFREQ",
     [](Reading &in) -> std::string {
         std::vector<std::string> w = LineWords(in.rest);
         VesselState &s = in.s;
         size_t read = std::min(w.size(), s.nav_freq.size());
         for (size_t i = 0; i < read; i++)
             if (!ParseWhole(w[i], s.nav_freq[i]) || s.nav_freq[i] < 0)
                 return "NAVFREQ channel \"" + w[i] + "\" is not a channel number";
         if (w.size() > read)
             in.Skipped("NAVFREQ", "NAVFREQ values \"" + Joined(w, read) + "\" ignored: the class has " +
                                       std::to_string(s.nav_freq.size()) + " radio" +
                                       (s.nav_freq.size() == 1 ? "" : "s") +
                                       ", and the simulator reads no more values than that");
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (s.nav_freq.empty()) return;
         std::string l = "NAVFREQ";
         for (int channel : s.nav_freq) l += " " + std::to_string(channel);
         out.push_back(l);
     }},
    {"XPDR",
     [](Reading &in) -> std::string {
         if (in.GivesNoNumber("XPDR")) return "";
         if (!ParseWhole(in.rest, in.s.xpdr) || in.s.xpdr < 0)
             return "XPDR channel \"" + in.rest + "\" is not a channel number";
         return "";
     },
     [](const VesselState &s, Lines &out) {
         if (s.transponder) out.push_back("XPDR " + std::to_string(s.xpdr));
     }},
    {"FLIGHTDATA",
     [](Reading &in) -> std::string {
         in.f.flight_data = in.rest;
         in.f.has_flight_data = true;
         return "";
     },
     [](const VesselState &s, Lines &out) {
         const FlightLines &f = s.flight;
         if (f.has_flight_data) out.push_back(f.flight_data.empty() ? "FLIGHTDATA" : "FLIGHTDATA " + f.flight_data);
     }},
};

// The row whose key starts the line, or null: a line the simulator ignores.
const SimulatorLine *LineOf(const std::string &line) {
    for (const SimulatorLine &l : SIMULATOR_LINES)
        if (StartsWithNoCase(line, l.key)) return &l;
    return nullptr;
}

}  // namespace

namespace vbench {

bool IsSimulatorLine(const std::string &line) { return LineOf(line) != nullptr; }

void ParseSimulatorLine(Vessel &v, const std::string &line, const BlockReader &r, std::vector<LineNote> &notes) {
    const SimulatorLine *known = LineOf(line);
    if (!known) {
        notes.push_back({"", r.file + ":" + std::to_string(r.line) + ": vessel " + v.state.name + ": line \"" + line +
                                 "\" ignored, as the simulator ignores it"});
        return;
    }
    std::string rest = Trim(std::string_view(line).substr(std::strlen(known->key)));
    Reading in{v, v.state, v.state.flight, line, rest, r, notes};
    std::string wrong = known->read(in);
    if (!wrong.empty()) throw BenchError(r.file, r.line, "vessel " + v.state.name + ": " + wrong);
}

std::vector<std::string> DefaultLines(const VesselState &s) {
    std::vector<std::string> out;
    for (const SimulatorLine &l : SIMULATOR_LINES)
        if (l.write) l.write(s, out);
    return out;
}

// What the simulator passed over while reading a block, told as warnings.
void Tell(Simulation::Impl &im, const std::vector<LineNote> &notes) {
    for (const LineNote &n : notes)
        if (n.once.empty())
            im.warnings->Add(WarningKind::IgnoredLine, n.text);
        else
            im.WarnOnce(WarningKind::IgnoredLine, "skipped\n" + n.once, n.text);
}

// One line of the block being loaded, handed to the simulator's parser: a wrong line stops
// the run, an unknown one is ignored with a warning.
void TakeDefaultLine(Simulation::Impl &im, Vessel &v, const std::string &text) {
    v.reading->passed.insert(v.reading->next);  // the line last handed out reached the simulator
    std::vector<LineNote> notes;
    try {
        ParseSimulatorLine(v, text, *v.reading, notes);
    } catch (const BenchError &wrong) {
        im.InputError(wrong);
    }
    Tell(im, notes);
}

// The vessel's lines of the simulator's own, added to the block being written (scn).
void PutDefaultLines(Simulation::Impl &im, const Vessel &v, const void *scn) {
    std::vector<std::string> &out = static_cast<BlockWriter *>(im.handles.FileObject(scn))->lines;
    std::vector<std::string> lines = DefaultLines(v.state);
    out.insert(out.end(), lines.begin(), lines.end());
}

}  // namespace vbench

void VESSEL::ParseScenarioLineEx(char *line, void *status) const {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    const HandleEntry *e = im->handles.Lookup(vessel, HandleKind::Vessel);
    vbench::Vessel *v = e ? e->vessel : nullptr;
    std::string text = line ? std::string(line, strnlen(line, SCENARIO_LINE_MAX + 1)) : std::string();
    if (im->journaling)
        Record(*im, v, "ParseScenarioLineEx",
               {line ? json::String(text) : json::Null(), HandleText(im->handles, status, HandleKind::Status)});
    if (!v) {
        im->Fault("ParseScenarioLineEx", "called on a VESSEL whose handle is no vessel of the simulation");
        return;
    }
    const HandleEntry *st = im->handles.Lookup(status, HandleKind::Status);
    if (!line || !st || st->vessel != v || !v->reading) {
        im->Fault("ParseScenarioLineEx", "a line or status that is not of the vessel being loaded");
        return;
    }
    TakeDefaultLine(*im, *v, text);
}

void VESSEL::SaveDefaultState(FILEHANDLE scn) const {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    const HandleEntry *e = im->handles.Lookup(vessel, HandleKind::Vessel);
    vbench::Vessel *v = e ? e->vessel : nullptr;
    if (im->journaling) Record(*im, v, "SaveDefaultState", {HandleText(im->handles, scn, HandleKind::File)});
    const HandleEntry *f = im->handles.Lookup(scn, HandleKind::File);
    if (!v || !f || f->vessel != v || f->index != FILE_SCENARIO_WRITE) {
        im->Fault("SaveDefaultState", "a file handle that is not the scenario being written");
        return;
    }
    PutDefaultLines(*im, *v, scn);
}

namespace vbench {

void StartBlock(VesselState &s) {
    for (Tank &t : s.tanks) SetTankMass(t, 0);
    for (size_t i = 0; i < s.thrusters.size(); i++) SetThrusterLevel(s, s.thrusters[i], (int)i, 0);
}

void FinishBlock(const Vessel &v, const BlockReader &r, WarningList &warnings) {
    for (size_t i = 0; i < r.next && i < r.block->lines.size(); i++) {
        const ScenarioLine &l = r.block->lines[i];
        if (!r.passed.count(i + 1) && IsSimulatorLine(l.text))
            warnings.Add(WarningKind::KeptLine, r.file + ":" + std::to_string(l.line) + ": vessel " + v.state.name +
                                                    ": module " + v.state.module + " takes the line \"" + l.text +
                                                    "\" as its own, so the simulator never sees it");
    }
}

void ReadBlockWithoutModule(Simulation::Impl &im, Vessel &v, BlockReader &r) {
    for (const ScenarioLine &l : r.block->lines) {
        r.line = l.line;
        std::vector<LineNote> notes;
        ParseSimulatorLine(v, l.text, r, notes);
        Tell(im, notes);
    }
    FinishBlock(v, r, *im.warnings);
}

}  // namespace vbench

// ==============================================================
// The simulator's own reading and writing of a vessel's block
// ==============================================================

namespace {

// The bench's vessel behind a module's VESSEL object: the handle it was made with.
struct VesselField : VESSEL {
    static ::Vessel *VESSEL::*Member() { return &VesselField::vessel; }
};

vbench::Vessel *VesselOf(Simulation::Impl &im, const void *object) {
    if (!object) return nullptr;
    const HandleEntry *e = im.handles.Lookup(static_cast<const VESSEL *>(object)->*VesselField::Member(), HandleKind::Vessel);
    return e ? e->vessel : nullptr;
}

}  // namespace

void vbDefaultLoadStateEx(void *vessel, void *scn, void *status) {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    vbench::Vessel *v = VesselOf(*im, vessel);
    const HandleEntry *f = im->handles.Lookup(scn, HandleKind::File);
    const HandleEntry *st = im->handles.Lookup(status, HandleKind::Status);
    BlockReader *r = v && f && f->vessel == v && f->index == FILE_SCENARIO_READ ? static_cast<BlockReader *>(im->handles.FileObject(scn))
                                                                               : nullptr;
    if (!r || !r->block || !st || st->vessel != v || v->reading != r) {
        im->Fault("clbkLoadStateEx", "the simulator's parser was given a file or status that is not of the vessel being loaded");
        return;
    }
    while (r->next < r->block->lines.size() && !im->error) {
        const ScenarioLine &l = r->block->lines[r->next++];
        r->line = l.line;
        TakeDefaultLine(*im, *v, l.text.substr(0, SCENARIO_LINE_MAX));
    }
}

void vbDefaultSaveState(void *vessel, void *scn) {
    Simulation::Impl *im = ActiveImpl();
    if (!im) return;
    vbench::Vessel *v = VesselOf(*im, vessel);
    const HandleEntry *f = im->handles.Lookup(scn, HandleKind::File);
    if (!v || !f || f->vessel != v || f->index != FILE_SCENARIO_WRITE) {
        im->Fault("clbkSaveState", "the simulator's writer was given a file that is not the scenario being written");
        return;
    }
    PutDefaultLines(*im, *v, scn);
}
