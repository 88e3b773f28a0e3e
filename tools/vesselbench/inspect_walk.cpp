/*
 * Turns the inspect model into an ordered series of titles, field lists and tables, and hands each
 * to an InspectPrinter, so that the choice and order of content is made once for text and JSON.
 * Section functions build rows of typed values; a value keeps the exact figure or handle and may
 * also carry words for the text. Flags on fields, columns and tables say which output shows them.
 * Cells are matched to columns by position alone, so a change to a table's columns needs the same
 * change in its rows and in any order or group index. WalkInspect fixes the sequence of sections.
 */
#include "inspect_walk.h"

#include <algorithm>
#include <cmath>

#include "text_table.h"
#include "vessel_parts.h"

namespace vbcli {

namespace {

typedef InspectValue Value;
typedef InspectField Field;
typedef InspectColumn Column;
// One row's values, in the order of the table's columns, hidden ones included.
typedef std::vector<Value> Cells;

// Makes headings such as "tanks (4)".
std::string Count(const char *what, size_t n) { return std::string(what) + " (" + std::to_string(n) + ")"; }

std::string Words(const std::vector<std::string> &w) {
    if (w.empty()) return "none";
    std::string out;
    for (size_t i = 0; i < w.size(); i++) out += (i ? " " : "") + w[i];
    return out;
}

// The list keeps the strings as separate items, while the text shows them joined by spaces, or
// "none" when there are none.
Value Strings(const std::vector<std::string> &v) {
    std::vector<Value> items;
    for (const std::string &s : v) items.push_back(String(s));
    return List(items).Says(Words(v));
}

// No words are set here, so the text joins the numbers with the list's separator and shows "-" for
// an empty list.
Value Groups(const std::vector<UINT> &groups) {
    std::vector<Value> items;
    for (UINT g : groups) items.push_back(Integer(g));
    return List(items);
}

// The thrusters of a group: handles in JSON, their numbers in the text.
Value Members(const std::vector<int> &thrusters) {
    std::vector<Value> items;
    std::string text;
    // Thruster indexes count from 0 and the text's numbers from 1: thrusters 0 and 1 read "1 2".
    for (int t : thrusters) {
        items.push_back(Handle("thruster", t));
        text += (text.empty() ? "" : " ") + std::to_string(t + 1);
    }
    return List(items).Says(text.empty() ? "-" : text);
}

// Builds one phrase from the samples: the first follows "CL" after a space and the others after a
// comma, each as angle, then coefficient to four digits.
std::string LiftWords(const InspectModel &m) {
    if (!m.has_lift) return "none registered";
    std::string out = "registered; CL";
    bool first = true;
    for (const LiftSample &l : m.lift_samples) {
        out += std::string(first ? " " : ", ") + Approx(l.aoa_deg) + " deg: " + Approx(l.cl, 4);
        first = false;
    }
    return out;
}

// Pairs the two corners axis by axis, as in "x -2 to 2, y -1 to 3, z -5 to 5 m"; the unit is
// written once at the end.
std::string Range(const VECTOR3 &lo, const VECTOR3 &hi) {
    const char *axis[] = {"x", "y", "z"};
    std::string out;
    for (int k = 0; k < 3; k++)
        out += std::string(k ? ", " : "") + axis[k] + " " + Num(lo.data[k]) + " to " + Num(hi.data[k]);
    return out + " m";
}

// "sequence 0" (RegisterAnimSequence) or "animation 1" (CreateAnimation), with the component.
std::string UseName(const AnimationUse &u, bool component) {
    return std::string(u.current ? "animation " : "sequence ") + std::to_string(u.anim) +
           (component ? " component " + std::to_string(u.component) : "");
}

// {"seq":0,"component":1} for a sequence of the older releases, {"anim":0,...} for an
// animation of the current ones.
Value Use(const AnimationUse &u) {
    // The key itself tells the two kinds of animation apart, since both number from 0. The labels
    // are empty because the text comes from UseName.
    return Object({{"", u.current ? "anim" : "seq", Integer(u.anim)}, {"", "component", Integer(u.component)}})
        .Says(UseName(u, true));
}

// The text leaves out the component to stay short, so two uses by different components of one
// animation name that animation twice; the items tell them apart.
Value MovedBy(const std::vector<AnimationUse> &uses) {
    std::vector<Value> items;
    std::string text;
    for (const AnimationUse &u : uses) {
        items.push_back(Use(u));
        text += (text.empty() ? "" : ", ") + UseName(u, false);
    }
    return List(items).Says(text.empty() ? "-" : text);
}

// The value stays in radians and only the words are in degrees, so an angle of PI / 2 is shown as
// 90 under the heading "angle [deg]".
Value Angle(double radians) { return Number(radians).Says(Approx(radians * 180 / PI, 6)); }

// A span for reading, such as "0 to 0.5". The tables that use it carry the two ends again as
// separate JSON-only numbers.
Value States(double from, double to) { return String(Num(from) + " to " + Num(to)); }

// Sets only the heading, key and columns. The other settings, such as inner, lines or group_by,
// keep their defaults until the caller changes them.
InspectTable Table(const std::string &heading, const std::string &key, std::vector<Column> columns) {
    InspectTable t;
    t.heading = heading;
    t.key = key;
    t.columns = std::move(columns);
    return t;
}

// Nothing checks the cells against a table's columns here: there must be one for each column, in
// the same order.
InspectRow Row(Cells cells) {
    InspectRow r;
    r.cells = std::move(cells);
    return r;
}

// ---------------------------------------------------------------- sections

std::vector<Field> TitleFields(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    // The name has an empty label, so the text puts it first with a colon. The text folds the
    // module's path into the module's words, while JSON gets it under a key of its own.
    return {
        {"", "name", String(s.name), IN_TEXT},
        {"class", "class", String(s.class_name)},
        {"module", "module", String(s.module).Says(s.module + " (" + m.module_path + ")")},
        {"", "module_path", String(m.module_path), IN_JSON},
        {"configuration", "config", String(m.config_path)},
        {"", "interface", String(m.current_interface ? "current" : "legacy"), IN_JSON},
    };
}

// What only a class file sets, shown where it differs from the simulator's own value, so
// that a class whose file sets none of it reads as before.
void ClassFileFields(const vbench::VesselState &s, std::vector<Field> &fields) {
    // A transponder step is mentioned only while the transponder is on and the step is not 0.
    if (s.transponder && s.xpdr != 0) fields.push_back({"transponder step", "xpdr", Integer(s.xpdr)});
    if (s.clip_radius != 0) fields.push_back({"clip radius", "clip_radius", Number(s.clip_radius, " m")});
    if (s.gravity_gradient_damping != 0)
        fields.push_back({"gravity-gradient damping", "gravity_gradient_damping", Number(s.gravity_gradient_damping)});
    // White, 1 in each channel, counts as the value not set; one differing channel brings in the
    // whole vector.
    if (s.albedo.x != 1 || s.albedo.y != 1 || s.albedo.z != 1)
        fields.push_back({"albedo", "albedo", Vector(s.albedo)});
    // The field is added only when focus is off, so where it appears it reads "not allowed".
    if (!s.enable_focus) fields.push_back({"focus", "enable_focus", Bool(s.enable_focus, "allowed", "not allowed")});
    if (!s.help.empty()) fields.push_back({"help", "help", String(s.help)});
}

std::vector<Field> AirframeFields(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    // These objects are for JSON. Without a lift function the field below takes None instead, and
    // in both cases LiftWords supplies the text.
    std::vector<Value> lift;
    for (const LiftSample &l : m.lift_samples)
        lift.push_back(Object({{"", "aoa_deg", Number(l.aoa_deg)}, {"", "cl", Number(l.cl)}}));
    // The four drag coefficients are stored as +z, -z, x, y, and the words repeat that order.
    // Paired values such as friction and the moment scales are also lists, with words that say
    // which is which.
    std::vector<Field> fields = {
        {"size", "size", Number(s.size, " m")},
        {"empty mass", "empty_mass", Number(s.empty_mass, " kg")},
        {"drag coefficients", "cw",
         List({Number(s.cw[0]), Number(s.cw[1]), Number(s.cw[2]), Number(s.cw[3])})
             .Says("+z " + Num(s.cw[0]) + ", -z " + Num(s.cw[1]) + ", x " + Num(s.cw[2]) + ", y " + Num(s.cw[3]))},
        {"wing aspect ratio", "wing_aspect", Number(s.wing_aspect)},
        {"wing effectiveness", "wing_effectiveness", Number(s.wing_effectiveness)},
        {"cross sections", "cross_sections", Vector(s.cross_sections, " m2")},
        {"inertia per unit mass", "pmi", Vector(s.pmi, " m2")},
        {"rotational drag", "rot_drag", Vector(s.rot_drag)},
        {"ground friction", "friction",
         List({Number(s.mu_lng), Number(s.mu_lat)}).Says(Num(s.mu_lng) + " longitudinal, " + Num(s.mu_lat) + " lateral")},
        {"trim scale", "trim_scale", Number(s.trim_scale)},
        {"moment scales", "moment_scales",
         List({Number(s.pitch_moment_scale), Number(s.yaw_moment_scale)})
             .Says("pitch " + Num(s.pitch_moment_scale) + ", yaw " + Num(s.yaw_moment_scale))},
        {"COG elevation", "cog_elev", Number(s.cog_elev, " m")},
        {"camera offset", "camera_offset", Vector(s.camera_offset, " m")},
        {"lift coefficient", "lift", (m.has_lift ? List(lift) : None()).Says(LiftWords(m))},
        {"transponder", "transponder", Bool(s.transponder, "on", "off")},
        {"navigation radios", "nav_radios", Integer(s.nav_radios)},
        {"attitude mode", "attitude_mode", String(AttitudeModeWord(s.attitude_mode)).Says(AttitudeModeName(s.attitude_mode))},
    };
    // These optional fields go last, so the fixed part of the list keeps its order whether or not
    // any are added.
    ClassFileFields(s, fields);
    return fields;
}

InspectTable Tanks(const InspectModel &m) {
    InspectTable t = Table(Count("tanks", m.tanks.size()), "tanks",
                           {{"tank", "id"}, {"capacity [kg]", "max_mass"}, {"mass [kg]", "mass"},
                            {"efficiency", "efficiency"}, {"thrusters fed", "feeds"}});
    // The handle comes from the row's own index, not from its place in the list, so that it names
    // the same tank as a thruster's "tank" cell.
    for (const TankRow &r : m.tanks)
        t.rows.push_back(Row({Handle("tank", r.index), Number(r.tank.max_mass), Number(r.tank.mass),
                              Number(r.efficiency), Integer(r.feeds)}));
    return t;
}

InspectTable Thrusters(const InspectModel &m) {
    // A label that ends in "x" with the true flag marks a vector: one cell here, three columns in
    // the text. Columns with an empty label are for JSON alone but still take a cell in each row.
    InspectTable t = Table(Count("thrusters", m.thrusters.size()), "thrusters",
                           {{"thruster", "id"}, {"pos x", "pos", IN_BOTH, true}, {"dir x", "dir", IN_BOTH, true},
                            {"rating [N]", "max0"}, {"tank", "tank"}, {"isp [m/s]", "isp"}, {"", "isp_ref", IN_JSON},
                            {"", "p_ref", IN_JSON}, {"groups", "groups"}});
    // A thruster in no group keeps an empty string as its value and shows "-" in the text, where
    // an empty cell would look like an omission.
    for (const ThrusterRow &r : m.thrusters)
        t.rows.push_back(Row({Handle("thruster", r.index), Vector(r.place.pos), Vector(r.place.dir),
                              Number(r.thruster.max0), Handle("tank", r.feed.tank), Number(r.feed.isp),
                              Number(r.place.isp_ref), Number(r.place.p_ref),
                              r.groups.empty() ? String("").Says("-") : String(r.groups)}));
    return t;
}

InspectTable Groups(const InspectModel &m) {
    // The heading states the terms on which the sums were taken, without which force and torque
    // could not be compared with the thrusters' ratings.
    InspectTable t = Table(Count("thruster groups", m.groups.size()) + ", at full level; torque about the origin", "groups",
                           {{"group", "id"}, {"type", "type"}, {"name", "name"}, {"thrusters", "thrusters"},
                            {"force x [N]", "force", IN_BOTH, true}, {"torque x [N m]", "torque", IN_BOTH, true},
                            {"", "pushes", IN_JSON}, {"", "turns", IN_JSON}});
    // sums of many terms: shown to nine digits, exact in JSON
    for (const GroupRow &g : m.groups)
        t.rows.push_back(Row({Handle("group", g.index), Integer(g.type), String(g.name), Members(g.thrusters),
                              Vector(g.force, "", 9), Vector(g.torque, "", 9), Bool(g.pushes, "pushes", "-"),
                              Bool(g.turns, "turns", "-")}));
    return t;
}

// Lamps and flames in the order they were made; the text lists the lamps by colour.
InspectTable Flames(const std::vector<FlameRow> &rows, bool lamps) {
    // The same word serves as label and key: the second column is "colour" for lamps and "on" for
    // flames, and both are filled from the row's label.
    const char *label = lamps ? "colour" : "on";
    InspectTable t = Table(Count(lamps ? "lamps" : "flames", rows.size()), lamps ? "lamps" : "flames",
                           {{"flame", "flame"}, {label, label}, {"thruster", "thruster"}, {"pos x", "pos", IN_BOTH, true},
                            {"dir x", "dir", IN_BOTH, true}, {"length", "lscale"}, {"width", "wscale"},
                            {"texture", "texture"}});
    if (lamps) {
        // The text puts the colour before the flame number. The numbers index the column list
        // above, so inserting a column means renumbering them.
        t.text_order = {1, 0, 2, 3, 4, 5, 6, 7};
        // This is also an index into the columns, not a place in text_order: 1 is the colour. Rows
        // of one colour then come together in the text, with the order of making kept inside each
        // colour.
        t.group_by = 1;
    }
    // Sorting pointers leaves the caller's rows untouched and copies none of them. They stay valid
    // because rows outlives this function's use of them.
    std::vector<const FlameRow *> made;
    for (const FlameRow &r : rows) made.push_back(&r);
    std::stable_sort(made.begin(), made.end(), [](const FlameRow *a, const FlameRow *b) { return a->index < b->index; });
    for (const FlameRow *r : made) {
        const vbench::Exhaust &x = r->exhaust;
        // An empty texture name becomes a null value; the text shows nothing for a lamp and
        // "default" for a flame.
        t.rows.push_back(Row({Integer(r->index), String(r->label), Handle("thruster", x.thruster), Vector(x.pos),
                              Vector(x.dir), Number(x.lscale), Number(x.wscale),
                              StringOrNull(x.texture, lamps ? "" : "default")}));
    }
    return t;
}

// The fields of a particle stream's record, as the simulator's PARTICLESTREAMSPEC names them.
std::vector<Field> Spec(const vbench::ParticleStream &p) {
    const PARTICLESTREAMSPEC &x = p.spec;
    // The fields come in the same number and order whatever the stream holds, which Records needs
    // to line its values up with its headings. A texture's value has the prefix "texture:", while
    // its words are the bare name; an empty name reads "default".
    return {
        {"flags", "flags", Integer(x.flags)},
        {"srcsize", "srcsize", Number(x.srcsize)},
        {"srcrate", "srcrate", Number(x.srcrate)},
        {"v0", "v0", Number(x.v0)},
        {"srcspread", "srcspread", Number(x.srcspread)},
        {"lifetime", "lifetime", Number(x.lifetime)},
        {"growthrate", "growthrate", Number(x.growthrate)},
        {"atmslowdown", "atmslowdown", Number(x.atmslowdown)},
        {"ltype", "ltype", String(LightingName(x.ltype))},
        {"levelmap", "levelmap", String(LevelMapName(x.levelmap))},
        {"lmin", "lmin", Number(x.lmin)},
        {"lmax", "lmax", Number(x.lmax)},
        {"atmsmap", "atmsmap", String(AtmMapName(x.atmsmap))},
        {"amin", "amin", Number(x.amin)},
        {"amax", "amax", Number(x.amax)},
        {"tex", "tex", p.texture.empty() ? None("default") : String("texture:" + p.texture).Says(p.texture)},
    };
}

InspectTable Streams(const InspectModel &m) {
    InspectTable t = Table(Count("particle streams", m.streams.size()), "streams",
                           {{"stream", "id"}, {"on", "on"}, {"thruster", "thruster"}, {"pos x", "pos", IN_BOTH, true},
                            {"record", "record"}, {"", "spec", IN_JSON}});
    // A negative record index means that the stream has no record, and the text says "none".
    // Otherwise the text shows just the record's name, to be looked up in the table that Records
    // makes, and the spec column gives JSON the whole.
    for (const StreamRow &r : m.streams)
        t.rows.push_back(Row({Handle("stream", r.index), String(r.label), Handle("thruster", r.stream.thruster),
                              Vector(r.stream.pos), r.record < 0 ? None("none") : String(RecordName(r.record)),
                              r.stream.has_spec ? Object(Spec(r.stream)) : None()}));
    return t;
}

// Each different record once, under the name the streams give it: the text's own table,
// where JSON gives each stream its record whole.
InspectTable Records(const InspectModel &m) {
    InspectTable t = Table("records", "records", {{"record", "record"}});
    t.shown = IN_TEXT;
    // As an inner table it prints as a continuation of the streams, and disappears when there are
    // no records.
    t.inner = true;
    // A default stream is passed only to obtain the labels and keys; its values are not used.
    // Taking the headings from Spec keeps them in step with the rows when a field is added there.
    for (const Field &f : Spec(vbench::ParticleStream())) t.columns.push_back({f.label, f.key});
    for (size_t r = 0; r < m.records.size(); r++) {
        // The name fills the first column, and Spec's 16 values fill the 16 columns appended
        // above, 17 cells in all.
        Cells cells{String(RecordName((int)r))};
        for (Field &f : Spec(m.records[r])) cells.push_back(f.value);
        t.rows.push_back(Row(cells));
    }
    return t;
}

InspectTable Sequences(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("animations", s.anims.size()), "animations",
                           {{"seq", "seq"}, {"default", "default_state"}, {"state", "state"}});
    t.part_key = "components";
    // Each component is a part of its sequence's row. The states appear twice: as one span for the
    // text and as two numbers for JSON.
    t.part_columns = {{"component", "", IN_TEXT},   {"mesh groups", "grp"},   {"states", "", IN_TEXT},
                      {"", "state0", IN_JSON},      {"", "state1", IN_JSON},  {"ref x", "ref", IN_BOTH, true},
                      {"axis x", "axis", IN_BOTH, true}, {"angle [deg]", "angle"}, {"mesh", "nmesh"},
                      {"group", "ngrp"},            {"transform", "transform"}};
    // Moves the transform, column 10, ahead of mesh and group, columns 8 and 9, in the text.
    // Columns 3 and 4 are listed too, but the text skips them as JSON-only.
    t.part_text_order = {0, 1, 2, 3, 4, 5, 6, 7, 10, 8, 9};
    for (size_t a = 0; a < s.anims.size(); a++) {
        const vbench::AnimSequence &seq = s.anims[a];
        InspectRow row = Row({Integer(a), Number(seq.default_state), Number(seq.state)});
        for (size_t c = 0; c < seq.components.size(); c++) {
            const vbench::AnimComponent &comp = seq.components[c];
            // Eleven cells for the eleven part columns, in declared order; part_text_order does
            // not change the order needed here.
            row.parts.push_back(Row({Integer(c), Groups(comp.groups), States(comp.state0, comp.state1),
                                     Number(comp.state0), Number(comp.state1), Vector(comp.ref), Vector(comp.axis),
                                     Angle(comp.angle), Integer(comp.nmesh), Integer(comp.ngrp),
                                     String(TransformName(comp.transform))}));
        }
        t.rows.push_back(row);
    }
    return t;
}

// The animations that the current releases draw (CreateAnimation); the sequences are the
// older releases'.
InspectTable CurrentAnimations(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("current animations", s.animations.size()) + ", which the current releases draw",
                           "current_animations", {{"anim", "anim"}, {"initial", "initial_state"}, {"state", "state"}});
    // The note is set only for a vessel set up the older way, and is printed only if the table has
    // no rows. Its word "above" relies on WalkInspect sending the sequences first.
    if (!m.current_interface)
        t.empty_note = "  none: set up as the older releases do (--interface legacy), which draw only the sequences\n"
                       "  above; --interface current sets the vessel up as the current releases do\n";
    t.part_key = "components";
    t.part_columns = {{"component", "", IN_TEXT}, {"mesh", "mesh"},         {"mesh groups", "grp"},
                      {"states", "", IN_TEXT},    {"", "state0", IN_JSON},  {"", "state1", IN_JSON},
                      {"transform", "transform"}, {"ref x", "ref", IN_BOTH, true}, {"axis x", "axis", IN_BOTH, true},
                      {"angle [deg]", "angle"},   {"parent", "parent"}};
    for (size_t a = 0; a < s.animations.size(); a++) {
        const vbench::Animation &anim = s.animations[a];
        InspectRow row = Row({Integer(a), Number(anim.initial_state), Number(anim.state)});
        for (size_t c = 0; c < anim.components.size(); c++) {
            const vbench::AnimationComponent &comp = anim.components[c];
            bool rotates = comp.type == MGROUP_TRANSFORM::ROTATE;  // only a rotation has an axis and an angle
            // For other transforms the three cells are Absent rather than zeros, which would read
            // as a real axis and angle. The text fills a missing vector with three dashes. A
            // component without a parent holds NO_INDEX, which is turned into None so that the
            // marker is not shown as a number.
            row.parts.push_back(Row({Integer(c), Integer(comp.mesh), Groups(comp.groups), States(comp.state0, comp.state1),
                                     Number(comp.state0), Number(comp.state1), String(TransformTypeName(comp.type)),
                                     rotates ? Vector(comp.ref) : Absent(), rotates ? Vector(comp.axis) : Absent(),
                                     rotates ? Angle(comp.angle) : Absent(),
                                     comp.parent == vbench::NO_INDEX ? None() : Integer(comp.parent)}));
        }
        t.rows.push_back(row);
    }
    return t;
}

