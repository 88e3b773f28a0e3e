// The Pipit's aerodynamics: its flat hull as a lifting body, a fin for its weathervane
// stability, and an elevator on the tail.
#ifndef PIPIT_AERO_H
#define PIPIT_AERO_H

#include "Orbitersdk.h"

namespace pipit {

// The coefficients of one of the Pipit's airfoils at an angle of attack aoa [rad] (the
// sideslip for the fin); context is the airfoil's row of figures. The simulator calls it once
// a frame for each airfoil while the craft flies in air.
void AirfoilCoeff(VESSEL *v, double aoa, double M, double Re, void *context, double *cl, double *cm,
                  double *cd);

// Gives the vessel its drag, its airfoils and its elevator.
void SetUpAerodynamics(const VESSEL &vessel);

}  // namespace pipit

#endif
