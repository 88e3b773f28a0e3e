// The pictures as a reader gets them: vesselbench draw and run --plot write SVG that
// parses as XML, renders to pixels in the lamps' colours, and puts every part where
// inspect says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "cli_process.h"
#include "png_picture.h"

namespace {

// The lamp fills of the drawings, as red, green, blue bytes.
struct LampPixel {
    const char *colour;
    int r, g, b;
};
const LampPixel LAMP_PIXELS[] = {{"red", 0xe0, 0x00, 0x00}, {"green", 0x00, 0xa0, 0x00},
                                 {"white", 0xff, 0xff, 0xff}, {"blue", 0x00, 0x40, 0xff}};

int Count(const Picture &p, const LampPixel &c) {
    int n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        n += std::abs(p.rgba[i] - c.r) <= 6 && std::abs(p.rgba[i + 1] - c.g) <= 6 && std::abs(p.rgba[i + 2] - c.b) <= 6 &&
             p.rgba[i + 3] == 255;
    return n;
}

// What a reader's tools say of an SVG file: xmllint parses it, rsvg-convert renders it.
void ExpectReadable(const TempDir &dir, const std::string &svg, Picture *rendered = nullptr) {
    Outcome xml = RunProgram({"xmllint", "--noout", svg}, dir.path());
    EXPECT_EQ(xml.status, 0) << svg << ": " << xml.err;
    Outcome png = RunProgram({"rsvg-convert", "--output", svg + ".png", svg}, dir.path());
    ASSERT_EQ(png.status, 0) << svg << ": " << png.err;
    Picture p = ReadPng(dir / (svg + ".png"));
    EXPECT_GE(p.width, 880) << "readable at about 900 px";
    EXPECT_LE(p.width, 920);
    std::string text = dir.Read(svg);
    for (const char *outside : {"<script", "xlink:href", "@font-face", "url(", "<image"})
        EXPECT_EQ(text.find(outside), std::string::npos) << outside;
    if (rendered) *rendered = p;
}

int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The part of the drawing that one view draws.
std::string ViewOf(const std::string &svg, const std::string &view) {
    size_t begin = svg.find("<g class=\"view view-" + view + "\">");
    if (begin == std::string::npos) return "";
    size_t end = svg.find("<g class=\"view ", begin + 1);
    if (end == std::string::npos) end = svg.find("<g class=\"legend\">", begin);
    return svg.substr(begin, end - begin);
}

// Positions as inspect prints them, by name: "thruster:8", "lamp 3" (its flame number),
// "touchdown 1", "port 0"; and the thrusters that belong to a group.
struct Layout {
    std::map<std::string, std::array<double, 3>> where;
    int grouped = 0, lamps = 0, ports = 0, touchdown = 0;
    std::map<std::string, int> colours;
};

Layout InspectLayout(const std::string &text) {
    Layout l;
    std::istringstream in(text);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != ' ') {
            section = line.substr(0, line.find(' '));
            continue;
        }
        std::istringstream row(line);
        std::vector<std::string> cells;
        for (std::string c; row >> c;) cells.push_back(c);
        auto num = [&](size_t i) { return std::stod(cells.at(i)); };
        if (cells.empty()) continue;
        if (section == "thrusters" && cells[0].rfind("thruster:", 0) == 0) {
            l.where[cells[0]] = {num(1), num(2), num(3)};
            l.grouped += cells.back() != "-";
        } else if (section == "lamps" && cells.size() > 6 && cells[0] != "colour") {
            l.where["lamp " + cells[1]] = {num(3), num(4), num(5)};
            l.lamps++;
            l.colours[cells[0]]++;
        } else if (section == "docking" && cells[0] != "port") {
            l.where["port " + cells[0]] = {num(1), num(2), num(3)};
            l.ports++;
        } else if (section == "touchdown" && cells[0] != "point") {
            l.where["touchdown " + cells[0]] = {num(1), num(2), num(3)};
            l.touchdown++;
        }
    }
    return l;
}