InspectTable Ports(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("docking ports", s.ports.size()), "docking_ports",
                           {{"port", "port"}, {"pos x", "pos", IN_BOTH, true}, {"approach x", "dir", IN_BOTH, true},
                            {"alignment x", "rot", IN_BOTH, true}, {"docked to", "docked_to"},
                            {"", "docked_port", IN_JSON}});
    for (size_t p = 0; p < s.ports.size(); p++) {
        const vbench::DockPort &d = s.ports[p];
        // An empty partner name is the sign of a free port; the partner's port number is read only
        // when there is a name.
        bool docked = !d.other.empty();
        // The text joins partner and port, as in "Name port 1", while JSON gets them under two
        // keys.
        t.rows.push_back(Row({Integer(p), Vector(d.pos), Vector(d.dir), Vector(d.rot),
                              docked ? String(d.other).Says(d.other + " port " + std::to_string(d.other_port)) : None(),
                              docked ? Integer(d.other_port) : None()}));
    }
    return t;
}

InspectTable Touchdown(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("touchdown points", s.touchdown.size()), "touchdown",
                           {{"point", "", IN_TEXT}, {"x", "", IN_BOTH, true}, {"stiffness [N/m]", "stiffness", IN_TEXT},
                            {"damping [N s/m]", "damping", IN_TEXT}, {"mu", "mu", IN_TEXT},
                            {"mu_lng", "mu_lng", IN_TEXT}});
    // The position's key is empty although both outputs show it: in this bare form a point has no
    // named members, and the spring figures are marked for text only.
    t.bare = true;
    for (size_t i = 0; i < s.touchdown.size(); i++) {
        const vbench::TouchdownPoint &p = s.touchdown[i];
        // Points are numbered from 1 here, whereas docking ports and attachment points are
        // numbered from 0.
        t.rows.push_back(Row({Integer(i + 1), Vector(p.pos), Number(p.stiffness), Number(p.damping), Number(p.mu),
                              Number(p.mu_lng)}));
    }
    return t;
}

