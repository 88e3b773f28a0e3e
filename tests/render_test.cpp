// vesselbench render as a user meets it, on meshes of known shape given to the fixture
// class Model: which pixels a box covers, that faces turned away are left out, that a face
// turned to the sun is brighter than one turned from it, that texels land where the UVs
// say in every kind of DDS file, that an animation's state moves its group, the marks,
// and a clear message for each kind of bad command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "cli_process.h"
#include "png_picture.h"

namespace {

struct Vertex {
    double x, y, z, nx, ny, nz, u, v;
};

struct Group {
    std::vector<Vertex> vertices;
    std::vector<std::array<int, 3>> triangles;
    int texture = 0;
};

// A rectangle of four corners in order around it, facing along its normal (the
// simulator's winding rule: (b - a) x (c - a) points out).
void Face(Group &g, std::array<std::array<double, 3>, 4> c, std::array<double, 3> n,
          std::array<std::array<double, 2>, 4> uv = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}) {
    int base = (int)g.vertices.size();
    for (int i = 0; i < 4; i++) g.vertices.push_back({c[i][0], c[i][1], c[i][2], n[0], n[1], n[2], uv[i][0], uv[i][1]});
    double e1[3], e2[3];
    for (int k = 0; k < 3; k++) e1[k] = c[1][k] - c[0][k], e2[k] = c[2][k] - c[0][k];
    double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    bool out = cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] > 0;
    g.triangles.push_back(out ? std::array<int, 3>{base, base + 1, base + 2} : std::array<int, 3>{base, base + 2, base + 1});
    g.triangles.push_back(out ? std::array<int, 3>{base, base + 2, base + 3} : std::array<int, 3>{base, base + 3, base + 2});
}

// The box from -1 to 1 on every axis.
Group Box() {
    Group g;
    for (int axis = 0; axis < 3; axis++)
        for (double side : {-1.0, 1.0}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<std::array<double, 3>, 4> c{};
            const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; i++) c[i][axis] = side, c[i][u] = su[i], c[i][v] = sv[i];
            std::array<double, 3> n{};
            n[axis] = side;
            Face(g, c, n);
        }
    return g;
}

// A square facing the viewer of the front view (+z), its texture's top left corner at
// the viewer's upper left, which is the vessel's starboard (+x) side.
Group Tile(double z, double facing) {
    Group g;
    Face(g, {{{1, 1, z}, {-1, 1, z}, {-1, -1, z}, {1, -1, z}}}, {0, 0, facing});
    return g;
}

// The lid: a square just above the box, facing up.
Group Lid() {
    Group g;
    Face(g, {{{-1, 1.05, -1}, {1, 1.05, -1}, {1, 1.05, 1}, {-1, 1.05, 1}}}, {0, 1, 0});
    return g;
}

// normals false: the vertex lines give x y z only, as some of the simulator's stock meshes
// do, and the reader computes the normals.
std::string Mesh(const std::vector<Group> &groups, double grey = 1.0, const std::string &texture = "",
                 bool normals = true) {
    std::string m = "MSHX1\nGROUPS " + std::to_string(groups.size()) + "\n";
    char line[200];
    for (const Group &g : groups) {
        m += "MATERIAL 1\nTEXTURE " + std::to_string(g.texture) + "\n";
        m += "GEOM " + std::to_string(g.vertices.size()) + " " + std::to_string(g.triangles.size()) + "\n";
        for (const Vertex &v : g.vertices) {
            if (normals)
                std::snprintf(line, sizeof line, "%g %g %g %g %g %g %g %g\n", v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v);
            else
                std::snprintf(line, sizeof line, "%g %g %g\n", v.x, v.y, v.z);
            m += line;
        }
        for (const auto &t : g.triangles)
            m += std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
    }
    std::snprintf(line, sizeof line, "%g %g %g 1\n", grey, grey, grey);
    m += std::string("MATERIALS 1\nplain\nMATERIAL plain\n") + line + line + "0 0 0 1 0\n0 0 0 1\n";
    m += texture.empty() ? "TEXTURES 0\n" : "TEXTURES 1\n" + texture + "\n";
    return m;
}

