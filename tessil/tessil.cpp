#include "tessil.h"

#include "lift_model.h"
#include "module_exports.h"
#include "strobe_sequencer.h"
#include "thruster_row.h"

namespace {

// ==============================================================
// Ship parameters
// ==============================================================

const double SHIP_SIZE = 8.8;         // mean radius [m]
const double EMPTY_MASS = 1000.0;     // [kg]
const double CW_Z_POS = 0.09;         // drag coefficient, moving nose first
const double CW_Z_NEG = 0.09;         // drag coefficient, moving tail first
const double CW_X = 2.0;              // drag coefficient, sideways
const double CW_Y = 1.4;              // drag coefficient, vertically
const double WING_ASPECT = 0.7;       // wing aspect ratio
const double WING_EFFECTIVENESS = 2.8;
const VECTOR3 CROSS_SECTIONS = {{30.14, 139.26, 24.68}};  // seen along x, y, z [m^2]
const VECTOR3 ROT_DRAG = {{1.5, 1.5, 1.5}};               // rotational drag about x, y, z
const double MU_LNG = 0.07;           // ground friction, along the keel
const double MU_LAT = 0.4;            // ground friction, sideways
const VECTOR3 PMI = {{14.17, 24.86, 11.86}};              // moments of inertia per unit mass [m^2]
const double TRIM_SCALE = 0.05;       // elevator trim
const VECTOR3 CAMERA_OFFSET = {{0.999596, 1.506328, 5.489045}};  // cockpit, starboard of the centre line [m]
const DWORD NAV_RADIOS = 4;

const double MAX_MAIN_FUEL = 100.0;   // main, retro and hover tank capacity [kg]
const double MAX_RCS_FUEL = 100.0;    // attitude and translation tank capacity [kg]
const double MAX_STROBE_FUEL = 10.0;  // lamp and contrail dummy tank capacity [kg]
const double DOCKED_FUEL = 0.0;       // every tank while docked [kg]
const double FULL = -1.0;             // initial tank mass: filled to capacity
const double TANK_EFFICIENCY = 1.0;

const double MAX_MAIN_THRUST = 400000.0;          // [N]
const double MAX_RETRO_THRUST = 400000.0;         // [N]
const double MAX_HOVER_THRUST = 4500.0;           // per engine [N]
const double MAX_RCS_THRUST = 450.0;              // attitude, up/down and right/left thrusters [N]
const double MAX_FB_THRUST = 2 * MAX_RCS_THRUST;  // forward and back translation [N]
// The lamp and contrail dummies push nothing: the simulator lets a landed vessel take off in
// the first frame any force acts on it, however small, and a flame or a particle stream
// scales with its thruster's level, not its thrust, so a lamp shows all the same.
const double STROBE_THRUST = 0.0;                 // lamp dummies [N]
const double CONTRAIL_THRUST = 0.0;               // contrail dummy [N]
const double ISP = 400000.0;                      // vacuum specific impulse of every thruster [m/s]
const double ISP_REF = 0.0;                       // thrust independent of ambient pressure
const double P_REF = 101400.0;                    // reference pressure [Pa]

const double CONTRAIL_SPEED = 100.0;  // airspeed above which contrails run [m/s]
const double CONTRAIL_ON = 1.0;       // contrail dummy level
const double CONTRAIL_OFF = 0.0;

// ==============================================================
// Airframe
// ==============================================================

// Touchdown points, nose first: the landed scout stands level, its origin 1.959379 m
// above the ground. The docking port is at the nose point and faces straight down.
const VECTOR3 TOUCHDOWN[3] = {
    {{ 0.0,      -1.959379,  3.852302}},  // nose, on the centre line
    {{-3.658249, -1.959379, -3.948465}},  // rear, port
    {{ 3.658249, -1.959379, -3.948465}},  // rear, starboard
};
const VECTOR3 &DOCK_POS = TOUCHDOWN[0];
const VECTOR3 DOCK_DIR = {{0.0, -1.0, 0.0}};  // a docking craft comes in from below
const VECTOR3 DOCK_ROT = {{0.0, 0.0, 1.0}};   // and lines up with the scout's nose

// ==============================================================
// Thrusters, in creation order
// ==============================================================

using vessel_common::MAIN_TANK;
using vessel_common::RCS_TANK;
using vessel_common::STROBE_TANK;
using vessel_common::ThrusterRow;

// Lamp dummies th_strobe[0..2], then the contrail dummy. They only carry lamps and streams.
const ThrusterRow LAMP_DUMMIES[3] = {
    // position                          direction                rating         tank
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0,  1.0}}, STROBE_THRUST,    STROBE_TANK},  // red
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0, -1.0}}, STROBE_THRUST,    STROBE_TANK},  // green
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0, -1.0}}, STROBE_THRUST,    STROBE_TANK},  // white
};
const ThrusterRow CONTRAIL_DUMMY =
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0,  1.0}}, CONTRAIL_THRUST,  STROBE_TANK};

