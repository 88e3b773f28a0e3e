/*
 * Turns texture names, mode numbers and part indexes into the words that people read. LabelParts
 * works in two passes: it names each thruster from the groups that hold it, then uses those names
 * to tell lamps from engine flames and to label the streams. One colour table serves both the
 * words and the fills, so a lamp's colour word leads back to its fill.
 */
#include "vessel_parts.h"

namespace vbcli {

namespace {

struct LampColour {
    const char *texture;
    const char *colour;
    const char *fill;  // in the pictures
};

// The lamp textures both craft register.
const LampColour LAMP_COLOURS[] = {
    {"KRV_Strobe_Red",   "red",   "#e00000"},
    {"KRV_Strobe_Green", "green", "#00a000"},
    {"KRV_Strobe_White", "white", "#ffffff"},
    {"KRV_Strobe_Blue",  "blue",  "#0040ff"},
};
const char *UNKNOWN_LAMP_FILL = "#909090";

}  // namespace

std::string TextureColour(const std::string &texture) {
    if (texture.empty()) return "default";
    for (const LampColour &l : LAMP_COLOURS)
        if (texture == l.texture) return l.colour;
    return texture;
}

const char *LampFill(const std::string &colour) {
    for (const LampColour &l : LAMP_COLOURS)
        if (colour == l.colour) return l.fill;
    return UNKNOWN_LAMP_FILL;
}

// A mode other than the three known ones still shows its number, as in "unknown (7)".
std::string AttitudeModeName(int mode) {
    const char *name = mode == ATTMODE_DISABLED ? "off" : mode == ATTMODE_ROT ? "rotation" : mode == ATTMODE_LIN ? "translation" : "unknown";
    return std::string(name) + " (" + std::to_string(mode) + ")";
}

std::string Ref(const char *kind, int index) {
    if (index == vbench::NO_INDEX) return "-";
    return std::string(kind) + ":" + std::to_string(index + 1);
}

PartLabels LabelParts(const vbench::VesselState &s) {
    PartLabels p;
    p.thruster.assign(s.thrusters.size(), std::string());
    for (const vbench::ThrusterGroup &g : s.groups)
        for (int t : g.thrusters) {
            // An index outside the thruster list is skipped, as it has no label to write to.
            if (t < 0 || t >= (int)s.thrusters.size()) continue;
            std::string &label = p.thruster[t];
            std::string name = vbench::GroupTypeName(g.type);
            if (name.empty()) name = "group type " + std::to_string(g.type);
            // The slashes around both sides make the search match whole names only: in
            // "main/hover", "hover" is found again and not added, while "over" would be.
            if (label.empty())
                label = name;
            else if (("/" + label + "/").find("/" + name + "/") == std::string::npos)
                label += "/" + name;
        }
    // An index out of range counts as ungrouped, so the lookups in p.thruster below stay within
    // bounds.
    auto grouped = [&](int t) { return t >= 0 && t < (int)p.thruster.size() && !p.thruster[t].empty(); };
    for (const vbench::Exhaust &x : s.exhausts) {
        bool lamp = !grouped(x.thruster) && !x.texture.empty();
        p.lamp.push_back(lamp);
        if (lamp)
            p.flame.push_back(TextureColour(x.texture));
        else if (grouped(x.thruster))
            p.flame.push_back(p.thruster[x.thruster]);
        else
            p.flame.push_back(Ref("thruster", x.thruster));
    }
    for (const vbench::ParticleStream &st : s.streams)
        p.stream.push_back(grouped(st.thruster) ? p.thruster[st.thruster] : std::string("contrails"));
    return p;
}

}  // namespace vbcli
