// Registration of the 184 layer, tile, tilemap and layer-sequence builtins
// in their fixed order (their builtin table indices follow from it).
#pragma once

#include <cstdint>

void Layers_RegisterBuiltins();
// The registered names in order (tests).
const char* const* Layers_BuiltinOrder(int32_t* count);
