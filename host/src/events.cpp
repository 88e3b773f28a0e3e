/*
 * Turns the text of an events file into a list of events in order of time, and translates key
 * names to scan codes and back. ParseEvents cuts each line into words, lets the action word choose
 * a branch, and that branch checks the number of arguments before it converts them. Key arguments
 * go through ParseKeyChord, whose exceptions are rethrown with file and line. The first wrong line
 * ends the parse, so a caller gets a complete list or an exception. Vessel names and port numbers
 * are checked for form only, not against a simulation.
 */
#include "vesselbench/events.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "text_lines.h"
#include "vesselbench/error.h"
#include "vesselbench/scenario.h"
#include "vesselbench/state.h"

namespace vbench {

namespace {

// Shown only in the message for an unknown action. ParseEvents does not consult it, so a new
// branch there needs its word added here by hand.
const std::string ACTIONS =
    "key, press, release, toggle, airspeed, airflow, aoa, slip, altitude, land, takeoff, dock, undock, thrust, dt, "
    "hud, panel2d, panelmouse, panelredraw, generic";

// Names are stored in upper case, because ParseKeyChord converts its input to upper case before
// comparing.
struct NamedKey {
    const char *name;
    DWORD code;
};

// DirectInput scan codes by the names the events file uses.
const NamedKey KEYS[] = {
    {"ESCAPE", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06},
    {"6", 0x07}, {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"TAB", 0x0F},
    {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14}, {"Y", 0x15},
    {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"RETURN", 0x1C}, {"LCONTROL", 0x1D},
    {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23},
    {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {"LSHIFT", 0x2A}, {"Z", 0x2C}, {"X", 0x2D},
    {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31}, {"M", 0x32}, {"RSHIFT", 0x36},
    {"MULTIPLY", 0x37}, {"LALT", 0x38}, {"SPACE", 0x39}, {"F1", 0x3B}, {"F2", 0x3C},
    {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42},
    {"F9", 0x43}, {"F10", 0x44}, {"NUMPAD7", 0x47}, {"NUMPAD8", 0x48}, {"NUMPAD9", 0x49},
    {"SUBTRACT", 0x4A}, {"NUMPAD4", 0x4B}, {"NUMPAD5", 0x4C}, {"NUMPAD6", 0x4D}, {"ADD", 0x4E},
    {"NUMPAD1", 0x4F}, {"NUMPAD2", 0x50}, {"NUMPAD3", 0x51}, {"NUMPAD0", 0x52}, {"DECIMAL", 0x53},
    {"F11", 0x57}, {"F12", 0x58}, {"NUMPADENTER", 0x9C}, {"RCONTROL", 0x9D}, {"DIVIDE", 0xB5},
    {"RALT", 0xB8},
};

// The names without a side stand for the left key: CTRL gives the same code as LCTRL. These names
// count only before a plus sign; as the key itself, the left control key is LCONTROL, from KEYS.
const NamedKey MODIFIERS[] = {
    {"CTRL", 0x1D}, {"LCTRL", 0x1D}, {"RCTRL", 0x9D}, {"SHIFT", 0x2A}, {"LSHIFT", 0x2A},
    {"RSHIFT", 0x36}, {"ALT", 0x38}, {"LALT", 0x38}, {"RALT", 0xB8},
};

// Refuses negative numbers; whether the vessel has such a port is not known here.
bool ParsePort(const std::string &s, int &v) { return ParseWhole(s, v) && v >= 0; }

// Takes 0x or 0X followed by hexadecimal digits up to FF, so "0x1E" gives 30 while "0x", "0x100"
// and "1E" fail. The code is written only on success.
bool ParseScanCode(const std::string &s, DWORD &code) {
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    unsigned v = 0;
    // Starts after the prefix because std::from_chars does not accept one in base 16.
    std::from_chars_result r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 0xFF) return false;
    code = v;
    return true;
}

// Runs of consecutive values, as "A-Z" or "F1-F12": what the messages list compactly.
std::string Runs(const std::vector<int> &sorted, const std::string &prefix, bool as_letters) {
    // Needs its values in ascending order without duplicates, since a run grows only while the
    // next value is exactly one higher. With prefix "F", the values 1, 2, 3, 5 give "F1-F3, F5".
    auto text = [&](int v) { return prefix + (as_letters ? std::string(1, (char)v) : std::to_string(v)); };
    std::string out;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) j++;
        out += (out.empty() ? "" : ", ") + text(sorted[i]) + (j > i ? "-" + text(sorted[j]) : "");
        // j stands on the last value of the run, so the next run begins one after it; a value on
        // its own has j equal to i and gets no dash.
        i = j + 1;
    }
    return out;
}