// The same points' springs, dampers and friction for JSON, where each point of "touchdown" is
// its position alone.
InspectTable TouchdownSprings(const InspectModel &m) {
    InspectTable t = Table("", "touchdown_springs",
                           {{"", "stiffness"}, {"", "damping"}, {"", "mu"}, {"", "mu_lng"}});
    t.shown = IN_JSON;
    // Walks the same vector in the same order as Touchdown, which is the sole link between the
    // two: the third row here belongs to the third point there.
    for (const vbench::TouchdownPoint &p : m.vessel.touchdown)
        t.rows.push_back(Row({Number(p.stiffness), Number(p.damping), Number(p.mu), Number(p.mu_lng)}));
    return t;
}

InspectTable Attachments(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("attachment points", s.attachments.size()), "attachments",
                           {{"point", "", IN_TEXT}, {"to", "toparent"}, {"pos x", "pos", IN_BOTH, true},
                            {"dir x", "dir", IN_BOTH, true}, {"rot x", "rot", IN_BOTH, true}, {"id", "id"},
                            {"loose", "loose"}, {"attached to", "mate"}});
    for (size_t i = 0; i < s.attachments.size(); i++) {
        const vbench::Attachment &a = s.attachments[i];
        // The flag in the "to" column is whether the point attaches to a parent, and the text
        // reads "parent" or "child". An empty mate means that nothing is attached.
        t.rows.push_back(Row({Integer(i), Bool(a.toparent, "parent", "child"), Vector(a.pos), Vector(a.dir),
                              Vector(a.rot), String(a.id), Bool(a.loose, "yes", "no"),
                              a.mate.empty() ? None() : String(a.mate)}));
    }
    return t;
}

