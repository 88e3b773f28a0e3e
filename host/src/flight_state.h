// A vessel's flight state (VesselState::flight_state) and what is derived from it, written
// here only: the air at its altitude, its airspeed and whether the air acts on it. The
// scenario gives where a vessel starts; the events change it; the bench moves no vessel.
#ifndef VESSELBENCH_FLIGHT_STATE_H
#define VESSELBENCH_FLIGHT_STATE_H

#include "vesselbench/state.h"

namespace vbench {

// Each sets its part of the flight state and derives the rest, so that at every moment
//   s.flight_state.air is the air of its body at its altitude,
//   s.airspeed is the length of s.flight_state.airflow, and
//   s.in_air is true exactly while it is not landed and the density is above 0;
// and counts the change in s.flight_changes.
void SetAirflow(VesselState &s, const VECTOR3 &airflow);
void SetAltitude(VesselState &s, double altitude);
// Landed: at rest on the ground, at altitude 0. Not landed: in flight where it is.
void SetLanded(VesselState &s, bool landed);
// Where the scenario's lines (its status, RPOS, RVEL) put the vessel: landed at rest on the
// ground, or in flight at the altitude of RPOS above its body's mean radius with the speed of
// RVEL relative to the turning surface, the air coming at its nose; an orbiting vessel without
// RPOS flies a circular orbit DEFAULT_ORBIT_ALTITUDE above the equator, eastwards.
const double DEFAULT_ORBIT_ALTITUDE = 300e3;  // [m]
void StartFlight(VesselState &s);

// An airflow of that speed [m/s] at those angles [rad], each between -90 and 90 degrees.
VECTOR3 AirflowAt(double speed, double aoa, double slip);

// The arguments the simulator hands an airfoil's coefficient function: the angle of attack
// (sideslip for a horizontal airfoil) [rad], the Mach number and the Reynolds number.
struct AirfoilArguments {
    double aoa, mach, reynolds;
};
AirfoilArguments ArgumentsFor(const VesselState &s, const Airfoil &a);

// A control surface type's target, from -1 to 1; the level jumps to it when direct.
void SetControlTarget(VesselState &s, int type, double target, bool direct);
// The levels moved toward their targets by dt/delay at most; each surface whose level changed
// poses its animation: level -1 at state 0, 0 at 0.5, 1 at 1.
void MoveControls(VesselState &s, double dt);

// What of the flight state's derived forms disagrees with it, or "".
std::string FlightFormsDisagree(const VesselState &s);

}  // namespace vbench

#endif
