// The mesh checks on small meshes of known shape: which points lie inside a closed group
// or away from every surface, which groups float apart from the hull, which faces of two
// groups share a plane; and that a run tells each finding once per class.
#include <cmath>

#include "bench_fixture.h"
#include "vesselbench/mesh_checks.h"

namespace {

using vbench::MeshFinding;
using vbench::MeshFindingKind;
using vbench::PlacedPoint;
using vbench::SurfaceGroup;
typedef std::array<VECTOR3, 3> Tri;

VECTOR3 Sub(VECTOR3 a, VECTOR3 b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(VECTOR3 a, VECTOR3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Cross(VECTOR3 a, VECTOR3 b) { return _V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }

// The triangle wound so that it faces along `out` by the simulator's rule.
Tri Facing(VECTOR3 a, VECTOR3 b, VECTOR3 c, VECTOR3 out) {
    return Dot(Cross(Sub(b, a), Sub(c, a)), out) > 0 ? Tri{a, b, c} : Tri{a, c, b};
}

// A rectangle across axis `axis` at `at`, from lo to hi in the other two, facing `sign`.
void Rectangle(std::vector<Tri> &t, int axis, double at, VECTOR3 lo, VECTOR3 hi, double sign) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    VECTOR3 c[4];
    for (int i = 0; i < 4; i++) {
        c[i].data[axis] = at;
        c[i].data[u] = i == 1 || i == 2 ? hi.data[u] : lo.data[u];
        c[i].data[v] = i >= 2 ? hi.data[v] : lo.data[v];
    }
    VECTOR3 out{};
    out.data[axis] = sign;
    t.push_back(Facing(c[0], c[1], c[2], out));
    t.push_back(Facing(c[0], c[2], c[3], out));
}

SurfaceGroup Box(int group, const char *label, VECTOR3 lo, VECTOR3 hi) {
    SurfaceGroup g;
    g.group = group;
    g.mesh_name = "Fixture";
    g.label = label;
    for (int axis = 0; axis < 3; axis++) {
        Rectangle(g.triangles, axis, lo.data[axis], lo, hi, -1);
        Rectangle(g.triangles, axis, hi.data[axis], lo, hi, 1);
    }
    return g;
}

SurfaceGroup Plate(int group, const char *label, double y, double half, double facing) {
    SurfaceGroup g;
    g.group = group;
    g.mesh_name = "Fixture";
    g.label = label;
    Rectangle(g.triangles, 1, y, _V(-half, y, -half), _V(half, y, half), facing);
    return g;
}

struct FindingCase {
    const char *name;
    std::vector<SurfaceGroup> groups;
    std::vector<PlacedPoint> points;
    std::vector<std::string> messages;  // each finding's, in the checks' order
};

const VECTOR3 LO = _V(-1, -1, -1), HI = _V(1, 1, 1);
const std::array<VECTOR3, 2> AFT_FLAME = {_V(0, 0, -1), _V(0, 0, -1)};  // at the box's stern, pointing aft
const std::string WHO = "class Fixture: mesh 0 (Fixture): ";

const FindingCase CASES[] = {
    {"PointsOnOrNearTheSurfaceAreFine",
     {Box(0, "hull", LO, HI)},
     {{"flame 0", _V(0, 1, 0), {}}, {"flame 1", _V(0, 1.08, 0), {}}, {"docking port 0", _V(0.3, 0.9995, 0.2), {}}},
     {}},
    // deep inside is told as inside only, though no surface is near
    {"APointInsideAClosedGroupAndOneInMidAir",
     {Box(0, "hull", LO, HI)},
     {{"flame 0", _V(0, 0.25, 0), {}}, {"touchdown point 1", _V(0, -1.5, 0), {}}},
     {WHO + "flame 0 at (0.000, 0.250, 0.000) lies 0.750 m inside group 0 (hull)",
      WHO + "touchdown point 1 at (0.000, -1.500, 0.000) is 0.500 m from every surface (nearest: group 0 (hull))"}},
    // a lamp sunk into its housing, which sits on the hull
    {"ALampInsideItsOwnHousing",
     {Box(0, "hull", LO, HI), Box(1, "lamp_1", _V(-0.1, 1, -0.1), _V(0.1, 1.2, 0.1))},
     {{"flame 0", _V(0, 1.1, 0), {}}, {"flame 1", _V(0, 1.2, 0), {}}},
     {WHO + "flame 0 at (0.000, 1.100, 0.000) lies 0.100 m inside group 1 (lamp_1)"}},
    // a plate has no inside: a point behind it is only as far as it is
    {"AnOpenGroupHasNoInside",
     {Plate(0, "panel", 0, 1, 1)},
     {{"flame 0", _V(0, -0.05, 0), {}}},
     {}},
    {"AStreamMayStartDownstreamOfItsOwnFlame",
     {Box(0, "hull", LO, HI)},
     {{"stream:1", _V(0, 0, -4), {AFT_FLAME}},          // on the axis, 3 m behind the flame
      {"stream:2", _V(0.05, 0, -3), {AFT_FLAME}},       // off the axis within the reach
      {"stream:3", _V(0.5, 0, -3), {AFT_FLAME}},        // off the axis
      {"stream:4", _V(0, 0, 3), {AFT_FLAME}},           // upstream, ahead of the box
      {"stream:5", _V(0, 0, -4), {}}},                  // another thruster's flame: none of its own
     {WHO + "stream:3 at (0.500, 0.000, -3.000) is 2.000 m from every surface (nearest: group 0 (hull))",
      WHO + "stream:4 at (0.000, 0.000, 3.000) is 2.000 m from every surface (nearest: group 0 (hull))",
      WHO + "stream:5 at (0.000, 0.000, -4.000) is 3.000 m from every surface (nearest: group 0 (hull))"}},
    // a flame may start a little behind its nozzle, on its own axis: the box's floor is its
    // nozzle; pointing sideways or too far behind, it floats
    {"AFlameMayStartALittleDownstreamOfItsNozzle",
     {Box(0, "hull", LO, HI)},
     {{"flame 0", _V(0, -1.25, 0), {}, _V(0, -1, 0)},    // 0.25 m under the floor, pointing down
      {"flame 1", _V(0, -1.25, 0), {}, _V(1, 0, 0)},     // the same place, pointing sideways
      {"flame 2", _V(0, -1.35, 0), {}, _V(0, -1, 0)},    // 0.35 m under it, pointing down
      {"flame 3", _V(0, -1.25, 0), {}}},                 // not a flame: no axis
     {WHO + "flame 1 at (0.000, -1.250, 0.000) is 0.250 m from every surface (nearest: group 0 (hull))",
      WHO + "flame 2 at (0.000, -1.350, 0.000) is 0.350 m from every surface (nearest: group 0 (hull))",
      WHO + "flame 3 at (0.000, -1.250, 0.000) is 0.250 m from every surface (nearest: group 0 (hull))"}},
    // the hull is the largest set of touching groups: two boxes on one another, a third
    // 1 cm off them, and a fourth half a metre away
    {"AGroupFarFromTheHullIsNotAttached",
     {Box(0, "hull", LO, HI), Box(1, "tower", _V(-0.5, 1, -0.5), _V(0.5, 2, 0.5)),
      Box(2, "antenna", _V(-0.1, 2.01, -0.1), _V(0.1, 3, 0.1)), Box(3, "pod", _V(1.5, -1, -1), _V(2.5, 1, 1))},
     {},
     {WHO + "group 3 (pod) is not attached to the hull: 0.500 m from it"}},
    {"TheLargestSetOfGroupsIsTheHull",
     {Box(0, "pod", _V(5, 5, 5), _V(6, 6, 6)), Box(1, "hull", LO, HI), Box(2, "fin", _V(-0.1, 1, -1), _V(0.1, 2, 0))},
     {},
     {WHO + "group 0 (pod) is not attached to the hull: 6.928 m from it"}},
    // a plate on the box's top face, facing up as the face does: the two flicker
    {"FacesOfTwoGroupsInOnePlaneOverlap",
     {Box(0, "hull", LO, HI), Plate(1, "decal", 1, 0.5, 1)},
     {},
     {WHO + "group 0 (hull) and group 1 (decal) have faces in one plane that overlap by 1.0000 m2, 0.0000 m apart"}},
    {"APlateJustAboveTheFaceOrFacingTheOtherWayIsFine",
     {Box(0, "hull", LO, HI), Plate(1, "decal", 1.005, 0.5, 1), Plate(2, "seal", 1, 0.5, -1)},
     {},
     {}},
};

void PrintTo(const FindingCase &c, std::ostream *os) { *os << c.name; }

class MeshFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(MeshFindings, AreTheExpectedOnes) {
    const FindingCase &c = GetParam();
    std::vector<std::string> got;
    for (const MeshFinding &f : vbench::CheckMeshes("Fixture", c.groups, c.points)) got.push_back(f.message);
    EXPECT_EQ(got, c.messages);
}

INSTANTIATE_TEST_SUITE_P(, MeshFindings, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FindingCase> &i) { return std::string(i.param.name); });

TEST(MeshFindingFields, CarryTheGroupsAndDistances) {
    std::vector<MeshFinding> f = vbench::CheckMeshes(
        "Fixture", {Box(0, "hull", LO, HI), Plate(1, "decal", 1, 0.5, 1), Box(2, "pod", _V(3, -1, -1), _V(4, 1, 1))},
        {{"flame 0", _V(0, 0.5, 0), {}}});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].kind, MeshFindingKind::Inside);
    EXPECT_EQ(f[0].subject, "flame 0");
    EXPECT_EQ(f[0].group, 0);
    EXPECT_NEAR(f[0].distance, 0.5, 1e-9);
    EXPECT_EQ(f[1].kind, MeshFindingKind::Detached);
    EXPECT_EQ(f[1].group, 2);
    EXPECT_NEAR(f[1].distance, 2, 1e-9);
    EXPECT_EQ(f[2].kind, MeshFindingKind::Coplanar);
    EXPECT_EQ(f[2].group, 0);
    EXPECT_EQ(f[2].other_group, 1);
    EXPECT_NEAR(f[2].area, 1, 1e-9);
    EXPECT_STREQ(vbench::MeshFindingKindName(f[2].kind), "coplanar");
}

