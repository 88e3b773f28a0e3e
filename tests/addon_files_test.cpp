// What the bench tells about the files a vessel makes the simulator load from its root
// folder, and how the mesh reader takes files that are not what the simulator can load.
#include <cstdint>
#include <cstddef>

#include "bench_fixture.h"
#include "vesselbench/error.h"
#include "vesselbench/mesh_file.h"

namespace {

const char ONE_GROUP[] =
    "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1 2\n";
const char EMPTY_FIRST_GROUP[] =
    "MSHX1\nGROUPS 2\nLABEL nothing\nGEOM 0 0\nLABEL plate\nGEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1 2\n";

const char *const LINK = "link";  // the build's own file

struct RootCase {
    const char *name;
    const char *mesh;   // Meshes/Corvane.msh: LINK, text, or null for none
    const char *red;    // Textures/KRV_Strobe_Red.dds likewise
    const char *hull;   // Textures/Corvane_hull.dds, the mesh's first texture, likewise
    std::vector<std::string> warnings;  // "ROOT" stands for the root folder
    size_t groups;      // in the loaded mesh; 0 when it did not load, ALL as many as the build's
};

const size_t ALL = SIZE_MAX;

const std::string NOT_FOUND = " gives a null handle, and a vessel with this mesh is invisible";
const std::string UNMOVED = ": nothing moves";

const std::string NO_HULL_SKIN = ": the groups of mesh \"Corvane\" with texture 1 show none";

const RootCase ROOTS[] = {
    {"Complete", LINK, LINK, LINK, {}, ALL},
    {"NoMesh", nullptr, LINK, LINK, {"ROOT/Meshes/Corvane.msh: Mesh not found: oapiLoadMeshGlobal(\"Corvane\")" + NOT_FOUND}, 0},
    {"NotAMesh", "hello\n", LINK, LINK,
     {"ROOT/Meshes/Corvane.msh:1: not a mesh file: the first line is not MSHX1; the simulator cannot load this mesh: "
      "oapiLoadMeshGlobal(\"Corvane\") gives a null handle"}, 0},
    {"TooFewGroups", ONE_GROUP, LINK, LINK,
     {"class Corvane: animation 0 moves group 55 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 0 moves group 54 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 1 moves group 48 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 1 moves group 63 of mesh 0 (Corvane), which has only group 0" + UNMOVED}, 1},
    {"EmptyGroupIsDropped", EMPTY_FIRST_GROUP, LINK, LINK,
     {"ROOT/Meshes/Corvane.msh:4: group 0 (nothing) has no triangles: the simulator drops it, and every later group "
      "moves down one number",
      "class Corvane: animation 0 moves group 55 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 0 moves group 54 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 1 moves group 48 of mesh 0 (Corvane), which has only group 0" + UNMOVED,
      "class Corvane: animation 1 moves group 63 of mesh 0 (Corvane), which has only group 0" + UNMOVED}, 1},
    {"NoRedTexture", LINK, nullptr, LINK,
     {"ROOT/Textures/KRV_Strobe_Red.dds: texture not found: flames and lamps with texture \"KRV_Strobe_Red\" have none"}, ALL},
    {"RedTextureIsNoDds", LINK, "\x89PNG\r\n", LINK,
     {"ROOT/Textures/KRV_Strobe_Red.dds: not a DirectDraw Surface (it does not start with \"DDS \"): flames and lamps "
      "with texture \"KRV_Strobe_Red\" have none"}, ALL},
    {"NoMeshTexture", LINK, LINK, nullptr, {"ROOT/Textures/Corvane_hull.dds: texture not found" + NO_HULL_SKIN}, ALL},
    {"MeshTextureIsNoDds", LINK, LINK, "\x89PNG\r\n",
     {"ROOT/Textures/Corvane_hull.dds: not a DirectDraw Surface (it does not start with \"DDS \")" + NO_HULL_SKIN}, ALL},
};

class RootFiles : public ::testing::TestWithParam<RootCase> {
protected:
    void Place(const std::string &rel, const char *what) {
        if (what == LINK)
            root.Link(rel, std::string(VB_ROOT) + "/" + rel);
        else if (what)
            root.Write(rel, what);
    }
    TempDir root;
};

// Two heavy ships: each warning is told once, however many vessels meet it.
TEST_P(RootFiles, TellWhatTheSimulatorWouldNotShow) {
    const RootCase &c = GetParam();
    root.Link("Modules/Corvane.so", std::string(VB_ROOT) + "/Modules/Corvane.so");
    root.Link("Config/Corvane.cfg", std::string(VB_ROOT) + "/Config/Corvane.cfg");
    Place("Meshes/Corvane.msh", c.mesh);
    Place("Textures/KRV_Strobe_Red.dds", c.red);
    for (const char *colour : {"Green", "White", "Blue"})
        Place(std::string("Textures/KRV_Strobe_") + colour + ".dds", LINK);
    const vbench::MeshFile built = vbench::ReadMeshFile(std::string(VB_ROOT) + "/Meshes/Corvane.msh");
    ASSERT_EQ(built.textures.at(0), "Corvane_hull.dds");
    for (size_t t = 0; t < built.textures.size(); t++) Place("Textures/" + built.textures[t], t == 0 ? c.hull : LINK);
    vbench::MemoryJournal journal;
    vbench::Simulation sim(root.path());
    sim.AddJournal(&journal);
    sim.CreateVessel("C1", "Corvane");
    sim.CreateVessel("C2", "Corvane");
    sim.Run(5);  // an invisible vessel or one whose parts do not move flies all the same

    std::vector<std::string> expected;
    for (std::string w : c.warnings) {
        size_t at = w.find("ROOT");
        if (at != std::string::npos) w.replace(at, 4, root.path());
        expected.push_back(w);
    }
    EXPECT_EQ(WithoutMeshFindings(sim.warnings()), expected);
    const vbench::Mesh &mesh = sim.vessel("C2").meshes.at(0);
    EXPECT_EQ(mesh.loaded, c.groups > 0);
    EXPECT_EQ(mesh.groups.size(), c.groups == ALL ? built.groups.size() : c.groups);
    std::vector<std::string> calls = CallsIn(journal.records, "ovcSetClassCaps", 0, "C1");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], c.groups ? "oapiLoadMeshGlobal [\"Corvane\"] -> \"mesh:Corvane\""
                                                : "oapiLoadMeshGlobal [\"Corvane\"] -> null");
    EXPECT_EQ(calls.back(), c.groups ? "AddMesh [\"mesh:Corvane\",null] -> 0" : "AddMesh [null,null] -> 0");
}

