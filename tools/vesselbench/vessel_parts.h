// How the bench names the parts of a vessel for people. A flame with a texture on a
// thruster that belongs to no thruster group is a lamp (the pilot cannot fire it; the
// module switches it by the thruster's level), named by the colour of its texture.
// Particle streams on such a thruster are contrails. Flames and streams on a grouped
// thruster are engine flames and exhaust streams, named by the group.
#ifndef VESSELBENCH_TOOL_VESSEL_PARTS_H
#define VESSELBENCH_TOOL_VESSEL_PARTS_H

#include <string>
#include <vector>

#include "vesselbench/state.h"

namespace vbcli {

// The colour of a lamp texture ("KRV_Strobe_Red" is "red"); an unknown texture is
// named by itself, the simulator's default flame "default".
std::string TextureColour(const std::string &texture);
// The colour the pictures draw a lamp of that colour in ("red", "green", "white", "blue").
const char *LampFill(const std::string &colour);

// "rotation (1)", "off (0)", "translation (2)".
std::string AttitudeModeName(int mode);

// Journal names: "thruster:3" counts from 1.
std::string Ref(const char *kind, int index);

struct PartLabels {
    std::vector<std::string> thruster;  // per thruster: its groups' names joined by '/', "" if in none
    std::vector<bool> lamp;             // per flame
    std::vector<std::string> flame;     // per flame: the lamp's colour, or the engine's label
    std::vector<std::string> stream;    // per stream: "contrails", or the engine's label
};

PartLabels LabelParts(const vbench::VesselState &s);

}  // namespace vbcli

#endif
