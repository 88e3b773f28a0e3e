// What the simulator knows about each vessel: everything a module has told it through
// the vessel interface, and the simulator's own flight state. Indices count from 0 in
// creation order; the journal names the same objects "thruster:1" and so on.
#ifndef VESSELBENCH_STATE_H
#define VESSELBENCH_STATE_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Orbitersdk.h"
#include "vesselbench/atmosphere.h"
#include "vesselbench/export.h"

namespace vbench {

const int NO_INDEX = -1;
const int BURNING_BITS = 64;  // thrusters whose burning VesselState::burning_bits tells

// A tank as each frame's calls read it: 16 bytes, four to a cache line. Its efficiency is
// kept apart (VesselState::tank_efficiency), by the same index.
struct Tank {
    double max_mass = 0;
    double mass = 0;
};

// A thruster as each frame's calls read it: 16 bytes, four to a cache line. What it burns
// (ThrusterFeed) and where it sits (ThrusterPlace) are kept apart, by the same index.
struct Thruster {
    double level = 0;  // as the module set it; see VesselState::level for what takes effect
    double max0 = 0;   // rating [N]
};

// What the propellant burn reads of a thruster that fires.
struct ThrusterFeed {
    double isp = 0;
    int tank = NO_INDEX;
};

struct ThrusterPlace {
    VECTOR3 pos{};
    VECTOR3 dir{};
    double isp_ref = 0, p_ref = 0;
};

struct ThrusterGroup {
    int type = 0;  // THGROUP_TYPE
    std::vector<int> thrusters;
};

// A flame or lamp drawn on a thruster, scaled by its level. texture is empty for the
// simulator's default flame.
struct Exhaust {
    int thruster = NO_INDEX;
    double lscale = 0, wscale = 0;
    VECTOR3 pos{};
    VECTOR3 dir{};
    std::string texture;
    // Given by its thruster alone (pos and dir are the thruster's then, shifted by lofs
    // along the flame), rather than by a position and direction of its own.
    bool on_thruster = false;
    double lofs = 0;
};

// A touchdown point with its spring, damper and friction; the simulator's defaults for a point
// that a module gives by position only.
struct TouchdownPoint {
    VECTOR3 pos{};
    double stiffness = 1e6;  // [N/m]
    double damping = 1e5;    // [N s/m]
    double mu = 0.5;         // friction sideways
    double mu_lng = 0.1;     // friction along the vessel
};

// A point by which the vessel hangs from a parent (toparent) or carries a child.
struct Attachment {
    bool toparent = false;
    VECTOR3 pos{};
    VECTOR3 dir{};
    VECTOR3 rot{};
    std::string id;  // at most 8 characters, as the simulator keeps it
    bool loose = false;
    std::string mate;  // the vessel on the other side; empty while free
};

struct ParticleStream {
    int thruster = NO_INDEX;
    VECTOR3 pos{};
    bool has_spec = false;
    PARTICLESTREAMSPEC spec{};  // as read during AddExhaustStream; spec.tex is not kept
    std::string texture;
};

struct AnimComponent {
    std::vector<UINT> groups;
    double state0 = 0, state1 = 0;
    VECTOR3 ref{};
    VECTOR3 axis{};
    float angle = 0;
    int nmesh = 0, ngrp = 0;
    int transform = 0;
};

struct AnimSequence {
    double default_state = 0;
    double state = 0;
    std::vector<AnimComponent> components;
};

// An animation of the interface that the current releases draw (CreateAnimation,
// AddAnimationComponent, SetAnimation). A component's transformation is read again each
// time the animation is set, since the simulator keeps the module's object.
struct AnimationComponent {
    double state0 = 0, state1 = 0;
    int type = 0;  // MGROUP_TRANSFORM::TYPE: 0 none, 1 rotate, 2 translate, 3 scale
    UINT mesh = 0;
    std::vector<UINT> groups;
    VECTOR3 ref{};   // rotations only
    VECTOR3 axis{};  // rotations only
    float angle = 0;  // rotations only [rad]
    int parent = NO_INDEX;  // the parent component, numbered from 0 across the vessel; none
};

struct Animation {
    double initial_state = 0;
    double state = 0;
    std::vector<AnimationComponent> components;
};

struct DockPort {
    std::string other;  // empty while free
    int other_port = NO_INDEX;
    VECTOR3 pos{};
    VECTOR3 dir{};
    VECTOR3 rot{};
};

// A mesh group as the simulator numbers it, with its bounding box.
struct MeshGroup {
    std::string label;  // empty when the file gives none
    int file_group = 0; // its number among all groups of the file, empty ones included
    int material = 0, texture = 0;
    int vertices = 0, triangles = 0;
    VECTOR3 lo{}, hi{};
};

// A mesh attached to the vessel. A mesh that could not be loaded (a null handle) has no
// name and no groups: the vessel shows nothing of it.
// The groups of a mesh as read from its file, shared by every vessel that shows the
// mesh, so that a vessel costs no copy of them. Read like a vector; replaced whole.
class MeshGroups {
public:
    MeshGroups() = default;
    MeshGroups(std::vector<MeshGroup> groups)  // implicit: a mesh takes the groups as read
        : groups_(std::make_shared<const std::vector<MeshGroup>>(std::move(groups))) {}
    const std::vector<MeshGroup> &all() const { return groups_ ? *groups_ : None(); }
    size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const MeshGroup &operator[](size_t i) const { return all()[i]; }
    std::vector<MeshGroup>::const_iterator begin() const { return all().begin(); }
    std::vector<MeshGroup>::const_iterator end() const { return all().end(); }
    void clear() { groups_.reset(); }

private:
    static const std::vector<MeshGroup> &None() {
        static const std::vector<MeshGroup> none;
        return none;
    }
    std::shared_ptr<const std::vector<MeshGroup>> groups_;
};

struct Mesh {
    std::string name;
    WORD visibility = MESHVIS_EXTERNAL;  // SetMeshVisibilityMode's flags
    bool has_offset = false;
    VECTOR3 offset{};
    bool loaded = false;
    std::string file;  // what it was read from
    MeshGroups groups;
    VECTOR3 lo{}, hi{};  // around every group
};

// Numbers of a scenario line that the bench keeps but does not simulate (a position, a
// velocity, an attitude): each value with the text it was read from, so that saving can
// write the simulator's format where that gives the same value and the text as read where
// it would not.
struct KeptNumbers {
    std::vector<double> values;
    // The words as read, one a value; fewer where the line gave fewer numbers than its key
    // takes, and it is saved with those words only, as it was read.
    std::vector<std::string> texts;
    bool present() const { return !values.empty(); }
};

// The simulator's own flight state of a vessel as a scenario gives it. The bench moves no
// vessel; these go back into the saved scenario as they were read.
struct FlightLines {
    std::string base;      // BASE NAME:PAD, landed
    KeptNumbers pos;       // POS lng lat [deg], landed
    KeptNumbers heading;   // HEADING [deg], landed
    KeptNumbers alt;       // ALT [m], landed
    KeptNumbers rpos;      // RPOS x y z [m], in flight
    KeptNumbers rvel;      // RVEL x y z [m/s], in flight
    std::string elements;  // ELEMENTS, orbital elements, as read
    KeptNumbers arot;      // AROT a b c [deg]
    KeptNumbers vrot;      // VROT a b c [deg/s]
    std::string attached;  // ATTACHED i:j,NAME
    std::string ids;       // IDS p:step range ...
    std::string flight_data;  // FLIGHTDATA ...
    bool has_flight_data = false;
};

// The simulator's flight state of a vessel: where it is, how the air meets it, the air
// there. The bench moves no vessel: the scenario and the events set these (flight_state.h
// in the bench's sources is their one writer).
struct FlightState {
    std::string body = "Earth";  // the reference body, from the status
    double altitude = 0;         // above the body's mean radius [m]
    VECTOR3 airflow{};           // the velocity relative to the air, in the vessel's frame [m/s]
    Atmosphere air;              // at the altitude
    bool landed = true;
};

// The angles at which the air meets a vessel [rad]: of attack, atan2(-vy, vz), and of
// sideslip, atan2(-vx, vz), from its airflow v; 0, not -0, for air straight at the nose.
inline double AngleOfAttack(const VECTOR3 &airflow) { return std::atan2(-airflow.y, airflow.z) + 0.0; }
inline double Sideslip(const VECTOR3 &airflow) { return std::atan2(-airflow.x, airflow.z) + 0.0; }

// The air's viscosity in the Reynolds number the simulator hands a coefficient function: one
// fixed value at every altitude and temperature [kg/(m s)].
const double AIR_VISCOSITY = 1.7894e-5;

// What a coefficient function finds in an output it does not write: a NaN no arithmetic
// makes, which survives being loaded and stored by any floating-point unit, so that an output
// left alone is told from one the function set to NaN.
const std::uint64_t UNWRITTEN_BITS = 0x7FFA5A5A5A5A5A5AULL;
inline double Unwritten() {
    double d;
    std::memcpy(&d, &UNWRITTEN_BITS, sizeof d);
    return d;
}
inline bool IsUnwritten(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof d);
    return bits == UNWRITTEN_BITS;
}

