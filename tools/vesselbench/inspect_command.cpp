// vesselbench inspect CLASS: creates one vessel of the class, runs its set-up and shows
// what the simulator then knows about it, with figures derived from that: mass, hover
// thrust against weight, main-engine acceleration, and which attitude groups turn the
// ship without pushing it and which translation groups push it without turning it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "bench_root.h"
#include "commands.h"
#include "text_table.h"
#include "vessel_parts.h"
#include "vesselbench/journal.h"
#include "vesselbench/simulation.h"

namespace vbcli {

namespace {

namespace json = vbench::json;
using vbench::VesselState;

const char *INSPECT_USAGE =
    "usage: vesselbench inspect CLASS [--interface legacy|current] [--json] [--root DIR]\n"
    "\n"
    "Loads the module of vessel class CLASS (Config/CLASS.cfg names it), creates one\n"
    "vessel, runs its set-up and prints what the simulator now knows about it: airframe,\n"
    "tanks, thrusters, thruster groups with their net force and torque, lamps by colour,\n"
    "flames, particle streams, animations, docking port, touchdown points and mesh, then\n"
    "figures derived from them.\n"
    "\n"
    "  --interface legacy|current\n"
    "               set the vessel up as the older releases do (ovcSetClassCaps, the\n"
    "               default) or as the current ones do (clbkSetClassCaps)\n"
    "  --json       print the same as one JSON document\n"
    "  --root DIR   the simulator folder with Config/ and Modules/\n"
    "               (default: the folder above vesselbench's bin/)\n";

const double G = 9.81;  // [m/s^2], for weight and for accelerations in g
const double PI = 3.14159265358979;
const double LIFT_SAMPLES_DEG[] = {-10, 0, 10, 20};

VECTOR3 Add(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x + b.x, a.y + b.y, a.z + b.z); }
VECTOR3 Scale(const VECTOR3 &a, double k) { return _V(a.x * k, a.y * k, a.z * k); }
double Length(const VECTOR3 &a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool IsAttitude(int type) { return type >= THGROUP_ATT_PITCHUP && type <= THGROUP_ATT_BANKRIGHT; }
bool IsTranslation(int type) { return type >= THGROUP_ATT_RIGHT && type <= THGROUP_ATT_BACK; }

struct GroupForce {
    VECTOR3 force{};
    VECTOR3 torque{};  // about the vessel's origin
    bool pushes = false;
    bool turns = false;
};

// Net force and torque of a group with every member at full level.
GroupForce ForceOf(const VesselState &s, const vbench::ThrusterGroup &g) {
    GroupForce f;
    double scale_force = 0, scale_torque = 0;
    for (int i : g.thrusters) {
        if (i < 0 || i >= (int)s.thrusters.size()) continue;
        const vbench::Thruster &t = s.thrusters[i];
        double len = Length(t.dir);
        VECTOR3 push = Scale(len > 0 ? Scale(t.dir, 1 / len) : t.dir, t.max0);
        f.force = Add(f.force, push);
        f.torque = Add(f.torque, Cross(t.pos, push));
        scale_force += std::fabs(t.max0);
        scale_torque += std::fabs(t.max0) * (Length(t.pos) + 1);
    }
    // what is left of cancelling members after rounding is no push and no turn
    for (double &c : f.force.data)
        if (std::fabs(c) <= 1e-9 * scale_force) c = 0;
    for (double &c : f.torque.data)
        if (std::fabs(c) <= 1e-9 * scale_torque) c = 0;
    f.pushes = Length(f.force) > 0;
    f.turns = Length(f.torque) > 0;
    return f;
}

const char *TransformName(int t) { return t == 0 ? "translate" : t == 1 ? "rotate" : t == 2 ? "scale" : "unknown"; }
const char *LightingName(int t) { return t == 0 ? "EMISSIVE" : t == 1 ? "DIFFUSE" : "unknown"; }
const char *LevelMapName(int t) {
    const char *names[] = {"LVL_FLAT", "LVL_LIN", "LVL_SQRT", "LVL_PLIN", "LVL_PSQRT"};
    return t >= 0 && t < 5 ? names[t] : "unknown";
}
const char *AtmMapName(int t) {
    const char *names[] = {"ATM_FLAT", "ATM_PLIN", "ATM_PLOG"};
    return t >= 0 && t < 3 ? names[t] : "unknown";
}

// The particle-stream records a vessel handed over, each told once.
struct StreamRecords {
    std::vector<const vbench::ParticleStream *> records;  // the first stream with each record
    std::vector<int> record_of;                           // per stream, -1 for none

    static bool SameSpec(const vbench::ParticleStream &a, const vbench::ParticleStream &b) {
        const PARTICLESTREAMSPEC &x = a.spec, &y = b.spec;
        return a.texture == b.texture && x.flags == y.flags && x.srcsize == y.srcsize && x.srcrate == y.srcrate &&
               x.v0 == y.v0 && x.srcspread == y.srcspread && x.lifetime == y.lifetime &&
               x.growthrate == y.growthrate && x.atmslowdown == y.atmslowdown && x.ltype == y.ltype &&
               x.levelmap == y.levelmap && x.lmin == y.lmin && x.lmax == y.lmax && x.atmsmap == y.atmsmap &&
               x.amin == y.amin && x.amax == y.amax;
    }

    explicit StreamRecords(const VesselState &s) {
        for (const vbench::ParticleStream &st : s.streams) {
            int found = -1;
            if (st.has_spec)
                for (size_t r = 0; r < records.size() && found < 0; r++)
                    if (SameSpec(*records[r], st)) found = (int)r;
            if (st.has_spec && found < 0) {
                records.push_back(&st);
                found = (int)records.size() - 1;
            }
            record_of.push_back(found);
        }
    }

    static std::string Name(int r) {
        if (r < 0) return "none";
        std::string name;
        for (int n = r;; n = n / 26 - 1) {
            name.insert(name.begin(), (char)('A' + n % 26));
            if (n < 26) break;
        }
        return name;
    }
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

Derived Derive(const VesselState &s) {
    Derived d;
    for (const vbench::Tank &t : s.tanks) d.tank_capacity += t.max_mass;
    d.full_mass = s.empty_mass + d.tank_capacity;
    d.weight = d.full_mass * G;
    for (const vbench::ThrusterGroup &g : s.groups) {
        GroupForce f = ForceOf(s, g);
        std::string name = vbench::GroupTypeName(g.type);
        if (g.type == THGROUP_HOVER) {
            d.has_hover = true;
            d.hover_thrust += f.force.y;
        } else if (g.type == THGROUP_MAIN) {
            d.has_main = true;
            d.main_thrust += Length(f.force);
        } else if (IsAttitude(g.type)) {
            (f.turns && !f.pushes ? d.attitude_pure : d.attitude_pushing).push_back(name);
        } else if (IsTranslation(g.type)) {
            (f.pushes && !f.turns ? d.translation_pure : d.translation_turning).push_back(name);
        }
    }
    return d;
}

std::string Words(const std::vector<std::string> &w) {
    if (w.empty()) return "none";
    std::string out;
    for (size_t i = 0; i < w.size(); i++) out += (i ? " " : "") + w[i];
    return out;
}

std::string Members(const std::vector<int> &thrusters) {
    std::string out;
    for (int t : thrusters) out += (out.empty() ? "" : " ") + std::to_string(t + 1);
    return out.empty() ? "-" : out;
}

std::string Lift(const VesselState &s) {
    if (!s.lift) return "none registered";
    std::string out = "registered; CL";
    bool first = true;
    for (double deg : LIFT_SAMPLES_DEG) {
        out += std::string(first ? " " : ", ") + Approx(deg) + " deg: " + Approx(s.lift(deg * PI / 180), 4);
        first = false;
    }
    return out;
}

// ==============================================================
// Text
// ==============================================================

void Heading(const std::string &title) { std::printf("\n%s\n", title.c_str()); }

void PrintText(const VesselState &s, const std::string &module_path, const std::string &config_path) {
    PartLabels parts = LabelParts(s);
    std::printf("%s: class %s, module %s (%s), configuration %s\n", s.name.c_str(), s.class_name.c_str(),
                s.module.c_str(), module_path.c_str(), config_path.c_str());

    Heading("airframe");
    FieldList air;
    air.Add("size", Num(s.size) + " m");
    air.Add("empty mass", Num(s.empty_mass) + " kg");
    air.Add("drag coefficients", "+z " + Num(s.cw[0]) + ", -z " + Num(s.cw[1]) + ", x " + Num(s.cw[2]) + ", y " + Num(s.cw[3]));
    air.Add("wing aspect ratio", Num(s.wing_aspect));
    air.Add("wing effectiveness", Num(s.wing_effectiveness));
    air.Add("cross sections", Vec(s.cross_sections) + " m2");
    air.Add("inertia per unit mass", Vec(s.pmi) + " m2");
    air.Add("rotational drag", Vec(s.rot_drag));
    air.Add("ground friction", Num(s.mu_lng) + " longitudinal, " + Num(s.mu_lat) + " lateral");
    air.Add("trim scale", Num(s.trim_scale));
    air.Add("camera offset", Vec(s.camera_offset) + " m");
    air.Add("lift coefficient", Lift(s));
    air.Add("transponder", s.transponder ? "on" : "off");
    air.Add("navigation radios", std::to_string(s.nav_radios));
    air.Add("attitude mode", AttitudeModeName(s.attitude_mode));
    air.Print(stdout);

    Heading("tanks (" + std::to_string(s.tanks.size()) + ")");
    TextTable tanks({"tank", "capacity [kg]", "mass [kg]", "efficiency", "thrusters fed"});
    for (size_t i = 0; i < s.tanks.size(); i++) {
        int feeds = 0;
        for (const vbench::Thruster &t : s.thrusters) feeds += t.tank == (int)i;
        tanks.Row({Ref("tank", (int)i), Num(s.tanks[i].max_mass), Num(s.tanks[i].mass), Num(s.tanks[i].efficiency),
                   std::to_string(feeds)});
    }
    tanks.Print(stdout);

    Heading("thrusters (" + std::to_string(s.thrusters.size()) + ")");
    TextTable th({"thruster", "pos x", "y", "z", "dir x", "y", "z", "rating [N]", "tank", "isp [m/s]", "groups"});
    for (size_t i = 0; i < s.thrusters.size(); i++) {
        const vbench::Thruster &t = s.thrusters[i];
        std::vector<std::string> row{Ref("thruster", (int)i)};
        th.AddVector(row, t.pos);
        th.AddVector(row, t.dir);
        row.push_back(Num(t.max0));
        row.push_back(Ref("tank", t.tank));
        row.push_back(Num(t.isp));
        row.push_back(parts.thruster[i].empty() ? "-" : parts.thruster[i]);
        th.Row(row);
    }
    th.Print(stdout);

    Heading("thruster groups (" + std::to_string(s.groups.size()) + "), at full level; torque about the origin");
    TextTable gr({"group", "type", "name", "thrusters", "force x [N]", "y", "z", "torque x [N m]", "y", "z"});
    for (size_t i = 0; i < s.groups.size(); i++) {
        const vbench::ThrusterGroup &g = s.groups[i];
        GroupForce f = ForceOf(s, g);
        std::vector<std::string> row{Ref("group", (int)i), std::to_string(g.type), vbench::GroupTypeName(g.type),
                                     Members(g.thrusters)};
        // sums of many terms: shown to nine digits, exact in --json
        for (const VECTOR3 *v : {&f.force, &f.torque})
            for (double c : v->data) row.push_back(Approx(c, 9));
        gr.Row(row);
    }
    gr.Print(stdout);

    // lamps, by colour in the order of their first lamp
    std::vector<std::string> colours;
    size_t nlamps = 0;
    for (size_t i = 0; i < s.exhausts.size(); i++)
        if (parts.lamp[i]) {
            nlamps++;
            if (std::find(colours.begin(), colours.end(), parts.flame[i]) == colours.end()) colours.push_back(parts.flame[i]);
        }
    Heading("lamps (" + std::to_string(nlamps) + ")");
    TextTable lamps({"colour", "flame", "thruster", "pos x", "y", "z", "dir x", "y", "z", "length", "width", "texture"});
    for (const std::string &c : colours)
        for (size_t i = 0; i < s.exhausts.size(); i++) {
            if (!parts.lamp[i] || parts.flame[i] != c) continue;
            const vbench::Exhaust &x = s.exhausts[i];
            std::vector<std::string> row{c, std::to_string(i), Ref("thruster", x.thruster)};
            lamps.AddVector(row, x.pos);
            lamps.AddVector(row, x.dir);
            row.push_back(Num(x.lscale));
            row.push_back(Num(x.wscale));
            row.push_back(x.texture);
            lamps.Row(row);
        }
    lamps.Print(stdout);

    Heading("flames (" + std::to_string(s.exhausts.size() - nlamps) + ")");
    TextTable flames({"flame", "on", "thruster", "pos x", "y", "z", "dir x", "y", "z", "length", "width", "texture"});
    for (size_t i = 0; i < s.exhausts.size(); i++) {
        if (parts.lamp[i]) continue;
        const vbench::Exhaust &x = s.exhausts[i];
        std::vector<std::string> row{std::to_string(i), parts.flame[i], Ref("thruster", x.thruster)};
        flames.AddVector(row, x.pos);
        flames.AddVector(row, x.dir);
        row.push_back(Num(x.lscale));
        row.push_back(Num(x.wscale));
        row.push_back(x.texture.empty() ? "default" : x.texture);
        flames.Row(row);
    }
    flames.Print(stdout);

    StreamRecords records(s);
    Heading("particle streams (" + std::to_string(s.streams.size()) + ")");
    TextTable st({"stream", "on", "thruster", "pos x", "y", "z", "record"});
    for (size_t i = 0; i < s.streams.size(); i++) {
        const vbench::ParticleStream &p = s.streams[i];
        std::vector<std::string> row{Ref("stream", (int)i), parts.stream[i], Ref("thruster", p.thruster)};
        st.AddVector(row, p.pos);
        row.push_back(StreamRecords::Name(records.record_of[i]));
        st.Row(row);
    }
    st.Print(stdout);
    if (!records.records.empty()) {
        std::printf("  records\n");
        TextTable rec({"record", "flags", "srcsize", "srcrate", "v0", "srcspread", "lifetime", "growthrate",
                       "atmslowdown", "ltype", "levelmap", "lmin", "lmax", "atmsmap", "amin", "amax", "tex"});
        for (size_t r = 0; r < records.records.size(); r++) {
            const vbench::ParticleStream &p = *records.records[r];
            const PARTICLESTREAMSPEC &x = p.spec;
            rec.Row({StreamRecords::Name((int)r), std::to_string(x.flags), Num(x.srcsize), Num(x.srcrate), Num(x.v0),
                     Num(x.srcspread), Num(x.lifetime), Num(x.growthrate), Num(x.atmslowdown), LightingName(x.ltype),
                     LevelMapName(x.levelmap), Num(x.lmin), Num(x.lmax), AtmMapName(x.atmsmap), Num(x.amin), Num(x.amax),
                     p.texture.empty() ? "default" : p.texture});
        }
        rec.Print(stdout, 4);
    }

    Heading("animations (" + std::to_string(s.anims.size()) + ")");
    TextTable an({"seq", "default", "state", "component", "mesh groups", "states", "ref x", "y", "z", "axis x", "y", "z",
                  "angle [deg]", "transform", "mesh", "group"});
    for (size_t a = 0; a < s.anims.size(); a++) {
        const vbench::AnimSequence &seq = s.anims[a];
        if (seq.components.empty()) an.Row({std::to_string(a), Num(seq.default_state), Num(seq.state), "-"});
        for (size_t c = 0; c < seq.components.size(); c++) {
            const vbench::AnimComponent &comp = seq.components[c];
            std::string groups;
            for (UINT g : comp.groups) groups += (groups.empty() ? "" : " ") + std::to_string(g);
            std::vector<std::string> row{c == 0 ? std::to_string(a) : "", c == 0 ? Num(seq.default_state) : "",
                                         c == 0 ? Num(seq.state) : "", std::to_string(c), groups.empty() ? "-" : groups,
                                         Num(comp.state0) + " to " + Num(comp.state1)};
            an.AddVector(row, comp.ref);
            an.AddVector(row, comp.axis);
            row.push_back(Approx(comp.angle * 180 / PI, 6));
            row.push_back(TransformName(comp.transform));
            row.push_back(std::to_string(comp.nmesh));
            row.push_back(std::to_string(comp.ngrp));
            an.Row(row);
        }
    }
    an.Print(stdout);

    Heading("docking ports (" + std::to_string(s.ports.size()) + ")");
    TextTable ports({"port", "pos x", "y", "z", "approach x", "y", "z", "alignment x", "y", "z", "docked to"});
    for (size_t p = 0; p < s.ports.size(); p++) {
        const vbench::DockPort &d = s.ports[p];
        std::vector<std::string> row{std::to_string(p)};
        ports.AddVector(row, d.pos);
        ports.AddVector(row, d.dir);
        ports.AddVector(row, d.rot);
        row.push_back(d.other.empty() ? "-" : d.other + " port " + std::to_string(d.other_port));
        ports.Row(row);
    }
    ports.Print(stdout);

    Heading("touchdown points (" + std::to_string(s.touchdown.size()) + ")");
    TextTable td({"point", "x", "y", "z"});
    for (size_t i = 0; i < s.touchdown.size(); i++) {
        std::vector<std::string> row{std::to_string(i + 1)};
        td.AddVector(row, s.touchdown[i]);
        td.Row(row);
    }
    td.Print(stdout);

    Heading("meshes (" + std::to_string(s.meshes.size()) + ")");
    TextTable me({"mesh", "name", "offset"});
    for (size_t i = 0; i < s.meshes.size(); i++)
        me.Row({std::to_string(i), s.meshes[i].name, s.meshes[i].has_offset ? Vec(s.meshes[i].offset) : "none"});
    me.Print(stdout);

    Derived d = Derive(s);
    Heading("derived");
    FieldList der;
    der.Add("mass with full tanks", Approx(d.full_mass, 7) + " kg (empty " + Num(s.empty_mass) + " + tanks " +
                                        Num(d.tank_capacity) + ")");
    der.Add("weight at " + Num(G) + " m/s2", Approx(d.weight, 7) + " N");
    der.Add("hover thrust / weight",
            d.has_hover ? Approx(d.hover_thrust, 7) + " N up / " + Approx(d.weight, 7) + " N = " + Approx(d.hover_thrust / d.weight, 4)
                        : "no hover group");
    der.Add("main engine acceleration",
            d.has_main ? Approx(d.main_thrust / d.full_mass, 4) + " m/s2 (" + Approx(d.main_thrust / d.full_mass / G, 4) +
                             " g) with full tanks"
                       : "no main group");
    der.Add("attitude groups, torque only", Words(d.attitude_pure));
    der.Add("attitude groups that also push", Words(d.attitude_pushing));
    der.Add("translation groups, force only", Words(d.translation_pure));
    der.Add("translation groups that also turn", Words(d.translation_turning));
    der.Print(stdout);
}

// ==============================================================
// JSON
// ==============================================================

typedef std::vector<std::pair<std::string, std::string>> JsonMembers;

std::string Obj(const JsonMembers &m) {
    std::string out = "{";
    for (size_t i = 0; i < m.size(); i++) out += (i ? "," : "") + json::String(m[i].first) + ":" + m[i].second;
    return out + "}";
}

std::string Strings(const std::vector<std::string> &v) {
    std::vector<std::string> items;
    for (const std::string &s : v) items.push_back(json::String(s));
    return json::Array(items);
}

// A handle as the journal names it, or null.
std::string RefJson(const char *kind, int index) { return index == vbench::NO_INDEX ? json::Null() : json::String(Ref(kind, index)); }

std::string SpecJson(const vbench::ParticleStream &p) {
    const PARTICLESTREAMSPEC &x = p.spec;
    return Obj({{"flags", json::Integer(x.flags)}, {"srcsize", json::Number(x.srcsize)}, {"srcrate", json::Number(x.srcrate)},
                {"v0", json::Number(x.v0)}, {"srcspread", json::Number(x.srcspread)}, {"lifetime", json::Number(x.lifetime)},
                {"growthrate", json::Number(x.growthrate)}, {"atmslowdown", json::Number(x.atmslowdown)},
                {"ltype", json::Integer(x.ltype)}, {"levelmap", json::Integer(x.levelmap)}, {"lmin", json::Number(x.lmin)},
                {"lmax", json::Number(x.lmax)}, {"atmsmap", json::Integer(x.atmsmap)}, {"amin", json::Number(x.amin)},
                {"amax", json::Number(x.amax)},
                {"tex", p.texture.empty() ? json::Null() : json::String("texture:" + p.texture)}});
}

void PrintJson(const VesselState &s, const std::string &module_path, const std::string &config_path) {
    PartLabels parts = LabelParts(s);
    std::vector<std::string> lift;
    if (s.lift)
        for (double deg : LIFT_SAMPLES_DEG)
            lift.push_back(Obj({{"aoa_deg", json::Number(deg)}, {"cl", json::Number(s.lift(deg * PI / 180))}}));
    std::string airframe = Obj({
        {"size", json::Number(s.size)},
        {"empty_mass", json::Number(s.empty_mass)},
        {"cw", json::Array({json::Number(s.cw[0]), json::Number(s.cw[1]), json::Number(s.cw[2]), json::Number(s.cw[3])})},
        {"wing_aspect", json::Number(s.wing_aspect)},
        {"wing_effectiveness", json::Number(s.wing_effectiveness)},
        {"cross_sections", json::Vector(s.cross_sections)},
        {"pmi", json::Vector(s.pmi)},
        {"rot_drag", json::Vector(s.rot_drag)},
        {"friction", json::Array({json::Number(s.mu_lng), json::Number(s.mu_lat)})},
        {"trim_scale", json::Number(s.trim_scale)},
        {"camera_offset", json::Vector(s.camera_offset)},
        {"lift", s.lift ? json::Array(lift) : json::Null()},
        {"transponder", json::Bool(s.transponder)},
        {"nav_radios", json::Integer(s.nav_radios)},
        {"attitude_mode", json::Integer(s.attitude_mode)},
    });

    std::vector<std::string> tanks, thrusters, groups, lamps, flames, streams, anims, ports, touchdown, meshes;
    for (size_t i = 0; i < s.tanks.size(); i++)
        tanks.push_back(Obj({{"id", RefJson("tank", (int)i)}, {"max_mass", json::Number(s.tanks[i].max_mass)},
                             {"mass", json::Number(s.tanks[i].mass)}, {"efficiency", json::Number(s.tanks[i].efficiency)}}));
    for (size_t i = 0; i < s.thrusters.size(); i++) {
        const vbench::Thruster &t = s.thrusters[i];
        thrusters.push_back(Obj({{"id", RefJson("thruster", (int)i)}, {"pos", json::Vector(t.pos)}, {"dir", json::Vector(t.dir)},
                                 {"max0", json::Number(t.max0)}, {"tank", RefJson("tank", t.tank)}, {"isp", json::Number(t.isp)},
                                 {"isp_ref", json::Number(t.isp_ref)}, {"p_ref", json::Number(t.p_ref)},
                                 {"groups", json::String(parts.thruster[i])}}));
    }
    for (size_t i = 0; i < s.groups.size(); i++) {
        const vbench::ThrusterGroup &g = s.groups[i];
        GroupForce f = ForceOf(s, g);
        std::vector<std::string> members;
        for (int t : g.thrusters) members.push_back(RefJson("thruster", t));
        groups.push_back(Obj({{"id", RefJson("group", (int)i)}, {"type", json::Integer(g.type)},
                              {"name", json::String(vbench::GroupTypeName(g.type))}, {"thrusters", json::Array(members)},
                              {"force", json::Vector(f.force)}, {"torque", json::Vector(f.torque)},
                              {"pushes", json::Bool(f.pushes)}, {"turns", json::Bool(f.turns)}}));
    }
    for (size_t i = 0; i < s.exhausts.size(); i++) {
        const vbench::Exhaust &x = s.exhausts[i];
        std::string o = Obj({{"flame", json::Integer(i)}, {parts.lamp[i] ? "colour" : "on", json::String(parts.flame[i])},
                             {"thruster", RefJson("thruster", x.thruster)}, {"pos", json::Vector(x.pos)},
                             {"dir", json::Vector(x.dir)}, {"lscale", json::Number(x.lscale)}, {"wscale", json::Number(x.wscale)},
                             {"texture", x.texture.empty() ? json::Null() : json::String(x.texture)}});
        (parts.lamp[i] ? lamps : flames).push_back(o);
    }
    for (size_t i = 0; i < s.streams.size(); i++) {
        const vbench::ParticleStream &p = s.streams[i];
        streams.push_back(Obj({{"id", RefJson("stream", (int)i)}, {"on", json::String(parts.stream[i])},
                               {"thruster", RefJson("thruster", p.thruster)}, {"pos", json::Vector(p.pos)},
                               {"spec", p.has_spec ? SpecJson(p) : json::Null()}}));
    }
    for (size_t a = 0; a < s.anims.size(); a++) {
        std::vector<std::string> comps;
        for (const vbench::AnimComponent &c : s.anims[a].components) {
            std::vector<std::string> grp;
            for (UINT g : c.groups) grp.push_back(json::Integer(g));
            comps.push_back(Obj({{"grp", json::Array(grp)}, {"state0", json::Number(c.state0)}, {"state1", json::Number(c.state1)},
                                 {"ref", json::Vector(c.ref)}, {"axis", json::Vector(c.axis)}, {"angle", json::Number(c.angle)},
                                 {"nmesh", json::Integer(c.nmesh)}, {"ngrp", json::Integer(c.ngrp)},
                                 {"transform", json::Integer(c.transform)}}));
        }
        anims.push_back(Obj({{"seq", json::Integer(a)}, {"default_state", json::Number(s.anims[a].default_state)},
                             {"state", json::Number(s.anims[a].state)}, {"components", json::Array(comps)}}));
    }
    for (size_t p = 0; p < s.ports.size(); p++) {
        const vbench::DockPort &d = s.ports[p];
        ports.push_back(Obj({{"port", json::Integer(p)}, {"pos", json::Vector(d.pos)}, {"dir", json::Vector(d.dir)},
                             {"rot", json::Vector(d.rot)}, {"docked_to", d.other.empty() ? json::Null() : json::String(d.other)}}));
    }
    for (const VECTOR3 &p : s.touchdown) touchdown.push_back(json::Vector(p));
    for (const vbench::Mesh &m : s.meshes)
        meshes.push_back(Obj({{"name", json::String(m.name)}, {"offset", m.has_offset ? json::Vector(m.offset) : json::Null()}}));

    Derived d = Derive(s);
    std::string derived = Obj({
        {"gravity", json::Number(G)},
        {"full_mass", json::Number(d.full_mass)},
        {"weight", json::Number(d.weight)},
        {"hover_thrust", d.has_hover ? json::Number(d.hover_thrust) : json::Null()},
        {"hover_to_weight", d.has_hover ? json::Number(d.hover_thrust / d.weight) : json::Null()},
        {"main_acceleration", d.has_main ? json::Number(d.main_thrust / d.full_mass) : json::Null()},
        {"attitude_torque_only", Strings(d.attitude_pure)},
        {"attitude_pushing", Strings(d.attitude_pushing)},
        {"translation_force_only", Strings(d.translation_pure)},
        {"translation_turning", Strings(d.translation_turning)},
    });

    std::string doc = Obj({
        {"class", json::String(s.class_name)},
        {"module", json::String(s.module)},
        {"module_path", json::String(module_path)},
        {"config", json::String(config_path)},
        {"airframe", airframe},
        {"tanks", json::Array(tanks)},
        {"thrusters", json::Array(thrusters)},
        {"groups", json::Array(groups)},
        {"lamps", json::Array(lamps)},
        {"flames", json::Array(flames)},
        {"streams", json::Array(streams)},
        {"animations", json::Array(anims)},
        {"docking_ports", json::Array(ports)},
        {"touchdown", json::Array(touchdown)},
        {"meshes", json::Array(meshes)},
        {"derived", derived},
    });
    doc += '\n';
    std::fwrite(doc.data(), 1, doc.size(), stdout);
}

}  // namespace

int InspectCommand(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(INSPECT_USAGE, stdout);
            return 0;
        }
    std::string class_name, root;
    bool as_json = false;
    vbench::Interface interface = vbench::Interface::Legacy;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        if (a == "--interface") {
            if (i + 1 >= args.size()) throw UsageError{"--interface needs a value"};
            interface = InterfaceOption(args[++i]);
        } else if (a == "--json") {
            as_json = true;
        } else if (a == "--root") {
            if (i + 1 >= args.size()) throw UsageError{"--root needs a value"};
            root = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option " + a + " for inspect"};
        } else if (class_name.empty()) {
            class_name = a;
        } else {
            throw UsageError{"inspect takes one class, not " + class_name + " and " + a};
        }
    }
    if (class_name.empty()) throw UsageError{"inspect needs a vessel class, such as Corvane"};
    if (root.empty()) root = DefaultRoot();

    vbench::Simulation sim(root);
    sim.SetInterface(interface);
    sim.CreateVessel(class_name, class_name);  // the vessel is named after its class
    const VesselState &s = sim.vessel(class_name);
    std::filesystem::path module_path = std::filesystem::path(root) / "Modules" / (s.module + ModuleSuffix());
    std::filesystem::path config_path = std::filesystem::path(root) / "Config" / (class_name + ".cfg");
    if (as_json)
        PrintJson(s, module_path.string(), config_path.string());
    else
        PrintText(s, module_path.string(), config_path.string());
    std::fflush(stdout);
    sim.ExitAll();
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    return 0;
}

}  // namespace vbcli