// ---- DirectDraw Surface files of known texels

void Word(std::string &b, std::uint32_t w) {
    for (int k = 0; k < 4; k++) b += (char)((w >> (8 * k)) & 0xFF);
}

std::string DdsHeader(int width, int height, std::uint32_t pf_flags, const char *fourcc, std::uint32_t bits,
                      std::array<std::uint32_t, 4> masks) {
    std::string b = "DDS ";
    Word(b, 124);
    Word(b, 0x100F);
    Word(b, height);
    Word(b, width);
    Word(b, width * bits / 8);
    for (int i = 0; i < 13; i++) Word(b, 0);  // depth, mipmap count, 11 reserved
    Word(b, 32);
    Word(b, pf_flags);
    Word(b, fourcc ? (std::uint32_t)fourcc[0] | fourcc[1] << 8 | fourcc[2] << 16 | (std::uint32_t)fourcc[3] << 24 : 0);
    Word(b, bits);
    for (std::uint32_t m : masks) Word(b, m);
    Word(b, 0x1000);
    for (int i = 0; i < 4; i++) Word(b, 0);
    return b;
}

// 2 by 2 texels: red, green above blue, white; 32 bits with alpha or 24 without.
std::string Uncompressed(int bits) {
    std::string b = bits == 32 ? DdsHeader(2, 2, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u})
                               : DdsHeader(2, 2, 0x40, nullptr, 24, {0xFF0000, 0xFF00, 0xFF, 0});
    const unsigned char bgr[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    for (const auto &t : bgr) {
        b.append(reinterpret_cast<const char *>(t), 3);
        if (bits == 32) b += (char)0xFF;
    }
    return b;
}

// One 4 by 4 block: the colour half, then (DXT3, DXT5) the alpha half before it.
std::string Block(const char *code, const std::string &alpha, std::uint16_t c0, std::uint16_t c1, std::uint32_t index) {
    std::string b = DdsHeader(4, 4, 0x4, code, 0, {0, 0, 0, 0}) + alpha;
    b += (char)(c0 & 0xFF);
    b += (char)(c0 >> 8);
    b += (char)(c1 & 0xFF);
    b += (char)(c1 >> 8);
    Word(b, index);
    return b;
}

const std::uint16_t RED565 = 0xF800, BLUE565 = 0x001F, WHITE565 = 0xFFFF;
const std::uint32_t LEFT_0_RIGHT_1 = 0x50505050;  // per row of 2-bit indices: 0 0 1 1
const std::uint32_t TOP_0_BOTTOM_3 = 0xFFFF0000;

std::string Dxt3LeftOpaque() {
    std::string a;
    for (int row = 0; row < 4; row++) a += std::string("\xFF\x00", 2);  // 4-bit alphas 15 15 0 0
    return Block("DXT3", a, WHITE565, 0, 0);
}

std::string Dxt5LeftOpaque() {
    std::string a = std::string("\xFF\x00", 2);  // index 0: 255, index 1: 0
    std::uint64_t bits = 0;
    for (int row = 0; row < 4; row++) bits |= (std::uint64_t)(1 << 6 | 1 << 9) << (12 * row);
    for (int i = 0; i < 6; i++) a += (char)((bits >> (8 * i)) & 0xFF);
    return Block("DXT5", a, WHITE565, 0, 0);
}