// Where the drawing puts each named part in one view, [px].
std::map<std::string, std::pair<double, double>> DrawnAt(const std::string &view) {
    std::map<std::string, std::pair<double, double>> at;
    const std::regex part(
        "<title>(thruster:\\d+|lamp \\(flame \\d+\\)|docking port \\d+|touchdown point \\d+)[^<]*</title>"
        "(?:<line x1=\"([-\\d.]+)\" y1=\"([-\\d.]+)\"|<circle cx=\"([-\\d.]+)\" cy=\"([-\\d.]+)\")");
    for (std::sregex_iterator m(view.begin(), view.end(), part), end; m != end; ++m) {
        std::string name = (*m)[1];
        bool line = (*m)[2].matched;
        double u = std::stod((*m)[line ? 2 : 4]), v = std::stod((*m)[line ? 3 : 5]);
        if (name.rfind("lamp", 0) == 0) name = "lamp " + std::regex_replace(name, std::regex("\\D"), "");
        if (name.rfind("docking port ", 0) == 0) name = "port " + name.substr(13);
        if (name.rfind("touchdown point ", 0) == 0) {
            name = "touchdown " + name.substr(16);
            u += 4, v += 4;  // its cross starts at the upper left
        }
        at[name] = {u, v};
    }
    return at;
}

struct ViewAxes {
    const char *view;
    int across;
    double sign;
    int up;
    int toward;  // the viewer is on its positive side
};
const ViewAxes VIEW_AXES[] = {{"plan", 0, 1, 2, 1}, {"side", 2, 1, 1, 0}, {"front", 0, -1, 1, 2}};

// Of two parts drawn at one point, the one nearer the viewer is drawn over the other: the
// starboard lamp over the port lamp behind it, seen from starboard. The thrust arrows go
// over the other parts, and of two that leave one point the same way the shorter one goes
// over the longer, so that this shows past its end.
void ExpectNearerDrawnLater(const Layout &layout, const std::string &view, const ViewAxes &axes) {
    struct Drawn {
        std::string name;
        double u, v, rating;
        std::string toward;
    };
    std::vector<Drawn> parts, arrows;
    const std::regex part(
        "<title>(thruster:\\d+|lamp \\(flame \\d+\\)|docking port \\d+)([^<]*)</title>"
        "(?:<line x1=\"([-\\d.]+)\" y1=\"([-\\d.]+)\"|<circle cx=\"([-\\d.]+)\" cy=\"([-\\d.]+)\")");
    for (std::sregex_iterator m(view.begin(), view.end(), part), end; m != end; ++m) {
        std::string name = (*m)[1], rest = (*m)[2];
        bool line = (*m)[3].matched;
        Drawn d{name, std::stod((*m)[line ? 3 : 5]), std::stod((*m)[line ? 4 : 6]), 0, ""};
        if (name.rfind("lamp", 0) == 0) d.name = "lamp " + std::regex_replace(name, std::regex("\\D"), "");
        if (name.rfind("docking port ", 0) == 0) d.name = "port " + name.substr(13);
        std::smatch rating;
        if (name.rfind("thruster", 0) == 0 && std::regex_search(rest, rating, std::regex(", ([-\\d.e+]+) N, at .* toward (.*)"))) {
            d.rating = std::stod(rating[1]);
            d.toward = rating[2];
            arrows.push_back(d);
        } else {
            ASSERT_TRUE(arrows.empty()) << axes.view << ": " << d.name << " over a thrust arrow";
            parts.push_back(d);
        }
    }
    int pairs = 0;
    for (const std::vector<Drawn> *list : {&parts, &arrows})
        for (size_t i = 0; i < list->size(); i++)
            for (size_t j = i + 1; j < list->size(); j++) {
                const Drawn &below = (*list)[i], &over = (*list)[j];
                if (std::fabs(below.u - over.u) > 0.5 || std::fabs(below.v - over.v) > 0.5) continue;
                double d_below = layout.where.at(below.name)[axes.toward], d_over = layout.where.at(over.name)[axes.toward];
                EXPECT_LE(d_below, d_over) << axes.view << ": " << over.name << " is drawn over " << below.name;
                if (list == &arrows && d_below == d_over && below.toward == over.toward) {
                    EXPECT_GE(below.rating, over.rating) << axes.view << ": " << over.name << " over " << below.name;
                }
                pairs++;
            }
    EXPECT_GT(pairs, 0) << axes.view << ": parts at one point";
}

