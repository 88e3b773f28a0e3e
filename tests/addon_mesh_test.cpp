// The craft's own meshes as the bench's mesh reader sees them, held against the figures
// their modules give the simulator: every group is of closed solids whose triangles face
// outwards; lamps sit on lenses of their colour, flames leave from nozzles' exits, ports,
// touchdown points, contrails and attitude flames lie on the surface; every part hangs on
// the hull and no two parts show a face in one place; the cockpit's camera looks out
// through its canopy; the animated groups lie at the points they turn about and move clear
// of the rest.
#include <cmath>
#include <map>
#include <set>

#include "bench_fixture.h"
#include "mesh_geometry.h"
#include "vesselbench/mesh_file.h"

namespace {

struct Craft {
    const char *class_name;
    size_t min_groups;      // the animations move groups up to 63
    size_t min_triangles;
    double exit_behind;     // how far a nozzle's exit may lie behind its flame's point [m]
    double glass_above;     // the canopy's glass lies within this above the cockpit's camera [m]
    double enclosure;       // and the cockpit closes round the camera within this [m]
};

// The scout's hover flames start 0.135 m below its touchdown points, where no nozzle can reach
// (nothing of the craft may lie below the ground): their nozzles open at the ground's level.
const Craft CRAFT[] = {
    {"Corvane", 64, 8000, 0.01, 1.2, 15.0},
    {"Tessil", 1, 3000, 0.15, 0.5, 3.0},
};

void PrintTo(const Craft &c, std::ostream *os) { *os << c.class_name; }

const double ATTACHED = 0.02;  // [m]: a part hangs on another this close to it
const double ON_SURFACE = 0.10;  // [m]: a lamp, port, touchdown point or flame this close to a surface is on it

// The triangles near a triangle's box, grown by `by`.
std::vector<int> NearTri(const MeshGeometry &geo, const Tri &t, double by) {
    return geo.Near(Add(t.lo, _V(by, by, by), -1), Add(t.hi, _V(by, by, by)));
}

std::string At(VECTOR3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return buf;
}

bool InAGroup(const vbench::VesselState &v, int thruster, int *type = nullptr) {
    for (const vbench::ThrusterGroup &g : v.groups)
        for (int t : g.thrusters)
            if (t == thruster) {
                if (type) *type = g.type;
                return true;
            }
    return false;
}

class CraftMesh : public BenchTest, public ::testing::WithParamInterface<Craft> {
protected:
    CraftMesh() : file(vbench::ReadMeshFile(std::string(VB_ROOT) + "/Meshes/" + GetParam().class_name + ".msh")), geo(file) {
        sim->CreateVessel("V", GetParam().class_name);
    }
    std::string Label(int group) const { return "group " + std::to_string(group) + " (" + file.groups[group].label + ")"; }
    std::string Material(int group) const {
        int m = file.groups[group].material;
        return m >= 1 && m <= (int)file.materials.size() ? file.materials[m - 1] : "";
    }
    vbench::MeshFile file;
    MeshGeometry geo;
};

TEST_P(CraftMesh, LoadsWithEveryGroupKeptAndNoWarning) {
    const vbench::VesselState &v = V("V");
    ASSERT_EQ(v.meshes.size(), 1u);
    EXPECT_TRUE(v.meshes[0].loaded);
    EXPECT_EQ(v.meshes[0].name, GetParam().class_name);
    EXPECT_GE(file.groups.size(), GetParam().min_groups);
    EXPECT_GE(geo.Tris().size(), GetParam().min_triangles);
    EXPECT_EQ(v.meshes[0].groups.size(), file.groups.size()) << "a group without triangles was dropped";
    std::vector<std::string> warnings = WithoutMeshFindings(sim->warnings());
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    for (size_t i = 0; i < file.groups.size(); i++) {
        EXPECT_FALSE(file.groups[i].label.empty()) << "group " << i;
        EXPECT_GT(file.groups[i].triangles.size(), 0u) << "group " << i;
        EXPECT_GE(file.groups[i].material, 1) << "group " << i;
    }
}

// Seen from outside, each triangle's (v1 - v0) x (v2 - v0) points out of its part: it
// agrees with the vertex normals, and every group, of closed solids, encloses a positive
// volume when its triangles are summed that way.
TEST_P(CraftMesh, TrianglesFaceOutwards) {
    for (size_t i = 0; i < file.groups.size(); i++) {
        const vbench::MeshFileGroup &g = file.groups[i];
        ASSERT_TRUE(g.normals);
        double volume = 0;
        for (const auto &t : g.triangles) {
            VECTOR3 a = g.positions[t[0]], b = g.positions[t[1]], c = g.positions[t[2]];
            VECTOR3 n = Cross(Sub(b, a), Sub(c, a));
            for (int k : t) EXPECT_GT(Dot(n, g.vertex_normals[k]), 0) << Label((int)i) << " at " << At(a);
            volume += Dot(a, Cross(b, c)) / 6;
        }
        EXPECT_GT(volume, 0) << Label((int)i) << " is inside out";
    }
}

// Every edge of a group is met once each way round: its solids have no holes and no loose
// flaps, and a point is either inside them or not.
TEST_P(CraftMesh, EveryGroupIsMadeOfClosedSolids) {
    for (size_t i = 0; i < file.groups.size(); i++) {
        const vbench::MeshFileGroup &g = file.groups[i];
        std::map<std::array<double, 6>, int> edges;
        for (const auto &t : g.triangles)
            for (int k = 0; k < 3; k++) {
                VECTOR3 a = g.positions[t[k]], b = g.positions[t[(k + 1) % 3]];
                edges[{a.x, a.y, a.z, b.x, b.y, b.z}]++;
                edges[{b.x, b.y, b.z, a.x, a.y, a.z}]--;
            }
        int open = 0;
        for (const auto &e : edges) open += e.second != 0;
        EXPECT_EQ(open, 0) << Label((int)i) << " has edges met once, or twice the same way";
    }
}

// A lamp's flare starts on its lens: a dome in the lamp's colour, outside it and just off it.
TEST_P(CraftMesh, LampsSitOnLensesOfTheirColour) {
    const vbench::VesselState &v = V("V");
    int lamps = 0;
    for (size_t i = 0; i < v.exhausts.size(); i++) {
        const vbench::Exhaust &e = v.exhausts[i];
        const std::string prefix = "KRV_Strobe_";
        if (InAGroup(v, e.thruster) || e.texture.rfind(prefix, 0) != 0) continue;
        lamps++;
        std::string colour = e.texture.substr(prefix.size());
        for (char &c : colour) c = (char)std::tolower((unsigned char)c);
        SCOPED_TRACE("lamp " + std::to_string(i) + " (" + colour + ") at " + At(e.pos));
        int tri = -1;
        ASSERT_GE(geo.Distance(e.pos, ON_SURFACE, &tri), 0) << "no surface within 0.1 m";
        EXPECT_EQ(Material(geo.Tris()[tri].group), "lens_" + colour) << "nearest is " << Label(geo.Tris()[tri].group);
        int inside = geo.InsideAny(e.pos);
        EXPECT_EQ(inside, -1) << "inside " << Label(geo.Parts()[std::max(inside, 0)].group);
    }
    EXPECT_GT(lamps, 0);
}

// Main, retro and hover flames leave from the open mouth of a nozzle: the point lies on the
// bell's axis at its exit (or a little beyond it), outside every solid; behind it is the
// nozzle (its exhaust cone or its throat), and just inside the exit rays across the mouth
// meet the bell's wall all round at one distance.
TEST_P(CraftMesh, MainRetroAndHoverFlamesLeaveNozzleExits) {
    const vbench::VesselState &v = V("V");
    int flames = 0;
    for (size_t i = 0; i < v.exhausts.size(); i++) {
        const vbench::Exhaust &e = v.exhausts[i];
        int type = -1;
        if (!InAGroup(v, e.thruster, &type) || type > THGROUP_HOVER) continue;
        flames++;
        SCOPED_TRACE("flame " + std::to_string(i) + " at " + At(e.pos));
        const VECTOR3 dir = Unit(e.dir), back = _V(-dir.x, -dir.y, -dir.z);
        EXPECT_EQ(geo.InsideAny(e.pos), -1) << "inside a solid";
        int tri = -1;
        ASSERT_GT(geo.Ray(e.pos, back, 3.0, &tri), 0) << "nothing behind the flame";
        EXPECT_EQ(Material(geo.Tris()[tri].group), "nozzle") << "behind it lies " << Label(geo.Tris()[tri].group);
        // the mouth: the first point back along the axis, outside every solid, from which
        // rays across meet one part all round
        const VECTOR3 u = Unit(Cross(dir, std::fabs(dir.y) < 0.9 ? _V(0, 1, 0) : _V(1, 0, 0))), w = Cross(dir, u);
        int bell = -1;
        double lo = 0, hi = 0;
        for (int k = 1; k <= 40 && bell < 0; k++) {
            const VECTOR3 q = Add(e.pos, back, 0.01 * k);
            if (geo.InsideAny(q) >= 0) continue;
            int part = -1;
            lo = 1e300, hi = 0;
            for (int r = 0; r < 8 && part != -2; r++) {
                double a = 2 * 3.14159265358979 * r / 8 + 0.1;
                int wall = -1;
                double d = geo.Ray(q, Add(Add(_V(0, 0, 0), u, std::cos(a)), w, std::sin(a)), 2.0, &wall);
                if (d <= 0 || (part >= 0 && geo.Tris()[wall].part != part)) {
                    part = -2;
                } else {
                    part = geo.Tris()[wall].part;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            }
            if (part >= 0) bell = part;
        }
        ASSERT_GE(bell, 0) << "no open mouth closed round by one bell within 0.4 m behind the flame";
        EXPECT_EQ(Material(geo.Parts()[bell].group), "nozzle") << Label(geo.Parts()[bell].group);
        EXPECT_LT(hi, 1.3 * lo) << "the flame is off the bell's axis";
        // the exit: the bell's point furthest along the flame
        double lip = -1e300;
        for (int t : geo.Parts()[bell].tris)
            for (const VECTOR3 &p : geo.Tris()[t].p) lip = std::max(lip, Dot(Sub(p, e.pos), dir));
        EXPECT_LE(lip, 0.001) << "the bell reaches past the flame's point";
        EXPECT_GE(lip, -GetParam().exit_behind) << "the exit lies too far behind the flame's point";
    }
    EXPECT_GT(flames, 0);
}

// Ports, touchdown points, contrails and attitude flames lie on the surface, outside it.
TEST_P(CraftMesh, OtherPointsLieOnTheSurface) {
    const vbench::VesselState &v = V("V");
    std::vector<std::pair<std::string, VECTOR3>> points;
    for (size_t i = 0; i < v.exhausts.size(); i++) {
        int type = -1;
        if (InAGroup(v, v.exhausts[i].thruster, &type) && type > THGROUP_HOVER)
            points.push_back({"attitude flame " + std::to_string(i), v.exhausts[i].pos});
    }
    // contrails start on the hull (engine exhaust and smoke streams start behind the nozzles)
    for (size_t i = 0; i < v.streams.size(); i++)
        if (!InAGroup(v, v.streams[i].thruster)) points.push_back({"contrail " + std::to_string(i + 1), v.streams[i].pos});
    // a touchdown point and the port may lie on a face: whether they are inside is asked just
    // off it, below the one and out of the other
    std::vector<VECTOR3> off(points.size());
    for (size_t i = 0; i < v.touchdown.size(); i++) {
        points.push_back({"touchdown point " + std::to_string(i + 1), v.touchdown[i].pos});
        off.push_back(_V(0, -0.005, 0));
    }
    points.push_back({"docking port", v.ports.at(0).pos});
    off.push_back(_V(0.005 * v.ports[0].dir.x, 0.005 * v.ports[0].dir.y, 0.005 * v.ports[0].dir.z));
    for (size_t i = 0; i < points.size(); i++) {
        const auto &p = points[i];
        EXPECT_GE(geo.Distance(p.second, ON_SURFACE), 0) << p.first << " at " << At(p.second);
        int inside = geo.InsideAny(Add(p.second, off[i]));
        EXPECT_EQ(inside, -1) << p.first << " at " << At(p.second) << " is inside "
                              << Label(geo.Parts()[std::max(inside, 0)].group);
    }
}

TEST_P(CraftMesh, StandsOnItsTouchdownPoints) {
    const vbench::VesselState &v = V("V");
    ASSERT_EQ(v.touchdown.size(), 3u);
    EXPECT_NEAR(v.meshes[0].lo.y, v.touchdown[0].pos.y, 1e-6) << "nothing of the craft reaches below the ground";
}

// Every group hangs on group 0 (the hull), through groups that each come within 2 cm of the
// next: nothing floats.
TEST_P(CraftMesh, EveryGroupHangsOnTheHull) {
    const int n = (int)file.groups.size();
    std::vector<std::set<int>> touches(n);
    for (size_t i = 0; i < geo.Tris().size(); i++) {
        const Tri &a = geo.Tris()[i];
        for (int j : NearTri(geo, a, ATTACHED)) {
            const Tri &b = geo.Tris()[j];
            if (b.group == a.group || touches[a.group].count(b.group)) continue;
            if (TriangleDistance(a, b) <= ATTACHED) {
                touches[a.group].insert(b.group);
                touches[b.group].insert(a.group);
            }
        }
    }
    std::vector<bool> reached(n, false);
    std::vector<int> todo = {0};
    reached[0] = true;
    while (!todo.empty()) {
        int g = todo.back();
        todo.pop_back();
        for (int h : touches[g])
            if (!reached[h]) {
                reached[h] = true;
                todo.push_back(h);
            }
    }
    for (int g = 0; g < n; g++) EXPECT_TRUE(reached[g]) << Label(g) << " does not hang on the hull";
}

// Two groups never lay a face on the same place (the simulator would draw them through each
// other in stripes); parts that meet face to face keep a small gap or reach into each other.
TEST_P(CraftMesh, NoTwoGroupsShareAFace) {
    std::set<std::pair<int, int>> told;
    for (size_t i = 0; i < geo.Tris().size(); i++) {
        const Tri &a = geo.Tris()[i];
        for (int j : NearTri(geo, a, 0)) {
            const Tri &b = geo.Tris()[j];
            if (b.group <= a.group || told.count({a.group, b.group})) continue;
            if (CoplanarOverlap(a, b) > 1e-6) {
                told.insert({a.group, b.group});
                ADD_FAILURE() << Label(a.group) << " and " << Label(b.group) << " share a face near " << At(a.p[0]);
            }
        }
    }
}

// The cockpit's camera sits in the open space under the canopy: in no solid, the glass just
// above it, and the cockpit closed round it whichever way it looks.
TEST_P(CraftMesh, CockpitCameraLooksOutThroughTheCanopy) {
    const VECTOR3 cam = V("V").camera_offset;
    SCOPED_TRACE("camera at " + At(cam));
    int inside = geo.InsideAny(cam);
    EXPECT_EQ(inside, -1) << "inside " << Label(geo.Parts()[std::max(inside, 0)].group);
    int tri = -1;
    double up = geo.Ray(cam, _V(0, 1, 0), GetParam().glass_above, &tri);
    ASSERT_GT(up, 0) << "no glass above the camera";
    EXPECT_EQ(Material(geo.Tris()[tri].group), "glass") << "above it lies " << Label(geo.Tris()[tri].group);
    for (int x = -1; x <= 1; x++)
        for (int y = -1; y <= 1; y++)
            for (int z = -1; z <= 1; z++) {
                if (!x && !y && !z) continue;
                VECTOR3 d = Unit(_V(x, y, z));
                EXPECT_GT(geo.Ray(cam, d, GetParam().enclosure), 0) << "open towards " << At(d);
            }
}

// A textured group gives every vertex its place on the texture, within the texture.
TEST_P(CraftMesh, TexturedGroupsCarryCoordinatesInRange) {
    EXPECT_GT(file.textures.size(), 0u);
    EXPECT_GT(file.groups.at(0).texture, 0) << "the hull has no skin";
    for (size_t i = 0; i < file.groups.size(); i++) {
        const vbench::MeshFileGroup &g = file.groups[i];
        if (g.texture == 0) continue;
        ASSERT_EQ(g.uvs.size(), g.positions.size()) << Label((int)i);
        for (const auto &uv : g.uvs) {
            EXPECT_TRUE(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1) << Label((int)i) << ": " << uv[0] << " " << uv[1];
            if (!(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1)) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Craft, CraftMesh, ::testing::ValuesIn(CRAFT),
                         [](const ::testing::TestParamInfo<Craft> &i) { return std::string(i.param.class_name); });

// A point turned about an axis parallel to z through ref, as the simulator poses a group.
VECTOR3 TurnedAboutZ(VECTOR3 p, VECTOR3 ref, double angle) {
    double x = p.x - ref.x, y = p.y - ref.y, c = std::cos(angle), s = std::sin(angle);
    return _V(ref.x + c * x - s * y, ref.y + s * x + c * y, p.z);
}

class HeavyShipMesh : public BenchTest {
protected:
    HeavyShipMesh() : file(vbench::ReadMeshFile(std::string(VB_ROOT) + "/Meshes/Corvane.msh")), geo(file) {
        sim->CreateVessel("C", "Corvane");
    }
    vbench::MeshFile file;
    MeshGeometry geo;
};

// The dock parts hinge on a line parallel to z through their reference points; the
// rotors are centred on theirs, in ducts round the same axes. Positions and groups are the
// ones the module hands over.
TEST_F(HeavyShipMesh, AnimatedGroupsLieAtTheirReferencePoints) {
    const vbench::VesselState &v = V("C");
    ASSERT_EQ(v.anims.size(), 2u);
    const char *const ROLE[2] = {"dock", "rotor"};
    int seen = 0;
    for (size_t a = 0; a < v.anims.size(); a++)
        for (const vbench::AnimComponent &c : v.anims[a].components) {
            ASSERT_EQ(c.groups.size(), 1u);
            EXPECT_DOUBLE_EQ(c.axis.x, 0);
            EXPECT_DOUBLE_EQ(c.axis.y, 0);
            const unsigned g = c.groups[0];
            ASSERT_LT(g, file.groups.size());
            const vbench::MeshGroup &box = v.meshes[0].groups[g];
            SCOPED_TRACE(std::string(ROLE[a]) + " group " + std::to_string(g) + " (" + box.label + ")");
            EXPECT_LE(box.lo.z, c.ref.z);
            EXPECT_GE(box.hi.z, c.ref.z);
            if (a == 0) {
                int on_hinge = 0;
                for (const VECTOR3 &p : file.groups[g].positions)
                    if (std::fabs(p.x - c.ref.x) < 1e-5 && std::fabs(p.y - c.ref.y) < 1e-5) on_hinge++;
                EXPECT_GE(on_hinge, 2) << "no edge of the part lies on its hinge";
                EXPECT_TRUE(c.ref.x < 0 ? box.hi.x <= 0 : box.lo.x >= 0) << "the part crosses the centre line";
            } else {
                EXPECT_NEAR((box.lo.x + box.hi.x) / 2, c.ref.x, 1e-5);
                EXPECT_NEAR((box.lo.y + box.hi.y) / 2, c.ref.y, 1e-5);
                std::string duct = box.label;
                duct.replace(0, 5, "rotor_duct");
                bool found = false;
                for (const vbench::MeshGroup &d : v.meshes[0].groups)
                    if (d.label == duct) {
                        found = true;
                        EXPECT_NEAR((d.lo.x + d.hi.x) / 2, c.ref.x, 0.01) << "the duct is off the rotor's axis";
                        EXPECT_NEAR((d.lo.y + d.hi.y) / 2, c.ref.y, 0.01) << "the duct is off the rotor's axis";
                    }
                EXPECT_TRUE(found) << "no group " << duct;
            }
            seen++;
        }
    EXPECT_EQ(seen, 4);
}

// Posed at every eighth of its travel (turned as the simulator turns a group: x' = x cos a -
// y sin a, y' = x sin a + y cos a about the reference point), a moving part reaches into no
// other part, and still hangs on the rest within 2 cm: the doors on their hinges, the rotors
// on their shafts.
TEST_F(HeavyShipMesh, MovingPartsTurnClearOfTheRest) {
    const vbench::VesselState &v = V("C");
    for (const vbench::AnimSequence &anim : v.anims)
        for (const vbench::AnimComponent &c : anim.components) {
            const int g = (int)c.groups[0];
            SCOPED_TRACE("group " + std::to_string(g) + " (" + file.groups[g].label + ")");
            for (int step = 1; step <= 8; step++) {
                const double angle = c.angle * step / 8.0;
                std::vector<VECTOR3> moved;
                for (const VECTOR3 &p : file.groups[g].positions) moved.push_back(TurnedAboutZ(p, c.ref, angle));
                int reached_into = -1;
                for (const VECTOR3 &p : moved) {
                    if (std::hypot(p.x - c.ref.x, p.y - c.ref.y) < 0.01) continue;  // on the axis: it stays
                    if ((reached_into = geo.InsideAny(p, g)) >= 0) break;
                }
                EXPECT_EQ(reached_into, -1) << "at " << step << "/8 of its turn it reaches into group "
                                            << (reached_into >= 0 ? file.groups[geo.Parts()[reached_into].group].label : "");
                double nearest = 1e300;
                for (const auto &t : file.groups[g].triangles) {
                    Tri tri;
                    for (int k = 0; k < 3; k++) tri.p[k] = moved[t[k]];
                    tri.lo = tri.hi = tri.p[0];
                    for (const VECTOR3 &p : tri.p)
                        for (int k = 0; k < 3; k++) {
                            tri.lo.data[k] = std::min(tri.lo.data[k], p.data[k]);
                            tri.hi.data[k] = std::max(tri.hi.data[k], p.data[k]);
                        }
                    for (int j : NearTri(geo, tri, ATTACHED))
                        if (geo.Tris()[j].group != g) nearest = std::min(nearest, TriangleDistance(tri, geo.Tris()[j]));
                    if (nearest <= ATTACHED) break;
                }
                EXPECT_LE(nearest, ATTACHED) << "at " << step << "/8 of its turn it hangs on nothing";
            }
        }
}

}  // namespace

namespace {

// Docked, the scout hangs in the heavy ship's bay by the port under its nose: the ports
// face each other and share the forward direction, so the scout's frame is the ship's,
// moved. No part of the one may then reach into a part of the other.
TEST_F(BenchTest, DockedScoutFitsInTheBayUnderTheClosedDoors) {
    sim->LoadScenario(std::string(VB_ROOT) + "/Scenarios/docked.scn");
    const vbench::VesselState &ship = V("Corvane-1"), &scout = V("Tessil-1");
    ASSERT_TRUE(ship.docked(0));
    const vbench::DockPort &a = ship.ports[0], &b = scout.ports[0];
    ASSERT_DOUBLE_EQ(a.dir.y, -b.dir.y);
    ASSERT_DOUBLE_EQ(a.rot.z, b.rot.z);
    const VECTOR3 shift = Sub(a.pos, b.pos);
    const double CLEARANCE = 0.001;  // [m]; the two ports touch
    for (const vbench::MeshGroup &s : scout.meshes.at(0).groups)
        for (const vbench::MeshGroup &c : ship.meshes.at(0).groups) {
            bool apart = false;
            for (int k = 0; k < 3; k++)
                apart = apart || s.lo.data[k] + shift.data[k] >= c.hi.data[k] - CLEARANCE ||
                        s.hi.data[k] + shift.data[k] <= c.lo.data[k] + CLEARANCE;
            EXPECT_TRUE(apart) << "the scout's " << s.label << " reaches into the ship's " << c.label;
        }
}

}  // namespace
