/*
 * Has an empty body, so calling it adds no builtins.
 */
#include "world/Room/Layers_RegisterBuiltins.h"

void Layers_RegisterBuiltins() {}