// Under the current interface the heavy ship's groups are moved by its current animations
// too, and a group the mesh lacks is told for those as well.
TEST(RootFilesCurrent, MissingGroupsAreToldForBothKindsOfAnimation) {
    TempDir root;
    root.Link("Modules/Corvane.so", std::string(VB_ROOT) + "/Modules/Corvane.so");
    root.Link("Config/Corvane.cfg", std::string(VB_ROOT) + "/Config/Corvane.cfg");
    root.Write("Meshes/Corvane.msh", ONE_GROUP);
    for (const char *colour : {"Red", "Green", "White", "Blue"})
        root.Link(std::string("Textures/KRV_Strobe_") + colour + ".dds",
                  std::string(VB_ROOT) + "/Textures/KRV_Strobe_" + colour + ".dds");
    vbench::Simulation sim(root.path());
    sim.SetInterface(vbench::Interface::Current);
    sim.CreateVessel("C1", "Corvane");
    std::vector<std::string> expected;
    for (const char *kind : {"animation", "current animation"})
        for (const char *moved : {"0 moves group 55", "0 moves group 54", "1 moves group 48", "1 moves group 63"})
            expected.push_back(std::string("class Corvane: ") + kind + " " + moved +
                               " of mesh 0 (Corvane), which has only group 0" + UNMOVED);
    EXPECT_EQ(WithoutMeshFindings(sim.warnings()), expected);
}

