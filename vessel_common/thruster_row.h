// A thruster as the craft's tables list it: where it sits, which way it pushes, how hard,
// and which of the craft's three tanks feeds it.
#ifndef VESSEL_COMMON_THRUSTER_ROW_H
#define VESSEL_COMMON_THRUSTER_ROW_H

#include "Orbitersdk.h"

namespace vessel_common {

enum Feed { MAIN_TANK, RCS_TANK, STROBE_TANK };  // the tanks, in creation order

struct ThrusterRow {
    VECTOR3 pos;
    VECTOR3 dir;
    double maxth;  // [N]
    Feed tank;
};

}  // namespace vessel_common

#endif
