// The inspect model as aligned text for people.
#include "inspect_model.h"
#include "text_table.h"
#include "vessel_parts.h"

namespace vbcli {

namespace {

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

std::string Lift(const InspectModel &m) {
    if (!m.has_lift) return "none registered";
    std::string out = "registered; CL";
    bool first = true;
    for (const LiftSample &l : m.lift_samples) {
        out += std::string(first ? " " : ", ") + Approx(l.aoa_deg) + " deg: " + Approx(l.cl, 4);
        first = false;
    }
    return out;
}

std::string Count(const char *what, size_t n) { return std::string(what) + " (" + std::to_string(n) + ")"; }

std::string GroupList(const std::vector<UINT> &groups) {
    std::string out;
    for (UINT g : groups) out += (out.empty() ? "" : " ") + std::to_string(g);
    return out.empty() ? "-" : out;
}

// "sequence 0" (RegisterAnimSequence) or "animation 1" (CreateAnimation), with the component.
std::string UseName(const AnimationUse &u, bool component) {
    return std::string(u.current ? "animation " : "sequence ") + std::to_string(u.anim) +
           (component ? " component " + std::to_string(u.component) : "");
}

std::string MovedBy(const std::vector<AnimationUse> &uses) {
    std::string out;
    for (const AnimationUse &u : uses) out += (out.empty() ? "" : ", ") + UseName(u, false);
    return out.empty() ? "-" : out;
}

std::string Range(const VECTOR3 &lo, const VECTOR3 &hi) {
    const char *axis[] = {"x", "y", "z"};
    std::string out;
    for (int k = 0; k < 3; k++)
        out += std::string(k ? ", " : "") + axis[k] + " " + Num(lo.data[k]) + " to " + Num(hi.data[k]);
    return out + " m";
}

class TextPrinter {
public:
    TextPrinter(const InspectModel &m, std::FILE *out) : m_(m), s_(m.vessel), out_(out) {}

    void Print() {
        std::fprintf(out_, "%s: class %s, module %s (%s), configuration %s\n", s_.name.c_str(), s_.class_name.c_str(),
                     s_.module.c_str(), m_.module_path.c_str(), m_.config_path.c_str());
        Airframe();
        Tanks();
        Thrusters();
        Groups();
        Lamps();
        Flames();
        Streams();
        Animations();
        CurrentAnimations();
        Ports();
        Touchdown();
        Meshes();
        DerivedFigures();
    }

private:
    void Heading(const std::string &title) { std::fprintf(out_, "\n%s\n", title.c_str()); }

    void Airframe() {
        Heading("airframe");
        FieldList air;
        air.Add("size", Num(s_.size) + " m");
        air.Add("empty mass", Num(s_.empty_mass) + " kg");
        air.Add("drag coefficients",
                "+z " + Num(s_.cw[0]) + ", -z " + Num(s_.cw[1]) + ", x " + Num(s_.cw[2]) + ", y " + Num(s_.cw[3]));
        air.Add("wing aspect ratio", Num(s_.wing_aspect));
        air.Add("wing effectiveness", Num(s_.wing_effectiveness));
        air.Add("cross sections", Vec(s_.cross_sections) + " m2");
        air.Add("inertia per unit mass", Vec(s_.pmi) + " m2");
        air.Add("rotational drag", Vec(s_.rot_drag));
        air.Add("ground friction", Num(s_.mu_lng) + " longitudinal, " + Num(s_.mu_lat) + " lateral");
        air.Add("trim scale", Num(s_.trim_scale));
        air.Add("camera offset", Vec(s_.camera_offset) + " m");
        air.Add("lift coefficient", Lift(m_));
        air.Add("transponder", s_.transponder ? "on" : "off");
        air.Add("navigation radios", std::to_string(s_.nav_radios));
        air.Add("attitude mode", AttitudeModeName(s_.attitude_mode));
        air.Print(out_);
    }