// Gives the constants' names as text; a value outside the three gives "unknown" instead of
// failing.
const char *AirfoilOrientationName(int align) {
    switch (align) {
    case LIFT_VERTICAL: return "LIFT_VERTICAL";
    case LIFT_HORIZONTAL: return "LIFT_HORIZONTAL";
    case FORCE_AND_MOMENT: return "FORCE_AND_MOMENT";
    }
    return "unknown";
}

const char *ControlTypeName(int type) {
    // The type is the index, so the names must stay in the order of the type numbers and there
    // must be at least CONTROL_TYPES of them.
    static const char *const NAMES[] = {"ELEVATOR", "RUDDER", "AILERON", "FLAP", "ELEVATORTRIM", "RUDDERTRIM"};
    return type >= 0 && type < vbench::CONTROL_TYPES ? NAMES[type] : "unknown";
}

const char *ControlAxisName(int axis) {
    // Indexed by the axis constant, with AUTO at 0 and XNEG as the last entry; the range test
    // below ends at XNEG for that reason.
    static const char *const NAMES[] = {"AUTO", "YPOS", "YNEG", "XPOS", "XNEG"};
    return axis >= 0 && axis <= AIRCTRL_AXIS_XNEG ? NAMES[axis] : "unknown";
}

// The call that made a part: CreateAirfoil, CreateAirfoil2, ...
Value MadeBy(const char *call, int form) { return String(form == 1 ? call : call + std::to_string(form)); }