// What a pixel shows: 'r', 'g', 'b' where that channel stands out, 'w' for white, '-'
// where nothing is drawn, '?' otherwise.
char Hue(const unsigned char *p) {
    if (p[3] == 0) return '-';
    if (p[3] != 255) return '?';
    if (p[0] > 120 && p[1] > 120 && p[2] > 120) return 'w';
    for (int k = 0; k < 3; k++)
        if (p[k] > 100 && 2 * p[(k + 1) % 3] < p[k] && 2 * p[(k + 2) % 3] < p[k]) return "rgb"[k];
    return '?';
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        dir.Link("Config/Model.cfg", std::string(VB_FIXTURE_ROOT) + "/Config/Model.cfg");
        dir.Link("Modules/Model.so", std::string(VB_FIXTURE_ROOT) + "/Modules/Model.so");
        LinkAddonFiles(dir, "Model");
    }
    // vesselbench render Model with args, into picture.png.
    Picture Render(const std::string &mesh, std::vector<std::string> args) {
        dir.Write("Meshes/Model.msh", mesh);
        std::vector<std::string> all{"render", "Model", "--root", ".", "--out", "picture.png", "--size", "100x100"};
        all.insert(all.end(), args.begin(), args.end());
        last = RunVesselbench(all, dir.path());
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadPng(dir / "picture.png");
    }
    TempDir dir;
    Outcome last;
};

// The box fills the picture but for a margin of 5 of its 100 pixels on each side.
TEST_F(RenderTest, ABoxSeenFromTheFrontCoversItsPixels) {
    Picture p = Render(Mesh({Box()}), {"--view", "front"});
    ASSERT_EQ(p.width, 100);
    ASSERT_EQ(p.height, 100);
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) {
            bool inside = x >= 6 && x <= 93 && y >= 6 && y <= 93, outside = x < 4 || x > 95 || y < 4 || y > 95;
            if (inside) {
                ASSERT_EQ(p.At(x, y)[3], 255) << x << ", " << y;
            }
            if (outside) {
                ASSERT_EQ(p.At(x, y)[3], 0) << x << ", " << y;
            }
        }
}

// A square that faces aft is seen from behind only.
TEST_F(RenderTest, FacesTurnedAwayAreLeftOut) {
    const std::string aft_tile = Mesh({Tile(0, -1)});
    for (const char *view : {"front", "back"}) {
        Picture p = Render(aft_tile, {"--view", view});
        ASSERT_EQ(p.width, 100);
        EXPECT_EQ(p.At(50, 50)[3], std::string(view) == "back" ? 255 : 0) << view;
    }
}

// Seen from ahead, starboard and above, the sun from the viewer's upper left lights the
// box's top and starboard faces; its front face gets the ambient light only: 0.3 of the
// grey 0.5 of its material.
TEST_F(RenderTest, AFaceTurnedToTheSunIsBrighterThanOneTurnedFromIt) {
    Picture p = Render(Mesh({Box()}, 0.5), {"--view", "three-quarter"});
    std::map<int, int> greys;  // opaque pixels by their red
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if (p.At(x, y)[3] == 255) greys[p.At(x, y)[0]]++;
    std::vector<std::pair<int, int>> faces;  // (pixels, grey) of the three commonest greys
    for (const auto &g : greys) faces.push_back({g.second, g.first});
    std::sort(faces.rbegin(), faces.rend());
    ASSERT_GE(faces.size(), 3u);
    int darkest = std::min({faces[0].second, faces[1].second, faces[2].second});
    int brightest = std::max({faces[0].second, faces[1].second, faces[2].second});
    EXPECT_NEAR(darkest, 0.5 * 0.3 * 255, 2);
    EXPECT_GT(brightest, 2 * darkest);
}

// A mesh whose lines give no normals is drawn with those the reader computes: for the box,
// whose faces have corners of their own, each face's normal, as the lines with normals say.
TEST_F(RenderTest, AMeshWithoutNormalsIsLitByTheComputedOnes) {
    Picture given = Render(Mesh({Box()}, 0.5), {"--view", "three-quarter"});
    Picture computed = Render(Mesh({Box()}, 0.5, "", false), {"--view", "three-quarter"});
    ASSERT_EQ(computed.width, given.width);
    EXPECT_TRUE(computed.rgba == given.rgba);
}

