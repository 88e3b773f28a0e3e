// The inspect model as one JSON document: numbers exact, handles named as in the
// journal, the simulator's enumerations by name.
#include "inspect_model.h"
#include "vessel_parts.h"
#include "vesselbench/journal.h"

namespace vbcli {

namespace {

namespace json = vbench::json;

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
std::string RefJson(const char *kind, int index) {
    return index == vbench::NO_INDEX ? json::Null() : json::String(Ref(kind, index));
}

std::string SpecJson(const vbench::ParticleStream &p) {
    const PARTICLESTREAMSPEC &x = p.spec;
    return Obj({{"flags", json::Integer(x.flags)}, {"srcsize", json::Number(x.srcsize)}, {"srcrate", json::Number(x.srcrate)},
                {"v0", json::Number(x.v0)}, {"srcspread", json::Number(x.srcspread)}, {"lifetime", json::Number(x.lifetime)},
                {"growthrate", json::Number(x.growthrate)}, {"atmslowdown", json::Number(x.atmslowdown)},
                {"ltype", json::String(LightingName(x.ltype))}, {"levelmap", json::String(LevelMapName(x.levelmap))},
                {"lmin", json::Number(x.lmin)}, {"lmax", json::Number(x.lmax)},
                {"atmsmap", json::String(AtmMapName(x.atmsmap))}, {"amin", json::Number(x.amin)},
                {"amax", json::Number(x.amax)},
                {"tex", p.texture.empty() ? json::Null() : json::String("texture:" + p.texture)}});
}

std::string Airframe(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    std::vector<std::string> lift;
    for (const LiftSample &l : m.lift_samples)
        lift.push_back(Obj({{"aoa_deg", json::Number(l.aoa_deg)}, {"cl", json::Number(l.cl)}}));
    return Obj({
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
        {"lift", m.has_lift ? json::Array(lift) : json::Null()},
        {"transponder", json::Bool(s.transponder)},
        {"nav_radios", json::Integer(s.nav_radios)},
        {"attitude_mode", json::String(AttitudeModeWord(s.attitude_mode))},
    });
}

std::string Flame(const FlameRow &r, bool lamp) {
    const vbench::Exhaust &x = r.exhaust;
    return Obj({{"flame", json::Integer(r.index)}, {lamp ? "colour" : "on", json::String(r.label)},
                {"thruster", RefJson("thruster", x.thruster)}, {"pos", json::Vector(x.pos)}, {"dir", json::Vector(x.dir)},
                {"lscale", json::Number(x.lscale)}, {"wscale", json::Number(x.wscale)},
                {"texture", x.texture.empty() ? json::Null() : json::String(x.texture)}});
}

// Lamps and flames in the order they were made, as before the split into two lists.
void Flames(const InspectModel &m, std::vector<std::string> &lamps, std::vector<std::string> &flames) {
    std::vector<const FlameRow *> by_index(m.lamps.size() + m.flames.size(), nullptr);
    std::vector<bool> is_lamp(by_index.size(), false);
    for (const FlameRow &r : m.lamps)
        if (r.index >= 0 && r.index < (int)by_index.size()) by_index[r.index] = &r, is_lamp[r.index] = true;
    for (const FlameRow &r : m.flames)
        if (r.index >= 0 && r.index < (int)by_index.size()) by_index[r.index] = &r;
    for (size_t i = 0; i < by_index.size(); i++)
        if (by_index[i]) (is_lamp[i] ? lamps : flames).push_back(Flame(*by_index[i], is_lamp[i]));
}

std::string DerivedJson(const Derived &d) {
    return Obj({
        {"gravity", json::Number(GRAVITY)},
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
}

std::string Groups(const std::vector<UINT> &groups) {
    std::vector<std::string> items;
    for (UINT g : groups) items.push_back(json::Integer(g));
    return json::Array(items);
}

// {"seq":0,"component":1} for a sequence of the older releases, {"anim":0,...} for an
// animation of the current ones.
std::string UseJson(const AnimationUse &u) {
    return Obj({{u.current ? "anim" : "seq", json::Integer(u.anim)}, {"component", json::Integer(u.component)}});
}

std::string CurrentAnimation(const vbench::Animation &a, size_t index) {
    std::vector<std::string> comps;
    for (const vbench::AnimationComponent &c : a.components) {
        JsonMembers members{{"mesh", json::Integer(c.mesh)},       {"grp", Groups(c.groups)},
                            {"state0", json::Number(c.state0)},    {"state1", json::Number(c.state1)},
                            {"transform", json::String(TransformTypeName(c.type))}};
        if (c.type == MGROUP_TRANSFORM::ROTATE)
            members.insert(members.end(), {{"ref", json::Vector(c.ref)}, {"axis", json::Vector(c.axis)},
                                           {"angle", json::Number(c.angle)}});
        members.push_back({"parent", c.parent == vbench::NO_INDEX ? json::Null() : json::Integer(c.parent)});
        comps.push_back(Obj(members));
    }
    return Obj({{"anim", json::Integer(index)}, {"initial_state", json::Number(a.initial_state)},
                {"state", json::Number(a.state)}, {"components", json::Array(comps)}});
}

std::string MeshJson(const MeshRow &r) {
    const vbench::Mesh &me = r.mesh;
    JsonMembers members{{"name", json::String(me.name)},
                        {"offset", me.has_offset ? json::Vector(me.offset) : json::Null()},
                        {"loaded", json::Bool(me.loaded)}};
    if (me.loaded) {
        std::vector<std::string> groups, missing;
        for (const MeshGroupRow &g : r.groups) {
            std::vector<std::string> uses;
            for (const AnimationUse &u : g.moved_by) uses.push_back(UseJson(u));
            groups.push_back(Obj({{"group", json::Integer(g.index)},
                                  {"label", g.group.label.empty() ? json::Null() : json::String(g.group.label)},
                                  {"file_group", json::Integer(g.group.file_group)},
                                  {"vertices", json::Integer(g.group.vertices)},
                                  {"triangles", json::Integer(g.group.triangles)}, {"lo", json::Vector(g.group.lo)},
                                  {"hi", json::Vector(g.group.hi)}, {"moved_by", json::Array(uses)}}));
        }
        for (const auto &miss : r.missing)
            missing.push_back(Obj({{"by", UseJson(miss.first)}, {"group", json::Integer(miss.second)}}));
        members.insert(members.end(), {{"file", json::String(me.file)},
                                       {"triangles", json::Integer(r.triangles)},
                                       {"lo", json::Vector(me.lo)},
                                       {"hi", json::Vector(me.hi)},
                                       {"groups", json::Array(groups)},
                                       {"missing_groups", json::Array(missing)}});
    }
    return Obj(members);
}

}  // namespace

void PrintInspectJson(const InspectModel &m, std::FILE *out) {
    const vbench::VesselState &s = m.vessel;
    std::vector<std::string> tanks, thrusters, groups, lamps, flames, streams, anims, current, ports, touchdown, meshes;
    for (const TankRow &r : m.tanks)
        tanks.push_back(Obj({{"id", RefJson("tank", r.index)}, {"max_mass", json::Number(r.tank.max_mass)},
                             {"mass", json::Number(r.tank.mass)}, {"efficiency", json::Number(r.efficiency)}}));
    for (const ThrusterRow &r : m.thrusters) {
        const vbench::Thruster &t = r.thruster;
        thrusters.push_back(Obj({{"id", RefJson("thruster", r.index)}, {"pos", json::Vector(r.place.pos)},
                                 {"dir", json::Vector(r.place.dir)}, {"max0", json::Number(t.max0)},
                                 {"tank", RefJson("tank", r.feed.tank)}, {"isp", json::Number(r.feed.isp)},
                                 {"isp_ref", json::Number(r.place.isp_ref)}, {"p_ref", json::Number(r.place.p_ref)},
                                 {"groups", json::String(r.groups)}}));
    }
    for (const GroupRow &g : m.groups) {
        std::vector<std::string> members;
        for (int t : g.thrusters) members.push_back(RefJson("thruster", t));
        groups.push_back(Obj({{"id", RefJson("group", g.index)}, {"type", json::Integer(g.type)},
                              {"name", json::String(g.name)}, {"thrusters", json::Array(members)},
                              {"force", json::Vector(g.force)}, {"torque", json::Vector(g.torque)},
                              {"pushes", json::Bool(g.pushes)}, {"turns", json::Bool(g.turns)}}));
    }
    Flames(m, lamps, flames);
    for (const StreamRow &r : m.streams)
        streams.push_back(Obj({{"id", RefJson("stream", r.index)}, {"on", json::String(r.label)},
                               {"thruster", RefJson("thruster", r.stream.thruster)}, {"pos", json::Vector(r.stream.pos)},
                               {"spec", r.stream.has_spec ? SpecJson(r.stream) : json::Null()}}));
    for (size_t a = 0; a < s.anims.size(); a++) {
        std::vector<std::string> comps;
        for (const vbench::AnimComponent &c : s.anims[a].components) {
            comps.push_back(Obj({{"grp", Groups(c.groups)}, {"state0", json::Number(c.state0)},
                                 {"state1", json::Number(c.state1)}, {"ref", json::Vector(c.ref)},
                                 {"axis", json::Vector(c.axis)}, {"angle", json::Number(c.angle)},
                                 {"nmesh", json::Integer(c.nmesh)}, {"ngrp", json::Integer(c.ngrp)},
                                 {"transform", json::String(TransformName(c.transform))}}));
        }
        anims.push_back(Obj({{"seq", json::Integer(a)}, {"default_state", json::Number(s.anims[a].default_state)},
                             {"state", json::Number(s.anims[a].state)}, {"components", json::Array(comps)}}));
    }
    for (size_t a = 0; a < s.animations.size(); a++) current.push_back(CurrentAnimation(s.animations[a], a));
    for (size_t p = 0; p < s.ports.size(); p++) {
        const vbench::DockPort &d = s.ports[p];
        ports.push_back(Obj({{"port", json::Integer(p)}, {"pos", json::Vector(d.pos)}, {"dir", json::Vector(d.dir)},
                             {"rot", json::Vector(d.rot)},
                             {"docked_to", d.other.empty() ? json::Null() : json::String(d.other)}}));
    }
    for (const VECTOR3 &p : s.touchdown) touchdown.push_back(json::Vector(p));
    for (const MeshRow &r : m.meshes) meshes.push_back(MeshJson(r));

    std::string doc = Obj({
        {"class", json::String(s.class_name)},
        {"module", json::String(s.module)},
        {"module_path", json::String(m.module_path)},
        {"config", json::String(m.config_path)},
        {"interface", json::String(m.current_interface ? "current" : "legacy")},
        {"airframe", Airframe(m)},
        {"tanks", json::Array(tanks)},
        {"thrusters", json::Array(thrusters)},
        {"groups", json::Array(groups)},
        {"lamps", json::Array(lamps)},
        {"flames", json::Array(flames)},
        {"streams", json::Array(streams)},
        {"animations", json::Array(anims)},
        {"current_animations", json::Array(current)},
        {"docking_ports", json::Array(ports)},
        {"touchdown", json::Array(touchdown)},
        {"meshes", json::Array(meshes)},
        {"derived", DerivedJson(m.derived)},
    });
    doc += '\n';
    std::fwrite(doc.data(), 1, doc.size(), out);
}

}  // namespace vbcli
