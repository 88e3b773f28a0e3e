/*
 * Turns the state of one set-up vessel into the figures that the printers show. BuildInspectModel
 * copies the state, samples the lift function, sorts thrusters, flames and streams into rows,
 * reads mesh triangles and derives totals from the group rows. Three Add functions then fill in
 * what the state alone cannot give: airfoil curves, mesh findings and the strobe cycle. The
 * functions sampled here live in the vessel's module, so it must still be loaded, and the strobe
 * cycle comes last because it advances the simulation.
 */
#include "inspect_model.h"

#include <algorithm>
#include <cmath>

#include "vessel_parts.h"
#include "vesselbench/atmosphere.h"
#include "vesselbench/mesh_file.h"

namespace vbcli {

namespace {

using vbench::VesselState;

const double LIFT_SAMPLES_DEG[] = {-10, 0, 10, 20};
const double LIFT_CURVE_STEP_DEG = 0.5;
const double LIFT_SLOPE_TOLERANCE = 1e-9;  // per degree: less is the same straight piece
// Twice the longest cycle looked for, so even a period of 120 frames is compared over one full
// repeat.
const int STROBE_FRAMES_RUN = 240;         // frames run to find the lamps' cycle
const int STROBE_LONGEST_CYCLE = 120;      // [frames]

VECTOR3 Add(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x + b.x, a.y + b.y, a.z + b.z); }
VECTOR3 Scale(const VECTOR3 &a, double k) { return _V(a.x * k, a.y * k, a.z * k); }
double Length(const VECTOR3 &a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
VECTOR3 Cross(const VECTOR3 &a, const VECTOR3 &b) {
    return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Both range tests lean on the SDK numbering the attitude groups, and the translation groups, as
// unbroken runs between the two named ends.
bool IsAttitude(int type) { return type >= THGROUP_ATT_PITCHUP && type <= THGROUP_ATT_BANKRIGHT; }
bool IsTranslation(int type) { return type >= THGROUP_ATT_RIGHT && type <= THGROUP_ATT_BACK; }

// Any other type, such as a group the vessel defines for itself, gives None.
ThrusterKind KindOf(int type) {
    if (type == THGROUP_MAIN) return ThrusterKind::Main;
    if (type == THGROUP_RETRO) return ThrusterKind::Retro;
    if (type == THGROUP_HOVER) return ThrusterKind::Hover;
    if (IsAttitude(type)) return ThrusterKind::Attitude;
    if (IsTranslation(type)) return ThrusterKind::Translation;
    return ThrusterKind::None;
}

// Net force and torque of a group with every member at full level.
GroupRow GroupOf(const VesselState &s, int index) {
    const vbench::ThrusterGroup &g = s.groups[index];
    GroupRow r;
    r.index = index;
    r.type = g.type;
    r.name = vbench::GroupTypeName(g.type);
    r.thrusters = g.thrusters;
    double scale_force = 0, scale_torque = 0;
    for (int i : g.thrusters) {
        // A member that names no existing thruster adds no force, though it stays in the row's
        // list of thrusters.
        if (i < 0 || i >= (int)s.thrusters.size()) continue;
        const vbench::Thruster &t = s.thrusters[i];
        const vbench::ThrusterPlace &at = s.thruster_places[i];
        double len = Length(at.dir);
        // The direction is brought to unit length first, so the push is exactly max0 newtons. A
        // zero direction is left as it is, which avoids dividing by zero and gives no push.
        VECTOR3 push = Scale(len > 0 ? Scale(at.dir, 1 / len) : at.dir, t.max0);
        r.force = Add(r.force, push);
        r.torque = Add(r.torque, Cross(at.pos, push));
        scale_force += std::fabs(t.max0);
        // The added 1 metre keeps the tolerance above zero for thrusters placed at the origin.
        scale_torque += std::fabs(t.max0) * (Length(at.pos) + 1);
    }
    // what is left of cancelling members after rounding is no push and no turn
    for (double &c : r.force.data)
        if (std::fabs(c) <= 1e-9 * scale_force) c = 0;
    // The limit grows with the sizes that went into the sum. Two opposed 1000 N thrusters give a
    // force scale of 2000, so a leftover force component up to 0.000002 N becomes 0. The exact
    // tests for `pushes` and `turns` below depend on this.
    for (double &c : r.torque.data)
        if (std::fabs(c) <= 1e-9 * scale_torque) c = 0;
    r.pushes = Length(r.force) > 0;
    r.turns = Length(r.torque) > 0;
    return r;
}

// Compares the fields one by one, with the texture taken from the stream itself and not from its
// spec. Where a stream sits and which way it points play no part, so streams in different places
// can share a record.
bool SameRecord(const vbench::ParticleStream &a, const vbench::ParticleStream &b) {
    const PARTICLESTREAMSPEC &x = a.spec, &y = b.spec;
    return a.texture == b.texture && x.flags == y.flags && x.srcsize == y.srcsize && x.srcrate == y.srcrate &&
           x.v0 == y.v0 && x.srcspread == y.srcspread && x.lifetime == y.lifetime && x.growthrate == y.growthrate &&
           x.atmslowdown == y.atmslowdown && x.ltype == y.ltype && x.levelmap == y.levelmap && x.lmin == y.lmin &&
           x.lmax == y.lmax && x.atmsmap == y.atmsmap && x.amin == y.amin && x.amax == y.amax;
}

// Hover groups count only by their upward component, main groups by the length of their net force.
// An attitude group is pure if it turns without pushing, a translation group if it pushes without
// turning, which relies on GroupOf having cleared rounding residue.
Derived Derive(const VesselState &s, const std::vector<GroupRow> &groups) {
    Derived d;
    for (const vbench::Tank &t : s.tanks) d.tank_capacity += t.max_mass;
    d.full_mass = s.empty_mass + d.tank_capacity;
    d.weight = d.full_mass * GRAVITY;
    for (const GroupRow &g : groups) {
        if (g.type == THGROUP_HOVER) {
            d.has_hover = true;
            d.hover_thrust += g.force.y;
        } else if (g.type == THGROUP_MAIN) {
            d.has_main = true;
            d.main_thrust += Length(g.force);
        } else if (IsAttitude(g.type)) {
            (g.turns && !g.pushes ? d.attitude_pure : d.attitude_pushing).push_back(g.name);
        } else if (IsTranslation(g.type)) {
            (g.pushes && !g.turns ? d.translation_pure : d.translation_turning).push_back(g.name);
        }
    }
    return d;
}

// The lift function over every angle, and the corners of its straight pieces: where two
// neighbouring pieces of different slope meet, found as the crossing of their lines.
void SampleLift(InspectModel &m, LiftCoeffFunc lift) {
    for (double deg : LIFT_SAMPLES_DEG) m.lift_samples.push_back({deg, lift(deg * PI / 180)});
    int n = (int)std::lround(360 / LIFT_CURVE_STEP_DEG);
    // The loop includes n, so at half a degree a step there are 721 samples and both -180 and 180
    // are among them.
    for (int i = 0; i <= n; i++) {
        double deg = -180 + i * LIFT_CURVE_STEP_DEG;
        m.lift_curve.push_back({deg, lift(deg * PI / 180)});
    }
    // `steps` counts the sampling steps that follow the line; the corner search uses it to spot a
    // step that merely straddles a bend.
    struct Piece {
        double slope, x0, y0;  // the line through (x0, y0)
        int steps;
    };
    std::vector<Piece> pieces;
    const std::vector<LiftSample> &c = m.lift_curve;
    for (size_t i = 0; i + 1 < c.size(); i++) {
        double slope = (c[i + 1].cl - c[i].cl) / (c[i + 1].aoa_deg - c[i].aoa_deg);
        // A step with a non-finite value at either end has no usable slope and belongs to no
        // piece.
        if (!std::isfinite(slope)) continue;
        // Compared with the slope of the piece's first step, not the previous step, so small
        // drifts cannot add up unnoticed along a gentle curve.
        if (pieces.empty() || std::fabs(slope - pieces.back().slope) > LIFT_SLOPE_TOLERANCE)
            pieces.push_back({slope, c[i].aoa_deg, c[i].cl, 0});
        pieces.back().steps++;
    }
    // The two ends of the curve are always kept, so a straight function has exactly two corners.
    m.lift_corners.push_back(c.front());
    for (size_t p = 0; p + 1 < pieces.size(); p++) {
        // a corner between two samples leaves a piece one step long that only bridges it
        size_t q = pieces[p + 1].steps == 1 && p + 2 < pieces.size() ? p + 2 : p + 1;
        const Piece &a = pieces[p], &b = pieces[q];
        double x = (b.y0 - a.y0 + a.slope * a.x0 - b.slope * b.x0) / (a.slope - b.slope);
        // The loop's own increment then moves to q, so the piece after the corner becomes the left
        // side of the next one.
        p = q - 1;
        // Once a bridging piece is passed over, the two lines can be parallel; the division then
        // gives no finite crossing and no corner is added.
        if (!std::isfinite(x)) continue;
        // Rounded to a millionth of a degree, so that a bend at 10.2 does not come out with
        // trailing rounding digits.
        x = std::round(x * 1e6) / 1e6;
        // Keeps the corners strictly rising and inside the curve, which drops repeated crossings
        // and those beyond the sampled range.
        if (x <= m.lift_corners.back().aoa_deg || x >= c.back().aoa_deg) continue;
        m.lift_corners.push_back({x, lift(x * PI / 180)});
    }
    m.lift_corners.push_back(c.back());
}

// An airfoil's coefficients at one angle, its function called as the simulator calls it: every
// output preset to the value that tells it was left alone.
AirfoilSample SampleAirfoil(const vbench::Airfoil &a, VESSEL *object, double deg, double mach, double reynolds) {
    // With no function set, nothing is called and all three outputs come back as unwritten.
    AirfoilSample out;
    out.angle_deg = deg;
    double c[3] = {vbench::Unwritten(), vbench::Unwritten(), vbench::Unwritten()};
    const double angle = deg * PI / 180;
    // Form 3 is the extended call, which also takes the vessel's object and the airfoil's context;
    // every other form uses the plain call.
    if (a.form == 3 && a.cf_ex)
        a.cf_ex(object, angle, mach, reynolds, a.context, &c[0], &c[1], &c[2]);
    else if (a.form != 3 && a.cf)
        a.cf(angle, mach, reynolds, &c[0], &c[1], &c[2]);
    for (int k = 0; k < 3; k++) {
        out.unwritten[k] = vbench::IsUnwritten(c[k]);
        // The preset marker is replaced by NaN so that it never reaches a printer as a
        // coefficient. A NaN the function wrote itself also stays NaN, but with `unwritten` false.
        out.c[k] = out.unwritten[k] ? std::nan("") : c[k];
    }
    return out;
}

// Each component of either kind of animation, with the mesh and the groups it moves.
struct MovedGroups {
    // `groups` points into the vessel state passed to AnimatedGroups, so an entry is good only
    // while that state is alive and unchanged.
    AnimationUse use;
    int mesh;
    const std::vector<UINT> *groups;
};

std::vector<MovedGroups> AnimatedGroups(const VesselState &s) {
    std::vector<MovedGroups> out;
    // Sequences of the older releases come first, then current animations, and a mesh group's
    // `moved_by` list keeps that order.
    for (size_t a = 0; a < s.anims.size(); a++)
        for (size_t c = 0; c < s.anims[a].components.size(); c++) {
            const vbench::AnimComponent &comp = s.anims[a].components[c];
            out.push_back({{false, (int)a, (int)c}, comp.nmesh, &comp.groups});
        }
    for (size_t a = 0; a < s.animations.size(); a++)
        for (size_t c = 0; c < s.animations[a].components.size(); c++) {
            const vbench::AnimationComponent &comp = s.animations[a].components[c];
            out.push_back({{true, (int)a, (int)c}, (int)comp.mesh, &comp.groups});
        }
    return out;
}

VECTOR3 Offset(const vbench::Mesh &mesh, const VECTOR3 &p) { return mesh.has_offset ? Add(p, mesh.offset) : p; }

// A mesh as the simulator holds it, with the triangles of each group read again from the
// file it was loaded from, and the animation components that move its groups.
MeshRow MeshOf(const VesselState &s, int index) {
    MeshRow r;
    r.index = index;
    r.mesh = s.meshes[index];
    // The groups are carried by the rows built below, so the copy's own list is emptied rather
    // than held twice.
    r.mesh.groups.clear();
    const vbench::Mesh &mesh = s.meshes[index];
    // A mesh that did not load still gets its row, with no groups, no triangles and no missing
    // entries, and its file is not opened.
    if (!mesh.loaded) return r;
    vbench::MeshFile file = vbench::ReadMeshFile(mesh.file);
    for (size_t g = 0; g < mesh.groups.size(); g++) {
        MeshGroupRow row;
        row.index = (int)g;
        row.group = mesh.groups[g];
        // The simulator's group number and the file's differ once a group without triangles has
        // been dropped. If the file's group 1 was dropped, the simulator's group 1 has file_group
        // 2.
        int fg = row.group.file_group;
        if (fg >= 0 && fg < (int)file.groups.size()) {
            const vbench::MeshFileGroup &f = file.groups[fg];
            for (const std::array<int, 3> &t : f.triangles)
                row.triangles.push_back(
                    {Offset(mesh, f.positions[t[0]]), Offset(mesh, f.positions[t[1]]), Offset(mesh, f.positions[t[2]])});
        }
        r.triangles += (int)row.triangles.size();
        r.groups.push_back(row);
    }
    for (const MovedGroups &m : AnimatedGroups(s)) {
        if (m.mesh != index) continue;
        // `g` is unsigned, so the one comparison is a full range check. A group number the mesh
        // lacks is recorded in `missing` rather than ignored.
        for (UINT g : *m.groups) {
            if (g < r.groups.size())
                r.groups[g].moved_by.push_back(m.use);
            else
                r.missing.push_back({m.use, g});
        }
    }
    return r;
}

}  // namespace

const char *ThrusterKindName(ThrusterKind k) {
    switch (k) {
    case ThrusterKind::Main: return "main";
    case ThrusterKind::Retro: return "retro";
    case ThrusterKind::Hover: return "hover";
    case ThrusterKind::Attitude: return "attitude";
    case ThrusterKind::Translation: return "translation";
    default: return "none";
    }
}

// Numbered differently from TransformTypeName below: 0 is translate here but none there, and 2 is
// scale here but translate there. The two must not be swapped.
const char *TransformName(int t) { return t == 0 ? "translate" : t == 1 ? "rotate" : t == 2 ? "scale" : "unknown"; }
const char *TransformTypeName(int t) {
    const char *names[] = {"none", "rotate", "translate", "scale"};
    return t >= 0 && t < 4 ? names[t] : "unknown";
}
const char *LightingName(int t) { return t == 0 ? "EMISSIVE" : t == 1 ? "DIFFUSE" : "unknown"; }
const char *LevelMapName(int t) {
    const char *names[] = {"LVL_FLAT", "LVL_LIN", "LVL_SQRT", "LVL_PLIN", "LVL_PSQRT"};
    return t >= 0 && t < 5 ? names[t] : "unknown";
}
const char *AtmMapName(int t) {
    const char *names[] = {"ATM_FLAT", "ATM_PLIN", "ATM_PLOG"};
    return t >= 0 && t < 3 ? names[t] : "unknown";
}
const char *AttitudeModeWord(int mode) {
    return mode == ATTMODE_DISABLED ? "off" : mode == ATTMODE_ROT ? "rotation" : mode == ATTMODE_LIN ? "translation" : "unknown";
}

// Counts like spreadsheet columns, with no zero digit, hence the - 1 in the step: 25 gives Z; 26
// gives A, then n = 0 gives another A, so AA; 27 gives AB.
std::string RecordName(int r) {
    if (r < 0) return "none";
    std::string name;
    for (int n = r;; n = n / 26 - 1) {
        name.insert(name.begin(), (char)('A' + n % 26));
        if (n < 26) break;
    }
    return name;
}

InspectModel BuildInspectModel(const VesselState &s, const std::string &module_path, const std::string &config_path,
                               bool current_interface) {
    InspectModel m;
    m.module_path = module_path;
    m.config_path = config_path;
    m.current_interface = current_interface;
    // A full copy, so the model stays as it was at set-up even when frames are run later.
    m.vessel = s;
    m.vessel.lift = nullptr;  // the function lives only as long as its module
    m.has_lift = s.lift != nullptr;
    if (s.lift) SampleLift(m, s.lift);

    // The labels come as lists parallel to the state's own, so one index serves a thruster, flame
    // or stream and its label.
    PartLabels parts = LabelParts(s);
    for (size_t i = 0; i < s.tanks.size(); i++) {
        TankRow r{(int)i, s.tanks[i], s.tank_efficiency[i], 0};
        for (const vbench::ThrusterFeed &f : s.feeds) r.feeds += f.tank == (int)i;
        m.tanks.push_back(r);
    }
    // Feeds and places are indexed like the thrusters, one of each per thruster. Their kind stays
    // None until the groups are gone through below.
    for (size_t i = 0; i < s.thrusters.size(); i++) m.thrusters.push_back({(int)i, s.thrusters[i], s.feeds[i], s.thruster_places[i], parts.thruster[i]});
    for (size_t i = 0; i < s.groups.size(); i++) {
        m.groups.push_back(GroupOf(s, (int)i));
        // The first group with a kind of its own decides. A thruster in a self-defined group and
        // then in a hover group becomes Hover; one in main and then hover stays Main.
        for (int t : s.groups[i].thrusters)
            if (t >= 0 && t < (int)m.thrusters.size() && m.thrusters[t].kind == ThrusterKind::None)
                m.thrusters[t].kind = KindOf(s.groups[i].type);
    }

    std::vector<std::string> colours;  // in the order of their first lamp
    for (size_t i = 0; i < s.exhausts.size(); i++)
        if (parts.lamp[i] && std::find(colours.begin(), colours.end(), parts.flame[i]) == colours.end())
            colours.push_back(parts.flame[i]);
    // Lamps coloured red, green, red are listed as red, red, green, while each row's index remains
    // the flame's number in the vessel.
    for (const std::string &c : colours)
        for (size_t i = 0; i < s.exhausts.size(); i++)
            if (parts.lamp[i] && parts.flame[i] == c) m.lamps.push_back({(int)i, c, s.exhausts[i]});
    for (size_t i = 0; i < s.exhausts.size(); i++)
        if (!parts.lamp[i]) m.flames.push_back({(int)i, parts.flame[i], s.exhausts[i]});

    // Streams that share a spec point to one record: if the first and third of three are alike,
    // there are two records and the streams hold 0, 1, 0. A stream without a spec keeps -1.
    for (size_t i = 0; i < s.streams.size(); i++) {
        const vbench::ParticleStream &st = s.streams[i];
        int found = -1;
        if (st.has_spec)
            for (size_t r = 0; r < m.records.size() && found < 0; r++)
                if (SameRecord(m.records[r], st)) found = (int)r;
        if (st.has_spec && found < 0) {
            m.records.push_back(st);
            found = (int)m.records.size() - 1;
        }
        m.streams.push_back({(int)i, parts.stream[i], st, found});
    }
    for (size_t i = 0; i < s.meshes.size(); i++) m.meshes.push_back(MeshOf(s, (int)i));
    // Works from the group rows, so it has to follow the loop that fills them.
    m.derived = Derive(s, m.groups);
    return m;
}

void AddAirfoilCurves(InspectModel &m, VESSEL *object) {
    const vbench::Atmosphere air = vbench::StandardAtmosphere(0);
    m.airfoil_speed = AIRFOIL_SAMPLE_MACH * air.speed_of_sound;
    // a copy: the functions may change the vessel's airfoils
    const std::vector<vbench::Airfoil> airfoils = m.vessel.airfoils;
    for (const vbench::Airfoil &a : airfoils) {
        AirfoilCurve c;
        c.number = a.number;
        c.align = a.align;
        c.sideslip = a.align == LIFT_HORIZONTAL;
        // Density times speed times chord over viscosity. It is worked out per airfoil because the
        // chord `a.c` differs, while speed and air are shared by all.
        c.reynolds = air.density * m.airfoil_speed * a.c / vbench::AIR_VISCOSITY;
        for (double deg : LIFT_SAMPLES_DEG)
            c.samples.push_back(SampleAirfoil(a, object, deg, AIRFOIL_SAMPLE_MACH, c.reynolds));
        int n = (int)std::lround(360 / LIFT_CURVE_STEP_DEG);
        for (int i = 0; i <= n; i++) {
            c.curve.push_back(SampleAirfoil(a, object, -180 + i * LIFT_CURVE_STEP_DEG, AIRFOIL_SAMPLE_MACH, c.reynolds));
            // Only the lift coefficient is counted; a point lacking just its moment or drag is
            // not.
            c.skipped += !std::isfinite(c.curve.back().c[0]);
        }
        m.airfoil_curves.push_back(c);
    }
}

// A finding whose mesh number fits no row is left out of the model.
void AddMeshFindings(InspectModel &m, const std::vector<vbench::MeshFinding> &found) {
    for (const vbench::MeshFinding &f : found)
        if (f.mesh >= 0 && f.mesh < (int)m.meshes.size()) m.meshes[f.mesh].findings.push_back(f);
}

// Needs the lamps already sorted by BuildInspectModel, and uses their indices to look up the
// flames in the live state after every frame.
void AddStrobeCycle(InspectModel &m, vbench::Simulation &sim, const std::string &vessel) {
    StrobeCycle &c = m.strobes;
    for (const FlameRow &l : m.lamps)
        if (std::find(c.colours.begin(), c.colours.end(), l.label) == c.colours.end()) c.colours.push_back(l.label);
    std::vector<std::vector<std::string>> frames;
    for (int f = 0; f < STROBE_FRAMES_RUN; f++) {
        // The frame is run before the lamps are read, so frames[0] shows the state after frame 1,
        // which is why first_frame is 1.
        sim.RunFrame();
        const VesselState &s = sim.vessel(vessel);
        std::vector<std::string> lit;
        // One shown lamp is enough to light its colour. Going through the colours in a fixed order
        // gives equal frames equal lists, so the period search can compare them directly.
        for (const std::string &colour : c.colours)
            for (const FlameRow &l : m.lamps)
                if (l.label == colour && s.shows(s.exhausts[l.index])) {
                    lit.push_back(colour);
                    break;
                }
        frames.push_back(lit);
    }
    // the shortest period with a flash in it that the frames keep to, from the first frame on
    for (int p = 1; p <= STROBE_LONGEST_CYCLE && !c.steady; p++) {
        // A flash on frames 1, 61, 121 and 181 first repeats at p = 60. Lamps that are always lit
        // repeat at p = 1, giving a cycle of one frame. Lamps that never light repeat as well, but
        // `flashes` stays false and no cycle is accepted.
        bool repeats = true, flashes = false;
        for (int i = 0; i + p < (int)frames.size() && repeats; i++) repeats = frames[i] == frames[i + p];
        for (int i = 0; i < p; i++) flashes = flashes || !frames[i].empty();
        if (repeats && flashes) {
            c.steady = true;
            c.lit.assign(frames.begin(), frames.begin() + p);
        }
    }
    // Without a cycle all 240 frames are kept, and `steady` stays false to say so.
    if (!c.steady) c.lit = frames;
    c.first_frame = 1;
}

}  // namespace vbcli