// An airfoil as a module defined it (CreateAirfoil, CreateAirfoil2, CreateAirfoil3).
struct Airfoil {
    int number = 0;  // counts the vessel's airfoils from 0, deleted ones too
    int form = 1;    // which of the three calls made it
    int align = LIFT_VERTICAL;  // AIRFOIL_ORIENTATION
    VECTOR3 ref{};
    AirfoilCoeffFunc cf = nullptr;      // forms 1 and 2
    AirfoilCoeffFuncEx cf_ex = nullptr; // form 3
    void *context = nullptr;            // form 3
    double c = 0, S = 0, A = 0;         // chord [m], area [m^2], aspect ratio
};

// A control surface (CreateControlSurface, ...2, ...3), its axis resolved.
struct ControlSurface {
    int number = 0;  // counts the vessel's control surfaces from 0, deleted ones too
    int form = 1;
    int type = AIRCTRL_ELEVATOR;  // AIRCTRL_TYPE
    double area = 0, dcl = 0;
    VECTOR3 ref{};
    int axis = AIRCTRL_AXIS_XPOS;
    UINT anim = (UINT)-1;
};

// What the simulator keeps per control surface type: the target a module set, the level
// that moves toward it, and how fast it moves.
const int CONTROL_TYPES = 6;
struct ControlLevels {
    double target[CONTROL_TYPES] = {0, 0, 0, 0, 0, 0};
    double level[CONTROL_TYPES] = {0, 0, 0, 0, 0, 0};
    double delay[CONTROL_TYPES] = {1, 1, 1, 1, 1, 1};  // [s]: a level moves by dt/delay a frame
};

