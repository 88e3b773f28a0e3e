// What the simulator knows about one set-up vessel, built once and shown by several
// printers: text for people and one JSON document for programs, both fed by one walk over
// the model (inspect_walk.h), and an SVG drawing. Each printer only formats; every figure
// it shows is computed here, so the forms agree.
#ifndef VESSELBENCH_TOOL_INSPECT_MODEL_H
#define VESSELBENCH_TOOL_INSPECT_MODEL_H

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "vesselbench/simulation.h"

namespace vbcli {

const double GRAVITY = 9.81;  // [m/s^2], for weight and for accelerations in g
const double PI = 3.14159265358979;

// The five kinds of thruster a pilot fires, by the group a thruster belongs to; a
// thruster in no group (a lamp slot, a contrail slot) is of none.
enum class ThrusterKind { None, Main, Retro, Hover, Attitude, Translation };
const char *ThrusterKindName(ThrusterKind k);  // "main", ... "translation"; "none"

// Enumerations of the simulator, by the names its SDK gives them.
const char *TransformName(int t);   // "translate", "rotate", "scale"
const char *TransformTypeName(int t);  // MGROUP_TRANSFORM::TYPE: "none", "rotate", "translate", "scale"
const char *LightingName(int t);    // "EMISSIVE", "DIFFUSE"
const char *LevelMapName(int t);    // "LVL_FLAT", ...
const char *AtmMapName(int t);      // "ATM_FLAT", ...
const char *AttitudeModeWord(int mode);  // "off", "rotation", "translation"

struct LiftSample {
    double aoa_deg = 0;
    double cl = 0;
};

// What an airfoil's coefficient function gives at one angle; NaN for an output it leaves
// unwritten or returns as NaN, which `unwritten` tells apart.
struct AirfoilSample {
    double angle_deg = 0;  // of attack, or of sideslip for a horizontal airfoil
    std::array<double, 3> c{};  // cl, cm, cd
    std::array<bool, 3> unwritten{};
};

// An airfoil's coefficient function over the lift function's angles, called as the simulator
// calls it (the extended form with its context and the vessel's object), at one Mach number
// and the Reynolds number of the airfoil's chord in sea-level air at that speed.
struct AirfoilCurve {
    int number = 0;
    int align = LIFT_VERTICAL;
    bool sideslip = false;  // a horizontal airfoil's function is handed the sideslip angle
    double reynolds = 0;
    std::vector<AirfoilSample> samples;  // at the lift function's few angles, for the text and JSON
    std::vector<AirfoilSample> curve;    // -180 to 180 degrees
    int skipped = 0;  // points of the curve without a number for cl: unwritten or NaN
};

// The air in which the airfoils' functions are sampled: slow flight at sea level.
const double AIRFOIL_SAMPLE_MACH = 0.2;

struct TankRow {
    int index = 0;
    vbench::Tank tank;
    double efficiency = 1;
    int feeds = 0;  // thrusters fed
};

struct ThrusterRow {
    int index = 0;
    vbench::Thruster thruster;
    vbench::ThrusterFeed feed;
    vbench::ThrusterPlace place;
    std::string groups;  // the groups' names joined by '/', "" if in none
    ThrusterKind kind = ThrusterKind::None;
};

struct GroupRow {
    int index = 0;
    int type = 0;
    std::string name;
    std::vector<int> thrusters;
    VECTOR3 force{};   // [N], every member at full level
    VECTOR3 torque{};  // [N m], about the vessel's origin
    bool pushes = false, turns = false;
};

// A lamp (named by its colour) or an engine flame (named by its group).
struct FlameRow {
    int index = 0;  // the flame's number among all flames, from 0
    std::string label;
    vbench::Exhaust exhaust;
};

struct StreamRow {
    int index = 0;
    std::string label;  // "contrails" or the engine's group
    vbench::ParticleStream stream;
    int record = -1;  // index into the model's records, -1 for none
};

// Where an animation moves a mesh group: a component of a sequence of the older releases
// (RegisterAnimSequence) or of an animation of the current ones (CreateAnimation).
struct AnimationUse {
    bool current = false;
    int anim = 0;       // the sequence or animation
    int component = 0;  // its component, from 0
};

typedef std::array<VECTOR3, 3> Triangle;

// A group of a loaded mesh, numbered as the simulator numbers it (groups without
// triangles dropped), with its triangles in the vessel frame, wound as in the file.
struct MeshGroupRow {
    int index = 0;
    vbench::MeshGroup group;  // its box in the mesh's own frame, as the file gives it
    std::vector<AnimationUse> moved_by;
    std::vector<Triangle> triangles;
};

// A mesh of the vessel; one that did not load has no groups.
struct MeshRow {
    int index = 0;
    vbench::Mesh mesh;  // its group list is left empty: see groups
    int triangles = 0;
    std::vector<MeshGroupRow> groups;
    // animation components that name a group the mesh does not have
    std::vector<std::pair<AnimationUse, UINT>> missing;
    std::vector<vbench::MeshFinding> findings;  // of the mesh checks, that name this mesh
};

struct Derived {
    double tank_capacity = 0;
    double full_mass = 0;
    double weight = 0;
    bool has_hover = false;
    double hover_thrust = 0;  // upward, all hover groups at full level
    bool has_main = false;
    double main_thrust = 0;
    std::vector<std::string> attitude_pure, attitude_pushing, translation_pure, translation_turning;
};

// The lamp colours lit after each frame of one strobe cycle.
struct StrobeCycle {
    std::vector<std::string> colours;            // every lamp colour, in the order of the first lamp of each
    std::vector<std::vector<std::string>> lit;   // per frame of the cycle
    int first_frame = 1;                         // the frame number of lit[0]
    bool steady = false;                         // false: no repeat found, lit holds all frames run
};

struct InspectModel {
    std::string module_path, config_path;
    bool current_interface = false;  // set up through the VESSEL2 members rather than the exports
    vbench::VesselState vessel;  // airframe and the raw lists; its lift function is not kept
    bool has_lift = false;
    std::vector<LiftSample> lift_samples;  // at a few angles, for the text and JSON
    std::vector<LiftSample> lift_curve;    // -180 to 180 degrees
    std::vector<LiftSample> lift_corners;  // where the curve bends, and its ends
    double airfoil_speed = 0;  // [m/s], AIRFOIL_SAMPLE_MACH in sea-level air
    std::vector<AirfoilCurve> airfoil_curves;  // one per airfoil, filled by AddAirfoilCurves only

