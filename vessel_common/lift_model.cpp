#include "lift_model.h"

namespace {

// Names of our own: the simulator's SDK defines PI and RAD globally.
const double HALF_TURN = 3.14159265358979;         // pi [rad], to the digits the table was made with
const double DEG_TO_RAD = HALF_TURN / 180.0;       // fixed when the module loads

const int NLIFT = 9;
const double AOA_DEG[NLIFT] = {-180, -60, -30, -1, 15, 20, 25, 60, 180};
const double CL[NLIFT] = {0, 0, -0.1, 0, 0.2, 0.25, 0.2, 0, 0};

// Filled on the first call by any vessel of the class, then kept for the module's life.
double aoa_rad[NLIFT];
double slope[NLIFT];  // per radian; the last entry stays 0 so angles past 180 deg give 0
bool aoa_filled = false;
bool slope_filled = false;

}  // namespace

double LiftCoeff(double aoa) {
    if (!aoa_filled) {
        aoa_filled = true;
        for (int i = 0; i < NLIFT; i++) aoa_rad[i] = AOA_DEG[i] * DEG_TO_RAD;
    }
    if (!slope_filled) {
        slope_filled = true;
        for (int i = 0; i < NLIFT - 1; i++)
            slope[i] = (CL[i + 1] - CL[i]) / (aoa_rad[i + 1] - aoa_rad[i]);
        slope[NLIFT - 1] = 0;
    }
    int i = 0;
    while (i < NLIFT - 1 && aoa_rad[i + 1] < aoa) i++;
    return CL[i] + (aoa - aoa_rad[i]) * slope[i];
}
