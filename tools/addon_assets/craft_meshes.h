// The two craft as low-poly meshes, drawn to the figures their modules give the
// simulator: lamps, nozzles, docking ports and touchdown points sit on the hull.
#ifndef ADDON_ASSETS_CRAFT_MESHES_H
#define ADDON_ASSETS_CRAFT_MESHES_H

#include "mesh_builder.h"

namespace addon_assets {

Mesh CorvaneMesh();  // Meshes/Corvane.msh
Mesh TessilMesh();   // Meshes/Tessil.msh

// A group of several solids.
Solid Join(std::initializer_list<Solid> parts);

}  // namespace addon_assets

#endif