// Every key name that ParseKeyChord takes, from KEYS: the letters and the digits, each
// numbered family (F1-F12) as one run, then the other names in alphabetical order.
std::string KeyNames() {
    std::vector<int> letters, digits;
    std::vector<std::pair<std::string, std::vector<int>>> families;
    std::vector<std::string> named;
    for (const NamedKey &k : KEYS) {
        std::string name = k.name;
        // A name counts as numbered only if it has a prefix and nothing but digits after it: F10
        // joins family "F" as 10 and NUMPAD7 joins "NUMPAD" as 7, whereas "7" is a plain digit and
        // NUMPADENTER goes among the other names.
        size_t digit = name.find_first_of("0123456789");
        bool numbered = digit != std::string::npos && digit > 0 &&
                        name.find_first_not_of("0123456789", digit) == std::string::npos;
        if (name.size() == 1 && digit == 0) {
            digits.push_back(name[0] - '0');
        } else if (name.size() == 1) {
            letters.push_back(name[0]);
        } else if (numbered) {
            std::string prefix = name.substr(0, digit);
            auto f = std::find_if(families.begin(), families.end(), [&](const auto &p) { return p.first == prefix; });
            // insert returns a fresh iterator, which matters because growing the vector
            // invalidates the old one.
            if (f == families.end()) f = families.insert(families.end(), {prefix, {}});
            f->second.push_back(std::stoi(name.substr(digit)));
        } else {
            named.push_back(name);
        }
    }
    // The table follows scan codes, not the alphabet, and lists 0 after 9; unsorted, Runs would
    // break the letters and digits into many pieces.
    std::sort(letters.begin(), letters.end());
    std::sort(digits.begin(), digits.end());
    std::string out = Runs(letters, "", true) + ", " + Runs(digits, "", false);
    for (auto &f : families) {
        std::sort(f.second.begin(), f.second.end());
        out += ", " + Runs(f.second, f.first, false);
    }
    std::sort(named.begin(), named.end());
    for (const std::string &n : named) out += ", " + n;
    return out;
}

std::string ModifierNames() {
    std::string out;
    for (const NamedKey &m : MODIFIERS) out += (out.empty() ? "" : ", ") + Lower(m.name);
    return out;
}

}  // namespace

// The last part between plus signs is the key and those before it are modifiers, in any letter
// case: "ctrl+a" gives modifier 0x1D and key 0x1E. Throws std::invalid_argument, since it knows no
// file or line; ParseEvents adds them.
KeyChord ParseKeyChord(const std::string &text) {
    KeyChord chord;
    chord.text = text;
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Adds at least one part, even for an empty text, so parts.back() below is valid. Empty parts
    // are kept, which makes "A+" fail as an unknown key instead of passing as A.
    for (;;) {
        std::string::size_type plus = text.find('+', start);
        parts.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        std::string m = Upper(parts[i]);
        const NamedKey *found = nullptr;
        for (const NamedKey &k : MODIFIERS)
            if (m == k.name) found = &k;
        if (!found) throw std::invalid_argument("unknown modifier \"" + parts[i] + "\" (" + ModifierNames() + ")");
        chord.modifiers.push_back(found->code);
    }
    const std::string &name = parts.back();
    // Tried before the names, with which it cannot clash, as no key name starts with 0x. The lone
    // digit "0" is too short for a scan code and is found in the table.
    if (ParseScanCode(name, chord.key)) return chord;
    std::string u = Upper(name);
    for (const NamedKey &k : KEYS)
        if (u == k.name) {
            chord.key = k.code;
            return chord;
        }
    throw std::invalid_argument("unknown key \"" + name + "\" (" + KeyNames() + ", or a scan code 0x00 to 0xFF)");
}