// The lists that each frame reads. The simulation keeps them, once a vessel is set up, in
// one stretch of memory right behind the vessel, vessel after vessel; a copy of a vessel's
// state has lists of its own in ordinary memory.
template <class T>
using FrameList = std::pmr::vector<T>;
// The other lists of a vessel that stay as set up: kept apart from the module's objects in
// the same way, in a stretch of their own, so that those objects lie close to each other.
template <class T>
using KeptList = std::pmr::vector<T>;

struct VesselState {
    VesselState() = default;
    // Each list in the memory that ForEachList gives it.
    VesselState(std::pmr::memory_resource *frame_memory, std::pmr::memory_resource *kept_memory) {
        ForEachList(*this, [&](auto &list, ListMemory memory, size_t) {
            using List = std::remove_reference_t<decltype(list)>;
            list.~List();  // empty, made with the default memory
            new (&list) List(memory == ListMemory::Frame ? frame_memory : kept_memory);
        });
        touchdown = DefaultTouchdown();
    }

    enum class ListMemory { Frame, Kept };
    // Every list of the state once, with the memory it lives in (FrameList or KeptList) and the
    // room it takes there once the vessel is set up: its size, and for the burning list one
    // place for every thruster, so that a thruster that starts to burn takes no new memory. In
    // the order in which the simulation places them (FitToSize): the thrusters right behind the
    // vessel. The constructor and the simulation both go by this list alone; a list added to the
    // state is added here.
    template <class State, class Visit>
    static void ForEachList(State &s, Visit &&visit) {
        visit(s.thrusters, ListMemory::Frame, s.thrusters.size());
        visit(s.tanks, ListMemory::Frame, s.tanks.size());
        visit(s.ports, ListMemory::Frame, s.ports.size());
        visit(s.feeds, ListMemory::Frame, s.feeds.size());
        visit(s.burning, ListMemory::Frame, s.thrusters.size());
        visit(s.anims, ListMemory::Frame, s.anims.size());
        visit(s.animations, ListMemory::Frame, s.animations.size());
        visit(s.touchdown, ListMemory::Kept, s.touchdown.size());
        visit(s.thruster_places, ListMemory::Kept, s.thruster_places.size());
        visit(s.tank_efficiency, ListMemory::Kept, s.tank_efficiency.size());
        visit(s.groups, ListMemory::Kept, s.groups.size());
        visit(s.exhausts, ListMemory::Kept, s.exhausts.size());
        visit(s.streams, ListMemory::Kept, s.streams.size());
        visit(s.meshes, ListMemory::Kept, s.meshes.size());
        visit(s.attachments, ListMemory::Kept, s.attachments.size());
    }