    void Tanks() {
        Heading(Count("tanks", m_.tanks.size()));
        TextTable t({"tank", "capacity [kg]", "mass [kg]", "efficiency", "thrusters fed"});
        for (const TankRow &r : m_.tanks)
            t.Row({Ref("tank", r.index), Num(r.tank.max_mass), Num(r.tank.mass), Num(r.efficiency),
                   std::to_string(r.feeds)});
        t.Print(out_);
    }

    void Thrusters() {
        Heading(Count("thrusters", m_.thrusters.size()));
        TextTable th({"thruster", "pos x", "y", "z", "dir x", "y", "z", "rating [N]", "tank", "isp [m/s]", "groups"});
        for (const ThrusterRow &r : m_.thrusters) {
            const vbench::Thruster &t = r.thruster;
            std::vector<std::string> row{Ref("thruster", r.index)};
            th.AddVector(row, r.place.pos);
            th.AddVector(row, r.place.dir);
            row.push_back(Num(t.max0));
            row.push_back(Ref("tank", r.feed.tank));
            row.push_back(Num(r.feed.isp));
            row.push_back(r.groups.empty() ? "-" : r.groups);
            th.Row(row);
        }
        th.Print(out_);
    }

    void Groups() {
        Heading(Count("thruster groups", m_.groups.size()) + ", at full level; torque about the origin");
        TextTable gr({"group", "type", "name", "thrusters", "force x [N]", "y", "z", "torque x [N m]", "y", "z"});
        for (const GroupRow &g : m_.groups) {
            std::vector<std::string> row{Ref("group", g.index), std::to_string(g.type), g.name, Members(g.thrusters)};
            // sums of many terms: shown to nine digits, exact in --json
            for (const VECTOR3 *v : {&g.force, &g.torque})
                for (double c : v->data) row.push_back(Approx(c, 9));
            gr.Row(row);
        }
        gr.Print(out_);
    }

    void FlameTable(const std::vector<FlameRow> &rows, bool lamps) {
        TextTable t({lamps ? "colour" : "flame", lamps ? "flame" : "on", "thruster", "pos x", "y", "z", "dir x", "y", "z",
                     "length", "width", "texture"});
        for (const FlameRow &r : rows) {
            const vbench::Exhaust &x = r.exhaust;
            std::vector<std::string> row{lamps ? r.label : std::to_string(r.index), lamps ? std::to_string(r.index) : r.label,
                                         Ref("thruster", x.thruster)};
            t.AddVector(row, x.pos);
            t.AddVector(row, x.dir);
            row.push_back(Num(x.lscale));
            row.push_back(Num(x.wscale));
            row.push_back(lamps || !x.texture.empty() ? x.texture : "default");
            t.Row(row);
        }
        t.Print(out_);
    }

    void Lamps() {
        Heading(Count("lamps", m_.lamps.size()));
        FlameTable(m_.lamps, true);
    }

    void Flames() {
        Heading(Count("flames", m_.flames.size()));
        FlameTable(m_.flames, false);
    }

    void Streams() {
        Heading(Count("particle streams", m_.streams.size()));
        TextTable st({"stream", "on", "thruster", "pos x", "y", "z", "record"});
        for (const StreamRow &r : m_.streams) {
            std::vector<std::string> row{Ref("stream", r.index), r.label, Ref("thruster", r.stream.thruster)};
            st.AddVector(row, r.stream.pos);
            row.push_back(RecordName(r.record));
            st.Row(row);
        }
        st.Print(out_);
        if (m_.records.empty()) return;
        std::fprintf(out_, "  records\n");
        TextTable rec({"record", "flags", "srcsize", "srcrate", "v0", "srcspread", "lifetime", "growthrate", "atmslowdown",
                       "ltype", "levelmap", "lmin", "lmax", "atmsmap", "amin", "amax", "tex"});
        for (size_t r = 0; r < m_.records.size(); r++) {
            const vbench::ParticleStream &p = m_.records[r];
            const PARTICLESTREAMSPEC &x = p.spec;
            rec.Row({RecordName((int)r), std::to_string(x.flags), Num(x.srcsize), Num(x.srcrate), Num(x.v0),
                     Num(x.srcspread), Num(x.lifetime), Num(x.growthrate), Num(x.atmslowdown), LightingName(x.ltype),
                     LevelMapName(x.levelmap), Num(x.lmin), Num(x.lmax), AtmMapName(x.atmsmap), Num(x.amin), Num(x.amax),
                     p.texture.empty() ? "default" : p.texture});
        }
        rec.Print(out_, 4);
    }

