// What the simulator knows about each vessel: everything a module has told it through
// the vessel interface, and the simulator's own flight state. Indices count from 0 in
// creation order; the journal names the same objects "thruster:1" and so on.
#ifndef VESSELBENCH_STATE_H
#define VESSELBENCH_STATE_H

#include <string>
#include <vector>

#include "Orbitersdk.h"

namespace vbench {

const int NO_INDEX = -1;

struct Tank {
    double max_mass = 0;
    double mass = 0;
    double efficiency = 1;
};

struct Thruster {
    VECTOR3 pos{};
    VECTOR3 dir{};
    double max0 = 0;  // rating [N]
    int tank = NO_INDEX;
    double isp = 0, isp_ref = 0, p_ref = 0;
    double level = 0;  // as the module set it; see VesselState::level for what takes effect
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
    VECTOR3 pos{};
    VECTOR3 dir{};
    VECTOR3 rot{};
    std::string other;  // empty while free
    int other_port = NO_INDEX;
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
struct Mesh {
    std::string name;
    bool has_offset = false;
    VECTOR3 offset{};
    bool loaded = false;
    std::string file;  // what it was read from
    std::vector<MeshGroup> groups;
    VECTOR3 lo{}, hi{};  // around every group
};

// Numbers of a scenario line that the bench keeps but does not simulate (a position, a
// velocity, an attitude): each value with the text it was read from, so that saving can
// write the simulator's format where that gives the same value and the text as read where
// it would not.
struct KeptNumbers {
    std::vector<double> values;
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

struct VesselState {
    std::string name;
    std::string class_name;
    std::string module;

    // airframe
    double size = 0;
    double empty_mass = 0;
    double cw[4] = {0, 0, 0, 0};  // +z, -z, x, y
    double wing_aspect = 0;
    double wing_effectiveness = 0;
    VECTOR3 cross_sections{};
    VECTOR3 pmi{};
    VECTOR3 rot_drag{};
    double mu_lng = 0, mu_lat = 0;
    double trim_scale = 0;
    VECTOR3 camera_offset{};
    LiftCoeffFunc lift = nullptr;
    std::vector<VECTOR3> touchdown;
    bool transponder = false;
    DWORD nav_radios = 0;

    std::vector<Tank> tanks;
    std::vector<Thruster> thrusters;
    std::vector<ThrusterGroup> groups;
    std::vector<Exhaust> exhausts;
    std::vector<ParticleStream> streams;
    std::vector<AnimSequence> anims;       // legacy sequences (RegisterAnimSequence)
    std::vector<Animation> animations;     // the current releases' animations (CreateAnimation)
    std::vector<Mesh> meshes;
    std::vector<DockPort> ports;

    // the simulator's own flight state
    std::string status = "Landed Earth";
    FlightLines flight;
    int attitude_mode = ATTMODE_ROT;
    int afc_mode = 0;  // AFCMODE
    double airspeed = 0;
    std::vector<int> nav_freq;
    int xpdr = 0;

    // A flame or lamp shows, and a particle stream runs, while its thruster's level is above 0.
    bool shows(const Exhaust &x) const { return fires(x.thruster); }
    bool runs(const ParticleStream &p) const { return fires(p.thruster); }
    bool fires(int thruster) const { return level(thruster) > 0; }
    // The level that takes effect: a thruster whose tank is empty produces nothing.
    double level(int thruster) const {
        if (thruster < 0 || thruster >= (int)thrusters.size()) return 0;
        const Thruster &t = thrusters[thruster];
        if (t.tank >= 0 && t.tank < (int)tanks.size() && tanks[t.tank].mass <= 0) return 0;
        return t.level;
    }

    bool docked(int port) const {
        return port >= 0 && port < (int)ports.size() && !ports[port].other.empty();
    }
};

const char *GroupTypeName(int type);  // "main", "retro", ... "back"; "" when unknown
int GroupTypeByName(const std::string &name);  // NO_INDEX when unknown

}  // namespace vbench

#endif