// Each drawn part lies at origin + scale * (its coordinates in the view), to the tenth of
// a pixel the file keeps: one origin and one scale for the parts of a view.
void ExpectWhereInspectSays(const Layout &layout, const std::string &view, const ViewAxes &axes, double &scale) {
    std::map<std::string, std::pair<double, double>> drawn = DrawnAt(view);
    ASSERT_EQ(drawn.size(), size_t(layout.grouped + layout.lamps + layout.ports + layout.touchdown)) << axes.view;
    // the scale from the two parts furthest apart across the view
    std::string a, b;
    double spread = -1;
    for (const auto &p : drawn)
        for (const auto &q : drawn) {
            double d = axes.sign * (layout.where.at(q.first)[axes.across] - layout.where.at(p.first)[axes.across]);
            if (d > spread) spread = d, a = p.first, b = q.first;
        }
    ASSERT_GT(spread, 0);
    double s = (drawn[b].first - drawn[a].first) / spread;
    if (scale > 0) {
        EXPECT_NEAR(s, scale, 0.01) << "every view to one scale";
    }
    scale = s;
    double u0 = drawn[a].first - s * axes.sign * layout.where.at(a)[axes.across];
    double v0 = drawn[a].second + s * layout.where.at(a)[axes.up];
    for (const auto &p : drawn) {
        const std::array<double, 3> &w = layout.where.at(p.first);
        EXPECT_NEAR(p.second.first, u0 + s * axes.sign * w[axes.across], 0.2) << axes.view << " " << p.first;
        EXPECT_NEAR(p.second.second, v0 - s * w[axes.up], 0.2) << axes.view << " " << p.first;
    }
}

struct DrawCase {
    const char *vessel_class;
    std::vector<const char *> colours;
    int mesh_groups;    // each seen from outside in every view
    int animated;       // of them
};

void PrintTo(const DrawCase &c, std::ostream *os) { *os << c.vessel_class; }

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, EveryPartIsDrawnWhereInspectSaysInItsColour) {
    const DrawCase &c = GetParam();
    TempDir dir;
    Outcome inspect = RunVesselbench({"inspect", c.vessel_class}, dir.path());
    ASSERT_EQ(inspect.status, 0) << inspect.err;
    Layout layout = InspectLayout(inspect.out);
    Outcome draw = RunVesselbench({"draw", c.vessel_class, "--out", "craft.svg"}, dir.path());
    ASSERT_EQ(draw.status, 0) << draw.err;
    EXPECT_EQ(draw.out, "");
    Picture picture;
    ExpectReadable(dir, "craft.svg", &picture);
    for (const LampPixel &p : LAMP_PIXELS) {
        bool has = std::find_if(c.colours.begin(), c.colours.end(), [&](const char *k) { return p.colour == std::string(k); }) !=
                   c.colours.end();
        if (has) {
            EXPECT_GE(Count(picture, p), 20) << p.colour << " lamps show";
        }
    }
    ASSERT_EQ(layout.colours.size(), c.colours.size());

    std::string svg = dir.Read("craft.svg");
    double scale = 0;
    for (const ViewAxes &axes : VIEW_AXES) {
        std::string view = ViewOf(svg, axes.view);
        ASSERT_FALSE(view.empty()) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"thruster thruster-"), layout.grouped) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"lamp lamp-"), layout.lamps) << axes.view;
        for (const auto &colour : layout.colours)
            EXPECT_EQ(Occurrences(view, "<g class=\"lamp lamp-" + colour.first + "\">"), colour.second) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"port\">"), layout.ports) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"touchdown-point\">"), layout.touchdown) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"mesh-group"), c.mesh_groups) << axes.view;
        EXPECT_EQ(Occurrences(view, "<g class=\"mesh-group mesh-animated\">"), c.animated) << axes.view;
        EXPECT_EQ(Occurrences(view, "<polygon class=\"mesh-ring\""), c.animated) << axes.view;
        // the mesh lies under the parts
        EXPECT_LT(view.rfind("<g class=\"mesh-group"), view.find("<g class=\"thruster ")) << axes.view;
        ExpectWhereInspectSays(layout, view, axes, scale);
        ExpectNearerDrawnLater(layout, view, axes);
    }
    // the lift curve's nine corners and one cycle of the strobes
    EXPECT_EQ(Occurrences(svg, "<g class=\"lift-corner\">"), 9);
    for (const char *corner : {"corner at -180 deg: CL 0<", "corner at -30 deg: CL -0.1<", "corner at -1 deg: CL 0<",
                               "corner at 20 deg: CL 0.25<", "corner at 180 deg: CL 0<"})
        EXPECT_NE(svg.find(corner), std::string::npos) << corner;
    EXPECT_NE(svg.find("one 61-frame cycle"), std::string::npos);

    // inspect --svg prints the same drawing
    Outcome printed = RunVesselbench({"inspect", c.vessel_class, "--svg"}, dir.path());
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, svg);
}

