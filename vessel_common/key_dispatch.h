// Which buffered key events a vessel module takes. Releases and shifted keys are left to
// the simulator; with control held only control + keypad divide is taken, and it toggles
// the attitude thrusters between rotation mode and off; plain presses go to the module's
// own key table. Alt is not examined.
#ifndef VESSEL_COMMON_KEY_DISPATCH_H
#define VESSEL_COMMON_KEY_DISPATCH_H

#include "Orbitersdk.h"

namespace vessel_common {

// DirectInput scan codes
const DWORD SC_LSHIFT = 0x2A;
const DWORD SC_RSHIFT = 0x36;
const DWORD SC_LCONTROL = 0x1D;
const DWORD SC_RCONTROL = 0x9D;
const DWORD SC_DIVIDE = 0xB5;  // numeric keypad
const DWORD SC_G = 0x22;
const DWORD SC_K = 0x25;

// A row of a module's key table: the key, and the ship member it runs (null: the key is
// taken and nothing happens).
template <class Ship>
struct KeyRow {
    DWORD key;
    void (Ship::*action)();
};

inline bool KeyHeld(const char *kstate, DWORD key) { return (kstate[key] & 0x80) != 0; }

template <class Ship, int N>
int DispatchKey(Ship &ship, DWORD key, bool down, const char *kstate,
                const KeyRow<Ship> (&table)[N]) {
    if (!down) return 0;
    if (KeyHeld(kstate, SC_LSHIFT) || KeyHeld(kstate, SC_RSHIFT)) return 0;
    if (KeyHeld(kstate, SC_LCONTROL) || KeyHeld(kstate, SC_RCONTROL)) {
        if (key != SC_DIVIDE) return 0;
        int mode = ship.GetAttitudeMode() < 1 ? ATTMODE_ROT : ATTMODE_DISABLED;
        return ship.SetAttitudeMode(mode) ? 1 : 0;
    }
    for (const KeyRow<Ship> &row : table) {
        if (row.key != key) continue;
        if (row.action) (ship.*row.action)();
        return 1;
    }
    return 0;
}

}  // namespace vessel_common

#endif