struct TextureCase {
    const char *name;
    std::string dds;
    const char *quadrants;  // upper left, upper right, lower left, lower right
};

void PrintTo(const TextureCase &c, std::ostream *os) { *os << c.name; }

class RenderTextureTest : public RenderTest, public ::testing::WithParamInterface<TextureCase> {};

// The mesh names its texture with the simulator's '\' and other letter case than the file.
TEST_P(RenderTextureTest, TexelsLandWhereTheUvsSay) {
    dir.Write("Textures/fixture/tiles.dds", GetParam().dds);
    Group tile = Tile(0, 1);
    tile.texture = 1;
    Picture p = Render(Mesh({tile}, 1.0, "Fixture\\Tiles.dds"), {"--view", "front"});
    ASSERT_EQ(p.width, 100);
    EXPECT_EQ(last.err.find("render: "), std::string::npos) << last.err;  // nothing about the texture
    std::string got;
    for (auto at : {std::make_pair(27, 27), std::make_pair(72, 27), std::make_pair(27, 72), std::make_pair(72, 72)})
        got += Hue(p.At(at.first, at.second));
    EXPECT_EQ(got, GetParam().quadrants);
}

INSTANTIATE_TEST_SUITE_P(
    , RenderTextureTest,
    ::testing::Values(TextureCase{"Uncompressed32", Uncompressed(32), "rgbw"},
                      TextureCase{"Uncompressed24", Uncompressed(24), "rgbw"},
                      TextureCase{"Dxt1", Block("DXT1", "", RED565, BLUE565, LEFT_0_RIGHT_1), "rbrb"},
                      // first end colour not the greater: index 3 is transparent
                      TextureCase{"Dxt1WithTransparency", Block("DXT1", "", BLUE565, RED565, TOP_0_BOTTOM_3), "bb--"},
                      TextureCase{"Dxt3", Dxt3LeftOpaque(), "w-w-"},
                      TextureCase{"Dxt5", Dxt5LeftOpaque(), "w-w-"}),
    [](const ::testing::TestParamInfo<TextureCase> &i) { return std::string(i.param.name); });

TEST_F(RenderTest, AMissingTextureIsToldAndTheGroupDrawnWithout) {
    Group tile = Tile(0, 1);
    tile.texture = 1;
    Picture p = Render(Mesh({tile}, 1.0, "Fixture\\None.dds"), {"--view", "front"});
    ASSERT_EQ(p.width, 100);
    EXPECT_EQ(Hue(p.At(50, 50)), 'w');
    EXPECT_NE(last.err.find("texture \"Fixture\\None.dds\" is not below"), std::string::npos) << last.err;
}

struct LidCase {
    const char *interface;
    const char *state;   // nullptr: as set up
    bool high, low;      // whether the lid covers a point 2.79 m and one 1.55 m above the box's middle
};

void PrintTo(const LidCase &c, std::ostream *os) { *os << c.interface << " " << (c.state ? c.state : "-"); }

class RenderLidTest : public RenderTest, public ::testing::WithParamInterface<LidCase> {};

// The lid turns up about its front edge: flat (edge on, unseen) at 0, half up at 0.5,
// standing in the box's front plane at 1, under either kind of animation. The marks fix
// the picture's frame: x from -3 to 3, y from -3 to 4 m, 12.86 pixels a metre.
TEST_P(RenderLidTest, StandsWhereItsAnimationStateTurnsIt) {
    std::vector<std::string> args{"--view", "front", "--marks", "--interface", GetParam().interface};
    if (GetParam().state) args.insert(args.end(), {"--anim", std::string("0=") + GetParam().state});
    Picture p = Render(Mesh({Box(), Lid()}), args);
    ASSERT_EQ(p.width, 100);
    EXPECT_EQ(p.At(50, 20)[3] == 255, GetParam().high);  // y = 2.79 m
    EXPECT_EQ(p.At(50, 36)[3] == 255, GetParam().low);   // y = 1.55 m
}

