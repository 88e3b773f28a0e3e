// The Tessil module's callbacks.
#include "tessil.h"
#include "module_exports.h"

VESSEL_MODULE_EXPORTS(Tessil)