    void Animations() {
        Heading(Count("animations", s_.anims.size()));
        TextTable an({"seq", "default", "state", "component", "mesh groups", "states", "ref x", "y", "z", "axis x", "y",
                      "z", "angle [deg]", "transform", "mesh", "group"});
        for (size_t a = 0; a < s_.anims.size(); a++) {
            const vbench::AnimSequence &seq = s_.anims[a];
            if (seq.components.empty()) an.Row({std::to_string(a), Num(seq.default_state), Num(seq.state), "-"});
            for (size_t c = 0; c < seq.components.size(); c++) {
                const vbench::AnimComponent &comp = seq.components[c];
                std::vector<std::string> row{c == 0 ? std::to_string(a) : "", c == 0 ? Num(seq.default_state) : "",
                                             c == 0 ? Num(seq.state) : "", std::to_string(c), GroupList(comp.groups),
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
        an.Print(out_);
    }

    // The animations that the current releases draw (CreateAnimation); the table above
    // holds the older releases' sequences.
    void CurrentAnimations() {
        Heading(Count("current animations", s_.animations.size()) + ", which the current releases draw");
        if (s_.animations.empty() && !m_.current_interface) {
            std::fprintf(out_, "  none: set up as the older releases do (--interface legacy), which draw only the sequences\n"
                               "  above; --interface current sets the vessel up as the current releases do\n");
            return;
        }
        TextTable an({"anim", "initial", "state", "component", "mesh", "mesh groups", "states", "transform", "ref x", "y",
                      "z", "axis x", "y", "z", "angle [deg]", "parent"});
        for (size_t a = 0; a < s_.animations.size(); a++) {
            const vbench::Animation &anim = s_.animations[a];
            if (anim.components.empty()) an.Row({std::to_string(a), Num(anim.initial_state), Num(anim.state), "-"});
            for (size_t c = 0; c < anim.components.size(); c++) {
                const vbench::AnimationComponent &comp = anim.components[c];
                std::vector<std::string> row{c == 0 ? std::to_string(a) : "", c == 0 ? Num(anim.initial_state) : "",
                                             c == 0 ? Num(anim.state) : "", std::to_string(c), std::to_string(comp.mesh),
                                             GroupList(comp.groups), Num(comp.state0) + " to " + Num(comp.state1),
                                             TransformTypeName(comp.type)};
                if (comp.type == MGROUP_TRANSFORM::ROTATE) {
                    an.AddVector(row, comp.ref);
                    an.AddVector(row, comp.axis);
                    row.push_back(Approx(comp.angle * 180 / PI, 6));
                } else {
                    row.insert(row.end(), 7, "-");
                }
                row.push_back(comp.parent == vbench::NO_INDEX ? "-" : std::to_string(comp.parent));
                an.Row(row);
            }
        }
        an.Print(out_);
    }

    void Ports() {
        Heading(Count("docking ports", s_.ports.size()));
        TextTable ports({"port", "pos x", "y", "z", "approach x", "y", "z", "alignment x", "y", "z", "docked to"});
        for (size_t p = 0; p < s_.ports.size(); p++) {
            const vbench::DockPort &d = s_.ports[p];
            std::vector<std::string> row{std::to_string(p)};
            ports.AddVector(row, d.pos);
            ports.AddVector(row, d.dir);
            ports.AddVector(row, d.rot);
            row.push_back(d.other.empty() ? "-" : d.other + " port " + std::to_string(d.other_port));
            ports.Row(row);
        }
        ports.Print(out_);
    }

    void Touchdown() {
        Heading(Count("touchdown points", s_.touchdown.size()));
        TextTable td({"point", "x", "y", "z"});
        for (size_t i = 0; i < s_.touchdown.size(); i++) {
            std::vector<std::string> row{std::to_string(i + 1)};
            td.AddVector(row, s_.touchdown[i]);
            td.Row(row);
        }
        td.Print(out_);
    }

    void Meshes() {
        Heading(Count("meshes", s_.meshes.size()));
        TextTable me({"mesh", "name", "offset"});
        for (size_t i = 0; i < s_.meshes.size(); i++)
            me.Row({std::to_string(i), s_.meshes[i].name, s_.meshes[i].has_offset ? Vec(s_.meshes[i].offset) : "none"});
        me.Print(out_);
        for (const MeshRow &r : m_.meshes) MeshGroups(r);
    }

    // A mesh's groups as the simulator numbers them, in the mesh's own frame, and the
    // animations that move each.
    void MeshGroups(const MeshRow &r) {
        const vbench::Mesh &mesh = r.mesh;
        if (!mesh.loaded) {
            Heading("mesh " + std::to_string(r.index) + ": not loaded (a null handle): the vessel shows nothing of it");
            return;
        }
        Heading("mesh " + std::to_string(r.index) + " (" + mesh.name + "): " + std::to_string(r.groups.size()) + " groups, " +
                std::to_string(r.triangles) + " triangles, from " + mesh.file);
        FieldList box;
        box.Add("bounding box", Range(mesh.lo, mesh.hi) + (mesh.has_offset ? ", before its offset" : ""));
        box.Print(out_);
        TextTable gr({"group", "label", "in file", "vertices", "triangles", "lo x", "y", "z", "hi x", "y", "z", "moved by"});
        for (const MeshGroupRow &g : r.groups) {
            std::vector<std::string> row{std::to_string(g.index), g.group.label.empty() ? "-" : g.group.label,
                                         std::to_string(g.group.file_group), std::to_string(g.group.vertices),
                                         std::to_string(g.group.triangles)};
            gr.AddVector(row, g.group.lo);
            gr.AddVector(row, g.group.hi);
            row.push_back(MovedBy(g.moved_by));
            gr.Row(row);
        }
        gr.Print(out_);
        for (const auto &miss : r.missing)
            std::fprintf(out_, "  %s moves group %u, which the mesh does not have: nothing moves\n",
                         UseName(miss.first, true).c_str(), miss.second);
    }

    void DerivedFigures() {
        const Derived &d = m_.derived;
        Heading("derived");
        FieldList der;
        der.Add("mass with full tanks", Approx(d.full_mass, 7) + " kg (empty " + Num(s_.empty_mass) + " + tanks " +
                                            Num(d.tank_capacity) + ")");
        der.Add("weight at " + Num(GRAVITY) + " m/s2", Approx(d.weight, 7) + " N");
        der.Add("hover thrust / weight", d.has_hover ? Approx(d.hover_thrust, 7) + " N up / " + Approx(d.weight, 7) +
                                                           " N = " + Approx(d.hover_thrust / d.weight, 4)
                                                     : "no hover group");
        der.Add("main engine acceleration",
                d.has_main ? Approx(d.main_thrust / d.full_mass, 4) + " m/s2 (" +
                                 Approx(d.main_thrust / d.full_mass / GRAVITY, 4) + " g) with full tanks"
                           : "no main group");
        der.Add("attitude groups, torque only", Words(d.attitude_pure));
        der.Add("attitude groups that also push", Words(d.attitude_pushing));
        der.Add("translation groups, force only", Words(d.translation_pure));
        der.Add("translation groups that also turn", Words(d.translation_turning));
        der.Print(out_);
    }

    const InspectModel &m_;
    const vbench::VesselState &s_;
    std::FILE *out_;
};

}  // namespace

void PrintInspectText(const InspectModel &m, std::FILE *out) { TextPrinter(m, out).Print(); }

}  // namespace vbcli