INSTANTIATE_TEST_SUITE_P(, RenderLidTest,
                         ::testing::Values(LidCase{"legacy", nullptr, false, false}, LidCase{"legacy", "0", false, false},
                                           LidCase{"legacy", "0.5", false, true}, LidCase{"legacy", "1", true, true},
                                           LidCase{"current", "0.5", false, true}, LidCase{"current", "1", true, true}));

// The lamp on the box's front face is a red dot; the one on its back face a red ring
// around the box's own colour.
TEST_F(RenderTest, MarksShowWhatASurfaceHides) {
    Picture p = Render(Mesh({Box()}), {"--view", "front", "--marks"});
    ASSERT_EQ(p.width, 100);
    EXPECT_EQ(Hue(p.At(50, 56)), 'r');                // (0, 0, 1)
    EXPECT_EQ(Hue(p.At(43, 50)), 'w');                // (0.5, 0.5, -1), hidden
    int red_around = 0;
    for (int y = 46; y <= 54; y++)
        for (int x = 39; x <= 48; x++) red_around += Hue(p.At(x, y)) == 'r';
    EXPECT_GT(red_around, 6);
    Picture plain = Render(Mesh({Box()}), {"--view", "front"});
    EXPECT_NE(Hue(plain.At(50, 56)), 'r');
}

TEST_F(RenderTest, WritesToStandardOutputAndTakesOptionsWithEquals) {
    dir.Write("Meshes/Model.msh", Mesh({Box()}));
    Outcome o = RunVesselbench({"render", "Model", "--root=.", "--out=-", "--size=20x10", "--view=top"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    dir.Write("out.png", o.out);
    Picture p = ReadPng(dir / "out.png");
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 10);
}

// The same fixture class, for inspect: what the mesh checks find is listed under the mesh,
// in the text as sentences and in JSON as objects. The box is the hull; a second box
// floats 8 m off; the port and the touchdown points are in mid-air.
TEST_F(RenderTest, InspectListsWhatTheMeshChecksFind) {
    Group pod = Box();
    for (Vertex &v : pod.vertices) v.x += 10;
    dir.Write("Meshes/Model.msh", Mesh({Box(), pod}));
    Outcome text = RunVesselbench({"inspect", "Model", "--root", "."}, dir.path());
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> out = text.OutLines();
    auto heading = std::find(out.begin(), out.end(), "mesh 0 (Model): what the mesh checks find (5)");
    ASSERT_NE(heading, out.end()) << text.out;
    const std::vector<std::string> found = {
        "  docking port 0 at (0.000, 4.000, 0.000) is 3.000 m from every surface (nearest: group 0)",
        "  touchdown point 1 at (-3.000, -3.000, 0.000) is 2.828 m from every surface (nearest: group 0)",
        "  touchdown point 2 at (3.000, -3.000, 0.000) is 2.828 m from every surface (nearest: group 0)",
        "  touchdown point 3 at (0.000, -3.000, 3.000) is 2.828 m from every surface (nearest: group 0)",
        "  group 1 is not attached to the hull: 8.000 m from it"};
    EXPECT_EQ(std::vector<std::string>(heading + 1, std::min(out.end(), heading + 1 + (long)found.size())), found);
    // each is a warning too
    EXPECT_NE(text.err.find("vesselbench: warning: class Model: mesh 0 (Model): " + found[4].substr(2)), std::string::npos)
        << text.err;

    Outcome json = RunVesselbench({"inspect", "Model", "--root", ".", "--json"}, dir.path());
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(IsJson(json.out));
    for (const char *member :
         {R"("findings":[{"kind":"loose","subject":"docking port 0","position":[0,4,0],"group":0,"distance":3,)"
          R"x("message":"class Model: mesh 0 (Model): docking port 0 at (0.000, 4.000, 0.000) is 3.000 m from every )x"
          R"x(surface (nearest: group 0)"},)x",
          R"({"kind":"detached","subject":"group 1","group":1,"distance":8,"message":)"})
        EXPECT_NE(json.out.find(member), std::string::npos) << member << "\n" << json.out;
}