// A coefficient as the function gave it, to six digits in the text; which of the two it was when it gave no number.
Value Coefficient(const AirfoilSample &p, int k) {
    // The index k is 0 for cl, 1 for cm and 2 for cd. The unwritten mark is tested first because
    // the number then did not come from the function, whatever it looks like.
    if (p.unwritten[k]) return None("unwritten");
    return std::isnan(p.c[k]) ? None("NaN") : Number(p.c[k], "", 6);
}

// What an airfoil's coefficient function gives at the lift function's few angles, in the
// air where it was sampled; how many points of the drawn curve have no number for cl.
InspectDetail AirfoilCoefficients(const InspectModel &m, const AirfoilCurve &c) {
    InspectDetail d;
    // The samples run over one angle only, and the same flag chooses the wording here, the
    // "against" value and the key of the angle column, so the three have to agree.
    const std::string against = c.sideslip ? "sideslip" : "the angle of attack";
    d.heading = Ref("airfoil", c.number) + " (" + AirfoilOrientationName(c.align) + "): coefficients against " +
                against + ", Mach " + Approx(AIRFOIL_SAMPLE_MACH) + " (" + Approx(m.airfoil_speed, 4) +
                " m/s at sea level), Reynolds number " + Approx(c.reynolds, 4);
    const int points = (int)c.curve.size();
    // The conditions of sampling are in the heading for the text and in an object for JSON. The
    // count of missing points is kept for JSON even at 0, but the text mentions it only when there
    // are some, as in "3 of 90".
    d.fields = {
        {"", "sampled_at",
         Object({{"", "against", String(c.sideslip ? "sideslip" : "aoa")},
                 {"", "mach", Number(AIRFOIL_SAMPLE_MACH)},
                 {"", "speed", Number(m.airfoil_speed)},
                 {"", "reynolds", Number(c.reynolds)}}),
         IN_JSON},
        {"curve points without cl", "curve_points_without_cl",
         Integer(c.skipped).Says(std::to_string(c.skipped) + " of " + std::to_string(points) +
                                 " (unwritten or NaN), left out of the drawing"),
         c.skipped ? IN_BOTH : IN_JSON},
    };
    // The heading is empty, so the text prints the columns straight below the detail's own fields.
    InspectTable t = Table("", "coefficients",
                           {{"angle [deg]", c.sideslip ? "slip_deg" : "aoa_deg"}, {"cl", "cl"}, {"cm", "cm"}, {"cd", "cd"}});
    for (const AirfoilSample &p : c.samples)
        t.rows.push_back(Row({Number(p.angle_deg), Coefficient(p, 0), Coefficient(p, 1), Coefficient(p, 2)}));
    d.tables = {t};
    return d;
}

