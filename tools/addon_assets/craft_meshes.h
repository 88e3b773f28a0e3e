// The two craft's meshes, drawn to the figures their modules give the simulator: lamps sit
// on their lenses, flames at their nozzles' exits, docking ports and touchdown points on
// the hull.
#ifndef ADDON_ASSETS_CRAFT_MESHES_H
#define ADDON_ASSETS_CRAFT_MESHES_H

#include "mesh_builder.h"

namespace addon_assets {

Mesh CorvaneMesh();  // Meshes/Corvane.msh
Mesh TessilMesh();   // Meshes/Tessil.msh

}  // namespace addon_assets

#endif