struct BadRender {
    std::vector<std::string> args;  // after "render"
    int status;
    std::string message;  // the whole of standard error, or its start where it ends in '*'
};

void PrintTo(const BadRender &c, std::ostream *os) {
    for (const std::string &a : c.args) *os << a << ' ';
}

class BadRenderTest : public RenderTest, public ::testing::WithParamInterface<BadRender> {};

TEST_P(BadRenderTest, SaysWhatIsWrongInOneLine) {
    dir.Write("Meshes/Model.msh", Mesh({Box()}));
    std::vector<std::string> args{"render"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    args.insert(args.end(), {"--root", "."});
    Outcome o = RunVesselbench(args, dir.path());
    EXPECT_EQ(o.status, GetParam().status);
    const std::string &m = GetParam().message;
    if (!m.empty() && m.back() == '*')
        EXPECT_EQ(o.err.rfind(m.substr(0, m.size() - 1), 0), 0u) << o.err;
    else
        EXPECT_EQ(o.err, m);
    EXPECT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_FALSE(dir.Exists("a.png"));
}

const std::string HINT = "; see vesselbench render --help\n";

INSTANTIATE_TEST_SUITE_P(
    , BadRenderTest,
    ::testing::Values(
        BadRender{{"Nope", "--out", "a.png"}, 1, "vesselbench: unknown class Nope: *"},
        BadRender{{"Model"}, 2, "vesselbench: render: needs --out FILE.png" + HINT},
        BadRender{{"--out", "a.png"}, 2, "vesselbench: render: no vessel class given ('vesselbench list' lists them)" + HINT},
        BadRender{{"Model", "--out", "a.png", "--anim", "1=0.5"}, 2,
                  "vesselbench: render: --anim 1=0.5: Model has only animation 0 (RegisterAnimSequence)" + HINT},
        BadRender{{"Model", "--out", "a.png", "--anim", "x=0.5"}, 2,
                  "vesselbench: render: --anim x=0.5: Model has only animation 0 (RegisterAnimSequence)" + HINT},
        BadRender{{"Model", "--out", "a.png", "--anim", "0=1.5"}, 2,
                  "vesselbench: render: --anim 0=1.5: the state is a number from 0 to 1" + HINT},
        BadRender{{"Model", "--out", "a.png", "--anim", "0=half"}, 2,
                  "vesselbench: render: --anim 0=half: the state is a number from 0 to 1" + HINT},
        BadRender{{"Model", "--out", "a.png", "--anim", "0"}, 2,
                  "vesselbench: render: --anim takes ID=STATE, such as 0=1, not \"0\"" + HINT},
        BadRender{{"Model", "--out", "a.png", "--size", "100"}, 2,
                  "vesselbench: render: --size takes WIDTHxHEIGHT in pixels, each 1 to 8192, not \"100\"" + HINT},
        BadRender{{"Model", "--out", "a.png", "--size", "0x10"}, 2,
                  "vesselbench: render: --size takes WIDTHxHEIGHT in pixels, each 1 to 8192, not \"0x10\"" + HINT},
        BadRender{{"Model", "--out", "a.png", "--view", "left"}, 2,
                  "vesselbench: render: --view takes front, back, side, top, bottom, three-quarter, not \"left\"" + HINT},
        BadRender{{"Model", "--out", "a.png", "--shade"}, 2, "vesselbench: render: unknown option --shade" + HINT},
        BadRender{{"Model", "--out", "nowhere/a.png"}, 1,
                  "vesselbench: nowhere/a.png: cannot be written: there is no folder nowhere\n"},
        BadRender{{"Model", "--out", "a.png", "--dock", "Nope"}, 1, "vesselbench: unknown class Nope: *"}));

}  // namespace