INSTANTIATE_TEST_SUITE_P(, DrawTest,
                         ::testing::Values(DrawCase{"Corvane", {"red", "green", "white", "blue"}, 85, 4},
                                           DrawCase{"Tessil", {"red", "green", "white"}, 49, 0}),
                         [](const ::testing::TestParamInfo<DrawCase> &p) { return std::string(p.param.vessel_class); });

// The heavy ship flashes red and blue at count 1, white and blue at 10, green at 20.
TEST(StrobeDrawingTest, ShowsWhichColoursAreLitOnEachFrameOfTheCycle) {
    TempDir dir;
    Outcome o = RunVesselbench({"draw", "Corvane"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char *lit : {"frame 1: red lit", "frame 1: blue lit", "frame 10: white lit", "frame 10: blue lit",
                            "frame 20: green lit"})
        EXPECT_NE(o.out.find(lit), std::string::npos) << lit;
    EXPECT_EQ(Occurrences(o.out, "<g class=\"strobe-lit "), 5);
}

// The heavy ship's moving groups name what moves them, from either interface: the dock
// doors and the rotors, each in every view.
TEST(MeshDrawingTest, AnimatedGroupsNameTheirAnimations) {
    TempDir dir;
    Outcome o = RunVesselbench({"draw", "Corvane", "--interface", "current"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_LT(o.out.size(), 400000u) << "a drawing of reasonable size";
    for (const char *title : {
             "<title>mesh group 55 (dock_door_port) of mesh 0, moved by sequence 0 (component 0, RegisterAnimSequence) "
             "and animation 0 (component 0, CreateAnimation)</title>",
             "<title>mesh group 54 (dock_door_starboard) of mesh 0, moved by sequence 0 (component 1, RegisterAnimSequence) "
             "and animation 0 (component 1, CreateAnimation)</title>",
             "<title>mesh group 48 (rotor_starboard) of mesh 0, moved by sequence 1 (component 0, RegisterAnimSequence) "
             "and animation 1 (component 0, CreateAnimation)</title>",
             "<title>mesh group 63 (rotor_port) of mesh 0, moved by sequence 1 (component 1, RegisterAnimSequence) "
             "and animation 1 (component 1, CreateAnimation)</title>",
         })
        EXPECT_EQ(Occurrences(o.out, title), 3) << title;
    EXPECT_NE(o.out.find(">a group an animation moves, as set up<"), std::string::npos);
}

// Without its mesh file the vessel is invisible: inspect says so, and the drawing has no
// outline.
TEST(MeshDrawingTest, NoOutlineInARootWithoutMeshes) {
    TempDir dir;
    for (const char *file : {"Config/Corvane.cfg", "Modules/Corvane.so"})
        dir.Link(file, std::string(VB_ROOT) + "/" + file);
    Outcome text = RunVesselbench({"inspect", "Corvane", "--root", "."}, dir.path());
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nmesh 0: not loaded (a null handle): the vessel shows nothing of it\n"), std::string::npos)
        << text.out;
    Outcome json = RunVesselbench({"inspect", "Corvane", "--root", ".", "--json"}, dir.path());
    EXPECT_NE(json.out.find(R"("meshes":[{"name":"","offset":null,"loaded":false,"visibility":1}])"), std::string::npos) << json.out;

    Outcome o = RunVesselbench({"draw", "Corvane", "--root", ".", "--out", "bare.svg"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Meshes/Corvane.msh: Mesh not found"), std::string::npos) << o.err;
    ExpectReadable(dir, "bare.svg");
    std::string svg = dir.Read("bare.svg");
    EXPECT_EQ(Occurrences(svg, "mesh-group"), 0);
    EXPECT_EQ(Occurrences(svg, "mesh-ring"), 0);
    EXPECT_EQ(svg.find(">its groups, the faces toward you<"), std::string::npos);
    EXPECT_EQ(Occurrences(svg, "<g class=\"thruster thruster-"), 3 * 24) << "the parts are drawn all the same";
}

// A vessel with every part at one point or on one line still gets a page of views.
TEST(DegenerateDrawingTest, AllPartsOnALineMakeAPageOfOrdinarySize) {
    TempDir dir;
    Outcome o = RunVesselbench({"draw", "Probe", "--root", VB_FIXTURE_ROOT, "--out", "probe.svg"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    Picture picture;
    ExpectReadable(dir, "probe.svg", &picture);
    EXPECT_LT(picture.height, 1500);
    std::string svg = dir.Read("probe.svg");
    EXPECT_NE(svg.find("no lift function registered"), std::string::npos);
    EXPECT_NE(svg.find("no lamps"), std::string::npos);
}

// A vessel with airfoils: a line of cl per airfoil, a vertical one's against the angle of
// attack, a horizontal one's (dashed) against sideslip, each labelled with its number; points
// where a function gives no number for cl are left out of its line, and said so once.
struct AirfoilDrawCase {
    const char *vessel_class;
    int vertical, horizontal;
    int lines;            // polylines of the chart
    const char *skipped;  // the note, or null
};

void PrintTo(const AirfoilDrawCase &c, std::ostream *os) { *os << c.vessel_class; }

class AirfoilDrawTest : public ::testing::TestWithParam<AirfoilDrawCase> {};

TEST_P(AirfoilDrawTest, DrawsALinePerAirfoil) {
    const AirfoilDrawCase &c = GetParam();
    TempDir dir;
    Outcome o = RunVesselbench({"draw", c.vessel_class, "--interface", "current", "--root", VB_FIXTURE_ROOT, "--out",
                                "wing.svg"},
                               dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    Picture picture;
    ExpectReadable(dir, "wing.svg", &picture);
    const std::string svg = dir.Read("wing.svg");
    EXPECT_EQ(Occurrences(svg, "<g class=\"airfoil-curve airfoil-curve-vertical\">"), c.vertical);
    EXPECT_EQ(Occurrences(svg, "<g class=\"airfoil-curve airfoil-curve-horizontal\">"), c.horizontal);
    const size_t chart = svg.find("lift coefficient of each airfoil against angle of attack or sideslip");
    ASSERT_NE(chart, std::string::npos);
    EXPECT_EQ(Occurrences(svg.substr(chart), "<polyline "), c.lines);
    EXPECT_EQ(Occurrences(svg, "stroke-dasharray=\"7 4\"/>"), 2 * c.horizontal) << "the horizontal ones dashed, in the "
                                                                                  "chart and in its legend";
    EXPECT_EQ(svg.find("nan"), std::string::npos) << "no point without a number";
    EXPECT_EQ(svg.find("no lift function registered"), std::string::npos);
    EXPECT_EQ(svg.find("lift-curve"), std::string::npos) << "the airfoils, not the lift function";
    EXPECT_NE(svg.find("<title>airfoil:1 vertical, against angle of attack</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>airfoil:2 horizontal, against sideslip</title>"), std::string::npos);
    EXPECT_NE(svg.find(">at Mach 0.2 (68.06 m/s in sea-level air), each airfoil at the Reynolds number of its chord<"),
              std::string::npos);
    for (int n = 1; n <= c.vertical + c.horizontal; n++)
        EXPECT_NE(svg.find("font-weight=\"bold\" fill=\"#" + std::string(n == 1 ? "1f4e9c" : n == 2 ? "d95f02" : "1b9e77") +
                           "\">" + std::to_string(n) + "</text>"),
                  std::string::npos)
            << "label " << n;
    EXPECT_EQ(Occurrences(svg, "points left out"), c.skipped ? 1 : 0);
    if (c.skipped) {
        EXPECT_NE(svg.find(c.skipped), std::string::npos);
    }
    // the first two lines' colours reach the pixels (the Glider's lines lie on each other)
    for (const LampPixel &line : {LampPixel{"blue", 0x1f, 0x4e, 0x9c}, LampPixel{"orange", 0xd9, 0x5f, 0x02}})
        EXPECT_GT(Count(picture, line), 30) << line.colour;
}

INSTANTIATE_TEST_SUITE_P(, AirfoilDrawTest,
                         ::testing::Values(AirfoilDrawCase{"Wing", 1, 1, 2, ">360 of 721 points left out: its function "
                                                                            "gives no number for cl there (unwritten or NaN)<"},
                                           AirfoilDrawCase{"Glider", 2, 1, 3, nullptr}),
                         [](const ::testing::TestParamInfo<AirfoilDrawCase> &i) { return i.param.vessel_class; });

TEST(PlotTest, TheDemoRunTellsItsStoryPerVessel) {
    TempDir dir;
    Outcome o = RunVesselbench({"run", "--plot", "demo.svg", "--save", "demo.scn", "--quiet"}, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("plot written to demo.svg\n"), std::string::npos) << o.out;
    ExpectReadable(dir, "demo.svg");
    std::string svg = dir.Read("demo.svg");
    EXPECT_EQ(Occurrences(svg, "<g class=\"plot-vessel\">"), 2);
    // the heavy ship's dock mechanism and rotors; the scout has no animations
    EXPECT_EQ(Occurrences(svg, "<g class=\"lane lane-anim\">"), 1);
    // the pitch and yaw thrusters re-rated while docked, drawn as one line
    EXPECT_NE(svg.find("<title>pitchup, pitchdown, yawleft, yawright</title>"), std::string::npos);
    EXPECT_EQ(Occurrences(svg, "<g class=\"lane lane-tanks\">"), 2);
    EXPECT_EQ(Occurrences(svg, "<g class=\"lane lane-airspeed\">"), 2);
    // each vessel sees the dock and the undock of its own port
    // at the time of the event, as the timeline tells it
    EXPECT_EQ(Occurrences(svg, "<title>6 s: port 0 docked to Tessil-1</title>"), 1);
    EXPECT_EQ(Occurrences(svg, "<title>6 s: port 0 docked to Corvane-1</title>"), 1);
    EXPECT_EQ(Occurrences(svg, "<g class=\"event event-undock\">"), 2);
    // 900 frames with one vessel of each class: a flash of each colour every 61 frames
    for (const char *colour : {"red", "green", "white", "blue"})
        EXPECT_GE(Occurrences(svg, std::string("class=\"flash flash-") + colour + "\""), 14) << colour;
    // each fires its main engine once: the heavy ship at half thrust
    EXPECT_EQ(Occurrences(svg, "<g class=\"lane lane-levels\">"), 2);
    // the ratings' axis in steps: 70000 N and 700000 N both read against it
    for (const char *tick : {">0 N<", ">200000 N<", ">400000 N<", ">600000 N<", ">800000 N<"})
        EXPECT_EQ(Occurrences(svg, tick), 1) << tick;
    // each tank to its own capacity: the scout's two tanks that ran alike share a row
    for (const char *tank : {">10000 kg<", ">700 kg<", ">100 kg<", ">10 kg<"}) EXPECT_GE(Occurrences(svg, tank), 1) << tank;
}

// The vessels of a class that ran alike are drawn once, with a count; a vessel that did
// otherwise from some frame on has a story of its own from there, shared with those that
// did the same.
TEST(PlotTest, VesselsThatRanAlikeAreDrawnOnce) {
    struct Case {
        const char *events;
        std::vector<std::string> titles;  // in this order
    } cases[] = {
        {"", {"P-1 (Probe) and 9 more of class Probe alike"}},
        {"0.1 P-3 thrust main 1\n", {"P-1 (Probe) and 8 more of class Probe alike", "P-3 (Probe)"}},
        {"0.1 P-3 thrust main 1\n0.1 P-7 thrust main 1\n0.3 P-5 airspeed 50\n",
         {"P-1 (Probe) and 6 more of class Probe alike", "P-3 (Probe) and 1 more of class Probe alike", "P-5 (Probe)"}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        MakeRoot(dir);
        std::string ships = "BEGIN_SHIPS\n";
        for (int i = 1; i <= 10; i++) ships += "P-" + std::to_string(i) + ":Probe\n  PRPLEVEL 0:0.5\nEND\n";
        dir.Write("fleet.scn", ships + "END_SHIPS\n");
        dir.Write("fleet.events", c.events);
        Outcome o = RunVesselbench(
            {"run", "fleet.scn", "--events", "fleet.events", "--frames", "40", "--plot", "f.svg", "--quiet", "--root", "."},
            dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        ExpectReadable(dir, "f.svg");
        std::string svg = dir.Read("f.svg");
        EXPECT_EQ(Occurrences(svg, "<g class=\"plot-vessel\">"), (int)c.titles.size()) << c.events;
        size_t at = 0;
        for (const std::string &title : c.titles) {
            at = svg.find(">" + title + "<", at);
            EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << title;
            if (at == std::string::npos) break;
        }
    }
}

// The plot ends with any step length, however short or long: its time axis has a
// handful of ticks, and a run whose time stands still (a step too short to add to it)
// or runs out of numbers still gets a page.
TEST(PlotTest, EndsWhateverTheStepLength) {
    struct Case {
        std::vector<std::string> args;
        const char *events;
    } cases[] = {
        {{"--dt", "1e-20"}, ""},
        {{"--dt", "1e-320"}, ""},
        {{}, "0.1 P-1 dt 1e-300\n0.1 P-1 thrust main 1\n"},
        {{"--dt", "1e300"}, ""},
        {{"--dt", "1e306"}, "0 P-1 thrust main 1\n"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        MakeRoot(dir);
        dir.Write("p.scn", "BEGIN_SHIPS\nP-1:Probe\n  PRPLEVEL 0:0.5\nEND\nEND_SHIPS\n");
        dir.Write("p.events", c.events);
        std::vector<std::string> args = {"run", "p.scn", "--events", "p.events", "--frames", "100",
                                         "--plot", "p.svg", "--quiet", "--root", "."};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome o = RunVesselbench(args, dir.path());
        std::string which = c.args.empty() ? std::string(c.events) : c.args[1];
        ASSERT_EQ(o.status, 0) << which << ": " << o.err;
        ExpectReadable(dir, "p.svg");
        std::string svg = dir.Read("p.svg");
        EXPECT_LT(svg.size(), 100000u) << which;
        EXPECT_LE(Occurrences(svg, "font-size=\"11\">"), 40) << which << ": the time axis' ticks, and a few more";
        EXPECT_EQ(svg.find("nan"), std::string::npos) << which;
    }
}

}  // namespace