    std::vector<TankRow> tanks;
    std::vector<ThrusterRow> thrusters;
    std::vector<GroupRow> groups;
    std::vector<FlameRow> lamps;   // by colour, in the order of the first lamp of each colour
    std::vector<FlameRow> flames;  // every flame that is not a lamp
    std::vector<StreamRow> streams;
    std::vector<vbench::ParticleStream> records;  // each different stream record once
    std::vector<MeshRow> meshes;                  // one per mesh the vessel added, loaded or not
    Derived derived;
    StrobeCycle strobes;  // filled by AddStrobeCycle only
};

// Builds the model of a vessel just set up; the simulation must still hold its module.
// Reads the triangles of each loaded mesh from its file again; throws BenchError if that
// file no longer reads.
InspectModel BuildInspectModel(const vbench::VesselState &s, const std::string &module_path,
                               const std::string &config_path, bool current_interface);

// Runs the simulation's vessel frame by frame until its lamps repeat, and keeps which
// colours are lit on each frame of a cycle. Changes the vessel's state: call it after
// the model has been built.
void AddStrobeCycle(InspectModel &m, vbench::Simulation &sim, const std::string &vessel);

// Samples each airfoil's coefficient function; `object` is the vessel's object as its module
// made it (the extended form's first argument). The simulation must still hold the module.
void AddAirfoilCurves(InspectModel &m, VESSEL *object);

// Hands each finding of the mesh checks to the mesh it names.
void AddMeshFindings(InspectModel &m, const std::vector<vbench::MeshFinding> &found);

std::string RecordName(int record);  // "A", "B", ... "Z", "AA"; "none" for -1

void PrintInspectText(const InspectModel &m, std::FILE *out);
void PrintInspectJson(const InspectModel &m, std::FILE *out);
std::string InspectSvg(const InspectModel &m);

}  // namespace vbcli

#endif
