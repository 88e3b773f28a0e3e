// vesselbench render CLASS: one vessel of the class, set up as inspect does, drawn as the
// simulator shows its mesh, into a PNG picture.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_root.h"
#include "commands.h"
#include "options.h"
#include "png_file.h"
#include "render_scene.h"
#include "vesselbench/error.h"
#include "vesselbench/simulation.h"

namespace vbcli {

namespace {

const char *RENDER_USAGE =
    "usage: vesselbench render CLASS --out FILE.png [--view VIEW] [--anim ID=STATE]...\n"
    "                          [--size WxH] [--marks] [--dock CLASS] [--interface legacy|current]\n"
    "                          [--root DIR]\n"
    "\n"
    "Sets up one vessel of class CLASS as inspect does and draws its meshes as the\n"
    "simulator shows them: back faces left out by the simulator's winding rule, the\n"
    "materials' colours under one sun and an ambient light, the textures the meshes name,\n"
    "and every group posed by the animations the simulator draws (the legacy sequences,\n"
    "or with --interface current the animations of CreateAnimation) at their states after\n"
    "set-up.\n"
    "\n"
    "  --out FILE       write the picture to FILE, a PNG (\"-\": standard output)\n"
    "  --view VIEW      front, back, side (from starboard), top, bottom or three-quarter\n"
    "                   (from ahead, starboard and above; the default)\n"
    "  --anim ID=STATE  pose animation ID at STATE, 0 to 1, instead (repeatable)\n"
    "  --size WxH       the picture's size in pixels (default 800x600)\n"
    "  --marks          mark the lamps (in their colours), engine flames (orange), particle\n"
    "                   stream origins (cyan), docking ports (magenta) and touchdown points\n"
    "                   (yellow): a dot where it can be seen, a ring where a surface hides it\n"
    "  --dock CLASS     with a vessel of CLASS docked by its port 0 to port 0\n"
    "  --interface legacy|current\n"
    "               set the vessels up as the older or the current releases do\n"
    "  --root DIR   the simulator folder with Config/, Modules/, Meshes/ and Textures/\n"
    "               (default: the folder above vesselbench's bin/)\n";

// Bounds each side on its own, so the largest picture accepted is 8192x8192.
const int MAX_SIDE = 8192;  // [pixels]

struct RenderRequest {
    std::string class_name, root, out, dock;
    RenderOptions picture;
    std::vector<std::pair<std::string, std::string>> anims;  // as given: id, state
    vbench::Interface interface = vbench::Interface::Legacy;
};

// Reads digits only: no sign, space or empty text. At most nine digits are taken, so the largest
// value, 999999999, fits even a 32-bit long and strtol cannot overflow. On false, v keeps what it
// had.
bool Whole(const std::string &s, long &v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

// Splits at the first 'x', so "800x600" gives 800 and 600, while in "800x600x2" the second part
// "600x2" is no whole number and is refused. The test for a missing 'x' has to come first, because
// the substr calls rely on a found position. The options are written only after every check has
// passed.
void ParseSize(const std::string &value, RenderOptions &o) {
    size_t x = value.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !Whole(value.substr(0, x), w) || !Whole(value.substr(x + 1), h) || w < 1 || h < 1 ||
        w > MAX_SIDE || h > MAX_SIDE)
        throw UsageError{"--size takes WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(MAX_SIDE) + ", not \"" +
                         value + "\""};
    o.width = (int)w;
    o.height = (int)h;
}

// Turns the arguments into a request, with the options' lambdas writing straight into r, and
// throws UsageError on the first thing that does not fit. Only what can be judged without a vessel
// is checked here; whether an animation exists is known once the vessel is set up, so Pose checks
// that.
RenderRequest ParseRender(const std::vector<std::string> &args) {
    RenderRequest r;
    std::vector<Option> options{
        {"--out", [&](const std::string &v) { r.out = v; }},
        {"--root", [&](const std::string &v) { r.root = v; }},
        {"--dock", [&](const std::string &v) { r.dock = v; }},
        {"--interface", [&](const std::string &v) { r.interface = InterfaceOption(v); }},
        {"--view",
         [&](const std::string &v) {
             if (!RenderViewByName(v, r.picture.view))
                 throw UsageError{"--view takes " + std::string(RenderViewNames()) + ", not \"" + v + "\""};
         }},
        {"--size", [&](const std::string &v) { ParseSize(v, r.picture); }},
        {"--marks", [&] { r.picture.marks = true; }},
        {"--anim",
         [&](const std::string &v) {
             size_t eq = v.find('=');
             if (eq == std::string::npos) throw UsageError{"--anim takes ID=STATE, such as 0=1, not \"" + v + "\""};
             // Both halves stay text, so that Pose can quote them in its messages exactly as they
             // were given.
             r.anims.push_back({v.substr(0, eq), v.substr(eq + 1)});
         }},
    };
    ReadOptions(args, options, [&](const std::string &a) {
        if (!r.class_name.empty()) throw UsageError{"takes one class, not " + r.class_name + " and " + a};
        r.class_name = a;
    });
    if (r.class_name.empty()) throw UsageError{"no vessel class given ('vesselbench list' lists them)"};
    if (r.out.empty()) throw UsageError{"needs --out FILE.png"};
    r.root = RootFolder(r.root);
    return r;
}

// The states asked for, checked against the animations the simulator draws.
PoseStates Pose(const RenderRequest &r, const vbench::VesselState &s, bool current) {
    // Starts from the state every animation has after set-up and then overwrites those asked for,
    // in the order given, so for an ID given twice the last one counts. Which of the two animation
    // lists is used must match the one AddVessel poses by, hence p.current is set from the same
    // flag.
    PoseStates p;
    p.current = current;
    size_t n = current ? s.animations.size() : s.anims.size();
    for (size_t a = 0; a < n; a++) p.states.push_back(current ? s.animations[a].state : s.anims[a].state);
    std::string kind = current ? " (CreateAnimation)" : " (RegisterAnimSequence)";
    std::string has = n == 0 ? "no animations" : n == 1 ? "only animation 0" : "animations 0 to " + std::to_string(n - 1);
    for (const auto &asked : r.anims) {
        std::string given = "--anim " + asked.first + "=" + asked.second;
        long id = 0;
        // IDs count from 0, so a vessel with 3 animations takes 0 to 2; with none, every ID is
        // refused.
        if (!Whole(asked.first, id) || id >= (long)n) throw UsageError{given + ": " + r.class_name + " has " + has + kind};
        char *end = nullptr;
        double state = std::strtod(asked.second.c_str(), &end);
        // The empty text needs its own test, since strtod then stops at the terminating zero just
        // as after a good number. The range is tested in the negated form so that "nan", which
        // strtod accepts, fails too.
        if (asked.second.empty() || *end || !(state >= 0 && state <= 1))
            throw UsageError{given + ": the state is a number from 0 to 1"};
        p.states[(size_t)id] = state;
    }
    return p;
}

// Checks the PNG support and the output path before any vessel is created, so that a run that
// could not write its picture stops early. Then it sets up the vessels, builds one scene from
// them, draws it, and writes the file last.
int Render(const RenderRequest &r) {
    if (!CanWritePng()) throw vbench::BenchError(r.out, "this vesselbench was built without libpng and writes no PNG");
    CheckOutputPath(r.out);
    vbench::Simulation sim(r.root);
    sim.SetInterface(r.interface);
    sim.CreateVessel(r.class_name, r.class_name);
    const vbench::VesselState &s = sim.vessel(r.class_name);
    // Vessels are looked up by name and are named after their class here, so docking a class to
    // itself needs a second name: "Corvane" docks as "Corvane-2".
    std::string docked = r.dock == r.class_name ? r.dock + "-2" : r.dock;
    if (!r.dock.empty()) {
        sim.CreateVessel(docked, r.dock);
        // DockedPlacement takes port 0 of both vessels and throws a bare out_of_range if there is
        // none; this gives a message that names the class at fault.
        if (s.ports.empty() || sim.vessel(docked).ports.empty())
            throw vbench::BenchError("--dock " + r.dock + ": " + (s.ports.empty() ? r.class_name : r.dock) +
                                     " has no docking port");
    }
    PoseStates pose = Pose(r, s, sim.draws_current_animations());

    Scene scene;
    std::vector<std::string> notes;
    // The identity placement makes the first vessel's frame the frame of the scene, which is why
    // the docked vessel's placement, given in that frame, can be used as it is.
    AddVessel(scene, s, r.root, pose, Placement(), notes);
    if (!r.dock.empty()) {
        const vbench::VesselState &d = sim.vessel(docked);
        // With no states given, every animation of the docked vessel falls back to the vessel's
        // own state, so --anim poses only the vessel of CLASS.
        PoseStates own{pose.current, {}};
        AddVessel(scene, d, r.root, own, DockedPlacement(s, 0, d, 0), notes);
    }
    std::vector<std::uint8_t> picture = RenderScene(scene, r.picture);
    sim.ExitAll();
    WritePng(r.out, r.picture.width, r.picture.height, picture);
    // Printed after ExitAll, so that a warning recorded while the vessels are taken down is told
    // as well. Warnings and notes do not change the exit code.
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    for (const std::string &n : notes) std::fprintf(stderr, "vesselbench: warning: render: %s\n", n.c_str());
    return 0;
}

}  // namespace

int RenderCommand(const std::vector<std::string> &args) {
    // Comes before the parsing, so that asking for help works without a class or --out.
    if (AsksForHelp(args)) {
        std::fputs(RENDER_USAGE, stdout);
        return 0;
    }
    return Render(ParseRender(args));
}

}  // namespace vbcli