const ThrusterRow MAIN_ENGINE =
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0,  1.0}}, MAX_MAIN_THRUST,  MAIN_TANK};
const ThrusterRow RETRO_ENGINE =
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0, -1.0}}, MAX_RETRO_THRUST, MAIN_TANK};

// The front pair sits further forward than the rear pair sits aft.
const ThrusterRow HOVER_ENGINES[4] = {
    {{{ 4.614926, -3.089109, -5.1    }}, {{ 0.0,  1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // starboard rear
    {{{ 4.614926, -3.089109,  4.99823}}, {{ 0.0,  1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // starboard front
    {{{-4.614926, -3.089109, -5.1    }}, {{ 0.0,  1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // port rear
    {{{-4.614926, -3.089109,  4.99823}}, {{ 0.0,  1.0,  0.0}}, MAX_HOVER_THRUST, MAIN_TANK},  // port front
};

// Rotation sets pitch, yaw, bank. Each set's four thrusters pass through one local array
// of the set-up: entries [0] and [1] make its first group, [2] and [3] its second.
const int NSETS = 3;
const ThrusterRow ROTATION_SETS[NSETS][4] = {
    {
    {{{ 0.0,       0.0,       8.0    }}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // pitch up, nose
    {{{ 0.0,       0.0,      -8.0    }}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // pitch up, tail
    {{{ 0.0,       0.0,       8.0    }}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // pitch down, nose
    {{{ 0.0,       0.0,      -8.0    }}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // pitch down, tail
    }, {
    {{{ 0.0,       0.0,       6.0    }}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // yaw left, nose
    {{{ 0.0,       0.0,      -6.0    }}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // yaw left, tail
    {{{ 0.0,       0.0,       6.0    }}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // yaw right, nose
    {{{ 0.0,       0.0,      -6.0    }}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // yaw right, tail
    }, {
    {{{ 6.0,       0.0,       0.0    }}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // bank left, starboard
    {{{-6.0,       0.0,       0.0    }}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // bank left, port
    {{{-6.0,       0.0,       0.0    }}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // bank right, port
    {{{ 6.0,       0.0,       0.0    }}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // bank right, starboard
    },
};
const THGROUP_TYPE ROTATION_GROUPS[NSETS][2] = {
    {THGROUP_ATT_PITCHUP,  THGROUP_ATT_PITCHDOWN},
    {THGROUP_ATT_YAWLEFT,  THGROUP_ATT_YAWRIGHT},
    {THGROUP_ATT_BANKLEFT, THGROUP_ATT_BANKRIGHT},
};

// Translation pairs up/down, right/left, forward/back, all at the origin so that they
// make no torque. Each pair passes through one local array: entry [0] alone makes its
// first group, entry [1] alone its second.
const ThrusterRow TRANSLATION_PAIRS[NSETS][2] = {
    {
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // up
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0, -1.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // down
    }, {
    {{{ 0.0,       0.0,       0.0    }}, {{ 1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // right
    {{{ 0.0,       0.0,       0.0    }}, {{-1.0,  0.0,  0.0}}, MAX_RCS_THRUST,   RCS_TANK},  // left
    }, {
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0,  1.0}}, MAX_FB_THRUST,    RCS_TANK},  // forward
    {{{ 0.0,       0.0,       0.0    }}, {{ 0.0,  0.0, -1.0}}, MAX_FB_THRUST,    RCS_TANK},  // back
    },
};
const THGROUP_TYPE TRANSLATION_GROUPS[NSETS][2] = {
    {THGROUP_ATT_UP,      THGROUP_ATT_DOWN},
    {THGROUP_ATT_RIGHT,   THGROUP_ATT_LEFT},
    {THGROUP_ATT_FORWARD, THGROUP_ATT_BACK},
};

// ==============================================================
// Lamps and flames, in creation order
// ==============================================================

// Strobe textures in registration order, then the simulator's own flame texture. No lamp
// of the scout is blue.
enum Texture { RED, GREEN, WHITE, BLUE, DEFAULT_FLAME };
const int NSTROBE_TEXTURES = 4;

// A flame or lamp, drawn from pos along dir and scaled by its thruster's level. The
// thruster is an entry of the array its part of the set-up passes: th_strobe, th_main,
// th_retro, th_hover, or the local array of a rotation set or translation pair. A flame
// shows where the exhaust is seen, not where the thrust acts.
struct FlameRow {
    int th;
    double length;  // [m]
    double width;   // [m]
    VECTOR3 pos;
    VECTOR3 dir;
    Texture tex;
};


// Lamps on th_strobe[0..2]. Red and green mark port and starboard; the scout is not
// exactly symmetric, so neither are its lamps.
const FlameRow LAMPS[] = {
    // th length width  position                                direction              texture
    {0,  0.5,  0.5,   {{-6.674876,  0.435464,  -8.61049 }}, {{ 0.0,  0.0, -1.0}}, RED    },  // port
    {1,  0.5,  0.5,   {{ 6.454257,  0.435482,  -8.61049 }}, {{ 0.0,  0.0, -1.0}}, GREEN  },  // starboard
    {2,  0.5,  0.5,   {{ 6.789829,  1.998441,  -8.487123}}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // rear
    {2,  0.5,  0.5,   {{-6.947521,  1.998458,  -8.487123}}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // rear
    {2,  0.5,  0.5,   {{ 0.0,      -0.631197,   7.304908}}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // under the nose
    {2,  0.5,  0.5,   {{ 3.530791,  1.06181,    2.70196 }}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // side
    {2,  0.5,  0.5,   {{-3.704916,  1.061826,   2.70196 }}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // side
    {2,  0.5,  0.5,   {{ 0.0,      -0.176598,  -1.395146}}, {{ 0.0,  0.0, -1.0}}, WHITE  },  // belly
};

// The main engine's eight nozzles, on th_main.
const FlameRow MAIN_FLAMES[] = {
    {0,  7.0,  0.5,   {{ 3.872887,  0.89856,   -6.367877}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{ 3.28564,   0.898561,  -6.09523 }}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{ 4.376241,  0.89856,   -6.682479}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{ 4.77473,   0.898577,  -7.080965}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{-3.872887,  0.89856,   -6.367877}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{-3.28564,   0.898561,  -6.09523 }}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{-4.376241,  0.89856,   -6.682479}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
    {0,  7.0,  0.5,   {{-4.77473,   0.898577,  -7.080965}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},
};

// The retro nozzles face forward, on th_retro.
const FlameRow RETRO_FLAMES[] = {
    {0,  3.0,  0.2,   {{ 3.924687,  0.67138,    2.13477 }}, {{ 0.0,  0.0,  1.0}}, DEFAULT_FLAME},
    {0,  3.0,  0.2,   {{-3.924687,  0.67138,    2.13477 }}, {{ 0.0,  0.0,  1.0}}, DEFAULT_FLAME},
};

// Every hover flame hangs on th_hover[0]: the hover group shows them all, the other three
// hover engines alone show none.
const FlameRow HOVER_FLAMES[] = {
    {0,  5.0,  0.3,   {{ 0.0,      -2.094543,   3.852302}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},
    {0,  5.0,  0.3,   {{ 3.658249, -2.094513,  -3.948465}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},
    {0,  5.0,  0.3,   {{-3.829137, -2.094501,  -3.948465}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},
};

// One flame per rotation thruster. Pitch and bank flames show at the far end or side of
// the craft from their thrusters, along the thrust; yaw flames at their own thrusters'
// ends, against it.
const FlameRow ROTATION_FLAMES[NSETS][4] = {
    {
    {0,  0.6,  0.1,   {{ 0.0,       1.530337,  -5.489656}}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // pitch up, nose
    {1,  0.6,  0.1,   {{ 0.0,      -0.845536,   8.167048}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // pitch up, tail
    {2,  0.6,  0.1,   {{ 0.0,       0.337799,  -4.992766}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // pitch down, nose
    {3,  0.6,  0.1,   {{ 0.0,      -0.178455,   8.53607 }}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // pitch down, tail
    }, {
    {0,  0.6,  0.1,   {{ 0.596192, -0.462311,   8.307268}}, {{ 1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // yaw left, nose
    {1,  0.6,  0.1,   {{-8.861147, -1.696503,  -6.800755}}, {{-1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // yaw left, tail
    {2,  0.6,  0.1,   {{-0.596192, -0.462311,   8.307268}}, {{-1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // yaw right, nose
    {3,  0.6,  0.1,   {{ 8.861147, -1.696503,  -6.800755}}, {{ 1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // yaw right, tail
    }, {
    {0,  1.03, 0.134, {{-8.861147, -1.696503,  -6.800755}}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // bank left, starboard
    {1,  1.03, 0.134, {{ 8.861147, -1.696503,  -6.800755}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // bank left, port
    {2,  1.03, 0.134, {{ 8.861147, -1.696503,  -6.800755}}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // bank right, port
    {3,  1.03, 0.134, {{-8.861147, -1.696503,  -6.800755}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // bank right, starboard
    },
};

// Two flames per translation thruster, at points that other thrusters share: the pitch
// points for up and down, the nose and wing-tip points for right and left, the retro
// nozzles and the outer main nozzles for back and forward. Back comes before forward.
const FlameRow TRANSLATION_FLAMES[NSETS][4] = {
    {
    {0,  0.6,  0.1,   {{ 0.0,       0.337799,  -4.992766}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // up
    {0,  0.6,  0.1,   {{ 0.0,      -0.845536,   8.167048}}, {{ 0.0, -1.0,  0.0}}, DEFAULT_FLAME},  // up
    {1,  0.6,  0.1,   {{ 0.0,       1.530337,  -5.489656}}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // down
    {1,  0.6,  0.1,   {{ 0.0,      -0.178455,   8.53607 }}, {{ 0.0,  1.0,  0.0}}, DEFAULT_FLAME},  // down
    }, {
    {0,  0.6,  0.1,   {{-8.861147, -1.696503,  -6.800755}}, {{-1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // right
    {0,  0.6,  0.1,   {{-0.596192, -0.462311,   8.307268}}, {{-1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // right
    {1,  0.6,  0.1,   {{ 0.596192, -0.462311,   8.307268}}, {{ 1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // left
    {1,  0.6,  0.1,   {{ 8.861147, -1.696503,  -6.800755}}, {{ 1.0,  0.0,  0.0}}, DEFAULT_FLAME},  // left
    }, {
    {1,  0.6,  0.078, {{ 3.924687,  0.67138,    2.13477 }}, {{ 0.0,  0.0,  1.0}}, DEFAULT_FLAME},  // back
    {1,  0.6,  0.078, {{-3.924687,  0.67138,    2.13477 }}, {{ 0.0,  0.0,  1.0}}, DEFAULT_FLAME},  // back
    {0,  0.6,  0.078, {{ 4.77473,   0.898577,  -7.080965}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},  // forward
    {0,  0.6,  0.078, {{-4.77473,   0.898577,  -7.080965}}, {{ 0.0,  0.0, -1.0}}, DEFAULT_FLAME},  // forward
    },
};

// ==============================================================
// Particle streams, in creation order
// ==============================================================

// The four particle-stream records, one column each, one row per member in the record's
// order. Exhaust shines by itself; smoke is lit by the sun. Contrails and smoke thicken
// with the square root of the level up to level 2, exhaust up to level 1; all of them
// fade with the logarithm of the air density between its minimum and maximum.
enum Spec { CONTRAIL_SPEC, MAIN_EXHAUST_SPEC, MAIN_SMOKE_SPEC, HOVER_EXHAUST_SPEC, NSPEC };

typedef PARTICLESTREAMSPEC PSS;
//                                       contrail        main exhaust    main smoke      hover exhaust
const DWORD         PS_FLAGS[NSPEC]      = {0,             0,              0,              0             };
const double        PS_SRCSIZE[NSPEC]    = {0.5,           1.0,            1.0,            0.5           };  // at creation [m]
const double        PS_SRCRATE[NSPEC]    = {10.0,          10.0,           3.0,            20.0          };  // [1/s]
const double        PS_V0[NSPEC]         = {150.0,         150.0,          150.0,          150.0         };  // emission speed [m/s]
const double        PS_SRCSPREAD[NSPEC]  = {0.1,           0.1,            0.3,            0.1           };  // speed spread
const double        PS_LIFETIME[NSPEC]   = {3.5,           0.2,            3.5,            0.15          };  // [s]
const double        PS_GROWTHRATE[NSPEC] = {4.0,           16.0,           4.0,            9.0           };  // [m/s]
const double        PS_ATMSLOWDOWN[NSPEC]= {3.0,           1.0,            3.0,            1.0           };
const PSS::LTYPE    PS_LTYPE[NSPEC]      = {PSS::EMISSIVE, PSS::EMISSIVE,  PSS::DIFFUSE,   PSS::EMISSIVE };
const PSS::LEVELMAP PS_LEVELMAP[NSPEC]   = {PSS::LVL_PSQRT,PSS::LVL_SQRT,  PSS::LVL_PSQRT, PSS::LVL_SQRT };
const double        PS_LMIN[NSPEC]       = {0.0,           0.0,            0.0,            0.0           };
const double        PS_LMAX[NSPEC]       = {2.0,           1.0,            2.0,            1.0           };
const PSS::ATMSMAP  PS_ATMSMAP[NSPEC]    = {PSS::ATM_PLOG, PSS::ATM_PLOG,  PSS::ATM_PLOG,  PSS::ATM_PLOG };
const double        PS_AMIN[NSPEC]       = {0.0001,        0.00001,        0.0001,         0.00001       };  // density [kg/m^3]
const double        PS_AMAX[NSPEC]       = {1.0,           0.1,            1.0,            0.1           };  // density [kg/m^3]

// Record i, filled member by member; every stream uses the simulator's own particle texture.
void FillStreamSpec(PARTICLESTREAMSPEC &s, int i) {
    s.flags = PS_FLAGS[i];
    s.srcsize = PS_SRCSIZE[i];
    s.srcrate = PS_SRCRATE[i];
    s.v0 = PS_V0[i];
    s.srcspread = PS_SRCSPREAD[i];
    s.lifetime = PS_LIFETIME[i];
    s.growthrate = PS_GROWTHRATE[i];
    s.atmslowdown = PS_ATMSLOWDOWN[i];
    s.ltype = PS_LTYPE[i];
    s.levelmap = PS_LEVELMAP[i];
    s.lmin = PS_LMIN[i];
    s.lmax = PS_LMAX[i];
    s.atmsmap = PS_ATMSMAP[i];
    s.amin = PS_AMIN[i];
    s.amax = PS_AMAX[i];
    s.tex = 0;
}

// Contrails on th_contrail, from the wing tips and the two upper rear corners.
const VECTOR3 CONTRAILS[] = {
    {{-8.790808, -1.922054,  -6.973892}},
    {{ 8.790808, -1.922054,  -6.973892}},
    {{-6.769289,  1.892513,  -8.617417}},
    {{ 6.769289,  1.892513,  -8.617417}},
};

// On th_main: exhaust 2 m and smoke 3 m aft of each main nozzle, in nozzle order.
const VECTOR3 MAIN_EXHAUST[] = {
    {{ 3.872887,  0.89856,   -8.367877}},
    {{ 3.28564,   0.898561,  -8.09523 }},
    {{ 4.376241,  0.89856,   -8.682479}},
    {{ 4.77473,   0.898577,  -9.080965}},
    {{-3.872887,  0.89856,   -8.367877}},
    {{-3.28564,   0.898561,  -8.09523 }},
    {{-4.376241,  0.89856,   -8.682479}},
    {{-4.77473,   0.898577,  -9.080965}},
};
const VECTOR3 MAIN_SMOKE[] = {
    {{ 3.872887,  0.89856,   -9.367877}},
    {{ 3.28564,   0.898561,  -9.09523 }},
    {{ 4.376241,  0.89856,   -9.682479}},
    {{ 4.77473,   0.898577, -10.080965}},
    {{-3.872887,  0.89856,   -9.367877}},
    {{-3.28564,   0.898561,  -9.09523 }},
    {{-4.376241,  0.89856,   -9.682479}},
    {{-4.77473,   0.898577, -10.080965}},
};

// On th_hover[0]: 2 m below each hover flame.
const VECTOR3 HOVER_EXHAUST[] = {
    {{ 0.0,      -4.094543,   3.852302}},
    {{ 3.658249, -4.094513,  -3.948465}},
    {{-3.829137, -4.094501,  -3.948465}},
};

// ==============================================================
// Strobes and keys
// ==============================================================

using vessel_common::NO_SLOT;
using vessel_common::STROBE_DARK;
using vessel_common::STROBE_FLASH;
const vessel_common::StrobeTest STROBE_SCHEDULE[vessel_common::STROBE_TESTS] = {
    // count  slots           level
    { 1, {2, NO_SLOT},      STROBE_FLASH},  // white
    {20, {2, NO_SLOT},      STROBE_DARK },
    {10, {0, NO_SLOT},      STROBE_FLASH},  // red
    {30, {0, NO_SLOT},      STROBE_DARK },
    {20, {1, NO_SLOT},      STROBE_FLASH},  // green
    {40, {1, NO_SLOT},      STROBE_DARK },
};
const vessel_common::StrobeSequencer strobes(STROBE_SCHEDULE);

}  // namespace

// G and K are taken so that the simulator does not act on them; the scout has nothing
// to do on either.
const vessel_common::KeyRow<Tessil> Tessil::KEYS[2] = {
    {vessel_common::SC_G, nullptr},
    {vessel_common::SC_K, nullptr},
};

// ==============================================================
// Construction
// ==============================================================

Tessil::Tessil(OBJHANDLE hVessel, int fmodel) : CurrentShell(hVessel, fmodel) {}

Tessil::~Tessil() {}

// ==============================================================
// Class set-up
// ==============================================================

void Tessil::SetClassCaps(FILEHANDLE) {
    // The simulator copies what it needs from a record during each AddExhaustStream.
    PARTICLESTREAMSPEC spec[NSPEC];
    for (int i = 0; i < NSPEC; i++) FillStreamSpec(spec[i], i);

    // physical parameters
    SetSize(SHIP_SIZE);
    SetEmptyMass(EMPTY_MASS);
    SetCW(CW_Z_POS, CW_Z_NEG, CW_X, CW_Y);
    SetWingAspect(WING_ASPECT);
    SetWingEffectiveness(WING_EFFECTIVENESS);
    SetCrossSections(CROSS_SECTIONS);
    SetRotDrag(ROT_DRAG);
    SetSurfaceFrictionCoeff(MU_LNG, MU_LAT);
    SetPMI(PMI);
    SetTrimScale(TRIM_SCALE);
    SetCameraOffset(CAMERA_OFFSET);
    SetLiftCoeffFunc(LiftCoeff);
    SetDockParams(DOCK_POS, DOCK_DIR, DOCK_ROT);
    SetTouchdownPoints(TOUCHDOWN[0], TOUCHDOWN[1], TOUCHDOWN[2]);
    EnableTransponder(true);
    InitNavRadios(NAV_RADIOS);

    // propellant resources
    ph_main = CreatePropellantResource(MAX_MAIN_FUEL, FULL, TANK_EFFICIENCY);
    ph_rcs = CreatePropellantResource(MAX_RCS_FUEL, FULL, TANK_EFFICIENCY);
    ph_strobe = CreatePropellantResource(MAX_STROBE_FUEL, FULL, TANK_EFFICIENCY);
    const PROPELLANT_HANDLE tank[] = {ph_main, ph_rcs, ph_strobe};

    // strobe textures; blue is registered though no lamp of the scout shows it
    char tex_name[NSTROBE_TEXTURES][20] = {"KRV_Strobe_Red", "KRV_Strobe_Green", "KRV_Strobe_White",
                                           "KRV_Strobe_Blue"};
    SURFHANDLE tex[DEFAULT_FLAME + 1];
    for (int i = 0; i < NSTROBE_TEXTURES; i++) tex[i] = oapiRegisterExhaustTexture(tex_name[i]);
    tex[DEFAULT_FLAME] = 0;

    auto thruster = [&](const ThrusterRow &r) {
        return CreateThruster(r.pos, r.dir, r.maxth, tank[r.tank], ISP, ISP_REF, P_REF);
    };
    auto flame = [&](const FlameRow &f, THRUSTER_HANDLE *th) {
        AddExhaust(th[f.th], f.length, f.width, f.pos, f.dir, tex[f.tex]);
    };

    // lamp and contrail dummies
    for (int i = 0; i < 3; i++) th_strobe[i] = thruster(LAMP_DUMMIES[i]);
    th_contrail = thruster(CONTRAIL_DUMMY);
    for (const FlameRow &f : LAMPS) flame(f, th_strobe);
    for (const VECTOR3 &pos : CONTRAILS) AddExhaustStream(th_contrail, pos, &spec[CONTRAIL_SPEC]);

    // main engine
    th_main = thruster(MAIN_ENGINE);
    thg_main = CreateThrusterGroup(&th_main, 1, THGROUP_MAIN);
    for (const FlameRow &f : MAIN_FLAMES) flame(f, &th_main);
    for (const VECTOR3 &pos : MAIN_EXHAUST) AddExhaustStream(th_main, pos, &spec[MAIN_EXHAUST_SPEC]);
    for (const VECTOR3 &pos : MAIN_SMOKE) AddExhaustStream(th_main, pos, &spec[MAIN_SMOKE_SPEC]);

    // retro engine
    th_retro = thruster(RETRO_ENGINE);
    thg_retro = CreateThrusterGroup(&th_retro, 1, THGROUP_RETRO);
    for (const FlameRow &f : RETRO_FLAMES) flame(f, &th_retro);

    // hover engines
    for (int i = 0; i < 4; i++) th_hover[i] = thruster(HOVER_ENGINES[i]);
    thg_hover = CreateThrusterGroup(th_hover, 4, THGROUP_HOVER);
    for (const FlameRow &f : HOVER_FLAMES) flame(f, th_hover);
    for (const VECTOR3 &pos : HOVER_EXHAUST) AddExhaustStream(th_hover[0], pos, &spec[HOVER_EXHAUST_SPEC]);

    // attitude thrusters: pitch, yaw, bank; only the simulator's groups keep them
    THRUSTER_HANDLE set[4];
    for (int s = 0; s < NSETS; s++) {
        for (int i = 0; i < 4; i++) set[i] = thruster(ROTATION_SETS[s][i]);
        CreateThrusterGroup(set, 2, ROTATION_GROUPS[s][0]);
        CreateThrusterGroup(set + 2, 2, ROTATION_GROUPS[s][1]);
        for (const FlameRow &f : ROTATION_FLAMES[s]) flame(f, set);
    }

    // translation thrusters: up/down, right/left, forward/back
    THRUSTER_HANDLE pair[2];
    for (int p = 0; p < NSETS; p++) {
        for (int i = 0; i < 2; i++) pair[i] = thruster(TRANSLATION_PAIRS[p][i]);
        CreateThrusterGroup(pair, 1, TRANSLATION_GROUPS[p][0]);
        CreateThrusterGroup(pair + 1, 1, TRANSLATION_GROUPS[p][1]);
        for (const FlameRow &f : TRANSLATION_FLAMES[p]) flame(f, pair);
    }

    // visual
    AddMesh(oapiLoadMeshGlobal("Tessil"));
}

// ==============================================================
// Time step
// ==============================================================

void Tessil::Timestep(double, double) {
    SetThrusterLevel(th_contrail, GetAirspeed() > CONTRAIL_SPEED ? CONTRAIL_ON : CONTRAIL_OFF);

    // Full while flying free, whatever was burnt; empty while docked.
    if (DockingStatus(0)) {
        SetPropellantMass(ph_main, DOCKED_FUEL);
        SetPropellantMass(ph_rcs, DOCKED_FUEL);
        SetPropellantMass(ph_strobe, DOCKED_FUEL);
    } else {
        SetPropellantMass(ph_main, MAX_MAIN_FUEL);
        SetPropellantMass(ph_rcs, MAX_RCS_FUEL);
        SetPropellantMass(ph_strobe, MAX_STROBE_FUEL);
    }

    strobes.Step(*this, th_strobe, 3);
}

// ==============================================================
// Scenario state: the simulator's own lines only
// ==============================================================

void Tessil::LoadState(FILEHANDLE scn, void *status) { vessel_common::LoadDefaultState(*this, scn, status); }

void Tessil::SaveState(FILEHANDLE scn) { SaveDefaultState(scn); }