// A mesh of ten thousand triangles: a sphere of many bands, closed where its bands meet
// at the poles and along the seam, and one point at its centre.
TEST(MeshFindingScale, AFineSphereIsOneClosedGroup) {
    SurfaceGroup g;
    g.mesh_name = "Fixture";
    const int BANDS = 50, SEGMENTS = 100;
    const double PI = 3.14159265358979;
    auto at = [&](int b, int s) {
        double th = PI * b / BANDS, ph = 2 * PI * s / SEGMENTS;
        return _V(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    for (int b = 0; b < BANDS; b++)
        for (int s = 0; s < SEGMENTS; s++) {
            VECTOR3 p = at(b, s), q = at(b + 1, s), r = at(b + 1, s + 1), w = at(b, s + 1);
            VECTOR3 out = _V((p.x + r.x) / 2, (p.y + r.y) / 2, (p.z + r.z) / 2);
            if (b > 0) g.triangles.push_back(Facing(p, q, w, out));
            if (b < BANDS - 1) g.triangles.push_back(Facing(q, r, w, out));
        }
    ASSERT_GE(g.triangles.size(), 9800u);
    std::vector<MeshFinding> f = vbench::CheckMeshes("Fixture", {g}, {{"flame 0", _V(0, 0, 0), {}}});
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].kind, MeshFindingKind::Inside);
    EXPECT_NEAR(f[0].distance, 1, 1e-2);
}

