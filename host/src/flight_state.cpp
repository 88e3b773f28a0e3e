#include "flight_state.h"

#include <algorithm>
#include <cmath>

#include "text_lines.h"
#include "vesselbench/bodies.h"

namespace vbench {

namespace {

// without overflow or underflow: an airflow along one axis is exactly as long as its component
double Length(const VECTOR3 &v) { return std::hypot(std::hypot(v.x, v.y), v.z); }

// The one place that derives from the flight state.
void Derive(VesselState &s) {
    FlightState &f = s.flight_state;
    f.air = FindBody(f.body).AirAt(f.altitude);
    s.airspeed = Length(f.airflow);
    s.in_air = !f.landed && f.air.density > 0;
    s.flight_changes++;
}

// The scenario's frame is the ecliptic's, left-handed with y to the ecliptic's north; the
// turning of a body is worked out in the right-handed frame with z to the north.
VECTOR3 RightHanded(const std::vector<double> &v) { return _V(v[0], v[2], v[1]); }

VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The velocity of the body's surface, turning with it, at r (right-handed) [m/s]. Its axis
// leans by its obliquity toward the ecliptic's y axis, as the Earth's does at the equinox.
VECTOR3 SurfaceVelocity(const Body &b, const VECTOR3 &r) {
    if (b.rotation <= 0) return _V(0, 0, 0);
    const double omega = 2 * 3.14159265358979323846 / b.rotation;
    const VECTOR3 axis = _V(0, std::sin(b.obliquity) * omega, std::cos(b.obliquity) * omega);
    return Cross(axis, r);
}

}  // namespace

void SetAirflow(VesselState &s, const VECTOR3 &airflow) {
    s.flight_state.airflow = airflow;
    Derive(s);
}

void SetAltitude(VesselState &s, double altitude) {
    s.flight_state.altitude = altitude;
    Derive(s);
}

void SetLanded(VesselState &s, bool landed) {
    FlightState &f = s.flight_state;
    f.landed = landed;
    if (landed) {
        f.altitude = 0;
        f.airflow = _V(0, 0, 0);
    }
    Derive(s);
}

void StartFlight(VesselState &s) {
    FlightState &f = s.flight_state;
    std::vector<std::string> words = Words(s.status);
    f.landed = !words.empty() && Lower(words[0]) == "landed";
    f.body = words.size() > 1 ? words[1] : "Earth";
    const Body &b = FindBody(f.body);
    f.altitude = 0;
    f.airflow = _V(0, 0, 0);
    if (!f.landed) {
        VECTOR3 r, v;
        if (s.flight.rpos.present()) {
            r = RightHanded(s.flight.rpos.values);
            v = s.flight.rvel.present() ? RightHanded(s.flight.rvel.values) : _V(0, 0, 0);
        } else {
            // over the equator where it meets the ecliptic, along the turning ground
            const double radius = b.radius + DEFAULT_ORBIT_ALTITUDE;
            const double speed = b.gm > 0 ? std::sqrt(b.gm / radius) : 0;
            r = _V(radius, 0, 0);
            v = _V(0, speed * std::cos(b.obliquity), -speed * std::sin(b.obliquity));
        }
        const VECTOR3 surface = SurfaceVelocity(b, r);
        f.altitude = Length(r) - b.radius;
        f.airflow = _V(0, 0, Length(_V(v.x - surface.x, v.y - surface.y, v.z - surface.z)));
    }
    Derive(s);
}

VECTOR3 AirflowAt(double speed, double aoa, double slip) {
    const VECTOR3 d = _V(-std::tan(slip), -std::tan(aoa), 1.0);
    const double k = speed / Length(d);
    return _V(d.x * k, d.y * k, d.z * k);
}

AirfoilArguments ArgumentsFor(const VesselState &s, const Airfoil &a) {
    const FlightState &f = s.flight_state;
    AirfoilArguments out;
    out.aoa = a.align == LIFT_HORIZONTAL ? Sideslip(f.airflow) : AngleOfAttack(f.airflow);
    out.mach = f.air.speed_of_sound > 0 ? s.airspeed / f.air.speed_of_sound : 0;
    out.reynolds = f.air.density * s.airspeed * a.c / AIR_VISCOSITY;
    return out;
}

namespace {

// The animations of the surfaces of type t, posed by its level.
void Pose(VesselState &s, int t) {
    for (const ControlSurface &cs : s.control_surfaces)
        if (cs.type == t && cs.anim < s.animations.size()) s.animations[cs.anim].state = (s.controls.level[t] + 1) / 2;
}

}  // namespace

void SetControlTarget(VesselState &s, int type, double target, bool direct) {
    ControlLevels &c = s.controls;
    c.target[type] = target > 1 ? 1 : target < -1 ? -1 : target == target ? target : 0;
    if (direct && c.level[type] != c.target[type]) {
        c.level[type] = c.target[type];
        Pose(s, type);
    }
    s.controls_moving = false;
    for (int t = 0; t < CONTROL_TYPES; t++) s.controls_moving = s.controls_moving || c.level[t] != c.target[t];
}

void MoveControls(VesselState &s, double dt) {
    ControlLevels &c = s.controls;
    bool moving = false;
    for (int t = 0; t < CONTROL_TYPES; t++) {
        const double was = c.level[t];
        const double step = c.delay[t] > 0 ? dt / c.delay[t] : 2.0;
        const double to = c.target[t];
        c.level[t] = to > was ? std::min(to, was + step) : std::max(to, was - step);
        moving = moving || c.level[t] != to;
        if (c.level[t] != was) Pose(s, t);
    }
    s.controls_moving = moving;
}

std::string FlightFormsDisagree(const VesselState &s) {
    const FlightState &f = s.flight_state;
    const Atmosphere air = FindBody(f.body).AirAt(f.altitude);
    if (air.density != f.air.density || air.pressure != f.air.pressure || air.temperature != f.air.temperature)
        return "the air is not the air of the vessel's body at its altitude";
    const double length = Length(f.airflow);
    if (s.airspeed != length && !(std::isnan(s.airspeed) && std::isnan(length)))
        return "the airspeed is not the length of the airflow";
    if (s.in_air != (!f.landed && f.air.density > 0)) return "whether the vessel flies in air disagrees with its state";
    return std::string();
}

}  // namespace vbench
