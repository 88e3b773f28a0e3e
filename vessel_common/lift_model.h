// Lift coefficient of both craft as a function of angle of attack: piecewise linear
// through nine points from -180 to 180 degrees, peaking at 0.25 at 20 degrees.
#ifndef VESSEL_COMMON_LIFT_MODEL_H
#define VESSEL_COMMON_LIFT_MODEL_H

// aoa in radians; the result is dimensionless. Registered with SetLiftCoeffFunc.
double LiftCoeff(double aoa);

#endif
