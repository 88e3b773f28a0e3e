// The craft's skins: the textures their meshes name, painted here and written to
// Textures/ as DirectDraw Surfaces. Each craft lists its skins in the order of its mesh's
// TEXTURES section, so that a group's texture number is the skin's place in the list.
#ifndef ADDON_ASSETS_SKINS_H
#define ADDON_ASSETS_SKINS_H

#include <string>
#include <vector>

#include "dds_file.h"
#include "painter.h"
#include "parts.h"

namespace addon_assets {

struct Skin {
    const char *file;  // below Textures/
    DdsFormat format;
    Image (*paint)();
};

std::vector<Skin> CorvaneSkins();
std::vector<Skin> TessilSkins();

// The names of a craft's skins, for its mesh's TEXTURES section.
std::vector<std::string> SkinFiles(const std::vector<Skin> &skins);

// ------------------------------------------------------------------
// Painting that the craft share
// ------------------------------------------------------------------

// Lines across the whole image every `step` pixels from `first` (vertical lines for
// along_x false: at x = first + k step; horizontal ones for along_x true).
void GridLines(Image &image, double first, double step, bool along_x, double width, Rgba c);

// A name along both sides of a hull whose skin runs u along the hull (x in the image, stern
// to nose) and v round it (y, from the bottom up the starboard side, over the top and down
// the port side). `v` is the height of the letters' foot on the starboard side as a row of
// the image; the port side's is the mirror row. Each side reads left to right seen from
// outside: upside down on the starboard side's rows, mirrored on the port side's.
void SideText(Image &image, const std::string &text, double x_centre, double v, double unit_x, double unit_y,
              double width, Rgba c);

// The cockpit's floor under its canopy on a hull's skin laid out as LoftHull lays it
// (x = (z - z0) / (z1 - z0) of the width, y = angle / 2 pi of the height): dark consoles
// with their lights, seen through the glass.
void CockpitFloor(Image &image, const Canopy &canopy, double z0, double z1, int lights);

// The skin of a wing, fin or blade as LoftWing lays it out: u along the span (x), the upper
// side's chord from the leading edge (y = 0) to the trailing edge (half way), the lower
// side's back from there to the leading edge (the bottom row).
struct WingScheme {
    Rgba base, lower, line, edge, flap, stripe;
    unsigned seed;
};
Image WingSkin(int width, int height, const WingScheme &scheme);

// A canopy's glass: a frame round its rim and bars across it, opaque; panes of tinted glass
// between them, mostly clear.
struct CanopyScheme {
    Rgba frame, pane;
    int bars_across, bars_along;
};
Image CanopySkin(int width, int height, const CanopyScheme &scheme);

}  // namespace addon_assets

#endif