TEST(RootFilesAfterDrop, LaterGroupsMoveDownOneNumber) {
    std::vector<std::string> dropped;
    std::vector<vbench::MeshGroup> groups = vbench::LoadedGroups(vbench::ParseMeshFile("m.msh", EMPTY_FIRST_GROUP), dropped);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].label, "plate");
    EXPECT_EQ(groups[0].file_group, 1);
    EXPECT_EQ(groups[0].triangles, 1);
    EXPECT_DOUBLE_EQ(groups[0].hi.x, 1);
    EXPECT_DOUBLE_EQ(groups[0].hi.z, 1);
    EXPECT_EQ(dropped.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Roots, RootFiles, ::testing::ValuesIn(ROOTS),
                         [](const ::testing::TestParamInfo<RootCase> &i) { return std::string(i.param.name); });

// Every mesh file the simulator could not load as meant gives one message with its line.
struct BadMesh {
    const char *name;
    std::string text;
    const char *message;
};

const std::string HEAD = "MSHX1\nGROUPS 1\n";
const std::string TRI = "GEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1 2\n";

const BadMesh BAD_MESHES[] = {
    {"Empty", "", "m.msh:1: not a mesh file: the first line is not MSHX1"},
    {"OtherFormat", "MSHX2\nGROUPS 0\n", "m.msh:1: not a mesh file: the first line is not MSHX1"},
    {"NoGroupCount", "MSHX1\nGROUPS many\n", "m.msh:2: GROUPS \"many\" is not a count"},
    {"NegativeGroupCount", "MSHX1\nGROUPS -1\n", "m.msh:2: GROUPS \"-1\" is not a count"},
    {"UnknownGroupLine", HEAD + "COLOUR red\n" + TRI, "m.msh:3: \"COLOUR\" is no line of a mesh group"},
    {"TooManyVertices", HEAD + "GEOM 70000 1\n", "m.msh:3: vertex count 70000 is more than the simulator takes (65536)"},
    {"TwoNumbers", HEAD + "GEOM 3 1\n0 0\n",
     "m.msh:4: a vertex has 3 numbers (x y z) or 6 (x y z nx ny nz), and up to 2 more for u v; found \"0 0\""},
    {"NineNumbers", HEAD + "GEOM 3 1\n0 0 0 0 1 0 0 0 0\n", "m.msh:4: a vertex has 3 numbers (x y z) or 6"},
    {"UvWithoutNoNormal", HEAD + "GEOM 3 1\n0 0 0 0 1\n",
     "m.msh:4: a vertex has 3 numbers (x y z) or 6 (x y z nx ny nz), and up to 2 more for u v; found \"0 0 0 0 1\", "
     "which the simulator would read as x y z nx [ny]: x y z u v needs NONORMAL"},
    {"VertexNotANumber", HEAD + "GEOM 3 1\n0 0 x 0 1 0\n", "m.msh:4: vertex: \"x\" is not a number"},
    {"VertexNotFinite", HEAD + "GEOM 3 1\n0 0 inf 0 1 0\n", "m.msh:4: vertex: \"inf\" is not a number"},
    {"NoNormalVertices", HEAD + "NONORMAL\nGEOM 3 1\n0 0 0 0 1 0\n", "m.msh:5: a vertex has 3 numbers (x y z), and up to 2 more for u v"},
    {"IndexOutOfRange", HEAD + "GEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1 3\n",
     "m.msh:7: vertex index \"3\" is not one of the group's 3 vertices (0 to 2)"},
    {"TwoIndices", HEAD + "GEOM 3 1\n0 0 0 0 1 0\n0 0 1 0 1 0\n1 0 0 0 1 0\n0 1\n", "m.msh:7: a triangle is three vertex indices"},
    {"EndsInsideAGroup", HEAD + "GEOM 3 1\n0 0 0 0 1 0\n", "m.msh:4: the file ends where vertex 2 of 3 should follow"},
    {"MissingGroup", "MSHX1\nGROUPS 2\n" + TRI, "m.msh:7: the file ends where a group's GEOM line should follow"},
    {"MaterialNotInFile", HEAD + "MATERIAL 2\n" + TRI + "MATERIALS 1\ngrey\nMATERIAL grey\n1 1 1 1\n1 1 1 1\n0 0 0 1 5\n0 0 0 1\nTEXTURES 0\n",
     "m.msh:4: group 0 uses material 2; the file has 1"},
    {"TextureNotInFile", HEAD + "TEXTURE 1\n" + TRI, "m.msh:4: group 0 uses texture 1; the file has 0"},
    {"MaterialNameMismatch", HEAD + TRI + "MATERIALS 1\ngrey\nMATERIAL white\n", "m.msh:10: expected \"MATERIAL grey\""},
    {"ShortColour", HEAD + TRI + "MATERIALS 1\ngrey\nMATERIAL grey\n1 1 1\n",
     "m.msh:11: material grey: the diffuse colour is r g b a"},
    {"TextAfterTextures", HEAD + TRI + "MATERIALS 0\nTEXTURES 0\nEXTRA\n", "m.msh:10: \"EXTRA\" after the textures"},
    {"LineTooLong", HEAD + "LABEL " + std::string(300, 'x') + "\n" + TRI, "m.msh:3: line longer than 255 characters"},
    {"BinaryData", HEAD + std::string("LABEL a\0b\n", 10) + TRI, "m.msh:3: binary data (a NUL byte), not a text file"},
};