InspectTable Airfoils(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("airfoils", s.airfoils.size()), "airfoils",
                           {{"airfoil", "airfoil"}, {"made by", "made_by"}, {"orientation", "orientation"},
                            {"ref x", "ref", IN_BOTH, true}, {"chord", "chord"}, {"area", "area"},
                            {"aspect", "aspect_ratio"}, {"context", "context"}});
    for (size_t i = 0; i < s.airfoils.size(); i++) {
        const vbench::Airfoil &a = s.airfoils[i];
        // The last cell tells whether a context pointer was given, never its address. It applies
        // to form 3 alone; for other forms it is Absent, which is distinct from a null context.
        InspectRow row = Row({Handle("airfoil", a.number), MadeBy("CreateAirfoil", a.form),
                              String(AirfoilOrientationName(a.align)), Vector(a.ref, " m"), Number(a.c, " m"),
                              Number(a.S, " m2"), Number(a.A),
                              a.form == 3 ? Bool(a.context != nullptr, "given", "null") : Absent()});
        // Curves are matched to airfoils by position. The test allows for a shorter list of
        // curves, and an airfoil beyond its end is then listed without coefficients.
        if (i < m.airfoil_curves.size()) row.details.push_back(AirfoilCoefficients(m, m.airfoil_curves[i]));
        t.rows.push_back(row);
    }
    return t;
}

InspectTable ControlSurfaces(const InspectModel &m) {
    const vbench::VesselState &s = m.vessel;
    InspectTable t = Table(Count("control surfaces", s.control_surfaces.size()), "control_surfaces",
                           {{"surface", "surface"}, {"made by", "made_by"}, {"type", "type"},
                            {"ref x", "ref", IN_BOTH, true}, {"area", "area"}, {"dCl", "dcl"}, {"axis", "axis"},
                            {"animation", "animation"}, {"delay", "delay"}});
    // The delay is kept per control type, not per surface, so two surfaces of the same type show
    // the same figure. An animation of (UINT)-1 means none and is shown as such, not as a huge
    // number.
    for (const vbench::ControlSurface &c : s.control_surfaces)
        t.rows.push_back(Row({Handle("ctrlsurf", c.number), MadeBy("CreateControlSurface", c.form),
                              String(ControlTypeName(c.type)), Vector(c.ref, " m"), Number(c.area, " m2"),
                              Number(c.dcl), String(ControlAxisName(c.axis)),
                              c.anim == (UINT)-1 ? None() : Integer(c.anim),
                              Number(s.controls.delay[c.type], " s")}));
    return t;
}

