// The craft's own meshes as the bench's mesh reader sees them: every group has triangles
// that face outwards, the animated groups sit at the points they turn about, and the
// lamps, nozzles, streams, docking ports and touchdown points are on the hull.
#include <cmath>

#include "bench_fixture.h"
#include "vesselbench/mesh_file.h"

namespace {

VECTOR3 Sub(VECTOR3 a, VECTOR3 b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(VECTOR3 a, VECTOR3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Cross(VECTOR3 a, VECTOR3 b) { return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
VECTOR3 Add(VECTOR3 a, VECTOR3 b, double s) { return _V(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z); }

// Distance from p to the triangle abc (closest point by regions, as in Ericson's book).
double DistanceToTriangle(VECTOR3 p, VECTOR3 a, VECTOR3 b, VECTOR3 c) {
    VECTOR3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    VECTOR3 q;
    if (d1 <= 0 && d2 <= 0) {
        q = a;
    } else {
        VECTOR3 bp = Sub(p, b);
        double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
        VECTOR3 cp = Sub(p, c);
        double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
        double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        if (d3 >= 0 && d4 <= d3) q = b;
        else if (d6 >= 0 && d5 <= d6) q = c;
        else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = Add(a, ab, d1 / (d1 - d3));
        else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = Add(a, ac, d2 / (d2 - d6));
        else if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) q = Add(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        else {
            double den = 1 / (va + vb + vc);
            q = Add(Add(a, ab, vb * den), ac, vc * den);
        }
    }
    VECTOR3 d = Sub(p, q);
    return std::sqrt(Dot(d, d));
}

double DistanceToMesh(const vbench::MeshFile &m, VECTOR3 p) {
    double best = 1e300;
    for (const vbench::MeshFileGroup &g : m.groups)
        for (const auto &t : g.triangles)
            best = std::fmin(best, DistanceToTriangle(p, g.positions[t[0]], g.positions[t[1]], g.positions[t[2]]));
    return best;
}

struct Craft {
    const char *class_name;
    size_t min_groups;
    double on_hull;  // how far a lamp or nozzle may sit from the nearest triangle [m]
};

const Craft CRAFT[] = {
    {"Corvane", 64, 0.6},
    {"Tessil", 1, 0.2},
};

class CraftMesh : public BenchTest, public ::testing::WithParamInterface<Craft> {
protected:
    CraftMesh() : file(vbench::ReadMeshFile(std::string(VB_ROOT) + "/Meshes/" + GetParam().class_name + ".msh")) {
        sim->CreateVessel("V", GetParam().class_name);
    }
    vbench::MeshFile file;
};

TEST_P(CraftMesh, LoadsWithEveryGroupKeptAndNoWarning) {
    const vbench::VesselState &v = V("V");
    ASSERT_EQ(v.meshes.size(), 1u);
    EXPECT_TRUE(v.meshes[0].loaded);
    EXPECT_EQ(v.meshes[0].name, GetParam().class_name);
    EXPECT_GE(file.groups.size(), GetParam().min_groups);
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
// agrees with the vertex normals, and every group, a closed solid, encloses a positive
// volume when its triangles are summed that way.
TEST_P(CraftMesh, TrianglesFaceOutwards) {
    for (size_t i = 0; i < file.groups.size(); i++) {
        const vbench::MeshFileGroup &g = file.groups[i];
        ASSERT_TRUE(g.normals);
        double volume = 0;
        for (const auto &t : g.triangles) {
            VECTOR3 a = g.positions[t[0]], b = g.positions[t[1]], c = g.positions[t[2]];
            VECTOR3 n = Cross(Sub(b, a), Sub(c, a));
            for (int k : t) EXPECT_GT(Dot(n, g.vertex_normals[k]), 0) << "group " << i << " (" << g.label << ")";
            volume += Dot(a, Cross(b, c)) / 6;
        }
        EXPECT_GT(volume, 0) << "group " << i << " (" << g.label << ") is inside out";
    }
}

bool InAGroup(const vbench::VesselState &v, int thruster) {
    for (const vbench::ThrusterGroup &g : v.groups)
        for (int t : g.thrusters)
            if (t == thruster) return true;
    return false;
}

TEST_P(CraftMesh, LampsFlamesContrailsPortAndTouchdownPointsAreOnTheHull) {
    const vbench::VesselState &v = V("V");
    std::vector<std::pair<std::string, VECTOR3>> points;
    for (size_t i = 0; i < v.exhausts.size(); i++) points.push_back({"flame or lamp " + std::to_string(i), v.exhausts[i].pos});
    // Contrails start on the hull (engine exhaust and smoke streams start behind the nozzles).
    for (size_t i = 0; i < v.streams.size(); i++)
        if (!InAGroup(v, v.streams[i].thruster)) points.push_back({"contrail " + std::to_string(i + 1), v.streams[i].pos});
    for (size_t i = 0; i < v.touchdown.size(); i++) points.push_back({"touchdown point " + std::to_string(i + 1), v.touchdown[i]});
    points.push_back({"docking port", v.ports.at(0).pos});
    for (const auto &p : points)
        EXPECT_LE(DistanceToMesh(file, p.second), GetParam().on_hull)
            << p.first << " at (" << p.second.x << ", " << p.second.y << ", " << p.second.z << ")";
}

TEST_P(CraftMesh, StandsOnItsTouchdownPoints) {
    const vbench::VesselState &v = V("V");
    ASSERT_EQ(v.touchdown.size(), 3u);
    EXPECT_NEAR(v.meshes[0].lo.y, v.touchdown[0].y, 1e-6) << "nothing of the craft reaches below the ground";
}

INSTANTIATE_TEST_SUITE_P(Craft, CraftMesh, ::testing::ValuesIn(CRAFT),
                         [](const ::testing::TestParamInfo<Craft> &i) { return std::string(i.param.class_name); });

// The dock parts hinge on a line parallel to z through their reference points; the
// rotors are centred on theirs. Positions and groups are the ones the module hands over.
TEST_F(BenchTest, HeavyShipsAnimatedGroupsLieAtTheirReferencePoints) {
    vbench::MeshFile file = vbench::ReadMeshFile(std::string(VB_ROOT) + "/Meshes/Corvane.msh");
    sim->CreateVessel("C", "Corvane");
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
            }
            seen++;
        }
    EXPECT_EQ(seen, 4);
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