// A run checks the meshes of each class once, at its first vessel, and tells every
// finding once as a warning; the simulation keeps them by class.
TEST(MeshFindingRun, EachIsToldOncePerClass) {
    TempDir root;
    root.Write("Meshes/Corvane.msh", "MSHX1\nGROUPS 1\nLABEL plate\nGEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1 2\n");
    LinkModule(root, "Corvane");
    root.Link("Config/Corvane.cfg", std::string(VB_ROOT) + "/Config/Corvane.cfg");
    vbench::Simulation sim(root.path());
    EXPECT_TRUE(sim.mesh_findings("Corvane").empty());
    sim.CreateVessel("C1", "Corvane");
    sim.CreateVessel("C2", "Corvane");
    const std::vector<MeshFinding> &found = sim.mesh_findings("Corvane");
    ASSERT_FALSE(found.empty());
    std::vector<std::string> told;
    for (const std::string &w : sim.warnings())
        if (IsMeshFinding(w)) told.push_back(w);
    ASSERT_EQ(told.size(), found.size());
    for (size_t i = 0; i < found.size(); i++) EXPECT_EQ(told[i], found[i].message);
    // every placed point is far from the one small plate
    EXPECT_EQ(found[0].message.rfind("class Corvane: mesh 0 (Corvane): flame 0 at (48.221, 16.922, -93.091) is ", 0), 0u)
        << found[0].message;
}

}  // namespace