class BadMeshFile : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshFile, IsRefusedWithTheLineAndWhatIsWrong) {
    try {
        vbench::ParseMeshFile("m.msh", GetParam().text);
        ADD_FAILURE() << "no error";
    } catch (const vbench::BenchError &e) {
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, BadMeshFile, ::testing::ValuesIn(BAD_MESHES),
                         [](const ::testing::TestParamInfo<BadMesh> &i) { return std::string(i.param.name); });

TEST(MeshFile, TakesOptionalLinesTextureCoordinatesAndBlankLines) {
    vbench::MeshFile m = vbench::ParseMeshFile(
        "m.msh", "MSHX1\r\nGROUPS 1\r\nLABEL  hull  part \r\nFLAG 3\r\nZBIAS 1\r\nNONORMAL\r\nGEOM 3 1\r\n"
                 "0 0 0 0 0\r\n0 0 1 0 1\r\n1 0 0 1 0\r\n\r\n0 1 2\r\nMATERIALS 0\r\nTEXTURES 1\r\nhull\r\n\r\n");
    ASSERT_EQ(m.groups.size(), 1u);
    EXPECT_EQ(m.groups[0].label, "hull  part");
    EXPECT_FALSE(m.groups[0].normals);
    EXPECT_EQ(m.groups[0].positions.size(), 3u);
    const std::vector<std::array<double, 2>> uvs = {{0, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(m.groups[0].uvs, uvs);
    EXPECT_EQ(m.textures, std::vector<std::string>{"hull"});
}


// The cube from -1 to 1, vertex i at x = i & 4, y = i & 2, z = i & 1 (1 where set, else -1),
// each face two triangles that face outwards. A corner lies on the diagonal of some faces
// (two triangles, 45 degrees each) and not of others (one, 90 degrees): weighted by their
// angles every face counts alike, and each computed normal points along the corner's own
// diagonal, (x, y, z) / sqrt(3); weighted by count it would not.
const int CUBE_TRIANGLES[12][3] = {{4, 7, 5}, {4, 6, 7}, {0, 1, 3}, {0, 3, 2}, {2, 3, 7}, {2, 7, 6},
                                   {0, 5, 1}, {0, 4, 5}, {1, 7, 3}, {1, 5, 7}, {0, 2, 6}, {0, 6, 4}};

VECTOR3 CubeCorner(int i) { return _V(i & 4 ? 1 : -1, i & 2 ? 1 : -1, i & 1 ? 1 : -1); }

// The cube's group: header lines, then per vertex its position and what vertex(i) adds.
std::string CubeMesh(const std::string &header, std::string (*vertex)(int)) {
    std::string m = "MSHX1\nGROUPS 1\n" + header + "GEOM 8 12\n";
    for (int i = 0; i < 8; i++) {
        VECTOR3 c = CubeCorner(i);
        m += std::to_string((int)c.x) + " " + std::to_string((int)c.y) + " " + std::to_string((int)c.z) + vertex(i) + "\n";
    }
    for (const auto &t : CUBE_TRIANGLES)
        m += std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
    return m;
}

struct CubeCase {
    const char *name;
    std::string header;
    std::string (*vertex)(int);
    double facing;                 // 1: the computed normals point out, -1: in
    std::vector<VECTOR3> kept;     // vertices 0, 1, ... that keep the normal their line gives
};

const double INV_SQRT3 = 0.57735026918962576;

TEST(MeshFile, ComputesTheNormalsItsLinesLackAsTheSimulatorDoes) {
    const CubeCase cases[] = {
        {"x y z only", "", [](int) { return std::string(); }, 1, {}},
        {"NONORMAL with u v", "NONORMAL\n", [](int i) { return " 0.5 " + std::to_string(i); }, 1, {}},
        {"x y z u with NONORMAL", "NONORMAL\n", [](int) { return std::string(" 0.5"); }, 1, {}},
        // FLIP swaps each triangle's last two vertices before the normals are computed
        {"FLIP", "FLIP\n", [](int) { return std::string(); }, -1, {}},
        // a line without a normal has the group's computed, but a given normal longer than
        // sqrt(0.1) is kept as given, unscaled; shorter ones (0.3, 0.1) are computed
        {"mixed", "",
         [](int i) { return std::string(i == 0 ? " 0 0 5" : i == 1 ? " 0.3 0 0 1 1" : i == 2 ? "" : " 0 0.1 0"); }, 1,
         {_V(0, 0, 5)}},
    };
    for (const CubeCase &c : cases) {
        vbench::MeshFile m = vbench::ParseMeshFile("cube.msh", CubeMesh(c.header, c.vertex));
        ASSERT_EQ(m.groups.size(), 1u) << c.name;
        const vbench::MeshFileGroup &g = m.groups[0];
        EXPECT_TRUE(g.computed) << c.name;
        ASSERT_EQ(g.vertex_normals.size(), 8u) << c.name;
        for (int i = 0; i < 8; i++) {
            VECTOR3 corner = CubeCorner(i);
            VECTOR3 want = i < (int)c.kept.size() ? c.kept[i]
                                                  : _V(c.facing * corner.x * INV_SQRT3, c.facing * corner.y * INV_SQRT3,
                                                       c.facing * corner.z * INV_SQRT3);
            for (int k = 0; k < 3; k++) EXPECT_NEAR(g.vertex_normals[i].data[k], want.data[k], 1e-12) << c.name << ", vertex " << i;
        }
        std::array<int, 3> first = {4, 7, 5};
        if (c.facing < 0) first = {4, 5, 7};
        EXPECT_EQ(g.triangles[0], first) << c.name;
    }
    // the u v after NONORMAL, and after 7 numbers u alone
    vbench::MeshFile uv = vbench::ParseMeshFile("cube.msh", CubeMesh("NONORMAL\n", [](int i) { return " 0.5 " + std::to_string(i); }));
    EXPECT_EQ(uv.groups[0].uvs[3], (std::array<double, 2>{0.5, 3}));
    vbench::MeshFile seven = vbench::ParseMeshFile("cube.msh", CubeMesh("", [](int) { return std::string(" 1 0 0 0.25"); }));
    EXPECT_EQ(seven.groups[0].uvs[3], (std::array<double, 2>{0.25, 0}));
    EXPECT_FALSE(seven.groups[0].computed);
}

// Where every line gives its normal nothing is computed, not even a normal of 0; a vertex
// of no triangle with an area has no direction to take and keeps 0.
TEST(MeshFile, KeepsTheNormalsItsLinesGive) {
    vbench::MeshFile given = vbench::ParseMeshFile(
        "m.msh", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0 0 0 0\n0 0 1 0 0.1 0\n1 0 0 0 2 0\n0 1 2\n");
    EXPECT_FALSE(given.groups[0].computed);
    const std::vector<VECTOR3> &n = given.groups[0].vertex_normals;
    EXPECT_EQ(n[0].y, 0);
    EXPECT_EQ(n[1].y, 0.1);
    EXPECT_EQ(n[2].y, 2);
    vbench::MeshFile spare = vbench::ParseMeshFile(
        "m.msh", "MSHX1\nGROUPS 1\nGEOM 4 1\n0 0 0\n0 0 1\n1 0 0\n5 5 5\n0 1 2\n");
    const std::vector<VECTOR3> &s = spare.groups[0].vertex_normals;
    EXPECT_EQ(s[0].y, 1);  // (0 0 1) - (0 0 0) x (1 0 0) - (0 0 0) is +y
    EXPECT_EQ(s[3].x, 0);
    EXPECT_EQ(s[3].y, 0);
    EXPECT_EQ(s[3].z, 0);
}

}  // namespace

namespace {

// The lamp textures: uncompressed 32-bit DirectDraw Surfaces with alpha, a spot of the
// lamp's colour that is brightest and opaque at the centre and clear at the edge.
struct Lamp {
    const char *name;
    int channel;  // the brightest one: 0 blue, 1 green, 2 red; -1 all alike (white)
};

const Lamp LAMP_TEXTURES[] = {
    {"KRV_Strobe_Red", 2}, {"KRV_Strobe_Green", 1}, {"KRV_Strobe_White", -1}, {"KRV_Strobe_Blue", 0}};

std::uint32_t U32(const std::string &b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | (unsigned char)b[at + i];
    return v;
}

class LampTexture : public ::testing::TestWithParam<Lamp> {};

TEST_P(LampTexture, IsASoftSpotOfItsColourAsAnUncompressedSurface) {
    std::string b = ReadBytes(std::string(VB_ROOT) + "/Textures/" + GetParam().name + ".dds");
    ASSERT_GE(b.size(), 128u);
    EXPECT_EQ(b.substr(0, 4), "DDS ");
    EXPECT_EQ(U32(b, 4), 124u);           // header size
    EXPECT_EQ(U32(b, 8), 0x100Fu);        // caps, height, width, pitch, pixel format
    const std::uint32_t h = U32(b, 12), w = U32(b, 16);
    EXPECT_EQ(U32(b, 20), w * 4);         // pitch
    EXPECT_EQ(U32(b, 76), 32u);           // pixel format size
    EXPECT_EQ(U32(b, 80), 0x41u);         // RGB with alpha
    EXPECT_EQ(U32(b, 88), 32u);           // bits per pixel
    EXPECT_EQ(U32(b, 92), 0x00FF0000u);
    EXPECT_EQ(U32(b, 96), 0x0000FF00u);
    EXPECT_EQ(U32(b, 100), 0x000000FFu);
    EXPECT_EQ(U32(b, 104), 0xFF000000u);
    EXPECT_EQ(U32(b, 108), 0x1000u);      // texture
    ASSERT_EQ(b.size(), 128u + w * h * 4);
    auto px = [&](std::uint32_t x, std::uint32_t y, int c) { return (unsigned char)b[128 + (y * w + x) * 4 + c]; };
    EXPECT_EQ(px(w / 2, h / 2, 3), 255) << "opaque at the centre";
    EXPECT_EQ(px(0, 0, 3), 0) << "clear at the corner";
    EXPECT_EQ(px(0, h / 2, 3), 0) << "clear at the edge";
    EXPECT_GT(px(w / 2, h / 4, 3), 0);
    EXPECT_LT(px(w / 2, h / 4, 3), 255);
    EXPECT_EQ(px(0, 0, 0) + px(0, 0, 1) + px(0, 0, 2), 0) << "on black";
    int c = GetParam().channel;
    for (int k = 0; k < 3; k++) {
        if (c < 0) {
            EXPECT_EQ(px(w / 2, h / 2, k), 255);
        } else if (k != c) {
            EXPECT_LT(px(w / 2, h / 2, k), px(w / 2, h / 2, c));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lamps, LampTexture, ::testing::ValuesIn(LAMP_TEXTURES),
                         [](const ::testing::TestParamInfo<Lamp> &i) { return std::string(i.param.name); });

}  // namespace