// The inverse of ParseKeyChord for a single key. A code without a name is written in hexadecimal,
// such as "0x59", which ParseKeyChord reads back for codes up to 0xFF.
std::string KeyName(DWORD key) {
    for (const NamedKey &k : KEYS)
        if (k.code == key) return k.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", (unsigned)key);
    return buf;
}

// Zero is refused as well as negative values, because a step of no length would not move time
// forward.
bool ParseStepLength(const std::string &text, double &seconds) { return ParseReal(text, seconds) && seconds > 0; }

std::vector<Event> ParseEvents(const std::string &path, const std::string &text) {
    CheckText(path, text, 4096);
    std::vector<Event> events;
    TextLines lines(text);
    for (std::string raw; lines.Next(raw);) {
        int n = lines.Number();
        // A # starts a comment wherever it stands, even inside a word, so a vessel name containing
        // one cannot be used in this file.
        std::string::size_type hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> w = Words(raw);
        if (w.empty()) continue;
        // Does not return: it throws with the current line's number. The code after each check
        // relies on this and uses the value without a further test.
        auto fail = [&](const std::string &what) { throw BenchError(path, n, what); };
        if (w.size() < 3) fail("expected TIME VESSEL ACTION ARGS...");
        Event e;
        e.file = path;
        e.line = n;
        if (!ParseReal(w[0], e.time)) fail("time \"" + w[0] + "\" is not a number");
        if (e.time < 0) fail("time " + w[0] + " is before the start of the run");
        e.vessel = w[1];
        const std::string &action = w[2];
        size_t nargs = w.size() - 3;
        // The count must match exactly. Each branch calls this before touching w[3] and beyond,
        // which would otherwise be read past the end of a short line.
        auto want = [&](size_t count, const char *usage) {
            if (nargs != count) fail(std::string("expected ") + usage);
        };
        if (action == "key" || action == "press" || action == "release") {
            // The joined text is a temporary that lives until the call has ended, which is long
            // enough because want copies it only while building its message.
            want(1, (action + " KEY").c_str());
            e.action = action == "key" ? Event::Action::Key
                                       : action == "press" ? Event::Action::Press : Event::Action::Release;
            try {
                e.chord = ParseKeyChord(w[3]);
            } catch (const std::invalid_argument &x) {
                fail(x.what());
            }
        } else if (action == "toggle") {
            want(1, "toggle KEY");
            e.action = Event::Action::Toggle;
            try {
                e.chord = ParseKeyChord(w[3]);
            } catch (const std::invalid_argument &x) {
                fail(x.what());
            }
            // The chord parser accepts modifiers for any key action, so the restriction for toggle
            // has to be made here.
            if (!e.chord.modifiers.empty()) fail("toggle takes a key without modifiers, not \"" + w[3] + "\"");
        } else if (action == "airspeed") {
            want(1, "airspeed METRES_PER_SECOND");
            e.action = Event::Action::Airspeed;
            if (!ParseReal(w[3], e.value) || e.value < 0) fail("airspeed \"" + w[3] + "\" is not a speed of 0 or more");
        } else if (action == "altitude") {
            want(1, "altitude METRES");
            e.action = Event::Action::Altitude;
            // Unlike airspeed, a negative value is accepted.
            if (!ParseReal(w[3], e.value)) fail("altitude \"" + w[3] + "\" is not a number of metres");
        } else if (action == "airflow") {
            want(3, "airflow X Y Z (metres per second in the vessel's frame)");
            e.action = Event::Action::Airflow;
            for (int i = 0; i < 3; i++)
                if (!ParseReal(w[3 + i], e.vector.data[i]))
                    fail("airflow \"" + w[3 + i] + "\" is not a speed in metres per second");
        } else if (action == "aoa" || action == "slip") {
            want(1, (action + " DEGREES").c_str());
            e.action = action == "aoa" ? Event::Action::Aoa : Event::Action::Slip;
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // too. The limits are excluded: 89.9 passes and 90 does not.
            if (!ParseReal(w[3], e.value) || !(e.value > -90 && e.value < 90))
                fail(action + " \"" + w[3] + "\" is not an angle between -90 and 90 degrees");
        } else if (action == "land" || action == "takeoff") {
            want(0, action.c_str());
            e.action = action == "land" ? Event::Action::Land : Event::Action::Takeoff;
        } else if (action == "dock") {
            want(3, "dock PORT OTHER_VESSEL OTHER_PORT");
            e.action = Event::Action::Dock;
            // The other vessel stands between the two ports: "dock 0 Station 1" sets port 0, other
            // Station and other_port 1.
            if (!ParsePort(w[3], e.port)) fail("port \"" + w[3] + "\" is not a port number");
            e.other = w[4];
            if (!ParsePort(w[5], e.other_port)) fail("port \"" + w[5] + "\" is not a port number");
        } else if (action == "undock") {
            want(1, "undock PORT");
            e.action = Event::Action::Undock;
            if (!ParsePort(w[3], e.port)) fail("port \"" + w[3] + "\" is not a port number");
        } else if (action == "thrust") {
            want(2, "thrust GROUP LEVEL");
            e.action = Event::Action::Thrust;
            e.group = GroupTypeByName(w[3]);
            if (e.group == NO_INDEX)
                fail("unknown thruster group \"" + w[3] +
                     "\" (main, retro, hover, pitchup, pitchdown, yawleft, yawright, bankleft, bankright, "
                     "right, left, up, down, forward, back)");
            if (!ParseReal(w[4], e.value) || e.value < 0 || e.value > 1)
                fail("thrust level \"" + w[4] + "\" is not a number from 0 to 1");
        } else if (action == "dt") {
            want(1, "dt SECONDS");
            e.action = Event::Action::Dt;
            if (!ParseStepLength(w[3], e.value)) fail("step length \"" + w[3] + "\" is not a positive number");
        } else if (action == "hud") {
            want(1, "hud MODE");
            e.action = Event::Action::Hud;
            if (!ParseWhole(w[3], e.id)) fail("HUD mode \"" + w[3] + "\" is not a whole number");
        } else if (action == "panel2d") {
            want(1, "panel2d PANEL");
            e.action = Event::Action::Panel2D;
            if (!ParseWhole(w[3], e.id)) fail("panel \"" + w[3] + "\" is not a whole number");
        } else if (action == "panelmouse" || action == "panelredraw") {
            const bool mouse = action == "panelmouse";
            want(mouse ? 4 : 2, mouse ? "panelmouse AREA EVENT X Y" : "panelredraw AREA EVENT");
            e.action = mouse ? Event::Action::PanelMouse : Event::Action::PanelRedraw;
            // Names and targets run in parallel in the order of the arguments. panelredraw has two
            // arguments, so the loop fills only id and code and leaves x and y as they were.
            const char *names[4] = {"area", "event", "x", "y"};
            int *values[4] = {&e.id, &e.code, &e.x, &e.y};
            for (size_t i = 0; i < nargs; i++)
                if (!ParseWhole(w[3 + i], *values[i]))
                    fail(std::string(names[i]) + " \"" + w[3 + i] + "\" is not a whole number");
        } else if (action == "generic") {
            want(2, "generic MESSAGE PARAMETER");
            e.action = Event::Action::Generic;
            if (!ParseWhole(w[3], e.id)) fail("message \"" + w[3] + "\" is not a whole number");
            if (!ParseWhole(w[4], e.code)) fail("parameter \"" + w[4] + "\" is not a whole number");
        } else {
            fail("unknown action \"" + action + "\" (" + ACTIONS + ")");
        }
        events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.time < b.time; });
    return events;
}

// The path serves twice: to read the file, and as the name in the errors and in each event.
std::vector<Event> ReadEvents(const std::string &path) { return ParseEvents(path, ReadFile(path)); }

}  // namespace vbench