// A mesh's groups as the simulator numbers them, in the mesh's own frame, and the
// animations that move each.
InspectDetail MeshGroups(const MeshRow &r) {
    const vbench::Mesh &mesh = r.mesh;
    InspectDetail d;
    // A mesh that is not loaded gets the heading alone: no bounds, groups or missing groups are
    // reported for it.
    if (!mesh.loaded) {
        d.heading = "mesh " + std::to_string(r.index) + ": not loaded (a null handle): the vessel shows nothing of it";
        return d;
    }
    d.heading = "mesh " + std::to_string(r.index) + " (" + mesh.name + "): " + std::to_string(r.groups.size()) +
                " groups, " + std::to_string(r.triangles) + " triangles, from " + mesh.file;
    // JSON gets the two corners as vectors, and the text gets them as one range. The box is in the
    // mesh's own frame, so the words say so when the vessel adds an offset.
    d.fields = {
        {"", "file", String(mesh.file), IN_JSON},
        {"", "triangles", Integer(r.triangles), IN_JSON},
        {"", "lo", Vector(mesh.lo), IN_JSON},
        {"", "hi", Vector(mesh.hi), IN_JSON},
        {"bounding box", "", String(Range(mesh.lo, mesh.hi) + (mesh.has_offset ? ", before its offset" : "")), IN_TEXT},
    };
    // "group" is the number in the loaded mesh and "in file" the one in the mesh file; they are
    // separate values and should not be swapped. A group without a label has a null value and
    // reads "-".
    InspectTable groups = Table("", "groups",
                                {{"group", "group"}, {"label", "label"}, {"in file", "file_group"},
                                 {"vertices", "vertices"}, {"triangles", "triangles"}, {"lo x", "lo", IN_BOTH, true},
                                 {"hi x", "hi", IN_BOTH, true}, {"moved by", "moved_by"}});
    for (const MeshGroupRow &g : r.groups)
        groups.rows.push_back(Row({Integer(g.index), StringOrNull(g.group.label, "-"), Integer(g.group.file_group),
                                   Integer(g.group.vertices), Integer(g.group.triangles), Vector(g.group.lo),
                                   Vector(g.group.hi), MovedBy(g.moved_by)}));
    InspectTable missing = Table("", "missing_groups", {{"", "by", IN_JSON}, {"", "group", IN_JSON}});
    // The text prints each row's line, so these columns exist for JSON only.
    missing.lines = true;
    for (const auto &miss : r.missing) {
        InspectRow row = Row({Use(miss.first), Integer(miss.second)});
        // Gives, for example, "sequence 0 component 2 moves group 14, which the mesh does not
        // have: nothing moves".
        row.line = UseName(miss.first, true) + " moves group " + std::to_string(miss.second) +
                   ", which the mesh does not have: nothing moves";
        missing.rows.push_back(row);
    }
    d.tables = {groups, missing};
    return d;
}

// What the mesh checks found in a loaded mesh, each in a sentence.
InspectDetail MeshFindings(const MeshRow &r) {
    InspectDetail d;
    // A mesh without findings still gets this detail, so the reader can tell that the checks ran
    // and found nothing.
    d.heading = "mesh " + std::to_string(r.index) + " (" + r.mesh.name + "): " +
                (r.findings.empty() ? std::string("the mesh checks find nothing")
                                    : "what the mesh checks find (" + std::to_string(r.findings.size()) + ")");
    InspectTable findings = Table("", "findings",
                                  {{"", "kind", IN_JSON}, {"", "subject", IN_JSON}, {"", "position", IN_JSON},
                                   {"", "group", IN_JSON}, {"", "other_group", IN_JSON}, {"", "distance", IN_JSON},
                                   {"", "area", IN_JSON}, {"", "message", IN_JSON}});
    findings.lines = true;
    for (const vbench::MeshFinding &f : r.findings) {
        // The kind decides which cells have a meaning: Inside and Loose have a position, and
        // Coplanar has a second group and an area. The others are Absent, so that an unused field
        // is not taken for a measured zero.
        bool point = f.kind == vbench::MeshFindingKind::Inside || f.kind == vbench::MeshFindingKind::Loose;
        bool pair = f.kind == vbench::MeshFindingKind::Coplanar;
        InspectRow row = Row({String(vbench::MeshFindingKindName(f.kind)), String(f.subject),
                              point ? Vector(f.pos) : Absent(), Integer(f.group), pair ? Integer(f.other_group) : Absent(),
                              Number(f.distance), pair ? Number(f.area) : Absent(), String(f.message)});
        // The text prints the finding's detail, whereas JSON carries its message; they are two
        // separate strings.
        row.line = f.detail;
        findings.rows.push_back(row);
    }
    d.tables = {findings};
    return d;
}

InspectTable Meshes(const InspectModel &m) {
    InspectTable t = Table(Count("meshes", m.meshes.size()), "meshes",
                           {{"mesh", "", IN_TEXT}, {"name", "name"}, {"offset", "offset"}, {"", "loaded", IN_JSON},
                            {"", "visibility", IN_JSON}});
    for (const MeshRow &r : m.meshes) {
        const vbench::Mesh &me = r.mesh;
        // The loaded flag has no column in the text, where the heading from MeshGroups tells it
        // instead.
        InspectRow row = Row({Integer(r.index), String(me.name), me.has_offset ? Vector(me.offset) : None("none"),
                              Bool(me.loaded, "loaded", "not loaded"), Integer(me.visibility)});
        // The groups come first and are given for each mesh, since that detail also reports a
        // failed load. The findings follow only for a loaded mesh, as there is nothing to check in
        // the other case.
        row.details.push_back(MeshGroups(r));
        if (me.loaded) row.details.push_back(MeshFindings(r));
        t.rows.push_back(row);
    }
    return t;
}

