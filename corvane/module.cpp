// The Corvane module's callbacks.
#include "corvane.h"
#include "module_exports.h"

VESSEL_MODULE_EXPORTS(Corvane)
