// vesselbench inspect CLASS and vesselbench draw CLASS: create one vessel of the class,
// run its set-up and show what the simulator then knows about it, as text, as JSON or
// as a drawing. All three are views of one model (inspect_model.h).
#include <cstdio>
#include <filesystem>

#include "bench_root.h"
#include "commands.h"
#include "inspect_model.h"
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
    "docking port, touchdown points, and each mesh with its groups and what moves them;\n"
    "then figures derived from them.\n"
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
    "coefficient over every angle of attack and which lamps are lit on each frame of one\n"
    "strobe cycle.\n"
    "\n"
    "  --out FILE   write the drawing to FILE (default: standard output)\n"
    "  --interface legacy|current\n"
    "               set the vessel up as the older or the current releases do\n"
    "  --root DIR   the simulator folder with Config/ and Modules/\n"
    "               (default: the folder above vesselbench's bin/)\n";

enum class View { Text, Json, Svg };

struct InspectOptions {
    std::string class_name, root, out;
    View view = View::Text;
    vbench::Interface interface = vbench::Interface::Legacy;
};

InspectOptions ParseInspectOptions(const std::vector<std::string> &args, const char *command, bool draw) {
    InspectOptions o;
    if (draw) o.view = View::Svg;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        if (!draw && (a == "--json" || a == "--svg")) {
            View v = a == "--json" ? View::Json : View::Svg;
            if (o.view != View::Text && o.view != v) throw UsageError{"inspect takes --json or --svg, not both"};
            o.view = v;
        } else if (a == "--interface") {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            o.interface = InterfaceOption(args[++i]);
        } else if (a == "--root" || (draw && a == "--out")) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            (a == "--root" ? o.root : o.out) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option " + a + " for " + command};
        } else if (o.class_name.empty()) {
            o.class_name = a;
        } else {
            throw UsageError{std::string(command) + " takes one class, not " + o.class_name + " and " + a};
        }
    }
    if (o.class_name.empty()) throw UsageError{std::string(command) + " needs a vessel class, such as Corvane"};
    if (o.root.empty()) o.root = DefaultRoot();
    return o;
}

bool WantsHelp(const std::vector<std::string> &args, const char *usage) {
    for (const std::string &a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}

int Inspect(const InspectOptions &o) {
    if (!o.out.empty()) CheckOutputPath(o.out);
    vbench::Simulation sim(o.root);
    sim.SetInterface(o.interface);
    sim.CreateVessel(o.class_name, o.class_name);  // the vessel is named after its class
    const vbench::VesselState &s = sim.vessel(o.class_name);
    std::filesystem::path module_path = std::filesystem::path(o.root) / "Modules" / (s.module + ModuleSuffix());
    std::filesystem::path config_path = std::filesystem::path(o.root) / "Config" / (o.class_name + ".cfg");
    InspectModel model = BuildInspectModel(s, module_path.string(), config_path.string(), sim.draws_current_animations());
    AddMeshFindings(model, sim.mesh_findings(o.class_name));
    if (o.view == View::Svg) AddStrobeCycle(model, sim, o.class_name);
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
    for (const std::string &w : sim.warnings()) std::fprintf(stderr, "vesselbench: warning: %s\n", w.c_str());
    return 0;
}

}  // namespace

int InspectCommand(const std::vector<std::string> &args) {
    if (WantsHelp(args, INSPECT_USAGE)) return 0;
    return Inspect(ParseInspectOptions(args, "inspect", false));
}

int DrawCommand(const std::vector<std::string> &args) {
    if (WantsHelp(args, DRAW_USAGE)) return 0;
    return Inspect(ParseInspectOptions(args, "draw", true));
}

}  // namespace vbcli
