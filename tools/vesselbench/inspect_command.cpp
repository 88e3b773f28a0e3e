// vesselbench inspect CLASS and vesselbench draw CLASS: create one vessel of the class,
// run its set-up and show what the simulator then knows about it, as text, as JSON or
// as a drawing. All three are views of one model (inspect_model.h).
#include <cstdio>

#include "bench_root.h"
#include "commands.h"
#include "inspect_model.h"
#include "options.h"
#include "vesselbench/classes.h"
#include "vesselbench/output_file.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace vbcli {

namespace {

const char *INSPECT_USAGE =
    "usage: vesselbench inspect CLASS [--json | --svg] [--interface legacy|current] [--root DIR]\n"
    "\n"
    "Loads the module of vessel class CLASS (Config/CLASS.cfg names it), creates one\n"
    "vessel, runs its set-up and prints what the simulator now knows about it: airframe,\n"
    "tanks, thrusters, thruster groups with their net force and torque, lamps by colour,\n"
    "flames, particle streams, animations of the older and of the current releases,\n"
    "docking port, touchdown points, airfoils with their coefficients at Mach 0.2 in\n"
    "sea-level air, and each mesh with its groups and what moves them; then figures\n"
    "derived from them.\n"
    "\n"
    "  --json       print the same as one JSON document\n"
    "  --svg        print the drawing of 'vesselbench draw' instead\n"
    "  --interface legacy|current\n"
    "               set the vessel up as the older releases do (ovcSetClassCaps, the\n"
    "               default) or as the current ones do (clbkSetClassCaps)\n"
    "  --root DIR   the simulator folder with Config/ and Modules/\n"
    "               (default: the folder above vesselbench's bin/)\n";

const char *DRAW_USAGE =
    "usage: vesselbench draw CLASS [--out FILE.svg] [--interface legacy|current] [--root DIR]\n"
    "\n"
    "Sets up one vessel of class CLASS as inspect does and draws it as one SVG page: plan,\n"
    "side and front views to one scale with the thrusters as arrows, the lamps in their\n"
    "colours, particle-stream origins, the docking port and the touchdown points, over\n"
    "the mesh's silhouette with its animated groups picked out; then the lift\n"
    "coefficient over every angle of attack (of each airfoil, against the angle of attack\n"
    "or sideslip, when the vessel has airfoils) and which lamps are lit on each frame of\n"
    "one strobe cycle.\n"
    "\n"
    "  --out FILE   write the drawing to FILE (default: standard output)\n"
    "  --interface legacy|current\n"
    "               set the vessel up as the older or the current releases do\n"
    "  --root DIR   the simulator folder with Config/ and Modules/\n"
    "               (default: the folder above vesselbench's bin/)\n";

enum class View { Text, Json, Svg };

// An empty `out` means standard output. `root` holds the --root argument as typed until the end of
// parsing, when RootFolder's result replaces it.
struct InspectOptions {
    std::string class_name, root, out;
    View view = View::Text;
    vbench::Interface interface = vbench::Interface::Legacy;
};

// Serves both commands: `draw` fixes the view to SVG and decides which options exist. The option
// handlers write straight into `o`, so they may only run while this function does. Bad usage
// leaves as a UsageError.
InspectOptions ParseInspectOptions(const std::vector<std::string> &args, bool draw) {
    InspectOptions o;
    if (draw) o.view = View::Svg;
    // Makes the handler for a view option. Text doubles as "nothing chosen yet", so repeating
    // --json is accepted, while --json followed by --svg finds Json already set and throws. Each
    // handler copies `v`, because the maker's parameter is gone by the time the option is read.
    auto view = [&o](View v) {
        return [&o, v] {
            if (o.view != View::Text && o.view != v) throw UsageError{"--json or --svg, not both"};
            o.view = v;
        };
    };
    std::vector<Option> options{
        {"--interface", [&](const std::string &v) { o.interface = InterfaceOption(v); }},
        {"--root", [&](const std::string &v) { o.root = v; }},
    };
    // draw gets --out but neither view option, and inspect the reverse, so only draw can leave
    // `out` non-empty.
    if (draw)
        options.push_back({"--out", [&](const std::string &v) { o.out = v; }});
    else
        options.insert(options.end(), {{"--json", view(View::Json)}, {"--svg", view(View::Svg)}});
    // Arguments that are not options arrive here. The first becomes the class, and a second throws
    // an error naming both.
    ReadOptions(args, options, [&](const std::string &a) {
        if (!o.class_name.empty()) throw UsageError{"takes one class, not " + o.class_name + " and " + a};
        o.class_name = a;
    });
    if (o.class_name.empty()) throw UsageError{"no vessel class given ('vesselbench list' lists them)"};
    o.root = RootFolder(o.root);
    return o;
}

// Both commands ask this before parsing, so a call for help succeeds even with no class given.
bool WantsHelp(const std::vector<std::string> &args, const char *usage) {
    if (!AsksForHelp(args)) return false;
    std::fputs(usage, stdout);
    return true;
}

// Works in two halves: first everything that needs the running simulation goes into the model,
// then the chosen printer reads the model alone.
int Inspect(const InspectOptions &o) {
    // Checked before the simulation exists, so a path that is refused ends the command before any
    // vessel is set up.
    if (!o.out.empty()) CheckOutputPath(o.out);
    vbench::Simulation sim(o.root);
    // Has to come before CreateVessel, because the interface decides which set-up function the new
    // vessel is given.
    sim.SetInterface(o.interface);
    sim.CreateVessel(o.class_name, o.class_name);  // the vessel is named after its class
    const vbench::VesselState &s = sim.vessel(o.class_name);
    InspectModel model = BuildInspectModel(s, vbench::ModulePath(o.root, s.module), vbench::ClassConfigPath(o.root, o.class_name),
                                           sim.draws_current_animations());
    AddMeshFindings(model, sim.mesh_findings(o.class_name));
    AddAirfoilCurves(model, sim.module_object(o.class_name));
    // Kept last of the steps that use the vessel, since it runs frames and so changes the state
    // the other steps sample. The text and JSON views skip those frames.
    if (o.view == View::Svg) AddStrobeCycle(model, sim, o.class_name);
    // The lift and airfoil functions belong to the module and have all been sampled by now; the
    // printing below needs only the stored numbers.
    sim.ExitAll();

    if (o.view == View::Text) PrintInspectText(model, stdout);
    if (o.view == View::Json) PrintInspectJson(model, stdout);
    if (o.view == View::Svg) {
        std::string svg = InspectSvg(model);
        if (o.out.empty())
            std::fwrite(svg.data(), 1, svg.size(), stdout);
        else
            vbench::WriteOutput(o.out, svg);
    }
    std::fflush(stdout);
    // Warnings go to stderr, after stdout is flushed, so they never mix into a JSON document or
    // drawing that is piped on. They do not change the exit code.
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    return 0;
}

}  // namespace

int InspectCommand(const std::vector<std::string> &args) {
    if (WantsHelp(args, INSPECT_USAGE)) return 0;
    return Inspect(ParseInspectOptions(args, false));
}

int DrawCommand(const std::vector<std::string> &args) {
    if (WantsHelp(args, DRAW_USAGE)) return 0;
    return Inspect(ParseInspectOptions(args, true));
}

}  // namespace vbcli
