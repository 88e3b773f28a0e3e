// Timed events of a run: one a line, "TIME VESSEL ACTION ARGS...", '#' starts a comment.
#ifndef VESSELBENCH_EVENTS_H
#define VESSELBENCH_EVENTS_H

#include <string>
#include <vector>

#include "Orbitersdk.h"
#include "vesselbench/export.h"

namespace vbench {

struct KeyChord {
    DWORD key = 0;
    std::vector<DWORD> modifiers;  // held with the key
    std::string text;              // as written
};

struct Event {
    enum class Action {
        Key, Press, Release, Toggle, Airspeed, Dock, Undock, Thrust, Dt,
        Altitude, Airflow, Aoa, Slip, Land, Takeoff,  // the flight state
        Hud, Panel2D, PanelMouse, PanelRedraw, Generic  // the HUD, the panels, a module's message
    };

    std::string file;
    int line = 0;
    double time = 0;
    std::string vessel;
    Action action = Action::Key;
    KeyChord chord;           // key, press, release, toggle
    double value = 0;         // airspeed [m/s], thrust level, dt [s], altitude [m], aoa, slip [deg]
    VECTOR3 vector{};         // airflow [m/s]
    int port = 0;             // dock, undock
    std::string other;        // dock
    int other_port = 0;       // dock
    int group = 0;            // thrust: THGROUP_TYPE
    // hud: the mode in id; panel2d: the panel; panelmouse, panelredraw: the area, the event in
    // code and (mouse) the position; generic: the message in id, its parameter in code
    int id = 0, code = 0, x = 0, y = 0;

    std::string where() const { return file + ":" + std::to_string(line); }
};

// Throws BenchError naming the file and line.
VB_API std::vector<Event> ReadEvents(const std::string &path);
VB_API std::vector<Event> ParseEvents(const std::string &path, const std::string &text);

// A step length as the events' dt and the command line's --dt take it: a number of seconds
// above 0, read as every number of the bench is.
VB_API bool ParseStepLength(const std::string &text, double &seconds);

// "K", "ctrl+K", "DIVIDE", "0x25", "shift+alt+G"; throws std::invalid_argument.
VB_API KeyChord ParseKeyChord(const std::string &text);
VB_API std::string KeyName(DWORD key);  // "K", "DIVIDE", "LCONTROL", or "0x3B"

}  // namespace vbench

#endif