    // What a frame's calls read and write comes first, in as few cache lines as it takes:
    // the vessel's own first members fill its first line, the state up to the legacy
    // animations the next two. (The calls find the thrusters and tanks through the
    // vessel's first line.)
    //
    // What the simulator keeps for its views and its propellant burn, so that they need
    // not look at every thruster each frame: the thrusters whose level is above 0, in
    // ascending order, and the same of the first BURNING_BITS thrusters as bits (thruster i:
    // bit i), both derived from the levels by the simulator's one level setter; and how often
    // a thruster's rating has changed to another value.
    FrameList<int> burning;
    std::uint64_t burning_bits = 0;
    // The length of flight_state.airflow: derived from the flight state by its one writer
    // (flight_state.h), kept here for the frame's calls.
    double airspeed = 0;
    // Which of the first 32 ports are docked, derived from the ports by Connect, so that a
    // frame asking for a port's status need not read the ports.
    std::uint32_t docked_ports = 0;
    int attitude_mode = ATTMODE_ROT;  // the simulator's own (RCSMODE)
    unsigned rating_changes = 0;
    // How often a part (thruster, tank, group, flame, stream, mesh, port, animation or one
    // of its components) has been added: a view's sign that the lists have grown.
    unsigned parts_changes = 0;
    unsigned dock_changes = 0;  // how often Join or Free has changed a port
    // In what was room left before the lists: how often the flight state has been set (as 16
    // bits: a view looks after every event, long before it could come round), whether the
    // vessel flies in air (not landed, density above 0; derived as the airspeed is), and
    // whether a control surface level has yet to reach its target. The frame reads the last two
    // to know whether the vessel's state advance has work.
    std::uint16_t flight_changes = 0;
    bool in_air = false;
    bool controls_moving = false;
    FrameList<AnimSequence> anims;    // legacy sequences (RegisterAnimSequence)
    FrameList<Thruster> thrusters;
    FrameList<Tank> tanks;
    FrameList<Animation> animations;  // the current releases' animations (CreateAnimation)
    FrameList<DockPort> ports;
    FrameList<ThrusterFeed> feeds;  // by the thrusters' index

    std::string name;
    std::string class_name;
    std::string module;

    // airframe: what the simulator has set before the module's set-up runs
    double size = 10;
    double empty_mass = 1000;
    double cw[4] = {0.1, 0.3, 0.3, 0.3};  // +z, -z, x, y
    double wing_aspect = 1.0;
    double wing_effectiveness = 2.8;
    VECTOR3 cross_sections{{20, 20, 20}};
    VECTOR3 pmi{{-1, -1, -1}};  // a component still negative once set up: from the size
    VECTOR3 rot_drag{{0.01, 0.01, 0.01}};
    double mu_lng = 0.1, mu_lat = 0.5;
    double trim_scale = 0;
    double pitch_moment_scale = 0, yaw_moment_scale = 0;
    VECTOR3 camera_offset{};
    LiftCoeffFunc lift = nullptr;
    KeptList<TouchdownPoint> touchdown{DefaultTouchdown()};
    double cog_elev = 2;  // the origin's height above the touchdown points' plane [m]
    bool transponder = false;
    DWORD nav_radios = 0;
    // what only the class file sets
    double clip_radius = 0;  // the near clipping distance of the vessel's view; 0: the simulator's own
    double gravity_gradient_damping = 0;
    VECTOR3 albedo{{1, 1, 1}};  // the colour of the vessel as a far point
    bool enable_focus = true;   // whether the user may switch to the vessel
    std::string help;           // the help context the class file names