std::vector<Field> DerivedFields(const InspectModel &m) {
    const Derived &d = m.derived;
    // Both ratios are worked out at once, but they are shown only where has_hover or has_main is
    // set. A hover thrust of 150000 N against a weight of 100000 N gives 1.5, and a main thrust of
    // 20000 N on 10000 kg gives 2 m/s2.
    const double hover_to_weight = d.hover_thrust / d.weight, acceleration = d.main_thrust / d.full_mass;
    // The values are passed on unrounded; the rounding to seven or four digits is in the words and
    // in the weight's digits. The words also show the terms of the sum or quotient, so a reader
    // can check the figure.
    return {
        {"", "gravity", Number(GRAVITY), IN_JSON},
        {"mass with full tanks", "full_mass",
         Number(d.full_mass).Says(Approx(d.full_mass, 7) + " kg (empty " + Num(m.vessel.empty_mass) + " + tanks " +
                                  Num(d.tank_capacity) + ")")},
        {"weight at " + Num(GRAVITY) + " m/s2", "weight", Number(d.weight, " N", 7)},
        {"", "hover_thrust", d.has_hover ? Number(d.hover_thrust) : None(), IN_JSON},
        {"hover thrust / weight", "hover_to_weight",
         d.has_hover ? Number(hover_to_weight).Says(Approx(d.hover_thrust, 7) + " N up / " + Approx(d.weight, 7) +
                                                    " N = " + Approx(hover_to_weight, 4))
                     : None("no hover group")},
        {"main engine acceleration", "main_acceleration",
         d.has_main ? Number(acceleration).Says(Approx(acceleration, 4) + " m/s2 (" + Approx(acceleration / GRAVITY, 4) +
                                                " g) with full tanks")
                    : None("no main group")},
        {"attitude groups, torque only", "attitude_torque_only", Strings(d.attitude_pure)},
        {"attitude groups that also push", "attitude_pushing", Strings(d.attitude_pushing)},
        {"translation groups, force only", "translation_force_only", Strings(d.translation_pure)},
        {"translation groups that also turn", "translation_turning", Strings(d.translation_turning)},
    };
}

}  // namespace

// Returns a copy with the words added and leaves this value as it was, so it can be chained onto a
// freshly made one. The kind and data stay for JSON. The text then ignores the unit, so the words
// must include it where it matters.
InspectValue InspectValue::Says(std::string text) const {
    InspectValue v = *this;
    v.has_words = true;
    v.words = std::move(text);
    return v;
}

namespace {

// The shared start of the makers below: only the kind is set, and each maker fills the members
// that belong to it.
InspectValue Of(InspectValue::Kind kind) {
    InspectValue r;
    r.kind = kind;
    return r;
}

}  // namespace

InspectValue Number(double v, const std::string &unit, int digits) {
    InspectValue r = Of(InspectValue::NUMBER);
    r.number = v;
    r.unit = unit;
    r.digits = digits;
    return r;
}

InspectValue Integer(long long v) {
    InspectValue r = Of(InspectValue::INTEGER);
    r.integer = v;
    return r;
}

InspectValue String(const std::string &s) {
    InspectValue r = Of(InspectValue::STRING);
    r.string = s;
    return r;
}

InspectValue StringOrNull(const std::string &s, const std::string &text) { return s.empty() ? None(text) : String(s); }

// The flag and its words are both stored. The text shows the chosen word, so "yes" and "no" from
// InspectText are used only for a flag without words.
InspectValue Bool(bool v, const char *yes, const char *no) {
    InspectValue r = Of(InspectValue::BOOL);
    r.flag = v;
    return r.Says(v ? yes : no);
}

InspectValue Vector(const VECTOR3 &v, const std::string &unit, int digits) {
    InspectValue r = Of(InspectValue::VECTOR);
    r.vector = v;
    r.unit = unit;
    r.digits = digits;
    return r;
}

// The kind goes into the string member and the index into the integer member, which is where
// InspectText reads them to build the reference.
InspectValue Handle(const char *kind, int index) {
    InspectValue r = Of(InspectValue::HANDLE);
    r.string = kind;
    r.integer = index;
    return r;
}

// None carries words, so the text can say why there is no value, as in "no hover group".
InspectValue None(const std::string &text) { return Of(InspectValue::NONE).Says(text); }

// Unlike None it carries no words and is a kind of its own, for a cell that does not apply to its
// row; the text falls back to "-".
InspectValue Absent() { return Of(InspectValue::ABSENT); }

// The separator matters only where the text is built from the items; words set by Says replace the
// joined form.
InspectValue List(std::vector<InspectValue> items, const std::string &separator) {
    InspectValue r = Of(InspectValue::LIST);
    r.items = std::move(items);
    r.separator = separator;
    return r;
}

// Objects built in this walk often have empty labels. They are given words or placed in JSON-only
// fields and columns, so those labels do not reach the text.
InspectValue Object(std::vector<InspectField> fields) {
    InspectValue r = Of(InspectValue::OBJECT);
    r.fields = std::move(fields);
    return r;
}

// The order of the calls is the order in which people read the sections. Records must directly
// follow Streams, as it prints as a continuation of that table, and CurrentAnimations must follow
// Sequences, to which its note refers. A table for one output only is still sent to the printer,
// which skips it by its flag. End comes last, once nothing more will be sent.
void WalkInspect(const InspectModel &m, InspectPrinter &p) {
    p.Title(TitleFields(m));
    p.Fields("airframe", "airframe", AirframeFields(m));
    p.Table(Tanks(m));
    p.Table(Thrusters(m));
    p.Table(Groups(m));
    p.Table(Flames(m.lamps, true));
    p.Table(Flames(m.flames, false));
    p.Table(Streams(m));
    p.Table(Records(m));
    p.Table(Sequences(m));
    p.Table(CurrentAnimations(m));
    p.Table(Ports(m));
    p.Table(Attachments(m));
    p.Table(Touchdown(m));
    p.Table(TouchdownSprings(m));
    p.Table(Airfoils(m));
    p.Table(ControlSurfaces(m));
    p.Table(Meshes(m));
    p.Fields("derived", "derived", DerivedFields(m));
    p.End();
}

}  // namespace vbcli
