#include "pipit_aero.h"

#include <cmath>

namespace pipit {

namespace {

// ==============================================================
// The airfoils' figures
// ==============================================================

// A lift curve linear up to the stall; past it a flat plate's sin 2a, scaled to meet the line
// there. The drag is a profile part and the induced drag of the lift.
struct AirfoilRow {
    AIRFOIL_ORIENTATION align;
    VECTOR3 ref;        // where the force acts [m]
    double chord;       // [m]
    double area;        // [m²]
    double aspect;      // span squared over area
    double lift_slope;  // lift coefficient per rad, below the stall
    double stall;       // angle of the stall [rad]
    double cm_slope;    // moment coefficient per rad: negative turns the nose into the air
    double cd0;         // profile drag coefficient
};

// The hull's own moment turns its nose back into the air; the fin (the tail's flanks, which
// lift sideways) does it by its lift alone, behind the centre of mass.
const AirfoilRow AIRFOILS[2] = {
    // orientation    ref                   chord  area  aspect  slope  stall    cm   cd0
    {LIFT_VERTICAL,   {{0.0, 0.0,  0.0}},   4.0,  9.5,    1.9,   2.2,  0.26, -0.2, 0.04},  // hull
    {LIFT_HORIZONTAL, {{0.0, 0.4, -2.3}},   0.8,  0.6,    1.5,   2.0,  0.30,  0.0, 0.02},  // fin
};

const double OSWALD_EFFICIENCY = 0.7;  // of the hull and the fin alike

// The elevator: a flap behind the tail's top edge, the mesh's group 1, hinged at its leading
// edge, with its full deflection in half a second.
const double ELEVATOR_AREA = 0.9;                    // 2 m by 0.45 m [m²]
const double ELEVATOR_DCL = 1.2;                     // lift coefficient at full deflection
const VECTOR3 ELEVATOR_REF = {{0.0, 0.45, -2.7}};    // the flap's middle [m]
const double ELEVATOR_DELAY = 0.5;                   // [s]
const VECTOR3 ELEVATOR_HINGE = {{0.0, 0.45, -2.5}};   // on the tail's face [m]
const float ELEVATOR_TRAVEL = (float)(40.0 * RAD);   // from full down to full up [rad]
UINT ELEVATOR_GROUPS[1] = {1};

// From state 0 (level -1, trailing edge down) through 0.5 (neutral, the mesh as it is) to 1
// (level 1, trailing edge up). The simulator keeps the pointer, so it lives as the module does.
MGROUP_ROTATE ELEVATOR_ROTATION(0, ELEVATOR_GROUPS, 1, ELEVATOR_HINGE, _V(1, 0, 0),
                                ELEVATOR_TRAVEL);

}  // namespace

void AirfoilCoeff(VESSEL *, double aoa, double, double, void *context, double *cl, double *cm,
                  double *cd) {
    const AirfoilRow &row = *static_cast<const AirfoilRow *>(context);
    const double a = std::fabs(aoa);
    const double at_stall = row.lift_slope * row.stall;
    const double lift = a <= row.stall ? row.lift_slope * a
                                       : at_stall * std::sin(2 * a) / std::sin(2 * row.stall);
    *cl = aoa < 0 ? -lift : lift;
    *cm = row.cm_slope * std::sin(aoa);
    *cd = row.cd0 + oapiGetInducedDrag(*cl, row.aspect, OSWALD_EFFICIENCY);
}

void SetUpAerodynamics(const VESSEL &vessel) {
    // the airfoils, each with its row as the function's context (which only reads it); with
    // an airfoil, the simulator's drag and lift come from them alone
    for (const AirfoilRow &row : AIRFOILS)
        vessel.CreateAirfoil3(row.align, row.ref, AirfoilCoeff, const_cast<AirfoilRow *>(&row),
                              row.chord, row.area, row.aspect);

    // the elevator, which the simulator poses by its level
    const UINT anim = vessel.CreateAnimation(0.5);
    vessel.AddAnimationComponent(anim, 0, 1, &ELEVATOR_ROTATION);
    vessel.CreateControlSurface3(AIRCTRL_ELEVATOR, ELEVATOR_AREA, ELEVATOR_DCL, ELEVATOR_REF,
                                 AIRCTRL_AXIS_AUTO, ELEVATOR_DELAY, anim);
}

}  // namespace pipit