    KeptList<ThrusterPlace> thruster_places;  // by the thrusters' index
    KeptList<double> tank_efficiency;         // by the tanks' index
    KeptList<ThrusterGroup> groups;
    KeptList<Exhaust> exhausts;
    KeptList<ParticleStream> streams;
    KeptList<Mesh> meshes;
    KeptList<Attachment> attachments;

    // the air: airfoils and control surfaces as defined, in creation order
    std::vector<Airfoil> airfoils;
    std::vector<ControlSurface> control_surfaces;
    ControlLevels controls;
    // What the last frame's coefficient functions returned: the lift function's coefficient,
    // or with airfoils the first vertical airfoil's; NaN before any was called.
    double lift_coefficient = std::numeric_limits<double>::quiet_NaN();

    // the simulator's own flight state
    std::string status = "Landed Earth";
    FlightState flight_state;
    // Whether the simulator holds the vessel on the ground: landed by its status ("Landed
    // BODY", in any letter case) or by a land event, until a takeoff event. The bench moves no
    // vessel, so nothing else changes it.
    bool landed() const { return flight_state.landed; }
    FlightLines flight;
    int afc_mode = 0;  // AFCMODE
    std::vector<int> nav_freq;
    int xpdr = 0;

    // A flame or lamp shows, and a particle stream runs, while its thruster's level is above 0.
    bool shows(const Exhaust &x) const { return fires(x.thruster); }
    bool runs(const ParticleStream &p) const { return fires(p.thruster); }
    bool fires(int thruster) const { return level(thruster) > 0; }
    // The level that takes effect: a thruster whose tank is empty produces nothing.
    double level(int thruster) const {
        if (thruster < 0 || thruster >= (int)thrusters.size()) return 0;
        int tank = feeds[thruster].tank;
        if (tank >= 0 && tank < (int)tanks.size() && tanks[tank].mass <= 0) return 0;
        return thrusters[thruster].level;
    }

    static KeptList<TouchdownPoint> DefaultTouchdown() {
        KeptList<TouchdownPoint> t(3);
        t[0].pos = VECTOR3{{0, -2, 10}};
        t[1].pos = VECTOR3{{-3, -2, -5}};
        t[2].pos = VECTOR3{{3, -2, -5}};
        return t;
    }

    bool docked(int port) const {
        if (port >= 0 && port < 32) return (docked_ports >> port) & 1;
        return port >= 0 && port < (int)ports.size() && !ports[port].other.empty();
    }
    // Docks port to other_port of the vessel named other, or frees it.
    void Join(int port, const std::string &other, int other_port) {
        Connect(port, other, other_port);
    }
    void Free(int port) { Connect(port, std::string(), NO_INDEX); }

private:
    // The one writer of a port's connection (other empty: none). The ports' records are the
    // fact; docked_ports is derived from them here only, so that bit i (i < 32) is set exactly
    // while ports[i].other names a vessel.
    void Connect(int port, const std::string &other, int other_port) {
        ports[port].other = other;
        ports[port].other_port = other_port;
        const std::uint32_t bit = port < 32 ? std::uint32_t(1) << port : 0;
        docked_ports = other.empty() ? docked_ports & ~bit : docked_ports | bit;
        dock_changes++;
    }
};

VB_API const char *GroupTypeName(int type);  // "main", "retro", ... "back"; "" when unknown
VB_API int GroupTypeByName(const std::string &name);  // NO_INDEX when unknown

}  // namespace vbench

#endif
